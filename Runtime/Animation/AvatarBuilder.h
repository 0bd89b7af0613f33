#pragma once

// Makes avatars at run time from a hierarchy that is already in the scene: the transforms under
// a game object become the avatar's skeleton with a default pose from a description, and for a
// humanoid the description's human bones are mapped onto it. Every problem is found before
// anything is built and comes back as one line of text; the avatar is then left as it was.
#include <cstdint>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Avatar;
class Transform;
namespace Kesto
{
class GameObject;
}
namespace tarvel
{
struct Human;
struct Skeleton;
}

// Rotation limits of one human bone in degrees; the builder reads the minimum, the maximum and
// whether they replace the limits computed from the pose.
struct HumanLimit
{
    Vector3f m_Min = Vector3f(0, 0, 0);
    Vector3f m_Max = Vector3f(0, 0, 0);
    Vector3f m_Center = Vector3f(0, 0, 0);
    Quaternionf m_PreQ = Quaternionf(0, 0, 0, 1);
    Quaternionf m_PostQ = Quaternionf(0, 0, 0, 1);
    float m_Length = 0;
    bool m_Modified = false;
};

// Which transform (by name) carries which human bone (one of the 54 human bone names).
struct HumanBone
{
    EngineString m_BoneName;
    EngineString m_HumanName;
    HumanLimit m_Limit;
};

// The default local transform of the skeleton node of that name.
struct SkeletonBone
{
    EngineString m_Name;
    Vector3f m_Position = Vector3f(0, 0, 0);
    Quaternionf m_Rotation = Quaternionf(0, 0, 0, 1);
    Vector3f m_Scale = Vector3f(1, 1, 1);
    bool m_TransformModified = false;
};

// An extra handle hung from the human bone whose transform is named boneName.
struct HandleDescription
{
    EngineString m_Name;
    EngineString m_BoneName;
    Vector3f m_Position = Vector3f(0, 0, 0);
    Quaternionf m_Rotation = Quaternionf(0, 0, 0, 1);
    Vector3f m_Scale = Vector3f(1, 1, 1);
};

struct HumanDescription
{
    dynamic_array<HumanBone> m_Human;
    dynamic_array<SkeletonBone> m_Skeleton;
    dynamic_array<HandleDescription> m_Handles;
    float m_ArmTwist = 0;
    float m_ForeArmTwist = 0;
    float m_UpperLegTwist = 0;
    float m_LegTwist = 0;
    float m_ArmStretch = 0;
    float m_LegStretch = 0;
    float m_FeetSpacing = 0;
    // Generic avatars: the transform that carries the root motion.
    EngineString m_RootMotionBoneName;
};

namespace AvatarBuilder
{
    enum AvatarType { kGeneric = 2, kHuman = 3 };
    enum Options
    {
        // Keeps every collected transform (otherwise the skeleton is cut down to the human's).
        kKeepAllTransforms = 1 << 0,
        // Takes the default pose from the scene's transforms before the description applies.
        kPoseFromTransforms = 1 << 8,
        // Collects only the transforms the description's skeleton bones name.
        kOnlySkeletonBones = 1 << 16,
    };

    struct NamedTransform
    {
        EngineString name;
        Transform* transform = nullptr;
    };
    typedef dynamic_array<NamedTransform> NamedTransforms;
    typedef dynamic_array<EngineString> NameFilter;

    // Builds the constant and installs it in the avatar. error is empty on success; otherwise
    // it reads "AvatarBuilder '<game object>': <problem>" and the avatar was not touched.
    void BuildAvatar(EngineString& error, Avatar& avatar, Kesto::GameObject& gameObject, const HumanDescription& description,
        int type, int options);

    // The steps of the build, for the tests.
    bool CollectSkeletonTransforms(EngineString& problem, Kesto::GameObject& gameObject, NamedTransforms& list,
        NamedTransforms& humanList, const HumanDescription& description, int type, int options);
    bool CheckDescription(EngineString& problem, const HumanDescription& description);
    bool CheckHierarchy(EngineString& problem, const HumanDescription& description, const NamedTransforms& list);
    // Depth first, children in child order; a filtered-out transform's children are still visited.
    void CollectTransforms(Transform& transform, NamedTransforms& list, const NameFilter& filter);
    // The ancestors, outermost first; each one kept when the filter holds its child's name.
    void CollectAncestors(Transform& transform, NamedTransforms& list, const NameFilter& filter);
    // One pass; whether an entry was removed.
    bool PruneUnmappedLeaves(NamedTransforms& list, const HumanDescription& description);
    Transform* FindHipsTransform(const HumanDescription& description, const NamedTransforms& list);
    Transform* FindTransformByName(const HumanDescription& description, const NamedTransforms& list);
    Transform* GetBoneTransform(int32_t bone, const HumanDescription& description, const NamedTransforms& list);
    void SetLimitFromDescription(tarvel::Human& human, const int32_t* nodeIndices, bool enabled, const HumanBone& entry, int32_t bone);

    // The bindings' entry points, on an avatar made for them (NewAvatar): each builds, logs a
    // problem as an error and wakes the avatar as created, whether the build worked or not.
    Avatar* NewAvatar();
    void BuildHumanAvatar(Avatar& avatar, Kesto::GameObject& gameObject, const HumanDescription& description);
    void BuildGenericAvatar(Avatar& avatar, Kesto::GameObject& gameObject, const EngineString& rootMotionTransformName);
}
