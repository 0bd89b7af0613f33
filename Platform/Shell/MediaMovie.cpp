/*
 * Opens a movie file or URL as a media asset and fills the asset in once its demuxer has finished
 * opening. OpenMovieAsset starts the demuxer, and ResolveMovieAsset copies the outcome into the
 * asset, the loading flag telling which stage an asset is in. Waits go through WaitForMovieData,
 * which lets an attempt block on the manual clock alone. The frame size limit and the wait
 * interruption are shared by the whole process, and a new limit reaches only movies opened after
 * it is set.
 */
#include "Platform/Shell/MediaMovie.h"
#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/PlatformLog.h"
#include <algorithm>
#include <atomic>

namespace Platform
{
    namespace
    {
        const int kMaxMovieFrameSide = 8192;
        std::atomic<int> s_FrameSizeLimit { kMaxMovieFrameSide };
        MovieWaitInterruption s_WaitInterruption = nullptr;
        const double kWaitSliceSeconds = 0.02;

        // One line names the movie and the reason; the failed key holds the reason for the player
        // whose own report shows it.
        void FailAsset(MediaAsset& asset, const std::string& keyError, const std::string& reason)
        {
            PlatformError("The movie %s cannot be played: %s", asset.url.text.c_str(), reason.c_str());
            asset.playable = false;
            asset.hasVideoTrack = false;
            asset.duration = CMTimeInvalid();
            asset.keyErrors["tracks"] = keyError;
        }
    }

    void SetMovieFrameSizeLimit(int maxDimension)
    {
        // A device that reports no limit leaves the layer's own.
        s_FrameSizeLimit = maxDimension > 0 ? std::min(maxDimension, kMaxMovieFrameSide) : kMaxMovieFrameSide;
    }

    int GetMovieFrameSizeLimit()
    {
        return s_FrameSizeLimit;
    }

    double MovieWaitSeconds(const MediaMovie& movie)
    {
        return movie.limits.stallSeconds + 2.0;
    }

    void SetMovieWaitInterruption(MovieWaitInterruption interrupted)
    {
        s_WaitInterruption = interrupted;
    }

    MovieWaitInterruption GetMovieWaitInterruption()
    {
        return s_WaitInterruption;
    }

    bool WaitForMovieData(double limitSeconds, const std::function<bool(double slice)>& attempt)
    {
        if (GetClockKind() != ClockKind::kManual)
            return attempt(0.0);
        // A negative limit counts as 0, which still allows one attempt.
        const double until = GetMonotonicSeconds() + std::max(0.0, limitSeconds);
        for (;;)
        {
            // Taken before the attempt, so the last attempt is one with an empty slice. When each
            // attempt uses up its slice, a limit of 0.05 gives slices of 0.02, 0.02 and 0.01, then
            // a final try with 0.
            const double left = until - GetMonotonicSeconds();
            if (attempt(std::max(0.0, std::min(kWaitSliceSeconds, left))))
                return true;
            if (left <= 0.0 || (s_WaitInterruption != nullptr && s_WaitInterruption()))
                return false;
        }
    }

    void MediaMovie::ReportFailure(const std::string& reason)
    {
        if (failed)
            return;
        failed = true;
        PlatformError("The movie %s stopped: %s", source->name.c_str(), reason.c_str());
    }

    void MediaMovie::ReportWarning(const std::string& reason)
    {
        // A warning after a failure is dropped, but a failure after a warning is still logged,
        // because ReportFailure looks at its own flag only.
        if (warned || failed)
            return;
        warned = true;
        PlatformWarning("The movie %s plays only in part: %s", source->name.c_str(), reason.c_str());
    }

    std::shared_ptr<MediaAsset> OpenMovieAsset(const MediaURL& url)
    {
        std::shared_ptr<MediaMovie> movie = std::make_shared<MediaMovie>();
        movie->limits.maxDimension = GetMovieFrameSizeLimit();
        movie->source = url.IsFileURL() ? Media::MovieSource::ForPath(url.path, url.text) : Media::MovieSource::ForURL(url.text);
        movie->demuxer = std::make_shared<Media::MovieDemuxer>();
        movie->demuxer->Start(movie->source, movie->limits);

        std::shared_ptr<MediaAsset> asset = std::make_shared<MediaAsset>();
        asset->url = url;
        asset->movie = movie;
        // Must be set before ResolveMovieAsset, which otherwise takes the asset as loaded and
        // fills in nothing.
        asset->loading = true;
        const std::shared_ptr<Media::MovieDemuxer> demuxer = movie->demuxer;
        // The answer is ignored because ResolveMovieAsset asks the demuxer again whether the open
        // has ended.
        WaitForMovieData(movie->limits.openSeconds + 1.0, [&demuxer](double slice) { return demuxer->WaitOpenEnded(slice); });
        ResolveMovieAsset(*asset);
        return asset;
    }

    bool ResolveMovieAsset(MediaAsset& asset)
    {
        if (!asset.loading)
            return true;
        const std::shared_ptr<MediaMovie>& movie = asset.movie;
        if (!movie || !movie->demuxer || !movie->demuxer->WaitOpenEnded(0.0))
            return false;
        // Cleared before either outcome, so the result is applied once and a failed open logs one
        // line.
        asset.loading = false;
        if (movie->demuxer->HasFailed())
        {
            const std::string error = movie->demuxer->GetError();
            FailAsset(asset, movie->demuxer->NotFound() ? "The requested URL was not found on this server." : "The movie cannot be played: " + error + ".",
                error);
            // The local movie is a reference to this pointer, so it is null from here on; the
            // error text was copied out beforehand.
            asset.movie.reset();
            return true;
        }
        movie->info = movie->demuxer->GetInfo();
        asset.playable = true;
        asset.hasVideoTrack = movie->info.videoStream >= 0;
        asset.naturalWidth = (float)movie->info.width;
        asset.naturalHeight = (float)movie->info.height;
        // A container that gives no positive length leaves the duration invalid, which reads as 0
        // seconds. A length of 3.0 s becomes 1800 ticks of 1/600 s.
        asset.duration = movie->info.durationSeconds > 0.0 ? CMTimeMakeWithSeconds(movie->info.durationSeconds, 600) : CMTimeInvalid();
        asset.audioTrackIDs = movie->info.audioTrackIDs;
        return true;
    }
}
