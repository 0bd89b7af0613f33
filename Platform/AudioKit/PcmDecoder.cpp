/*
 * Reads raw PCM from a byte source and hands it out as interleaved floats. Read pulls the bytes
 * through a small stack buffer, converts them in place to the native form and then to floats. The
 * frame counter and the source's position must move together, which is why opening starts with a
 * Seek to frame 0.
 */
#include "Platform/AudioKit/Decoders.h"

namespace AudioKit
{
    namespace
    {
        class PcmDecoder : public Decoder
        {
        public:
            PcmDecoder(std::unique_ptr<ByteSource> source, const PcmLayout& layout) : m_Source(std::move(source)), m_Layout(layout)
            {
                m_Channels = layout.channels;
                m_Rate = layout.rate;
                m_LengthFrames = layout.Frames();
                m_Type = layout.type;
                m_Format = layout.format;
                m_Bits = layout.bits;
            }

            Result Read(float* out, unsigned int frames, unsigned int* framesRead) override
            {
                *framesRead = 0;
                const int frameBytes = m_Layout.BytesPerFrame();
                unsigned char buffer[4096];
                // For 16-bit stereo a frame is 4 bytes, so one pass takes up to 1024 frames.
                const unsigned int chunkFrames = sizeof(buffer) / unsigned(frameBytes);
                while (*framesRead < frames && m_Frame < m_LengthFrames)
                {
                    uint64_t want = frames - *framesRead;
                    if (want > chunkFrames)
                        want = chunkFrames;
                    if (want > m_LengthFrames - m_Frame)
                        want = m_LengthFrames - m_Frame;
                    size_t got = 0;
                    const Result result = m_Source->Read(buffer, size_t(want) * frameBytes, &got);
                    const size_t whole = got / frameBytes;
                    // With 4-byte frames, 10 bytes read give 2 whole frames, and the source steps
                    // back 2 bytes so that the next read starts on a frame.
                    if (got % frameBytes)
                        m_Source->Seek(m_Source->Tell() - got % frameBytes); // keep whole frames
                    ToNativePcm(buffer, whole * frameBytes, m_Layout);
                    NativePcmToFloat(buffer, whole * m_Channels, m_Layout.format, out + size_t(*framesRead) * m_Channels);
                    *framesRead += unsigned(whole);
                    m_Frame += whole;
                    // The frames already converted are counted in framesRead even when an error is
                    // returned, so a caller can use them and, after kErrNotReady, go on from
                    // there.
                    if (whole < want)
                        return result == kErrNotReady ? kErrNotReady : kErrFileEOF;
                }
                return *framesRead < frames ? kErrFileEOF : kOK;
            }

            Result Seek(uint64_t frame) override
            {
                // The length itself is allowed; a Read from there gives kErrFileEOF.
                if (frame > m_LengthFrames)
                    return kErrFileCouldNotSeek;
                const Result result = m_Source->Seek(m_Layout.dataOffset + frame * uint64_t(m_Layout.BytesPerFrame()));
                if (result == kOK)
                    m_Frame = frame;
                return result;
            }

        private:
            std::unique_ptr<ByteSource> m_Source;
            PcmLayout m_Layout;
            uint64_t m_Frame = 0;
        };
    }

    std::unique_ptr<Decoder> OpenPcmDecoder(std::unique_ptr<ByteSource> source, const PcmLayout& layout)
    {
        std::unique_ptr<Decoder> decoder(new PcmDecoder(std::move(source), layout));
        if (decoder->Seek(0) != kOK)
            return nullptr;
        return decoder;
    }
}
