// max_len: 16384
// The stored data of an animation clip (curves of every kind, events, range, bounds and the
// muscle clip) read into a live clip, awoken (the muscle clip is checked) and written back; a
// muscle clip that passed is evaluated as a human and as a generic clip, root motion and targets included. With a first byte of 1 the clip
// is then played by an Animation on a small hierarchy: states built, bound and sampled over a
// few updates across its range. Counts, times and key values from the bytes may be anything.
#include "fuzz/FuzzSupport.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include <algorithm>
#include <cmath>

namespace
{
    bool s_Play = false;

    void Use(Object& object)
    {
        AnimationClip& clip = static_cast<AnimationClip&>(object);
        const std::pair<float, float> range = clip.GetRange();
        for (QuaternionCurve& record : clip.GetRotationCurves())
            record.curve.EvaluateClamp(range.first);
        // A muscle clip that passed its check is evaluated both ways.
        if (const tarvel::ClipMuscleConstant* muscle = clip.GetRuntimeAsset())
        {
            tarvel::memory::TarvelAllocator allocator(kMemAnimation);
            tarvel::ClipMuscleOutput* output = tarvel::CreateClipMuscleOutput(*muscle, allocator);
            tarvel::ClipMuscleMemory* memory = tarvel::CreateClipMuscleMemory(*muscle, 1, nullptr, allocator);
            if (output != nullptr && memory != nullptr)
            {
                tarvel::ClipMuscleInput input;
                int32_t target = 0;
                for (float t : { 0.0f, 0.4f, 1.0f, 1.5f, -0.3f })
                {
                    input.m_PreviousTime = input.m_Time;
                    input.m_Time = t;
                    input.m_Mirror = t > 0.5f;
                    input.m_TargetIndex = target++;
                    input.m_TargetTime = t > 0.5f ? 1.0f : t + 2.25f;
                    tarvel::EvaluateClipMuscle(*muscle, input, *output, *memory);
                    tarvel::EvaluateClipMotion(*muscle, input, *output, *memory);
                    tarvel::EvaluateClipValues(*muscle, input, *output, *memory);
                }
            }
            tarvel::DestroyClipMuscleMemory(memory, allocator);
            tarvel::DestroyClipMuscleOutput(output, allocator);
        }
        if (!s_Play)
            return;
        Kesto::GameObject& root = CreateGameObjectWithComponents("Root", "Transform", "Animation", nullptr);
        Kesto::GameObject& child = CreateGameObjectWithComponents("Child", "Transform", nullptr);
        QueryTransform(child)->SetParent(QueryTransform(root));
        Animation& animation = *static_cast<Animation*>(root.QueryComponentExactClass(Animation::GetClassIDStatic()));
        animation.AddClip(clip);
        animation.SetClip(&clip);
        animation.PlayDefaultAnimation(Animation::kStopAll);
        AnimationState* state = animation.GetState(&clip);
        const double start = state != nullptr ? state->GetLastGlobalTime() : 0.0;
        const double length = std::isfinite(range.second - range.first) ? std::min(double(range.second - range.first), 100.0) : 1.0;
        for (int i = 1; i <= 8; ++i)
            animation.UpdateAnimation(start + length * i / 4.0);
        DestroyObjectImmediate(&root);
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallAnimationClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    s_Play = data[0] == 1;
    Object* object = Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    ReadAwakeAndWriteBack(*object, data + 1, size - 1, &Use);
    DestroySingleObject(object);
    return 0;
}
