/*
 * Builds avatars, looping clips, controllers and object hierarchies in memory, so that a test can
 * run an Animator without loading an asset. The records are put together in an allocator local to
 * each method and then handed to a registered object. A test makes the avatar first, because a
 * transform clip needs its node ids and AnimatedObject needs its names and reference pose; the
 * clips, the controller and the animated object follow. A record that is refused is reported
 * through EXPECT, so the test goes on and the object is still returned.
 */
#pragma once

// Animators for the tests: avatars, muscle clips and controllers made from the runtime's test
// records, and animated objects whose hierarchy follows the avatar's skeleton.
#include <cmath>
#include <vector>
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"
#include "Runtime/Tarvel/controller/ControllerBuilder.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/controller/ControllerWorkspace.h"
#include "Runtime/Tarvel/human/HumanPoseOps.h"

namespace AnimationTests
{
class AnimatorFixture : public AnimationFixture
{
protected:
    // The id is noted in m_Made before the constant is set, so an avatar whose constant was
    // refused is recorded too. The ids in the constant's skeleton should have their names in tos,
    // because AnimatedObject and the skeleton binding both look them up there.
    Avatar& NewAvatar(const char* name, tarvel::AvatarConstant* constant, const Avatar::TOSMap& tos)
    {
        Avatar* avatar = static_cast<Avatar*>(Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        m_Made.push_back(avatar->GetInstanceID());
        avatar->SetName(name);
        EXPECT_TRUE(constant != nullptr && avatar->SetAvatarConstant(*constant, tos));
        return *avatar;
    }

    // Three nodes "Root", "Body", "Tip" in a chain one unit apart along y.
    Avatar& Chain(const char* name = "Chain")
    {
        tarvel::memory::ChainedAllocator built;
        Avatar::TOSMap tos;
        tarvel::AvatarConstant* constant = tarvel::MakeGenericAvatarConstant(built, 3);
        const char* const names[3] = { "Root", "Body", "Tip" };
        // ProcessString gives the node its id and enters the name in tos in one step. An id
        // written without it would leave a node without a name, which makes the whole binding
        // fail.
        for (uint32_t i = 0; i < 3; ++i)
            constant->m_Skeleton->m_ID[i] = ProcessString(tos, names[i]);
        return NewAvatar(name, constant, tos);
    }

    // The fifteen required bones, nodes named as the human bones.
    Avatar& Humanoid(const char* name = "Humanoid")
    {
        tarvel::memory::ChainedAllocator built;
        Avatar::TOSMap tos;
        tarvel::AvatarConstant* constant = tarvel::MakeHumanAvatarConstant(built, tarvel::kRequiredHumanBones);
        tarvel::Skeleton& skeleton = *constant->m_Skeleton;
        skeleton.m_ID[0] = ProcessString(tos, "Root");
        // A negative index means that the skeleton has no node for this bone, so only the bones
        // that are present get an id and a name. Node 0 belongs to no bone and is named above.
        for (int32_t bone = 0; bone < tarvel::kHumanBoneCount; ++bone)
            if (constant->m_Human->m_HumanBoneIndex[bone] >= 0)
                skeleton.m_ID[constant->m_Human->m_HumanBoneIndex[bone]] = ProcessString(tos, HumanTrait::GetBodyBoneName(bone));
        return NewAvatar(name, constant, tos);
    }

    AnimationClip& MuscleClip(const char* name, int type, tarvel::ClipMuscleConstant* constant)
    {
        AnimationClip& clip = NewClip(name);
        clip.SetAnimationType(type);
        EXPECT_TRUE(constant != nullptr && clip.SetMuscleClip(*constant));
        return clip;
    }

    // A looping generic clip over one second turning node about z: 0, 60 and 0 degrees at 0, 0.5, 1.
    AnimationClip& BendClip(const char* name, uint32_t nodeID)
    {
        tarvel::memory::ChainedAllocator built;
        const float s = std::sin(0.5235988f), c = std::cos(0.5235988f);
        // Three frames at two a second lie at 0, 0.5 and 1. Each frame holds one value for each of
        // the four bindings, so the middle one is 0, 0, s, c: with the half angle of 30 degrees,
        // about (0, 0, 0.5, 0.866), a turn of 60 degrees about z.
        tarvel::ClipMuscleConstant* bend = tarvel::MakeDenseTransformClip(
            built, { { nodeID, 95 }, { nodeID, 96 }, { nodeID, 97 }, { nodeID, 98 } }, 3, 2.0f, { 0, 0, 0, 1, 0, 0, s, c, 0, 0, 0, 1 });
        bend->m_LoopBlend = true;
        return MuscleClip(name, 2, bend);
    }

    // The expected local rotation of BendClip's node at a clip time (the straight mix of the
    // samples, normalised).
    static Quaternionf BendAt(float time)
    {
        const float s = std::sin(0.5235988f), c = std::cos(0.5235988f);
        // Whole loops drop out here, so 1.25 gives the same pose as 0.25. The weight k then rises
        // to 1 at 0.5 and falls again: 0.25 and 0.75 both give 0.5.
        float u = time - std::floor(time);
        const float k = u < 0.5f ? u / 0.5f : (1.0f - u) / 0.5f;
        // Mixes the identity with (0, 0, s, c) by component. For k = 0.5 this is z = 0.25 and w =
        // 0.933 with length 0.966, normalised to (0.259, 0.966), a turn of 30 degrees. At other
        // weights the angle is not exactly proportional to k.
        Quaternionf q(0, 0, k * s, 1 + k * (c - 1));
        const float n = std::sqrt(q.z * q.z + q.w * q.w);
        return Quaternionf(0, 0, q.z / n, q.w / n);
    }

    // A looping human clip of a second: the body forward one unit, the left arm (muscle 36) from
    // -0.5 to 0.5 and back.
    AnimationClip& WalkClip(const char* name)
    {
        tarvel::memory::ChainedAllocator built;
        // The values come in rows of three, one row a frame: the first slot stays at 1, the second
        // goes 0, 0.5, 1 and the muscle goes -0.5, 0.5, -0.5.
        tarvel::ClipMuscleConstant* walk = tarvel::MakeDenseMuscleClip(
            built, { tarvel::kClipRootSlot + 1, tarvel::kClipRootSlot + 2, tarvel::kClipMuscleSlot + 36 }, 3, 2.0f,
            { 1.0f, 0.0f, -0.5f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f, -0.5f });
        walk->m_LoopBlend = true;
        return MuscleClip(name, AnimationClip::kHumanClip, walk);
    }

    // The order of clips matters: layer l of Controller plays the clip at position l. The list may
    // be shorter than the layer count, and the layers it does not reach stay without a clip.
    AnimatorController& NewController(const char* name, tarvel::ControllerConstant* constant, const std::vector<AnimationClip*>& clips)
    {
        AnimatorController* controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        m_Made.push_back(controller->GetInstanceID());
        controller->SetName(name);
        EXPECT_TRUE(constant != nullptr && controller->SetControllerConstant(*constant));
        for (AnimationClip* clip : clips)
            controller->GetAnimationClipsForEditing().push_back(PPtr<AnimationClip>(clip));
        return *controller;
    }

    // layers.size() layers, each over its own one-state machine of one leaf; the parameters
    // "Speed" (float), "Count" (int), "Flag" (bool) and "Aim" (vector).
    AnimatorController& Controller(const char* name, const std::vector<AnimationClip*>& clips, size_t layerCount = 1,
                                   bool ikPass = true)
    {
        using namespace tarvel;
        using namespace tarvel::builder;
        memory::ChainedAllocator built;
        // The third member is the default that an animator starts with, so a getter called before
        // any setter reads 0.5 for "Speed" and 2 for "Count".
        const Parameter parameters[4] = { { "Speed", kFloatType, 0.5f }, { "Count", kIntType, 2.0f }, { "Flag", kBoolType, 1.0f },
            { "Aim", kVectorType, 0.0f } };
        ValueArrayConstant* values = MakeParameters(built, parameters, 4);
        ValueArray* defaults = MakeDefaultValues(built, *values, parameters, 4);
        std::vector<HumanLayerConstant*> layers;
        std::vector<StateMachineConstant*> machines;
        for (size_t l = 0; l < layerCount; ++l)
        {
            BlendTreeConstant* tree = MakeLeafTree(built, uint32_t(100 + l), 1.0f);
            const uint32_t slot = 0;
            StateConstant* state = MakeState(built, "Play", nullptr, 0, &tree, &slot, 1, 1.0f);
            machines.push_back(MakeStateMachine(built, &state, 1, nullptr, 0, 0, 1));
            const std::string layerName = "Layer" + std::to_string(l);
            layers.push_back(MakeLayer(built, uint32_t(l), 0, layerName.c_str(), 1.0f));
            layers.back()->m_IKPass = ikPass;
            layers.back()->m_BodyMask = FullHumanPoseMask();
        }
        return NewController(name, MakeController(built, layers.data(), uint32_t(layerCount), machines.data(), uint32_t(machines.size()),
                                                  values, defaults), clips);
    }

    // Below the returned object, one child per skeleton node, named as the avatar names it and
    // at its reference pose; an Animator on the object (always animating) with avatar and
    // controller set.
    Kesto::GameObject& AnimatedObject(const char* name, Avatar& avatar, AnimatorController* controller, bool addAnimator = true)
    {
        Kesto::GameObject& go = MakeGameObject();
        go.SetName(name);
        AddComponentsByName(go, "Transform", nullptr);
        const tarvel::AvatarConstant& constant = *avatar.GetAvatarConstant();
        const tarvel::Skeleton& skeleton = *constant.m_Skeleton;
        // Every entry starts as the object's own transform, which is what node 0 stands for. The
        // loop relies on a parent coming before its children: a parent with a higher index would
        // still be the object itself, and the child would hang there.
        std::vector<Transform*> nodes(skeleton.m_Count, QueryTransform(go));
        for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        {
            Transform& child = Child(*nodes[skeleton.m_Node[i].m_ParentId]->GetGameObjectPtr(), avatar.GetTOS().at(skeleton.m_ID[i]).c_str());
            const tarvel::xform& x = constant.m_SkeletonPose->m_X[i];
            child.SetLocalTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), Vector3f(x.s.x, x.s.y, x.s.z));
            nodes[i] = &child;
            m_Made.push_back(child.GetGameObjectPtr()->GetInstanceID());
        }
        // Tests that change the hierarchy before the first binding pass false and add the Animator
        // themselves.
        if (addAnimator)
        {
            AddComponentsByName(go, "Animator", nullptr);
            Animator& animator = AnimatorOf(go);
            animator.SetCullingMode(kAnimatorCullingAlwaysAnimate);
            animator.SetAvatar(&avatar);
            if (controller != nullptr)
                animator.SetRuntimeAnimatorController(controller);
        }
        return go;
    }

    static Animator& AnimatorOf(Kesto::GameObject& go)
    {
        // The result is used without a null check, so go must already hold an Animator.
        return *static_cast<Animator*>(go.QueryComponentExactClass(Animator::GetClassIDStatic()));
    }

    // Searches depth first and returns the first match, or null. The root's own name is not
    // compared, so an object that shares a bone's name is not taken for it.
    static Transform* FindBelow(Transform& root, const char* name)
    {
        for (int c = 0; c < root.GetChildrenCount(); ++c)
        {
            Transform* child = root.GetChild(c);
            if (child == nullptr)
                continue;
            if (strcmp(child->GetGameObjectPtr()->GetName(), name) == 0)
                return child;
            if (Transform* found = FindBelow(*child, name))
                return found;
        }
        return nullptr;
    }

    // For names known to exist: a missing one would dereference null.
    static Transform& Bone(Kesto::GameObject& go, const char* name) { return *FindBelow(*QueryTransform(go), name); }
};
}
