/*
 * Turns a game object's transform hierarchy and a human description into an avatar constant.
 * CollectSkeletonTransforms first flattens the hierarchy into a list with parents before their
 * children, and from then on a position in that list is the index of the avatar skeleton node.
 * BuildAvatar fills the skeleton and its poses from the list, and BuildHuman derives a smaller
 * human skeleton from the nodes that carry bones. All of this lives in the allocator of one Build,
 * and SetAvatarConstant copies the result out before that is released. Problems found on the way
 * come back as text, and the avatar then keeps its content.
 */
#include "Runtime/Animation/AvatarBuilder.h"

#include <cstring>
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Tarvel/avatar/AvatarConstant.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace AvatarBuilder
{
namespace
{
    const int kTransformClassID = 4;
    const uint32_t kWorkingBlockSize = 30720;
    const float kDegreesToRadians = 0.017453292f;

    // The first entry with the name wins; null means the description does not map that human bone.
    const HumanBone* FindByHumanName(const HumanDescription& description, const char* humanName)
    {
        for (const HumanBone& entry : description.m_Human)
            if (entry.m_HumanName == humanName)
                return &entry;
        return nullptr;
    }

    bool IsBoneName(const HumanDescription& description, const EngineString& name)
    {
        for (const HumanBone& entry : description.m_Human)
            if (entry.m_BoneName == name)
                return true;
        return false;
    }

    // Names need not be unique in a hierarchy; the first entry in list order is returned.
    Transform* FindInList(const NamedTransforms& list, const EngineString& name)
    {
        for (const NamedTransform& entry : list)
            if (entry.name == name)
                return entry.transform;
        return nullptr;
    }

    // An empty filter lets every name pass, so asking for skeleton bones only has no effect when
    // the description lists none.
    bool FilterHolds(const NameFilter& filter, const EngineString& name)
    {
        if (filter.empty())
            return true;
        for (const EngineString& held : filter)
            if (held == name)
                return true;
        return false;
    }

    // The entry borrows the transform, so a list is good only while the hierarchy it was collected
    // from exists.
    NamedTransform Named(Transform& transform)
    {
        NamedTransform entry;
        entry.name = transform.GetName();
        entry.transform = &transform;
        return entry;
    }

    // Gives the same id as ProcessString but records no name, which suits lookups that only
    // compare ids.
    uint32_t NameID(const EngineString& name) { return tarvel::ComputeCRC32(name.c_str(), name.size()); }

    tarvel::xform BoneX(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
    {
        tarvel::xform x;
        x.t = tarvel::F4(position.x, position.y, position.z, 0);
        x.q = tarvel::F4(rotation.x, rotation.y, rotation.z, rotation.w);
        x.s = tarvel::F4(scale.x, scale.y, scale.z, 1);
        return x;
    }

    // The working state of one build, released when it goes.
    struct Build
    {
        Build() : parents(kMemTempAlloc) { allocator.SetBlockSize(kWorkingBlockSize); }

        tarvel::memory::ChainedAllocator allocator;
        Avatar::TOSMap tos;
        dynamic_array<int32_t> parents;
    };

    // The first node with the id among the nodes [0, count) of a skeleton being filled.
    int32_t FindFilledNodeByID(const tarvel::Skeleton& skeleton, uint32_t count, uint32_t id)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (skeleton.m_ID[i] == id)
                return int32_t(i);
        return -1;
    }

    // Marks the node, then each parent up to and including the stop node; a node without a
    // parent ends the walk.
    void MarkPathToRoot(const dynamic_array<int32_t>& parents, dynamic_array<uint8_t>& marks, int32_t node, int32_t stopNode)
    {
        for (int32_t n = node; n != -1; n = parents[size_t(n)])
        {
            marks[size_t(n)] = 1;
            if (n == stopNode)
                break;
        }
    }

    // A node counts as being at its own position, so the hips pass the test against themselves.
    bool IsAtOrBelow(const dynamic_array<int32_t>& parents, int32_t node, int32_t ancestor)
    {
        for (int32_t n = node; n != -1; n = parents[size_t(n)])
            if (n == ancestor)
                return true;
        return false;
    }

    // Writes pose slot i from list entry i, so the pose must belong to a skeleton built from this
    // same list.
    void FillPoseFromTransforms(tarvel::SkeletonPose& pose, const NamedTransforms& list)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            Transform& t = *list[i].transform;
            pose.m_X[i] = BoneX(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
        }
    }

    // Overrides local transforms with those of the description, matched by name id. Nodes that the
    // description does not list keep the value they had, which is why this runs after
    // FillPoseFromTransforms.
    void ApplySkeletonBones(tarvel::SkeletonPose& pose, const tarvel::Skeleton& skeleton, const HumanDescription& description)
    {
        const dynamic_array<SkeletonBone>& bones = description.m_Skeleton;
        if (bones.size() < 2 || skeleton.m_Count < 2)
            return;
        // The first bone is tried against node 0 alone, and the loop below pairs the remaining
        // bones with the remaining nodes. A first bone of another name is therefore skipped, not
        // searched for further down.
        if (NameID(bones[0].m_Name) == skeleton.m_ID[0])
            pose.m_X[0] = BoneX(bones[0].m_Position, bones[0].m_Rotation, bones[0].m_Scale);
        for (size_t b = 1; b < bones.size(); ++b)
        {
            const uint32_t id = NameID(bones[b].m_Name);
            for (uint32_t k = 1; k < skeleton.m_Count; ++k)
                if (skeleton.m_ID[k] == id)
                {
                    pose.m_X[k] = BoneX(bones[b].m_Position, bones[b].m_Rotation, bones[b].m_Scale);
                    // Only the first node with the id takes the bone's transform.
                    break;
                }
        }
    }

    // Which bone of one group (body, left or right fingers) each node carries.
    int32_t MapGroup(const HumanDescription& description, const NamedTransforms& list, dynamic_array<int32_t>& indices, int32_t count,
        EngineString (*boneName)(int32_t))
    {
        int32_t mapped = 0;
        for (int32_t bone = 0; bone < count; ++bone)
        {
            const HumanBone* entry = FindByHumanName(description, boneName(bone).c_str());
            if (entry == nullptr)
                continue;
            // The search goes on after a match, so each node of that name is marked with the bone.
            // BuildHuman later drops those outside the hips' subtree.
            for (size_t k = 0; k < list.size(); ++k)
                if (list[k].name == entry->m_BoneName)
                {
                    indices[k] = bone;
                    ++mapped;
                }
        }
        return mapped;
    }

    EngineString BodyBoneName(int32_t bone) { return HumanTrait::GetBodyBoneName(bone); }

    // Steps of the human part; false when the allocator fails.
    bool BuildHuman(Build& build, const NamedTransforms& list, const HumanDescription& description, tarvel::Skeleton& skeleton,
        const tarvel::SkeletonPose& globalPose, int32_t hips, tarvel::Human*& outHuman, dynamic_array<int32_t>& outHumanToAvatar)
    {
        using namespace tarvel;
        const size_t n = list.size();
        const dynamic_array<int32_t>& parents = build.parents;
        // Each array has one slot per list node, holding the bone number within its group, or -1
        // when the node carries none.
        dynamic_array<int32_t> body(n, -1, kMemTempAlloc), left(n, -1, kMemTempAlloc), right(n, -1, kMemTempAlloc);
        MapGroup(description, list, body, HumanTrait::BodyBoneCount(), &BodyBoneName);
        MapGroup(description, list, left, HumanTrait::LeftHandBoneCount(), &HumanTrait::GetLeftHandBoneName);
        MapGroup(description, list, right, HumanTrait::RightHandBoneCount(), &HumanTrait::GetRightHandBoneName);

        // A node mapped by name but outside the hips' subtree (another transform of the same
        // name) is left out of the human.
        int32_t mappedCount = 0, leftCount = 0, rightCount = 0;
        dynamic_array<uint8_t> marks(n, 0, kMemTempAlloc);
        for (size_t u = 0; u < n; ++u)
        {
            if (body[u] == -1 && left[u] == -1 && right[u] == -1)
                continue;
            if (!IsAtOrBelow(parents, int32_t(u), hips))
            {
                body[u] = left[u] = right[u] = -1;
                continue;
            }
            // Counts bones rather than nodes. The sum sizes the axes array, and since a node takes
            // at most one axes entry below, the entries fit.
            mappedCount += (body[u] != -1) + (left[u] != -1) + (right[u] != -1);
            leftCount += left[u] != -1;
            rightCount += right[u] != -1;
            // Unmapped nodes between a bone and the hips are marked too, so that the chain of
            // parents in the human skeleton has no gaps.
            MarkPathToRoot(parents, marks, int32_t(u), hips);
        }
        uint32_t markedCount = 0;
        for (uint8_t mark : marks)
            markedCount += mark;

        // The extra node is the hips' parent, stored as node 0. Take the list root, armature,
        // hips, spine, joint, chest, prop, where hips, spine and chest carry bones. Four nodes are
        // marked (hips to chest), so the human skeleton has 5 nodes and 3 axes entries, and
        // outHumanToAvatar becomes 1, 2, 3, 4, 5.
        Skeleton* hs = CreateSkeleton(markedCount + 1, uint32_t(mappedCount), build.allocator);
        if (hs == nullptr)
            return false;
        dynamic_array<int32_t> humanIndexOf(n, -1, kMemTempAlloc);
        outHumanToAvatar.resize_initialized(markedCount + 1, -1);
        // The index is valid because BuildAvatar has already refused hips whose parent is not in
        // the list.
        hs->m_ID[0] = skeleton.m_ID[size_t(parents[size_t(hips)])];
        hs->m_Node[0].m_ParentId = -1;
        hs->m_Node[0].m_AxesId = -1;
        outHumanToAvatar[0] = parents[size_t(hips)];
        uint32_t k = 1;
        int32_t axes = 0;
        for (size_t u = 0; u < n; ++u)
        {
            if (!marks[u])
                continue;
            hs->m_ID[k] = skeleton.m_ID[u];
            // Parents come before children in the list, so a marked node's parent is already among
            // the first k nodes. Every marked node other than the hips lies below them, which
            // means parents[u] is not -1 here.
            const int32_t parent = u == size_t(hips) ? 0 : FindFilledNodeByID(*hs, k, skeleton.m_ID[size_t(parents[u])]);
            hs->m_Node[k].m_ParentId = parent >= 0 ? parent : 0;
            // Axes entries are handed out in node order to nodes that carry a bone. In the example
            // above hips, spine and chest get 0, 1 and 2, while joint gets -1 and so can hold no
            // limits.
            hs->m_Node[k].m_AxesId = (body[u] != -1 || left[u] != -1 || right[u] != -1) ? axes++ : -1;
            humanIndexOf[u] = int32_t(k);
            outHumanToAvatar[k] = int32_t(u);
            ++k;
        }

        // The first pose goes into the human; the second is filled below with the reference pose
        // that the setup calls read.
        SkeletonPose* hpA = CreateSkeletonPose(*hs, build.allocator);
        SkeletonPose* hpB = CreateSkeletonPose(*hs, build.allocator);
        Human* human = hpA != nullptr && hpB != nullptr
            ? CreateHuman(hs, hpA, uint32_t(description.m_Handles.size()), uint32_t(mappedCount), build.allocator) : nullptr;
        if (human == nullptr)
            return false;
        // A hand is created only when at least one of its bones survived the subtree test;
        // otherwise the human has no hand on that side.
        if (leftCount > 0)
        {
            if (Hand* hand = CreateHand(build.allocator))
            {
                human->m_LeftHand.Set(hand);
                human->m_HasLeftHand = true;
            }
            else
                return false;
        }
        if (rightCount > 0)
        {
            if (Hand* hand = CreateHand(build.allocator))
            {
                human->m_RightHand.Set(hand);
                human->m_HasRightHand = true;
            }
            else
                return false;
        }
        // The last node of a bone's transform name wins.
        for (size_t u = 0; u < n; ++u)
        {
            // The stored value is an index into the human skeleton, not into the list, hence the
            // detour through humanIndexOf.
            if (body[u] != -1)
                human->m_HumanBoneIndex[body[u]] = humanIndexOf[u];
            if (left[u] != -1 && human->m_HasLeftHand)
                human->m_LeftHand->m_HandBoneIndex[left[u]] = humanIndexOf[u];
            if (right[u] != -1 && human->m_HasRightHand)
                human->m_RightHand->m_HandBoneIndex[right[u]] = humanIndexOf[u];
        }
        human->m_ArmTwist = description.m_ArmTwist;
        human->m_ForeArmTwist = description.m_ForeArmTwist;
        human->m_UpperLegTwist = description.m_UpperLegTwist;
        human->m_LegTwist = description.m_LegTwist;
        human->m_ArmStretch = description.m_ArmStretch;
        human->m_LegStretch = description.m_LegStretch;
        human->m_FeetSpacing = description.m_FeetSpacing;

        // The human's reference pose: the nodes' global transforms, its root node at the origin.
        for (uint32_t h = 1; h < hs->m_Count; ++h)
            hpB->m_X[h] = globalPose.m_X[size_t(outHumanToAvatar[h])];
        hpB->m_X[0] = xform();
        human->FoldMissingBoneMasses();
        human->SetupAxes(*hpB);
        human->SetupColliders(*hpB);
        if (human->m_HasLeftHand)
            human->m_LeftHand->SetupAxes(*hpB, *hs, true);
        if (human->m_HasRightHand)
            human->m_RightHand->SetupAxes(*hpB, *hs, false);

        for (size_t i = 0; i < description.m_Handles.size(); ++i)
        {
            const HandleDescription& source = description.m_Handles[i];
            Handle& handle = human->m_Handles[i];
            handle.m_X = BoneX(source.m_Position, source.m_Rotation, source.m_Scale);
            // The handle's own name goes into the name table. The bone's name needs only its id,
            // because nodes were recorded when the avatar skeleton was filled.
            handle.m_ID = ProcessString(build.tos, source.m_Name);
            const uint32_t boneID = NameID(source.m_BoneName);
            // Only body bones are searched, and the first one whose node has the id becomes the
            // parent. Without a match m_ParentHumanIndex stays as CreateHuman left it.
            for (int32_t j = 0; j < kHumanBoneCount; ++j)
            {
                const int32_t node = human->m_HumanBoneIndex[j];
                if (node != -1 && hs->m_ID[size_t(node)] == boneID)
                {
                    handle.m_ParentHumanIndex = uint32_t(j);
                    break;
                }
            }
        }

        for (int32_t bone = 0; bone < HumanTrait::BodyBoneCount(); ++bone)
            if (const ::HumanBone* entry = FindByHumanName(description, HumanTrait::GetBodyBoneName(bone)))
                SetLimitFromDescription(*human, human->m_HumanBoneIndex, true, *entry, bone);
        // The finger entries are looked up by a name that depends on the side, but the bone index
        // starts at 0 for each hand, as m_HandBoneIndex expects.
        for (int32_t side = 0; side < 2; ++side)
        {
            const bool isLeft = side == 0;
            const OffsetPtr<Hand>& hand = isLeft ? human->m_LeftHand : human->m_RightHand;
            if (hand.IsNull())
                continue;
            for (int32_t bone = 0; bone < kHandBoneCount; ++bone)
            {
                const EngineString name = isLeft ? HumanTrait::GetLeftHandBoneName(bone) : HumanTrait::GetRightHandBoneName(bone);
                if (const ::HumanBone* entry = FindByHumanName(description, name.c_str()))
                    SetLimitFromDescription(*human, hand->m_HandBoneIndex, isLeft ? human->m_HasLeftHand : human->m_HasRightHand, *entry, bone);
            }
        }
        outHuman = human;
        return true;
    }
}

// Both walks keep their own stacks: a deep hierarchy does not deepen the call stack.
void CollectTransforms(Transform& transform, NamedTransforms& list, const NameFilter& filter)
{
    struct Visit
    {
        Transform* transform;
        int nextChild;
    };
    dynamic_array<Visit> stack(kMemTempAlloc);
    stack.push_back({ &transform, -1 });
    while (!stack.empty())
    {
        Visit& top = stack.back();
        // The value -1 means the transform has not been listed yet; from 0 on it is the next child
        // to visit.
        if (top.nextChild == -1)
        {
            NamedTransform entry = Named(*top.transform);
            if (FilterHolds(filter, entry.name))
                list.push_back(entry);
            top.nextChild = 0;
        }
        if (top.nextChild >= top.transform->GetChildrenCount())
        {
            stack.pop_back();
            continue;
        }
        // nextChild must advance before the push, because push_back can move the stack's storage
        // and leave top dangling.
        Transform* child = top.transform->GetChild(top.nextChild++);
        if (child != nullptr)
            stack.push_back({ child, -1 });
    }
}

// The walk goes on to the topmost transform, past the game object if that has parents. For A over
// B over C, starting at C, the path is C, B and the list receives A, then B. The start itself is
// not added, since CollectTransforms lists it next.
void CollectAncestors(Transform& transform, NamedTransforms& list, const NameFilter& filter)
{
    dynamic_array<Transform*> path(kMemTempAlloc);
    for (Transform* t = &transform; t->GetParent() != nullptr; t = t->GetParent())
        path.push_back(t);
    // Outermost first; each parent kept when the filter holds the name of its child on the path.
    for (size_t i = path.size(); i-- > 0;)
        if (FilterHolds(filter, EngineString(path[i]->GetName())))
            list.push_back(Named(*path[i]->GetParent()));
}

// Removes entries that carry no bone and have no child left in the list, and tells whether it
// removed any. Parents come first, so an unmapped chain X, Y, Z shrinks from its end by one entry
// per pass: Z, then Y, then X. The caller therefore repeats the call until it returns false.
bool PruneUnmappedLeaves(NamedTransforms& list, const HumanDescription& description)
{
    bool removed = false;
    for (size_t i = 0; i < list.size();)
    {
        Transform& transform = *list[i].transform;
        bool keep = false;
        for (int c = 0; c < transform.GetChildrenCount() && !keep; ++c)
            if (Transform* child = transform.GetChild(c))
                keep = FindInList(list, EngineString(child->GetName())) != nullptr;
        if (keep || IsBoneName(description, list[i].name))
        {
            ++i;
            continue;
        }
        // The index stays where it is, because the next entry moves into the erased slot.
        list.erase(list.begin() + i);
        removed = true;
    }
    return removed;
}

Transform* FindHipsTransform(const HumanDescription& description, const NamedTransforms& list)
{
    const HumanBone* hips = FindByHumanName(description, HumanTrait::GetBodyBoneName(tarvel::kHips));
    return hips != nullptr ? FindInList(list, hips->m_BoneName) : nullptr;
}

Transform* FindTransformByName(const HumanDescription& description, const NamedTransforms& list)
{
    return FindInList(list, description.m_RootMotionBoneName);
}

// Takes a bone number over body and both hands. Null covers a number out of range, a bone the
// description does not map and a transform that is not in the list.
Transform* GetBoneTransform(int32_t bone, const HumanDescription& description, const NamedTransforms& list)
{
    const std::vector<EngineString>& names = HumanTrait::GetBoneNames();
    if (bone < 0 || size_t(bone) >= names.size())
        return nullptr;
    const HumanBone* entry = FindByHumanName(description, names[size_t(bone)].c_str());
    return entry != nullptr ? FindInList(list, entry->m_BoneName) : nullptr;
}

// Checks the description on its own, before any transform is looked at: required body bones must
// have an entry, and no transform may serve two human bones.
bool CheckDescription(EngineString& problem, const HumanDescription& description)
{
    for (int32_t bone = 0; bone < HumanTrait::BodyBoneCount(); ++bone)
        if (HumanTrait::RequiredBone(bone) && FindByHumanName(description, HumanTrait::GetBodyBoneName(bone)) == nullptr)
        {
            problem = FormatString("Required human bone '%s' not found", HumanTrait::GetBodyBoneName(bone));
            return false;
        }
    const dynamic_array<HumanBone>& entries = description.m_Human;
    for (size_t j = 0; j < entries.size(); ++j)
    {
        // Entries without a transform name are skipped, so several of them do not count as
        // duplicates.
        if (entries[j].m_BoneName.empty())
            continue;
        for (size_t k = j + 1; k < entries.size(); ++k)
            if (entries[k].m_BoneName == entries[j].m_BoneName)
            {
                problem = FormatString("Found duplicate transform '%s' for human bone '%s' and '%s'", entries[j].m_BoneName.c_str(),
                    entries[k].m_HumanName.c_str(), entries[j].m_HumanName.c_str());
                return false;
            }
    }
    return true;
}

// Checks the description against the collected list: required bones must have a transform, the
// hips need a parent, and each mapped bone must lie below its nearest required ancestor bone.
bool CheckHierarchy(EngineString& problem, const HumanDescription& description, const NamedTransforms& list)
{
    for (int32_t bone = 0; bone < HumanTrait::BodyBoneCount(); ++bone)
    {
        if (!HumanTrait::RequiredBone(bone))
            continue;
        const char* boneName = HumanTrait::GetBodyBoneName(bone);
        const HumanBone* entry = FindByHumanName(description, boneName);
        if (entry == nullptr)
        {
            problem = FormatString("Required human bone '%s' not found", boneName);
            return false;
        }
        if (FindInList(list, entry->m_BoneName) == nullptr)
        {
            problem = FormatString("Transform '%s' for human bone '%s' not found", entry->m_BoneName.c_str(), boneName);
            return false;
        }
    }
    Transform* hips = GetBoneTransform(tarvel::kHips, description, list);
    if (hips != nullptr && hips->GetParent() == nullptr)
    {
        problem = FormatString("Hips bone '%s' must have a parent", hips->GetName());
        return false;
    }
    for (int32_t bone = 0; bone < HumanTrait::kBoneCount; ++bone)
    {
        Transform* t = GetBoneTransform(bone, description, list);
        if (t == nullptr)
            continue;
        int32_t ancestor = HumanTrait::GetParentBone(bone);
        // Optional bones may be absent, so they are stepped over. If a bone's parent is optional
        // and its grandparent required, the transform is tested against the grandparent's.
        while (ancestor != -1 && !HumanTrait::RequiredBone(ancestor))
            ancestor = HumanTrait::GetParentBone(ancestor);
        if (ancestor == -1)
            continue;
        Transform* p = GetBoneTransform(ancestor, description, list);
        if (p != nullptr && !t->IsChildOf(*p))
        {
            problem = FormatString("Transform '%s' is not an ancestor of '%s'", p->GetName(), t->GetName());
            return false;
        }
    }
    return true;
}

// Fills list with the future skeleton nodes in node order, and humanList with the same nodes after
// pruning. Only the chain of ancestors and the subtree of the starting transform are taken, so
// branches beside that path stay out.
bool CollectSkeletonTransforms(EngineString& problem, Kesto::GameObject& gameObject, NamedTransforms& list, NamedTransforms& humanList,
    const HumanDescription& description, int type, int options)
{
    const bool human = type == kHuman;
    list.clear();
    humanList.clear();
    if (human && !CheckDescription(problem, description))
        return false;
    Transform* root = static_cast<Transform*>(gameObject.QueryComponentExactClass(kTransformClassID));
    if (root == nullptr)
    {
        problem = "The game object has no Transform";
        return false;
    }
    NamedTransforms all(kMemTempAlloc);
    // This first list is unfiltered, so that the starting transform is found even when the filter
    // would reject its name.
    CollectTransforms(*root, all, NameFilter());
    Transform* start = root;
    if (human)
    {
        start = FindHipsTransform(description, all);
        if (start == nullptr)
        {
            const HumanBone* hips = FindByHumanName(description, HumanTrait::GetBodyBoneName(tarvel::kHips));
            problem = FormatString("Transform '%s' for human bone '%s' not found", hips != nullptr ? hips->m_BoneName.c_str() : "", "Hips");
            return false;
        }
    }
    else if (!description.m_RootMotionBoneName.empty())
    {
        start = FindTransformByName(description, all);
        if (start == nullptr)
        {
            problem = FormatString("Cannot find root motion transform '%s'", description.m_RootMotionBoneName.c_str());
            return false;
        }
    }
    // The filter is filled only on request; left empty, it keeps every transform.
    NameFilter filter(kMemTempAlloc);
    if (options & kOnlySkeletonBones)
        for (const SkeletonBone& bone : description.m_Skeleton)
            filter.push_back(bone.m_Name);
    CollectAncestors(*start, list, filter);
    CollectTransforms(*start, list, filter);
    if (!human)
        return true;
    humanList = list;
    while (PruneUnmappedLeaves(humanList, description))
    {
    }
    // The check below runs on whichever list becomes the skeleton, so a bone lost to the filter is
    // reported as not found.
    if (!(options & kKeepAllTransforms))
        list = humanList;
    return CheckHierarchy(problem, description, list);
}

// Expects nodeIndices to hold human skeleton nodes for the group that bone is counted in, body or
// one hand. Bones without a node and nodes without axes are passed over.
void SetLimitFromDescription(tarvel::Human& human, const int32_t* nodeIndices, bool enabled, const HumanBone& entry, int32_t bone)
{
    if (!enabled || nodeIndices[bone] == -1)
        return;
    tarvel::Skeleton& skeleton = *human.m_Skeleton;
    const int32_t axesId = skeleton.m_Node[size_t(nodeIndices[bone])].m_AxesId;
    if (axesId == -1)
        return;
    const HumanLimit& limit = entry.m_Limit;
    const tarvel::float4 minimum = tarvel::F4(limit.m_Min.x, limit.m_Min.y, limit.m_Min.z, 0) * kDegreesToRadians;
    const tarvel::float4 maximum = tarvel::F4(limit.m_Max.x, limit.m_Max.y, limit.m_Max.z, 0) * kDegreesToRadians;
    const bool anyNonZero = minimum.x != 0 || minimum.y != 0 || minimum.z != 0 || maximum.x != 0 || maximum.y != 0 || maximum.z != 0;
    // An untouched entry of all zeros means no limit was given, and the axes keep the one they
    // have. With m_Modified set, zeros are written as a real limit. A range of -40 to 40 degrees
    // is stored as about -0.698 to 0.698.
    if (limit.m_Modified || anyNonZero)
    {
        skeleton.m_AxesArray[size_t(axesId)].m_Limit.m_Min = minimum;
        skeleton.m_AxesArray[size_t(axesId)].m_Limit.m_Max = maximum;
    }
}

void BuildAvatar(EngineString& error, Avatar& avatar, Kesto::GameObject& gameObject, const HumanDescription& description, int type,
    int options)
{
    using namespace tarvel;
    error.clear();
    NamedTransforms list(kMemTempAlloc), humanList(kMemTempAlloc);
    EngineString problem;
    // Each failure leaves through this helper, so a non-empty error tells the caller that the
    // build stopped before the avatar was touched.
    auto fail = [&](const EngineString& text) { error = FormatString("AvatarBuilder '%s': %s", gameObject.GetName(), text.c_str()); };
    if (!CollectSkeletonTransforms(problem, gameObject, list, humanList, description, type, options))
        return fail(problem);

    Build build;
    const size_t n = list.size();
    build.parents.resize_initialized(n, -1);
    for (size_t i = 0; i < n; ++i)
    {
        Transform* parent = list[i].transform->GetParent();
        // Parents are matched by pointer, not by name, so transforms that share a name cannot be
        // confused here.
        for (size_t j = 0; j < n && parent != nullptr; ++j)
            if (list[j].transform == parent)
            {
                build.parents[i] = int32_t(j);
                break;
            }
    }
    // The human hangs from the hips' parent node.
    int32_t hips = -1;
    if (type == kHuman)
    {
        const ::HumanBone* entry = FindByHumanName(description, HumanTrait::GetBodyBoneName(kHips));
        for (size_t i = 0; entry != nullptr && i < n; ++i)
            if (list[i].name == entry->m_BoneName)
                hips = int32_t(i);
        // The collected hips may have a parent in the scene that the filter dropped. BuildHuman
        // uses parents[hips] as an index, so -1 must not get past this point.
        if (hips != -1 && build.parents[size_t(hips)] == -1)
            return fail(FormatString("Hips bone '%s' must have a parent", list[size_t(hips)].name.c_str()));
        if (hips == -1)
            return fail(FormatString("Transform '%s' for human bone '%s' not found", entry != nullptr ? entry->m_BoneName.c_str() : "", "Hips"));
    }
    // Nodes whose parent was filtered out would make a second root.
    for (size_t i = 1; i < n; ++i)
        if (build.parents[i] == -1)
            return fail(FormatString("The parent of transform '%s' is not part of the avatar skeleton", list[i].name.c_str()));

    const EngineString outOfMemory("Not enough memory to build the avatar");
    Skeleton* skeleton = CreateSkeleton(uint32_t(n), 0, build.allocator);
    if (skeleton == nullptr)
        return fail(outOfMemory);
    for (size_t i = 0; i < n; ++i)
    {
        skeleton->m_Node[i].m_ParentId = build.parents[i];
        skeleton->m_Node[i].m_AxesId = -1;
        // Recording each name here is what later lets the avatar's ids be turned back into
        // strings.
        skeleton->m_ID[i] = ProcessString(build.tos, list[i].name);
    }
    SkeletonPose* poseA = CreateSkeletonPose(*skeleton, build.allocator);
    SkeletonPose* poseB = CreateSkeletonPose(*skeleton, build.allocator);
    if (poseA == nullptr || poseB == nullptr)
        return fail(outOfMemory);
    // Transforms of the hierarchy go in first and the description's bones override them, node by
    // node.
    if (options & kPoseFromTransforms)
        FillPoseFromTransforms(*poseA, list);
    ApplySkeletonBones(*poseA, *skeleton, description);
    // poseA holds transforms relative to the parent and poseB the accumulated ones. The human's
    // reference pose and the root motion transform below are taken from poseB.
    SkeletonPoseComputeGlobal(*skeleton, *poseA, *poseB);

    AvatarConstant* constant = nullptr;
    if (type == kHuman)
    {
        Human* human = nullptr;
        dynamic_array<int32_t> humanToAvatar(kMemTempAlloc);
        if (!BuildHuman(build, list, description, *skeleton, *poseB, hips, human, humanToAvatar))
            return fail(outOfMemory);
        constant = CreateAvatarConstant(skeleton, poseA, human, build.allocator);
        if (constant == nullptr)
            return fail(outOfMemory);
        // Entry h tells which avatar node human node h stands for. The loop is bounded by both
        // lengths, so it stays inside the table that CreateAvatarConstant made.
        for (size_t h = 0; h < humanToAvatar.size() && h < constant->m_HumanSkeletonIndexCount; ++h)
            constant->m_HumanSkeletonIndexArray[h] = humanToAvatar[h];
    }
    else
    {
        constant = CreateAvatarConstant(skeleton, poseA, nullptr, build.allocator);
        if (constant == nullptr)
            return fail(outOfMemory);
    }
    constant->m_RootMotionBoneIndex = FindSkeletonNodeByID(*skeleton, NameID(description.m_RootMotionBoneName));
    // No node with that id gives -1, and then the root motion transform is left as it was created.
    if (constant->m_RootMotionBoneIndex != -1)
        constant->m_RootMotionBoneX = poseB->m_X[size_t(constant->m_RootMotionBoneIndex)];
    // The constant still points into build's allocator, so the avatar has to take its copy before
    // this function returns.
    avatar.SetAvatarConstant(*constant, build.tos);
}

// Returns null when the object cannot be created. The cast holds because the object is requested
// by Avatar's own class id.
Avatar* NewAvatar()
{
    Object* created = Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    if (created == nullptr)
        return nullptr;
    created->Reset();
    return static_cast<Avatar*>(created);
}

namespace
{
    void BuildAndAwake(Avatar& avatar, Kesto::GameObject& gameObject, const HumanDescription& description, int type, int options, int line)
    {
        EngineString error;
        BuildAvatar(error, avatar, gameObject, description, type, options);
        if (!error.empty())
            LogMessage(error.c_str(), 0, "", line, kLogModeError, 0, 0);
        // This runs after a failed build too: the avatar's earlier content is checked again and
        // its dependents are notified.
        avatar.AwakeAfterLoad(4);
    }
}

// Nodes are limited to the names in the description's skeleton, but those without a bone are kept.
// kPoseFromTransforms is not passed, so the local pose is taken from the description instead of
// the scene.
void BuildHumanAvatar(Avatar& avatar, Kesto::GameObject& gameObject, const HumanDescription& description)
{
    BuildAndAwake(avatar, gameObject, description, kHuman, kKeepAllTransforms | kOnlySkeletonBones, 160);
}

// Only the root motion name is set in the description. When it is empty the collection starts at
// the game object's own transform; otherwise it starts at the named one, and a name that is not
// found is logged as an error.
void BuildGenericAvatar(Avatar& avatar, Kesto::GameObject& gameObject, const EngineString& rootMotionTransformName)
{
    HumanDescription description;
    description.m_RootMotionBoneName = rootMotionTransformName;
    BuildAndAwake(avatar, gameObject, description, kGeneric, kKeepAllTransforms, 179);
}
}
