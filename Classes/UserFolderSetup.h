#pragma once

#include <string>

// The user folders of the data folder's game: its documents, Library (preferences, download
// cache) and caches (crash reports) are named after the product name of its player settings
// ("mainData" of <bundle>/Data), so that each game keeps its own. Fixed at the start of the
// player, before anything reads or writes there. A name a folder cannot hold is made safe, with
// one warning; a data folder without a name uses the default's folder. A bundle whose Info.plist
// lists former folder names under "Kesto_FormerUserFolders" (a renamed game, or the game sample,
// whose save once lay in the folder every game shared) takes its folders with it, once.
//
// Logs the two folders, one line each, for the player's user and its tests:
//   Documents folder: PATH
//   Caches folder: PATH
void SetUpUserFolders();

// The product folder alone, named as above (the player's -userfolders, which moves nothing).
void NameUserFoldersAfterTheProduct();
// The two lines above.
std::string DescribeUserFolders();

// The key of the bundle's Info.plist: an array of former folder names.
extern const char* const kFormerUserFoldersKey;
