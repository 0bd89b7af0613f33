/*
 * Decodes tracker music through libopenmpt into interleaved stereo floats at kTrackerRate.
 * OpenTrackerDecoder builds a decoder and hands it the byte source; Open loads the entire module
 * into memory, so the source is no longer needed once Open returns. Read and Seek then work on the
 * m_Module handle alone and rely on Open having succeeded. LooksLikeTracker is a header test that
 * needs no decoder.
 */
#include "Platform/AudioKit/Decoders.h"

#include <cstring>
#include <libopenmpt/libopenmpt.h>

namespace AudioKit
{
    namespace
    {
        class TrackerDecoder : public Decoder
        {
        public:
            ~TrackerDecoder() override
            {
                if (m_Module)
                    openmpt_module_destroy(m_Module);
            }

            Result Open(std::unique_ptr<ByteSource> source)
            {
                // Modules are read whole.
                if (source->Size() > 64u * 1024u * 1024u)
                    return kErrFormat;
                KitVector<unsigned char> bytes(size_t(source->Size()));
                if (source->Seek(0) != kOK || ReadExact(*source, bytes.data(), bytes.size()) != kOK)
                    return kErrFormat;
                int error = 0;
                // libopenmpt keeps what it needs from the data, so the local buffer may go when
                // Open returns.
                m_Module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                    openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
                if (m_Module == nullptr)
                    return kErrFormat;
                const char* kind = openmpt_module_get_metadata(m_Module, "type");
                m_Type = kind == nullptr ? kSoundTypeMOD
                    : std::strcmp(kind, "it") == 0 ? kSoundTypeIT
                    : std::strcmp(kind, "xm") == 0 ? kSoundTypeXM
                    : std::strcmp(kind, "s3m") == 0 ? kSoundTypeS3M
                                                    : kSoundTypeMOD;
                // The metadata string belongs to the caller and must be freed through libopenmpt,
                // after the comparisons above have finished with it.
                if (kind)
                    openmpt_free_string(kind);
                m_Channels = 2;
                m_Rate = kTrackerRate;
                const double seconds = openmpt_module_get_duration_seconds(m_Module);
                // A duration that is zero, negative, NaN, or a day or longer leaves the length at
                // 0; 2.5 seconds gives 2.5 * kTrackerRate frames.
                m_LengthFrames = seconds > 0.0 && seconds < 86400.0 ? uint64_t(seconds * kTrackerRate) : 0;
                m_Format = kFormatPCM16;
                return kOK;
            }

            Result Read(float* out, unsigned int frames, unsigned int* framesRead) override
            {
                *framesRead = 0;
                while (*framesRead < frames)
                {
                    // The library may render fewer frames than asked, so the loop moves the write
                    // position on by two floats per frame. If 1024 frames are wanted and the
                    // module ends after 300, the caller gets kErrFileEOF with *framesRead at 300.
                    const size_t n = openmpt_module_read_interleaved_float_stereo(m_Module, kTrackerRate, frames - *framesRead,
                        out + size_t(*framesRead) * 2);
                    if (n == 0)
                        return kErrFileEOF;
                    *framesRead += unsigned(n);
                }
                return kOK;
            }

            Result Seek(uint64_t frame) override
            {
                openmpt_module_set_position_seconds(m_Module, double(frame) / kTrackerRate);
                return kOK;
            }

        private:
            openmpt_module* m_Module = nullptr;
        };
    }

    bool LooksLikeTracker(const unsigned char* head, size_t size, uint64_t fileSize)
    {
        int error = 0;
        // A verdict that more data is needed counts as no, just like a failure.
        return openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_MODULES, head, size, fileSize, openmpt_log_func_silent, nullptr,
                   openmpt_error_func_ignore, nullptr, &error, nullptr) == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
    }

    std::unique_ptr<Decoder> OpenTrackerDecoder(std::unique_ptr<ByteSource> source, Result* result)
    {
        std::unique_ptr<TrackerDecoder> decoder(new TrackerDecoder());
        *result = decoder->Open(std::move(source));
        if (*result != kOK)
            return nullptr;
        return decoder;
    }
}
