#pragma once

#include <string>

// Seeds of the movie target: the movie fixtures, cut and damaged, containers that name other
// files, and movies of the sizes the BGRA converter treats apart and a turned one, made with the
// ffmpeg command-line tool. The fixtures are read from the corpus folder's tree (Testing/Movies).
void MovieSeeds(const std::string& corpusRoot);
