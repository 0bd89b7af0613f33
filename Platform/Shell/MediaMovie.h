#pragma once

#include "Platform/Shell/Media/MovieDemuxer.h"
#include <functional>
#include <memory>
#include <string>

// A real movie behind a media asset: where its bytes are, what its container holds, and how its
// playback fares. It is opened once, off the main thread (its demuxer), and its readers and players
// each decode their track of that open on a worker of their own; the first failure of any is
// logged once, naming the movie, and ends its playback.
namespace Platform
{
    struct MediaAsset;
    struct MediaURL;

    struct MediaMovie
    {
        std::shared_ptr<const Media::MovieSource> source;
        Media::MovieLimits limits;
        Media::MovieInfo info;
        std::shared_ptr<Media::MovieDemuxer> demuxer;
        bool failed = false;
        bool warned = false;

        // Main thread. Logs "The movie URL stopped: REASON" the first time.
        void ReportFailure(const std::string& reason);
        // Main thread. Logs a cut or damaged movie's reason once; playback goes on to its end.
        void ReportWarning(const std::string& reason);
    };

    // The asset of a movie file or URL, its open started. On the manual clock (a recorded run, a
    // test) this waits for the open's end, as for every movie datum the clock needs; on the real
    // clock the asset may still be loading (`ResolveMovieAsset`).
    std::shared_ptr<MediaAsset> OpenMovieAsset(const MediaURL& url);
    // Main thread, without waiting: true once the asset's keys are loaded. When its movie's open has
    // just ended, fills in what the container holds; one that could not be opened logs "The movie
    // URL cannot be played: REASON" and is not playable, its "tracks" key failed with the reason.
    bool ResolveMovieAsset(MediaAsset& asset);

    // The largest frame side a movie may have: the device's texture limit, at most 8192 (and 8192
    // for a limit of 0 or less).
    void SetMovieFrameSizeLimit(int maxDimension);
    int GetMovieFrameSizeLimit();

    // Seconds a decoder may take to hand out what the clock needs before its movie counts as
    // stalled (the network's stall limit and a little more).
    double MovieWaitSeconds(const MediaMovie& movie);

    // Main thread: waits for a movie's data by calling attempt(slice), which waits up to slice
    // seconds and answers whether the data came. On the real clock the main thread does not wait:
    // one attempt that does not wait. On the manual clock it waits up to limitSeconds, so that each
    // frame and sample is the one the clock names, in short slices, ending at once when the wait's
    // interruption answers true (a quit asked meanwhile). Answers whether the data came.
    bool WaitForMovieData(double limitSeconds, const std::function<bool(double slice)>& attempt);
    // What ends a wait early (null: nothing).
    typedef bool (*MovieWaitInterruption)();
    void SetMovieWaitInterruption(MovieWaitInterruption interrupted);
    MovieWaitInterruption GetMovieWaitInterruption();
}
