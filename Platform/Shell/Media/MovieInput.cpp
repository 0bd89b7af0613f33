/*
 * Opens a movie from a local path, a network address or bytes in memory through FFmpeg, and picks
 * the first video and the first sound track that can be played. A MovieSource made by one of the
 * factories goes to Open, which clears the last open's state, checks a local file, sets the
 * deadline and leaves the library work to OpenStreams. While the library works it calls back into
 * the object: InterruptCallback decides whether to give up, and ReadMemory and SeekMemory serve a
 * movie held in memory. The flags those callbacks leave behind are read afterwards to word the
 * error, and a failed open releases what it had built.
 */
#include "Platform/Shell/Media/MovieInput.h"
#include "Platform/Shell/Media/MovieCodecs.h"
#include "Platform/Shell/Media/FrameConverter.h"
#include "Platform/Shell/Media/MovieOpenLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace Platform
{
namespace Media
{
    namespace
    {
        // The containers a movie may come in: MP4 and QuickTime, Matroska and WebM, Ogg. Nothing that
        // names other files (playlists, concat lists) and nothing that reads a device.
        const char* const kFormatWhitelist = "mov,mp4,m4a,matroska,webm,ogg";
        // Each source kind gets its own list, handed to the library as protocol_whitelist, so data
        // inside a movie cannot make it open something through another protocol.
        const char* const kFileProtocols = "file";
        // A network movie never reads a local file, even through a redirect.
        const char* const kNetworkProtocols = "http,https,tcp,tls";
        // No protocol has this name, so a movie in memory can open nothing beyond its own bytes.
        const char* const kMemoryProtocols = "none";
        const char* const kSystemCertificates = "/etc/ssl/certs/ca-certificates.crt";
        // The HTTP layer follows this many redirects, and fails at the next.
        const int kMaxRedirects = 8;

        // %g drops trailing zeros: 10.0 gives "10 s" and 2.5 gives "2.5 s".
        std::string Seconds(double seconds)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%g s", seconds);
            return text;
        }

        // "12 bytes", "3.4 MB".
        std::string Amount(long long bytes)
        {
            // Counts below 10000 stay exact, so 9999 gives "9999 bytes" and 10000 gives "10.0 KB".
            if (bytes < 10000)
                return std::to_string(bytes) + " bytes";
            const char* const units[] = { "KB", "MB", "GB", "TB" };
            double value = bytes / 1000.0;
            int unit = 0;
            // Units are decimal. 3400000 starts as 3400.0 KB and is divided once more to give "3.4
            // MB". The bound on unit stops at TB, the last entry, so a larger amount just gets a
            // longer number.
            while (value >= 1000.0 && unit < 3)
            {
                value /= 1000.0;
                ++unit;
            }
            char text[32];
            std::snprintf(text, sizeof(text), "%.1f %s", value, units[unit]);
            return text;
        }

        bool Contains(const std::string& text, const char* what)
        {
            return text.find(what) != std::string::npos;
        }

        // Why a network movie could not be fetched, from the library's result and what it said.
        std::string FetchError(int result, const MovieOpenLog& log)
        {
            // The tests run from the most specific cause to the least. The result alone is a plain
            // I/O error here, and only the count of redirects tells a loop from a broken
            // connection.
            if (result == AVERROR(EIO) && log.Redirects() > kMaxRedirects)
                return "its server redirects it in a loop (" + std::to_string(log.Redirects()) + " redirects, and no movie)";
            const std::string& secure = log.SecureError();
            // The first letter is left out so that both "Certificate" and "certificate" match.
            // This test must precede the next one, which accepts any secure error and would hide
            // the certificate as the cause.
            if (!secure.empty() && (Contains(secure, "ertificate") || Contains(secure, "verify")))
                return "the server's certificate is not trusted (" + secure + ")";
            if (!secure.empty())
                return "no secure connection could be made (" + secure + "): the server may not speak https at that address";
            // The HTTP layer refuses, without a word, to follow a redirect out of http and https.
            if (result == AVERROR(EINVAL) && log.Redirects() > 0)
                return "its server redirects it to a place a network movie may not be read from (only http and https are)";
            return "it could not be fetched as a movie (" + ErrorText(result) + ")";
        }

        // A container may give a stream no ID, which shows as 0. The stream then gets its place
        // counted from 1: index 1 without an ID becomes 2.
        int TrackID(const AVStream* stream)
        {
            return stream->id > 0 ? stream->id : stream->index + 1;
        }
    }

    // The steady clock does not jump when the system time is changed, so deadlines and stall times
    // measured with it hold. Its zero point is arbitrary: only differences between two readings
    // mean anything.
    double MonotonicSeconds()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    // For a code it does not know, av_strerror still writes a generic text with the number, so the
    // result can go into a message either way.
    std::string ErrorText(int code)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof(text));
        return text;
    }

    // The path is kept apart from the location because CheckFile needs it without the protocol
    // prefix. An empty name falls back to the path.
    std::shared_ptr<MovieSource> MovieSource::ForPath(const std::string& path, const std::string& name)
    {
        std::shared_ptr<MovieSource> source = std::make_shared<MovieSource>();
        source->name = name.empty() ? path : name;
        // A plain path for the file protocol: no other protocol prefix can be read into it.
        source->location = "file:" + path;
        source->path = path;
        return source;
    }

    std::shared_ptr<MovieSource> MovieSource::ForURL(const std::string& url)
    {
        std::shared_ptr<MovieSource> source = std::make_shared<MovieSource>();
        source->name = url;
        source->location = url;
        // This flag selects the network protocols, time-outs and certificate check in OpenStreams,
        // and makes Open skip CheckFile.
        source->network = true;
        return source;
    }

    std::shared_ptr<MovieSource> MovieSource::ForBytes(std::vector<unsigned char> bytes, const std::string& name)
    {
        std::shared_ptr<MovieSource> source = std::make_shared<MovieSource>();
        source->name = name;
        // The pointer is set even for an empty vector, and it is the pointer that marks a source
        // as held in memory. The bytes are shared and const, so inputs can read them without a
        // copy.
        source->bytes = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
        return source;
    }

    MovieInput::MovieInput() {}

    MovieInput::~MovieInput()
    {
        Close();
    }

    // The format context goes first, as it may still use the memory reader. Both pointers are null
    // afterwards, so a second call does nothing.
    void MovieInput::Close()
    {
        if (m_Format != nullptr)
            avformat_close_input(&m_Format);
        // The library does not free a reader it was given from outside, so it is freed here. The
        // buffer is taken from the reader and not from the pointer first allocated, because the
        // library may have replaced it.
        if (m_MemoryIO != nullptr)
        {
            av_freep(&m_MemoryIO->buffer);
            avio_context_free(&m_MemoryIO);
        }
    }

    // The library calls this during blocking work, and 1 makes it give up. The reason is stored in
    // a flag because the library's own result only says that it was interrupted.
    int MovieInput::InterruptCallback(void* opaque)
    {
        MovieInput* self = static_cast<MovieInput*>(opaque);
        if (self->m_Interrupted.load())
            return 1;
        const double now = MonotonicSeconds();
        if (self->m_OpenDeadline > 0.0 && now > self->m_OpenDeadline)
        {
            self->m_OpenTimedOut = true;
            return 1;
        }
        // The reader does not exist yet while the first connection is being made, so that time
        // counts as 0 bytes.
        const long long bytes = self->m_Format != nullptr && self->m_Format->pb != nullptr ? (long long)self->m_Format->pb->bytes_read : 0;
        // Any change in the count restarts the stall clock. Open sets the last count to -1, so the
        // first call always registers as progress, even at 0 bytes.
        if (bytes != self->m_LastBytes)
        {
            self->m_LastBytes = bytes;
            self->m_LastProgress = now;
        }
        if (now - self->m_LastProgress > self->m_Limits.stallSeconds)
        {
            self->m_Stalled = true;
            return 1;
        }
        return 0;
    }

    // Hands out what is left, up to size. With 100 bytes, a position of 80 and a request for 32,
    // it copies 20, and the next call answers end of file. The end is reported by that code and
    // not by 0, as the library expects.
    int MovieInput::ReadMemory(void* opaque, unsigned char* buffer, int size)
    {
        MovieInput* self = static_cast<MovieInput*>(opaque);
        const std::vector<unsigned char>& bytes = *self->m_Bytes;
        if (size <= 0 || self->m_MemoryAt >= bytes.size())
            return AVERROR_EOF;
        const size_t n = std::min((size_t)size, bytes.size() - self->m_MemoryAt);
        std::memcpy(buffer, bytes.data() + self->m_MemoryAt, n);
        self->m_MemoryAt += n;
        return (int)n;
    }

    int64_t MovieInput::SeekMemory(void* opaque, int64_t offset, int whence)
    {
        MovieInput* self = static_cast<MovieInput*>(opaque);
        const long long size = (long long)self->m_Bytes->size();
        // This is a question about the length and not a move, so the position stays as it is.
        if (whence & AVSEEK_SIZE)
            return size;
        long long base = 0;
        // The force flag is only a hint that may come along with the mode, so it is masked out
        // before the comparison.
        switch (whence & ~AVSEEK_FORCE)
        {
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = (long long)self->m_MemoryAt; break;
            case SEEK_END: base = size; break;
            default: return AVERROR(EINVAL);
        }
        // Checked before the addition: with both base and offset within the size, their sum cannot
        // overflow.
        if (offset > size || offset < -size)
            return AVERROR(EINVAL);
        const long long at = base + offset;
        // A position equal to the size is allowed, and the next read then answers end of file.
        // With 100 bytes, -10 from the end gives 90, while 10 from the end is refused.
        if (at < 0 || at > size)
            return AVERROR(EINVAL);
        self->m_MemoryAt = (size_t)at;
        return at;
    }

    // Besides answering, this records a time-out in m_Stalled, which then stays set until the next
    // Open. After a failed avformat_open_input there is no context left, so only the result and
    // the flag from InterruptCallback count.
    bool MovieInput::IsStall(int result)
    {
        // The network's read time-out, or this input's own stall limit (which may fire first).
        const AVIOContext* pb = m_Format != nullptr ? m_Format->pb : nullptr;
        if (result == AVERROR(ETIMEDOUT) || (pb != nullptr && pb->error == AVERROR(ETIMEDOUT)))
            m_Stalled = true;
        return m_Stalled;
    }

    std::string MovieInput::StallError() const
    {
        return "no data came for " + Seconds(m_Limits.stallSeconds);
    }

    bool MovieInput::CheckFile(const MovieSource& source, std::string& error)
    {
        // Only a regular file is read: a folder has no movie, and a pipe or a device would block
        // the open or never end.
        struct stat status;
        // stat follows symbolic links, so a link to a regular file is accepted.
        if (source.path.empty() || stat(source.path.c_str(), &status) != 0)
        {
            // The empty path is tested first because stat was not called for it, which leaves
            // errno with an unrelated value. ENOTDIR means that a part of the path before the last
            // is not a folder, so no file can be there either.
            m_NotFound = source.path.empty() || errno == ENOENT || errno == ENOTDIR;
            error = m_NotFound ? "there is no file at " + source.path : "it cannot be read (" + std::string(std::strerror(errno)) + ")";
            return false;
        }
        if (S_ISREG(status.st_mode))
            return true;
        if (S_ISDIR(status.st_mode))
            error = "it is a folder, not a movie file";
        else if (S_ISFIFO(status.st_mode))
            error = "it is a pipe, not a movie file";
        else
            error = "it is a device or a socket, not a movie file";
        return false;
    }

    long long DecoderMaxPixels(const MovieLimits& limits)
    {
        // A decoder counts its rows' width aligned up to 64 pixels: a quarter more covers that
        // for any width up to 8192 sides.
        return limits.maxPixels + limits.maxPixels / 4;
    }

    // The sides are tested first, and the product is taken in 64 bits. With limits of 4096 a side
    // and 8000000 pixels, 4096 x 2000 fits by its sides but fails with 8192000 pixels. A size of 0
    // passes, since a container may not state one.
    bool MovieInput::CheckSize(int width, int height, const char* when, std::string& error) const
    {
        const bool sides = width <= m_Limits.maxDimension && height <= m_Limits.maxDimension && width >= 0 && height >= 0;
        if (sides && (long long)width * height <= m_Limits.maxPixels)
            return true;
        error = "its frames (" + std::to_string(width) + " x " + std::to_string(height) + when + ") are larger than ";
        if (!sides)
            error += std::to_string(m_Limits.maxDimension) + " x " + std::to_string(m_Limits.maxDimension);
        else
            error += std::to_string(m_Limits.maxPixels) + " pixels, the most a movie's frame may have";
        return false;
    }

    bool MovieInput::Open(const MovieSource& source, const MovieLimits& limits, std::string& error)
    {
        // The same object can open one movie after another. m_Interrupted is not reset here, so an
        // interrupt asked for beforehand is still seen by InterruptCallback.
        Close();
        m_Limits = limits;
        m_Info = MovieInfo();
        m_Stalled = false;
        m_NotFound = false;
        m_OpenTimedOut = false;
        m_LastBytes = -1;
        m_LastProgress = MonotonicSeconds();
        if (!source.bytes && !source.network && !CheckFile(source, error))
            return false;
        // Whatever the stream sends (a byte a second, an endless header), the open ends by then.
        m_OpenDeadline = limits.openSeconds > 0.0 ? m_LastProgress + limits.openSeconds : 0.0;
        // It must live across the whole of OpenStreams, since FetchError takes the redirects and
        // the secure connection's error from it.
        MovieOpenLog log;
        // A stream too slow to be probed in time is too slow to play.
        if (!OpenStreams(source, log, error) || m_OpenTimedOut)
        {
            // This replaces whatever OpenStreams wrote, which would describe only the effect of
            // the interruption. The flag is also tested after a success, because the analysis can
            // be cut short and still leave usable tracks.
            if (m_OpenTimedOut)
                error = "it did not open within " + Seconds(limits.openSeconds) + " (" + Amount(BytesRead()) + " came)";
            Close();
            m_OpenDeadline = 0.0;
            return false;
        }
        // Cleared so that reads made after the open are bound by the stall limit alone.
        m_OpenDeadline = 0.0;
        return true;
    }

    // Answers the count seen by the last InterruptCallback, so it still works once the context is
    // gone, as in the time-out message. The starting value of -1 reads as 0.
    long long MovieInput::BytesRead() const
    {
        return m_LastBytes > 0 ? m_LastBytes : 0;
    }

    bool MovieInput::OpenStreams(const MovieSource& source, const MovieOpenLog& log, std::string& error)
    {
        // Allocated here rather than by avformat_open_input, so that the interrupt callback is in
        // place before the first connection or read.
        m_Format = avformat_alloc_context();
        if (m_Format == nullptr)
        {
            error = "out of memory";
            return false;
        }
        m_Format->interrupt_callback.callback = &MovieInput::InterruptCallback;
        // The library keeps this address, so the object must stay where it is while the movie is
        // open.
        m_Format->interrupt_callback.opaque = this;
        // At 0 or below, the library's own default stays.
        if (m_Limits.probeBytes > 0)
            m_Format->probesize = m_Limits.probeBytes;

        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
        av_dict_set(&options, "codec_whitelist", MovieDecoderWhitelist(), 0);
        // Bytes in memory take precedence over the network flag.
        const char* protocols = source.bytes ? kMemoryProtocols : (source.network ? kNetworkProtocols : kFileProtocols);
        av_dict_set(&options, "protocol_whitelist", protocols, 0);
        if (source.network)
        {
            // Both time-out options count in microseconds: 10 seconds become "10000000".
            const std::string stall = std::to_string((long long)(m_Limits.stallSeconds * 1000000.0));
            av_dict_set(&options, "rw_timeout", stall.c_str(), 0);
            av_dict_set(&options, "timeout", stall.c_str(), 0);
            av_dict_set(&options, "reconnect", "0", 0);
            // A secure stream checks the server's certificate against the system's authorities.
            av_dict_set(&options, "tls_verify", "1", 0);
            av_dict_set(&options, "ca_file", kSystemCertificates, 0);
        }
        std::string location = source.location;
        if (source.bytes)
        {
            // Sharing the bytes keeps them alive for ReadMemory and SeekMemory even if the source
            // goes away.
            m_Bytes = source.bytes;
            m_MemoryAt = 0;
            const int bufferSize = 32768;
            // It has to come from the library's allocator, since the library may resize or free
            // the buffer itself.
            unsigned char* buffer = (unsigned char*)av_malloc(bufferSize);
            m_MemoryIO = buffer != nullptr ? avio_alloc_context(buffer, bufferSize, 0, this, &MovieInput::ReadMemory, nullptr, &MovieInput::SeekMemory) : nullptr;
            if (m_MemoryIO == nullptr)
            {
                // The reader did not take the buffer over, so it is freed here. The format context
                // is left to Close, which Open calls after a failure.
                av_free(buffer);
                av_dict_free(&options);
                error = "out of memory";
                return false;
            }
            m_Format->pb = m_MemoryIO;
            // Tells the library that the reader belongs to the caller, so that closing the format
            // leaves it to Close.
            m_Format->flags |= AVFMT_FLAG_CUSTOM_IO;
            location.clear();
        }

        int result = avformat_open_input(&m_Format, location.c_str(), nullptr, &options);
        // The library takes out the options it used and leaves the others in the dictionary, which
        // remains the caller's to free on success and failure alike.
        av_dict_free(&options);
        if (result < 0)
        {
            // avformat_open_input freed the context on failure.
            m_Format = nullptr;
            // A stall is asked about first, as it can hit any kind of source and the later
            // messages would blame the container or the server.
            if (IsStall(result))
                error = StallError();
            else if (source.network)
                error = FetchError(result, log);
            else if (result == AVERROR_INVALIDDATA || result == AVERROR(EINVAL) || result == AVERROR_EOF)
                error = "it is not a movie in a supported container (" + ErrorText(result) + ")";
            else
                error = "it cannot be read (" + ErrorText(result) + ")";
            return false;
        }

        // The sizes the container claims are checked before anything is decoded.
        for (unsigned i = 0; i < m_Format->nb_streams; ++i)
        {
            // Attached cover pictures are checked here too, though they are never chosen as the
            // video track below.
            const AVCodecParameters* par = m_Format->streams[i]->codecpar;
            if (par->codec_type == AVMEDIA_TYPE_VIDEO && !CheckSize(par->width, par->height, "", error))
                return false;
        }

        // Finding the streams decodes a few frames: none may be larger than the limit, and the
        // decoders run on this thread alone.
        const unsigned streamCount = m_Format->nb_streams;
        // One dictionary for each stream known now. The analysis may add streams, so this array
        // goes by the saved count while the loop after it reads nb_streams again.
        std::vector<AVDictionary*> streamOptions(streamCount, nullptr);
        const std::string maxPixels = std::to_string(DecoderMaxPixels(m_Limits));
        for (unsigned i = 0; i < streamCount; ++i)
        {
            av_dict_set(&streamOptions[i], "max_pixels", maxPixels.c_str(), 0);
            av_dict_set(&streamOptions[i], "threads", "1", 0);
        }
        // A stream that stalls or breaks while its streams are analysed still opens when the
        // container told enough: its decoders meet the fault where the movie's data ends.
        const int analysed = avformat_find_stream_info(m_Format, streamCount ? streamOptions.data() : nullptr);
        for (AVDictionary*& d : streamOptions)
            av_dict_free(&d);

        // Used only when no track can be played: a movie with an unsupported video codec and
        // supported sound still opens, with sound alone.
        std::string unsupported;
        for (unsigned i = 0; i < m_Format->nb_streams; ++i)
        {
            AVStream* stream = m_Format->streams[i];
            const AVCodecParameters* par = stream->codecpar;
            // Reading hands out no packets of a stream until its discard setting is lowered, so
            // tracks nobody wants cost no queueing.
            stream->discard = AVDISCARD_ALL;
            // A cover picture in a sound file is listed as a video stream. Leaving it out makes
            // such a file open as sound only.
            if (par->codec_type == AVMEDIA_TYPE_VIDEO && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0)
            {
                if (!IsSupportedVideoCodec(par->codec_id))
                {
                    unsupported = std::string("video codec ") + avcodec_get_name(par->codec_id);
                    continue;
                }
                // Checked again because the analysis may have found another size than the
                // container stated. Later video streams are checked too, although the first usable
                // one is kept.
                if (!CheckSize(par->width, par->height, " when decoded", error))
                    return false;
                if (m_Info.videoStream < 0 && par->width > 0 && par->height > 0)
                {
                    m_Info.videoStream = (int)i;
                    m_Info.width = par->width;
                    m_Info.height = par->height;
                    // The average rate is 0 when unknown, and the library's estimated base rate
                    // then stands in. 30000/1001 gives about 29.97, and a zero denominator gives
                    // 0.
                    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
                    m_Info.frameRate = rate.den > 0 ? av_q2d(rate) : 0.0;
                    // A phone's portrait movie is stored on its side with a matrix that stands it up.
                    size_t matrixSize = 0;
                    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &matrixSize);
                    m_Info.rotation = UprightRotation(matrix, matrixSize);
                    // A quarter turn swaps the sides, so the reported size is the upright one:
                    // 1920 x 1080 at 90 becomes 1080 x 1920. At 180 the sides stay.
                    if (m_Info.rotation == 90 || m_Info.rotation == 270)
                        std::swap(m_Info.width, m_Info.height);
                }
            }
            else if (par->codec_type == AVMEDIA_TYPE_AUDIO)
            {
                if (!IsSupportedAudioCodec(par->codec_id))
                {
                    // A video codec's name has priority: it overwrites an audio codec noted
                    // earlier, and is not overwritten by one found later.
                    if (unsupported.empty())
                        unsupported = std::string("audio codec ") + avcodec_get_name(par->codec_id);
                    continue;
                }
                // Skipped before its ID is stored, so a sound track without a rate or channels is
                // not listed either.
                if (par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0)
                    continue;
                // Lists each usable sound track in stream order, while the fields below describe
                // only the first.
                m_Info.audioTrackIDs.push_back(TrackID(stream));
                if (m_Info.audioStream < 0)
                {
                    m_Info.audioStream = (int)i;
                    m_Info.sampleRate = par->sample_rate;
                    m_Info.channels = par->ch_layout.nb_channels;
                }
            }
        }
        // One usable track of either kind is enough, even if the analysis ended with an error.
        if (m_Info.videoStream < 0 && m_Info.audioStream < 0)
        {
            if (IsStall(analysed))
                error = StallError();
            else if (analysed < 0)
                error = IsStall(analysed) ? StallError() : "its streams cannot be read (" + ErrorText(analysed) + ")";
            else
                error = unsupported.empty() ? "it has no video or sound track" : "its " + unsupported + " is not supported";
            return false;
        }
        // Container times count in millionths of a second, so 1400000 gives 1.4. An unknown start
        // or duration leaves the value that MovieInfo began with.
        if (m_Format->start_time != AV_NOPTS_VALUE)
            m_Info.startSeconds = m_Format->start_time / (double)AV_TIME_BASE;
        if (m_Format->duration != AV_NOPTS_VALUE && m_Format->duration > 0)
            m_Info.durationSeconds = m_Format->duration / (double)AV_TIME_BASE;
        return true;
    }
}
}
