// max_len: 32768
// The stored data of an avatar (its name, blob size, avatar constant and names) read into a
// live avatar, awoken (the constant is checked) and written back. A constant that passes its
// check is then used: its skeleton's default pose is made global, and a humanoid's human pose
// is turned into a skeleton pose with its twists distributed, so the check is shown to keep
// the runtime in bounds.
#include "fuzz/FuzzSupport.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Tarvel/human/Human.h"
#include <cstring>

namespace
{
    const uint8_t* s_Data = nullptr;
    size_t s_Size = 0;

    void Use(Object& object)
    {
        using namespace tarvel;
        Avatar& avatar = static_cast<Avatar&>(object);
        avatar.CheckConsistency();
        for (int32_t bone = -1; bone <= 55; ++bone)
            avatar.GetHumanBoneNodeIndex(bone);
        const AvatarConstant* constant = avatar.GetAvatarConstant();
        if (constant == nullptr)
            return;
        memory::TarvelAllocator allocator(kMemAnimation);
        const Skeleton& skeleton = *constant->m_Skeleton;
        SkeletonPose* global = CreateSkeletonPose(skeleton, allocator);
        if (global != nullptr)
            SkeletonPoseComputeGlobal(skeleton, *constant->m_SkeletonPose, *global);
        DestroySkeletonPose(global, allocator);
        if (!avatar.IsHuman())
            return;
        const Human& human = *constant->m_Human;
        SkeletonPose* local = CreateSkeletonPose(*human.m_Skeleton, allocator);
        SkeletonPose* humanGlobal = CreateSkeletonPose(*human.m_Skeleton, allocator);
        if (local != nullptr && humanGlobal != nullptr)
        {
            HumanPose pose, out;
            for (int i = 0; i < kHumanMuscleCount && s_Size != 0; ++i)
                pose.m_DoFArray[i] = float(s_Data[(i * 7) % s_Size]) / 128.0f - 1.0f;
            HumanPoseToSkeletonPose(human, pose, nullptr, xform(), out, *local, *humanGlobal);
            HumanDistributeTwist(human, *local, *humanGlobal);
            avatar.SetMuscleMinMax(s_Size % 92, -10, 10);
        }
        DestroySkeletonPose(humanGlobal, allocator);
        DestroySkeletonPose(local, allocator);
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
    s_Data = data;
    s_Size = size;
    Object* object = Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    ReadAwakeAndWriteBack(*object, data, size, &Use);
    DestroySingleObject(object);
    return 0;
}
