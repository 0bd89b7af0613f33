/*
 * Builds and tears down the runtime objects that an animator evaluates with. Prepare drives it: it
 * clears the old binding, matches skeleton nodes to transforms, creates the avatar's memory,
 * input, workspace and output, then has BindController create the controller's records and
 * BindClips fill one slot per clip. Last, the avatar memory and the controller memory linked to it
 * are copied into one block, which replaces the avatar memory. The order matters, since each step
 * reads what earlier ones stored in members, and masks or flags set after the copy would not be in
 * the block. When a creation step fails, Prepare calls ClearObjects, which also takes apart
 * half-built bindings.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/controller/ControllerWorkspace.h"
#include "Runtime/Tarvel/evaluation/AvatarEvaluation.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace tarvel;

namespace
{
    // Indices in the name-id table of the transform attributes, and the float of an xform each
    // one drives.
    const int kFirstTransformAttribute = 92;
    // Float 3 is no attribute's target, so the numbers jump from 2 to 4: table entry 94 drives
    // float 2, entry 95 drives float 4 and entry 101 drives float 10.
    const int32_t kTransformAttributeComponents[10] = { 0, 1, 2, 4, 5, 6, 7, 8, 9, 10 };

    // Compares the type id with the ten name ids in turn and gives the matching float index, or -1
    // when the curve does not drive a transform; BindClips skips such curves.
    int32_t TransformComponentOfAttribute(uint32_t typeID)
    {
        for (int i = 0; i < 10; ++i)
            if (GetNameId(kFirstTransformAttribute + i) == typeID)
                return kTransformAttributeComponents[i];
        return -1;
    }

    // Null when the animator has no game object, so callers must test the result.
    Transform* OwnTransform(Animator& animator)
    {
        Kesto::GameObject* gameObject = animator.GetGameObjectPtr();
        return gameObject != nullptr ? QueryTransform(*gameObject) : nullptr;
    }

    // Depth first below root, each child before its own children; root itself is not compared.
    Transform* FindTransformBelow(Transform& root, const EngineString& name)
    {
        dynamic_array<Transform*> pending(kMemTempAlloc);
        // Children are pushed last to first because the stack pops from its end; the first child
        // is then visited first. With children A and B, the order is A, everything below A, then
        // B.
        for (int c = root.GetChildrenCount() - 1; c >= 0; --c)
            if (Transform* child = root.GetChild(c))
                pending.push_back(child);
        while (!pending.empty())
        {
            Transform* current = pending.back();
            pending.pop_back();
            // The first match ends the search, so when several objects share a name, the earliest
            // in depth-first order is the one bound.
            if (Kesto::GameObject* owner = current->GetGameObjectPtr())
                if (name == owner->GetName())
                    return current;
            for (int c = current->GetChildrenCount() - 1; c >= 0; --c)
                if (Transform* child = current->GetChild(c))
                    pending.push_back(child);
        }
        return nullptr;
    }

    // Tells whether a skeleton node index is listed among the avatar's human bones, by a linear
    // scan. An avatar without the index array has no such nodes.
    bool IsHumanSkeletonNode(const AvatarConstant& avatar, int32_t node)
    {
        if (avatar.m_HumanSkeletonIndexArray.IsNull())
            return false;
        const int32_t* indices = avatar.m_HumanSkeletonIndexArray.Get();
        for (uint32_t i = 0; i < avatar.m_HumanSkeletonIndexCount; ++i)
            if (indices[i] == node)
                return true;
        return false;
    }

    // The additive reference of a slot: the clip at time 0, full weight, over the default pose.
    void EvaluateAdditiveReference(const AvatarConstant& avatar, AvatarWorkspace& workspace, const ClipMuscleConstant& clip,
                                   ClipMuscleOutput& output, ClipMuscleMemory& memory, bool human)
    {
        // Without a pose to write to, or a default pose to start from, there is no reference to
        // make and the slot's memory stays as created.
        if (memory.m_SkeletonPose == nullptr || avatar.m_SkeletonPose.IsNull())
            return;
        ClipMuscleInput input;
        if (human)
            EvaluateClipMuscle(clip, input, output, memory);
        else
            EvaluateClipValues(clip, input, output, memory);
        // The result lands in the slot's own m_SkeletonPose, while the workspace's pose, node mask
        // and loop poses are lent as working storage. The curve bindings are read here, so
        // BindClips has to fill them before it calls this function.
        EvaluateLayerClips(avatar, *memory.m_SkeletonPose, *workspace.m_SkeletonPose, workspace.m_NodeMask, *workspace.m_LoopStartPose,
                           *workspace.m_LoopStopPose, *avatar.m_SkeletonPose.Get(), clip, output,
                           memory.m_ClipMemory != nullptr ? memory.m_ClipMemory->m_Bindings : nullptr);
        // A human clip also yields a human pose, which is kept in the slot's memory next to the
        // skeleton pose.
        if (human && memory.m_Pose != nullptr)
            HumanPoseCopy(*memory.m_Pose, output.m_Pose, false);
    }
}

// Rebuilds the whole binding from the current avatar and controller. It can end in three states:
// unbound, when the avatar is missing or a step fails; avatar objects only, when there is no
// controller or it has no constant; or fully bound, with the memory block in place. Only the last
// state sets m_MemorySize to a non-zero size.
void Animator::Prepare()
{
    // Everything from the previous binding has to go first, since the pointers below are
    // overwritten without being freed.
    ClearObjects();
    Avatar* avatar = m_Avatar.Get();
    if (avatar == nullptr)
        return;
    const AvatarConstant* constant = avatar->GetAvatarConstant();
    if (constant == nullptr || !constant->HasSkeleton())
        return;
    if (!BindSkeleton())
        return;
    // Linked only once the skeleton is bound, so the early returns above leave no node in the
    // avatar's dependents list. ClearObjects takes the node out again.
    avatar->GetDependents().AddNode(m_AvatarLink);

    m_AvatarConstant = constant;
    m_AvatarMemory = CreateAvatarMemory(*constant, m_Allocator);
    // Each creation runs only if the one before it succeeded, and a failure passes null down the
    // chain. The single test of m_AvatarOutput below therefore covers all four.
    m_AvatarInput = m_AvatarMemory != nullptr ? CreateAvatarInput(*constant, m_Allocator) : nullptr;
    m_AvatarWorkspace = m_AvatarInput != nullptr ? CreateAvatarWorkspace(*constant, m_Allocator) : nullptr;
    m_AvatarOutput = m_AvatarWorkspace != nullptr ? CreateAvatarOutput(*constant, m_Allocator) : nullptr;
    if (m_AvatarOutput == nullptr)
    {
        ClearObjects();
        return;
    }

    RuntimeAnimatorController* controller = m_Controller.Get();
    if (controller == nullptr)
        return;
    const ControllerConstant* controllerConstant = controller->GetControllerConstant();
    if (controllerConstant == nullptr)
        return;
    m_ControllerConstant = controllerConstant;
    // A clip without a runtime asset is only reported. Binding goes on, and BindClips leaves that
    // clip's slot empty.
    for (const PPtr<AnimationClip>& reference : controller->GetAnimationClips())
        if (AnimationClip* clip = reference.Get())
            if (clip->GetRuntimeAsset() == nullptr)
                LogWarning(FormatString("Animatorcontroller failed to load AnimationClip %s", clip->GetName()).c_str());
    controller->GetDependents().AddNode(m_ControllerLink);

    // Has to exist before BindController, because BindClips stores the clip outputs in this
    // workspace's m_LayerClipOutputs.
    m_AvatarWorkspace->m_ControllerWorkspace = CreateControllerWorkspace(*controllerConstant, *constant, m_Allocator);
    if (m_AvatarWorkspace->m_ControllerWorkspace == nullptr || !BindController())
    {
        ClearObjects();
        return;
    }

    // The memory and its controller memory copy become one position-independent block.
    uint32_t size = 0;
    // The copy has its own controller memory, and that is the one evaluation uses.
    // m_ControllerMemory stays allocated beside it until ClearObjects, but changing it after this
    // point no longer affects evaluation.
    AvatarMemory* block = CopyBlob(*m_AvatarMemory, m_Allocator, &size);
    if (block == nullptr)
    {
        ClearObjects();
        return;
    }
    DestroyAvatarMemory(m_AvatarMemory, m_Allocator);
    m_AvatarMemory = block;
    m_MemorySize = size;

    // Seeds the avatar transform in the new block with where the object stands now; after this,
    // TransformChanged supplies the changes. It comes after the swap so that the values go into
    // the block that is kept.
    if (Transform* transform = OwnTransform(*this))
    {
        const Vector3f position = transform->GetPosition();
        const Quaternionf rotation = transform->GetRotation();
        m_AvatarMemory->m_AvatarX.t = F4(position.x, position.y, position.z, 0.0f);
        m_AvatarMemory->m_AvatarX.q = F4(rotation.x, rotation.y, rotation.z, rotation.w);
    }
    // Second step of the counter in a successful bind, after the one in ClearObjects. A pass that
    // noted the value before Prepare sees a difference whether binding succeeded or not.
    ++m_BindingGeneration;
}

// Fills two parallel arrays: m_BoundTransforms[k] is the transform for skeleton node
// m_BoundNodeIndices[k]. Nodes whose transform is not found are left out, so k is not itself a
// node index. With nodes 0 to 3 and no transform for node 2, the indices are 0, 1, 3.
bool Animator::BindSkeleton()
{
    m_BoundTransforms.clear_dealloc();
    m_BoundNodeIndices.clear_dealloc();
    m_WrittenTransforms.clear_dealloc();
    m_WrittenTransformsValid = false;
    Avatar* avatar = m_Avatar.Get();
    const AvatarConstant* constant = avatar != nullptr ? avatar->GetAvatarConstant() : nullptr;
    if (constant == nullptr || !constant->HasSkeleton())
    {
        ErrorStringWithInstanceID("Avatar binding is not valid", GetInstanceID());
        return false;
    }
    Transform* root = OwnTransform(*this);
    if (root == nullptr)
    {
        ErrorStringWithInstanceID("Avatar binding is not valid", GetInstanceID());
        return false;
    }
    const Avatar::TOSMap& names = avatar->GetTOS();
    const Skeleton& skeleton = *constant->m_Skeleton.Get();
    // Node 0 is bound to the animator's own transform whatever its name is; the name search starts
    // at node 1.
    m_BoundTransforms.push_back(PPtr<Transform>(root));
    m_BoundNodeIndices.push_back(0);
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
    {
        const Avatar::TOSMap::const_iterator found = names.find(skeleton.m_ID[i]);
        // A node id with no name in the avatar's table fails the whole binding and empties both
        // arrays. This differs from a name that no transform below carries, which is only logged
        // and skipped.
        if (found == names.end() || found->second.empty())
        {
            ErrorStringWithInstanceID("Binding Skeleton to Avatar failed", GetInstanceID());
            m_BoundTransforms.clear_dealloc();
            m_BoundNodeIndices.clear_dealloc();
            return false;
        }
        if (Transform* transform = FindTransformBelow(*root, found->second))
        {
            m_BoundTransforms.push_back(PPtr<Transform>(transform));
            m_BoundNodeIndices.push_back(int32_t(i));
        }
        else
            LogString(FormatString("[tarvel]: BindSkeleton: cannot find Transform '%s'", found->second.c_str()).c_str());
    }
    // Sized here: the write job allocates nothing.
    m_WrittenTransforms.resize_initialized(m_BoundTransforms.size(), nullptr);
    return true;
}

// Creates the controller's records, turns the layer masks into node indices and then binds the
// clips. On false it frees nothing itself: what was made is already stored in members, from where
// ClearObjects in Prepare releases it.
bool Animator::BindController()
{
    ClearClipBindings();
    ClearLayerMasks();
    const ControllerConstant& controller = *m_ControllerConstant;
    const AvatarConstant& avatar = *m_AvatarConstant;
    m_LayerMotionInfo = CreateLayerMotionInfo(controller, m_Allocator);
    m_LayerClipMemory = CreateLayerClipMemory(controller, m_Allocator);
    DestroyControllerMemory(m_ControllerMemory, m_Allocator);
    m_ControllerMemory = CreateControllerMemory(controller, avatar, m_Allocator);
    if (m_LayerMotionInfo == nullptr || m_LayerClipMemory == nullptr || m_ControllerMemory == nullptr)
        return false;

    // Each layer's asset mask (node ids) becomes a runtime mask of node indices, or none when it
    // selects every node fully.
    const Skeleton& skeleton = *avatar.m_Skeleton.Get();
    // The mask array is optional; when it is absent the loop below does not run and the layers
    // carry no runtime mask.
    OffsetPtr<SkeletonMask>* masks = m_ControllerMemory->m_LayerSkeletonMask.IsNull() ? nullptr : m_ControllerMemory->m_LayerSkeletonMask.Get();
    dynamic_array<SkeletonMaskElement> elements(kMemTempAlloc);
    for (uint32_t l = 0; l < controller.m_LayerCount && masks != nullptr && l < m_ControllerMemory->m_HumanLayerCount; ++l)
    {
        const HumanLayerConstant& layer = controller.GetLayer(l);
        if (layer.m_SkeletonMask.IsNull())
            continue;
        const SkeletonMask& assetMask = *layer.m_SkeletonMask.Get();
        const SkeletonMaskElement* assetElements = assetMask.m_Data.IsNull() ? nullptr : assetMask.m_Data.Get();
        elements.clear();
        uint32_t first = 0;
        // Later elements hold node ids to look up, but a first element of 0 means the root node
        // itself and is taken over as index 0 without a search.
        if (assetMask.m_Count != 0 && assetElements != nullptr && assetElements[0].m_Index == 0)
        {
            SkeletonMaskElement root;
            root.m_Index = 0;
            root.m_Weight = assetElements[0].m_Weight;
            elements.push_back(root);
            first = 1;
        }
        for (uint32_t e = first; e < assetMask.m_Count && assetElements != nullptr; ++e)
        {
            const int32_t node = FindSkeletonNodeByID(skeleton, assetElements[e].m_Index);
            // Drops ids that this skeleton does not have, and also a second route to the root,
            // which only the first element may supply.
            if (node < 1)
                continue;
            SkeletonMaskElement element;
            element.m_Index = uint32_t(node);
            element.m_Weight = assetElements[e].m_Weight;
            elements.push_back(element);
        }
        // A mask is redundant only if it covers every node at full weight. For a skeleton of three
        // nodes, weights 1, 1, 1 give no mask, while 1, 1, 0.5 or just two elements give one.
        bool everything = elements.size() == skeleton.m_Count;
        for (size_t e = 0; everything && e < elements.size(); ++e)
            everything = elements[e].m_Weight >= 1.0f;
        // The layer's pointer stays null here, also when none of the mask's ids were found in the
        // skeleton.
        if (everything || elements.empty())
            continue;
        SkeletonMask* mask = CreateSkeletonMask(uint32_t(elements.size()), elements.data(), m_Allocator);
        if (mask == nullptr)
            return false;
        masks[l].Set(mask);
    }

    // This link is how CopyBlob in Prepare reaches the controller memory, so it must be set before
    // the copy is made.
    m_AvatarMemory->m_ControllerMemory.Set(m_ControllerMemory);
    return BindClips();
}

// Hands out the controller's flat clip list to slots by walking layers, then states, then leaves,
// with one running index. If layer 0 has states with two leaves and one leaf, it takes clips 0 to
// 2 as slots 0 to 2, and layer 1 starts at clip 3 with its own slot 0. The walk must stay in step
// with the order of the list, or motions get the wrong clips.
bool Animator::BindClips()
{
    const ControllerConstant& controller = *m_ControllerConstant;
    const AvatarConstant& avatar = *m_AvatarConstant;
    const bool human = avatar.IsHuman();
    m_LayerCount = controller.m_LayerCount;
    m_LayerClipCounts = nullptr;
    if (m_LayerCount != 0)
    {
        m_LayerClipCounts = static_cast<uint32_t*>(m_Allocator.Allocate(sizeof(uint32_t) * m_LayerCount, alignof(uint32_t)));
        if (m_LayerClipCounts == nullptr)
            return false;
        // Zeroed at once, because ClearClipBindings trusts these counts: after an early failure it
        // must visit only slots that were filled.
        memset(m_LayerClipCounts, 0, sizeof(uint32_t) * m_LayerCount);
    }
    RuntimeAnimatorController* asset = m_Controller.Get();
    // With no controller asset the counts stay zero, which is a valid empty binding and not a
    // failure.
    if (asset == nullptr)
        return true;
    const RuntimeAnimatorController::AnimationClips& clips = asset->GetAnimationClips();
    ClipMuscleOutput*** outputs = m_AvatarWorkspace->m_ControllerWorkspace->m_LayerClipOutputs;
    const ValueArrayConstant* parameters = controller.m_Values.IsNull() ? nullptr : controller.m_Values.Get();
    const Skeleton* skeleton = avatar.m_Skeleton.Get();
    const char* animatorName = GetName();
    size_t next = 0;

    for (uint32_t l = 0; l < m_LayerCount && next < clips.size(); ++l)
    {
        const HumanLayerConstant& layer = controller.GetLayer(l);
        const StateMachineConstant& machine = controller.GetStateMachine(layer.m_StateMachineIndex);
        const uint32_t motionSet = layer.m_StateMachineMotionSetIndex;
        const bool additive = layer.m_LayerBlendingMode == 1;
        LayerMotion* motions = l < m_LayerMotionInfo->m_LayerCount ? m_LayerMotionInfo->m_Motions[l] : nullptr;
        ClipMuscleMemory** memories = l < m_LayerClipMemory->m_LayerCount ? m_LayerClipMemory->m_ClipMemories[l] : nullptr;
        ClipMuscleOutput** layerOutputs = outputs != nullptr ? outputs[l] : nullptr;
        uint32_t slot = 0;
        for (uint32_t s = 0; s < machine.m_StateConstantCount && next < clips.size(); ++s)
        {
            const StateConstant& state = machine.GetState(s);
            // A state with no leaves for this layer's motion set uses up no clips and no slots.
            if (motionSet >= state.m_MotionSetCount || state.m_LeafInfoArray.IsNull())
                continue;
            const LeafInfoConstant& leaves = state.m_LeafInfoArray[motionSet];
            for (uint32_t leaf = 0; leaf < leaves.m_Count && next < clips.size(); ++leaf)
            {
                if (motions == nullptr || memories == nullptr || layerOutputs == nullptr)
                    break;
                // The list entry is consumed even when the reference is null, so that the
                // following leaves still meet their own clips.
                AnimationClip* clip = clips[next++].Get();
                const ClipMuscleConstant* constant = clip != nullptr ? clip->GetRuntimeAsset() : nullptr;
                // The slot is emptied first; a missing clip, or one without a runtime asset, keeps
                // these nulls.
                motions[slot].m_Clip = nullptr;
                motions[slot].m_ClipID = 0;
                memories[slot] = nullptr;
                layerOutputs[slot] = nullptr;
                if (constant != nullptr)
                {
                    motions[slot].m_Clip = constant;
                    motions[slot].m_ClipID = clip->GetRuntimeAssetSize();
                    // The counts cover this slot from here on, so a failure below frees it.
                    m_LayerClipCounts[l] = slot + 1;
                    layerOutputs[slot] = CreateClipMuscleOutput(*constant, m_Allocator);
                    // Only additive layers pass the skeleton, since only they need a reference
                    // pose; the human pose flag is set only if the avatar is human as well.
                    memories[slot] = CreateClipMuscleMemory(*constant, additive && human ? 1 : 0, additive ? skeleton : nullptr, m_Allocator);
                    if (layerOutputs[slot] == nullptr || memories[slot] == nullptr)
                        return false;
                    ClipMemory& clipMemory = *memories[slot]->m_ClipMemory;
                    const Clip& curves = *constant->m_Clip.Get();
                    const ValueArrayConstant* binding = curves.m_Binding.IsNull() ? nullptr : curves.m_Binding.Get();
                    const ValueConstant* entries = binding != nullptr && !binding->m_ValueArray.IsNull() ? binding->m_ValueArray.Get() : nullptr;
                    const uint32_t entryCount = entries != nullptr ? binding->m_Count : 0;
                    // Collected over all curves of the clip so that the warning below is given
                    // once per slot and not once per curve.
                    bool animatesHumanBones = false;
                    for (uint32_t c = 0; c < clipMemory.m_BindingCount && c < entryCount; ++c)
                    {
                        const int32_t component = TransformComponentOfAttribute(entries[c].m_TypeID);
                        if (component < 0)
                            continue;
                        // Id 0 stands for the root and is mapped to node 0 directly; other ids are
                        // searched in the skeleton, and curves for unknown nodes are left unbound.
                        const int32_t node = entries[c].m_ID == 0 ? 0 : FindSkeletonNodeByID(*skeleton, entries[c].m_ID);
                        if (node == -1)
                            continue;
                        // Two integers per curve: the node, then the float within its transform.
                        // If curve 3 drives float 0 of node 5, m_Bindings[6] is 5 and
                        // m_Bindings[7] is 0.
                        clipMemory.m_Bindings[2 * c] = node;
                        clipMemory.m_Bindings[2 * c + 1] = component;
                        if (human && !clip->IsHumanClip() && IsHumanSkeletonNode(avatar, node))
                            animatesHumanBones = true;
                    }
                    // Marks the controller parameters that this clip also has as additional
                    // curves. A parameter must match in id and in type. The flags are shared by
                    // all clips and only ever set here, so one matching clip is enough to mark a
                    // parameter.
                    if (parameters != nullptr && !constant->m_AdditionalCurveIndexArray.IsNull() && !m_ControllerMemory->m_IsAdditionalArray.IsNull())
                    {
                        const int32_t* additional = constant->m_AdditionalCurveIndexArray.Get();
                        for (uint32_t a = 0; a < constant->m_AdditionalCurveIndexCount; ++a)
                        {
                            // Indices outside the clip's value table are skipped; the negative
                            // test comes first because the cast would turn a negative index into a
                            // huge one.
                            if (additional[a] < 0 || uint32_t(additional[a]) >= entryCount)
                                continue;
                            const ValueConstant& curve = entries[additional[a]];
                            const int32_t index = FindValueIndex(parameters, curve.m_ID);
                            if (index != -1 && uint32_t(index) < m_ControllerMemory->m_AdditionalCount &&
                                parameters->m_ValueArray[uint32_t(index)].m_Type == curve.m_Type)
                                m_ControllerMemory->m_IsAdditionalArray[uint32_t(index)] = true;
                        }
                    }
                    // Runs after the curve loop, since evaluating the reference pose needs the
                    // bindings stored there.
                    if (additive)
                        EvaluateAdditiveReference(avatar, *m_AvatarWorkspace, *constant, *layerOutputs[slot], *memories[slot], human);
                    if (animatesHumanBones)
                        LogWarning(FormatString("Human Animator [%s], has a generic AnimationClip [%s],  with animation on human transforms, "
                                                "animation on those transforms will be discarded", animatorName, clip->GetName()).c_str());
                }
                // Outside the runtime asset test on purpose of order: the mismatch is reported
                // even for a clip whose slot stays empty.
                if (!human && clip != nullptr && clip->IsHumanClip())
                    LogWarning(FormatString("Generic Animator [%s] has a human AnimationClip [%s] that cannot be applied on non-human Animator",
                                            animatorName, clip->GetName()).c_str());
                // Empty slots are counted too, which keeps slot numbers equal to leaf positions
                // within the layer.
                ++slot;
                m_LayerClipCounts[l] = slot;
            }
        }
    }
    return true;
}

// Frees the slots' outputs and memories, then the arrays that held them. It must run while the
// controller workspace still exists, because the outputs are reached through it. Calling it again
// is harmless to the loop, as the pointers it starts from are null by then.
void Animator::ClearClipBindings()
{
    // Without the clip memory array BindClips cannot have filled a slot, as BindController stops
    // before it. Only the motion records and the counts can be left to release.
    if (m_LayerClipMemory == nullptr)
    {
        DestroyLayerMotionInfo(m_LayerMotionInfo, m_Allocator);
        m_LayerMotionInfo = nullptr;
        if (m_LayerClipCounts != nullptr)
            m_Allocator.Deallocate(m_LayerClipCounts);
        m_LayerClipCounts = nullptr;
        return;
    }
    ClipMuscleOutput*** outputs = m_AvatarWorkspace != nullptr && m_AvatarWorkspace->m_ControllerWorkspace != nullptr
        ? m_AvatarWorkspace->m_ControllerWorkspace->m_LayerClipOutputs : nullptr;
    for (uint32_t l = 0; m_LayerClipCounts != nullptr && l < m_LayerCount && l < m_LayerClipMemory->m_LayerCount; ++l)
        for (uint32_t slot = 0; slot < m_LayerClipCounts[l]; ++slot)
        {
            if (outputs != nullptr && outputs[l] != nullptr)
            {
                DestroyClipMuscleOutput(outputs[l][slot], m_Allocator);
                // The output array belongs to the controller workspace and outlives this call, so
                // its entries are set to null to leave no pointer to freed outputs.
                outputs[l][slot] = nullptr;
            }
            DestroyClipMuscleMemory(m_LayerClipMemory->m_ClipMemories[l][slot], m_Allocator);
            m_LayerClipMemory->m_ClipMemories[l][slot] = nullptr;
        }
    DestroyLayerMotionInfo(m_LayerMotionInfo, m_Allocator);
    DestroyLayerClipMemory(m_LayerClipMemory, m_Allocator);
    if (m_LayerClipCounts != nullptr)
        m_Allocator.Deallocate(m_LayerClipCounts);
    m_LayerMotionInfo = nullptr;
    m_LayerClipMemory = nullptr;
    m_LayerClipCounts = nullptr;
}

// Destroys the runtime masks made by BindController. It works on m_ControllerMemory, not on the
// copy in the memory block, and has to run before that controller memory is destroyed, since the
// pointers to the masks are stored in it.
void Animator::ClearLayerMasks()
{
    if (m_ControllerMemory == nullptr || m_ControllerMemory->m_LayerSkeletonMask.IsNull())
        return;
    OffsetPtr<SkeletonMask>* masks = m_ControllerMemory->m_LayerSkeletonMask.Get();
    for (uint32_t l = 0; l < m_ControllerMemory->m_HumanLayerCount; ++l)
        if (!masks[l].IsNull())
        {
            DestroySkeletonMask(masks[l].Get(), m_Allocator);
            // A null entry is how a layer without a mask looks, so a later call passes over it.
            masks[l].Set(nullptr);
        }
}

// Returns the animator to the unbound state from any stage of Prepare, complete or not. The order
// runs from the inside out: clip slots and masks are reached through the workspace and controller
// memory, so they are released before their holders.
void Animator::ClearObjects()
{
    ClearClipBindings();
    ClearLayerMasks();
    DestroyAvatarMemory(m_AvatarMemory, m_Allocator);
    DestroyControllerMemory(m_ControllerMemory, m_Allocator);
    DestroyAvatarInput(m_AvatarInput, m_Allocator);
    DestroyAvatarOutput(m_AvatarOutput, m_Allocator);
    // The controller workspace is reachable only through the avatar workspace, so it has to be
    // destroyed before its holder.
    if (m_AvatarWorkspace != nullptr)
        DestroyControllerWorkspace(m_AvatarWorkspace->m_ControllerWorkspace, m_Allocator);
    DestroyAvatarWorkspace(m_AvatarWorkspace, m_Allocator);
    m_AvatarConstant = nullptr;
    m_AvatarInput = nullptr;
    m_AvatarOutput = nullptr;
    m_AvatarMemory = nullptr;
    m_AvatarWorkspace = nullptr;
    m_ControllerMemory = nullptr;
    m_MemorySize = 0;
    // Takes the animator off the dependents lists of the avatar and the controller, which Prepare
    // joins again on the next bind.
    m_AvatarLink.Remove();
    m_ControllerLink.Remove();
    // Raised even if nothing was bound, so a holder of old record pointers can rely on any
    // teardown changing the value.
    ++m_BindingGeneration;
}
