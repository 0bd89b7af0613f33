#include "Classes/MovieEndToEndTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Net/LoopbackHTTPServer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// Through the real player entry, on the stepped clock: the sample's movie script plays a movie
// that is not one, is damaged or cut, uses a codec movies may not, claims frames beyond the
// limit, is a playlist, a folder or a pipe, or comes from a server that fails, sends garbage,
// stalls or redirects in a loop. Each says why
// in one line naming the movie, ends as a played movie does, and the engine runs again; the
// player quits cleanly.

namespace
{
    using namespace MovieEndToEnd;

    // The colour movie with the width of its sample entry (28 bytes after "avc1", which six zero
    // bytes and data reference 1 follow) made 9000.
    std::string TooWide()
    {
        std::string movie = ReadFixture("colours-h264-aac.mp4");
        const std::string entry("avc1\0\0\0\0\0\0\0\1", 12);
        const size_t at = movie.find(entry);
        if (at != std::string::npos)
        {
            movie[at + 28] = (char)(9000 >> 8);
            movie[at + 29] = (char)(9000 & 0xff);
        }
        return movie;
    }

    // One byte in every 997 from a quarter in turned over.
    std::string Flipped()
    {
        std::string movie = ReadFixture("colours-h264-aac.mp4");
        for (size_t i = movie.size() / 4; i < movie.size(); i += 997)
            movie[i] = (char)(movie[i] ^ 0x55);
        return movie;
    }

    enum Served { kRawFile, kNotFound, kGarbage, kStalls, kRedirectLoop };

    struct BadMovie
    {
        const char* name;
        const char* file;       // under Raw/, or the URL's path
        std::string bytes;
        Served served;
        // The line the player logs, after the movie's name; empty: none.
        const char* line;
        int frames;
    };

    void PrintTo(const BadMovie& movie, std::ostream* out) { *out << movie.name; }

    const BadMovie* s_Movie = nullptr;
    std::string s_Name, s_Path, s_URL;

    void PlayTheBadMovie(const BadMovie& movie)
    {
        s_Movie = &movie;
        s_Name = std::string("e2e-bad-movie-") + movie.name;
        const std::string data = WriteMovieGame(s_Name);
        if (data.empty())
        {
            fprintf(stderr, "e2e failed: no movie game\n");
            exit(1);
        }
        static PlatformNet::LoopbackHTTPServer server;
        if (movie.served == kRawFile)
        {
            s_Path = movie.file;
            s_URL = "file://" + data + "/Raw/" + movie.file;
            const std::string path = data + "/Raw/" + movie.file;
            if (std::string(movie.name) == "folder")
                mkdir(path.c_str(), 0700);
            else if (std::string(movie.name) == "pipe")
                mkfifo(path.c_str(), 0600);
            else if (std::string(movie.name) != "missing")
                std::ofstream(path, std::ios::binary) << movie.bytes;
        }
        else
        {
            server.Start([&movie](const PlatformNet::LoopbackRequest&) {
                PlatformNet::LoopbackResponse response;
                response.headers.push_back({ "Content-Type", "video/mp4" });
                response.body = movie.bytes;
                if (movie.served == kNotFound)
                {
                    response.status = 404;
                    response.reason = "Not Found";
                }
                else if (movie.served == kRedirectLoop)
                {
                    response.status = 302;
                    response.reason = "Found";
                    response.headers.push_back({ "Location", server.URL(std::string("/") + movie.file) });
                }
                else if (movie.served == kStalls)
                {
                    // The header's first bytes, then nothing for longer than the stall limit.
                    response.pieceSize = 200;
                    response.pieceDelayMilliseconds = 60000;
                }
                return response;
            });
            s_Path = s_URL = server.URL(std::string("/") + movie.file);
        }
        RunCheckedSamplePlayer({ .name = s_Name, .frames = movie.frames,
            .extraArgs = WithSampleSteppedClock({ "-movie", s_Path, "-moviecontrol", "3" }),
            .atExit = []() -> std::string {
                const std::string log = ReadTextFile(SamplePlayerLogPath(s_Name));
                const std::string asked = "movie: play " + s_Path + " at frame=3";
                const size_t play = log.find(asked);
                if (play == std::string::npos)
                    return "the script did not ask for the movie";
                const size_t resumed = log.find("movie: resumed at frame=", play);
                if (resumed == std::string::npos)
                    return std::string("the engine did not run again");
                const std::string problem = MovieLineProblem(log, s_URL, s_Movie->line, play, resumed);
                if (!problem.empty())
                    return problem;
                if (s_Movie->line[0] == '\0')
                    return SamplePlayerLogProblem(log, {}, { "Exception", "stopped:" });
                return SamplePlayerLogProblem(log, {}, { "Exception" });
            },
            .passLine = "e2e: the bad movie ended", .dataFolder = data });
    }

    class PlayerMovieBadInputEndToEnd : public ::testing::TestWithParam<BadMovie> {};
}

INSTANTIATE_TEST_SUITE_P(Runs, PlayerMovieBadInputEndToEnd, ::testing::Values(
    BadMovie { "missing", "none.mp4", "", kRawFile, "cannot be played: there is no file at", 20 },
    BadMovie { "empty", "intro.mp4", "", kRawFile, "cannot be played: it is not a movie in a supported container", 20 },
    BadMovie { "text", "intro.mp4", "This is no movie.\n", kRawFile, "cannot be played: it is not a movie in a supported container", 20 },
    BadMovie { "unknown-codec", "intro.mkv", ReadFixture("unknown-codec-mjpeg.mkv"), kRawFile,
        "cannot be played: its video codec mjpeg is not supported", 20 },
    BadMovie { "too-large", "intro.mp4", TooWide(), kRawFile, "cannot be played: its frames (9000 x 90) are larger than", 20 },
    BadMovie { "playlist", "intro.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\nintro.mp4\n#EXT-X-ENDLIST\n", kRawFile,
        "cannot be played: it is not a movie in a supported container", 20 },
    BadMovie { "cut", "intro.mp4", ReadFixture("colours-h264-aac.mp4").substr(0, 20000), kRawFile, "plays only in part: it ends early", 120 },
    BadMovie { "damaged", "intro.mp4", Flipped(), kRawFile, "", 120 },
    BadMovie { "url-not-found", "intro.mp4", "no such movie", kNotFound,
        "cannot be played: it could not be fetched as a movie (Server returned 404 Not Found)", 20 },
    BadMovie { "url-garbage", "intro.mp4", std::string(30000, '\x5a'), kGarbage, "cannot be played: it could not be fetched as a movie", 20 },
    BadMovie { "url-stalls", "intro.mp4", ReadFixture("colours-h264-aac.mp4"), kStalls, "cannot be played: no data came for 10 s", 20 },
    BadMovie { "folder", "intro.mp4", "", kRawFile, "cannot be played: it is a folder, not a movie file", 20 },
    BadMovie { "pipe", "intro.mp4", "", kRawFile, "cannot be played: it is a pipe, not a movie file", 20 },
    BadMovie { "url-redirect-loop", "intro.mp4", "", kRedirectLoop, "cannot be played: its server redirects it in a loop (9 redirects, and no movie)", 20 }),
    [](const ::testing::TestParamInfo<BadMovie>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_P(PlayerMovieBadInputEndToEnd, TheMovieSaysWhyEndsAndTheEngineRunsAgain)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheBadMovie(GetParam()), ::testing::ExitedWithCode(0), "e2e: the bad movie ended");
}
