/*
 * Plays interleaved float blocks on ALSA sound cards as 16-bit samples. The constructor lists the
 * cards once, Open takes an index into that list, and Write converts and hands over one block at a
 * time, waiting while the device buffer is full. Close does nothing when no device is open, so the
 * destructor can call it in either state.
 */
#include "Platform/AudioKit/OutputSink.h"
#include "Platform/AudioKit/PcmLayout.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace AudioKit
{
    namespace
    {
        void SilentErrors(const char*, int, const char*, int, const char*, ...) {}

        // The playback devices of ALSA's sound cards; headless machines have none.
        class AlsaSink : public OutputSink
        {
        public:
            AlsaSink()
            {
                // Replaces ALSA's error handler for the whole process, so that failed probing
                // prints nothing.
                snd_lib_error_set_handler(SilentErrors);
                // -1 asks for the first card, and snd_card_next sets it back to -1 after the last.
                int card = -1;
                while (snd_card_next(&card) == 0 && card >= 0)
                {
                    char* name = nullptr;
                    if (snd_card_get_name(card, &name) == 0 && name)
                    {
                        m_Names.push_back(name);
                        std::free(name);
                    }
                    else
                        m_Names.push_back("card");
                    // A name was pushed in either branch above, so one index fits both lists.
                    m_Cards.push_back(card);
                }
            }

            ~AlsaSink() override { Close(); }

            int NumDrivers() override { return int(m_Cards.size()); }

            Result DriverInfo(int id, char* name, int length) override
            {
                if (id < 0 || id >= NumDrivers() || name == nullptr || length <= 0)
                    return kErrInvalidParam;
                // strncpy leaves no terminator when the name is cut, so the last byte is set by
                // hand.
                std::strncpy(name, m_Names[size_t(id)].c_str(), size_t(length) - 1);
                name[length - 1] = 0;
                return kOK;
            }

            Result Open(int driver, int rate, int channels, unsigned int blockFrames) override
            {
                if (driver < 0 || driver >= NumDrivers())
                    return kErrOutputInit;
                char device[32];
                // The driver index need not be the card number: with cards 0 and 2, driver 1 opens
                // plughw:2,0. The plug layer converts formats the card lacks.
                std::snprintf(device, sizeof(device), "plughw:%d,0", m_Cards[size_t(driver)]);
                if (snd_pcm_open(&m_Pcm, device, SND_PCM_STREAM_PLAYBACK, 0) < 0)
                {
                    m_Pcm = nullptr;
                    return kErrOutputInit;
                }
                // The latency is four blocks in microseconds: 1024 frames at 48000 Hz give about
                // 85333.
                if (snd_pcm_set_params(m_Pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(channels), unsigned(rate), 1,
                        unsigned(1000000.0 * blockFrames * 4 / rate)) < 0)
                {
                    Close();
                    return kErrOutputInit;
                }
                m_Channels = channels;
                return kOK;
            }

            Result Write(const float* frames, unsigned int count) override
            {
                if (m_Pcm == nullptr)
                    return kErrUninitialized;
                m_Samples.resize(size_t(count) * m_Channels);
                // The limits passed are the int16_t range, since 1.0 times 32768 is one past it.
                for (size_t i = 0; i < m_Samples.size(); ++i)
                    m_Samples[i] = int16_t(ScaledPcmSample(frames[i], 32768.0, -32768.0, 32767.0));
                snd_pcm_sframes_t written = snd_pcm_writei(m_Pcm, m_Samples.data(), count);
                // Recovers from an underrun or suspend so that later writes can go on; only an
                // error it cannot clear is reported.
                if (written < 0)
                    written = snd_pcm_recover(m_Pcm, int(written), 1);
                return written < 0 ? kErrOutputInit : kOK;
            }

            void Close() override
            {
                if (m_Pcm)
                {
                    // Lets blocks already queued play out before the device is closed.
                    snd_pcm_drain(m_Pcm);
                    snd_pcm_close(m_Pcm);
                    m_Pcm = nullptr;
                }
            }

            bool RealTime() const override { return true; }
            bool PacesItself() const override { return true; }

        private:
            KitVector<int> m_Cards;
            KitVector<std::string> m_Names;
            snd_pcm_t* m_Pcm = nullptr;
            int m_Channels = 2;
            KitVector<int16_t> m_Samples;
        };
    }

    std::unique_ptr<OutputSink> CreateAlsaSink() { return std::unique_ptr<OutputSink>(new AlsaSink()); }
}
