#pragma once

#include <string>

// For end-to-end runs of movies in the player: the sample with its movie script (SamplePlayMovie:
// the movie "-movie PATH" names, full screen in its third frame, with "-moviecontrol N" and
// "-moviescaling N"), and the tree's movie fixtures.

// The variable's value, or the fallback when it is unset or empty.
std::string MovieTestEnv(const char* name, const char* fallback);
// The sample data with the movie script in a bundle of its own, named after the run in the test
// folder: its data folder, or "" when it could not be written.
std::string WriteMovieGame(const std::string& name);
// The path of a fixture of Testing/Movies.
std::string MovieFixture(const char* name);
