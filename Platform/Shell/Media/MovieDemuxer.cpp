/*
 * A worker thread opens a movie, reads its packets and sorts them into one queue per track, from
 * which decoders take them. A decoder first claims a track and then calls Next with its claim
 * number, which hands out flushes, packets and the end in that order. A seek empties the queues at
 * once and leaves the file work to the worker; its serial lets packets read before it be told
 * apart. All of this lives in a State guarded by one mutex and one condition variable, shared by
 * the demuxer object and its worker.
 */
#include "Platform/Shell/Media/MovieDemuxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Platform
{
namespace Media
{
    namespace
    {
        // What the queues together hold at most.
        const size_t kQueueBytes = 16u << 20;
        // What a track nobody claims keeps of its start, for a decoder that claims it soon.
        const size_t kUnclaimedBytes = 4u << 20;
        // How long Stop waits for a worker the library cannot interrupt.
        const double kStopWaitSeconds = 2.0;
        // Movie times beyond this are not seekable (nor representable in the library's units).
        const double kLatestSeekSeconds = 1.0e12;

        // Times within a microsecond count as one, so rounding does not cause a needless seek.
        bool SameTime(double a, double b) { return std::fabs(a - b) < 1e-6; }

        // Clamps the wait first: a negative one becomes 0, and a huge or infinite one 1e9 seconds,
        // which still fits the clock's integer units when converted.
        std::chrono::steady_clock::time_point Deadline(double seconds)
        {
            return std::chrono::steady_clock::now() + std::chrono::microseconds((long long)(std::max(0.0, std::min(seconds, 1e9)) * 1e6));
        }
    }

    // Shared by the MovieDemuxer and its worker. Methods ending in Locked expect the mutex to be
    // held by the caller.
    struct MovieDemuxer::State
    {
        struct TrackQueue
        {
            // Stays -1 when the movie has no such track or its parameters could not be copied;
            // Next then answers kFailed.
            int stream = -1;
            // A copy owned by the state, so it can be read without touching the format context the
            // worker is using.
            AVCodecParameters* parameters = nullptr;
            double timeBase = 0.0;
            int timeBaseNumerator = 1, timeBaseDenominator = 1;
            double frameSeconds = 0.0;  // a packet without a duration lasts this long
            // The queue owns its packets until Next moves them out.
            std::deque<AVPacket*> packets;
            // The sum of the queued packets' sizes; it must change with every push and pop, since
            // the read-ahead limits are judged by it.
            size_t bytes = 0;
            bool claimed = false;
            // Tells the present holder from an earlier one whose calls come late.
            unsigned long long claim = 0;
            // The queue holds the track from `from` on: nothing was taken from it or dropped.
            bool complete = true;
            double from = 0.0;
            bool flushPending = false;
            double flushSeconds = 0.0;
            unsigned long long flushSerial = 0;
            // The holder reported that it has put out everything up to the end; a seek or a new
            // claim takes this back.
            bool drained = false;
            bool endTaken = false;  // the end was handed out (once, until a seek)
            double end = -1.0;  // of the latest packet read

            void Clear()
            {
                for (AVPacket*& packet : packets)
                    av_packet_free(&packet);
                packets.clear();
                bytes = 0;
            }
        };

        std::shared_ptr<const MovieSource> source;
        MovieLimits limits;
        MovieInput input;

        mutable std::mutex mutex;
        mutable std::condition_variable changed;
        bool stopRequested = false;
        bool finished = false;
        // The attempt to open is over, whether it worked or not; `opened` says which.
        bool openEnded = false;
        bool opened = false;
        bool notFound = false;
        std::string error;
        MovieInfo info;
        TrackQueue tracks[kTrackCount];
        // Counted up before use, so the first claim is 1 and 0 never names one.
        unsigned long long claims = 0;
        // Until a first claim nothing is read beyond what opening needs.
        bool everClaimed = false;
        bool endOfFile = false;
        std::string endWarning;
        double realEnd = -1.0;
        bool seekPending = false;
        double seekTarget = 0.0;
        // Goes up with each new seek. Decoders compare it with the serial of a flush, and the
        // worker uses it to spot packets that a seek has overtaken.
        unsigned long long seekSerial = 0;

        // Runs when the last holder lets go, which may be the worker after a Stop that did not
        // wait for it.
        ~State()
        {
            for (TrackQueue& track : tracks)
            {
                track.Clear();
                avcodec_parameters_free(&track.parameters);
            }
        }

        // True as well when no track is claimed; claimed tracks that the movie lacks do not count.
        bool ClaimedTracksDrainedLocked() const
        {
            for (const TrackQueue& track : tracks)
                if (track.claimed && track.stream >= 0 && !track.drained)
                    return false;
            return true;
        }

        size_t QueuedBytesLocked() const
        {
            size_t bytes = 0;
            for (const TrackQueue& track : tracks)
                bytes += track.bytes;
            return bytes;
        }

        // Read ahead as far as the queues' limit allows, so that the movie's end is known early
        // and no track waits for a decoder that takes its packets late (a sound nobody hears).
        bool WantsPacketsLocked() const
        {
            // The limit is checked before a read, so the queues may go over it by the packet that
            // read brings.
            return opened && !endOfFile && everClaimed && QueuedBytesLocked() < kQueueBytes;
        }

        // Moves all tracks to a new time and answers the serial of the flush they will get. The
        // queues are emptied here, before the worker has moved the file, so Next cannot hand out
        // an old packet once this returns.
        unsigned long long SeekLocked(double seconds)
        {
            seconds = std::min(std::max(0.0, seconds), kLatestSeekSeconds);
            // Two decoders sharing the movie may ask for the same time one after the other. While
            // the worker has not yet taken up the first request, the second joins it instead of
            // throwing the queues away again.
            if (seekPending && SameTime(seekTarget, seconds))
                return seekSerial;
            seekPending = true;
            seekTarget = seconds;
            ++seekSerial;
            for (TrackQueue& track : tracks)
            {
                track.Clear();
                track.complete = true;
                track.from = seconds;
                track.flushPending = true;
                track.flushSeconds = seconds;
                track.flushSerial = seekSerial;
                track.drained = false;
                track.endTaken = false;
            }
            // Wakes a worker that was idle at the end; the old warning belonged to a reading that
            // is now given up.
            endOfFile = false;
            endWarning.clear();
            changed.notify_all();
            return seekSerial;
        }

        void Open();
        void SeekNow(double seconds);
        void Route(AVPacket* packet);
        void ReachedEnd(int result);
        void Run();
    };

    // Runs first on the worker. The slow part is done without the mutex, so callers with a time
    // limit can still get in; the results are then published together.
    void MovieDemuxer::State::Open()
    {
        std::string why;
        const bool ok = input.Open(*source, limits, why);
        const MovieInfo& found = input.GetInfo();
        AVFormatContext* format = ok ? input.GetFormat() : nullptr;
        std::lock_guard<std::mutex> lock(mutex);
        openEnded = true;
        opened = ok;
        notFound = input.NotFound();
        error = why;
        if (!ok)
        {
            changed.notify_all();
            return;
        }
        info = found;
        const int streams[kTrackCount] = { found.videoStream, found.audioStream };
        for (int t = 0; t < kTrackCount; ++t)
        {
            TrackQueue& track = tracks[t];
            if (streams[t] < 0)
                continue;
            AVStream* stream = format->streams[streams[t]];
            track.parameters = avcodec_parameters_alloc();
            if (track.parameters == nullptr || avcodec_parameters_copy(track.parameters, stream->codecpar) < 0)
            {
                // Leaves `stream` at -1, so the track counts as absent while the other can still
                // play.
                avcodec_parameters_free(&track.parameters);
                continue;
            }
            track.stream = streams[t];
            track.timeBase = av_q2d(stream->time_base);
            track.timeBaseNumerator = stream->time_base.num;
            track.timeBaseDenominator = stream->time_base.den;
            // For instance 1/30 s at 30 frames a second. Sound gets 0, so a packet without a
            // duration adds nothing to its end.
            track.frameSeconds = t == kVideoTrack && found.frameRate > 0.0 ? 1.0 / found.frameRate : 0.0;
            // With this setting the library hands out the stream's packets, leaving out only
            // useless ones such as empty packets.
            stream->discard = AVDISCARD_DEFAULT;
        }
        changed.notify_all();
    }

    // Called on the worker without the mutex, since a seek may have to wait for the source.
    void MovieDemuxer::State::SeekNow(double seconds)
    {
        AVFormatContext* format = input.GetFormat();
        // Movie time 0 is the container's start time, so that is added back. At a start of 1.4 s,
        // movie time 2.5 becomes 3.9 s, or 3900000 in the library's microseconds.
        const int64_t target = (int64_t)((seconds + info.startSeconds) * AV_TIME_BASE);
        // Lands on a key frame at or before the target, from which decoding can begin; the flush
        // carries the exact time. If that fails, any frame is accepted.
        if (av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    }

    // Takes over the packet's contents in every case, so the caller can use the same packet for
    // its next read.
    void MovieDemuxer::State::Route(AVPacket* packet)
    {
        TrackQueue* track = nullptr;
        for (TrackQueue& t : tracks)
            if (t.stream >= 0 && t.stream == packet->stream_index)
                track = &t;
        if (track == nullptr)
        {
            av_packet_unref(packet);
            return;
        }
        const int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (pts != AV_NOPTS_VALUE)
        {
            // With a time base of 1/15000, pts 45000 and duration 500 end at 3.033 s, less the
            // movie's start time.
            const double duration = packet->duration > 0 ? packet->duration * track->timeBase : track->frameSeconds;
            const double end = pts * track->timeBase + duration - info.startSeconds;
            // Packets come in decoding order, where a later one may end earlier, so the largest
            // end is kept.
            if (std::isfinite(end))
                track->end = std::max(track->end, end);
        }
        // An unclaimed track is kept only while it is whole from `from` on and within its limit.
        // Once a packet is dropped, the rest would be of no use to a late decoder and would only
        // take room from the claimed track.
        if (!track->claimed && (!track->complete || track->bytes + (size_t)packet->size > kUnclaimedBytes))
        {
            // Kept for nobody: a decoder that claims it later starts from a seek.
            track->Clear();
            track->complete = false;
            av_packet_unref(packet);
            return;
        }
        AVPacket* queued = av_packet_alloc();
        if (queued == nullptr)
        {
            av_packet_unref(packet);
            track->complete = false;
            return;
        }
        // Moves the payload without copying it and leaves `packet` blank for the next read.
        av_packet_move_ref(queued, packet);
        track->bytes += (size_t)queued->size;
        track->packets.push_back(queued);
        changed.notify_all();
    }

    // A stall or a read error ends the movie here just as the end of the file does, but leaves a
    // warning. The worker stays, since a seek may start the reading again.
    void MovieDemuxer::State::ReachedEnd(int result)
    {
        endOfFile = true;
        if (input.IsStall(result))
            endWarning = input.StallError();
        else if (result != AVERROR_EOF)
            endWarning = "reading it failed (" + ErrorText(result) + ")";
        // What was read is the movie: its latest packet ends it.
        double end = 0.0;
        for (const TrackQueue& track : tracks)
            end = std::max(end, track.end);
        // Never goes down: after a seek, a reading that breaks off early does not shorten an end
        // already reached.
        realEnd = std::max(realEnd, end);
        changed.notify_all();
    }

    // The worker's loop. The mutex is given up around each library call that may block, so
    // whatever it guards has to be checked again afterwards.
    void MovieDemuxer::State::Run()
    {
        Open();
        AVPacket* packet = av_packet_alloc();
        std::unique_lock<std::mutex> lock(mutex);
        while (opened && packet != nullptr)
        {
            // Sleeps when the queues are full, the movie is at its end or nobody has claimed a
            // track; a pop, a seek, a claim or a stop wakes it.
            changed.wait(lock, [this] { return stopRequested || seekPending || WantsPacketsLocked(); });
            if (stopRequested)
                break;
            if (seekPending)
            {
                const double target = seekTarget;
                // Cleared before the mutex is given up, so a seek asked while the file is being
                // moved sets it again and is done next.
                seekPending = false;
                lock.unlock();
                SeekNow(target);
                lock.lock();
                continue;
            }
            // If the serial is 4 here and a seek makes it 5 during the read, the packet belongs to
            // the old place and is dropped below.
            const unsigned long long serial = seekSerial;
            lock.unlock();
            const int result = av_read_frame(input.GetFormat(), packet);
            lock.lock();
            if (stopRequested)
                break;
            // A seek asked meanwhile: what was read is from before it.
            if (serial != seekSerial || seekPending || result == AVERROR(EAGAIN))
            {
                av_packet_unref(packet);
                continue;
            }
            if (result < 0)
                ReachedEnd(result);
            else
                Route(packet);
        }
        // Also reached when opening failed, so Stop and Next need not wait for a worker that has
        // gone.
        finished = true;
        changed.notify_all();
        lock.unlock();
        av_packet_free(&packet);
    }

    MovieDemuxer::MovieDemuxer() {}

    MovieDemuxer::~MovieDemuxer()
    {
        Stop();
    }

    void MovieDemuxer::Start(std::shared_ptr<const MovieSource> source, const MovieLimits& limits)
    {
        Stop();
        m_State = std::make_shared<State>();
        m_State->source = std::move(source);
        m_State->limits = limits;
        // The worker holds the state too, so that one left to end by itself never outlives it.
        std::shared_ptr<State> state = m_State;
        m_Thread = std::thread([state] { state->Run(); });
    }

    // Ends the worker, waiting a limited time for it. Does nothing when there is none, so it can
    // be called again or before a Start.
    void MovieDemuxer::Stop()
    {
        if (!m_State)
            return;
        // Empties m_State first, so calls made after this answer as for a demuxer that was never
        // started.
        std::shared_ptr<State> state = std::move(m_State);
        bool finished;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->stopRequested = true;
            state->input.Interrupt();
            state->changed.notify_all();
            finished = state->changed.wait_until(lock, Deadline(kStopWaitSeconds), [&state] { return state->finished; });
        }
        // `finished` is set just before the worker returns, so the join is short. A worker still
        // inside the library is left to run out, with its own hold on the state.
        if (finished)
            m_Thread.join();
        else
            m_Thread.detach();
    }

    // Needs no lock, and neither does GetLimits: Start sets both values before the worker exists,
    // and they are not changed after that.
    std::shared_ptr<const MovieSource> MovieDemuxer::GetSource() const
    {
        return m_State ? m_State->source : nullptr;
    }

    MovieLimits MovieDemuxer::GetLimits() const
    {
        return m_State ? m_State->limits : MovieLimits();
    }

    bool MovieDemuxer::WaitOpenEnded(double waitSeconds) const
    {
        if (!m_State)
            return true;
        std::unique_lock<std::mutex> lock(m_State->mutex);
        return m_State->changed.wait_until(lock, Deadline(waitSeconds), [this] { return m_State->openEnded; });
    }

    // Waits without a time limit, but a stop or the loss of the claim ends it too. True means only
    // that opening is over, not that it worked.
    bool MovieDemuxer::WaitOpenEndedForClaim(Track track, unsigned long long claim) const
    {
        if (!m_State || track < 0 || track >= kTrackCount)
            return false;
        State& s = *m_State;
        const State::TrackQueue& queue = s.tracks[track];
        std::unique_lock<std::mutex> lock(s.mutex);
        s.changed.wait(lock, [&] { return s.openEnded || s.stopRequested || !queue.claimed || queue.claim != claim; });
        return s.openEnded && !s.stopRequested && queue.claimed && queue.claim == claim;
    }

    bool MovieDemuxer::IsOpened() const
    {
        if (!m_State)
            return false;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->opened;
    }

    // Without a Start this is true, matching the message GetError gives; while the movie is still
    // opening it is false.
    bool MovieDemuxer::HasFailed() const
    {
        if (!m_State)
            return true;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->openEnded && !m_State->opened;
    }

    std::string MovieDemuxer::GetError() const
    {
        if (!m_State)
            return "it was not opened";
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->error;
    }

    bool MovieDemuxer::NotFound() const
    {
        if (!m_State)
            return false;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->notFound;
    }

    MovieInfo MovieDemuxer::GetInfo() const
    {
        if (!m_State)
            return MovieInfo();
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->info;
    }

    // Gives a track to one decoder at a time; false when it is already held. It may be called
    // before the movie is open, in which case a seek waits for the worker.
    bool MovieDemuxer::Claim(Track track, double startSeconds, unsigned long long& claim)
    {
        if (!m_State || track < 0 || track >= kTrackCount)
            return false;
        State& s = *m_State;
        std::lock_guard<std::mutex> lock(s.mutex);
        State::TrackQueue& queue = s.tracks[track];
        if (queue.claimed)
            return false;
        queue.claimed = true;
        queue.claim = claim = ++s.claims;
        queue.drained = false;
        // A short track may have been read to its end before anyone claimed it; the new holder
        // must still be told of that end.
        queue.endTaken = false;
        s.everClaimed = true;
        startSeconds = std::max(0.0, startSeconds);
        // Packets already waiting are used if they start at the wanted time. When two decoders
        // both start at 2.0, the first claim seeks and sets `from` to 2.0 for every track, so the
        // second finds its queue whole and does not seek again.
        if (!queue.complete || !SameTime(queue.from, startSeconds))
            s.SeekLocked(startSeconds);
        s.changed.notify_all();
        return true;
    }

    // Gives the track back and drops its packets, which makes room for the other one. The
    // notification also ends a Next still waiting with this claim.
    void MovieDemuxer::Release(Track track, unsigned long long claim)
    {
        if (!m_State || track < 0 || track >= kTrackCount)
            return;
        State& s = *m_State;
        std::lock_guard<std::mutex> lock(s.mutex);
        State::TrackQueue& queue = s.tracks[track];
        // A release that comes late, after someone else has claimed the track, must not take it
        // from them.
        if (!queue.claimed || queue.claim != claim)
            return;
        queue.claimed = false;
        queue.complete = false;
        queue.drained = false;
        queue.Clear();
        s.changed.notify_all();
    }

    // The pointer leads into the state, so it holds only as long as the state does and not past a
    // Stop or a new Start.
    const AVCodecParameters* MovieDemuxer::GetParameters(Track track) const
    {
        if (!m_State || track < 0 || track >= kTrackCount)
            return nullptr;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->tracks[track].parameters;
    }

    void MovieDemuxer::GetTimeBase(Track track, int& numerator, int& denominator) const
    {
        numerator = 1;
        denominator = 1;
        if (!m_State || track < 0 || track >= kTrackCount)
            return;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        const State::TrackQueue& queue = m_State->tracks[track];
        if (queue.timeBaseDenominator > 0)
        {
            numerator = queue.timeBaseNumerator;
            denominator = queue.timeBaseDenominator;
        }
    }

    // Blocks until there is something for the holder of the claim. A flush goes before packets
    // because the decoder must drop its old state before it gets data from the new place; the end
    // comes only once the queue is empty.
    MovieDemuxer::Take MovieDemuxer::Next(Track track, unsigned long long claim, AVPacket* packet, double& flushSeconds,
        unsigned long long& flushSerial)
    {
        if (!m_State || track < 0 || track >= kTrackCount)
            return kStopped;
        State& s = *m_State;
        State::TrackQueue& queue = s.tracks[track];
        std::unique_lock<std::mutex> lock(s.mutex);
        for (;;)
        {
            if (s.stopRequested || !queue.claimed || queue.claim != claim)
                return kStopped;
            if (s.openEnded && (!s.opened || queue.stream < 0))
                return kFailed;
            if (s.openEnded)
            {
                if (queue.flushPending)
                {
                    queue.flushPending = false;
                    flushSeconds = queue.flushSeconds;
                    flushSerial = queue.flushSerial;
                    return kFlush;
                }
                if (!queue.packets.empty())
                {
                    AVPacket* front = queue.packets.front();
                    queue.packets.pop_front();
                    queue.bytes -= (size_t)front->size;
                    // Part of the track has now been taken, so a later claim can no longer use the
                    // queue as it stands.
                    queue.complete = false;
                    av_packet_move_ref(packet, front);
                    av_packet_free(&front);
                    s.changed.notify_all();
                    return kPacket;
                }
                // The end is handed out once; after that the call waits for a seek, a stop or a
                // release.
                if (s.endOfFile && !s.seekPending && !queue.endTaken)
                {
                    queue.endTaken = true;
                    return kEnd;
                }
                // The worker has left without a stop being asked, as when it could not get a
                // packet to read into; nothing would wake this wait.
                if (s.finished)
                    return kStopped;
            }
            s.changed.wait(lock);
        }
    }

    // Answers a serial at once, before the file has moved; the flush carrying that serial marks
    // where the new data begins.
    unsigned long long MovieDemuxer::Seek(double seconds)
    {
        if (!m_State)
            return 0;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->SeekLocked(seconds);
    }

    std::string MovieDemuxer::GetEndWarning() const
    {
        if (!m_State)
            return std::string();
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->endWarning;
    }

    // Below zero until a reading has come to an end once.
    double MovieDemuxer::GetRealEnd() const
    {
        if (!m_State)
            return -1.0;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->realEnd;
    }

    // Counts only while the reading is at its end: a seek in between clears endOfFile, so a report
    // about the old place is ignored.
    void MovieDemuxer::NoteDrained(Track track, unsigned long long claim)
    {
        if (!m_State || track < 0 || track >= kTrackCount)
            return;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        State::TrackQueue& queue = m_State->tracks[track];
        if (queue.claimed && queue.claim == claim && m_State->endOfFile)
        {
            queue.drained = true;
            m_State->changed.notify_all();
        }
    }

    bool MovieDemuxer::ClaimedTracksDrained() const
    {
        if (!m_State)
            return true;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return m_State->ClaimedTracksDrainedLocked();
    }

    // Answers whether the tracks were drained in time. A seek during the wait clears their marks,
    // so it then lasts until they are drained again or time runs out.
    bool MovieDemuxer::WaitClaimedTracksDrained(double waitSeconds) const
    {
        if (!m_State)
            return true;
        std::unique_lock<std::mutex> lock(m_State->mutex);
        return m_State->changed.wait_until(lock, Deadline(waitSeconds), [this] { return m_State->ClaimedTracksDrainedLocked(); });
    }

    bool MovieDemuxer::AnyTrackClaimed() const
    {
        if (!m_State)
            return false;
        std::lock_guard<std::mutex> lock(m_State->mutex);
        for (const State::TrackQueue& track : m_State->tracks)
            if (track.claimed)
                return true;
        return false;
    }
}
}
