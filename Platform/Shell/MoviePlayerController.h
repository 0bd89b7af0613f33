#pragma once

#include "Platform/Shell/MediaFoundation.h"
#include <memory>
#include <string>

namespace Platform
{
    extern const char* const kMoviePlayerPlaybackDidFinishNotification;
    extern const char* const kMoviePlayerDidExitFullscreenNotification;

    // The platform's full-screen movie player over the media layer. Playback starts once the
    // controller is shown; an asset that cannot be opened ends at once with the playback-finished
    // notification (on the next run-loop turn), as does the end of the movie (`Poll`).
    class MoviePlayerController
    {
    public:
        explicit MoviePlayerController(const MediaURL& url);
        ~MoviePlayerController();
        MoviePlayerController(const MoviePlayerController&) = delete;
        MoviePlayerController& operator=(const MoviePlayerController&) = delete;

        const MediaURL& GetContentURL() const { return m_URL; }
        float backgroundColor[4] = { 0, 0, 0, 1 };
        int controlStyle = 1;
        int scalingMode = 1;
        int controlStyleChanges = 0;
        void SetControlStyle(int style) { controlStyle = style; ++controlStyleChanges; }

        void Play();
        void Pause();
        void Stop();
        bool IsPlaying() const { return m_Playing; }
        void Poll();
        // The user leaves full screen (the done button).
        void ExitFullscreen();

    private:
        void PostFinished();
        MediaURL m_URL;
        std::shared_ptr<MediaAsset> m_Asset;
        bool m_Playing = false;
        bool m_Finished = false;
        double m_StartClock = 0.0;
        std::shared_ptr<bool> m_Alive;
    };
}
