// A 640 x 360, 30 fps H.264 movie with AAC sound (Testing/Movies/flash-640x360-h264-aac.mp4, ten
// seconds, a white frame and a 1 kHz beep at each whole second) through the media layer:
// - decode and conversion to BGRA as a share of a core: the CPU time of the whole process over
//   the movie's own ten seconds (the baseline: the time it plays for), best and median of five;
// - sound and picture: the movie played on the stepped clock a frame a step, its frames taken as
//   the player shows them and its sound pulled as the mixer pulls it; each flash's step against
//   its beep's first sample, the largest gap of the ten, in frames;
// - memory while playing above the same process idle (resident set, peak of a run);
// - the real player's peak memory (build/KestoPlayer on the sample's movie variant, headless, a
//   frame a step) with a movie of the most pixels a frame may have, 1920 x 1088, made here with
//   ffmpeg as costly to hold as H.264 allows (High 4:4:4 at 10 bits, 16 reference frames, 16
//   B-frames), and with a movie made at 8192 x 8192, each above the same player idle (it asks for a
//   movie that is not there).
// The full-screen goal (0.35 of a core) also holds the shell's upload and draw, which this leaves
// out: the decode's share is printed against it.
// Goal: decode and conversion at most 0.35 of a core; sound and picture at most 1 frame apart; at most 32 MB above idle;
// the player at most 300 MB above its idle peak with any movie
// Usage: bench_MoviePlayback [build folder] (default: the folder above this program's).
#include "Platform/Shell/Media/MovieDecoder.h"
#include "Platform/Shell/MediaAudio.h"
#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/PlatformClock.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"
#include "bench/PlayerBench.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Platform;

namespace
{
    const double kFrameSeconds = 1.0 / 30.0;

    std::string MoviePath()
    {
        return KESTO_SOURCE_DIR "/Testing/Movies/flash-640x360-h264-aac.mp4";
    }

    double ProcessCPUSeconds()
    {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec * 1e-9;
    }

    double ResidentMB()
    {
        long pages = 0, resident = 0;
        FILE* f = fopen("/proc/self/statm", "r");
        if (f == nullptr)
            return 0.0;
        if (fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(f);
        return resident * (double)sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    // The bench's audio output: one stream, pulled by hand a step at a time.
    struct PulledStream
    {
        MediaAudioPull pull = nullptr;
        void* user = nullptr;
    } s_Stream;

    void* OpenStream(int, MediaAudioPull pull, void* user)
    {
        s_Stream.pull = pull;
        s_Stream.user = user;
        return &s_Stream;
    }
    void SetStreamPaused(void*, bool) {}
    void CloseStream(void*) { s_Stream = PulledStream(); }
    int OutputRate() { return 48000; }
    void MixToNow() {}

    // CPU seconds to decode and convert the first `frames` frames.
    double DecodeCPUSeconds(int frames)
    {
        Media::MovieDecoder decoder;
        Media::MovieDecoder::Settings settings;
        const double start = ProcessCPUSeconds();
        decoder.Start(Media::MovieSource::ForPath(MoviePath(), "bench"), settings);
        Media::DecodedFrame frame;
        for (int i = 0; i < frames && decoder.NextFrame(frame, 30.0) == Media::MovieDecoder::kGotFrame; ++i)
        {
        }
        decoder.Stop();
        return ProcessCPUSeconds() - start;
    }

    bool IsWhite(const MediaFrame& frame)
    {
        const unsigned char* p = frame.pixels.data() + (size_t)(frame.height / 2) * frame.bytesPerRow + (size_t)(frame.width / 2) * 4;
        return p[0] > 230 && p[1] > 230 && p[2] > 230;
    }

    struct PlayFigures
    {
        double worstGapFrames = 0.0;
        int flashes = 0, beeps = 0;
        double peakMB = 0.0;
    };

    // Plays the movie on the manual clock a frame a step: the shown frame's flashes and the
    // pulled sound's beeps, as steps.
    PlayFigures PlayOnTheSteppedClock(int steps)
    {
        PlayFigures figures;
        SetClockKind(ClockKind::kManual);
        const double start = GetClockSeconds();
        std::shared_ptr<MediaAsset> asset = MediaLibrary::Shared().AssetForURL(MediaURL::FileURLWithPath(MoviePath()));
        MediaPlayer player(std::make_shared<PlayerItem>(asset));
        std::string error;
        AssetReader reader(asset, error);
        reader.AddOutput();
        reader.StartReading();
        player.Play();
        const int samplesPerStep = 48000 / 30;
        std::vector<float> pulled((size_t)samplesPerStep * 2);
        std::vector<double> flashes, beeps;
        SampleBuffer shown = reader.CopyNextSampleBuffer(), next = reader.CopyNextSampleBuffer();
        bool wasWhite = false;
        bool wasLoud = false;
        for (int step = 0; step < steps; ++step)
        {
            SetManualClock(start + step * kFrameSeconds);
            const CMTime now = player.GetCurrentTime();
            while (next && CMTimeCompare(next->presentationTime, now) <= 0)
            {
                shown = next;
                next = reader.CopyNextSampleBuffer();
            }
            const bool white = shown && IsWhite(*shown);
            if (white && !wasWhite)
                flashes.push_back(step);
            wasWhite = white;
            if (s_Stream.pull != nullptr)
                s_Stream.pull(s_Stream.user, pulled.data(), (unsigned)samplesPerStep);
            // The beep's first loud sample, as a fraction of a step.
            for (int i = 0; i < samplesPerStep; ++i)
            {
                const bool loud = std::fabs(pulled[(size_t)i * 2]) > 0.1f;
                if (loud && !wasLoud)
                    beeps.push_back(step + (double)i / samplesPerStep);
                if (loud)
                    wasLoud = true;
            }
            // A beep lasts 100 ms: three steps of quiet and it is over.
            if (step % 30 == 10)
                wasLoud = false;
            figures.peakMB = std::max(figures.peakMB, ResidentMB());
            player.Poll();
        }
        figures.flashes = (int)flashes.size();
        figures.beeps = (int)beeps.size();
        for (size_t i = 0; i < std::min(flashes.size(), beeps.size()); ++i)
            figures.worstGapFrames = std::max(figures.worstGapFrames, std::fabs(flashes[i] - beeps[i]));
        if (flashes.size() != beeps.size() || flashes.empty())
            figures.worstGapFrames = 1e9;
        return figures;
    }

    // The sample's movie variant with the movies of the memory runs in its Raw/ folder: the
    // largest frames a movie may have (hostile.mp4) and 8192 x 8192 ones (huge.mp4).
    bool WriteMemoryRunGame(const std::string& build, const std::string& data)
    {
        const std::string seconds = BenchSmokeRun() ? "0.2" : "2";
        const std::string ff = "ffmpeg -hide_banner -loglevel error -nostdin -y ";
        const std::string command = "rm -rf '" + data + "' && '" + build + "/KestoSampleData' '" + data +
            "' -appvariant SamplePlayMovie > /dev/null && ln -s '" + build + "/Data/Managed' '" + data + "/Managed' && mkdir -p '" + data +
            "/Raw' && " + ff + "-f lavfi -i testsrc2=s=1920x1088:r=30:d=" + seconds +
            " -c:v libx264 -preset ultrafast -x264-params ref=16:bframes=16:b-pyramid=normal -pix_fmt yuv444p10le '" + data +
            "/Raw/hostile.mp4' && " + ff + "-f lavfi -i color=c=red:s=8192x8192:r=30 -frames:v 1 -c:v libx264 -preset ultrafast -x264-params threads=1:rc-lookahead=0 "
            "-pix_fmt yuv420p '" +
            data + "/Raw/huge.mp4'";
        return system(command.c_str()) == 0;
    }

    // The player's peak resident memory in MB playing the movie of the Raw/ folder; 0 when it failed.
    double PlayerPeakMB(const std::string& build, const std::string& work, const std::string& movie)
    {
        const std::string frames = std::to_string(BenchCount(75, 10));
        double peak = 0.0;
        const double cpu = RunPlayerForCPUSeconds(build, work,
            { "-datafolder", work + "/Data", "-steppedclock", "30", "-quitafterframes", frames, "-movie", movie, "-moviecontrol", "3",
                "-logfile", work + "/player.log" },
            {}, -1, &peak);
        return cpu >= 0.0 ? peak : 0.0;
    }

    // The player's peaks above its idle one, for the largest frames and for the 8192 x 8192 claim.
    bool MeasurePlayerMemory(const std::string& build, std::vector<double>& largest, std::vector<double>& huge)
    {
        const std::string work =
            std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/kesto-bench-movie-memory-" + std::to_string(getpid());
        if (system(("mkdir -p '" + work + "'").c_str()) != 0 || !WriteMemoryRunGame(build, work + "/Data"))
        {
            fprintf(stderr, "the memory runs' game or movies could not be made\n");
            return false;
        }
        for (int round = 0; round < BenchCount(3, 1); ++round)
        {
            // A started player's child reopens standard output: nothing may wait in its buffer.
            fflush(stdout);
            const double idle = PlayerPeakMB(build, work, "none.mp4");
            const double hostile = PlayerPeakMB(build, work, "hostile.mp4");
            const double claim = PlayerPeakMB(build, work, "huge.mp4");
            if (idle <= 0.0 || hostile <= 0.0 || claim <= 0.0)
                return false;
            printf("round %d: the player's peak idle %.1f MB, with the largest frames %.1f MB, with the 8192 x 8192 movie %.1f MB\n", round,
                idle, hostile, claim);
            largest.push_back(hostile - idle);
            huge.push_back(claim - idle);
        }
        return system(("rm -rf '" + work + "'").c_str()) == 0;
    }
}

int main(int argc, char** argv)
{
    SetMediaAudioOutput({ &OpenStream, &SetStreamPaused, &CloseStream, &OutputRate, &MixToNow });
    const int rounds = BenchCount(5, 1);
    const int frames = BenchCount(300, 10);
    const double movieSeconds = frames * kFrameSeconds;

    std::vector<double> shares;
    for (int round = 0; round < rounds; ++round)
        shares.push_back(DecodeCPUSeconds(frames) / movieSeconds);
    printf("decode and conversion of %d frames of 640 x 360: %.1f ms of CPU a frame (best)\n", frames,
        *std::min_element(shares.begin(), shares.end()) * kFrameSeconds * 1000.0);
    PrintBenchGoal("decode and conversion, share of a core", shares, AtMost(0.35));

    const double idleMB = ResidentMB();
    std::vector<double> gaps, memory;
    for (int round = 0; round < BenchCount(3, 1); ++round)
    {
        const PlayFigures figures = PlayOnTheSteppedClock(frames);
        printf("round %d: %d flashes, %d beeps, worst gap %.2f frames, peak %.1f MB (idle %.1f MB)\n", round, figures.flashes, figures.beeps,
            figures.worstGapFrames, figures.peakMB, idleMB);
        gaps.push_back(figures.worstGapFrames);
        memory.push_back(figures.peakMB - idleMB);
    }
    PrintBenchGoal("sound and picture apart, frames", gaps, AtMost(1.0));
    PrintBenchGoal("memory while playing above idle", memory, AtMost(32.0, " MB"), "%.1f");
    ResetMediaAudioOutput();

    std::vector<double> largest, huge;
    if (!MeasurePlayerMemory(PlayerBenchBuildFolder(argc, argv), largest, huge))
        return 1;
    PrintBenchGoal("the player above its idle peak, frames of 1920 x 1088", largest, AtMost(300.0, " MB"), "%.1f");
    PrintBenchGoal("the player above its idle peak, a movie of 8192 x 8192", huge, AtMost(300.0, " MB"), "%.1f");
    return 0;
}
