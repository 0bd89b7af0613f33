/*
 * Hands the class registry real implementations for eight animation classes, each looked up by its
 * class ID and paired with the RegisterClass_ function it replaces.
 */
#include "Runtime/Animation/AnimationClasses.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
    // T must be the class that the stub belongs to: the ID and the implementation come from T, the
    // stub only from the argument.
    template<class T>
    void InstallClass(void (*stub)())
    {
        InstallEngineClassImplementation(T::GetClassIDStatic(), stub, &T::RegisterClassStatic);
    }
}

void InstallAnimationClassImplementations()
{
    InstallClass<Motion>(&RegisterClass_Motion);
    InstallClass<AnimationClip>(&RegisterClass_AnimationClip);
    InstallClass<Animation>(&RegisterClass_Animation);
    InstallClass<AnimationManager>(&RegisterClass_AnimationManager);
    InstallClass<RuntimeAnimatorController>(&RegisterClass_RuntimeAnimatorController);
    InstallClass<AnimatorController>(&RegisterClass_AnimatorController);
    InstallClass<Avatar>(&RegisterClass_Avatar);
    InstallClass<Animator>(&RegisterClass_Animator);
}
