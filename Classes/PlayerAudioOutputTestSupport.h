#pragma once

#include <string>
#include <vector>

// The left channel of the player's 16-bit stereo WAV output at path, read once the audio kit is
// closed (closing writes the file's header). Answers the problem, "" when the file was read.
std::string ReadPlayerAudioOutputLeft(const std::string& path, std::vector<float>& left);

// A frame hook that switches the sample's "Sample Audio Features" object off once it is loaded:
// its sounds (from its third frame) would stand beside the tone a test listens for.
void SwitchOffTheAudioFeatures(unsigned long long frame);
bool TheAudioFeaturesWereSwitchedOff();
