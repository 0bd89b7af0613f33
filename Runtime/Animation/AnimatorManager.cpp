/*
 * Each animator stores its own position in the list that holds it, so removal needs no search.
 * Append and Remove serve both lists, with the matching index setter passed as a member pointer.
 * The evaluate and write passes go through Run to one static Animator function and differ only in
 * the list and the two flags.
 */
#include "Runtime/Animation/AnimatorManager.h"

#include "Runtime/Animation/Animator.h"

namespace
{
    AnimatorManager* gAnimatorManager = nullptr;

    // The index is taken before the push, when the list's size equals the new slot.
    void Append(dynamic_array<Animator*>& list, Animator& animator, void (Animator::*setIndex)(int))
    {
        (animator.*setIndex)(int(list.size()));
        list.push_back(&animator);
    }

    void Remove(dynamic_array<Animator*>& list, Animator& animator, int index, void (Animator::*setIndex)(int))
    {
        if (index < 0 || size_t(index) >= list.size())
            return;
        // With A, B, C and A removed at index 0, C moves to slot 0 and takes index 0, then A gets
        // -1. If the animator is itself the last entry, it briefly gets its old index back, so -1
        // must be set second.
        Animator* last = list.back();
        list[size_t(index)] = last;
        (last->*setIndex)(index);
        (animator.*setIndex)(-1);
        list.pop_back();
    }

    void Run(const dynamic_array<Animator*>& list, float deltaTime, bool evaluate, bool write)
    {
        if (list.empty() || deltaTime == 0.0f)
            return;
        Animator::EvaluateAnimators(list.data(), list.size(), deltaTime, evaluate, write);
    }
}

void AnimatorManager::AddAnimator(Animator& animator)
{
    if (!animator.GetEnabled())
        return;
    Kesto::GameObject* gameObject = animator.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || !animator.HasAvatarAndController())
        return;
    if (animator.GetAnimatePhysics())
        Append(m_PhysicsAnimators, animator, &Animator::SetPhysicsListIndex);
    else
        Append(m_Animators, animator, &Animator::SetNormalListIndex);
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    // Both lists are tried because the stored indices, not the current animate-physics setting,
    // tell where the animator is; an index of -1 makes the call do nothing.
    Remove(m_Animators, animator, animator.GetNormalListIndex(), &Animator::SetNormalListIndex);
    Remove(m_PhysicsAnimators, animator, animator.GetPhysicsListIndex(), &Animator::SetPhysicsListIndex);
}

void AnimatorManager::FixedStepEvaluate(float deltaTime) { Run(m_PhysicsAnimators, deltaTime, true, false); }
void AnimatorManager::FixedStepWrite(float deltaTime) { Run(m_PhysicsAnimators, deltaTime, false, true); }
void AnimatorManager::UpdateEvaluate(float deltaTime) { Run(m_Animators, deltaTime, true, false); }
void AnimatorManager::UpdateWrite(float deltaTime) { Run(m_Animators, deltaTime, false, true); }

void CreateAnimatorManager()
{
    if (gAnimatorManager == nullptr)
        gAnimatorManager = new AnimatorManager();
}

void DestroyAnimatorManager()
{
    delete gAnimatorManager;
    // Cleared so that the getter returns null and a later create builds a new manager.
    gAnimatorManager = nullptr;
}

AnimatorManager* GetAnimatorManager() { return gAnimatorManager; }
