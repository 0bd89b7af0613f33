/*
 * Keeps timed copies of an animator memory and finds them again by time. Both RecordFrame
 * overloads make a snapshot and hand it to StoreFrame, which writes it to the slot after m_Cursor
 * and moves m_Stop there. GetFrame scans from m_Start to m_Stop and moves m_Cursor to its result,
 * so a lookup also decides where the next recording goes. Initialize must come before the first
 * recording, since a frame count of -1 makes RecordFrame warn and return. The slots own their
 * snapshots, which go back to the allocator in m_Snapshots.
 */
#include "Runtime/Animation/AnimatorRecorder.h"

#include <cstring>
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"
#include "Runtime/Utilities/LogAssert.h"

AnimatorRecorder::AnimatorRecorder(MemoryLabel label) : m_Frames(label), m_Allocator(label), m_Snapshots(&m_Allocator) {}

AnimatorRecorder::AnimatorRecorder(MemoryLabel label, tarvel::memory::Allocator& snapshots)
    : m_Frames(label), m_Allocator(label), m_Snapshots(&snapshots)
{
}

AnimatorRecorder::~AnimatorRecorder()
{
    // Done in the destructor body, while m_Allocator is still alive; the slots hold plain pointers
    // and release nothing by themselves.
    Clear();
    m_Frames.clear_dealloc();
}

void AnimatorRecorder::Initialize(int32_t requestedFrameCount)
{
    Clear();
    if (requestedFrameCount >= 1)
    {
        if (requestedFrameCount > kMaxFrameCount)
        {
            WarningString("Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated.");
            requestedFrameCount = kMaxFrameCount;
        }
        m_Frames.resize_initialized(size_t(requestedFrameCount), RecorderFrame());
        m_FrameCount = int32_t(m_Frames.size());
    }
    else
        m_FrameCount = 0;
    m_Start = m_Stop = m_Cursor = -1;
}

void AnimatorRecorder::Clear()
{
    for (RecorderFrame& frame : m_Frames)
        if (frame.m_Snapshot != nullptr)
            m_Snapshots->Deallocate(frame.m_Snapshot);
    m_Frames.clear();
    // No slot is left for the indices to name.
    m_Start = m_Stop = m_Cursor = -1;
}

void AnimatorRecorder::RecordFrame(float deltaTime, const tarvel::AvatarMemory& memory)
{
    if (m_FrameCount == -1)
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    uint32_t size = 0;
    // The writer only reads the tree; its interface takes it unqualified.
    tarvel::AvatarMemory* snapshot = tarvel::CopyBlob(const_cast<tarvel::AvatarMemory&>(memory), *m_Snapshots, &size);
    StoreFrame(deltaTime, snapshot, size, 0);
}

void AnimatorRecorder::RecordFrame(float deltaTime, const tarvel::AvatarMemory& block, uint32_t blockSize, uint32_t layout)
{
    if (m_FrameCount == -1)
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    // The block is position independent: its bytes are the blob the writer would lay out.
    void* snapshot = blockSize != 0 ? m_Snapshots->Allocate(blockSize, 16) : nullptr;
    if (snapshot != nullptr)
        memcpy(snapshot, &block, blockSize);
    StoreFrame(deltaTime, static_cast<tarvel::AvatarMemory*>(snapshot), blockSize, layout);
}

void AnimatorRecorder::StoreFrame(float deltaTime, tarvel::AvatarMemory* snapshot, uint32_t size, uint32_t layout)
{
    // A failed allocation loses this frame only.
    if (snapshot == nullptr)
        return;
    // A ring emptied by Clear gets its slots back before it is written.
    if (m_FrameCount > 0 && m_Frames.size() != size_t(m_FrameCount))
    {
        Clear();
        m_Frames.resize_initialized(size_t(m_FrameCount), RecorderFrame());
    }

    // Read before the cursor and the slot change, because in a ring of one slot the frame being
    // replaced is also the one the delta is added to.
    float time = m_Start == -1 ? 0.0f : TimeOf(m_Cursor) + deltaTime;
    int32_t slot = Next(m_Cursor);
    m_Cursor = slot;
    // A full ring gives up its oldest frame: with three slots the fourth frame lands on slot 0 and
    // pushes m_Start to 1.
    if (m_Start == -1)
        m_Start = 0;
    else if (slot == m_Start)
        m_Start = Next(m_Start);
    m_Stop = slot;

    // Only the unbounded list grows here, as a ring's slot is below its size. After a lookup has
    // moved the cursor back, the list reuses a slot too, and its old snapshot is released below.
    if (size_t(slot) == m_Frames.size())
        m_Frames.push_back(RecorderFrame());
    RecorderFrame& frame = m_Frames[size_t(slot)];
    if (frame.m_Snapshot != nullptr)
        m_Snapshots->Deallocate(frame.m_Snapshot);
    frame.m_Snapshot = snapshot;
    frame.m_Time = time;
    frame.m_Size = size;
    frame.m_Layout = layout;
}

const tarvel::AvatarMemory* AnimatorRecorder::GetFrame(float time, float& frameTime)
{
    uint32_t size = 0;
    return GetFrame(time, frameTime, size);
}

const tarvel::AvatarMemory* AnimatorRecorder::GetFrame(float time, float& frameTime, uint32_t& size)
{
    uint32_t layout = 0;
    return GetFrame(time, frameTime, size, layout);
}

const tarvel::AvatarMemory* AnimatorRecorder::GetFrame(float time, float& frameTime, uint32_t& size, uint32_t& layout)
{
    if (m_Start == -1)
        return nullptr;
    int32_t end = Next(m_Stop);
    int32_t result = m_Stop;
    int32_t previous = m_Start;
    int32_t slot = m_Start;
    // The condition is tested last because in a full ring end equals m_Start, for example start 2,
    // stop 1 and end 2 with three slots. A test up front would skip every frame.
    do
    {
        if (m_Frames[size_t(slot)].m_Time > time)
        {
            result = previous;
            break;
        }
        previous = slot;
        slot = Next(slot);
    }
    while (slot != end);
    m_Cursor = result;
    frameTime = m_Frames[size_t(result)].m_Time;
    size = m_Frames[size_t(result)].m_Size;
    layout = m_Frames[size_t(result)].m_Layout;
    return m_Frames[size_t(result)].m_Snapshot;
}

float AnimatorRecorder::GetCurrentTime() const { return TimeOf(m_Cursor); }
float AnimatorRecorder::GetStartTime() const { return TimeOf(m_Start); }
float AnimatorRecorder::GetStopTime() const { return TimeOf(m_Stop); }
