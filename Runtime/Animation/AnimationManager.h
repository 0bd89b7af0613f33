#pragma once

// Drives every playing Animation component: one list updated once per frame and one in every
// fixed step (components that animate physics).
#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameManager.h"

class AnimationManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(AnimationManager, GlobalGameManager, 71, false)
public:
    typedef List<Animation> AnimationList;

    AnimationManager(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    // Advances the components of the list of the current phase.
    virtual void Update();

    AnimationList& GetFrameList() { return m_Animations; }
    AnimationList& GetFixedStepList() { return m_FixedAnimations; }

    // The player loop's hook.
    static void UpdateAll();

private:
    AnimationList m_Animations;
    AnimationList m_FixedAnimations;
};

AnimationManager& GetAnimationManager();
AnimationManager* GetAnimationManagerPtr();

void RegisterClass_AnimationManager();
