#pragma once

// The animators the player loop runs: the normal list, evaluated and written once per frame
// after the Update behaviours, and the animate-physics list, run inside every fixed step.
#include "Runtime/Utilities/dynamic_array.h"

class Animator;

class AnimatorManager
{
public:
    AnimatorManager() : m_Animators(kMemDynamicArray), m_PhysicsAnimators(kMemDynamicArray) {}

    // Appends the animator to its list; nothing when it is disabled, its game object is missing
    // or inactive, or it lacks its avatar or controller.
    void AddAnimator(Animator& animator);
    // Takes the animator out of every list it is in; the last entry moves into its place.
    void RemoveAnimator(Animator& animator);

    // The player-loop passes; each does nothing for an empty list or a delta time of 0.
    void FixedStepEvaluate(float deltaTime);
    void FixedStepWrite(float deltaTime);
    void UpdateEvaluate(float deltaTime);
    void UpdateWrite(float deltaTime);

    const dynamic_array<Animator*>& GetAnimators() const { return m_Animators; }
    const dynamic_array<Animator*>& GetPhysicsAnimators() const { return m_PhysicsAnimators; }

private:
    dynamic_array<Animator*> m_Animators;
    dynamic_array<Animator*> m_PhysicsAnimators;
};

void CreateAnimatorManager();
void DestroyAnimatorManager();
// Null outside the animator class's lifetime.
AnimatorManager* GetAnimatorManager();
