#pragma once

#include "Platform/Shell/Media/MovieDecoder.h"
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The movie fixtures (Testing/Movies, made by its make-movies) and what the tests look for in them.
namespace MovieTesting
{
    inline std::string FixturePath(const std::string& name)
    {
        const char* source = std::getenv("KESTO_SOURCE_DIR");
        return std::string(source != nullptr ? source : ".") + "/Testing/Movies/" + name;
    }

    // Runs the ffmpeg command-line tool (tools/install-deps installs it) with the arguments and the
    // output path last; false when it failed, with its output on standard error.
    inline bool RunFFmpeg(const std::string& arguments, const std::string& path)
    {
        const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments + " '" + path + "' >&2";
        return std::system(command.c_str()) == 0;
    }

    // A movie of one colour made at test time, `seconds` long at 30 frames a second: H.264 in MP4
    // for even sizes, VP9 in WebM (which takes odd ones) when `vp9`, in the pixel format. The
    // picture is made at the next even size and cut, so that an odd last column and row keep the
    // colour's chroma.
    inline bool MakeColourMovie(const std::string& path, int width, int height, const char* colour, double seconds, bool vp9,
        const char* pixelFormat = "yuv420p")
    {
        const std::string source = "-f lavfi -i 'color=c=" + std::string(colour) + ":s=" + std::to_string((width + 1) / 2 * 2) + "x" +
            std::to_string((height + 1) / 2 * 2) + ":r=30:d=" + std::to_string(seconds) + ",format=" + pixelFormat + ",crop=w=" +
            std::to_string(width) + ":h=" + std::to_string(height) + ":x=0:y=0:exact=1' ";
        return RunFFmpeg(source + (vp9 ? "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -lossless 1" : "-c:v libx264 -preset veryfast -crf 18") +
                " -fflags +bitexact -flags:v +bitexact -map_metadata -1",
            path);
    }

    // A movie whose display matrix stands it upright: the upright picture's filter (lavfi), turned
    // clockwise as a phone stores it, with the "rotate" tag that makes ffmpeg 5.1 write a matrix of
    // `counterClockwise` degrees (90, -90 or 180).
    inline bool MakeTurnedMovie(const std::string& path, const std::string& upright, int counterClockwise, double seconds)
    {
        const char* turn = counterClockwise == 90 ? "transpose=clock" : (counterClockwise == -90 ? "transpose=cclock" : "hflip,vflip");
        const std::string plain = path + ".plain.mp4";
        const std::string tag = counterClockwise == 90 ? "90" : (counterClockwise == -90 ? "270" : "180");
        return RunFFmpeg("-f lavfi -i '" + upright + ",format=rgb24," + turn + "' -t " + std::to_string(seconds) +
                   " -pix_fmt yuv420p -c:v libx264 -preset veryfast -crf 18", plain) &&
            RunFFmpeg("-i '" + plain + "' -c copy -metadata:s:v:0 rotate=" + tag, path);
    }

    inline std::vector<unsigned char> ReadFixture(const std::string& name)
    {
        std::ifstream in(FixturePath(name), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    struct BGRA { int b, g, r, a; };

    // The pixel at the centre of a frame.
    inline BGRA CentrePixel(const Platform::Media::DecodedFrame& frame)
    {
        const unsigned char* p = frame.pixels.data() + (size_t)(frame.height / 2) * frame.bytesPerRow + (size_t)(frame.width / 2) * 4;
        return { p[0], p[1], p[2], p[3] };
    }

    // The colour of the colour movies at a time: red, lime, blue for a second each.
    inline BGRA ColourAt(double seconds)
    {
        if (seconds < 1.0)
            return { 0, 0, 255, 255 };
        if (seconds < 2.0)
            return { 0, 255, 0, 255 };
        return { 255, 0, 0, 255 };
    }

    // Their tone at a time: 440, 660 and 880 Hz.
    inline double ToneAt(double seconds)
    {
        return seconds < 1.0 ? 440.0 : (seconds < 2.0 ? 660.0 : 880.0);
    }

    inline bool Near(const BGRA& a, const BGRA& b, int tolerance = 12)
    {
        return std::abs(a.b - b.b) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.r - b.r) <= tolerance && a.a == b.a;
    }

    // Frequency of one channel of interleaved samples, from its rising zero crossings.
    inline double Frequency(const std::vector<float>& samples, int channels, int rate)
    {
        int crossings = 0;
        size_t first = 0, last = 0;
        const size_t frames = samples.size() / channels;
        for (size_t i = 1; i < frames; ++i)
            if (samples[(i - 1) * channels] < 0.0f && samples[i * channels] >= 0.0f)
            {
                if (crossings == 0)
                    first = i;
                last = i;
                ++crossings;
            }
        return crossings > 1 ? (crossings - 1) * (double)rate / (double)(last - first) : 0.0;
    }

    inline float Peak(const std::vector<float>& samples)
    {
        float peak = 0.0f;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }
}
