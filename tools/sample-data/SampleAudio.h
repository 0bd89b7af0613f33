#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// The sample scene's sound (local IDs from 3300): an AudioListener on "Main Camera", and "Sample
// Audio Source", a 2-D source that plays "Sample Tone" on awake: one second of a 440 Hz sine at
// half amplitude, mono PCM16 at 48000 Hz, stored as WAV bytes. No renderer: the picture stays.
void AddSampleAudio(std::vector<ObjectToWrite>& objects);

// "Sample Audio Bindings" (local IDs from 3320): a 2-D source that does not play on awake and the
// script of that name, which fills a clip of its own with an 880 Hz tone, loops it on the source
// and logs an "audio" line each frame with the source's time.
void AddSampleAudioBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
enum { kSampleBindingsToneFrequency = 880 };

enum { kSampleToneRate = 48000, kSampleToneFrequency = 440 };
// The tone the app-bindings script downloads from the streaming assets: half a second of a
// 550 Hz sine at a quarter of full scale, mono PCM16 at 48000 Hz, as a ".wav" file.
enum { kSampleDownloadToneFrequency = 550 };
bool WriteSampleDownloadTone(const std::string& path);
// The tone's samples as the clip stores them.
std::vector<int16_t> MakeSampleToneSamples();
