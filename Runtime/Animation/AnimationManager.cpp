/*
 * Runs the components of one of two lists on each update: the fixed-step list while the time
 * manager is in a fixed time step, otherwise the per-frame list. Control enters through the static
 * hook UpdateAll, which does nothing when the manager lookup yields null. Without a time manager
 * the per-frame list runs at time 0.
 */
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Input/TimeManager.h"

AnimationManager::AnimationManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

AnimationManager::~AnimationManager()
{
    m_Animations.clear();
    m_FixedAnimations.clear();
}

void AnimationManager::Update()
{
    TimeManager* time = GetTimeManagerPtr();
    const bool fixed = time != nullptr && time->IsUsingFixedTimeStep();
    const double now = time != nullptr ? time->GetCurTime() : 0.0;
    AnimationList& chosen = fixed ? m_FixedAnimations : m_Animations;
    // Each component goes back into its list before it runs, so an update may add or remove
    // components freely: one removed while it waits here is simply unlinked.
    AnimationList pending;
    // Emptying the list first bounds the pass: a component that joins the chosen list during an
    // update waits for the next call.
    while (ListNode<Animation>* node = chosen.front())
        pending.push_back(*node);
    while (ListNode<Animation>* node = pending.front())
    {
        chosen.push_back(*node);
        node->GetData()->UpdateAnimation(now);
    }
    pending.clear();
}

void AnimationManager::UpdateAll()
{
    if (AnimationManager* manager = GetAnimationManagerPtr())
        manager->Update();
}

AnimationManager& GetAnimationManager()
{
    // The pointer is dereferenced unchecked, so callers need the manager to exist already.
    return *GetAnimationManagerPtr();
}

AnimationManager* GetAnimationManagerPtr()
{
    Object* manager = GetManagerByIndex(kAnimationManager);
    return manager != nullptr && manager->IsDerivedFrom(AnimationManager::GetClassIDStatic()) ? static_cast<AnimationManager*>(manager) : nullptr;
}

KESTO_IMPLEMENT_OBJECT_CLASS(AnimationManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AnimationManager, nullptr, nullptr, nullptr)
