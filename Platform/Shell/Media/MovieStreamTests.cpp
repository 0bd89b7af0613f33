/*
 * Runs real opens and decodes against HTTP servers on the loopback and checks what comes out:
 * picture colours, sound frequency, error texts and the time taken. Failure cases mostly go
 * through OpenError, which makes a MovieInput and returns its reason; playback cases start a
 * MovieDecoder on a URL, or two decoders on one shared demuxer. Each test sets up its own servers,
 * whose handlers choose the answer by path, piece size or delay. Some tests afterwards read the
 * requests a server recorded, to prove what was or was not fetched.
 */
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Platform/Shell/Media/MovieDecoder.h"
#include "Platform/Shell/Media/MovieTestSupport.h"
#include "Testing/TestTimeScale.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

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
    std::string OpenError(const std::string& url, double stallSeconds = 1.0, double openSeconds = 12.0)
    {
        MovieLimits limits;
        limits.stallSeconds = stallSeconds;
        limits.openSeconds = openSeconds;
        MovieInput input;
        std::string error;
        return input.Open(*MovieSource::ForURL(url), limits, error) ? std::string() : error;
    }

    // A movie's first box, then a media box that never ends: the container's reader goes on
    // reading, looking for the rest of the header.
    LoopbackResponse EndlessHeader(const std::string& movie)
    {
        // An MP4 box begins with its length as four big-endian bytes, so this reads the length of
        // the whole first box: 00 00 00 20 gives 32. The cast keeps bytes above 0x7f from being
        // sign-extended.
        size_t first = 0;
        for (int i = 0; i < 4; ++i)
            first = first << 8 | (unsigned char)movie[i];
        // A box length of 1 means that the real length follows the type as 64 bits, here the
        // largest signed value. The literal starts with zero bytes, so its size, 4 + 4 + 8 = 16,
        // has to be given; without it the string would be empty.
        LoopbackResponse response = Body(movie.substr(0, first) + std::string("\0\0\0\1mdat\x7f\xff\xff\xff\xff\xff\xff\xff", 16));
        // With a Content-Length the client would know where the body ends.
        response.sendContentLength = false;
        response.moreBody = [] { return std::string(65536, '\x5a'); };
        response.pieceDelayMilliseconds = 1;
        return response;
    }

    // Servers of python's own on the loopback, for what the loopback server cannot be: a secure
    // one whose certificate nobody signed (made here), and a plain one answering whatever comes
    // with an error. Their ports are written to a file; they end once the file is removed.
    class PythonServers
    {
    public:
        bool Start()
        {
            const std::string folder = ::testing::TempDir() + "movie-tls-" + std::to_string(getpid());
            m_Ports = folder + "/ports";
            // The script lies beside the folder, not in it, because the command below begins by
            // deleting the folder. The unnamed stream is closed at the end of this statement, so
            // the script is complete before python reads it. Port 0 lets the system choose free
            // ports, and the port file is written under another name and then renamed, so a reader
            // never sees half of it. The script also ends by itself after 120 seconds, should the
            // file stay.
            std::ofstream(folder + ".py") << R"(import http.server, os, ssl, sys, threading, time
class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *args):
        pass
plain = http.server.HTTPServer(("127.0.0.1", 0), Answer)
secure = http.server.HTTPServer(("127.0.0.1", 0), Answer)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[2], sys.argv[3])
secure.socket = context.wrap_socket(secure.socket, server_side=True)
for server in (plain, secure):
    threading.Thread(target=server.serve_forever, daemon=True).start()
with open(sys.argv[1] + ".tmp", "w") as out:
    out.write("%d %d\n" % (plain.server_port, secure.server_port))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
end = time.time() + 120
while os.path.exists(sys.argv[1]) and time.time() < end:
    time.sleep(0.05)
)";
            // Python runs in the background with its streams redirected, so system() returns while
            // the servers live on. The status therefore covers the folder and the certificate
            // only; a python that fails to start shows up as the wait below running out.
            const std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout '" +
                folder + "/key.pem' -out '" + folder + "/cert.pem' -days 2 -subj /CN=127.0.0.1 > /dev/null 2>&1 && (python3 '" + folder + ".py' '" +
                m_Ports + "' '" + folder + "/cert.pem' '" + folder + "/key.pem' < /dev/null > /dev/null 2>&1 &)";
            if (system(command.c_str()) != 0)
                return false;
            // Waits for the port file for up to 400 x 25 ms, about 10 seconds. Both numbers must
            // be read for the servers to count as started.
            for (int i = 0; i < 400; ++i)
            {
                std::ifstream in(m_Ports);
                if (in >> m_Plain >> m_Secure)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            return false;
        }
        // The script polls for this file every 0.05 seconds, so removing it ends the process and,
        // with it, its daemon server threads.
        ~PythonServers() { std::remove(m_Ports.c_str()); }
        // The scheme is the caller's, so that a test can speak https to the port that only
        // understands plain HTTP.
        std::string Plain(const std::string& scheme) const { return scheme + "://127.0.0.1:" + std::to_string(m_Plain) + "/movie.mp4"; }
        std::string Secure() const { return "https://127.0.0.1:" + std::to_string(m_Secure) + "/movie.mp4"; }

    private:
        std::string m_Ports;
        int m_Plain = 0, m_Secure = 0;
    };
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
        // Three seconds of movie at 30 frames a second, so a dropped or repeated frame fails here.
        EXPECT_EQ(90, frames);
        EXPECT_TRUE(video.GetWarning().empty()) << video.GetWarning();

        MovieDecoder sound;
        settings.track = MovieDecoder::kAudioTrack;
        sound.Start(source, settings);
        std::vector<float> samples(44100);
        // 44100 floats are 22050 stereo frames, half a second. Read from 2.2 s they end at 2.7 s,
        // wholly inside the last second, whose tone is 880 Hz; a range across a change of tone
        // would measure neither.
        sound.ReadAudio(samples.data(), samples.size() / 2, (long long)(2.2 * 44100), 10.0);
        EXPECT_NEAR(880.0, Frequency(samples, 2, 44100), 3.0);
        EXPECT_FALSE(sound.HasFailed()) << sound.GetError();
    }
}

TEST(MovieStream, AStreamThatFailsSaysWhy)
{
    const std::string movie = Bytes(ReadFixture("colours-h264-aac.mp4"));
    std::vector<unsigned char> noise(20000);
    // A fixed formula rather than a random generator, so the bytes are the same at each run.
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
            // The target is a fixture that exists, so the open cannot fail merely because the file
            // is absent.
            response.headers.push_back({ "Location", "file://" + FixturePath("colours-h264-aac.mp4") });
            return response;
        }
        if (request.target == "/loop.mp4")
        {
            // The answer leads back to the same address, so the chain ends only when the client
            // stops following it.
            LoopbackResponse response;
            response.status = 302;
            response.reason = "Found";
            response.headers.push_back({ "Location", server.URL("/loop.mp4") });
            return response;
        }
        // The list names a movie this server would really serve, so a client that followed it
        // would succeed and leave a request for /movie.mp4 behind.
        if (request.target == "/list.m3u8")
            return Body("#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + server.URL("/movie.mp4") + "\n#EXT-X-ENDLIST\n",
                "application/vnd.apple.mpegurl");
        return Body(movie);
    }));
    struct Case { const char* path; const char* reason; };
    const Case cases[] = {
        { "/missing.mp4", "it could not be fetched as a movie (Server returned 404 Not Found)" },
        { "/garbage.mp4", "it could not be fetched as a movie (Invalid data found when processing input)" },
        { "/list.m3u8", "it could not be fetched as a movie" },
        { "/loop.mp4", "its server redirects it in a loop (9 redirects, and no movie)" },
        { "/to-a-file.mp4", "its server redirects it to a place a network movie may not be read from (only http and https are)" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::string error = OpenError(server.URL(c.path));
        // Position 0 means that the error begins with the reason; what follows is free, which is
        // why the playlist's case can leave out the library's own text.
        EXPECT_EQ(0u, error.find(c.reason)) << error;
    }
    // A secure URL to a server that speaks plain HTTP: the server waits for a request that never
    // ends, and the stall limit ends the wait.
    std::string secure = server.URL("/secure.mp4");
    // Replaces the four letters of "http" and keeps host and port, so the secure handshake goes to
    // the plain server.
    secure.replace(0, 4, "https");
    EXPECT_EQ("no data came for 1 s", OpenError(secure));
    // The playlist's movie was never fetched, nor anything after the redirect.
    for (const LoopbackRequest& request : server.GetRequests())
        EXPECT_NE("/movie.mp4", request.target);
    // Once the server has stopped nothing listens on its port, and the connection itself is
    // refused.
    server.Stop();
    EXPECT_EQ(0u, OpenError(server.URL("/gone.mp4")).find("it could not be fetched as a movie (Connection refused)"));
}

TEST(MovieStream, AStalledStreamGivesUpAfterTheStallLimit)
{
    // Pins the default limit, which the rest of the test shortens to 1 second to stay quick.
    EXPECT_EQ(10.0, MovieLimits().stallSeconds);
    const std::string movie = Bytes(ReadFixture("colours-h264-aac.mp4"));
    // The first piece, then nothing for a minute: before the header's end, or after half the movie
    // (a server of each, as one serves a connection at a time).
    LoopbackHTTPServer header, half;
    for (LoopbackHTTPServer* server : { &header, &half })
        ASSERT_TRUE(server->Start([&movie, server, &header](const LoopbackRequest&) {
            // The handler runs after the loop has moved on, so it holds its own copy of the
            // `server` pointer; `header` outlives it and is captured by reference.
            LoopbackResponse response = Body(movie);
            response.pieceSize = server == &header ? 200 : movie.size() / 2;
            // Far longer than the 1 second limit, so the second piece cannot arrive before the
            // reader gives up.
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
    // The result is declared outside the loop because the value that ends it is checked below.
    while ((result = decoder.NextFrame(frame, Testing::ScaledSeconds(10))) == MovieDecoder::kGotFrame)
        ++frames;
    // A stall in mid-play counts as an end, not a failure: the frames already received stay valid
    // and the reason is found in the warning.
    EXPECT_EQ(MovieDecoder::kEnded, result) << decoder.GetError();
    // Half the file's bytes need not hold half its frames, so the count is only bounded: clearly
    // some, but fewer than the full 90.
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 90);
    EXPECT_EQ("no data came for 1 s", decoder.GetWarning());
}

TEST(MovieStream, SecureFailuresSayWhatWentWrong)
{
    PythonServers servers;
    ASSERT_TRUE(servers.Start()) << "no python servers with a certificate of their own";
    // The URLs hold ports known only at run time, so the case owns a string instead of pointing to
    // a literal.
    struct Case { std::string url; const char* reason; };
    const Case cases[] = {
        { servers.Secure(), "the server's certificate is not trusted (" },
        { servers.Plain("https"), "no secure connection could be made (" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        // Five seconds of allowed silence leave the handshake time to fail by itself; a stall
        // would give another error.
        const std::string error = OpenError(c.url, 5.0);
        EXPECT_EQ(0u, error.find(c.reason)) << error;
    }
    // The hint stands somewhere after the reason, so it is searched for anywhere in the text.
    EXPECT_NE(std::string::npos, OpenError(servers.Plain("https"), 5.0).find("the server may not speak https at that address"));
}

TEST(MovieStream, AnOpenGivesUpByItsDeadlineWhateverTheStreamSends)
{
    const std::string movie = Bytes(ReadFixture("colours-h264-aac.mp4"));
    // A byte every half second (never silent for the stall limit), and a header that never ends,
    // 64 MB a second: a server of each, as one serves a connection at a time.
    LoopbackHTTPServer trickle, endless;
    ASSERT_TRUE(trickle.Start([&movie](const LoopbackRequest&) {
        LoopbackResponse response = Body(movie);
        response.pieceSize = 1;
        response.pieceDelayMilliseconds = 500;
        return response;
    }));
    ASSERT_TRUE(endless.Start([&movie](const LoopbackRequest&) { return EndlessHeader(movie); }));
    for (LoopbackHTTPServer* server : { &trickle, &endless })
    {
        SCOPED_TRACE(server == &trickle ? "trickle" : "endless");
        const double started = MonotonicSeconds();
        // The stall limit of 1.5 s is longer than the trickle's gap of 0.5 s, so that stream never
        // counts as silent and only the 2 s open limit can end it.
        const std::string error = OpenError(server->URL("/movie.mp4"), 1.5, 2.0);
        const double took = MonotonicSeconds() - started;
        EXPECT_EQ(0u, error.find("it did not open within 2 s (")) << error;
        // The trickle delivers about 4 bytes in 2 seconds and is reported in plain bytes; the
        // endless header delivers megabytes, reported in a larger unit ending in B.
        EXPECT_NE(std::string::npos, error.find(server == &trickle ? " bytes came)" : "B came)")) << error;
        // The lower bound shows that the deadline ended the open: an ordinary parse error or the
        // 1.5 s stall limit would have come sooner.
        EXPECT_GE(took, 1.9);
        EXPECT_LT(took, Testing::ScaledSeconds(4));
    }
}

TEST(MovieStream, TheVideoAndTheSoundOfAMovieShareOneFetchAndItsSeeks)
{
    const std::string movie = Bytes(ReadFixture("colours-h264-aac.mp4"));
    LoopbackHTTPServer server;
    // Honours the Range header, which a seek over HTTP needs to continue from a later byte.
    ASSERT_TRUE(server.Start([&movie](const LoopbackRequest& request) { return PlatformNet::RangeResponse(request, movie, "video/mp4"); }));
    std::shared_ptr<MovieDemuxer> demuxer = std::make_shared<MovieDemuxer>();
    demuxer->Start(MovieSource::ForURL(server.URL("/movie.mp4")), MovieLimits());
    MovieDecoder video, sound;
    MovieDecoder::Settings settings;
    // Both decoders get the same demuxer rather than the source, which is what makes them share
    // one connection; they differ only in the track.
    video.Start(demuxer, settings);
    settings.track = MovieDecoder::kAudioTrack;
    sound.Start(demuxer, settings);
    DecodedFrame frame;
    ASSERT_EQ(MovieDecoder::kGotFrame, video.NextFrame(frame, Testing::ScaledSeconds(10)));
    EXPECT_TRUE(Near(CentrePixel(frame), ColourAt(0.0)));
    std::vector<float> samples(44100);
    // Covers 0.2 s to 0.7 s, inside the first second with its 440 Hz tone.
    sound.ReadAudio(samples.data(), samples.size() / 2, (long long)(0.2 * 44100), Testing::ScaledSeconds(10));
    EXPECT_NEAR(440.0, Frequency(samples, 2, 44100), 3.0);

    // A seek asked by the sound moves the pictures too; the picture's own seek to the same time
    // is that one.
    sound.Seek(2.2);
    video.Seek(2.2);
    ASSERT_EQ(MovieDecoder::kGotFrame, video.NextFrame(frame, Testing::ScaledSeconds(10)));
    // One frame lasts 1/30 s, so the first picture after the seek may be off by one frame at most.
    EXPECT_NEAR(2.2, frame.seconds, 1.0 / 30.0);
    EXPECT_TRUE(Near(CentrePixel(frame), ColourAt(2.2)));
    sound.ReadAudio(samples.data(), samples.size() / 2, (long long)(2.3 * 44100), Testing::ScaledSeconds(10));
    EXPECT_NEAR(880.0, Frequency(samples, 2, 44100), 3.0);
    // Starts at 1 for the frame already taken after the seek. From 2.2 s to the end at 3.0 s there
    // are 0.8 x 30 = 24 frames, give or take the rounding at either edge.
    int frames = 1;
    while (video.NextFrame(frame, Testing::ScaledSeconds(10)) == MovieDecoder::kGotFrame)
        ++frames;
    EXPECT_NEAR(24, frames, 2);
    EXPECT_NEAR(3.0, demuxer->GetRealEnd(), 0.05);

    // One request read the movie from its start; a seek asks from a byte on, never again from the start.
    int fromTheStart = 0;
    for (const LoopbackRequest& request : server.GetRequests())
        fromTheStart += request.Header("range").empty() || request.Header("range") == "bytes=0-";
    EXPECT_EQ(1, fromTheStart);
    EXPECT_FALSE(video.HasFailed() || sound.HasFailed()) << video.GetError() << sound.GetError();
}
