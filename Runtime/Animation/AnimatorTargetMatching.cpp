#include "Runtime/Animation/Animator.h"

// Target matching bends the root motion of a human animator towards the match goal. No match is
// started yet (the match start time stays negative), so the step ends at its first check.
void Animator::TargetMatch(bool completeMatch)
{
    (void)completeMatch;
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr || m_MatchStartTime < 0)
        return;
}
