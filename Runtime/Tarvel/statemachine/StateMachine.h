/*
 * Keeps apart what a state machine carries from one evaluation to the next, its scratch space and
 * its results, and declares the calls that build, run and free them. A loaded StateMachineConstant
 * goes through PrepareStateMachineConstant first, because its accessors index without checks. The
 * create functions then build a memory, a workspace and an output for that constant, and
 * EvaluateStateMachine takes these together with a StateMachineInput. Of the three,
 * StateMachineMemory has a Transfer, so progress that must be stored has to live there.
 */
#pragma once

// One run of a state machine per evaluation: the current state's time, the transitions, the
// cross-fade and the weighted clips of the current and next state per motion set.
#include <cstdint>
#include "Runtime/Tarvel/base/ValueArray.h"
#include "Runtime/Tarvel/blendtree/BlendTree.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Tarvel/statemachine/StateMachineConstant.h"

namespace tarvel
{
    struct StateMemory
    {
        float m_PreviousTime = 0;
        float m_Duration = 0;

        static const char* GetTypeString() { return "StateMemory"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_PreviousTime, "m_PreviousTime");
            transfer.Transfer(m_Duration, "m_Duration");
        }
    };

    struct StateMachineMemory
    {
        uint32_t m_MotionSetCount = 0;
        OffsetPtr<float> m_MotionSetAutoWeightArray;
        uint32_t m_StateMemoryCount = 0;
        OffsetPtr<OffsetPtr<StateMemory>> m_StateMemoryArray;
        uint32_t m_CurrentStateIndex = 0;
        uint32_t m_NextStateIndex = 0;
        // Zero is not a sign of "no transition": it lies below kAnyStateTransitionBase, in the
        // range of a state's own transitions. Ask m_InTransition before giving this id any
        // meaning.
        uint32_t m_TransitionId = 0;
        float m_TransitionTime = 0;
        float m_TransitionDuration = 0;
        float m_TransitionOffset = 0;
        bool m_InInterruptedTransition = false;
        bool m_InTransition = false;

        // Follows two offset pointers, first to the table entry and then to the record, with no
        // range or null test, so i must be below m_StateMemoryCount. The method is const yet
        // returns a writable record, since constness does not reach through the offsets.
        StateMemory& GetStateMemory(uint32_t i) const { return *m_StateMemoryArray.Get()[i].Get(); }

        static const char* GetTypeString() { return "StateMachineMemory"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(m_MotionSetCount, m_MotionSetAutoWeightArray, "m_MotionSetAutoWeightArray", "m_MotionSetCount", transfer);
            TransferArray(m_StateMemoryCount, m_StateMemoryArray, "m_StateMemoryArray", "m_StateMemoryCount", transfer);
            transfer.Transfer(m_CurrentStateIndex, "m_CurrentStateIndex");
            transfer.Transfer(m_NextStateIndex, "m_NextStateIndex");
            transfer.Transfer(m_TransitionId, "m_TransitionId");
            transfer.Transfer(m_TransitionTime, "m_TransitionTime");
            transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
            transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
            transfer.Transfer(m_InInterruptedTransition, "m_InInterruptedTransition");
            transfer.Transfer(m_InTransition, "m_InTransition");
            TransferAlign(transfer);
        }
    };

    static_assert(sizeof(StateMemory) == 8, "state memory layout");
    // The sum is 24 for the two counts and two 8-byte offset pointers, 12 for the indices and the
    // id, 12 for the floats and 2 for the flags: 50, padded to 52. One more bool would fit in the
    // padding and pass this check, so Transfer must be kept in step by hand.
    static_assert(sizeof(StateMachineMemory) == 52, "state machine memory layout");

    struct StateMachineInput
    {
        float m_DeltaTime = 0;
        const ValueArray* m_Values = nullptr;
        const float* m_MotionSetWeights = nullptr;
        float m_AbsoluteTime = 0;
        // A separate flag is needed because 0 is itself a possible m_AbsoluteTime.
        bool m_UseAbsoluteTime = false;
    };

    struct StateWorkspace
    {
        uint32_t m_MotionSetCount = 0;
        BlendTreeMemory** m_Memories = nullptr;
        BlendTreeOutput** m_Outputs = nullptr;
        BlendTreeWorkspace** m_Workspaces = nullptr;
    };

    struct StateMachineWorkspace
    {
        uint32_t m_StateCount = 0;
        StateWorkspace** m_States = nullptr;
        // CreateStateMachineWorkspace takes no ValueArrayConstant and StateMachineConstant holds
        // none, so this has to be pointed at one separately before it is read.
        const ValueArrayConstant* m_Values = nullptr;
    };

    // One leaf is spread over five parallel arrays: entry i of each belongs to the same leaf, so a
    // reorder has to move all five. m_Count must not pass m_Capacity.
    struct MotionSetLeaves
    {
        uint32_t m_Count = 0;
        uint32_t m_Capacity = 0;
        int32_t* m_ClipSlots = nullptr;
        float* m_Weights = nullptr;
        bool* m_Reverse = nullptr;
        bool* m_Mirror = nullptr;
        float* m_CycleOffsets = nullptr;
    };

    struct StateBlendOutput
    {
        uint32_t m_MotionSetCount = 0;
        MotionSetLeaves* m_MotionSets = nullptr;
        float m_NormalizedTime = 0;
        float m_PreviousNormalizedTime = 0;
        float m_Duration = 0;
        bool m_IKOnFeet = false;
    };

    struct StateMachineOutput
    {
        float m_BlendFactor = 0;
        StateBlendOutput* m_Current = nullptr;
        StateBlendOutput* m_Next = nullptr;
        uint32_t m_MotionSetCount = 0;
    };

    // Destroy needs the allocator that created the object, as none of these structs keeps a
    // reference to it.
    StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
    void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
    StateWorkspace* CreateStateWorkspace(const StateConstant& state, uint32_t leafCapacity, memory::Allocator& allocator);
    void DestroyStateWorkspace(StateWorkspace* workspace, memory::Allocator& allocator);
    StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity, memory::Allocator& allocator);
    void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
    StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity, memory::Allocator& allocator);
    void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

    void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
        StateMachineMemory& memory, StateMachineWorkspace& workspace);

    // The id decides where to look, which is why both constants are passed: 7 belongs to the
    // state's own transitions, 20000 and up to the machine's any-state ones. The result is a
    // reference, so an unknown id cannot be reported as null.
    const TransitionConstant& GetTransitionConstant(const StateMachineConstant& constant, const StateConstant& state, uint32_t transitionId);
    bool IsCurrentTransitionAtomic(const StateMachineConstant& constant, const StateMachineMemory& memory);

    // What a transition test sees: the parameters and the current state's duration and times.
    struct TransitionInput
    {
        const ValueArrayConstant* m_ValuesConstant = nullptr;
        const ValueArray* m_Values = nullptr;
        float m_StateDuration = 0;
        float m_StateTime = 0;
        float m_StatePreviousTime = 0;
    };
    bool EvaluateCondition(const ConditionConstant& condition, const TransitionInput& input);
    bool EvaluateTransition(const TransitionConstant& transition, const TransitionInput& input);

    // The check after a load: every index lies in its array, per motion set arrays fit, every
    // blend tree is well formed and every parameter a condition or tree reads lies in the
    // parameter arrays. Null when sound, else what is wrong.
    const char* PrepareStateMachineConstant(const StateMachineConstant& constant, const ValueArrayConstant* parameters);
}
