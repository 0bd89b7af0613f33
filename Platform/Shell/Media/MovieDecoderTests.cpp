/*
 * Tests run MovieInput and MovieDecoder on real fixture files, on movies held in memory and on
 * movies made on the spot. A decoder is started on a source, then pulled with NextFrame or
 * ReadAudio until it ends, and what comes out is compared with the colour or tone the support
 * helpers expect at that time. Waits of up to 10 seconds keep a stuck worker from hanging the run.
 * Several tests call Start again on a decoder in use, so they also rely on a restart replacing the
 * earlier run.
 */
#include "Platform/Shell/Media/MovieDecoder.h"
#include "Platform/Shell/Media/FrameConverter.h"
#include "Platform/Shell/Media/MovieTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <thread>

using namespace Platform::Media;
using namespace MovieTesting;

namespace
{
    // Two containers with different codecs for both tracks, so that what holds for one format is
    // checked on the other as well.
    const char* const kAVMovies[] = { "colours-h264-aac.mp4", "colours-vp8-vorbis.webm" };

    std::shared_ptr<MovieSource> Fixture(const std::string& name)
    {
        return MovieSource::ForPath(FixturePath(name), name);
    }

    MovieDecoder::Settings VideoSettings()
    {
        MovieDecoder::Settings settings;
        settings.track = MovieDecoder::kVideoTrack;
        return settings;
    }

    MovieDecoder::Settings AudioSettings()
    {
        MovieDecoder::Settings settings;
        settings.track = MovieDecoder::kAudioTrack;
        settings.audioSampleRate = 44100;
        settings.audioChannels = 2;
        return settings;
    }

    // Pulls until the answer is anything but a frame. A failure or a wait that runs out ends the
    // list just as the movie's end does, so a caller must check the count or HasEnded to tell them
    // apart.
    std::vector<DecodedFrame> AllFrames(MovieDecoder& decoder)
    {
        std::vector<DecodedFrame> frames;
        DecodedFrame frame;
        while (decoder.NextFrame(frame, 10.0) == MovieDecoder::kGotFrame)
            frames.push_back(std::move(frame));
        return frames;
    }

    // Gives interleaved stereo at the rate and channels of AudioSettings: 0.5 s makes 22050
    // frames, or 44100 floats. The count ReadAudio answers is not looked at; missing sound is
    // silence, and the callers' tone checks would fail on it.
    std::vector<float> AudioAt(MovieDecoder& decoder, double seconds, double length)
    {
        std::vector<float> samples((size_t)(length * 44100) * 2);
        decoder.ReadAudio(samples.data(), samples.size() / 2, (long long)(seconds * 44100), 10.0);
        return samples;
    }
}

TEST(MovieInput, OpensEachFixtureWithItsDurationSizeAndTracks)
{
    struct Case { const char* name; double duration; bool video; bool audio; };
    const Case cases[] = {
        { "colours-h264-aac.mp4", 3.0, true, true },
        { "colours-vp8-vorbis.webm", 3.0, true, true },
        { "video-only-h264.mp4", 2.0, true, false },
        { "tone-only-aac.mp4", 2.0, false, true },
        { "flash-640x360-h264-aac.mp4", 10.0, true, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MovieInput input;
        std::string error;
        ASSERT_TRUE(input.Open(*Fixture(c.name), MovieLimits(), error)) << error;
        const MovieInfo& info = input.GetInfo();
        EXPECT_NEAR(info.durationSeconds, c.duration, 0.05);
        // A stream index below zero means that the movie has no such track.
        EXPECT_EQ(info.videoStream >= 0, c.video);
        EXPECT_EQ(info.audioStream >= 0, c.audio);
        EXPECT_EQ(info.audioTrackIDs.size(), c.audio ? 1u : 0u);
        if (c.video)
        {
            // The expected size follows from the fixture's name: only the one with 640x360 in it
            // differs from 160 x 90.
            const bool big = std::string(c.name).find("640x360") != std::string::npos;
            EXPECT_EQ(info.width, big ? 640 : 160);
            EXPECT_EQ(info.height, big ? 360 : 90);
            EXPECT_NEAR(info.frameRate, 30.0, 0.01);
        }
        if (c.audio)
        {
            EXPECT_EQ(info.sampleRate, 44100);
            EXPECT_EQ(info.channels, 2);
        }
    }
}

TEST(MovieDecoder, VideoFramesComeAtTheirTimesInTheirColours)
{
    for (const char* name : kAVMovies)
    {
        SCOPED_TRACE(name);
        MovieDecoder decoder;
        decoder.Start(Fixture(name), VideoSettings());
        const std::vector<DecodedFrame> frames = AllFrames(decoder);
        EXPECT_FALSE(decoder.HasFailed()) << decoder.GetError();
        EXPECT_TRUE(decoder.HasEnded());
        // HasEnded alone would also hold for a movie that was cut short; an empty warning shows
        // that decoding got to the real end.
        EXPECT_TRUE(decoder.GetWarning().empty()) << decoder.GetWarning();
        // 3 seconds at 30 frames a second. A lost last frame, as when a decoder is not drained at
        // the end, would show here as 89.
        ASSERT_EQ(frames.size(), 90u);
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const DecodedFrame& frame = frames[i];
            ASSERT_EQ(frame.width, 160);
            ASSERT_EQ(frame.height, 90);
            ASSERT_EQ(frame.bytesPerRow, 640);
            // 160 pixels of 4 bytes make a row of 640, and 90 rows make 57600 bytes; the
            // converter's tail comes on top.
            ASSERT_EQ(frame.pixels.size(), 640u * 90u + kFrameTailBytes);
            ASSERT_TRUE(FrameCanaryIntact(frame));
            // WebM keeps times in milliseconds.
            EXPECT_NEAR(frame.seconds, i / 30.0, 0.004) << "frame " << i;
            const BGRA pixel = CentrePixel(frame);
            // The colour is looked up by the frame's own time, not by its index, so a right
            // picture with a wrong time fails too.
            const BGRA want = ColourAt(frame.seconds);
            EXPECT_TRUE(Near(pixel, want)) << "frame " << i << ": " << pixel.b << "," << pixel.g << "," << pixel.r << "," << pixel.a;
        }
    }
}

TEST(MovieDecoder, SoundComesAtItsTimesWithItsTones)
{
    for (const char* name : { "colours-h264-aac.mp4", "colours-vp8-vorbis.webm", "tone-only-aac.mp4" })
    {
        SCOPED_TRACE(name);
        MovieDecoder decoder;
        decoder.Start(Fixture(name), AudioSettings());
        const double seconds = std::string(name).find("tone-only") != std::string::npos ? 2.0 : 3.0;
        // Reads at 0.2, 1.2 and 2.2 s, each 0.5 s long. For the 2 s fixture the loop stops after
        // 1.2, since 2.2 lies past its end.
        for (double at = 0.2; at < seconds; at += 1.0)
        {
            const std::vector<float> samples = AudioAt(decoder, at, 0.5);
            EXPECT_NEAR(Frequency(samples, 2, 44100), ToneAt(at), 3.0) << "at " << at;
            EXPECT_NEAR(Peak(samples), 0.5f, 0.06f) << "at " << at;
        }
        EXPECT_FALSE(decoder.HasFailed()) << decoder.GetError();
    }
}

TEST(MovieDecoder, SeekingGoesOnFromTheFrameShowingAtTheTarget)
{
    for (const char* name : kAVMovies)
    {
        SCOPED_TRACE(name);
        MovieDecoder decoder;
        decoder.Start(Fixture(name), VideoSettings());
        DecodedFrame frame;
        ASSERT_EQ(decoder.NextFrame(frame, 10.0), MovieDecoder::kGotFrame);
        EXPECT_NEAR(frame.seconds, 0.0, 0.004);
        // The targets run forwards and then backwards. 2.5 falls exactly on frame 75, while 1.02
        // falls between frame 30 (1.0) and frame 31 (1.033).
        for (double target : { 2.5, 1.02, 0.0 })
        {
            decoder.Seek(target);
            ASSERT_EQ(decoder.NextFrame(frame, 10.0), MovieDecoder::kGotFrame);
            EXPECT_LE(frame.seconds, target + 0.004);
            // With the line above, this leaves one frame: for 1.02 the time must lie above 0.983
            // and at most at 1.024, so 1.0 passes while 0.967 and 1.033 do not.
            EXPECT_GT(frame.seconds, target - 1.0 / 30.0 - 0.004);
            EXPECT_TRUE(Near(CentrePixel(frame), ColourAt(frame.seconds)));
        }
        MovieDecoder::Settings late = VideoSettings();
        late.startSeconds = 2.0;
        // Starting at 2.0 must behave as a seek to 2.0 does, here on a decoder that still has an
        // earlier run.
        decoder.Start(Fixture(name), late);
        ASSERT_EQ(decoder.NextFrame(frame, 10.0), MovieDecoder::kGotFrame);
        EXPECT_LE(frame.seconds, 2.0 + 0.004);
        EXPECT_GT(frame.seconds, 2.0 - 1.0 / 30.0);
        const std::vector<DecodedFrame> rest = AllFrames(decoder);
        ASSERT_FALSE(rest.empty());
        // The frame after the first one is its direct neighbour: nothing is skipped or given twice
        // after the start.
        EXPECT_NEAR(rest.front().seconds - frame.seconds, 1.0 / 30.0, 0.004);
        // Frames count from 0, so the last of 90 stands at 89/30, about 2.967 s.
        EXPECT_NEAR(rest.back().seconds, 89.0 / 30.0, 0.004);
    }

    MovieDecoder sound;
    sound.Start(Fixture("colours-h264-aac.mp4"), AudioSettings());
    AudioAt(sound, 0.0, 0.2);
    sound.Seek(2.2);
    EXPECT_NEAR(Frequency(AudioAt(sound, 2.2, 0.5), 2, 44100), 880.0, 3.0);
    // This seek goes back behind the position of the latest read, so sound before that position
    // has to be decoded and kept again.
    sound.Seek(1.1);
    EXPECT_NEAR(Frequency(AudioAt(sound, 1.1, 0.5), 2, 44100), 660.0, 3.0);
}

TEST(MovieDecoder, KeepsOnlyASmallQueueAhead)
{
    MovieDecoder::Settings settings = VideoSettings();
    settings.videoQueueFrames = 3;
    MovieDecoder decoder;
    decoder.Start(Fixture("colours-h264-aac.mp4"), settings);
    ASSERT_TRUE(decoder.WaitOpened(10.0));
    DecodedFrame frame;
    ASSERT_EQ(decoder.NextFrame(frame, 10.0), MovieDecoder::kGotFrame);
    // The worker stops when three frames wait, however long it is given; they come in order.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(decoder.QueuedFrames(), 3u);
    // Frame 0 was taken above, so the next three are frames 1 to 3; a queue that dropped old
    // frames to make room would skip ahead here.
    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_EQ(decoder.NextFrame(frame, 10.0), MovieDecoder::kGotFrame);
        EXPECT_NEAR(frame.seconds, i / 30.0, 0.004);
    }
    // Only 4 of the 90 frames have been taken, and the small queue keeps the worker from running
    // to the end.
    EXPECT_FALSE(decoder.HasEnded());

    // Frames beyond the byte limit: one waits at a time.
    settings.videoQueueFrames = 8;
    // Any frame is larger than one byte, yet one must still be let in, or decoding would never go
    // on.
    settings.videoQueueBytes = 1;
    decoder.Start(Fixture("colours-h264-aac.mp4"), settings);
    ASSERT_EQ(decoder.NextFrame(frame, 10.0), MovieDecoder::kGotFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(decoder.QueuedFrames(), 1u);
    // The 1 is the frame taken before the pause; together they make the whole movie, so the tight
    // limit delays frames but loses none.
    EXPECT_EQ(90u, AllFrames(decoder).size() + 1);
}

TEST(MovieDecoder, AMovieInMemoryDecodesAsFromItsFile)
{
    // The same source serves the MovieInput and the decoder below, each of which opens it for
    // itself.
    const std::shared_ptr<MovieSource> source = MovieSource::ForBytes(ReadFixture("colours-vp8-vorbis.webm"), "in memory");
    MovieInput input;
    std::string error;
    ASSERT_TRUE(input.Open(*source, MovieLimits(), error)) << error;
    EXPECT_EQ(160, input.GetInfo().width);
    MovieDecoder decoder;
    decoder.Start(source, VideoSettings());
    EXPECT_EQ(90u, AllFrames(decoder).size());
    // Bytes that are no movie, or a list naming other files, open nothing.
    for (const char* text : { "", "#EXTM3U\n#EXTINF:3,\n/etc/hostname\n", "ffconcat version 1.0\nfile '/etc/hostname'\n" })
    {
        const std::string bytes = text;
        MovieInput other;
        EXPECT_FALSE(other.Open(*MovieSource::ForBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()), "text"), MovieLimits(), error));
        // A position of 0 means the error starts with this text, so the refusal is about the
        // container and not some later step.
        EXPECT_EQ(0u, error.find("it is not a movie in a supported container")) << error;
    }
}

TEST(MovieDecoder, ATurnedMovieComesUprightAtItsNaturalSize)
{
    // Upright: red above lime above blue, a white square in the top left corner.
    const std::string upright = "color=c=red:s=96x160:r=30,drawbox=x=0:y=53:w=96:h=54:color=lime:t=fill,"
                                "drawbox=x=0:y=107:w=96:h=53:color=blue:t=fill,drawbox=x=0:y=0:w=24:h=24:color=white:t=fill";
    struct Case { int counterClockwise; int rotation; };
    // The movie is made with a counterclockwise angle, while MovieInfo answers a clockwise one
    // from 0 to 359: 90 becomes 360 - 90 = 270, and -90 becomes 90.
    for (const Case& c : { Case { 90, 270 }, Case { -90, 90 }, Case { 180, 180 } })
    {
        SCOPED_TRACE(c.counterClockwise);
        // The rotation is part of the name, so each case writes a file of its own.
        const std::string path = ::testing::TempDir() + "turned-" + std::to_string(c.rotation) + ".mp4";
        ASSERT_TRUE(MakeTurnedMovie(path, upright, c.counterClockwise, 0.5));
        const std::shared_ptr<MovieSource> source = MovieSource::ForPath(path, "turned");
        MovieInput input;
        std::string error;
        ASSERT_TRUE(input.Open(*source, MovieLimits(), error)) << error;
        EXPECT_EQ(c.rotation, input.GetInfo().rotation);
        EXPECT_EQ(96, input.GetInfo().width);
        EXPECT_EQ(160, input.GetInfo().height);
        MovieDecoder decoder;
        decoder.Start(source, VideoSettings());
        DecodedFrame frame;
        ASSERT_EQ(MovieDecoder::kGotFrame, decoder.NextFrame(frame, 10.0)) << decoder.GetError();
        ASSERT_EQ(96, frame.width);
        ASSERT_EQ(160, frame.height);
        EXPECT_TRUE(FrameCanaryIntact(frame));
        // Finds a pixel by the frame's own row length, which need not be taken as width times 4,
        // and reads its four bytes in BGRA order.
        const auto at = [&frame](int x, int y) {
            const unsigned char* p = frame.pixels.data() + (size_t)y * frame.bytesPerRow + (size_t)x * 4;
            return BGRA { p[0], p[1], p[2], p[3] };
        };
        // The points lie well inside the bands (red to row 52, lime from 53 to 106, blue from
        // 107), away from edges that lossy coding blurs. The white corner tells a right turn from
        // a mirrored or opposite one: upside down, white would be at the bottom right.
        const struct { int x, y; BGRA colour; const char* what; } spots[] = {
            { 8, 8, { 255, 255, 255, 255 }, "the white square, top left" }, { 88, 8, { 0, 0, 255, 255 }, "red, top right" },
            { 48, 30, { 0, 0, 255, 255 }, "red above" }, { 48, 80, { 0, 255, 0, 255 }, "lime in the middle" },
            { 48, 140, { 255, 0, 0, 255 }, "blue below" }, { 88, 152, { 255, 0, 0, 255 }, "blue, bottom right" } };
        for (const auto& spot : spots)
        {
            const BGRA p = at(spot.x, spot.y);
            EXPECT_TRUE(Near(p, spot.colour, 16)) << spot.what << ": " << p.b << "," << p.g << "," << p.r << "," << p.a;
        }
    }
}

TEST(MovieInput, AFrameOfMorePixelsThanTheLimitIsRefusedBeforeItIsDecoded)
{
    MovieLimits limits;
    // Exactly the fixture's 14400 pixels, which must pass: the limit is the largest size allowed.
    // One less, below, must refuse the same file.
    limits.maxPixels = 160 * 90;
    MovieInput input;
    std::string error;
    EXPECT_TRUE(input.Open(*Fixture("colours-h264-aac.mp4"), limits, error)) << error;
    limits.maxPixels = 160 * 90 - 1;
    EXPECT_FALSE(input.Open(*Fixture("colours-h264-aac.mp4"), limits, error));
    EXPECT_EQ("its frames (160 x 90) are larger than 14399 pixels, the most a movie's frame may have", error);

    // A container that claims 16 x 16 for the fixture's 160 x 90 pictures: the decoder's own limit
    // refuses them, and no frame comes.
    std::vector<unsigned char> movie = ReadFixture("colours-h264-aac.mp4");
    // The length is given because the text holds zero bytes, at the first of which the string
    // would otherwise end.
    const std::string entry("avc1\0\0\0\0\0\0\0\1", 12);
    const auto at = std::search(movie.begin(), movie.end(), entry.begin(), entry.end());
    ASSERT_NE(movie.end(), at);
    // In an MP4 video sample entry the width follows the type (4 bytes), the 8 bytes matched with
    // it and 16 more: 4 + 8 + 16 = 28. Width and height are 16-bit numbers, high byte first.
    const size_t size = (size_t)(at - movie.begin()) + 28;
    movie[size] = 0, movie[size + 1] = 16, movie[size + 2] = 0, movie[size + 3] = 16;
    // Lets the claimed 16 x 16 = 256 pixels through but not the real 14400, so the check made on
    // opening cannot be what stops the movie.
    limits.maxPixels = 1000;
    const std::shared_ptr<MovieSource> lying = MovieSource::ForBytes(movie, "lying");
    MovieDecoder::Settings settings = VideoSettings();
    settings.limits = limits;
    MovieDecoder decoder;
    decoder.Start(lying, settings);
    DecodedFrame frame;
    EXPECT_NE(MovieDecoder::kGotFrame, decoder.NextFrame(frame, 10.0));
    // Without this, a wait that merely ran out would pass the check above.
    EXPECT_TRUE(decoder.HasFailed() || decoder.HasEnded());
}
