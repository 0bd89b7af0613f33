#pragma once

#include "Platform/Shell/Media/MovieInput.h"
#include <memory>
#include <string>
#include <thread>

struct AVCodecParameters;
struct AVPacket;

// One open of a movie, on a worker thread of its own: the container is opened and its streams
// found there, within the open limit (so a slow, endless or silent source never holds the caller),
// then its packets are read ahead (up to a limit of memory) into a queue per track for the decoder
// that claims the track.
// The video and the sound decoders of a movie share it, so the movie is fetched once; a seek moves
// every track. Nothing is read before the first claim, and a track nobody claims keeps what is read
// of it for a while, so that a decoder claiming it soon after the other starts at the same place.
namespace Platform
{
namespace Media
{
    class MovieDemuxer
    {
    public:
        enum Track { kVideoTrack, kAudioTrack, kTrackCount };
        // What the claimed track hands out next.
        enum Take { kPacket, kFlush, kEnd, kFailed, kStopped };

        MovieDemuxer();
        // Stops the worker.
        ~MovieDemuxer();
        MovieDemuxer(const MovieDemuxer&) = delete;
        MovieDemuxer& operator=(const MovieDemuxer&) = delete;

        void Start(std::shared_ptr<const MovieSource> source, const MovieLimits& limits);
        // The worker ends: the read in progress is interrupted and the worker joined, but a worker
        // held where the library cannot interrupt it (a name lookup) is left to end by itself.
        void Stop();
        std::shared_ptr<const MovieSource> GetSource() const;
        MovieLimits GetLimits() const;

        // Waits up to waitSeconds for the open to end (opened, or failed); true once it has.
        bool WaitOpenEnded(double waitSeconds) const;
        // The same for a claim's decoder: false once the claim was released first.
        bool WaitOpenEndedForClaim(Track track, unsigned long long claim) const;
        bool IsOpened() const;
        bool HasFailed() const;
        std::string GetError() const;
        // The open failed as there was no file at the source's path.
        bool NotFound() const;
        // The movie's streams, once opened.
        MovieInfo GetInfo() const;

        // A decoder claims a track, to be read from startSeconds (which seeks every track when the
        // track's queue does not start there); false when another decoder holds it.
        bool Claim(Track track, double startSeconds, unsigned long long& claim);
        void Release(Track track, unsigned long long claim);
        // The track's stream, once opened: its parameters (null when the movie has no such track)
        // and time base. They do not change after the open.
        const AVCodecParameters* GetParameters(Track track) const;
        void GetTimeBase(Track track, int& numerator, int& denominator) const;
        // Blocks until the claimed track has something: a packet (moved into packet); a flush, as a
        // seek was made (what follows starts at flushSeconds; flushSerial is the seek's); the end
        // of its packets; the open's failure; or the claim's release or the worker's stop.
        Take Next(Track track, unsigned long long claim, AVPacket* packet, double& flushSeconds, unsigned long long& flushSerial);
        // Any thread: every track goes on from the time. Answers the serial of the flush that
        // marks it (a seek to the same time that has not been made yet is that one).
        unsigned long long Seek(double seconds);
        // Why reading ended before the movie's end, when it did (a stall, a read failure).
        std::string GetEndWarning() const;
        // Once every packet was read: where the movie's tracks end, in seconds from movie time 0
        // (what the container claims does not count); -1 before.
        double GetRealEnd() const;
        // The claim's decoder has decoded every packet of its track.
        void NoteDrained(Track track, unsigned long long claim);
        // Every claimed track's decoder has drained (true when none is claimed).
        bool ClaimedTracksDrained() const;
        // Waits up to waitSeconds for that; true once it is.
        bool WaitClaimedTracksDrained(double waitSeconds) const;
        bool AnyTrackClaimed() const;

    private:
        struct State;
        std::shared_ptr<State> m_State;
        std::thread m_Thread;
    };
}
}
