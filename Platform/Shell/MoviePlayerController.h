#pragma once

#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/View.h"
#include <memory>
#include <string>

namespace Platform
{
    extern const char* const kMoviePlayerPlaybackDidFinishNotification;
    extern const char* const kMoviePlayerDidExitFullscreenNotification;

    // Control styles of the movie player.
    enum MovieControlStyle { kMovieControlStyleNone = 0, kMovieControlStyleEmbedded = 1, kMovieControlStyleFullscreen = 2 };
    // Scaling modes: the frame at its own size, fitted inside, filling and cut, or stretched.
    enum MovieScalingMode { kMovieScalingModeNone = 0, kMovieScalingModeAspectFit = 1, kMovieScalingModeAspectFill = 2, kMovieScalingModeFill = 3 };

    // Where the controls of a style stand in a view of the size (points, top left origin). A
    // control that the style does not show has an empty rectangle.
    struct MovieControlLayout
    {
        ViewRect topBar, bottomBar;
        ViewRect doneButton, playPauseButton, positionBar, timeLabel;
        static MovieControlLayout ForStyle(int controlStyle, float width, float height);
    };
    bool ViewRectContains(const ViewRect& rect, float x, float y);
    // "m:ss" of whole seconds (negative times count as 0).
    std::string FormatMovieTime(double seconds);
    // The rectangle a frame of the size takes in the bounds under the scaling mode; it may stand
    // out of the bounds (none, aspect fill).
    ViewRect MovieFrameRect(int scalingMode, float frameWidth, float frameHeight, const ViewRect& bounds);

    // The platform's full-screen movie player over the media layer: a player for the clock and
    // the sound, a reader for the frames. Main thread only; the movie opens and decodes on threads
    // of its own. Playback starts once the controller is shown and the movie has opened (`Poll`
    // looks, each frame); an asset that cannot be opened ends at once with the playback-finished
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
        int controlStyle = kMovieControlStyleEmbedded;
        int scalingMode = kMovieScalingModeAspectFit;
        int controlStyleChanges = 0;
        void SetControlStyle(int style) { controlStyle = style; ++controlStyleChanges; }

        // Starts, or resumes after a pause.
        void Play();
        void Pause();
        void Stop();
        bool IsPlaying() const { return m_Playing; }
        bool IsFinished() const { return m_Finished; }
        // Once a frame while shown: starts a movie that has opened since it was asked to play,
        // mixes the sound up to the clock, and posts the end once the movie played to its end.
        void Poll();
        // The user leaves full screen (the done button).
        void ExitFullscreen();
        // Moves playback to the time (clamped to the movie); the next frame shown is the first
        // at or after it.
        void SeekTo(double seconds);

        double GetCurrentPlaybackTime() const;
        double GetDuration() const;
        // The natural size of the video track; 0 by 0 without one.
        float GetNaturalWidth() const;
        float GetNaturalHeight() const;
        // The frame due at the current time (null before the first, or without video). Frames
        // are read in order; a frame already passed is dropped unseen.
        SampleBuffer CopyCurrentFrame();

        // A tap of the controls at the point of a view of the size: done leaves full screen,
        // play/pause toggles, the position bar seeks. False when no shown control was hit.
        bool HandleTap(float x, float y, float viewWidth, float viewHeight);

    private:
        void PostFinished();
        bool Start();
        void OpenReader(double fromSeconds);
        MediaURL m_URL;
        std::shared_ptr<MediaAsset> m_Asset;
        std::shared_ptr<PlayerItem> m_Item;
        std::unique_ptr<MediaPlayer> m_Player;
        std::unique_ptr<AssetReader> m_Reader;
        SampleBuffer m_Current, m_Pending;
        bool m_Started = false;
        bool m_Playing = false;
        bool m_Finished = false;
        std::shared_ptr<bool> m_Alive;
    };
}
