#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// The sample scene's sound (local IDs from 3300): an AudioListener on "Main Camera", and "Sample
// Audio Source", a 2-D source that plays "Sample Tone" on awake: one second of a 440 Hz sine at
// half amplitude, mono PCM16 at 48000 Hz, stored as WAV bytes. No renderer: the picture stays.
void AddSampleAudio(std::vector<TestObjectToWrite>& objects);

enum { kSampleToneRate = 48000, kSampleToneFrequency = 440 };
// The tone's samples as the clip stores them.
std::vector<int16_t> MakeSampleToneSamples();
