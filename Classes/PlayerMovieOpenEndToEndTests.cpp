#include "Classes/MovieEndToEndTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Testing/TestTimeScale.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Through the real player entry: the sample's movie script asks for a movie in its third frame,
// and the engine must run again. A URL whose server trickles a byte a second, sends a header that
// never ends or stays silent gives up with one line naming the movie within 15 s of the ask, on
// the real clock (the main thread's frames going on meanwhile) and on the stepped clock; a URL
// movie played to its end is fetched once. Movies made here with the command-line tool, at sizes
// and rates of no fixture, end where their pictures and sound do: one whose header claims 10^12 s
// (a WebM) or 4,294,967 s (an MP4), with its line, one written as a stream of no length at all,
// and a sound-only one of no known length.

namespace
{
    using namespace MovieEndToEnd;

    enum Served { kRawFile, kWhole, kTrickle, kEndless, kSilent };

    struct OpenRun
    {
        const char* name;
        Served served;
        // The movie: a fixture's name, or the command-line tool's arguments that make it (to OUT).
        const char* movie;
        // Its header's length made this (seconds; 0: left).
        double claimedSeconds;
        bool stepped;
        int frames;
        // The one line after "The movie URL " (empty: no line naming the movie).
        const char* line;
        // The seconds from the ask to the engine's next frame, at least and at most.
        double fromSeconds, toSeconds;
        // Requests the server saw, when not -1.
        int requests;
    };

    void PrintTo(const OpenRun& run, std::ostream* out) { *out << run.name; }

    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void PutBigEndian(std::string& bytes, size_t at, unsigned long long value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = (char)(value >> (8 * (size - 1 - i)));
    }

    // The header's length made `seconds`: a WebM's Duration (an 8-byte float of milliseconds), an
    // MP4's movie header duration (32 bits of its time scale, all ones: 4,294,967.295 s at 1000).
    bool ClaimLength(std::string& movie, double seconds)
    {
        const size_t webm = movie.find(std::string("\x44\x89\x88", 3));
        if (webm != std::string::npos && movie.compare(0, 4, "\x1a\x45\xdf\xa3") == 0)
        {
            const double milliseconds = seconds * 1000.0;
            unsigned long long bits = 0;
            std::memcpy(&bits, &milliseconds, sizeof(bits));
            PutBigEndian(movie, webm + 3, bits, 8);
            return true;
        }
        const size_t mvhd = movie.find("mvhd");
        if (mvhd == std::string::npos || movie[mvhd + 4] != 0)
            return false;
        PutBigEndian(movie, mvhd + 16, 1000, 4);
        PutBigEndian(movie, mvhd + 20, (unsigned long long)std::min(seconds * 1000.0, 4294967295.0), 4);
        return true;
    }

    std::string MovieBytes(const OpenRun& run, const std::string& folder)
    {
        std::string bytes;
        if (std::strchr(run.movie, ' ') == nullptr)
            bytes = ReadFixture(run.movie);
        else
        {
            const std::string out = folder + "/made-" + run.name;
            std::string command = std::string("ffmpeg -v error -nostdin -y ") + run.movie;
            command.replace(command.find("OUT"), 3, "'" + out + "'");
            if (system(command.c_str()) != 0)
                return "";
            bytes = ReadFile(out);
        }
        if (run.claimedSeconds > 0.0 && !ClaimLength(bytes, run.claimedSeconds))
            return "";
        return bytes;
    }

    // The size of an MP4's first box.
    size_t BoxSize(const std::string& movie)
    {
        size_t size = 0;
        for (int i = 0; i < 4 && i < (int)movie.size(); ++i)
            size = size << 8 | (unsigned char)movie[i];
        return std::min(size, movie.size());
    }

    PlatformNet::LoopbackResponse Serve(const OpenRun& run, const std::string& movie, const PlatformNet::LoopbackRequest& request)
    {
        PlatformNet::LoopbackResponse response;
        response.headers.push_back({ "Content-Type", "video/mp4" });
        switch (run.served)
        {
            case kTrickle:
                // A byte a second: never silent long enough to stall.
                response.body = movie;
                response.pieceSize = 1;
                response.pieceDelayMilliseconds = 1000;
                break;
            case kEndless:
                // A movie's first box, then a media box that never ends, 64 MB a second.
                response.sendContentLength = false;
                response.body = movie.substr(0, BoxSize(movie)) + std::string("\0\0\0\1mdat\x7f\xff\xff\xff\xff\xff\xff\xff", 16);
                response.moreBody = [] { return std::string(65536, '\x5a'); };
                response.pieceDelayMilliseconds = 1;
                break;
            case kSilent:
                // The answer's head, then nothing.
                response.sendContentLength = false;
                response.moreBody = [] { return std::string("x"); };
                response.pieceDelayMilliseconds = 60000;
                break;
            default:
                return PlatformNet::RangeResponse(request, movie, "video/mp4");
        }
        return response;
    }

    // The time= of the first line with the text; -1 without one.
    double TimeOf(const std::string& log, const std::string& text, size_t& at)
    {
        at = log.find(text);
        if (at == std::string::npos)
            return -1.0;
        const std::string line = log.substr(at, log.find('\n', at) - at);
        const size_t time = line.find(" time=");
        return time == std::string::npos ? -1.0 : atof(line.c_str() + time + 6);
    }

    const OpenRun* s_Run = nullptr;
    std::string s_Name, s_Path, s_URL;
    PlatformNet::LoopbackHTTPServer* s_Server = nullptr;
    // The longest the main thread went without a frame, on the real clock.
    double s_LastFrame = -1.0, s_LongestGap = 0.0;

    double WallSeconds()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    std::string NoteTheFrame(unsigned long long)
    {
        const double now = WallSeconds();
        if (s_LastFrame >= 0.0)
            s_LongestGap = std::max(s_LongestGap, now - s_LastFrame);
        s_LastFrame = now;
        return "";
    }

    std::string CheckTheRun()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(s_Name));
        size_t asked = 0, resumed = 0;
        const double askedAt = TimeOf(log, "movie: play " + s_Path + " at frame=3", asked);
        const double resumedAt = TimeOf(log, "movie: resumed at frame=", resumed);
        if (askedAt < 0.0)
            return "the script did not ask for the movie";
        if (resumedAt < 0.0)
            return "the engine did not run again";
        const double took = resumedAt - askedAt;
        // The stepped clock's times are its own; the real clock's run slower in a slower build.
        const double latest = s_Run->stepped ? s_Run->toSeconds : s_Run->toSeconds * Testing::TimeScale();
        if (took < s_Run->fromSeconds || took > latest)
        {
            char text[160];
            snprintf(text, sizeof(text), "the engine ran again %.2f s after the ask, not between %.2f and %.2f s", took, s_Run->fromSeconds, latest);
            return text;
        }
        const std::string problem = MovieLineProblem(log, s_URL, s_Run->line, asked, resumed);
        if (!problem.empty())
            return problem;
        if (!s_Run->stepped && s_LongestGap > Testing::ScaledSeconds(1))
            return "the main thread went " + std::to_string(s_LongestGap) + " s without a frame";
        if (s_Run->requests >= 0 && s_Server != nullptr && (int)s_Server->GetRequests().size() != s_Run->requests)
            return "the server was asked " + std::to_string(s_Server->GetRequests().size()) + " times, not " + std::to_string(s_Run->requests);
        return SamplePlayerLogProblem(log, {}, { "Exception", "stopped:", "Unable to find" });
    }

    void PlayTheMovie(const OpenRun& run)
    {
        s_Run = &run;
        s_Name = std::string("e2e-movie-open-") + run.name;
        const std::string data = WriteMovieGame(s_Name);
        const std::string movie = data.empty() ? "" : MovieBytes(run, ::testing::TempDir());
        if (movie.empty())
        {
            fprintf(stderr, "e2e failed: no movie game or no movie\n");
            exit(1);
        }
        static PlatformNet::LoopbackHTTPServer server;
        static std::string s_Movie;
        s_Movie = movie;
        if (run.served == kRawFile)
        {
            s_Path = std::string("intro-") + run.name;
            s_URL = "file://" + data + "/Raw/" + s_Path;
            std::ofstream(data + "/Raw/" + s_Path, std::ios::binary) << movie;
        }
        else
        {
            server.Start([&run](const PlatformNet::LoopbackRequest& request) { return Serve(run, s_Movie, request); });
            s_Server = &server;
            s_Path = s_URL = server.URL("/intro.mp4");
        }
        const std::vector<std::string> args = { "-movie", s_Path, "-moviecontrol", "3" };
        RunCheckedSamplePlayer({ .name = s_Name, .frames = run.frames, .extraArgs = run.stepped ? WithSampleSteppedClock(args) : args,
            .everyFrame = run.stepped ? std::function<std::string(unsigned long long)>() : &NoteTheFrame, .atExit = &CheckTheRun, .passLine = "e2e: the game went on after the movie", .dataFolder = data });
    }

    class PlayerMovieOpenEndToEnd : public ::testing::TestWithParam<OpenRun> {};

    const char* const kClaimedWebM = "-f lavfi -i testsrc=s=240x136:d=4:r=25 -f lavfi -i sine=f=500:d=4:r=48000 -c:v libvpx -b:v 200k "
        "-c:a libvorbis -shortest -f webm OUT";
    const char* const kClaimedMP4 = "-f lavfi -i testsrc=s=176x144:d=3:r=24 -f lavfi -i sine=f=700:d=3:r=32000 -c:v libx264 "
        "-pix_fmt yuv420p -c:a aac -shortest -movflags +faststart -f mp4 OUT";
    const char* const kStreamedWebM = "-f lavfi -i testsrc=s=240x136:d=4:r=25 -f lavfi -i sine=f=500:d=4:r=48000 -c:v libvpx -b:v 200k "
        "-c:a libvorbis -shortest -f webm pipe:1 > OUT";
    const char* const kStreamedSound = "-f lavfi -i sine=f=600:d=2.5:r=48000 -c:a libopus -f webm pipe:1 > OUT";
}

// On the real clock the sample runs at 30 frames a second: 480 frames are 16 s. On the stepped
// clock the movie starts a frame after the ask, and its length is its pictures' and sound's.
INSTANTIATE_TEST_SUITE_P(Runs, PlayerMovieOpenEndToEnd, ::testing::Values(
    OpenRun { "trickle", kTrickle, "colours-h264-aac.mp4", 0.0, false, 480, "cannot be played: it did not open within 12 s", 11.0, 15.0, -1 },
    OpenRun { "endless", kEndless, "colours-h264-aac.mp4", 0.0, false, 480, "cannot be played: it did not open within 12 s", 11.0, 15.0, -1 },
    OpenRun { "silent", kSilent, "colours-h264-aac.mp4", 0.0, false, 480, "cannot be played: no data came for 10 s", 9.0, 15.0, -1 },
    OpenRun { "trickle-stepped", kTrickle, "colours-h264-aac.mp4", 0.0, true, 20, "cannot be played: it did not open within 12 s", 0.0, 0.5, -1 },
    OpenRun { "fetched-once", kWhole, "colours-h264-aac.mp4", 0.0, true, 130, "", 3.0, 3.3, 1 },
    OpenRun { "claims-10-to-the-12-s", kRawFile, kClaimedWebM, 1.0e12, true, 160, "plays only in part: it ends early, at 4.0 s of 1000000000000.0 s",
        4.0, 4.3, -1 },
    OpenRun { "claims-4294967-s", kRawFile, kClaimedMP4, 4294967.295, true, 130, "plays only in part: it ends early, at 3.0 s of 4294967.3 s",
        3.0, 3.3, -1 },
    OpenRun { "no-known-length", kRawFile, kStreamedWebM, 0.0, true, 160, "", 4.0, 4.3, -1 },
    OpenRun { "sound-of-no-known-length", kRawFile, kStreamedSound, 0.0, true, 110, "", 2.5, 2.8, -1 }),
    [](const ::testing::TestParamInfo<OpenRun>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_P(PlayerMovieOpenEndToEnd, TheGameGoesOnWhenTheMovieEndsOrGivesUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheMovie(GetParam()), ::testing::ExitedWithCode(0), "e2e: the game went on after the movie");
}
