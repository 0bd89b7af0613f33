#pragma once
// The frames of an MPEG audio file (layers I to III, MPEG 1, 2 and 2.5) walked by their headers,
// with the tags around them: whether every frame the file begins is whole and whether the file
// holds the frames its encoder's tag frame (Xing, Info or VBRI) counts. The decoder reads what is
// there; this says whether that is what the file claims to be.

#include <cstddef>
#include <cstdint>

namespace AudioKit
{
    enum MpegFramesFault
    {
        kMpegFramesWhole = 0,
        kMpegFramesNoFrame,      // no frame header where the stream starts
        kMpegFramesCutFrame,     // the last frame ends past the end of the file
        kMpegFramesCutTag,       // a tag says it is longer than the bytes after it
        kMpegFramesFewerFrames,  // fewer frames than the encoder's tag frame counts
        kMpegFramesStrayBytes,   // bytes that are neither a frame nor a tag between frames
    };

    struct MpegFramesScan
    {
        MpegFramesFault fault = kMpegFramesWhole;
        uint64_t frames = 0;         // whole frames found, the encoder's tag frame not counted
        uint64_t declaredFrames = 0; // counted by the encoder's tag frame; 0 when it has none
        uint64_t at = 0;             // where the fault lies (the cut frame or tag, the stray bytes)
        uint64_t needed = 0;         // bytes the cut frame or tag says it has from there
        // A free-format stream (frame lengths not in the headers) is walked no further than its
        // first frame.
        bool freeFormat = false;
    };

    // Walks the whole file; the scan says what it found.
    MpegFramesScan ScanMpegFrames(const unsigned char* bytes, size_t size);
}
