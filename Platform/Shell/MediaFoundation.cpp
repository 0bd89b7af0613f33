/*
 * Provides media assets, a player and a frame reader on top of the movie decoder. An asset is
 * found by URL, either as a copy of a library entry or as a movie being opened, and its keys are
 * polled until they are loaded. The player works its time out from a base time, a base clock
 * reading and a rate; Poll has to be called regularly, since it passes that time to the sound and
 * detects the end. The reader hands out frames from the asset's own list or from a decoder it
 * starts itself.
 */
#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/Media/MovieDecoder.h"
#include "Platform/Shell/Media/MovieDemuxer.h"
#include "Platform/Shell/MediaAudio.h"
#include "Platform/Shell/MediaMovie.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/RunLoop.h"
#include <algorithm>
#include <cctype>

namespace Platform
{
    const char* const kPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

    bool MediaURL::Parse(const std::string& text, MediaURL& out)
    {
        const size_t sep = text.find("://");
        if (text.empty() || sep == std::string::npos || sep == 0)
            return false;
        std::string scheme = text.substr(0, sep);
        // tolower is undefined for negative values, hence the cast to unsigned char.
        for (char& c : scheme)
            c = (char)std::tolower((unsigned char)c);
        if (scheme != "file" && scheme != "http" && scheme != "https")
            return false;
        out.text = text;
        out.scheme = scheme;
        out.path = scheme == "file" ? text.substr(sep + 3) : std::string();
        return true;
    }

    MediaURL MediaURL::FileURLWithPath(const std::string& path)
    {
        MediaURL url;
        url.scheme = "file";
        url.path = path;
        url.text = "file://" + path;
        return url;
    }

    std::shared_ptr<MediaFrame> MediaFrame::MakeBGRA(int width, int height, CMTime pts, unsigned b, unsigned g, unsigned r, unsigned a)
    {
        std::shared_ptr<MediaFrame> frame = std::make_shared<MediaFrame>();
        frame->presentationTime = pts;
        frame->width = width;
        frame->height = height;
        frame->bytesPerRow = width * 4;
        frame->pixels.resize((size_t)frame->bytesPerRow * height);
        // Rows are packed here, so the whole buffer is filled as one run of pixels. Each colour
        // value keeps its low 8 bits: 255 stays 255, 256 becomes 0.
        for (size_t i = 0; i + 3 < frame->pixels.size(); i += 4)
        {
            frame->pixels[i] = (unsigned char)b;
            frame->pixels[i + 1] = (unsigned char)g;
            frame->pixels[i + 2] = (unsigned char)r;
            frame->pixels[i + 3] = (unsigned char)a;
        }
        return frame;
    }

    MediaLibrary& MediaLibrary::Shared()
    {
        static MediaLibrary s_Library;
        return s_Library;
    }

    void MediaLibrary::Add(const std::string& url, std::shared_ptr<MediaAsset> asset)
    {
        // A second asset for the same URL replaces the first; copies already handed out are not
        // touched.
        m_Assets[url] = asset;
    }

    void MediaLibrary::Clear()
    {
        m_Assets.clear();
    }

    std::shared_ptr<MediaAsset> MediaLibrary::AssetForURL(const MediaURL& url)
    {
        std::map<std::string, std::shared_ptr<MediaAsset>>::iterator it = m_Assets.find(url.text);
        if (it == m_Assets.end())
            return OpenMovieAsset(url);
        // The caller gets its own copy, so setting the URL leaves the library's entry as it was.
        // The frames are shared pointers, so their pixels are not copied.
        std::shared_ptr<MediaAsset> asset = std::make_shared<MediaAsset>(*it->second);
        asset->url = url;
        return asset;
    }

    void LoadAssetKeysAsynchronously(std::shared_ptr<MediaAsset> asset, std::function<void()> completion)
    {
        // A null asset has nothing to wait for, and its handler is called as well.
        if (!asset || ResolveMovieAsset(*asset))
        {
            RunLoop::Main().PerformOnMainThread(std::move(completion));
            return;
        }
        // A movie still opening is looked at again a little later (the real clock's case: the
        // manual clock's open has ended before the asset is handed out).
        RunLoop::Main().PerformAfterDelay(0.02, [asset, completion] { LoadAssetKeysAsynchronously(asset, completion); });
    }

    PlayerItem::PlayerItem(std::shared_ptr<MediaAsset> asset)
        : m_Asset(std::move(asset)), m_Alive(std::make_shared<bool>(true))
    {
        // The posted call may run after the item is gone. The item holds the one strong reference,
        // so once it is destroyed the weak pointer has expired and Resolve is skipped.
        std::weak_ptr<bool> alive = m_Alive;
        RunLoop::Main().PerformOnMainThread([this, alive] {
            if (!alive.expired())
                Resolve();
        });
    }

    PlayerItem::~PlayerItem()
    {
        m_Alive.reset();
    }

    void PlayerItem::Resolve()
    {
        // The status comes from itemError as it stands when the run loop gets here, so a load
        // error has to be in the asset by then.
        m_Status = m_Asset->itemError.empty() ? kPlayerItemReadyToPlay : kPlayerItemFailed;
        if (m_StatusObserver)
            m_StatusObserver(m_Status);
    }

    void PlayerItem::ObserveStatus(std::function<void(int)> observer)
    {
        // There is one observer: a new one replaces it. One set before Resolve has run hears the
        // unknown status first, then the outcome.
        m_StatusObserver = std::move(observer);
        if (m_StatusObserver)
            m_StatusObserver(m_Status);
    }

    MediaPlayer::MediaPlayer(std::shared_ptr<PlayerItem> item)
        : m_Item(std::move(item))
    {
        MakeAudioTrack();
    }

    MediaPlayer::~MediaPlayer()
    {
    }

    void MediaPlayer::MakeAudioTrack()
    {
        // The old track goes first, so its stream is closed even when the new item has no sound.
        m_Audio.reset();
        // Decoded from now, so that the first samples are there when it plays.
        if (m_Item && m_Item->GetAsset()->movie && !m_Item->GetAsset()->audioTrackIDs.empty())
            m_Audio.reset(new MediaAudioTrack(m_Item->GetAsset()->movie));
    }

    void MediaPlayer::ApplyAudioMix()
    {
        if (!m_Audio)
            return;
        // The mix's volume of the movie's first sound track, the one played.
        const int track = m_Item->GetAsset()->audioTrackIDs.front();
        // A track that the mix does not name plays at full volume. If several entries name it, the
        // last one counts: 0.5 followed by 0.2 gives 0.2. The track list cannot have been empty
        // when m_Audio was made, which the front() above relies on.
        float gain = 1.0f;
        for (const std::pair<int, float>& input : m_Item->audioMix)
            if (input.first == track)
                gain = input.second;
        m_Audio->SetGain(gain);
    }

    void MediaPlayer::ReplaceCurrentItem(std::shared_ptr<PlayerItem> item)
    {
        // The item is set first because MakeAudioTrack reads it. The rate is kept, so a playing
        // player goes straight on with the new item from 0.
        m_Item = std::move(item);
        MakeAudioTrack();
        m_BaseSeconds = 0.0;
        m_BaseClock = GetClockSeconds();
        m_EndPosted = false;
        m_DrainWaited = false;
        if (m_Audio && m_Rate != 0.0f)
            m_Audio->Play(0.0);
        // Called last, so that the observer finds the player already moved to the new item.
        if (m_ItemObserver)
            m_ItemObserver(m_Item.get());
    }

    void MediaPlayer::ObserveCurrentItem(std::function<void(PlayerItem*)> observer)
    {
        m_ItemObserver = std::move(observer);
        if (m_ItemObserver)
            m_ItemObserver(m_Item.get());
    }

    double MediaPlayer::EndSeconds() const
    {
        if (!m_Item)
            return -1.0;
        const std::shared_ptr<MediaMovie>& movie = m_Item->GetAsset()->movie;
        const bool claimed = (m_Item->GetDuration().flags & kCMTimeFlagsValid) != 0;
        if (!movie || !movie->demuxer)
            return claimed ? CMTimeGetSeconds(m_Item->GetDuration()) : -1.0;
        // Negative until the end is known. Until then a movie being decoded has no end, even if
        // its container claims a length of 10 s.
        const double end = movie->demuxer->GetRealEnd();
        if (end >= 0.0)
            return end;
        // A movie nothing decodes is never read: only its claim can end it.
        return claimed && !movie->demuxer->AnyTrackClaimed() ? CMTimeGetSeconds(m_Item->GetDuration()) : -1.0;
    }

    double MediaPlayer::ClockTime() const
    {
        // With a base of 2.2 s taken at clock 100.0 and rate 1, clock 101.5 gives 3.7 s, or 3.0 s
        // if the movie ends there. At rate 0 the clock is left out, so the time stands still.
        double t = m_BaseSeconds + (m_Rate != 0.0f ? (GetClockSeconds() - m_BaseClock) * m_Rate : 0.0);
        const double end = EndSeconds();
        if (end >= 0.0)
            t = std::min(t, end);
        return std::max(t, 0.0);
    }

    void MediaPlayer::Play()
    {
        // A second Play must not move m_BaseClock, or the time played since the first would be
        // lost.
        if (m_Rate != 0.0f)
            return;
        m_BaseClock = GetClockSeconds();
        m_Rate = 1.0f;
        // After the end was posted the time stands at the end, so the sound stays off until a seek
        // or a new item clears the flag.
        if (m_Audio && !m_EndPosted)
        {
            ApplyAudioMix();
            m_Audio->Play(ClockTime());
        }
    }

    void MediaPlayer::Pause()
    {
        // The time is taken before the rate drops: at rate 0 ClockTime gives only the old base,
        // and the player would jump back to it.
        m_BaseSeconds = ClockTime();
        m_Rate = 0.0f;
        if (m_Audio)
            m_Audio->Pause();
    }

    void MediaPlayer::SeekTo(CMTime time)
    {
        m_BaseSeconds = std::max(0.0, CMTimeGetSeconds(time));
        // Restarts the count from the new base, so a playing player goes on from there. Clearing
        // the two flags below lets the end be waited for and posted again.
        m_BaseClock = GetClockSeconds();
        m_EndPosted = false;
        m_DrainWaited = false;
        if (m_Audio)
            m_Audio->Seek(ClockTime());
    }

    CMTime MediaPlayer::GetCurrentTime() const
    {
        // Times are rounded to 1/600 s, in which frames at 24, 25, 30 and 60 per second last a
        // whole number of units: 25, 24, 20 and 10.
        return CMTimeMakeWithSeconds(ClockTime(), 600);
    }

    void MediaPlayer::Poll()
    {
        if (m_Audio)
        {
            // audioMix is a public field that may change at any time, so it is applied anew on
            // each call.
            ApplyAudioMix();
            m_Audio->Poll(ClockTime());
        }
        if (!m_Item || m_EndPosted || m_Rate == 0.0f)
            return;
        // A movie whose decoding failed ends now, as one that played to its end; a real movie
        // once its decoders have handed out everything too.
        const std::shared_ptr<MediaMovie>& movie = m_Item->GetAsset()->movie;
        // Read after the sound's Poll above, which may just have reported a failure of its
        // decoder.
        const bool failed = movie && movie->failed;
        const double end = EndSeconds();
        if (!failed && end < 0.0)
            return;
        if (!failed && movie && movie->demuxer && ClockTime() >= end)
        {
            // The last frames and samples are due: on the manual clock their decoders are waited for.
            // A decoder whose frames nobody takes is waited for once.
            const std::shared_ptr<Media::MovieDemuxer> demuxer = movie->demuxer;
            // Only the first try may block. Later ones pass a limit of 0 and just look whether the
            // tracks are drained.
            const double limit = m_DrainWaited ? 0.0 : MovieWaitSeconds(*movie);
            m_DrainWaited = true;
            // If they are not drained, the end stays unposted and the next Poll tries again, while
            // ClockTime holds the time at the end.
            if (!WaitForMovieData(limit, [&demuxer](double slice) { return demuxer->WaitClaimedTracksDrained(slice); }))
                return;
        }
        if (failed || ClockTime() >= end)
        {
            // All state is settled before the notification goes out, so an observer may seek and
            // play again from its handler without this code undoing it. The base is again taken
            // before the rate drops.
            m_EndPosted = true;
            m_BaseSeconds = ClockTime();
            m_Rate = 0.0f;
            if (m_Audio)
                m_Audio->Pause();
            NotificationCenter::Default().Post(kPlayerItemDidPlayToEndTimeNotification, m_Item.get());
        }
    }

    // m_Duration reads the member, not the parameter, which has been moved from. This needs
    // m_Asset to stay declared before m_Duration in the class.
    AssetReader::AssetReader(std::shared_ptr<MediaAsset> asset, std::string& error)
        : m_Asset(std::move(asset)), m_Duration(m_Asset->duration)
    {
        // Assigned in either case, so text left from an earlier call is replaced by an empty
        // string when the asset has no reader error.
        error = m_Asset->readerError;
    }

    AssetReader::~AssetReader()
    {
    }

    bool AssetReader::CanAddOutput() const
    {
        return m_Asset->hasVideoTrack && !m_Asset->rejectsReaderOutput;
    }

    bool AssetReader::StartReading()
    {
        if (!m_HasOutput || m_Asset->readerFailsToStart)
        {
            m_Status = kAssetReaderFailed;
            m_Error = "Cannot Decode";
            return false;
        }
        m_Status = kAssetReaderReading;
        // Only a real movie gets a decoder. Without one, CopyNextSampleBuffer reads the asset's
        // frame list.
        if (m_Asset->movie)
        {
            Media::MovieDecoder::Settings settings;
            settings.track = Media::MovieDecoder::kVideoTrack;
            settings.limits = m_Asset->movie->limits;
            settings.startSeconds = std::max(0.0, CMTimeGetSeconds(m_Start));
            m_Decoder.reset(new Media::MovieDecoder());
            m_Decoder->Start(m_Asset->movie->demuxer, settings);
        }
        return true;
    }

    void AssetReader::CancelReading()
    {
        // A reading that already completed or failed keeps that status; the decoder is dropped in
        // any case.
        if (m_Status == kAssetReaderReading)
            m_Status = kAssetReaderCancelled;
        m_Decoder.reset();
    }

    // Each call ends in one of three ways: a frame, null with the status still reading (real clock
    // only), or null with the reading completed or failed and the decoder gone.
    SampleBuffer AssetReader::CopyNextMovieFrame()
    {
        MediaMovie& movie = *m_Asset->movie;
        Media::DecodedFrame decoded;
        Media::MovieDecoder::Result result = Media::MovieDecoder::kNotYet;
        // Stops at the first answer other than kNotYet. If the time runs out, the result is still
        // kNotYet, which on the manual clock leads to the failure below.
        WaitForMovieData(MovieWaitSeconds(movie), [&](double slice) {
            result = m_Decoder->NextFrame(decoded, slice);
            return result != Media::MovieDecoder::kNotYet;
        });
        if (result == Media::MovieDecoder::kNotYet && GetClockKind() != ClockKind::kManual)
        {
            // The real clock goes on while the frame comes, unless it never does.
            const double now = GetMonotonicSeconds();
            // The first call without a frame starts the count; later ones compare against it.
            if (m_WaitingSince < 0.0)
                m_WaitingSince = now;
            if (now - m_WaitingSince < MovieWaitSeconds(movie))
                return SampleBuffer();
        }
        // Cleared whenever the wait is over, so the limit applies to each frame and not to the
        // whole reading.
        m_WaitingSince = -1.0;
        if (result == Media::MovieDecoder::kGotFrame)
        {
            const CMTime pts = CMTimeMakeWithSeconds(decoded.seconds, 600);
            const bool bounded = (m_Duration.flags & kCMTimeFlagsValid) && (m_Start.flags & kCMTimeFlagsValid);
            // The end of the range is exclusive: with a start of 2 s and a duration of 3 s, a
            // frame at 4.99 s is handed out and one at 5.0 s completes the reading. Unless both
            // times are valid, the movie is read to its end.
            if (!bounded || decoded.seconds < CMTimeGetSeconds(m_Start) + CMTimeGetSeconds(m_Duration))
            {
                std::shared_ptr<MediaFrame> frame = std::make_shared<MediaFrame>();
                frame->presentationTime = pts;
                frame->width = decoded.width;
                frame->height = decoded.height;
                frame->bytesPerRow = decoded.bytesPerRow;
                frame->pixels = std::move(decoded.pixels);
                return frame;
            }
            m_Status = kAssetReaderCompleted;
        }
        else if (result == Media::MovieDecoder::kEnded)
        {
            // The warning, like the error in the last branch, has to be fetched before the decoder
            // is reset below.
            const std::string warning = m_Decoder->GetWarning();
            if (!warning.empty())
                movie.ReportWarning(warning);
            m_Status = kAssetReaderCompleted;
        }
        else
        {
            m_Error = result == Media::MovieDecoder::kFailed ? m_Decoder->GetError() : "no frame came in time";
            movie.ReportFailure(m_Error);
            m_Status = kAssetReaderFailed;
        }
        m_Decoder.reset();
        return SampleBuffer();
    }

    SampleBuffer AssetReader::CopyNextSampleBuffer()
    {
        if (m_Status != kAssetReaderReading)
            return SampleBuffer();
        if (m_Decoder)
            return CopyNextMovieFrame();
        while (m_Next < m_Asset->frames.size())
        {
            // m_Next moves on before the time check, so a frame skipped for lying before the start
            // is not looked at again by later calls.
            SampleBuffer frame = m_Asset->frames[m_Next++];
            if (CMTimeCompare(frame->presentationTime, m_Start) < 0)
                continue;
            return frame;
        }
        m_Status = kAssetReaderCompleted;
        return SampleBuffer();
    }
}
