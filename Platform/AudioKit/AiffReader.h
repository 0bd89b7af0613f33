#pragma once
// AIFF and uncompressed AIFF-C headers ("NONE", "sowt", "fl32").

#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/PcmLayout.h"

namespace AudioKit
{
    bool LooksLikeAiff(const unsigned char* head, size_t size);
    // Reads the header chunks up to the sound data; the source is left at the data's start.
    Result ReadAiffLayout(ByteSource& source, PcmLayout* layout);
}
