#pragma once

#include <string>

// What the end-to-end runs of movies share: the sample's movie variant (tools/sample-data's
// SamplePlayMovie, which plays the movie its command line names in its third frame) in a data
// folder of the run's own, and the tree's movie fixtures (Testing/Movies).
namespace MovieEndToEnd
{
    std::string Env(const char* name, const char* fallback);
    // The data folder of the movie variant, with an empty Raw/ folder; empty when it failed.
    std::string WriteMovieGame(const std::string& name);
    std::string FixturePath(const char* name);
    std::string ReadFixture(const char* name);
    // 16-bit samples of a WAV file's first channel, and its rate; empty when it is none.
    std::string ReadWavChannel(const std::string& path, int& rate, std::basic_string<short>& samples);
    // The frequency of samples [from, to) from their rising zero crossings, and their peak.
    double ToneOf(const std::basic_string<short>& samples, int rate, double from, double to, int& peak);
    // What is wrong with the lines of a player's log that name the movie at the URL ("The movie URL
    // ..."): with `line` empty there must be none; else exactly one, going on with `line`, between
    // the log's offsets from and to. Empty when nothing is.
    std::string MovieLineProblem(const std::string& log, const std::string& url, const std::string& line, size_t from, size_t to);
    // The amplitude of the frequency in samples [from, to), however many other sounds are mixed in.
    double LevelOf(const std::basic_string<short>& samples, int rate, double from, double to, double hz);
}
