/*
 * Plays a movie's sound by letting the audio output pull decoded samples: a table of function
 * pointers opens a stream, and the stream's callback reads from a decoder at a running frame
 * position. The player's calls and the callback may run on different threads, so a mutex guards
 * that position. Entries of the table may be null and are tested before each call; with no output
 * installed, a track is made but never counts as playing.
 */
#include "Platform/Shell/MediaAudio.h"
#include "Platform/Shell/Media/MovieDecoder.h"
#include "Platform/Shell/MediaMovie.h"
#include <cmath>

namespace Platform
{
    namespace
    {
        const MediaAudioOutput kNoOutput = { nullptr, nullptr, nullptr, nullptr, nullptr };
        MediaAudioOutput s_Output = kNoOutput;
        const int kDefaultRate = 44100;
        // How far the output's reading may lag the player's time before the sound is moved on.
        const double kMostBehindSeconds = 0.5;
    }

    void SetMediaAudioOutput(const MediaAudioOutput& output) { s_Output = output; }
    void ResetMediaAudioOutput() { s_Output = kNoOutput; }
    const MediaAudioOutput& GetMediaAudioOutput() { return s_Output; }

    MediaAudioTrack::MediaAudioTrack(std::shared_ptr<MediaMovie> movie)
        : m_Movie(std::move(movie))
    {
        // The rate is read once, and both the decoder's samples and m_Position are counted in it,
        // so an output has to be installed before the track is made. A rate of zero or less falls
        // back to 44100.
        const int rate = s_Output.outputSampleRate != nullptr ? s_Output.outputSampleRate() : 0;
        m_Rate = rate > 0 ? rate : kDefaultRate;
        Media::MovieDecoder::Settings settings;
        settings.track = Media::MovieDecoder::kAudioTrack;
        settings.limits = m_Movie->limits;
        settings.audioSampleRate = m_Rate;
        settings.audioChannels = m_Channels;
        m_Decoder.reset(new Media::MovieDecoder());
        m_Decoder->Start(m_Movie->demuxer, settings);
    }

    MediaAudioTrack::~MediaAudioTrack()
    {
        // The stream goes before the decoder, because its callback reads from the decoder.
        CloseStream();
        m_Decoder.reset();
    }

    void MediaAudioTrack::CloseStream()
    {
        if (m_Stream != nullptr && s_Output.closeStream != nullptr)
            s_Output.closeStream(m_Stream);
        m_Stream = nullptr;
        m_Playing = false;
    }

    void MediaAudioTrack::Play(double fromSeconds)
    {
        if (m_Playing)
            return;
        // The start time counts only when a stream is opened. A paused stream goes on from
        // m_Position, which covers what the output has already read ahead.
        if (m_Stream == nullptr)
        {
            {
                // The lock ends before the stream opens: Pull takes the same mutex, which is not
                // recursive.
                std::lock_guard<std::mutex> lock(m_PositionMutex);
                m_Position = std::llround(std::max(0.0, fromSeconds) * m_Rate);
            }
            if (s_Output.openStream == nullptr)
                return;
            m_Stream = s_Output.openStream(m_Channels, &MediaAudioTrack::Pull, this);
            if (m_Stream == nullptr)
                return;
        }
        m_Playing = true;
        if (s_Output.setStreamPaused != nullptr)
            s_Output.setStreamPaused(m_Stream, false);
    }

    void MediaAudioTrack::Pause()
    {
        if (!m_Playing)
            return;
        m_Playing = false;
        if (m_Stream != nullptr && s_Output.setStreamPaused != nullptr)
            s_Output.setStreamPaused(m_Stream, true);
    }

    void MediaAudioTrack::Seek(double seconds)
    {
        // The output may hold samples read ahead: a new stream starts from the new time.
        const bool playing = m_Playing;
        // Closing clears m_Playing, hence the copy taken above. It also comes before the decoder's
        // seek, so no pull reads at the old position in between.
        CloseStream();
        m_Decoder->Seek(seconds);
        {
            std::lock_guard<std::mutex> lock(m_PositionMutex);
            m_Position = std::llround(std::max(0.0, seconds) * m_Rate);
        }
        if (playing)
            Play(seconds);
    }

    void MediaAudioTrack::Poll(double playerSeconds)
    {
        if (m_Decoder->HasFailed())
            m_Movie->ReportFailure(m_Decoder->GetError());
        // This may call Pull on this very thread, so it has to run before the lock below is taken.
        if (m_Playing && s_Output.mixToNow != nullptr)
            s_Output.mixToNow();
        if (!m_Playing)
            return;
        std::lock_guard<std::mutex> lock(m_PositionMutex);
        // At 48000 Hz with the player at 3.0 s, due is 2.5 * 48000 = 120000: a position of 96000
        // jumps there, one of 130000 stays.
        const long long due = std::llround(std::max(0.0, playerSeconds - kMostBehindSeconds) * m_Rate);
        if (m_Position < due)
        {
            m_Position = due;
            float none = 0.0f;
            m_Decoder->ReadAudio(&none, 0, m_Position, 0.0);
        }
    }

    void MediaAudioTrack::Pull(void* user, float* out, unsigned frames)
    {
        MediaAudioTrack* self = static_cast<MediaAudioTrack*>(user);
        std::lock_guard<std::mutex> lock(self->m_PositionMutex);
        // On the stepped clock the mix runs on the main thread at the clock's pace: it waits for
        // the decoder, so that the run holds the same sound whatever the machine's load. In real
        // time a late sample is silence.
        WaitForMovieData(MovieWaitSeconds(*self->m_Movie), [self, out, frames](double slice) {
            bool settled = false;
            self->m_Decoder->ReadAudio(out, frames, self->m_Position, slice, &settled);
            return settled;
        });
        // The position moves by the full request even when samples came late, which keeps the
        // sound on movie time: 480 frames at 48 kHz are 10 ms, whatever was read.
        self->m_Position += frames;
        const float gain = self->m_Gain.load();
        if (gain != 1.0f)
            for (size_t i = 0; i < (size_t)frames * self->m_Channels; ++i)
                out[i] *= gain;
    }
}
