#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// "Sample Audio Features" (local IDs from 3400): the script of the name and three children, each
// a 2-D source that does not play on awake, holding a compressed clip of the sample data:
// "Sample Vorbis Tone" (Ogg Vorbis, 660 Hz, compressed in memory), "Sample MPEG Tone" (MPEG
// layer III, 330 Hz, decompressed on load), both 0.3 s of mono at 48 kHz and half amplitude, and
// "Sample Tracker Module" (a one-pattern module of one square-wave note). The script makes the
// rest (filters, a reverb zone, a streamed clip, an animated object) while it runs.
void AddSampleAudioFeatures(std::vector<ObjectToWrite>& objects, MonoManager& scripting);

enum
{
    kSampleVorbisToneFrequency = 660,
    kSampleMpegToneFrequency = 330,
    kSampleCompressedToneRate = 48000,
    kSampleCompressedToneFrames = 14400,
};
