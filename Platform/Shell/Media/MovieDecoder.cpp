/*
 * Decodes one track of a movie on a worker thread and queues the results for a reader on another
 * thread. Start claims the track at a demuxer and launches Run, which opens the codec and then
 * repeats DecodeStep: take a packet, decode it, and convert and queue what comes out. NextFrame
 * and ReadAudio empty the queues, which lets the worker go on. The queues, flags, messages and
 * seek serials are guarded by m_Mutex and announced through m_Changed, while the codec and the
 * timing fields belong to the worker while it runs. A seek stays pending until the demuxer's flush
 * reaches the worker.
 */
#include "Platform/Shell/Media/MovieDecoder.h"
#include "Platform/Shell/Media/FrameConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace Platform
{
namespace Media
{
    namespace
    {
        // Consecutive packets that fail to decode before the track counts as undecodable.
        const int kMaxDecodeErrors = 64;

        std::chrono::steady_clock::time_point Deadline(double seconds)
        {
            // A negative wait counts as zero, so the deadline has then already come.
            return std::chrono::steady_clock::now() + std::chrono::microseconds((long long)(std::max(0.0, seconds) * 1e6));
        }
    }

    // The worker's FFmpeg objects. The destructor also has to cope with a half-built one, because
    // OpenCodec drops it on any early return; the free functions accept pointers that are still
    // null.
    struct MovieDecoder::Codec
    {
        AVCodecContext* context = nullptr;
        AVPacket* packet = nullptr;
        AVFrame* frame = nullptr;
        FrameConverter converter;
        SwrContext* resampler = nullptr;
        int streamIndex = -1;
        AVRational timeBase = { 1, 1 };
        // Length assumed for a frame when the movie gives no frame rate.
        double frameSeconds = 1.0 / 30.0;

        ~Codec()
        {
            swr_free(&resampler);
            av_frame_free(&frame);
            av_packet_free(&packet);
            avcodec_free_context(&context);
        }
    };

    MovieDecoder::MovieDecoder() {}

    MovieDecoder::~MovieDecoder()
    {
        // Destroying a std::thread that is still joinable would terminate the program.
        Stop();
    }

    void MovieDecoder::Start(std::shared_ptr<const MovieSource> source, const Settings& settings)
    {
        // This decoder gets a demuxer of its own; the other overload lets several decoders share
        // one.
        std::shared_ptr<MovieDemuxer> demuxer = std::make_shared<MovieDemuxer>();
        demuxer->Start(std::move(source), settings.limits);
        Start(std::move(demuxer), settings);
    }

    void MovieDecoder::Start(std::shared_ptr<MovieDemuxer> demuxer, const Settings& settings)
    {
        // An earlier worker has to be joined before the fields below are reset, since several of
        // them are used without the lock.
        Stop();
        m_Settings = settings;
        m_Settings.audioChannels = std::clamp(m_Settings.audioChannels, 1, 8);
        m_Settings.audioSampleRate = std::clamp(m_Settings.audioSampleRate, 8000, 192000);
        // With a limit of zero the queue would count as full even when empty, and the worker would
        // never decode.
        m_Settings.videoQueueFrames = std::max<size_t>(1, m_Settings.videoQueueFrames);
        m_Settings.startSeconds = std::max(0.0, m_Settings.startSeconds);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_StopRequested = m_Opened = m_Failed = m_Ended = false;
            m_SeekPending = false;
            m_SeekSerial = m_FlushedSerial = 0;
            m_Error.clear();
            m_Warning.clear();
            m_Frames.clear();
            m_Audio.clear();
            m_AudioFrames = 0;
            // -1 means that no reader has given a position yet, so no chunk counts as passed.
            m_AudioReadFrom = -1;
        }
        m_Draining = false;
        // -1 turns dropping off; a positive start skips the frames that are over before it.
        m_DropBefore = m_Settings.startSeconds > 0.0 ? m_Settings.startSeconds : -1.0;
        m_LastSeconds = -1.0;
        m_NextAudioFrame = -1;
        m_DecodeErrors = 0;
        m_Delivered = 0;
        // The track is claimed here, on the caller's thread, so that the decoders of a movie
        // started one after the other claim in that order.
        m_Demuxer = std::move(demuxer);
        if (!m_Demuxer->Claim(m_Settings.track, m_Settings.startSeconds, m_Claim))
        {
            // Another decoder reads this track: this one opens the movie again.
            std::shared_ptr<MovieDemuxer> own = std::make_shared<MovieDemuxer>();
            own->Start(m_Demuxer->GetSource(), m_Demuxer->GetLimits());
            m_Demuxer = std::move(own);
            m_Demuxer->Claim(m_Settings.track, m_Settings.startSeconds, m_Claim);
        }
        // The thread starts last, so that it sees the settings, the claim and the reset state.
        m_Thread = std::thread([this] { Run(); });
    }

    void MovieDecoder::Stop()
    {
        {
            // The flag is set under the lock, so the worker cannot test it, miss the notification
            // and then sleep on.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_StopRequested = true;
        }
        m_Changed.notify_all();
        // The worker may be waiting inside the demuxer, where m_Changed does not reach it.
        // Releasing the claim ends that wait, so it must come before the join.
        if (m_Demuxer)
            m_Demuxer->Release(m_Settings.track, m_Claim);
        if (m_Thread.joinable())
            m_Thread.join();
        // The worker uses the codec and the demuxer until it returns, so both are let go only
        // after the join.
        m_Codec.reset();
        m_Demuxer.reset();
    }

    void MovieDecoder::Fail(const std::string& error)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The first failure keeps its message, and one that arises while stopping is not recorded.
        if (!m_Failed && !m_StopRequested)
        {
            m_Failed = true;
            m_Error = error;
        }
        m_Changed.notify_all();
    }

    void MovieDecoder::Warn(const std::string& warning)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The first warning stays: one from the demuxer at the end of the packets comes before the
        // "ends early" one found after draining.
        if (m_Warning.empty())
            m_Warning = warning;
    }

    void MovieDecoder::MarkEnded()
    {
        // The next step waits at the demuxer for what comes after the end: a seek, or the stop.
        m_Draining = false;
        m_Demuxer->NoteDrained(m_Settings.track, m_Claim);
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Frames decoded earlier may still be queued, so the end here is the worker's and not yet
        // the reader's.
        m_Ended = true;
        m_Changed.notify_all();
    }

    bool MovieDecoder::QueueFullLocked() const
    {
        // The caller must hold m_Mutex.
        if (m_Settings.track == kVideoTrack)
        {
            // Large frames queue fewer: one at least, and no more than the byte limit's worth.
            size_t bytes = 0;
            for (const DecodedFrame& frame : m_Frames)
                bytes += frame.pixels.size();
            // With a byte limit of 16,000,000, one 1080 x 1920 frame of 8,294,720 bytes (tail
            // included) leaves room, and a second one fills the queue.
            return m_Frames.size() >= m_Settings.videoQueueFrames || (!m_Frames.empty() && bytes >= m_Settings.videoQueueBytes);
        }
        // An audio frame is one sample for each channel: 2 seconds at 48000 Hz is full at 96000,
        // whatever the channel count.
        return (double)m_AudioFrames >= m_Settings.audioQueueSeconds * m_Settings.audioSampleRate;
    }

    void MovieDecoder::Run()
    {
        std::string error;
        // The open's end, or this decoder's stop (which releases the claim).
        if (!m_Demuxer->WaitOpenEndedForClaim(m_Settings.track, m_Claim))
            return;
        // Either failure ends the thread, and the reason stays for GetError.
        if (m_Demuxer->HasFailed() || !OpenCodec(error))
        {
            Fail(m_Demuxer->HasFailed() ? m_Demuxer->GetError() : error);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Opened = true;
            // Only this thread writes m_Info, so it can later read it without the lock, while
            // GetInfo must take it.
            m_Info = m_Demuxer->GetInfo();
            m_Changed.notify_all();
        }
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                // A pending seek wakes the worker even when the queue is full, because it has to
                // fetch the flush that completes the seek. After a failure only a seek or a stop
                // wakes it.
                m_Changed.wait(lock, [this] { return m_StopRequested || m_SeekPending || (!m_Failed && !QueueFullLocked()); });
                if (m_StopRequested)
                    return;
            }
            // Room is tested between steps only. One step queues everything the codec gives, so a
            // queue may run past its limit, mostly while draining.
            if (!DecodeStep())
                return;
        }
    }

    bool MovieDecoder::OpenCodec(std::string& error)
    {
        const AVCodecParameters* parameters = m_Demuxer->GetParameters(m_Settings.track);
        if (parameters == nullptr)
        {
            error = m_Settings.track == kVideoTrack ? "it has no video track" : "it has no sound track";
            return false;
        }
        const MovieInfo info = m_Demuxer->GetInfo();
        const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
        // Held locally until everything has succeeded, so each early return frees what was made so
        // far.
        std::unique_ptr<Codec> codec(new Codec());
        m_Demuxer->GetTimeBase(m_Settings.track, codec->timeBase.num, codec->timeBase.den);
        if (m_Settings.track == kVideoTrack && info.frameRate > 0.0)
            codec->frameSeconds = 1.0 / info.frameRate;
        // A missing decoder and a failed allocation both fall through to the one check below.
        codec->context = decoder != nullptr ? avcodec_alloc_context3(decoder) : nullptr;
        codec->packet = av_packet_alloc();
        codec->frame = av_frame_alloc();
        if (decoder == nullptr || codec->context == nullptr || codec->packet == nullptr || codec->frame == nullptr)
        {
            error = std::string("no decoder for its ") + avcodec_get_name(parameters->codec_id) + " track";
            return false;
        }
        int result = avcodec_parameters_to_context(codec->context, parameters);
        if (result >= 0)
        {
            // These fields must be set before avcodec_open2. One thread keeps decoding on this
            // worker, and max_pixels makes the codec refuse an oversized picture before its memory
            // is allocated.
            codec->context->thread_count = 1;
            codec->context->max_pixels = DecoderMaxPixels(m_Settings.limits);
            // Tells the decoder the unit of the packets' timestamps.
            codec->context->pkt_timebase = codec->timeBase;
            result = avcodec_open2(codec->context, decoder, nullptr);
        }
        if (result < 0)
        {
            error = std::string("its ") + avcodec_get_name(parameters->codec_id) + " track cannot be decoded (" + ErrorText(result) + ")";
            return false;
        }
        codec->converter.SetRotation(info.rotation);
        // m_Codec is set only after full success, which is why the decoding methods use it without
        // a null check.
        m_Codec = std::move(codec);
        return true;
    }

    // Runs on the worker when the demuxer passes on a seek. The shared state is reset under the
    // lock, and the worker's own state after it.
    void MovieDecoder::Flushed(double seconds, unsigned long long serial)
    {
        {
            // What was decoded before the seek is dropped, and a seek asked of this decoder is done.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Frames.clear();
            m_Audio.clear();
            m_AudioFrames = 0;
            m_AudioReadFrom = -1;
            m_Ended = false;
            m_FlushedSerial = std::max(m_FlushedSerial, serial);
            // A flush completes only the seeks up to its serial. After seeks 3 and 4, the flush of
            // 3 leaves the seek pending until that of 4 arrives.
            if (m_SeekPending && m_FlushedSerial >= m_SeekSerial)
                m_SeekPending = false;
            m_Changed.notify_all();
        }
        // Besides dropping old reference pictures, this lets a codec that was drained at the end
        // accept packets again.
        avcodec_flush_buffers(m_Codec->context);
        // The resampler holds samples from before the seek; DeliverAudio builds a fresh one at the
        // next frame.
        if (m_Codec->resampler != nullptr)
            swr_free(&m_Codec->resampler);
        m_Draining = false;
        m_DropBefore = seconds;
        // Otherwise, after a seek backwards, DeliverVideo would push the new times up past the old
        // last one.
        m_LastSeconds = -1.0;
        // Makes the next audio frame set the position from its own timestamp again.
        m_NextAudioFrame = -1;
    }

    // Feeds the codec one item from the demuxer, then takes out all the frames it can give.
    // Returns false when the thread should end, and true to be called again.
    bool MovieDecoder::DecodeStep()
    {
        Codec& codec = *m_Codec;
        if (!m_Draining)
        {
            double flushSeconds = 0.0;
            unsigned long long flushSerial = 0;
            switch (m_Demuxer->Next(m_Settings.track, m_Claim, codec.packet, flushSeconds, flushSerial))
            {
                case MovieDemuxer::kStopped:
                    return false;
                case MovieDemuxer::kFailed:
                    Fail(m_Demuxer->GetError());
                    return false;
                case MovieDemuxer::kFlush:
                    Flushed(flushSeconds, flushSerial);
                    return true;
                case MovieDemuxer::kEnd:
                {
                    const std::string warning = m_Demuxer->GetEndWarning();
                    if (!warning.empty())
                        Warn(warning);
                    m_Draining = true;
                    // A null packet starts the drain: the codec then hands out the frames it still
                    // holds, followed by AVERROR_EOF.
                    avcodec_send_packet(codec.context, nullptr);
                    break;
                }
                case MovieDemuxer::kPacket:
                {
                    const int sent = avcodec_send_packet(codec.context, codec.packet);
                    // The codec keeps its own reference to the data, so the packet can be emptied
                    // for the next call at once.
                    av_packet_unref(codec.packet);
                    // A damaged packet is skipped. The count is shared with the receive errors
                    // below and returns to zero with each decoded frame, so 64 failures in a row
                    // are borne and the next one fails the track.
                    if (sent < 0 && sent != AVERROR(EAGAIN) && ++m_DecodeErrors > kMaxDecodeErrors)
                    {
                        Fail("its frames cannot be decoded (" + ErrorText(sent) + ")");
                        return false;
                    }
                    break;
                }
            }
        }
        for (;;)
        {
            const int received = avcodec_receive_frame(codec.context, codec.frame);
            // The codec wants more input, so the step is over.
            if (received == AVERROR(EAGAIN) && !m_Draining)
                return true;
            if (received == AVERROR(EAGAIN))
            {
                // A drained decoder has nothing more to give.
                MarkEnded();
                return true;
            }
            if (received == AVERROR_EOF)
            {
                const double duration = m_Info.durationSeconds;
                // A track that gave nothing but errors has failed, even if they were too few to
                // reach the limit.
                if (m_Delivered == 0 && m_DecodeErrors > 0)
                {
                    Fail("its frames cannot be decoded");
                    return false;
                }
                // More than a second must be missing. With a duration of 10.0, a last time of 7.9
                // warns, as 8.9 is below 10.0, while 9.5 does not.
                if (duration > 0.0 && m_LastSeconds >= 0.0 && m_LastSeconds + 1.0 < duration)
                {
                    char text[96];
                    std::snprintf(text, sizeof(text), "it ends early, at %.1f s of %.1f s", m_LastSeconds, duration);
                    Warn(text);
                }
                MarkEnded();
                return true;
            }
            if (received < 0)
            {
                if (++m_DecodeErrors > kMaxDecodeErrors)
                {
                    Fail("its frames cannot be decoded (" + ErrorText(received) + ")");
                    return false;
                }
                // The drain, or the rest of this packet, goes on after a single bad frame.
                continue;
            }
            m_DecodeErrors = 0;
            Deliver();
            av_frame_unref(codec.frame);
        }
    }

    void MovieDecoder::Deliver()
    {
        if (m_Settings.track == kVideoTrack)
            DeliverVideo();
        else
            DeliverAudio();
    }

    void MovieDecoder::DeliverVideo()
    {
        Codec& codec = *m_Codec;
        AVFrame* frame = codec.frame;
        const int64_t pts = frame->best_effort_timestamp;
        // Times count from the movie's start: a pts of 90000 in units of 1/90000 is 1.0 s, less a
        // start of 0.5 gives 0.5 s. A frame without a timestamp follows the last one by a frame's
        // length.
        double seconds = pts != AV_NOPTS_VALUE ? pts * av_q2d(codec.timeBase) - m_Info.startSeconds : m_LastSeconds + codec.frameSeconds;
        // Keeps delivered times strictly rising, by a microsecond where the file repeats a time or
        // steps back.
        if (m_LastSeconds >= 0.0 && seconds <= m_LastSeconds)
            seconds = m_LastSeconds + 1e-6;
        // Frames before a seek's target are skipped, but the one showing at the target.
        if (m_DropBefore >= 0.0 && seconds + codec.frameSeconds <= m_DropBefore + 1e-6)
            return;
        m_DropBefore = -1.0;
        const int width = frame->width, height = frame->height;
        const int limit = m_Settings.limits.maxDimension;
        // Each frame is checked, since the size can change within a stream, and before Convert
        // allocates its buffer. The product is taken in long long because two int sides could
        // overflow.
        if (width <= 0 || height <= 0 || width > limit || height > limit || (long long)width * height > m_Settings.limits.maxPixels)
        {
            Fail("a frame of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than its limits (" + std::to_string(limit) +
                " a side, " + std::to_string(m_Settings.limits.maxPixels) + " pixels)");
            return;
        }
        DecodedFrame out;
        out.seconds = seconds;
        std::string error;
        if (!codec.converter.Convert(*frame, out, error))
        {
            Fail(error);
            return;
        }
        m_LastSeconds = seconds;
        ++m_Delivered;
        // The lock is taken only now, so the reader is not held up during the conversion.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Frames.push_back(std::move(out));
        m_Changed.notify_all();
    }

    void MovieDecoder::DeliverAudio()
    {
        Codec& codec = *m_Codec;
        AVFrame* frame = codec.frame;
        const int outRate = m_Settings.audioSampleRate;
        const int outChannels = m_Settings.audioChannels;
        // Made from the first decoded frame, whose format, rate and layout are those really in
        // use, and again after each seek.
        if (codec.resampler == nullptr)
        {
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, outChannels);
            AVChannelLayout inLayout;
            // A frame that names no channels falls back to the default layout for the codec's
            // channel count, taken as one at least.
            if (frame->ch_layout.nb_channels > 0)
                av_channel_layout_copy(&inLayout, &frame->ch_layout);
            else
                av_channel_layout_default(&inLayout, std::max(1, codec.context->ch_layout.nb_channels));
            // The output is interleaved float, so the conversion below needs a single plane.
            const int made = swr_alloc_set_opts2(&codec.resampler, &outLayout, AV_SAMPLE_FMT_FLT, outRate, &inLayout,
                (AVSampleFormat)frame->format, frame->sample_rate > 0 ? frame->sample_rate : codec.context->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&inLayout);
            av_channel_layout_uninit(&outLayout);
            if (made < 0 || swr_init(codec.resampler) < 0)
            {
                // This also sets the pointer back to null, so no resampler that failed to start is
                // used later.
                swr_free(&codec.resampler);
                Fail("its sound cannot be resampled");
                return;
            }
        }
        const int64_t pts = frame->best_effort_timestamp;
        const double seconds = pts != AV_NOPTS_VALUE ? pts * av_q2d(codec.timeBase) - m_Info.startSeconds : -1.0;
        // Only the first frame after a start or a seek takes its place from its timestamp: 1.5 s
        // at 48000 Hz is 72000. Later chunks follow by sample count and so join without gaps.
        if (m_NextAudioFrame < 0)
            m_NextAudioFrame = seconds >= 0.0 ? (long long)std::llround(seconds * outRate) : 0;
        // An upper bound that includes samples still held in the resampler; the chunk is cut to
        // the real count after the conversion.
        const int capacity = swr_get_out_samples(codec.resampler, frame->nb_samples);
        if (capacity <= 0)
            return;
        AudioChunk chunk;
        chunk.start = m_NextAudioFrame;
        chunk.samples.resize((size_t)capacity * outChannels);
        uint8_t* planes[1] = { reinterpret_cast<uint8_t*>(chunk.samples.data()) };
        const int converted = swr_convert(codec.resampler, planes, capacity, (const uint8_t**)frame->extended_data, frame->nb_samples);
        // The resampler may keep a short input to itself for now, which is no failure.
        if (converted <= 0)
            return;
        chunk.samples.resize((size_t)converted * outChannels);
        m_NextAudioFrame += converted;
        // For sound this is the end of the last chunk, where for video it is the last frame's
        // start.
        m_LastSeconds = (double)m_NextAudioFrame / outRate;
        ++m_Delivered;
        // Samples before a seek's target are dropped by the reader's position.
        m_DropBefore = -1.0;
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The reader has moved past it (its output dropped what it did not take).
        if (chunk.start + (long long)converted <= m_AudioReadFrom)
            return;
        // m_AudioFrames must stay the sum of the queued chunks' frames, as QueueFullLocked relies
        // on it instead of counting.
        m_AudioFrames += (size_t)converted;
        m_Audio.push_back(std::move(chunk));
        m_Changed.notify_all();
    }

    // Hands over the oldest queued frame, waiting up to the deadline for one. Queued frames go out
    // before a failure or the end is reported.
    MovieDecoder::Result MovieDecoder::NextFrame(DecodedFrame& out, double waitSeconds)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const std::chrono::steady_clock::time_point deadline = Deadline(waitSeconds);
        // A pending seek drops what is queued: its frames come after it.
        while ((m_Frames.empty() || m_SeekPending) && !m_Failed && !(m_Ended && !m_SeekPending) && !m_StopRequested)
        {
            // Other changes also wake this wait, so the loop tests again, and the fixed deadline
            // keeps repeated wakes from extending it.
            if (m_Changed.wait_until(lock, deadline) == std::cv_status::timeout)
                break;
        }
        if (!m_Frames.empty() && !m_SeekPending)
        {
            out = std::move(m_Frames.front());
            m_Frames.pop_front();
            // Taking a frame makes room, for which the worker may be waiting.
            m_Changed.notify_all();
            return kGotFrame;
        }
        if (m_Failed)
            return kFailed;
        return m_Ended ? kEnded : kNotYet;
    }

    // Fills out with the sound from position on and returns how many frames had any. A reader is
    // expected to move forwards, as chunks that end at or before position are discarded.
    size_t MovieDecoder::ReadAudio(float* out, size_t frames, long long position, double waitSeconds, bool* settled)
    {
        const int channels = m_Settings.audioChannels;
        // Silence comes first, so whatever the chunks do not cover stays zero.
        std::memset(out, 0, frames * channels * sizeof(float));
        std::unique_lock<std::mutex> lock(m_Mutex);
        const std::chrono::steady_clock::time_point deadline = Deadline(waitSeconds);
        const long long end = position + (long long)frames;
        // Lets DeliverAudio discard chunks that end before the reader's place instead of queueing
        // them.
        m_AudioReadFrom = position;
        for (;;)
        {
            while (!m_Audio.empty() && m_Audio.front().start + (long long)m_Audio.front().Frames(channels) <= position)
            {
                m_AudioFrames -= m_Audio.front().Frames(channels);
                m_Audio.pop_front();
                m_Changed.notify_all();
            }
            // What a pending seek leaves queued is from before it.
            const bool covered = !m_SeekPending && !m_Audio.empty() && m_Audio.front().start <= position &&
                m_Audio.back().start + (long long)m_Audio.back().Frames(channels) >= end;
            // A full queue also settles the read: the worker adds nothing until the reader moves
            // on, so waiting longer could not help.
            const bool done = covered || m_Failed || m_StopRequested || (!m_SeekPending && (m_Ended || QueueFullLocked()));
            if (settled != nullptr)
                *settled = done;
            // A wait of zero makes this a single look at the queue.
            if (done || waitSeconds <= 0.0 || m_Changed.wait_until(lock, deadline) == std::cv_status::timeout)
                break;
        }
        size_t got = 0;
        // Chunks still queued are from before the seek, so the caller gets silence and 0.
        if (m_SeekPending)
            return got;
        for (const AudioChunk& chunk : m_Audio)
        {
            const long long chunkEnd = chunk.start + (long long)chunk.Frames(channels);
            // The overlap of the request and the chunk. For a request of 100 to 200 and a chunk of
            // 150 to 250, frames 150 to 199 are copied to offset 50 of out.
            const long long from = std::max(position, chunk.start), to = std::min(end, chunkEnd);
            if (from >= to)
                continue;
            std::memcpy(out + (size_t)(from - position) * channels, chunk.samples.data() + (size_t)(from - chunk.start) * channels,
                (size_t)(to - from) * channels * sizeof(float));
            // Counts the frames copied, wherever they lie, so it need not be the length of an
            // unbroken run from the start.
            got += (size_t)(to - from);
        }
        return got;
    }

    void MovieDecoder::Seek(double seconds)
    {
        // Without a demuxer, before Start or after Stop, a seek does nothing.
        if (!m_Demuxer)
            return;
        // Held across the demuxer's call, so that a flush arriving at once waits in Flushed until
        // m_SeekSerial is set.
        std::lock_guard<std::mutex> lock(m_Mutex);
        const unsigned long long serial = m_Demuxer->Seek(seconds);
        // A flush of that seek already taken (another track asked for the same time first) left
        // only what comes after it queued.
        if (m_FlushedSerial >= serial)
            return;
        // Until the matching flush, the worker may still queue pictures or sound from the old
        // place. The readers ignore them meanwhile, and Flushed clears them.
        m_SeekPending = true;
        m_SeekSerial = serial;
        m_Ended = false;
        m_Frames.clear();
        m_Audio.clear();
        m_AudioFrames = 0;
        m_AudioReadFrom = -1;
        // Wakes a worker asleep on a full queue, and readers that wait.
        m_Changed.notify_all();
    }

    bool MovieDecoder::WaitOpened(double waitSeconds)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait_until(lock, Deadline(waitSeconds), [this] { return m_Opened || m_Failed; });
        // False means either a failure or a timeout; HasFailed tells them apart.
        return m_Opened;
    }

    bool MovieDecoder::HasFailed() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Failed;
    }

    bool MovieDecoder::HasEnded() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // True once the codec is drained, even with frames still queued; NextFrame reports the end
        // only after handing those out.
        return m_Ended;
    }

    std::string MovieDecoder::GetError() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Error;
    }

    std::string MovieDecoder::GetWarning() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Warning;
    }

    size_t MovieDecoder::QueuedFrames() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Frames.size();
    }

    MovieInfo MovieDecoder::GetInfo() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A copy, filled in only once the track has opened, so WaitOpened should have succeeded
        // first.
        return m_Info;
    }
}
}
