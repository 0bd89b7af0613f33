#pragma once

// A prepared animator for the binding tests and benchmarks: a game object "Root" with an Animator
// and the children "Body" and "Body/Tip", a generic avatar over that chain and a controller of two
// layers. "Base" plays "Idle" (the clip Idle), and "Move" (a 1D tree on the float "Speed" over Walk
// and Run) once Speed is above 0.5; "Upper" (weight 0.5) plays "Aim" (the clip Aim). Parameters:
// the float "Speed", the bool "Grounded" (true), the int "Mode" (2) and the vectors "Aim" and
// "Turn". The clips are legacy ones without muscle clips.
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/controller/ControllerBuilder.h"

namespace AnimatorBindingTests
{
struct BoundAnimator
{
    Animator* animator = nullptr;
    Avatar* avatar = nullptr;
    AnimatorController* controller = nullptr;
    std::vector<Kesto::GameObject*> gameObjects;
    std::vector<AnimationClip*> clips;
    // What to destroy, the root game object first.
    std::vector<int32_t> made;
};

inline tarvel::ControllerConstant* MakeBoundControllerConstant(tarvel::memory::Allocator& allocator)
{
    using namespace tarvel;
    using namespace tarvel::builder;
    const Parameter parameters[] = { { "Speed", kFloatType, 0.0f }, { "Grounded", kBoolType, 1.0f }, { "Mode", kIntType, 2.0f },
        { "Aim", kVectorType, 0.0f }, { "Turn", kVectorType, 0.0f } };
    ValueArrayConstant* values = MakeParameters(allocator, parameters, 5);
    ValueArray* defaults = values != nullptr ? MakeDefaultValues(allocator, *values, parameters, 5) : nullptr;
    ConditionConstant* faster = MakeCondition(allocator, kConditionModeGreater, "Speed", 0.5f, 0);
    TransitionConstant* toMove = MakeTransition(allocator, 1, &faster, 1, 0.25f, 0.0f, true);
    BlendTreeConstant* idle = MakeLeafTree(allocator, ComputeNameId("Idle"), 1.0f);
    const float thresholds[2] = { 0.0f, 1.0f };
    const uint32_t moveClips[2] = { ComputeNameId("Walk"), ComputeNameId("Run") };
    const float durations[2] = { 1.0f, 0.5f };
    BlendTreeConstant* move = Make1dTree(allocator, "Speed", thresholds, moveClips, durations, 2);
    BlendTreeConstant* aim = MakeLeafTree(allocator, ComputeNameId("Aim"), 2.0f);
    const uint32_t idleSlot = 0, moveSlot = 1, aimSlot = 0;
    StateConstant* baseStates[2] = { MakeState(allocator, "Idle", &toMove, 1, &idle, &idleSlot, 1, 1.0f),
        MakeState(allocator, "Move", nullptr, 0, &move, &moveSlot, 1, 1.0f) };
    StateConstant* upperState = MakeState(allocator, "Aim", nullptr, 0, &aim, &aimSlot, 1, 1.0f);
    StateMachineConstant* machines[2] = { MakeStateMachine(allocator, baseStates, 2, nullptr, 0, 0, 1),
        MakeStateMachine(allocator, &upperState, 1, nullptr, 0, 0, 1) };
    HumanLayerConstant* layers[2] = { MakeLayer(allocator, 0, 0, "Base", 1.0f), MakeLayer(allocator, 1, 0, "Upper", 0.5f) };
    if (defaults == nullptr || machines[0] == nullptr || machines[1] == nullptr || layers[0] == nullptr || layers[1] == nullptr)
        return nullptr;
    return MakeController(allocator, layers, 2, machines, 2, values, defaults);
}

template<class T>
T* NewAsset(const char* name)
{
    T* asset = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    if (asset != nullptr)
    {
        asset->Reset();
        asset->SetName(name);
    }
    return asset;
}

// The pieces that were made stay in the record (for DestroyBoundAnimator) even when a later one
// fails; the animator is prepared only when all of them exist.
inline BoundAnimator MakeBoundAnimator()
{
    BoundAnimator bound;
    Kesto::GameObject& root = CreateGameObjectWithComponents("Root", "Transform", "Animator", nullptr);
    Kesto::GameObject& body = CreateGameObjectWithComponents("Body", "Transform", nullptr);
    Kesto::GameObject& tip = CreateGameObjectWithComponents("Tip", "Transform", nullptr);
    bound.gameObjects = { &root, &body, &tip };
    bound.made.push_back(root.GetInstanceID());
    QueryTransform(body)->SetParent(QueryTransform(root));
    QueryTransform(tip)->SetParent(QueryTransform(body));
    bound.animator = static_cast<Animator*>(root.QueryComponentDerivedFrom(Animator::GetClassIDStatic()));

    tarvel::memory::ChainedAllocator scratch;
    bound.avatar = NewAsset<Avatar>("Bound Chain");
    if (bound.avatar != nullptr)
        bound.made.push_back(bound.avatar->GetInstanceID());
    Avatar::TOSMap names;
    tarvel::AvatarConstant* avatar = tarvel::MakeGenericAvatarConstant(scratch, 3);
    const char* const chain[3] = { "Root", "Body", "Tip" };
    for (uint32_t i = 0; avatar != nullptr && i < 3; ++i)
        avatar->m_Skeleton->m_ID[i] = ProcessString(names, chain[i]);
    if (bound.avatar == nullptr || avatar == nullptr || !bound.avatar->SetAvatarConstant(*avatar, names))
        return bound;

    bound.controller = NewAsset<AnimatorController>("Bound Two Layers");
    if (bound.controller != nullptr)
        bound.made.push_back(bound.controller->GetInstanceID());
    tarvel::ControllerConstant* controller = MakeBoundControllerConstant(scratch);
    if (bound.controller == nullptr || controller == nullptr || !bound.controller->SetControllerConstant(*controller))
        return bound;
    for (const char* name : { "Base", "Upper", "Idle", "Move", "Aim" })
        bound.controller->GetTOS()[tarvel::ComputeNameId(name)] = name;
    // One entry per leaf, layer by layer.
    for (const char* name : { "Idle", "Walk", "Run", "Aim" })
    {
        AnimationClip* clip = NewAsset<AnimationClip>(name);
        if (clip == nullptr)
            return bound;
        bound.clips.push_back(clip);
        bound.made.push_back(clip->GetInstanceID());
        bound.controller->GetAnimationClipsForEditing().push_back(PPtr<AnimationClip>(clip));
    }
    if (bound.animator != nullptr)
    {
        bound.animator->SetAvatar(bound.avatar);
        bound.animator->SetRuntimeAnimatorController(bound.controller);
        bound.animator->Prepare();
    }
    return bound;
}

// By instance id: a test may have destroyed some of the pieces already.
inline void DestroyBoundAnimator(BoundAnimator& bound)
{
    for (int32_t id : bound.made)
    {
        Object* object = Object::FindByInstanceID(id);
        if (Kesto::GameObject* go = dynamic_cast<Kesto::GameObject*>(object))
            DestroyGameObjectHierarchy(*go);
        else if (object != nullptr)
            DestroySingleObject(object);
    }
    bound = BoundAnimator();
}
}
