/*
 * Builds two avatars and four muscle clips and appends them to the scene's list under fixed local
 * IDs. The constants are first put together in a scratch allocator and then handed to MakeAvatar
 * or MakeClip, which return null unless the runtime accepts them. The work runs in three stages:
 * the avatars, one pair of clips, then a second pair. A stage that fails prints a message and
 * returns, but what the earlier stages appended stays in the list. The last stage reads a node ID
 * from the first avatar's skeleton, so it depends on the first stage having succeeded.
 */
#include "tools/sample-data/SampleAvatars.h"

#include <cmath>
#include <cstdio>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"

namespace
{
    const int32_t kAnimatedAvatarLocalID = 3650;
    const int32_t kHumanoidAvatarLocalID = 3651;
    const int32_t kGenericClipLocalID = 3652;
    const int32_t kHumanClipLocalID = 3653;
    const int32_t kGenericBendClipLocalID = 3654;
    const int32_t kHumanWalkClipLocalID = 3655;
    const int kGenericClipType = 2;

    // A null constant gives null, so the result of a clip builder can be passed straight in and
    // tested once afterwards. A clip that is returned has a runtime asset.
    AnimationClip* MakeClip(const char* name, int type, tarvel::ClipMuscleConstant* constant)
    {
        AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        if (clip == nullptr || constant == nullptr)
            return nullptr;
        clip->Reset();
        clip->SetName(name);
        clip->SetAnimationType(type);
        if (!clip->SetMuscleClip(*constant) || clip->GetRuntimeAsset() == nullptr)
            return nullptr;
        return clip;
    }

    // Takes the name map together with the constant, because the skeleton's IDs came from
    // ProcessString calls on that same map.
    Avatar* MakeAvatar(const char* name, tarvel::AvatarConstant* constant, const Avatar::TOSMap& tos)
    {
        Avatar* avatar = static_cast<Avatar*>(Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        if (avatar == nullptr || constant == nullptr)
            return nullptr;
        avatar->Reset();
        avatar->SetName(name);
        if (!avatar->SetAvatarConstant(*constant, tos) || !avatar->IsValid())
            return nullptr;
        return avatar;
    }
}

void AddSampleAvatars(std::vector<ObjectToWrite>& objects)
{
    using namespace tarvel;
    memory::ChainedAllocator scratch;

    // Node names give the ids, as the builder's transform names do.
    Avatar::TOSMap animatedNames;
    AvatarConstant* animated = MakeGenericAvatarConstant(scratch, 3);
    const char* const chain[3] = { "Root", "Body", "Tip" };
    // The null test is part of the loop condition, so a constant that could not be made skips the
    // naming and is reported after MakeAvatar.
    for (uint32_t i = 0; animated != nullptr && i < 3; ++i)
        animated->m_Skeleton->m_ID[i] = ProcessString(animatedNames, chain[i]);

    Avatar::TOSMap humanNames;
    AvatarConstant* humanoid = MakeHumanAvatarConstant(scratch, kRequiredHumanBones);
    if (humanoid != nullptr)
    {
        Skeleton& skeleton = *humanoid->m_Skeleton;
        skeleton.m_ID[0] = ProcessString(humanNames, "Root");
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            if (humanoid->m_Human->m_HumanBoneIndex[bone] >= 0)
                skeleton.m_ID[humanoid->m_Human->m_HumanBoneIndex[bone]] = ProcessString(humanNames, HumanTrait::GetBodyBoneName(bone));
    }

    Avatar* first = MakeAvatar("Sample Animated", animated, animatedNames);
    Avatar* second = MakeAvatar("Sample Humanoid", humanoid, humanNames);
    // IsHuman is asked separately because IsValid also holds for a generic avatar such as the
    // first one.
    if (first == nullptr || second == nullptr || !second->IsHuman())
    {
        fprintf(stderr, "KestoSampleData: cannot make the sample avatars\n");
        return;
    }
    objects.push_back({ first, kAnimatedAvatarLocalID });
    objects.push_back({ second, kHumanoidAvatarLocalID });

    // A generic clip whose motion frame walks 2 units along z in a second, and a human clip whose
    // body root bobs and whose arms swing (muscles 36 and 45) over a loop of one second.
    ClipMuscleConstant* walk = MakeDenseMuscleClip(scratch, { kClipMotionSlot + 2, kClipMotionSlot + 6 }, 2, 1.0f, { 0, 1, 2, 1 });
    // Values are listed frame by frame, one for each curve. Here three frames at two a second fall
    // at 0, 0.5 and 1 s: the root value goes 1, 1.05, 1 while the two muscles trade 0.5 and -0.5.
    // The last frame repeats the first, so the loop closes without a jump.
    ClipMuscleConstant* swing = MakeDenseMuscleClip(scratch, { kClipRootSlot + 1, kClipMuscleSlot + 36, kClipMuscleSlot + 45 }, 3, 2.0f,
                                                    { 1.0f, 0.5f, -0.5f, 1.05f, -0.5f, 0.5f, 1.0f, 0.5f, -0.5f });
    if (swing != nullptr)
        swing->m_LoopBlend = true;
    AnimationClip* genericClip = MakeClip("Sample Generic Motion", kGenericClipType, walk);
    AnimationClip* humanClip = MakeClip("Sample Human Swing", AnimationClip::kHumanClip, swing);
    if (genericClip == nullptr || humanClip == nullptr)
    {
        fprintf(stderr, "KestoSampleData: cannot make the sample muscle clips\n");
        return;
    }
    objects.push_back({ genericClip, kGenericClipLocalID });
    objects.push_back({ humanClip, kHumanClipLocalID });

    // The clips the sample animators play: the generic one bends "Body"; the human one walks the
    // body forward one unit a second (at the height of the swing) and swings the left arm
    // (muscle 36), looping.
    ClipMuscleConstant* stride = MakeDenseMuscleClip(scratch, { kClipRootSlot + 1, kClipRootSlot + 2, kClipMuscleSlot + 36 }, 3, 2.0f,
                                                     { 1.0f, 0.0f, -0.5f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f, -0.5f });
    // Only root slot + 2 ends away from its start, going 0, 0.5, 1; the other two curves return to
    // their first values.
    if (stride != nullptr)
        stride->m_LoopBlend = true;
    // Body's local rotation about z at 0, 0.5 and 1 s: 0, 60 and 0 degrees.
    const uint32_t body = animated->m_Skeleton->m_ID[1];
    // A quaternion holds the sine and cosine of half the angle, so 60 degrees needs 30 degrees in
    // radians: s is 0.5 and c about 0.866.
    const float s = std::sin(0.5235988f), c = std::cos(0.5235988f);
    // The four curves are the quaternion's x, y, z and w, giving the frames (0, 0, 0, 1), (0, 0,
    // 0.5, 0.866) and (0, 0, 0, 1).
    ClipMuscleConstant* bend = MakeDenseTransformClip(scratch, { { body, 95 }, { body, 96 }, { body, 97 }, { body, 98 } }, 3, 2.0f,
                                                      { 0, 0, 0, 1, 0, 0, s, c, 0, 0, 0, 1 });
    if (bend != nullptr)
        bend->m_LoopBlend = true;
    AnimationClip* bendClip = MakeClip("Sample Generic Bend", kGenericClipType, bend);
    AnimationClip* walkClip = MakeClip("Sample Human Walk", AnimationClip::kHumanClip, stride);
    if (bendClip == nullptr || walkClip == nullptr)
    {
        fprintf(stderr, "KestoSampleData: cannot make the sample animator clips\n");
        return;
    }
    objects.push_back({ bendClip, kGenericBendClipLocalID });
    objects.push_back({ walkClip, kHumanWalkClipLocalID });
}
