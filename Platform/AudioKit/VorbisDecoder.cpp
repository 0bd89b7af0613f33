/*
 * Decodes Ogg Vorbis through vorbisfile, which pulls its bytes from a ByteSource by way of three C
 * callbacks. Open takes ownership of the source, opens the stream and fixes the channel count,
 * rate and length; Read turns the library's per-channel buffers into interleaved floats, and Seek
 * jumps to a frame. Read and Seek need a successful Open, which OpenVorbisDecoder ensures by
 * returning null otherwise.
 */
#include "Platform/AudioKit/Decoders.h"

#include <cstring>
#include <vorbis/vorbisfile.h>

namespace AudioKit
{
    namespace
    {
        size_t ReadCallback(void* buffer, size_t size, size_t count, void* data)
        {
            ByteSource* source = static_cast<ByteSource*>(data);
            if (size == 0)
                return 0;
            size_t got = 0;
            source->Read(buffer, size * count, &got);
            // The result is in whole items, as with fread, not bytes. With size 4, 10 bytes read
            // count as 2 items; got starts at 0, so a read that delivers nothing returns 0.
            return got / size;
        }

        int SeekCallback(void* data, ogg_int64_t offset, int whence)
        {
            ByteSource* source = static_cast<ByteSource*>(data);
            // A whence other than SEEK_SET and SEEK_CUR counts from the end: offset -100 in a
            // 5000-byte source gives 4900.
            int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(source->Tell()) : int64_t(source->Size());
            const int64_t target = base + offset;
            if (target < 0 || source->Seek(uint64_t(target)) != kOK)
                return -1;
            return 0;
        }

        long TellCallback(void* data) { return long(static_cast<ByteSource*>(data)->Tell()); }

        class VorbisDecoder : public Decoder
        {
        public:
            ~VorbisDecoder() override
            {
                if (m_Open)
                    ov_clear(&m_File);
            }

            Result Open(std::unique_ptr<ByteSource> source)
            {
                // The library holds the raw pointer for as long as m_File is open, so the member
                // must keep the source alive.
                m_Source = std::move(source);
                // The null close callback leaves closing to m_Source.
                ov_callbacks callbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};
                if (ov_open_callbacks(m_Source.get(), &m_File, nullptr, 0, callbacks) != 0)
                    return kErrFormat;
                // Set before the checks below, so that the destructor clears m_File even when one
                // of them fails.
                m_Open = true;
                vorbis_info* info = ov_info(&m_File, -1);
                if (info == nullptr || info->channels < 1 || info->channels > 16 || info->rate < 1 || info->rate > 1000000)
                    return kErrFormat;
                m_Channels = info->channels;
                m_Rate = int(info->rate);
                const ogg_int64_t total = ov_pcm_total(&m_File, -1);
                m_LengthFrames = total > 0 ? uint64_t(total) : 0;
                m_Type = kSoundTypeOggVorbis;
                return kOK;
            }

            Result Read(float* out, unsigned int frames, unsigned int* framesRead) override
            {
                *framesRead = 0;
                while (*framesRead < frames)
                {
                    float** pcm = nullptr;
                    int section = 0;
                    const long n = ov_read_float(&m_File, &pcm, int(frames - *framesRead), &section);
                    // OV_HOLE marks a gap in the data; decoding resumes after it and no frames are
                    // counted.
                    if (n == OV_HOLE)
                        continue;
                    if (n <= 0)
                        return n == 0 ? kErrFileEOF : kErrFormat;
                    vorbis_info* info = ov_info(&m_File, -1);
                    if (info == nullptr || info->channels != m_Channels)
                        return kErrFormat; // a chained stream changing its layout
                    // pcm holds one array per channel. With 100 frames already read in stereo, i =
                    // 5 and c = 1 land at out[211].
                    for (long i = 0; i < n; ++i)
                        for (int c = 0; c < m_Channels; ++c)
                            out[(size_t(*framesRead) + i) * m_Channels + c] = pcm[c][i];
                    *framesRead += unsigned(n);
                }
                return kOK;
            }

            Result Seek(uint64_t frame) override
            {
                return ov_pcm_seek(&m_File, ogg_int64_t(frame)) == 0 ? kOK : kErrFileCouldNotSeek;
            }

        private:
            std::unique_ptr<ByteSource> m_Source;
            OggVorbis_File m_File;
            bool m_Open = false;
        };
    }

    // Matches the Ogg page marker, so other Ogg codecs pass too and are turned down by Open.
    bool LooksLikeOgg(const unsigned char* head, size_t size) { return size >= 4 && std::memcmp(head, "OggS", 4) == 0; }

    std::unique_ptr<Decoder> OpenVorbisDecoder(std::unique_ptr<ByteSource> source, Result* result)
    {
        std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder());
        *result = decoder->Open(std::move(source));
        if (*result != kOK)
            return nullptr;
        return decoder;
    }
}
