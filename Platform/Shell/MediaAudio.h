#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// A movie's sound into the engine's own audio output, so that the recorded mix holds it and the
// player's volume applies. The output is the audio layer's, installed at start-up: its streams
// play while the engine is paused for a movie, and stop with the movie.
namespace Platform
{
    namespace Media { class MovieDecoder; }
    struct MediaMovie;

    // Fills `frames` interleaved float frames (mixer thread).
    typedef void (*MediaAudioPull)(void* user, float* out, unsigned frames);

    struct MediaAudioOutput
    {
        // A paused stream of `channels` channels at the output's rate; null without an output.
        void* (*openStream)(int channels, MediaAudioPull pull, void* user);
        void (*setStreamPaused)(void* stream, bool paused);
        // No pull comes once this returns.
        void (*closeStream)(void* stream);
        int (*outputSampleRate)();
        // Mixes the output up to its clock: the engine's loop, which does it each frame, stops
        // while a movie plays.
        void (*mixToNow)();
    };

    void SetMediaAudioOutput(const MediaAudioOutput& output);
    void ResetMediaAudioOutput();
    const MediaAudioOutput& GetMediaAudioOutput();

    // The sound of a movie: decoded ahead from when it is made, pulled by the output in movie time
    // from where it plays (what is not decoded in time is silence, so sound and picture keep to the
    // one clock). On the stepped clock the pull waits for the decoder, so a recorded run holds every
    // sample.
    class MediaAudioTrack
    {
    public:
        explicit MediaAudioTrack(std::shared_ptr<MediaMovie> movie);
        ~MediaAudioTrack();
        MediaAudioTrack(const MediaAudioTrack&) = delete;
        MediaAudioTrack& operator=(const MediaAudioTrack&) = delete;

        void Play(double fromSeconds);
        void Pause();
        void Seek(double seconds);
        void SetGain(float gain) { m_Gain.store(gain); }
        // Main thread, each frame, with the player's time: a failed decoder is reported, the output
        // mixed to its clock. Sound the output has not taken by the time the player is well past it
        // (an output that does not mix) is dropped, so that decoding keeps to the player's time.
        void Poll(double playerSeconds);
        bool IsPlaying() const { return m_Playing; }

    private:
        static void Pull(void* user, float* out, unsigned frames);
        void CloseStream();

        std::shared_ptr<MediaMovie> m_Movie;
        std::unique_ptr<Media::MovieDecoder> m_Decoder;
        void* m_Stream = nullptr;
        int m_Rate = 44100;
        int m_Channels = 2;
        bool m_Playing = false;
        std::mutex m_PositionMutex;
        long long m_Position = 0;  // output frames from movie time 0
        std::atomic<float> m_Gain { 1.0f };
    };
}
