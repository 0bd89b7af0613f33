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
            return std::chrono::steady_clock::now() + std::chrono::microseconds((long long)(std::max(0.0, seconds) * 1e6));
        }
    }

    struct MovieDecoder::Codec
    {
        AVCodecContext* context = nullptr;
        AVPacket* packet = nullptr;
        AVFrame* frame = nullptr;
        FrameConverter converter;
        SwrContext* resampler = nullptr;
        int streamIndex = -1;
        AVRational timeBase = { 1, 1 };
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
        Stop();
    }

    void MovieDecoder::Start(std::shared_ptr<const MovieSource> source, const Settings& settings)
    {
        Stop();
        m_Source = std::move(source);
        m_Settings = settings;
        m_Settings.audioChannels = std::clamp(m_Settings.audioChannels, 1, 8);
        m_Settings.audioSampleRate = std::clamp(m_Settings.audioSampleRate, 8000, 192000);
        m_Settings.videoQueueFrames = std::max<size_t>(1, m_Settings.videoQueueFrames);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_StopRequested = m_Opened = m_Failed = m_Ended = false;
            m_SeekPending = m_Settings.startSeconds > 0.0;
            m_SeekTarget = m_Settings.startSeconds;
            m_Error.clear();
            m_Warning.clear();
            m_Frames.clear();
            m_Audio.clear();
            m_AudioFrames = 0;
        }
        m_Draining = false;
        m_DropBefore = -1.0;
        m_LastSeconds = -1.0;
        m_NextAudioFrame = -1;
        m_DecodeErrors = 0;
        m_Delivered = 0;
        m_Input.ClearInterrupt();
        m_Thread = std::thread([this] { Run(); });
    }

    void MovieDecoder::Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_StopRequested = true;
        }
        m_Input.Interrupt();
        m_Changed.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
        m_Codec.reset();
    }

    void MovieDecoder::Fail(const std::string& error)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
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
        if (m_Warning.empty())
            m_Warning = warning;
    }

    void MovieDecoder::MarkEnded()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Ended = true;
        m_Changed.notify_all();
    }

    bool MovieDecoder::QueueFullLocked() const
    {
        if (m_Settings.track == kVideoTrack)
        {
            // Large frames queue fewer: one at least, and no more than the byte limit's worth.
            size_t bytes = 0;
            for (const DecodedFrame& frame : m_Frames)
                bytes += frame.pixels.size();
            return m_Frames.size() >= m_Settings.videoQueueFrames || (!m_Frames.empty() && bytes >= m_Settings.videoQueueBytes);
        }
        return (double)m_AudioFrames >= m_Settings.audioQueueSeconds * m_Settings.audioSampleRate;
    }

    void MovieDecoder::Run()
    {
        std::string error;
        if (!m_Input.Open(*m_Source, m_Settings.limits, error) || !OpenCodec(error))
        {
            Fail(error);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Opened = true;
            m_Info = m_Input.GetInfo();
            m_Changed.notify_all();
        }
        for (;;)
        {
            double seekTo = -1.0;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Changed.wait(lock, [this] { return m_StopRequested || m_SeekPending || (!m_Ended && !m_Failed && !QueueFullLocked()); });
                if (m_StopRequested)
                    return;
                if (m_SeekPending)
                {
                    seekTo = m_SeekTarget;
                    m_SeekPending = false;
                    m_Frames.clear();
                    m_Audio.clear();
                    m_AudioFrames = 0;
                    m_Ended = false;
                }
            }
            if (seekTo >= 0.0)
                SeekNow(seekTo);
            DecodeStep();
        }
    }

    bool MovieDecoder::OpenCodec(std::string& error)
    {
        const MovieInfo& info = m_Input.GetInfo();
        const int index = m_Settings.track == kVideoTrack ? info.videoStream : info.audioStream;
        if (index < 0)
        {
            error = m_Settings.track == kVideoTrack ? "it has no video track" : "it has no sound track";
            return false;
        }
        AVFormatContext* format = m_Input.GetFormat();
        AVStream* stream = format->streams[index];
        stream->discard = AVDISCARD_DEFAULT;
        const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        std::unique_ptr<Codec> codec(new Codec());
        codec->streamIndex = index;
        codec->timeBase = stream->time_base;
        if (info.frameRate > 0.0)
            codec->frameSeconds = 1.0 / info.frameRate;
        codec->context = decoder != nullptr ? avcodec_alloc_context3(decoder) : nullptr;
        codec->packet = av_packet_alloc();
        codec->frame = av_frame_alloc();
        if (decoder == nullptr || codec->context == nullptr || codec->packet == nullptr || codec->frame == nullptr)
        {
            error = std::string("no decoder for its ") + avcodec_get_name(stream->codecpar->codec_id) + " track";
            return false;
        }
        int result = avcodec_parameters_to_context(codec->context, stream->codecpar);
        if (result >= 0)
        {
            codec->context->thread_count = 1;
            codec->context->max_pixels = DecoderMaxPixels(m_Settings.limits);
            codec->context->pkt_timebase = stream->time_base;
            result = avcodec_open2(codec->context, decoder, nullptr);
        }
        if (result < 0)
        {
            error = std::string("its ") + avcodec_get_name(stream->codecpar->codec_id) + " track cannot be decoded (" + ErrorText(result) + ")";
            return false;
        }
        codec->converter.SetRotation(info.rotation);
        m_Codec = std::move(codec);
        return true;
    }

    void MovieDecoder::SeekNow(double seconds)
    {
        AVFormatContext* format = m_Input.GetFormat();
        const double start = m_Input.GetInfo().startSeconds;
        const int64_t target = (int64_t)((seconds + start) * AV_TIME_BASE);
        if (av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        avcodec_flush_buffers(m_Codec->context);
        if (m_Codec->resampler != nullptr)
            swr_free(&m_Codec->resampler);
        m_Draining = false;
        m_DropBefore = seconds;
        m_LastSeconds = -1.0;
        m_NextAudioFrame = -1;
    }

    void MovieDecoder::DecodeStep()
    {
        Codec& codec = *m_Codec;
        AVFormatContext* format = m_Input.GetFormat();
        if (!m_Draining)
        {
            const int read = av_read_frame(format, codec.packet);
            if (read == AVERROR(EAGAIN))
                return;
            if (read < 0)
            {
                if (m_Input.IsInterrupted())
                    return;
                if (m_Input.IsStall(read))
                    Warn(m_Input.StallError());
                else if (read != AVERROR_EOF)
                    Warn("reading it failed (" + ErrorText(read) + ")");
                m_Draining = true;
                avcodec_send_packet(codec.context, nullptr);
            }
            else
            {
                int sent = 0;
                if (codec.packet->stream_index == codec.streamIndex)
                    sent = avcodec_send_packet(codec.context, codec.packet);
                av_packet_unref(codec.packet);
                if (sent < 0 && sent != AVERROR(EAGAIN))
                {
                    if (++m_DecodeErrors > kMaxDecodeErrors)
                    {
                        Fail("its frames cannot be decoded (" + ErrorText(sent) + ")");
                        return;
                    }
                }
            }
        }
        for (;;)
        {
            const int received = avcodec_receive_frame(codec.context, codec.frame);
            if (received == AVERROR(EAGAIN) && !m_Draining)
                return;
            if (received == AVERROR(EAGAIN))
            {
                // A drained decoder has nothing more to give.
                MarkEnded();
                return;
            }
            if (received == AVERROR_EOF)
            {
                const double duration = m_Input.GetInfo().durationSeconds;
                if (m_Delivered == 0 && m_DecodeErrors > 0)
                {
                    Fail("its frames cannot be decoded");
                    return;
                }
                if (duration > 0.0 && m_LastSeconds >= 0.0 && m_LastSeconds + 1.0 < duration)
                {
                    char text[96];
                    std::snprintf(text, sizeof(text), "it ends early, at %.1f s of %.1f s", m_LastSeconds, duration);
                    Warn(text);
                }
                MarkEnded();
                return;
            }
            if (received < 0)
            {
                if (++m_DecodeErrors > kMaxDecodeErrors)
                {
                    Fail("its frames cannot be decoded (" + ErrorText(received) + ")");
                    return;
                }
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
        double seconds = pts != AV_NOPTS_VALUE ? pts * av_q2d(codec.timeBase) - m_Input.GetInfo().startSeconds : m_LastSeconds + codec.frameSeconds;
        if (m_LastSeconds >= 0.0 && seconds <= m_LastSeconds)
            seconds = m_LastSeconds + 1e-6;
        // Frames before a seek's target are skipped, but the one showing at the target.
        if (m_DropBefore >= 0.0 && seconds + codec.frameSeconds <= m_DropBefore + 1e-6)
            return;
        m_DropBefore = -1.0;
        const int width = frame->width, height = frame->height;
        const int limit = m_Settings.limits.maxDimension;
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
        if (codec.resampler == nullptr)
        {
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, outChannels);
            AVChannelLayout inLayout;
            if (frame->ch_layout.nb_channels > 0)
                av_channel_layout_copy(&inLayout, &frame->ch_layout);
            else
                av_channel_layout_default(&inLayout, std::max(1, codec.context->ch_layout.nb_channels));
            const int made = swr_alloc_set_opts2(&codec.resampler, &outLayout, AV_SAMPLE_FMT_FLT, outRate, &inLayout,
                (AVSampleFormat)frame->format, frame->sample_rate > 0 ? frame->sample_rate : codec.context->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&inLayout);
            av_channel_layout_uninit(&outLayout);
            if (made < 0 || swr_init(codec.resampler) < 0)
            {
                swr_free(&codec.resampler);
                Fail("its sound cannot be resampled");
                return;
            }
        }
        const int64_t pts = frame->best_effort_timestamp;
        const double seconds = pts != AV_NOPTS_VALUE ? pts * av_q2d(codec.timeBase) - m_Input.GetInfo().startSeconds : -1.0;
        if (m_NextAudioFrame < 0)
            m_NextAudioFrame = seconds >= 0.0 ? (long long)std::llround(seconds * outRate) : 0;
        const int capacity = swr_get_out_samples(codec.resampler, frame->nb_samples);
        if (capacity <= 0)
            return;
        AudioChunk chunk;
        chunk.start = m_NextAudioFrame;
        chunk.samples.resize((size_t)capacity * outChannels);
        uint8_t* planes[1] = { reinterpret_cast<uint8_t*>(chunk.samples.data()) };
        const int converted = swr_convert(codec.resampler, planes, capacity, (const uint8_t**)frame->extended_data, frame->nb_samples);
        if (converted <= 0)
            return;
        chunk.samples.resize((size_t)converted * outChannels);
        m_NextAudioFrame += converted;
        m_LastSeconds = (double)m_NextAudioFrame / outRate;
        ++m_Delivered;
        // Samples before a seek's target are dropped by the reader's position.
        m_DropBefore = -1.0;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_AudioFrames += (size_t)converted;
        m_Audio.push_back(std::move(chunk));
        m_Changed.notify_all();
    }

    MovieDecoder::Result MovieDecoder::NextFrame(DecodedFrame& out, double waitSeconds)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const std::chrono::steady_clock::time_point deadline = Deadline(waitSeconds);
        // A pending seek drops what is queued: its frames come after it.
        while ((m_Frames.empty() || m_SeekPending) && !m_Failed && !(m_Ended && !m_SeekPending) && !m_StopRequested)
        {
            if (m_Changed.wait_until(lock, deadline) == std::cv_status::timeout)
                break;
        }
        if (!m_Frames.empty() && !m_SeekPending)
        {
            out = std::move(m_Frames.front());
            m_Frames.pop_front();
            m_Changed.notify_all();
            return kGotFrame;
        }
        if (m_Failed)
            return kFailed;
        return m_Ended ? kEnded : kNotYet;
    }

    size_t MovieDecoder::ReadAudio(float* out, size_t frames, long long position, double waitSeconds)
    {
        const int channels = m_Settings.audioChannels;
        std::memset(out, 0, frames * channels * sizeof(float));
        std::unique_lock<std::mutex> lock(m_Mutex);
        const std::chrono::steady_clock::time_point deadline = Deadline(waitSeconds);
        const long long end = position + (long long)frames;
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
            if (covered || m_Failed || m_StopRequested || waitSeconds <= 0.0 || (!m_SeekPending && (m_Ended || QueueFullLocked())))
                break;
            if (m_Changed.wait_until(lock, deadline) == std::cv_status::timeout)
                break;
        }
        size_t got = 0;
        if (m_SeekPending)
            return got;
        for (const AudioChunk& chunk : m_Audio)
        {
            const long long chunkEnd = chunk.start + (long long)chunk.Frames(channels);
            const long long from = std::max(position, chunk.start), to = std::min(end, chunkEnd);
            if (from >= to)
                continue;
            std::memcpy(out + (size_t)(from - position) * channels, chunk.samples.data() + (size_t)(from - chunk.start) * channels,
                (size_t)(to - from) * channels * sizeof(float));
            got += (size_t)(to - from);
        }
        return got;
    }

    void MovieDecoder::Seek(double seconds)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_SeekPending = true;
        m_SeekTarget = std::max(0.0, seconds);
        m_Ended = false;
        m_Frames.clear();
        m_Audio.clear();
        m_AudioFrames = 0;
        m_Changed.notify_all();
    }

    bool MovieDecoder::WaitOpened(double waitSeconds)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait_until(lock, Deadline(waitSeconds), [this] { return m_Opened || m_Failed; });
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
        return m_Info;
    }
}
}
