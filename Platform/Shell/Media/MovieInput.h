#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVIOContext;

// Opening a movie's container: a local file, an http or https URL, or bytes in memory. Only the
// movie's own bytes are read: the protocols, containers and codecs are whitelisted (no playlists,
// concat lists or external references), every blocking read can be interrupted and a stream that
// sends nothing for the stall limit gives up, an open that has not ended by the open limit gives
// up whatever the stream sends, and no frame beyond the size limit is allocated.
namespace Platform
{
namespace Media
{
    class MovieOpenLog;

    // The most pixels a movie's frame may have: the largest the devices decode, full HD either way
    // round. Each copy of a frame (the decoder's pictures, the converted frames queued, shown and
    // uploaded) is bounded by it, so no movie takes more than a few hundred MB.
    const long long kMovieMaxPixels = 1920LL * 1088LL;

    struct MovieLimits
    {
        int maxDimension = 8192;      // of a frame's width and height
        long long maxPixels = kMovieMaxPixels;
        double stallSeconds = 10.0;   // a stream silent this long fails
        double openSeconds = 12.0;    // the whole open (connection, header, streams) fails after this
        long long probeBytes = 0;     // bytes read to find the streams; 0 for FFmpeg's default
    };

    // Where a movie's bytes come from: bytes in memory when given, else `location` (a path, or an
    // http or https URL). `name` names the movie in errors.
    struct MovieSource
    {
        std::string name;
        std::string location;
        std::string path;  // of a local file
        bool network = false;
        std::shared_ptr<const std::vector<unsigned char>> bytes;

        static std::shared_ptr<MovieSource> ForPath(const std::string& path, const std::string& name);
        static std::shared_ptr<MovieSource> ForURL(const std::string& url);
        static std::shared_ptr<MovieSource> ForBytes(std::vector<unsigned char> bytes, const std::string& name);
    };

    struct MovieInfo
    {
        double durationSeconds = -1.0;   // -1: unknown (a live stream)
        int videoStream = -1;
        int width = 0, height = 0;       // upright, as shown
        int rotation = 0;                // degrees the decoded picture turns clockwise to stand upright
        double frameRate = 0.0;
        int audioStream = -1;
        int sampleRate = 0, channels = 0;
        std::vector<int> audioTrackIDs;  // the container's ID of each audio track
        double startSeconds = 0.0;       // the container's first time (movie time 0)
    };

    class MovieInput
    {
    public:
        MovieInput();
        ~MovieInput();
        MovieInput(const MovieInput&) = delete;
        MovieInput& operator=(const MovieInput&) = delete;

        // Opens the container and finds its streams; false with the reason. Blocks, for the open
        // limit at most; `Interrupt` from another thread ends it.
        bool Open(const MovieSource& source, const MovieLimits& limits, std::string& error);
        // After a failed open: there was no file at the source's path.
        bool NotFound() const { return m_NotFound; }
        const MovieInfo& GetInfo() const { return m_Info; }
        AVFormatContext* GetFormat() const { return m_Format; }
        const MovieLimits& GetLimits() const { return m_Limits; }

        // Any thread: the read in progress and every later one fail at once.
        void Interrupt() { m_Interrupted.store(true); }
        void ClearInterrupt() { m_Interrupted.store(false); }
        bool IsInterrupted() const { return m_Interrupted.load(); }
        // True when the stall limit ended a read.
        bool Stalled() const { return m_Stalled; }
        // Whether a read's result is the stall limit's; notes it.
        bool IsStall(int result);
        // "no data came for N s".
        std::string StallError() const;

    private:
        static int InterruptCallback(void* self);
        static int ReadMemory(void* self, unsigned char* buffer, int size);
        static int64_t SeekMemory(void* self, int64_t offset, int whence);
        bool CheckSize(int width, int height, const char* when, std::string& error) const;
        bool CheckFile(const MovieSource& source, std::string& error);
        bool OpenStreams(const MovieSource& source, const MovieOpenLog& log, std::string& error);
        long long BytesRead() const;
        void Close();

        AVFormatContext* m_Format = nullptr;
        AVIOContext* m_MemoryIO = nullptr;
        std::shared_ptr<const std::vector<unsigned char>> m_Bytes;
        size_t m_MemoryAt = 0;
        MovieInfo m_Info;
        MovieLimits m_Limits;
        std::atomic<bool> m_Interrupted { false };
        bool m_Stalled = false;
        bool m_NotFound = false;
        // While opening: the monotonic time the open gives up at (0: none), and whether it did.
        double m_OpenDeadline = 0.0;
        bool m_OpenTimedOut = false;
        long long m_LastBytes = -1;
        double m_LastProgress = 0.0;
    };

    // The limit a decoder's pictures are held to: the frame limit and room for their rows' alignment.
    long long DecoderMaxPixels(const MovieLimits& limits);

    // Seconds of the system's monotonic clock.
    double MonotonicSeconds();
    // FFmpeg's error text for a code.
    std::string ErrorText(int code);
}
}
