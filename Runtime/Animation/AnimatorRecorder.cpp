#include "Runtime/Animation/Animator.h"

// The recorder never leaves mode 0 yet: nothing is recorded and nothing plays back.
void Animator::RecordFrame(float deltaTime)
{
    (void)deltaTime;
}

void Animator::PlaybackRecordedFrame(float time)
{
    (void)time;
    m_PendingPlaybackDelta = 0;
    m_PlaybackTime = 0;
}
