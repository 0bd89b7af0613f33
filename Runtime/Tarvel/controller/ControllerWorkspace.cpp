/*
 * Builds and releases the scratch records that a controller evaluation works in, sizing each from
 * the ControllerConstant. GetLayerLeafCount sets the length of a layer's leaf arrays, and
 * GetMaxBlendingEntryCount sets the entry count shared by the blending workspace and the state
 * machine records. Each create function starts from a default-constructed record, fills it in
 * steps, and on failure hands the half-built record to its own destroy function. That works
 * because pointers not yet set are null and the release loops are bounded by counts or null
 * checks. A record must be released through the allocator that made it.
 */
#include "Runtime/Tarvel/controller/ControllerWorkspace.h"

#include "Runtime/Tarvel/blendtree/BlendTree.h"
#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    namespace
    {
        // Pointer-holding records and arrays keep the pointers' own alignment (at least 4).
        template<class T>
        T* Array(memory::Allocator& allocator, size_t count)
        {
            return memory::ConstructArray<T>(allocator, count, alignof(T) > 4 ? alignof(T) : 4);
        }
        // Constructs the record rather than just reserving memory, so the default member values
        // (null pointers, zero counts) hold from the start. The destroy functions depend on them
        // when creation stops halfway.
        template<class T>
        T* Record(memory::Allocator& allocator)
        {
            return memory::ConstructObject<T>(allocator, alignof(T) > 4 ? alignof(T) : 4);
        }

        // Takes the pointer by reference so that the owner's field reads null once its memory is
        // gone.
        template<class T>
        void Free(T*& pointer, memory::Allocator& allocator)
        {
            memory::DeallocateObject(pointer, allocator);
            pointer = nullptr;
        }

        // Per-layer tables of leaf arrays; false when an allocation fails (the arrays made so far
        // stay in the table for the destroy).
        template<class T>
        bool MakeLayerTables(const ControllerConstant& controller, T**& tables, memory::Allocator& allocator)
        {
            // One slot per layer, including layers without leaves, so a layer index can be used
            // directly. With zero layers a null table counts as success.
            tables = Array<T*>(allocator, controller.m_LayerCount);
            if (controller.m_LayerCount != 0 && tables == nullptr)
                return false;
            for (uint32_t i = 0; i < controller.m_LayerCount; ++i)
            {
                uint32_t leaves = GetLayerLeafCount(controller, i);
                // Stored before it is checked, so the table holds the arrays made so far and null
                // in the slots not reached. A null array is accepted when the layer has zero
                // leaves.
                tables[i] = Array<T>(allocator, leaves);
                if (leaves != 0 && tables[i] == nullptr)
                    return false;
            }
            return true;
        }

        // Frees the leaf arrays first, since their addresses are held in the outer table. Where
        // the leaves are themselves pointers, as with clip outputs and clip memories, what they
        // point to is left alone.
        template<class T>
        void FreeLayerTables(T**& tables, uint32_t layerCount, memory::Allocator& allocator)
        {
            // Creation can stop before the table exists while the layer count is already set, so
            // the loop must not run on a null table.
            if (tables == nullptr)
                return;
            for (uint32_t i = 0; i < layerCount; ++i)
                memory::DeallocateObject(tables[i], allocator);
            Free(tables, allocator);
        }
    }

    uint32_t GetLayerLeafCount(const ControllerConstant& controller, uint32_t layer)
    {
        const HumanLayerConstant& constant = controller.GetLayer(layer);
        // A layer whose index matches no state machine has no leaves. This covers a controller
        // with zero machines, where even index 0 is out of range.
        if (constant.m_StateMachineIndex >= controller.m_StateMachineCount)
            return 0;
        const StateMachineConstant& machine = controller.GetStateMachine(constant.m_StateMachineIndex);
        uint32_t count = 0;
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            const StateConstant& state = machine.GetState(s);
            // A state may have fewer motion sets than the layer's index needs, so the index is
            // checked before the leaf info is read; such a state adds nothing. States with 1 and 3
            // leaves give the layer 4.
            if (constant.m_StateMachineMotionSetIndex < state.m_MotionSetCount)
                count += state.m_LeafInfoArray.Get()[constant.m_StateMachineMotionSetIndex].m_Count;
        }
        return count;
    }

    uint32_t GetMaxBlendingEntryCount(const ControllerConstant& controller)
    {
        uint32_t largest = 0;
        for (uint32_t i = 0; i < controller.m_LayerCount; ++i)
        {
            const HumanLayerConstant& layer = controller.GetLayer(i);
            if (layer.m_StateMachineIndex >= controller.m_StateMachineCount)
                continue;
            const StateMachineConstant& machine = controller.GetStateMachine(layer.m_StateMachineIndex);
            for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
            {
                const StateConstant& state = machine.GetState(s);
                // Measures all blend trees of the state, not just the one for the layer's motion
                // set, so the result is an upper bound that does not depend on that choice.
                for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
                {
                    const OffsetPtr<BlendTreeConstant>& tree = state.m_BlendTreeConstantArray.Get()[t];
                    if (!tree.IsNull())
                    {
                        uint32_t leaves = GetBlendTreeMaxLeafCount(*tree);
                        largest = leaves > largest ? leaves : largest;
                    }
                }
            }
        }
        // Five leaves give 10 entries and one leaf gives 2. Without any tree largest stays 0 and
        // the floor of 2 applies.
        return 2 * largest > 2 ? 2 * largest : 2;
    }

    // Makes n entries in each parallel array, plus one skeleton pose per entry. Human poses, value
    // constants, value arrays and curve index arrays get their pointer tables only: nothing is put
    // in the slots here, and the destroy function does not free what they may point to later.
    LayerBlendingWorkspace* CreateLayerBlendingWorkspace(uint32_t n, const AvatarConstant& avatar, memory::Allocator& allocator)
    {
        LayerBlendingWorkspace* w = Record<LayerBlendingWorkspace>(allocator);
        if (w == nullptr)
            return nullptr;
        w->m_HumanPoses = Array<HumanPose*>(allocator, n);
        w->m_SkeletonPoses = Array<SkeletonPose*>(allocator, n);
        // The xform arrays ask for 16-byte alignment explicitly instead of going through Array,
        // which would go by the type's own.
        w->m_MotionDeltas = memory::ConstructArray<xform>(allocator, n, 16);
        w->m_Targets = memory::ConstructArray<xform>(allocator, n, 16);
        w->m_PrevLeftFeet = memory::ConstructArray<xform>(allocator, n, 16);
        w->m_PrevRightFeet = memory::ConstructArray<xform>(allocator, n, 16);
        w->m_GravityWeights = Array<float>(allocator, n);
        w->m_Weights = Array<float>(allocator, n);
        w->m_AdditionalCurveCounts = Array<uint32_t>(allocator, n);
        w->m_ValueConstants = Array<const ValueArrayConstant*>(allocator, n);
        w->m_ValueArrays = Array<ValueArray*>(allocator, n);
        w->m_AdditionalCurveIndexArrays = Array<int32_t*>(allocator, n);
        bool ok = n == 0 ||
                  (w->m_HumanPoses && w->m_SkeletonPoses && w->m_MotionDeltas && w->m_Targets && w->m_PrevLeftFeet && w->m_PrevRightFeet &&
                   w->m_GravityWeights && w->m_Weights && w->m_AdditionalCurveCounts && w->m_ValueConstants && w->m_ValueArrays &&
                   w->m_AdditionalCurveIndexArrays);
        if (ok)
        {
            // Set only once the pose table exists, because the destroy function loops over this
            // many poses. If pose 3 of 10 then fails, slots 0 to 2 hold poses and the others are
            // null.
            w->m_EntryCount = n;
            static const Skeleton kEmpty;
            // An avatar without a skeleton still gets a pose per entry, built from an empty
            // skeleton, so a null pose can be treated as a failure.
            const Skeleton& skeleton = avatar.m_Skeleton.IsNull() ? kEmpty : *avatar.m_Skeleton;
            for (uint32_t i = 0; i < n && ok; ++i)
            {
                w->m_SkeletonPoses[i] = CreateSkeletonPose(skeleton, allocator);
                ok = w->m_SkeletonPoses[i] != nullptr;
            }
        }
        if (!ok)
        {
            DestroyLayerBlendingWorkspace(w, allocator);
            return nullptr;
        }
        return w;
    }

    void DestroyLayerBlendingWorkspace(LayerBlendingWorkspace* w, memory::Allocator& allocator)
    {
        if (w == nullptr)
            return;
        // The poses are reached through the table, so they go before the table is freed.
        if (w->m_SkeletonPoses != nullptr)
            for (uint32_t i = 0; i < w->m_EntryCount; ++i)
                DestroySkeletonPose(w->m_SkeletonPoses[i], allocator);
        Free(w->m_HumanPoses, allocator);
        Free(w->m_SkeletonPoses, allocator);
        Free(w->m_MotionDeltas, allocator);
        Free(w->m_Targets, allocator);
        Free(w->m_PrevLeftFeet, allocator);
        Free(w->m_PrevRightFeet, allocator);
        Free(w->m_GravityWeights, allocator);
        Free(w->m_Weights, allocator);
        Free(w->m_AdditionalCurveCounts, allocator);
        Free(w->m_ValueConstants, allocator);
        Free(w->m_ValueArrays, allocator);
        Free(w->m_AdditionalCurveIndexArrays, allocator);
        allocator.Deallocate(w);
    }

    // Each later step is guarded by ok, so nothing more is allocated after a failure and all
    // failures meet at the one cleanup at the end.
    ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar, memory::Allocator& allocator)
    {
        ControllerWorkspace* w = Record<ControllerWorkspace>(allocator);
        if (w == nullptr)
            return nullptr;
        const uint32_t machines = controller.m_StateMachineCount;
        const ValueArrayConstant* values = controller.m_Values.IsNull() ? nullptr : controller.m_Values.Get();
        const uint32_t valueCount = values != nullptr ? values->m_Count : 0;
        w->m_StateMachineWorkspace = Array<StateMachineWorkspace*>(allocator, machines);
        w->m_StateMachineOutput = Array<StateMachineOutput*>(allocator, machines);
        w->m_Values = CreateValueArray(values, allocator);
        w->m_ValueWeights = Array<float>(allocator, valueCount);
        // A null value array is a failure even when the controller has no values, whereas the
        // plain arrays may be null when their count is 0.
        bool ok = (machines == 0 || (w->m_StateMachineWorkspace && w->m_StateMachineOutput)) && w->m_Values != nullptr &&
                  (valueCount == 0 || w->m_ValueWeights != nullptr);
        if (ok)
        {
            // The machine count stays 0 until both machine tables exist, because the destroy
            // function indexes them up to that count without a null check.
            w->m_StateMachineCount = machines;
            w->m_LayerCount = controller.m_LayerCount;
            ok = MakeLayerTables(controller, w->m_LayerClipOutputs, allocator);
        }
        // One weight array serves all the state machines, so it takes the largest motion set
        // count: machines with 1 and 3 sets need 3 floats.
        uint32_t motionSets = 0;
        for (uint32_t j = 0; j < machines; ++j)
        {
            uint32_t count = controller.GetStateMachine(j).m_MotionSetCount;
            motionSets = count > motionSets ? count : motionSets;
        }
        if (ok)
        {
            w->m_MotionSetWeights = Array<float>(allocator, motionSets);
            ok = motionSets == 0 || w->m_MotionSetWeights != nullptr;
        }
        const uint32_t entries = GetMaxBlendingEntryCount(controller);
        if (ok)
        {
            w->m_LayerBlending = CreateLayerBlendingWorkspace(entries, avatar, allocator);
            ok = w->m_LayerBlending != nullptr;
        }
        for (uint32_t j = 0; j < machines && ok; ++j)
        {
            const StateMachineConstant& machine = controller.GetStateMachine(j);
            // Both results are stored before either is tested, so if one fails the other is still
            // found and released.
            w->m_StateMachineOutput[j] = CreateStateMachineOutput(machine, entries, allocator);
            w->m_StateMachineWorkspace[j] = CreateStateMachineWorkspace(machine, entries, allocator);
            ok = w->m_StateMachineOutput[j] != nullptr && w->m_StateMachineWorkspace[j] != nullptr;
        }
        if (!ok)
        {
            DestroyControllerWorkspace(w, allocator);
            return nullptr;
        }
        return w;
    }

    // Works from the counts kept in the record, so the controller constant is not needed for
    // release. It also runs on partly built workspaces.
    void DestroyControllerWorkspace(ControllerWorkspace* w, memory::Allocator& allocator)
    {
        if (w == nullptr)
            return;
        FreeLayerTables(w->m_LayerClipOutputs, w->m_LayerCount, allocator);
        for (uint32_t j = 0; j < w->m_StateMachineCount; ++j)
        {
            DestroyStateMachineOutput(w->m_StateMachineOutput[j], allocator);
            DestroyStateMachineWorkspace(w->m_StateMachineWorkspace[j], allocator);
        }
        DestroyLayerBlendingWorkspace(w->m_LayerBlending, allocator);
        Free(w->m_MotionSetWeights, allocator);
        Free(w->m_StateMachineOutput, allocator);
        Free(w->m_StateMachineWorkspace, allocator);
        Free(w->m_ValueWeights, allocator);
        DestroyValueArray(w->m_Values, allocator);
        allocator.Deallocate(w);
    }

    LayerMotionInfo* CreateLayerMotionInfo(const ControllerConstant& controller, memory::Allocator& allocator)
    {
        LayerMotionInfo* info = Record<LayerMotionInfo>(allocator);
        if (info == nullptr)
            return nullptr;
        // Set before the tables are made, so that the destroy call on failure knows how many layer
        // arrays to release.
        info->m_LayerCount = controller.m_LayerCount;
        if (!MakeLayerTables(controller, info->m_Motions, allocator))
        {
            DestroyLayerMotionInfo(info, allocator);
            return nullptr;
        }
        return info;
    }

    // The clips that m_Clip points to are not owned here and are left untouched.
    void DestroyLayerMotionInfo(LayerMotionInfo* info, memory::Allocator& allocator)
    {
        if (info == nullptr)
            return;
        FreeLayerTables(info->m_Motions, info->m_LayerCount, allocator);
        allocator.Deallocate(info);
    }

    LayerClipMemory* CreateLayerClipMemory(const ControllerConstant& controller, memory::Allocator& allocator)
    {
        LayerClipMemory* memory = Record<LayerClipMemory>(allocator);
        if (memory == nullptr)
            return nullptr;
        memory->m_LayerCount = controller.m_LayerCount;
        // A failure in one layer discards the whole record, so the caller gets either complete
        // tables or null.
        if (!MakeLayerTables(controller, memory->m_ClipMemories, allocator))
        {
            DestroyLayerClipMemory(memory, allocator);
            return nullptr;
        }
        return memory;
    }

    void DestroyLayerClipMemory(LayerClipMemory* memory, memory::Allocator& allocator)
    {
        if (memory == nullptr)
            return;
        FreeLayerTables(memory->m_ClipMemories, memory->m_LayerCount, allocator);
        allocator.Deallocate(memory);
    }
}
