#include "Platform/Shell/MediaMovie.h"
#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/PlatformLog.h"
#include <algorithm>
#include <atomic>
#include <sys/stat.h>

namespace Platform
{
    namespace
    {
        const int kMaxMovieFrameSide = 8192;
        std::atomic<int> s_FrameSizeLimit { kMaxMovieFrameSide };

        // One line names the movie and the reason; the failed key holds the reason for the player
        // whose own report shows it.
        std::shared_ptr<MediaAsset> FailedAsset(const MediaURL& url, const std::string& keyError, const std::string& reason)
        {
            PlatformError("The movie %s cannot be played: %s", url.text.c_str(), reason.c_str());
            std::shared_ptr<MediaAsset> asset = std::make_shared<MediaAsset>();
            asset->playable = false;
            asset->hasVideoTrack = false;
            asset->duration = CMTimeInvalid();
            asset->keyErrors["tracks"] = keyError;
            asset->url = url;
            return asset;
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

    void MediaMovie::ReportFailure(const std::string& reason)
    {
        if (failed)
            return;
        failed = true;
        PlatformError("The movie %s stopped: %s", source->name.c_str(), reason.c_str());
    }

    void MediaMovie::ReportWarning(const std::string& reason)
    {
        if (warned || failed)
            return;
        warned = true;
        PlatformWarning("The movie %s plays only in part: %s", source->name.c_str(), reason.c_str());
    }

    std::shared_ptr<MediaAsset> OpenMovieAsset(const MediaURL& url)
    {
        std::shared_ptr<MediaMovie> movie = std::make_shared<MediaMovie>();
        movie->limits.maxDimension = GetMovieFrameSizeLimit();
        if (url.IsFileURL())
        {
            struct stat status;
            if (url.path.empty() || stat(url.path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
                return FailedAsset(url, "The requested URL was not found on this server.", "there is no file at " + url.path);
            movie->source = Media::MovieSource::ForPath(url.path, url.text);
        }
        else
            movie->source = Media::MovieSource::ForURL(url.text);

        Media::MovieInput input;
        std::string error;
        if (!input.Open(*movie->source, movie->limits, error))
        {
            return FailedAsset(url, "The movie cannot be played: " + error + ".", error);
        }
        movie->info = input.GetInfo();
        std::shared_ptr<MediaAsset> asset = std::make_shared<MediaAsset>();
        asset->url = url;
        asset->playable = true;
        asset->hasVideoTrack = movie->info.videoStream >= 0;
        asset->naturalWidth = (float)movie->info.width;
        asset->naturalHeight = (float)movie->info.height;
        asset->duration = movie->info.durationSeconds > 0.0 ? CMTimeMakeWithSeconds(movie->info.durationSeconds, 600) : CMTimeInvalid();
        asset->audioTrackIDs = movie->info.audioTrackIDs;
        asset->movie = movie;
        return asset;
    }
}
