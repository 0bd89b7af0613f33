#include "Runtime/ExportGenerated/Animation/SampleAnimationBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSampleOnObject.h"
#include "Runtime/ExportGenerated/GameObjectBindings.h"

namespace
{
// The binding checked the clip's class; it samples at the clip's own wrap mode.
void SampleClipOnGameObject(Kesto::GameObject& gameObject, Object& clip, float time)
{
    AnimationClip& animationClip = static_cast<AnimationClip&>(clip);
    SampleAnimation(gameObject, animationClip, time, animationClip.GetWrapMode());
}
} // namespace

void InstallSampleAnimationBinding()
{
    SetGameObjectSampleAnimation(&SampleClipOnGameObject);
}
