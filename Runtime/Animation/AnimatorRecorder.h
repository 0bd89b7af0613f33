#pragma once

// The animator's recorder: a ring (or an unbounded list) of snapshots of the animator's memory
// block, each with the time at which it was recorded.
#include <cstdint>
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Utilities/dynamic_array.h"

// The animator's recording mode.
enum AnimatorRecorderMode
{
    kAnimatorRecorderOff = 0,
    kAnimatorRecorderPlayback = 1,
    kAnimatorRecorderRecord = 2,
};

struct RecorderFrame
{
    // One blob copy of an avatar memory tree, 16-aligned; null for a slot not yet filled.
    void* snapshot = nullptr;
    float time = 0;
};

class AnimatorRecorder
{
public:
    explicit AnimatorRecorder(MemoryLabel label) : m_Frames(label), m_Allocator(label) {}

    // -1: never set up; 0: unbounded; n: a ring of n slots.
    int32_t GetFrameCount() const { return m_FrameCount; }

private:
    AnimatorRecorder(const AnimatorRecorder&) = delete;
    AnimatorRecorder& operator=(const AnimatorRecorder&) = delete;

    dynamic_array<RecorderFrame> m_Frames;
    int32_t m_FrameCount = -1;
    int32_t m_Start = -1;
    int32_t m_Stop = -1;
    int32_t m_Cursor = -1;
    tarvel::memory::TarvelAllocator m_Allocator;
};
