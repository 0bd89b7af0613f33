/*
 * Prepares a game folder for a movie run, then judges what the run left behind: its log text and
 * its recorded sound. Nothing here asserts; outcomes come back as values. The two functions that
 * return a problem text use the empty string for success, while WriteMovieGame uses it for
 * failure. ReadWavChannel fills the samples and the rate, which ToneOf and LevelOf then measure
 * over a window given in seconds.
 */
#include "Classes/MovieEndToEndTestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace MovieEndToEnd
{
    std::string Env(const char* name, const char* fallback)
    {
        const char* value = getenv(name);
        // A variable that is set but empty counts as unset, so the fallback applies then too.
        return value != nullptr && value[0] != '\0' ? value : fallback;
    }

    std::string WriteMovieGame(const std::string& name)
    {
        const std::string build = Env("KESTO_BUILD_DIR", ".");
        const std::string folder = ::testing::TempDir() + name + "/Data";
        // The && chain stops at the first step that fails and passes its status on. The old folder
        // goes first, because ln -s onto a link left by an earlier run would not replace it.
        // Managed is linked, not copied, so the run uses the build's own directory.
        const std::string command = "rm -rf '" + folder + "' && '" + build + "/KestoSampleData' '" + folder +
            "' -appvariant SamplePlayMovie > /dev/null && ln -s '" + build + "/Data/Managed' '" + folder + "/Managed' && mkdir -p '" +
            folder + "/Raw'";
        return system(command.c_str()) == 0 ? folder : "";
    }

    std::string FixturePath(const char* name)
    {
        return Env("KESTO_SOURCE_DIR", ".") + "/Testing/Movies/" + name;
    }

    std::string ReadFixture(const char* name)
    {
        // Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an
        // empty string.
        std::ifstream in(FixturePath(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string MovieLineProblem(const std::string& log, const std::string& url, const std::string& line, size_t from, size_t to)
    {
        // The trailing space ends the URL, so a log line about "a.mp4x" is not counted for
        // "a.mp4".
        const std::string named = "The movie " + url + " ";
        size_t lines = 0;
        for (size_t at = log.find(named); at != std::string::npos; at = log.find(named, at + named.size()))
            ++lines;
        const size_t at = log.find(named);
        if (line.empty())
            return lines == 0 ? "" : "the log names the movie: " + log.substr(at, 200);
        if (lines != 1)
            return "the log names the movie " + std::to_string(lines) + " times, not once";
        // Without a newline after the match, find gives npos and the count stays larger than what
        // is left, so substr simply runs to the end of the log.
        const std::string said = log.substr(at + named.size(), log.find('\n', at) - at - named.size());
        // Being found at 0 makes this a prefix test: the caller can give just the beginning of the
        // expected text.
        if (said.find(line) != 0)
            return "the movie's line is \"" + said + "\", not \"" + line + "...\"";
        if (at < from || at > to)
            return "the movie's line is not between the ask and the engine's next frame";
        return "";
    }

    std::string ReadWavChannel(const std::string& path, int& rate, std::basic_string<short>& samples)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
            return "no WAV file at " + path;
        // WAV numbers are little-endian: the bytes 44 AC (hex) read as 0xAC44, or 44100. Going
        // through unsigned char keeps bytes above 127 from being sign-extended.
        auto u16 = [&bytes](size_t at) { return (unsigned)(unsigned char)bytes[at] | (unsigned)(unsigned char)bytes[at + 1] << 8; };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        int channels = 0, bits = 0;
        for (size_t at = 12; at + 8 <= bytes.size();)
        {
            const std::string id = bytes.substr(at, 4);
            const size_t size = u32(at + 4);
            if (id == "fmt " && at + 24 <= bytes.size())
            {
                channels = (int)u16(at + 10);
                rate = (int)u32(at + 12);
                bits = (int)u16(at + 22);
            }
            else if (id == "data" && channels > 0 && bits == 16)
            {
                // The end is clipped to the file, so a chunk that claims more bytes than were
                // written still yields the samples present.
                const size_t end = std::min(bytes.size(), at + 8 + size);
                // One step is a whole frame, 4 bytes for stereo, of which the first sample is
                // kept. An incomplete last frame is dropped.
                for (size_t s = at + 8; s + 2 * channels <= end; s += 2 * channels)
                    samples.push_back((short)u16(s));
                return "";
            }
            // Chunks are padded to an even length: one of size 5 moves the position by 8 + 5 + 1 =
            // 14.
            at += 8 + size + (size & 1);
        }
        return "no 16-bit sound in " + path;
    }

    double ToneOf(const std::basic_string<short>& samples, int rate, double from, double to, int& peak)
    {
        const size_t a = std::min(samples.size(), (size_t)(from * rate)), b = std::min(samples.size(), (size_t)(to * rate));
        size_t first = 0, last = 0;
        int ups = 0;
        peak = 0;
        for (size_t i = a; i < b; ++i)
        {
            // Widening to int first lets -32768 count as 32768, which a short can't hold.
            peak = std::max(peak, std::abs((int)samples[i]));
            if (i > a && samples[i - 1] < 0 && samples[i] >= 0)
            {
                if (ups++ == 0)
                    first = i;
                last = i;
            }
        }
        // N crossings enclose N - 1 periods: 5 of them from sample 100 to 500 at 44100 Hz give 4 *
        // 44100 / 400 = 441 Hz. Fewer than two give 0.
        return ups > 1 ? (ups - 1) * (double)rate / (double)(last - first) : 0.0;
    }

    double LevelOf(const std::basic_string<short>& samples, int rate, double from, double to, double hz)
    {
        // One bin of a discrete Fourier transform (Goertzel's recurrence).
        const size_t a = std::min(samples.size(), (size_t)(from * rate)), b = std::min(samples.size(), (size_t)(to * rate));
        if (b <= a || rate <= 0)
            return 0.0;
        const double k = 2.0 * std::cos(2.0 * M_PI * hz / rate);
        double s1 = 0.0, s2 = 0.0;
        for (size_t i = a; i < b; ++i)
        {
            const double s0 = samples[i] + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // A sine of amplitude 1000 over N samples has a bin magnitude of about 500 * N, so 2 / N
        // scales it back to 1000. The max keeps a rounding error just below zero out of the square
        // root.
        return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / (double)(b - a);
    }
}
