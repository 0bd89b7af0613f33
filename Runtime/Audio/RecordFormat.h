#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

struct RecordFormat
{
    int format;
    int bytesPerSample;
};

// The sample format a recording driver's capability bits allow, 16-bit first.
RecordFormat RecordFormatFromCaps(unsigned caps);
// frequency x seconds x bytes in 64 bits; false above 2^31 - 1 bytes or when not positive.
bool RecordSoundLength(int frequency, int seconds, int bytesPerSample, unsigned* length);
// Logs "%s. result=%d (%s)" with the kit's text.
void LogKitError(const char* message, AudioKit::Result result);
