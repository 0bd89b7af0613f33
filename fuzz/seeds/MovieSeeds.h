#pragma once

#include <string>

// Seeds of the movie target: the movie fixtures, cut and damaged, and containers that name
// other files. The fixtures are read from the corpus folder's tree (Testing/Movies).
void MovieSeeds(const std::string& corpusRoot);
