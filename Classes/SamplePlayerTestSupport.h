#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs the real player entry (KestoMain) on the build's sample data for the given frames, with
// its log in the test folder under the name; meant for a death-test child. The process exits
// with the player's code, or 3 when the player quit cleanly but *result is not 0.
[[noreturn]] void RunSamplePlayerAndExit(const char* logName, int frames, const int* result);

// The same with further player arguments; atExit, when given, runs once the player has quit
// cleanly (after its last frame and screenshot) and its answer is the result.
[[noreturn]] void RunSamplePlayerAndExit(const char* logName, int frames, const int* result,
    const std::vector<std::string>& extraArgs, int (*atExit)());

// The same with the log at the given path, calling onFrame once a frame (on the main run loop,
// before the frame) with the frame count; exits with the player's code.
[[noreturn]] void RunSamplePlayerWithFrameHookAndExit(const std::string& logPath, int frames,
    std::function<void(unsigned long long frame)> onFrame);
