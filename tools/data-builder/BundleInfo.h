#pragma once

#include <string>
#include <vector>

// The bundle's information the content sets (tools/build-data places it beside the data folder as
// Info.plist, which the player reads at its start): the game's former user folder names, which
// the player moves to the game's own folders once. Nothing is written when the content sets
// nothing. False, with the reason, when the file cannot be written.
bool WriteBundleInfo(const std::string& dataFolder, const std::vector<std::string>& formerUserFolders, std::string& error);
