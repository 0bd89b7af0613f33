/*
 * Writes mixed float frames to a 16-bit PCM WAV file in place of a sound device. Open creates the
 * file with a provisional header, Write converts and appends samples while m_Bytes counts them,
 * and Close rewrites the header with the final sizes. Write fails until Open has succeeded, and
 * the destructor closes a file left open.
 */
#include "Platform/AudioKit/OutputSink.h"
#include "Platform/AudioKit/PcmLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace AudioKit
{
    namespace
    {
        // Bytes are written lowest first, as RIFF requires, whatever the host's byte order:
        // 0x12345678 becomes 78 56 34 12.
        void Put32(unsigned char* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24); }
        void Put16(unsigned char* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

        // 16-bit PCM; the header's sizes are written again at every close.
        class WavFileSink : public OutputSink
        {
        public:
            explicit WavFileSink(const char* path) : m_Path(path ? path : "") {}
            ~WavFileSink() override { Close(); }

            int NumDrivers() override { return 1; }

            Result DriverInfo(int id, char* name, int length) override
            {
                if (id != 0 || name == nullptr || length <= 0)
                    return kErrInvalidParam;
                // strncpy adds no terminator when the name is cut short, so the last byte is set
                // by hand; length 4 gives "WAV".
                std::strncpy(name, "WAV file", size_t(length) - 1);
                name[length - 1] = 0;
                return kOK;
            }

            Result Open(int, int rate, int channels, unsigned int) override
            {
                m_File = std::fopen(m_Path.c_str(), "wb");
                if (m_File == nullptr)
                    return kErrOutputInit;
                m_Rate = rate;
                m_Channels = channels;
                m_Bytes = 0;
                return WriteHeader() ? kOK : kErrOutputInit;
            }

            Result Write(const float* frames, unsigned int count) override
            {
                if (m_File == nullptr)
                    return kErrUninitialized;
                const size_t samples = size_t(count) * m_Channels;
                m_Pcm.resize(samples * 2);
                for (size_t i = 0; i < samples; ++i)
                {
                    // The limits are the int16 range, because 1.0 * 32768 would be one too many.
                    // The cast to uint16_t keeps the two's complement bits, so -2 is stored as FE
                    // FF.
                    Put16(m_Pcm.data() + i * 2, uint16_t(int16_t(ScaledPcmSample(frames[i], 32768.0, -32768.0, 32767.0))));
                }
                if (std::fwrite(m_Pcm.data(), 1, m_Pcm.size(), m_File) != m_Pcm.size())
                    return kErrFileBad;
                // Counted after a complete write, so the header does not claim samples from a
                // failed one.
                m_Bytes += uint32_t(m_Pcm.size());
                return kOK;
            }

            void Close() override
            {
                if (m_File == nullptr)
                    return;
                WriteHeader();
                std::fclose(m_File);
                m_File = nullptr;
            }

            bool RealTime() const override { return false; }

        private:
            bool WriteHeader()
            {
                unsigned char header[44];
                std::memcpy(header, "RIFF", 4);
                // The RIFF size covers all but the first 8 bytes: 100 stereo frames make 400 data
                // bytes and a size of 436.
                Put32(header + 4, 36 + m_Bytes);
                std::memcpy(header + 8, "WAVEfmt ", 8);
                Put32(header + 16, 16);
                Put16(header + 20, 1);
                Put16(header + 22, uint16_t(m_Channels));
                Put32(header + 24, uint32_t(m_Rate));
                Put32(header + 28, uint32_t(m_Rate * m_Channels * 2));
                Put16(header + 32, uint16_t(m_Channels * 2));
                Put16(header + 34, 16);
                std::memcpy(header + 36, "data", 4);
                Put32(header + 40, m_Bytes);
                const long end = std::ftell(m_File);
                std::fseek(m_File, 0, SEEK_SET);
                const bool written = std::fwrite(header, 1, sizeof(header), m_File) == sizeof(header);
                // At Open the old position is 0, so writing goes on at 44, where the samples
                // start; at Close the position returns to the end of what was written.
                std::fseek(m_File, end > 44 ? end : 44, SEEK_SET);
                return written;
            }

            std::string m_Path;
            FILE* m_File = nullptr;
            int m_Rate = 0, m_Channels = 0;
            uint32_t m_Bytes = 0;
            KitVector<unsigned char> m_Pcm;
        };
    }

    std::unique_ptr<OutputSink> CreateWavFileSink(const char* path) { return std::unique_ptr<OutputSink>(new WavFileSink(path)); }
}
