#include "Runtime/ExportGenerated/Animation/SampleAnimationBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSampleOnObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"

namespace
{
// The receiver, then the clip: either missing raises a null reference with an empty message.
void GameObject_SampleAnimation(MonoObject* self, MonoObject* animation, float time)
{
    Kesto::GameObject* gameObject = ScriptingObjectToObjectChecked<Kesto::GameObject>(self);
    if (gameObject == nullptr)
        return;
    AnimationClip* clip = ScriptingObjectToObjectChecked<AnimationClip>(animation);
    if (clip == nullptr)
        return;
    SampleAnimation(*gameObject, *clip, time, clip->GetWrapMode());
}

bool RegisterSampleAnimationBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GameObject::SampleAnimation", (const void*)&GameObject_SampleAnimation },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddSampleAnimationBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterSampleAnimationBindings);
    }
}
