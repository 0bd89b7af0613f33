/*
 * Checks how movie files become assets, how a reader hands out their frames, and how those frames
 * keep to a player's time. The fixture class runs each test on the manual clock with an empty
 * media library, and a log hook collects messages in s_Lines, so a test can check both the asset
 * and what was logged about it. Damaged or odd input is written to the test's temporary folder by
 * small helpers. Teardown puts the real clock back and removes the hook, since both are shared by
 * the process.
 */
#include "Platform/Shell/Media/MovieTestSupport.h"
#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/MediaMovie.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include <gtest/gtest.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;
using namespace MovieTesting;

namespace
{
    // Filled by the log hook, in order. SetUp empties it, and a test that runs several cases has
    // to empty it between them to count lines per case.
    std::vector<std::string> s_Lines;

    void RecordLine(bool isError, const char* message)
    {
        s_Lines.push_back(std::string(isError ? "error: " : "warning: ") + message);
    }

    class MediaMovieTest : public ::testing::Test
    {
    protected:
        // On the manual clock, as a recorded run: each movie datum is waited for.
        void SetUp() override
        {
            s_Lines.clear();
            SetPlatformLogHook(&RecordLine);
            // The library is one shared object, so an entry added by one test would otherwise be
            // found by the next.
            MediaLibrary::Shared().Clear();
            SetClockKind(ClockKind::kManual);
        }
        void TearDown() override
        {
            SetPlatformLogHook(nullptr);
            MediaLibrary::Shared().Clear();
            SetClockKind(ClockKind::kReal);
        }

        static MediaURL FixtureURL(const std::string& name) { return MediaURL::FileURLWithPath(FixturePath(name)); }

        static std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes)
        {
            const std::string path = ::testing::TempDir() + "media-" + name;
            // The stream is a temporary that closes at the end of the statement, so the bytes are
            // in the file before its path is returned.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
            return path;
        }
        // A named pipe nothing writes to: opening it would block.
        static std::string MakePipe(const std::string& name)
        {
            const std::string path = ::testing::TempDir() + "media-" + name;
            // A pipe left by an earlier run would make mkfifo fail, as it does not replace an
            // existing path. An empty path tells the caller that no pipe was made.
            unlink(path.c_str());
            return mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
        }
        static std::string WriteText(const std::string& name, const std::string& text)
        {
            return WriteFile(name, std::vector<unsigned char>(text.begin(), text.end()));
        }

        // Every frame the reader hands out, from the given start.
        static std::vector<SampleBuffer> ReadAll(std::shared_ptr<MediaAsset> asset, double start, int& status)
        {
            std::string error;
            AssetReader reader(asset, error);
            // The second argument is a length, not an end. With a start of 2.0 the full 3 seconds
            // reach past the end of the movie, so the range does not cut off its last frames.
            reader.SetTimeRange(CMTimeMakeWithSeconds(start, 600), asset->duration);
            std::vector<SampleBuffer> frames;
            // An asset without pictures takes no output. The reader is then not started and the
            // list stays empty.
            if (reader.CanAddOutput())
            {
                reader.AddOutput();
                if (reader.StartReading())
                    while (SampleBuffer frame = reader.CopyNextSampleBuffer())
                        frames.push_back(frame);
            }
            // A null buffer ends the loop whatever its cause, so the status is what tells a
            // completed read from another ending.
            status = reader.GetStatus();
            return frames;
        }

        static BGRA Centre(const MediaFrame& frame)
        {
            // Steps by bytesPerRow rather than by 4 * width, as rows may be padded. In a 160 x 90
            // frame this is row 45, column 80, which lies 45 * bytesPerRow + 320 bytes in.
            const unsigned char* p = frame.pixels.data() + (size_t)(frame.height / 2) * frame.bytesPerRow + (size_t)(frame.width / 2) * 4;
            return { p[0], p[1], p[2], p[3] };
        }
    };
}

TEST_F(MediaMovieTest, AFileTheLibraryHasNoEntryForOpensAsARealMovie)
{
    for (const char* name : { "colours-h264-aac.mp4", "colours-vp8-vorbis.webm" })
    {
        SCOPED_TRACE(name);
        std::shared_ptr<MediaAsset> asset = MediaLibrary::Shared().AssetForURL(FixtureURL(name));
        ASSERT_TRUE(asset->movie);
        EXPECT_TRUE(asset->playable);
        EXPECT_TRUE(asset->keyErrors.empty());
        EXPECT_TRUE(asset->hasVideoTrack);
        EXPECT_EQ(160.0f, asset->naturalWidth);
        EXPECT_EQ(90.0f, asset->naturalHeight);
        // The allowance of 0.02 s is less than one frame at 30 a second (0.033 s), so a length
        // wrong by a whole frame fails.
        EXPECT_NEAR(3.0, CMTimeGetSeconds(asset->duration), 0.02);
        EXPECT_EQ(1u, asset->audioTrackIDs.size());
        EXPECT_EQ(FixtureURL(name).text, asset->url.text);
    }
    // The sound-only movie must be playable although it has no video track, which shows that the
    // two flags are independent.
    std::shared_ptr<MediaAsset> sound = MediaLibrary::Shared().AssetForURL(FixtureURL("tone-only-aac.mp4"));
    EXPECT_TRUE(sound->playable);
    EXPECT_FALSE(sound->hasVideoTrack);
    EXPECT_EQ(1u, sound->audioTrackIDs.size());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(s_Lines.empty()) << s_Lines.front();
}

TEST_F(MediaMovieTest, TheLibraryEntryComesFirstEvenForAFileThatExists)
{
    const MediaURL url = FixtureURL("colours-h264-aac.mp4");
    // Has no movie behind it, so a null movie on the asset that comes back proves that the entry
    // was used and the file was not opened.
    std::shared_ptr<MediaAsset> crafted = std::make_shared<MediaAsset>();
    crafted->naturalWidth = 4;
    crafted->naturalHeight = 2;
    crafted->duration = CMTimeMake(1, 1);
    MediaLibrary::Shared().Add(url.text, crafted);
    std::shared_ptr<MediaAsset> asset = MediaLibrary::Shared().AssetForURL(url);
    EXPECT_FALSE(asset->movie);
    EXPECT_EQ(4.0f, asset->naturalWidth);
    // The crafted asset was added without a URL of its own, so the text found here was filled in
    // by the library.
    EXPECT_EQ(url.text, asset->url.text);
}

TEST_F(MediaMovieTest, TheReaderHandsOutEachFrameAtItsTimeInItsColour)
{
    for (const char* name : { "colours-h264-aac.mp4", "colours-vp8-vorbis.webm" })
    {
        SCOPED_TRACE(name);
        std::shared_ptr<MediaAsset> asset = MediaLibrary::Shared().AssetForURL(FixtureURL(name));
        int status = 0;
        const std::vector<SampleBuffer> frames = ReadAll(asset, 0.0, status);
        EXPECT_EQ(kAssetReaderCompleted, status);
        // Three seconds at 30 frames a second. An assertion rather than an expectation, because
        // the checks below derive each frame's time from its index.
        ASSERT_EQ(90u, frames.size());
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const MediaFrame& frame = *frames[i];
            ASSERT_EQ(160, frame.width);
            ASSERT_EQ(90, frame.height);
            ASSERT_GE(frame.bytesPerRow, 4 * frame.width);
            const double seconds = CMTimeGetSeconds(frame.presentationTime);
            // The allowance covers timestamps kept in whole milliseconds, such as 0.033 for frame
            // 1 instead of 0.0333, and is far below the 0.033 s between frames.
            EXPECT_NEAR(i / 30.0, seconds, 0.004) << "frame " << i;
            EXPECT_TRUE(Near(Centre(frame), ColourAt(seconds))) << "frame " << i;
        }
        // From a time range's start: the frame showing then comes first.
        const std::vector<SampleBuffer> late = ReadAll(asset, 2.0, status);
        ASSERT_FALSE(late.empty());
        // The frame showing at 2.0 may have begun up to one frame earlier, hence the allowance of
        // a whole frame.
        EXPECT_NEAR(2.0, CMTimeGetSeconds(late.front()->presentationTime), 1.0 / 30.0);
        // The last frame, number 89, lies at about 2.967 s and is expected to have the colour of
        // 2.9 s still.
        EXPECT_TRUE(Near(Centre(*late.back()), ColourAt(2.9)));
    }
    // A movie without pictures has no reader output.
    int status = 0;
    EXPECT_TRUE(ReadAll(MediaLibrary::Shared().AssetForURL(FixtureURL("tone-only-aac.mp4")), 0.0, status).empty());
    EXPECT_TRUE(s_Lines.empty()) << s_Lines.front();
}

TEST_F(MediaMovieTest, TheFrameSizeLimitKeepsALargerMovieOut)
{
    // The limit is copied into the movie as it is opened, so it has to be in place before
    // AssetForURL. It is put back right after, ahead of the checks, because it holds for the whole
    // process.
    SetMovieFrameSizeLimit(100);
    std::shared_ptr<MediaAsset> asset = MediaLibrary::Shared().AssetForURL(FixtureURL("colours-h264-aac.mp4"));
    SetMovieFrameSizeLimit(8192);
    EXPECT_FALSE(asset->playable);
    const std::string error = asset->keyErrors["tracks"];
    EXPECT_NE(std::string::npos, error.find("160 x 90")) << error;
    EXPECT_NE(std::string::npos, error.find("100 x 100")) << error;
    // A device limit above the layer's own is cut down to 8192.
    SetMovieFrameSizeLimit(100000);
    EXPECT_EQ(8192, GetMovieFrameSizeLimit());
    SetMovieFrameSizeLimit(8192);
}

TEST_F(MediaMovieTest, BadFilesFailWithOneLineNamingTheMovieAndTheReason)
{
    const std::vector<unsigned char> movie = ReadFixture("colours-h264-aac.mp4");
    ASSERT_FALSE(movie.empty());
    std::vector<unsigned char> wide = movie;
    // The sample entry's width (16 bits, 28 bytes after its four-character code, which six zero
    // bytes and data reference 1 follow) made 9000.
    const unsigned char avc1[] = { 'a', 'v', 'c', '1', 0, 0, 0, 0, 0, 0, 0, 1 };
    // The search includes the bytes that follow the code, because the same four letters can also
    // stand elsewhere in the file, for instance among the brands in its header.
    const auto entry = std::search(wide.begin(), wide.end(), std::begin(avc1), std::end(avc1));
    ASSERT_NE(wide.end(), entry);
    const size_t at = (size_t)(entry - wide.begin()) + 28;
    // MP4 stores numbers with the high byte first: 9000 is 0x2328, so 0x23 goes before 0x28. The
    // value lies above the 8192 limit, while the height stays at 90.
    wide[at] = 9000 >> 8;
    wide[at + 1] = 9000 & 0xff;
    // Computed from the index rather than drawn at random, so each run tests the same bytes.
    std::vector<unsigned char> garbage(4096);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = (unsigned char)(i * 7919u >> 3);
    const std::string fixture = FixturePath("colours-h264-aac.mp4");

    struct Case { std::string name; std::string path; const char* reason; };
    // Each reason is a piece of text to be found in the messages, not the whole message. The
    // playlist and the concat list both name a fixture that plays on its own, so these cases show
    // that a text file pointing at a movie is refused rather than followed.
    const Case cases[] = {
        { "missing", "/no/such/movie.mp4", "The requested URL was not found on this server." },
        { "folder", ::testing::TempDir(), "is a folder, not a movie file" },
        { "pipe", MakePipe("pipe.mp4"), "is a pipe, not a movie file" },
        { "empty", WriteFile("empty.mp4", {}), "not a movie" },
        { "garbage", WriteFile("garbage.mp4", garbage), "not a movie" },
        { "text", WriteText("text.mp4", "This is not a movie at all.\n"), "not a movie" },
        { "header cut", WriteFile("header-cut.mp4", std::vector<unsigned char>(movie.begin(), movie.begin() + 600)), "" },
        { "too wide", WriteFile("wide.mp4", wide), "9000 x 90" },
        { "unknown codec", FixturePath("unknown-codec-mjpeg.mkv"), "mjpeg" },
        { "playlist", WriteText("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + fixture + "\n#EXT-X-ENDLIST\n"), "not a movie" },
        { "concat", WriteText("list.ffconcat", "ffconcat version 1.0\nfile '" + fixture + "'\n"), "not a movie" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the count of one below belongs to this file alone.
        s_Lines.clear();
        const MediaURL url = MediaURL::FileURLWithPath(c.path);
        std::shared_ptr<MediaAsset> asset = MediaLibrary::Shared().AssetForURL(url);
        EXPECT_FALSE(asset->playable);
        EXPECT_FALSE(asset->movie);
        // Checked before the key is read, since operator[] would add an empty entry for a missing
        // key and hide its absence.
        ASSERT_EQ(1u, asset->keyErrors.count("tracks"));
        const std::string& error = asset->keyErrors["tracks"];
        // A missing file has a fixed text under its key, without the usual opening words. Its log
        // line gives the demuxer's own reason instead, which is why the last check of the loop
        // looks for other words in that case.
        if (c.path.find("/no/such") == std::string::npos)
        {
            EXPECT_EQ(0u, error.find("The movie cannot be played: ")) << error;
        }
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        ASSERT_EQ(1u, s_Lines.size());
        EXPECT_EQ(0u, s_Lines[0].find("error: The movie " + url.text + " cannot be played: ")) << s_Lines[0];
        EXPECT_NE(std::string::npos, s_Lines[0].find(c.name == "missing" ? "there is no file at" : c.reason)) << s_Lines[0];
    }
}

TEST_F(MediaMovieTest, ACutMovieEndsEarlyWithOneLine)
{
    const std::vector<unsigned char> movie = ReadFixture("colours-h264-aac.mp4");
    // Half the file is enough for the movie to open, unlike the 600 bytes of the header cut case
    // above, so the loss shows only while reading.
    const std::string path = WriteFile("cut.mp4", std::vector<unsigned char>(movie.begin(), movie.begin() + movie.size() / 2));
    std::shared_ptr<MediaAsset> asset = MediaLibrary::Shared().AssetForURL(MediaURL::FileURLWithPath(path));
    ASSERT_TRUE(asset->playable);
    int status = 0;
    const std::vector<SampleBuffer> frames = ReadAll(asset, 0.0, status);
    // A cut file counts as completed: the missing part is reported as a warning, not as a failure
    // of the reader.
    EXPECT_EQ(kAssetReaderCompleted, status);
    // The bounds are wide because bytes are not spread evenly over frames. They demand clearly
    // more than nothing and clearly fewer than the full 90.
    EXPECT_GT(frames.size(), 10u);
    EXPECT_LT(frames.size(), 80u);
    ASSERT_EQ(1u, s_Lines.size());
    EXPECT_EQ(0u, s_Lines[0].find("warning: The movie file://" + path + " plays only in part: it ends early")) << s_Lines[0];
}

TEST_F(MediaMovieTest, OnTheSteppedClockEachStepShowsItsFrame)
{
    // The player's time is the platform clock's, which the stepped clock moves a frame a step: the
    // frame for a step's time is the movie's frame of that number.
    std::shared_ptr<MediaAsset> asset = MediaLibrary::Shared().AssetForURL(FixtureURL("colours-h264-aac.mp4"));
    std::shared_ptr<PlayerItem> item = std::make_shared<PlayerItem>(asset);
    MediaPlayer player(item);
    std::string error;
    AssetReader reader(asset, error);
    reader.AddOutput();
    ASSERT_TRUE(reader.StartReading());
    // Taken before Play, so that step 0 is the moment at which playback starts.
    const double start = GetClockSeconds();
    player.Play();
    SampleBuffer shown = reader.CopyNextSampleBuffer(), next = reader.CopyNextSampleBuffer();
    // Goes from 0 to 77 in sevens. The last step lies at about 2.57 s, well within the three
    // seconds of the movie.
    for (int step = 0; step < 80; step += 7)
    {
        // Computed from the start each time instead of added up, so rounding does not build up
        // over the steps.
        SetManualClock(start + step / 30.0);
        const CMTime now = player.GetCurrentTime();
        // Takes each frame that is due and keeps the last. At step 7 frames 1 to 7 are taken in
        // turn and frame 8 waits in next. Equality counts as due, since a frame is shown from its
        // own time on.
        while (next && CMTimeCompare(next->presentationTime, now) <= 0)
        {
            shown = next;
            next = reader.CopyNextSampleBuffer();
        }
        ASSERT_TRUE(shown);
        // The allowance is a small part of the 0.033 s between frames, so showing the neighbouring
        // frame fails.
        EXPECT_NEAR(step / 30.0, CMTimeGetSeconds(shown->presentationTime), 0.002) << "step " << step;
        EXPECT_TRUE(Near(Centre(*shown), ColourAt(step / 30.0))) << "step " << step;
    }
}
