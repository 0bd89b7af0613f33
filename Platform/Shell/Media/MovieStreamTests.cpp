#include "Platform/Net/LoopbackHTTPServer.h"
#include "Platform/Shell/Media/MovieDecoder.h"
#include "Platform/Shell/Media/MovieTestSupport.h"
#include "Testing/TestTimeScale.h"
#include <gtest/gtest.h>

using namespace Platform::Media;
using namespace MovieTesting;
using PlatformNet::LoopbackHTTPServer;
using PlatformNet::LoopbackRequest;
using PlatformNet::LoopbackResponse;

namespace
{
    std::string Bytes(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    LoopbackResponse Body(const std::string& body, const char* type = "video/mp4")
    {
        LoopbackResponse response;
        response.headers.push_back({ "Content-Type", type });
        response.body = body;
        return response;
    }

    // Opens the URL with a short stall limit; answers the error, empty when it opened.
    std::string OpenError(const std::string& url, double stallSeconds = 1.0)
    {
        MovieLimits limits;
        limits.stallSeconds = stallSeconds;
        MovieInput input;
        std::string error;
        return input.Open(*MovieSource::ForURL(url), limits, error) ? std::string() : error;
    }
}

TEST(MovieStream, AnHTTPMovieStreamsItsFramesAndSound)
{
    for (const char* name : { "colours-h264-aac.mp4", "colours-vp8-vorbis.webm" })
    {
        SCOPED_TRACE(name);
        const std::string movie = Bytes(ReadFixture(name));
        LoopbackHTTPServer server;
        ASSERT_TRUE(server.Start([&](const LoopbackRequest&) { return Body(movie); }));
        const std::shared_ptr<MovieSource> source = MovieSource::ForURL(server.URL(std::string("/") + name));

        MovieDecoder video;
        MovieDecoder::Settings settings;
        video.Start(source, settings);
        DecodedFrame frame;
        int frames = 0;
        while (video.NextFrame(frame, 10.0) == MovieDecoder::kGotFrame)
        {
            EXPECT_TRUE(Near(CentrePixel(frame), ColourAt(frame.seconds))) << frame.seconds;
            ++frames;
        }
        EXPECT_EQ(90, frames);
        EXPECT_TRUE(video.GetWarning().empty()) << video.GetWarning();

        MovieDecoder sound;
        settings.track = MovieDecoder::kAudioTrack;
        sound.Start(source, settings);
        std::vector<float> samples(44100);
        sound.ReadAudio(samples.data(), samples.size() / 2, (long long)(2.2 * 44100), 10.0);
        EXPECT_NEAR(880.0, Frequency(samples, 2, 44100), 3.0);
        EXPECT_FALSE(sound.HasFailed()) << sound.GetError();
    }
}

TEST(MovieStream, AStreamThatFailsSaysWhy)
{
    const std::string movie = Bytes(ReadFixture("colours-h264-aac.mp4"));
    std::vector<unsigned char> noise(20000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = (unsigned char)((i * 2654435761u) >> 13);
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([&](const LoopbackRequest& request) {
        if (request.target == "/missing.mp4")
        {
            LoopbackResponse response = Body("not here");
            response.status = 404;
            response.reason = "Not Found";
            return response;
        }
        if (request.target == "/garbage.mp4")
            return Body(Bytes(noise));
        if (request.target == "/to-a-file.mp4")
        {
            // A redirect may not take a network movie to a local file.
            LoopbackResponse response;
            response.status = 302;
            response.reason = "Found";
            response.headers.push_back({ "Location", "file://" + FixturePath("colours-h264-aac.mp4") });
            return response;
        }
        if (request.target == "/list.m3u8")
            return Body("#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + server.URL("/movie.mp4") + "\n#EXT-X-ENDLIST\n",
                "application/vnd.apple.mpegurl");
        return Body(movie);
    }));
    struct Case { const char* path; const char* reason; };
    const Case cases[] = {
        { "/missing.mp4", "it could not be fetched as a movie (Server returned 404 Not Found)" },
        { "/garbage.mp4", "it could not be fetched as a movie (Invalid data found when processing input)" },
        { "/to-a-file.mp4", "it could not be fetched as a movie" },
        { "/list.m3u8", "it could not be fetched as a movie" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::string error = OpenError(server.URL(c.path));
        EXPECT_EQ(0u, error.find(c.reason)) << error;
    }
    // A secure URL to a server that speaks plain HTTP: the server waits for a request that never
    // ends, and the stall limit ends the wait.
    std::string secure = server.URL("/secure.mp4");
    secure.replace(0, 4, "https");
    EXPECT_EQ("no data came for 1 s", OpenError(secure));
    // The playlist's movie was never fetched, nor anything after the redirect.
    for (const LoopbackRequest& request : server.GetRequests())
        EXPECT_NE("/movie.mp4", request.target);
    server.Stop();
    EXPECT_EQ(0u, OpenError(server.URL("/gone.mp4")).find("it could not be fetched as a movie (Connection refused)"));
}

TEST(MovieStream, AStalledStreamGivesUpAfterTheStallLimit)
{
    EXPECT_EQ(10.0, MovieLimits().stallSeconds);
    const std::string movie = Bytes(ReadFixture("colours-h264-aac.mp4"));
    // The first piece, then nothing for a minute: before the header's end, or after half the movie
    // (a server of each, as one serves a connection at a time).
    LoopbackHTTPServer header, half;
    for (LoopbackHTTPServer* server : { &header, &half })
        ASSERT_TRUE(server->Start([&movie, server, &header](const LoopbackRequest&) {
            LoopbackResponse response = Body(movie);
            response.pieceSize = server == &header ? 200 : movie.size() / 2;
            response.pieceDelayMilliseconds = 60000;
            return response;
        }));
    const double started = MonotonicSeconds();
    const std::string error = OpenError(header.URL("/header.mp4"));
    EXPECT_EQ("no data came for 1 s", error);
    EXPECT_LT(MonotonicSeconds() - started, Testing::ScaledSeconds(5));

    // Cut off while playing: the frames that came, then the end and why.
    MovieDecoder decoder;
    MovieDecoder::Settings settings;
    settings.limits.stallSeconds = 1.0;
    decoder.Start(MovieSource::ForURL(half.URL("/half.mp4")), settings);
    DecodedFrame frame;
    int frames = 0;
    MovieDecoder::Result result;
    while ((result = decoder.NextFrame(frame, Testing::ScaledSeconds(10))) == MovieDecoder::kGotFrame)
        ++frames;
    EXPECT_EQ(MovieDecoder::kEnded, result) << decoder.GetError();
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 90);
    EXPECT_EQ("no data came for 1 s", decoder.GetWarning());
}
