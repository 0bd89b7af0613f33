#pragma once

#include "Platform/Shell/Media/MovieInput.h"
#include <memory>
#include <string>

// A real movie behind a media asset: where its bytes are, what its container holds, and how its
// playback fares. Its readers and players each decode it on a worker of their own; the first
// failure of any is logged once, naming the movie, and ends its playback.
namespace Platform
{
    struct MediaAsset;
    struct MediaURL;

    struct MediaMovie
    {
        std::shared_ptr<const Media::MovieSource> source;
        Media::MovieLimits limits;
        Media::MovieInfo info;
        bool failed = false;
        bool warned = false;

        // Main thread. Logs "The movie URL stopped: REASON" the first time.
        void ReportFailure(const std::string& reason);
        // Main thread. Logs a cut or damaged movie's reason once; playback goes on to its end.
        void ReportWarning(const std::string& reason);
    };

    // The asset of a movie file or URL, opened and its container read (blocking). One that cannot be
    // opened logs "The movie URL cannot be played: REASON" and is not playable, its "tracks" key
    // failed with the reason.
    std::shared_ptr<MediaAsset> OpenMovieAsset(const MediaURL& url);

    // The largest frame side a movie may have: the device's texture limit, at most 8192 (and 8192
    // for a limit of 0 or less).
    void SetMovieFrameSizeLimit(int maxDimension);
    int GetMovieFrameSizeLimit();

    // Seconds a decoder may take to hand out what the clock needs before its movie counts as
    // stalled (the network's stall limit and a little more).
    double MovieWaitSeconds(const MediaMovie& movie);
}
