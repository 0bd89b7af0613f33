#include "Platform/Shell/MoviePlayerController.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/RunLoop.h"

namespace Platform
{
    const char* const kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
    const char* const kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";

    MoviePlayerController::MoviePlayerController(const MediaURL& url)
        : m_URL(url), m_Asset(MediaLibrary::Shared().AssetForURL(url)), m_Alive(std::make_shared<bool>(true))
    {
    }

    MoviePlayerController::~MoviePlayerController()
    {
        m_Alive.reset();
    }

    void MoviePlayerController::Play()
    {
        if (m_Playing || m_Finished)
            return;
        m_Playing = true;
        m_StartClock = GetClockSeconds();
        if (!m_Asset->playable || !m_Asset->keyErrors.empty())
        {
            std::weak_ptr<bool> alive = m_Alive;
            RunLoop::Main().PerformOnMainThread([this, alive] {
                if (!alive.expired() && m_Playing)
                    PostFinished();
            });
        }
    }

    void MoviePlayerController::Pause()
    {
        m_Playing = false;
    }

    void MoviePlayerController::Stop()
    {
        m_Playing = false;
        m_Finished = true;
    }

    void MoviePlayerController::Poll()
    {
        if (m_Playing && (m_Asset->duration.flags & kCMTimeFlagsValid) && GetClockSeconds() - m_StartClock >= CMTimeGetSeconds(m_Asset->duration))
            PostFinished();
    }

    void MoviePlayerController::ExitFullscreen()
    {
        NotificationCenter::Default().Post(kMoviePlayerDidExitFullscreenNotification, this);
    }

    void MoviePlayerController::PostFinished()
    {
        m_Playing = false;
        m_Finished = true;
        NotificationCenter::Default().Post(kMoviePlayerPlaybackDidFinishNotification, this);
    }
}
