/*
 * Plays one movie by pairing a MediaPlayer, which keeps the time and the sound, with an
 * AssetReader, which supplies the pictures; the player's time decides which frame is current. Play
 * starts the movie if its asset has finished opening, and otherwise Poll tries again on later
 * calls. A movie that cannot be played and one that reaches its end finish with the same
 * notification. Once m_Finished is set, Play and SeekTo do nothing.
 */
#include "Platform/Shell/MoviePlayerController.h"
#include "Platform/Shell/MediaMovie.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform
{
    const char* const kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
    const char* const kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";

    namespace
    {
        const float kBarHeight = 44.0f;
        const float kMargin = 8.0f;
        const ViewRect kNone;

        ViewRect Rect(float x, float y, float width, float height)
        {
            ViewRect r;
            r.x = x;
            r.y = y;
            // Negative sizes become 0, so a control that does not fit a narrow view is empty and
            // takes no taps.
            r.width = std::max(0.0f, width);
            r.height = std::max(0.0f, height);
            return r;
        }
    }

    MovieControlLayout MovieControlLayout::ForStyle(int style, float width, float height)
    {
        MovieControlLayout layout;
        // Other styles return the layout as constructed, with no control placed.
        if (style != kMovieControlStyleEmbedded && style != kMovieControlStyleFullscreen)
            return layout;
        // The bar's 44 less 6 above and below leaves buttons 32 high.
        const float button = kBarHeight - 2.0f * 6.0f;
        layout.topBar = Rect(0, 0, width, kBarHeight);
        layout.bottomBar = Rect(0, height - kBarHeight, width, kBarHeight);
        layout.doneButton = Rect(kMargin, 6.0f, 64.0f, button);
        layout.playPauseButton = Rect(kMargin, height - kBarHeight + 6.0f, button, button);
        if (style == kMovieControlStyleFullscreen)
        {
            const float timeWidth = 56.0f;
            // The position bar fills what is left between the button and the time label. In a view
            // 480 wide, left is 8 + 32 + 16 = 56, the label starts at 416 and the bar is 416 - 8 -
            // 56 = 352 wide.
            const float left = layout.playPauseButton.x + button + 2.0f * kMargin;
            layout.timeLabel = Rect(width - kMargin - timeWidth, height - kBarHeight + 6.0f, timeWidth, button);
            layout.positionBar = Rect(left, height - kBarHeight + 6.0f, layout.timeLabel.x - kMargin - left, button);
        }
        return layout;
    }

    bool ViewRectContains(const ViewRect& r, float x, float y)
    {
        // The right and bottom edges are outside, so two rectangles that touch do not both claim a
        // point.
        return r.width > 0.0f && r.height > 0.0f && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    }

    std::string FormatMovieTime(double seconds)
    {
        // Negative, infinite and NaN times show as 0:00, as converting such a float to an integer
        // is not defined for all of them.
        const long long whole = seconds > 0.0 && std::isfinite(seconds) ? (long long)std::floor(seconds) : 0;
        char text[32];
        // Minutes are not folded into hours: 75.9 s gives 1:15 and 3600 s gives 60:00.
        snprintf(text, sizeof(text), "%lld:%02lld", whole / 60, whole % 60);
        return text;
    }

    ViewRect MovieFrameRect(int scalingMode, float frameWidth, float frameHeight, const ViewRect& bounds)
    {
        // Also keeps a frame without a size out of the divisions below.
        if (scalingMode == kMovieScalingModeFill || frameWidth <= 0.0f || frameHeight <= 0.0f)
            return bounds;
        // Stays 1 for modes other than the two below, which centres the frame at its own size.
        float scale = 1.0f;
        // For a 160 x 90 frame in 480 x 320 bounds the ratios are 3 and about 3.56. Fit takes 3
        // and gives 480 x 270, placed 25 down; fill takes 3.56 and gives about 569 x 320,
        // overhanging by some 44 on each side.
        if (scalingMode == kMovieScalingModeAspectFit)
            scale = std::min(bounds.width / frameWidth, bounds.height / frameHeight);
        else if (scalingMode == kMovieScalingModeAspectFill)
            scale = std::max(bounds.width / frameWidth, bounds.height / frameHeight);
        const float width = frameWidth * scale, height = frameHeight * scale;
        return Rect(bounds.x + (bounds.width - width) * 0.5f, bounds.y + (bounds.height - height) * 0.5f, width, height);
    }

    MoviePlayerController::MoviePlayerController(const MediaURL& url)
        : m_URL(url), m_Asset(MediaLibrary::Shared().AssetForURL(url)), m_Alive(std::make_shared<bool>(true))
    {
    }

    MoviePlayerController::~MoviePlayerController()
    {
        // The observer's callback holds a plain pointer to this controller, so it must be gone
        // before the members are.
        NotificationCenter::Default().RemoveObserver(this);
        m_Reader.reset();
        m_Player.reset();
        m_Alive.reset();
    }

    bool MoviePlayerController::Start()
    {
        // A movie still opening starts once it has (Poll).
        if (m_Asset && !ResolveMovieAsset(*m_Asset))
            return false;
        // Set for a movie that cannot be played too, so that Poll does not start it again.
        m_Started = true;
        if (!m_Asset || !m_Asset->playable || !m_Asset->keyErrors.empty())
        {
            // The media layer has logged why; the movie ends as a played one does.
            std::weak_ptr<bool> alive = m_Alive;
            // Posted from the run loop, so that Play has returned before observers hear of the
            // end. The weak pointer expires with the controller and keeps the callback from
            // touching a destroyed one; the m_Playing test drops the notification after a Stop.
            RunLoop::Main().PerformOnMainThread([this, alive] {
                if (!alive.expired() && m_Playing)
                    PostFinished();
            });
            return false;
        }
        m_Item = std::make_shared<PlayerItem>(m_Asset);
        m_Player.reset(new MediaPlayer(m_Item));
        // Registered for this item alone, so the end of another movie does not finish this one.
        // The m_Finished test prevents a notification after Stop.
        NotificationCenter::Default().AddObserver(this, kPlayerItemDidPlayToEndTimeNotification, m_Item.get(), [this](const Notification&) {
            if (!m_Finished)
                PostFinished();
        });
        OpenReader(0.0);
        return true;
    }

    void MoviePlayerController::OpenReader(double fromSeconds)
    {
        // The frames go along with the reader, or after a seek backwards a pending frame from the
        // later position would hold up the new ones.
        m_Reader.reset();
        m_Current.reset();
        m_Pending.reset();
        if (!m_Asset->hasVideoTrack)
            return;
        std::string error;
        std::unique_ptr<AssetReader> reader(new AssetReader(m_Asset, error));
        // To the movie's real end: what its container claims does not cut it short.
        reader->SetTimeRange(CMTimeMakeWithSeconds(fromSeconds, 600), m_Asset->movie ? CMTimeInvalid() :
            CMTimeMakeWithSeconds(std::max(0.0, CMTimeGetSeconds(m_Asset->duration) - fromSeconds), 600));
        if (!reader->CanAddOutput())
            return;
        reader->AddOutput();
        // Only a reader that has started is kept. Without one, CopyCurrentFrame returns m_Current,
        // which was cleared above.
        if (reader->StartReading())
            m_Reader = std::move(reader);
    }

    void MoviePlayerController::Play()
    {
        if (m_Playing || m_Finished)
            return;
        // Set before Start, since the finish callback for an unplayable movie and the retry in
        // Poll both depend on it.
        m_Playing = true;
        if (!m_Started && !Start())
            return;
        if (m_Player)
            m_Player->Play();
    }

    void MoviePlayerController::Pause()
    {
        // Cleared even when there is no player yet, so that Poll does not start a movie paused
        // while it was still opening.
        m_Playing = false;
        if (m_Player)
            m_Player->Pause();
    }

    void MoviePlayerController::Stop()
    {
        Pause();
        // Ends the movie for good but posts no notification, unlike PostFinished.
        m_Finished = true;
        m_Reader.reset();
        m_Current.reset();
        m_Pending.reset();
    }

    void MoviePlayerController::Poll()
    {
        if (m_Playing && !m_Started && !m_Finished && Start() && m_Player)
            m_Player->Play();
        // Every frame the movie shows, paused too: the player's sound is mixed up to its clock here.
        if (m_Player && !m_Finished)
            m_Player->Poll();
    }

    void MoviePlayerController::ExitFullscreen()
    {
        NotificationCenter::Default().Post(kMoviePlayerDidExitFullscreenNotification, this);
    }

    void MoviePlayerController::SeekTo(double seconds)
    {
        if (!m_Player || m_Finished)
            return;
        const double duration = GetDuration();
        // A duration of 0 means that the length is unknown, and then only the lower bound applies.
        seconds = std::max(0.0, duration > 0.0 ? std::min(seconds, duration) : seconds);
        m_Player->SeekTo(CMTimeMakeWithSeconds(seconds, 600));
        // Frames are handed out forwards only, so a new position needs a new reader.
        OpenReader(seconds);
    }

    double MoviePlayerController::GetCurrentPlaybackTime() const
    {
        return m_Player ? CMTimeGetSeconds(m_Player->GetCurrentTime()) : 0.0;
    }

    double MoviePlayerController::GetDuration() const
    {
        return m_Asset ? CMTimeGetSeconds(m_Asset->duration) : 0.0;
    }

    float MoviePlayerController::GetNaturalWidth() const { return m_Asset && m_Asset->hasVideoTrack ? m_Asset->naturalWidth : 0.0f; }
    float MoviePlayerController::GetNaturalHeight() const { return m_Asset && m_Asset->hasVideoTrack ? m_Asset->naturalHeight : 0.0f; }

    SampleBuffer MoviePlayerController::CopyCurrentFrame()
    {
        if (!m_Reader || !m_Player)
            return m_Current;
        const CMTime now = m_Player->GetCurrentTime();
        for (;;)
        {
            if (!m_Pending)
            {
                // When the reader has nothing more to give, the last frame stays on show.
                if (m_Reader->GetStatus() != kAssetReaderReading)
                    break;
                m_Pending = m_Reader->CopyNextSampleBuffer();
                if (!m_Pending)
                    break;
            }
            // A frame that is not due yet stays pending for a later call. With 30 frames a second
            // and the time at 0.11, the frames up to 0.1 are taken and the one at 0.133 waits. The
            // very first frame is taken even if early, so that there is a picture to show.
            if (CMTimeCompare(m_Pending->presentationTime, now) > 0 && m_Current)
                break;
            m_Current = std::move(m_Pending);
            m_Pending.reset();
        }
        return m_Current;
    }

    bool MoviePlayerController::HandleTap(float x, float y, float viewWidth, float viewHeight)
    {
        // Computed afresh from the view's size, so the caller must pass the size the controls were
        // drawn with.
        const MovieControlLayout layout = MovieControlLayout::ForStyle(controlStyle, viewWidth, viewHeight);
        // The buttons lie inside the bars, so they are tested before the bars' own area.
        if (ViewRectContains(layout.doneButton, x, y))
        {
            ExitFullscreen();
            return true;
        }
        if (ViewRectContains(layout.playPauseButton, x, y))
        {
            if (m_Playing)
                Pause();
            else
                Play();
            return true;
        }
        if (ViewRectContains(layout.positionBar, x, y))
        {
            const ViewRect& bar = layout.positionBar;
            // The width is above 0 here, because ViewRectContains rejects empty rectangles. On a
            // bar from 56 that is 352 wide, a tap at 232 gives 0.5, which is 1.5 s into a movie of
            // 3 s.
            SeekTo(GetDuration() * (double)((x - bar.x) / bar.width));
            return true;
        }
        // A tap on the bare part of a bar counts as handled but does nothing.
        return ViewRectContains(layout.topBar, x, y) || ViewRectContains(layout.bottomBar, x, y);
    }

    void MoviePlayerController::PostFinished()
    {
        // Both flags are set before posting, so an observer that asks finds the movie already
        // finished.
        m_Playing = false;
        m_Finished = true;
        NotificationCenter::Default().Post(kMoviePlayerPlaybackDidFinishNotification, this);
    }
}
