#pragma once

// The animator's recorder: one snapshot of the animator memory (the whole memory blob) per
// recorded frame, stamped with the recorded time, kept in a ring of up to 10000 slots or in an
// unbounded list. Snapshots are laid out for the running process only and never leave it.
#include <cstdint>
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace tarvel
{
    struct AvatarMemory;
}

enum AnimatorRecorderMode
{
    kAnimatorRecorderOff = 0,
    kAnimatorRecorderPlayback = 1,
    kAnimatorRecorderRecord = 2,
};

struct RecorderFrame
{
    // A 16-aligned blob copy of the memory tree; null for a slot not filled yet.
    tarvel::AvatarMemory* m_Snapshot = nullptr;
    float m_Time = 0;
    // The snapshot's byte size.
    uint32_t m_Size = 0;
    // The layout the snapshot was taken in, as its recorder's user names it (an animator's
    // binding): a snapshot applies only over memory of the same layout, whatever its size.
    uint32_t m_Layout = 0;
};

class AnimatorRecorder
{
public:
    enum { kMaxFrameCount = 10000 };

    explicit AnimatorRecorder(MemoryLabel label);
    // Snapshots come from the given allocator instead of the recorder's own (which the
    // recorder still owns); the allocator must outlive the recorder.
    AnimatorRecorder(MemoryLabel label, tarvel::memory::Allocator& snapshots);
    ~AnimatorRecorder();
    AnimatorRecorder(const AnimatorRecorder&) = delete;
    AnimatorRecorder& operator=(const AnimatorRecorder&) = delete;

    // A new recording: every frame is released; n >= 1 a ring of min(n, 10000) slots,
    // n <= 0 an unbounded list.
    void Initialize(int32_t requestedFrameCount);
    // Releases every snapshot and empties the slots; the frame count stays.
    void Clear();
    // Stores a snapshot of the memory tree, dt after the cursor frame (the first frame at 0).
    void RecordFrame(float deltaTime, const tarvel::AvatarMemory& memory);
    // The same for a memory that already is one blob of blockSize bytes (an animator's memory
    // block): the snapshot is a byte copy of the block.
    void RecordFrame(float deltaTime, const tarvel::AvatarMemory& block, uint32_t blockSize, uint32_t layout = 0);
    // The last frame whose time is at most time (the first when time lies before it); moves
    // the cursor there. Null, and nothing changes, while nothing is recorded.
    const tarvel::AvatarMemory* GetFrame(float time, float& frameTime);
    // The same with the snapshot's byte size and layout.
    const tarvel::AvatarMemory* GetFrame(float time, float& frameTime, uint32_t& size);
    const tarvel::AvatarMemory* GetFrame(float time, float& frameTime, uint32_t& size, uint32_t& layout);

    // Times of the cursor, oldest and newest frame; -1 while nothing is recorded.
    float GetCurrentTime() const;
    float GetStartTime() const;
    float GetStopTime() const;

    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetStart() const { return m_Start; }
    int32_t GetStop() const { return m_Stop; }
    int32_t GetCursor() const { return m_Cursor; }
    size_t GetSlotCount() const { return m_Frames.size(); }
    const RecorderFrame& GetSlot(size_t slot) const { return m_Frames[slot]; }

private:
    void StoreFrame(float deltaTime, tarvel::AvatarMemory* snapshot, uint32_t size, uint32_t layout);
    float TimeOf(int32_t slot) const { return slot < 0 ? -1.0f : m_Frames[size_t(slot)].m_Time; }
    int32_t Next(int32_t slot) const { return m_FrameCount > 0 ? (slot + 1) % m_FrameCount : slot + 1; }

    dynamic_array<RecorderFrame> m_Frames;
    int32_t m_FrameCount = -1;
    int32_t m_Start = -1;
    int32_t m_Stop = -1;
    int32_t m_Cursor = -1;
    tarvel::memory::TarvelAllocator m_Allocator;
    tarvel::memory::Allocator* m_Snapshots;
};
