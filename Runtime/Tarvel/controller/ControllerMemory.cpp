/*
 * Creates and destroys the working memory of one controller: parameter values, layer weights, a
 * frozen blending state per layer and a memory per state machine. Creation first makes the arrays,
 * then fills them, and gathers failures in one flag. On failure it hands the half-built memory to
 * the same destroy that ends a complete one. That works because counts and pointers describe only
 * what exists, a rule that a new member has to keep too. Creation and destruction have to use the
 * same allocator.
 */
#include "Runtime/Tarvel/controller/ControllerMemory.h"

#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    namespace
    {
        // Releases one block and clears the pointer; null is accepted. It does not look inside the
        // block, so anything the content owns has to be released first.
        template<class T>
        void Free(OffsetPtr<T>& pointer, memory::Allocator& allocator)
        {
            if (!pointer.IsNull())
                allocator.Deallocate(pointer.Get());
            pointer.Set(nullptr);
        }

        // Builds one layer's frozen state; false when an allocation fails (the members made so
        // far stay linked for the destroy).
        bool BuildBlendingState(BlendingState& state, const Skeleton& skeleton, const ValueArrayConstant* values, memory::Allocator& allocator)
        {
            // The allocations run on after a failure, and each result is linked at once, so a
            // single test at the end is enough and nothing made here is lost.
            HumanPose* pose = memory::ConstructObject<HumanPose>(allocator, 16);
            state.m_Pose.Set(pose);
            SkeletonPose* skeletonPose = CreateSkeletonPose(skeleton, allocator);
            state.m_SkeletonPose.Set(skeletonPose);
            uint32_t* mask = memory::ConstructArray<uint32_t>(allocator, skeleton.m_Count);
            state.m_SkeletonPoseMask.Set(mask);
            // The count follows the array: it stays 0 when the mask could not be made, so no loop
            // over it touches null.
            state.m_SkeletonPoseMaskCount = mask != nullptr ? skeleton.m_Count : 0;
            ValueArray* additional = CreateValueArray(values, allocator);
            state.m_AdditionalValue.Set(additional);
            uint32_t valueCount = values != nullptr ? values->m_Count : 0;
            int32_t* indexes = memory::ConstructArray<int32_t>(allocator, valueCount);
            state.m_AdditionalValueIndexArray.Set(indexes);
            state.m_AdditionalValueCount = indexes != nullptr ? valueCount : 0;
            // A null array is a failure only when it should have had elements. Without parameters
            // the index array may be null, but the value array itself is still required.
            return pose != nullptr && skeletonPose != nullptr &&
                   (skeleton.m_Count == 0 || mask != nullptr) && additional != nullptr && (valueCount == 0 || indexes != nullptr);
        }

        // Copes with a state that is complete, partly built or never reached, since each pointer
        // is tested. The skeleton pose and the value array go through their own destroy functions,
        // the rest are single blocks.
        void DestroyBlendingState(BlendingState& state, memory::Allocator& allocator)
        {
            Free(state.m_Pose, allocator);
            if (!state.m_SkeletonPose.IsNull())
                DestroySkeletonPose(state.m_SkeletonPose.Get(), allocator);
            state.m_SkeletonPose.Set(nullptr);
            if (!state.m_AdditionalValue.IsNull())
                DestroyValueArray(state.m_AdditionalValue.Get(), allocator);
            state.m_AdditionalValue.Set(nullptr);
            Free(state.m_AdditionalValueIndexArray, allocator);
            Free(state.m_SkeletonPoseMask, allocator);
        }
    }

    // Expects a controller that has passed its check, because layers and machines are fetched
    // without range tests. Returns null when an allocation fails, with everything made so far
    // released.
    ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar, memory::Allocator& allocator)
    {
        // Used for an avatar without a skeleton, so that the code below needs no separate path for
        // it.
        static const Skeleton kEmptySkeleton;
        const Skeleton& skeleton = avatar.m_Skeleton.IsNull() ? kEmptySkeleton : *avatar.m_Skeleton;
        const ValueArrayConstant* values = controller.m_Values.IsNull() ? nullptr : controller.m_Values.Get();
        const uint32_t layerCount = controller.m_LayerCount;
        const uint32_t machineCount = controller.m_StateMachineCount;
        const uint32_t valueCount = values != nullptr ? values->m_Count : 0;

        ControllerMemory* memory = memory::ConstructObject<ControllerMemory>(allocator, 4);
        if (memory == nullptr)
            return nullptr;
        bool ok = true;
        // Each count is set only with its array, so that the destroy frees what exists.
        OffsetPtr<StateMachineMemory>* machines = memory::ConstructArray<OffsetPtr<StateMachineMemory>>(allocator, machineCount, 4);
        // The machine count stays unset until the entries are about to be filled, so a failure
        // before that makes the destroy skip them.
        memory->m_StateMachineMemory.Set(machines);
        ok = ok && (machineCount == 0 || machines != nullptr);

        BlendingState* states = memory::ConstructArray<BlendingState>(allocator, layerCount, 16);
        memory->m_InteruptedTransitionsBlendingStateArray.Set(states);
        float* weights = memory::ConstructArray<float>(allocator, layerCount, 4);
        memory->m_LayerWeights.Set(weights);
        OffsetPtr<SkeletonMask>* masks = memory::ConstructArray<OffsetPtr<SkeletonMask>>(allocator, layerCount, 4);
        memory->m_LayerSkeletonMask.Set(masks);
        ok = ok && (layerCount == 0 || (states != nullptr && weights != nullptr && masks != nullptr));
        // Tied to the states alone, because the destroy uses this count to walk them, even when
        // the weights or masks failed.
        if (states != nullptr)
            memory->m_HumanLayerCount = layerCount;

        ValueArray* parameters = CreateValueArray(values, allocator);
        memory->m_Values.Set(parameters);
        ok = ok && parameters != nullptr;
        // The parameters start at the controller's defaults. The two arrays have to agree in their
        // counts per type, which the constant's check covers.
        if (parameters != nullptr && !controller.m_DefaultValues.IsNull())
            ValueArrayCopy(*controller.m_DefaultValues, *parameters);
        bool* additional = memory::ConstructArray<bool>(allocator, valueCount, 1);
        memory->m_IsAdditionalArray.Set(additional);
        memory->m_AdditionalCount = additional != nullptr ? valueCount : 0;
        ok = ok && (valueCount == 0 || additional != nullptr);

        // The loop writes to weights and states directly, so it may run only when all the arrays
        // exist.
        if (ok)
        {
            for (uint32_t i = 0; i < layerCount; ++i)
            {
                weights[i] = controller.GetLayer(i).m_DefaultWeight;
                // If layer 1 of 3 fails, layer 0 is complete, layer 1 partly linked and layer 2
                // untouched; the destroy goes over all three.
                if (!BuildBlendingState(states[i], skeleton, values, allocator))
                {
                    ok = false;
                    break;
                }
            }
        }
        if (ok)
        {
            // Set before the loop, so that machines made ahead of a failure are found again. The
            // entries after the failed one are still null and are skipped.
            memory->m_StateMachineCount = machineCount;
            for (uint32_t i = 0; i < machineCount; ++i)
            {
                StateMachineMemory* machine = CreateStateMachineMemory(controller.GetStateMachine(i), allocator);
                machines[i].Set(machine);
                if (machine == nullptr)
                {
                    ok = false;
                    break;
                }
            }
        }
        if (!ok)
        {
            DestroyControllerMemory(memory, allocator);
            return nullptr;
        }
        return memory;
    }

    // Works from the inside out: what the layers and machines own goes first, then the arrays that
    // hold them, and the memory itself last. Null is accepted.
    void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
    {
        if (memory == nullptr)
            return;
        if (!memory->m_InteruptedTransitionsBlendingStateArray.IsNull())
        {
            BlendingState* states = memory->m_InteruptedTransitionsBlendingStateArray.Get();
            for (uint32_t i = 0; i < memory->m_HumanLayerCount; ++i)
                DestroyBlendingState(states[i], allocator);
        }
        if (!memory->m_StateMachineMemory.IsNull())
        {
            OffsetPtr<StateMachineMemory>* machines = memory->m_StateMachineMemory.Get();
            for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
                if (!machines[i].IsNull())
                    DestroyStateMachineMemory(machines[i].Get(), allocator);
        }
        if (!memory->m_Values.IsNull())
            DestroyValueArray(memory->m_Values.Get(), allocator);
        memory->m_Values.Set(nullptr);
        // Frees the array of mask pointers only, not the masks that its entries may point to.
        Free(memory->m_LayerSkeletonMask, allocator);
        Free(memory->m_LayerWeights, allocator);
        Free(memory->m_IsAdditionalArray, allocator);
        // Has to come after the loops above, which read the states and machine pointers out of
        // these two arrays.
        Free(memory->m_InteruptedTransitionsBlendingStateArray, allocator);
        Free(memory->m_StateMachineMemory, allocator);
        allocator.Deallocate(memory);
    }
}
