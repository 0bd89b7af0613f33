#pragma once

#include <string>

// Options of the player command (any letter case, each a dash and a word):
//   -quitafterframes N     the built-in headless player asks to quit after N frames (exit code 0)
//   -bundle PATH           the application bundle folder (its "Data" folder inside)
//   -datafolder PATH       the data folder; the bundle is its parent folder
//   -devicesettings FILE   the simulated device's settings (a property list)
//   -logfile FILE          standard output (the console) goes to FILE
//   -audiooutputfile FILE  the sound mix goes to FILE (16-bit WAV) on the player's clock: the file
//                          holds the time the run lasts, each sound where it started (within a
//                          DSP block), on the stepped clock as in real time
//   -userfolders           prints the data folder's user folders ("Documents folder: PATH",
//                          "Caches folder: PATH") and quits at once, starting nothing
//   -steppedclock N        the platform clock is manual and moves on by itself: the display link
//                          fires every 1/N s of it whatever scripts ask, and time reads it
//   -recreatecontext N     after N frames the main display's GL context is replaced by a new one,
//                          as a device does when it takes the context away (a test of the reload)
// Other arguments are left to the engine. With "-batchmode" and no frame count, the built-in
// headless player (which has no scripts that could ask to quit) quits after
// kDefaultBatchModeFrames frames; a connected player decides for itself.
const unsigned long long kDefaultBatchModeFrames = 30;

struct PlayerCommandLine
{
    unsigned long long quitAfterFrames = 0;
    unsigned long long recreateContextAfterFrames = 0;
    bool batchMode = false;
    bool printUserFolders = false;
    double steppedClockRate = 0.0;  // frames per second of the stepped clock; 0: the real clock
    std::string bundlePath;
    std::string deviceSettingsPath;
    std::string logFile;
    std::string audioOutputFile;
    std::string error;  // set when an option lacks its value or has a bad one
};

PlayerCommandLine ParsePlayerCommandLine(int argc, char** argv);
// Applies the options to the platform layer and the headless player; false (logged) when a file
// option cannot be used.
bool ApplyPlayerCommandLine(const PlayerCommandLine& options);
