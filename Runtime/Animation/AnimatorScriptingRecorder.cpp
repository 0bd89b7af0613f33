/*
 * Drives a recorder mode that is off, record or playback, and moves whole avatar memory snapshots
 * between the animator and m_Recorder. While recording, RecordFrame hands over the current memory
 * with the elapsed time; in playback, SetPlaybackTime fetches a frame and copies it over the live
 * block. The time between the frame and the requested moment is left in m_PendingPlaybackDelta for
 * a later evaluation. Recording and playback exclude each other, so going from one to the other
 * needs a stop in between.
 */
#include "Runtime/Animation/Animator.h"

#include <cstring>
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Utilities/FormatString.h"

void Animator::StartRecording(int frameCount)
{
    if (m_RecorderMode == kAnimatorRecorderPlayback)
    {
        LogWarning("Can't call StartRecording while in playback mode. You must call StopPlayback.");
        return;
    }
    m_Recorder.Initialize(frameCount);
    m_RecorderMode = kAnimatorRecorderRecord;
}

// The mode is not checked: this ends playback as well, just as StopPlayback ends a recording.
void Animator::StopRecording() { m_RecorderMode = kAnimatorRecorderOff; }

void Animator::StartPlayback()
{
    if (m_RecorderMode == kAnimatorRecorderRecord)
    {
        LogWarning("Can't call StartPlayback while in record mode. You must call StopRecording.");
        return;
    }
    m_RecorderMode = kAnimatorRecorderPlayback;
}

void Animator::StopPlayback() { m_RecorderMode = kAnimatorRecorderOff; }

float Animator::GetPlaybackTime() const
{
    if (m_RecorderMode == kAnimatorRecorderPlayback)
        return m_PlaybackTime;
    LogWarning("Can't call GetPlaybackTime while not in playback mode. You must call StartPlayback before.");
    return -1.0f;
}

void Animator::SetPlaybackTime(float time)
{
    if (m_RecorderMode == kAnimatorRecorderPlayback)
        PlaybackRecordedFrame(time);
    else
        LogWarning("Can't call SetPlaybackTime while not in playback mode. You must call StartPlayback before.");
}

float Animator::GetRecorderStartTime() const { return m_Recorder.GetStartTime(); }
void Animator::SetRecorderStartTime(float) {}
float Animator::GetRecorderStopTime() const { return m_Recorder.GetStopTime(); }
void Animator::SetRecorderStopTime(float) {}

void Animator::RecordFrame(float deltaTime)
{
    // A speed of 0 still records, with a delta of 0; a negative speed takes no frame.
    if (m_RecorderMode != kAnimatorRecorderRecord || m_Speed < 0 || m_AvatarMemory == nullptr)
        return;
    // A bound animator's memory is one block; anything else is laid out by the blob writer.
    if (m_MemorySize != 0)
        m_Recorder.RecordFrame(deltaTime * m_Speed, *m_AvatarMemory, m_MemorySize, m_BindingGeneration);
    else
        m_Recorder.RecordFrame(deltaTime * m_Speed, *m_AvatarMemory);
}

void Animator::PlaybackRecordedFrame(float time)
{
    float frameTime = 0;
    uint32_t size = 0;
    uint32_t layout = 0;
    const tarvel::AvatarMemory* frame = m_Recorder.GetFrame(time, frameTime, size, layout);
    if (frame == nullptr)
    {
        LogWarning("Can't playback from recorder, no recorded data found");
        m_PendingPlaybackDelta = 0;
        m_PlaybackTime = 0;
        return;
    }
    // Set before the checks below, so GetPlaybackTime returns the requested time even when the
    // frame is refused; with no recorded frame it is 0.
    m_PlaybackTime = time;
    // A frame recorded before the animator was bound again may have another layout, of the
    // same size or not: it is not applied.
    if (m_AvatarMemory == nullptr || size != m_MemorySize)
    {
        LogWarning(FormatString("Can't playback recorded frame of %u bytes over an Animator memory of %u bytes", unsigned(size),
                                unsigned(m_AvatarMemory != nullptr ? m_MemorySize : 0u)).c_str());
        m_PendingPlaybackDelta = 0;
        return;
    }
    if (layout != m_BindingGeneration)
    {
        LogWarning("Can't playback recorded frame: the Animator was bound again since it was recorded");
        m_PendingPlaybackDelta = 0;
        return;
    }
    // In place: the block keeps its address; the snapshot is a blob of the same layout, so its
    // self-relative offsets hold there too.
    tarvel::memory::InPlaceAllocator inPlace(m_AvatarMemory, m_MemorySize);
    void* block = inPlace.Allocate(size, 16);
    if (block == nullptr)
    {
        m_PendingPlaybackDelta = 0;
        return;
    }
    memcpy(block, frame, size);
    m_MemorySize = size;
    // For frames at 0, 0.1, 0.2 and 0.3, a request for 0.25 takes the one at 0.2 and leaves 0.05;
    // a request for -1 takes the first and leaves -1, so the delta can be negative.
    m_PendingPlaybackDelta = time - frameTime;
}
