#pragma once

#include "Platform/Shell/Media/MovieDemuxer.h"
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One track of a movie decoded ahead on a worker thread of its own into a small queue: video
// frames converted to 32-bit BGRA, or the sound resampled to interleaved floats at the output's
// rate. The packets come from the movie's demuxer, which opens and reads the movie on a thread of
// its own (so a slow or stalled stream never blocks the caller longer than it chooses to wait) and
// which the movie's other track may share. FFmpeg's decoders run with one thread: the worker's.
namespace Platform
{
namespace Media
{
    struct DecodedFrame
    {
        double seconds = 0.0;   // presentation time, from movie time 0
        int width = 0, height = 0, bytesPerRow = 0;  // upright
        std::vector<unsigned char> pixels;  // BGRA rows, top first, then the converter's tail (FrameConverter.h)
    };

    class MovieDecoder
    {
    public:
        typedef MovieDemuxer::Track Track;
        static const Track kVideoTrack = MovieDemuxer::kVideoTrack;
        static const Track kAudioTrack = MovieDemuxer::kAudioTrack;
        enum Result { kGotFrame, kEnded, kFailed, kNotYet };

        struct Settings
        {
            Track track = kVideoTrack;
            MovieLimits limits;
            double startSeconds = 0.0;
            size_t videoQueueFrames = 4;
            size_t videoQueueBytes = 48u << 20;
            int audioSampleRate = 44100;
            int audioChannels = 2;
            double audioQueueSeconds = 1.0;
        };

        MovieDecoder();
        // Stops the worker and joins it.
        ~MovieDecoder();
        MovieDecoder(const MovieDecoder&) = delete;
        MovieDecoder& operator=(const MovieDecoder&) = delete;

        // Decodes the track of the movie the demuxer reads (started, or still opening), from
        // settings.startSeconds; when another decoder holds that track, from an open of its own.
        void Start(std::shared_ptr<MovieDemuxer> demuxer, const Settings& settings);
        // The same from an open of its own.
        void Start(std::shared_ptr<const MovieSource> source, const Settings& settings);
        void Stop();

        // Video: the next frame in presentation order, waiting up to waitSeconds for it.
        Result NextFrame(DecodedFrame& out, double waitSeconds);
        // Sound: `frames` interleaved frames from `position` (frames at the output rate from movie
        // time 0) into out; what is not decoded is silence. Waits up to waitSeconds for the samples
        // while the movie goes on. Answers the frames that came from the movie; settled, when
        // given, says whether the read ended otherwise than by the wait running out.
        size_t ReadAudio(float* out, size_t frames, long long position, double waitSeconds, bool* settled = nullptr);
        // Decoding goes on from the given time; queued frames and samples are dropped. The movie's
        // other tracks that share the demuxer go on from there too.
        void Seek(double seconds);

        // Waits up to waitSeconds for the movie to be opened (or to fail).
        bool WaitOpened(double waitSeconds);
        bool HasFailed() const;
        bool HasEnded() const;
        std::string GetError() const;
        // Why decoding ended before the movie's end, when it did (a cut or damaged file).
        std::string GetWarning() const;
        // The movie's streams, once opened.
        MovieInfo GetInfo() const;
        // Frames decoded and waiting.
        size_t QueuedFrames() const;

    private:
        struct AudioChunk
        {
            long long start = 0;  // output frames from movie time 0
            std::vector<float> samples;
            size_t Frames(int channels) const { return samples.size() / (size_t)channels; }
        };
        struct Codec;

        void Run();
        bool OpenCodec(std::string& error);
        bool QueueFullLocked() const;
        // False once the worker is to end.
        bool DecodeStep();
        void Deliver();
        void DeliverVideo();
        void DeliverAudio();
        void Flushed(double seconds, unsigned long long serial);
        void Fail(const std::string& error);
        void Warn(const std::string& warning);
        void MarkEnded();

        Settings m_Settings;
        std::shared_ptr<MovieDemuxer> m_Demuxer;
        unsigned long long m_Claim = 0;
        std::unique_ptr<Codec> m_Codec;
        std::thread m_Thread;

        mutable std::mutex m_Mutex;
        std::condition_variable m_Changed;
        bool m_StopRequested = false;
        bool m_Opened = false;
        bool m_Failed = false;
        bool m_Ended = false;
        // A seek asked of this decoder waits for the demuxer's flush of its serial.
        bool m_SeekPending = false;
        unsigned long long m_SeekSerial = 0;
        unsigned long long m_FlushedSerial = 0;
        std::string m_Error;
        std::string m_Warning;
        MovieInfo m_Info;
        std::deque<DecodedFrame> m_Frames;
        std::deque<AudioChunk> m_Audio;
        size_t m_AudioFrames = 0;
        long long m_AudioReadFrom = -1;  // the latest read's position: samples before it are not kept

        // Worker only.
        bool m_Draining = false;
        double m_DropBefore = -1.0;
        double m_LastSeconds = -1.0;
        long long m_NextAudioFrame = -1;
        int m_DecodeErrors = 0;
        int m_Delivered = 0;
    };
}
}
