/*
 * Decodes MPEG audio to interleaved floats with mpg123, which pulls its bytes from a ByteSource
 * through two callbacks. OpenMpegDecoder builds the decoder and runs Open, which fixes the channel
 * count, rate and length; Read and Seek rely on that and on the handle Open made. The decoder owns
 * both the source and the handle, and the handle keeps a raw pointer to the source.
 */
#include "Platform/AudioKit/Decoders.h"

#include <mpg123.h>
#include <mutex>
#include <sys/types.h>

namespace AudioKit
{
    namespace
    {
        ssize_t ReadCallback(void* data, void* buffer, size_t size)
        {
            size_t got = 0;
            const Result result = static_cast<ByteSource*>(data)->Read(buffer, size, &got);
            // Bytes that did arrive are passed on even if the source also reported an error. With
            // no bytes, the end of the file gives 0, which mpg123 takes as the end of data, and
            // other failures give -1.
            if (got == 0 && result != kOK && result != kErrFileEOF)
                return -1;
            return ssize_t(got);
        }

        off_t SeekCallback(void* data, off_t offset, int whence)
        {
            ByteSource* source = static_cast<ByteSource*>(data);
            // Follows lseek: the offset counts from the start, the current position or the end,
            // and the new absolute position is returned. With a size of 1000, SEEK_END and -128
            // give 872.
            const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(source->Tell()) : int64_t(source->Size());
            const int64_t target = base + int64_t(offset);
            if (target < 0 || source->Seek(uint64_t(target)) != kOK)
                return -1;
            return off_t(target);
        }

        void InitLibrary()
        {
            static std::once_flag once;
            std::call_once(once, [] { mpg123_init(); });
        }

        class MpegDecoder : public Decoder
        {
        public:
            // Runs before the members are destroyed, so m_Source still exists while mpg123 closes
            // the stream that points at it. The handle is null if mpg123_new failed.
            ~MpegDecoder() override
            {
                if (m_Handle)
                {
                    mpg123_close(m_Handle);
                    mpg123_delete(m_Handle);
                }
            }

            Result Open(std::unique_ptr<ByteSource> source)
            {
                InitLibrary();
                m_Source = std::move(source);
                m_Handle = mpg123_new(nullptr, nullptr);
                if (m_Handle == nullptr)
                    return kErrMemory;
                mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
                // Float output at every rate the library knows.
                mpg123_format_none(m_Handle);
                const long* rates = nullptr;
                size_t count = 0;
                mpg123_rates(&rates, &count);
                // mpg123_format_none cleared the accepted formats, so just the ones added here can
                // come out; Read depends on 32-bit floats.
                for (size_t i = 0; i < count; ++i)
                    mpg123_format(m_Handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
                // ScanMpegFrames uses the same 2048-byte limit, so the two have to change
                // together.
                mpg123_param(m_Handle, MPG123_RESYNC_LIMIT, 2048, 0.0);
                if (mpg123_replace_reader_handle(m_Handle, ReadCallback, SeekCallback, nullptr) != MPG123_OK ||
                    mpg123_open_handle(m_Handle, m_Source.get()) != MPG123_OK)
                    return kErrFormat;
                long rate = 0;
                int channels = 0, encoding = 0;
                if (mpg123_getformat(m_Handle, &rate, &channels, &encoding) != MPG123_OK || rate < 1 || channels < 1 ||
                    encoding != MPG123_ENC_FLOAT_32)
                    return kErrFormat;
                m_Channels = channels;
                m_Rate = int(rate);
                // Walks the whole stream so that mpg123_length can count frames instead of
                // estimating from the bit rate. This needs a source that can seek.
                mpg123_scan(m_Handle);
                const off_t length = mpg123_length(m_Handle);
                m_LengthFrames = length > 0 ? uint64_t(length) : 0;
                m_Type = kSoundTypeMPEG;
                return kOK;
            }

            Result Read(float* out, unsigned int frames, unsigned int* framesRead) override
            {
                *framesRead = 0;
                // mpg123 counts bytes while callers count frames; a stereo frame is 2 floats, or 8
                // bytes.
                const size_t frameBytes = sizeof(float) * size_t(m_Channels);
                while (*framesRead < frames)
                {
                    size_t done = 0;
                    const int status = mpg123_read(m_Handle, reinterpret_cast<unsigned char*>(out + size_t(*framesRead) * m_Channels),
                        size_t(frames - *framesRead) * frameBytes, &done);
                    *framesRead += unsigned(done / frameBytes);
                    // The end can come together with the last frames, so callers must look at
                    // framesRead even when the result is kErrFileEOF.
                    if (status == MPG123_DONE)
                        return kErrFileEOF;
                    if (status == MPG123_NEW_FORMAT)
                        continue;
                    // Frames decoded before an error are still delivered as kOK; an error with no
                    // frames is reported.
                    if (status != MPG123_OK)
                        return *framesRead ? kOK : kErrFormat;
                    // Without progress the loop would never finish, so an empty read counts as the
                    // end.
                    if (done == 0)
                        return kErrFileEOF;
                }
                return kOK;
            }

            Result Seek(uint64_t frame) override
            {
                return mpg123_seek(m_Handle, off_t(frame), SEEK_SET) >= 0 ? kOK : kErrFileCouldNotSeek;
            }

        private:
            std::unique_ptr<ByteSource> m_Source;
            mpg123_handle* m_Handle = nullptr;
        };

        // A frame header's sync, version, layer, bit-rate and rate fields are all valid.
        bool ValidFrameHeader(const unsigned char* p)
        {
            return p[0] == 0xff && (p[1] & 0xe0) == 0xe0 && ((p[1] >> 3) & 3) != 1 && ((p[1] >> 1) & 3) != 0 &&
                (p[2] >> 4) != 15 && ((p[2] >> 2) & 3) != 3;
        }
    }

    bool LooksLikeMpeg(const unsigned char* head, size_t size)
    {
        // A leading ID3 tag is accepted without looking at what follows it, because the first
        // frame may lie far beyond the bytes in head.
        if (size >= 10 && head[0] == 'I' && head[1] == 'D' && head[2] == '3')
            return true;
        return size >= 4 && ValidFrameHeader(head);
    }

    std::unique_ptr<Decoder> OpenMpegDecoder(std::unique_ptr<ByteSource> source, Result* result)
    {
        std::unique_ptr<MpegDecoder> decoder(new MpegDecoder());
        *result = decoder->Open(std::move(source));
        // On failure the source is gone as well: it was moved into the decoder, which is destroyed
        // here.
        if (*result != kOK)
            return nullptr;
        return decoder;
    }
}
