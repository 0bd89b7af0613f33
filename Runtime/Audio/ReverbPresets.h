#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

enum { kReverbPresetCount = 27, kReverbPresetUser = 27 };

// The 27 reverb property rows shared by the reverb filter and the reverb zone.
extern const AudioKit::ReverbProperties ReverbPresets[kReverbPresetCount];

// The row of a preset, or null for the user preset (27 and above, and any negative number).
const AudioKit::ReverbProperties* FindReverbPreset(int preset);
