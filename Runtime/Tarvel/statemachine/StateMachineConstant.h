/*
 * Lays out a state machine's fixed data as nested records joined by counts and offset pointers:
 * the machine holds states and any-state transitions, a state holds its own transitions and blend
 * trees, and a transition holds its conditions. Each record has one Transfer template that visits
 * its fields for whatever transfer type is passed, so the different transfers share one
 * description. The accessors follow pointers unchecked, except GetBlendTree, which answers null,
 * so counts and indices must be valid before the others are used.
 */
#pragma once

// The stored records of a state machine: states, transitions and their conditions.
#include <cstdint>
#include "Runtime/Tarvel/blendtree/BlendTreeConstant.h"
#include "Runtime/Tarvel/serialize/Transfer.h"

namespace tarvel
{
    // These numbers are stored as they stand in m_ConditionMode, so renumbering an entry would
    // change the meaning of existing data. They start at 1, which leaves 0 as no mode.
    enum ConditionMode
    {
        kConditionModeIf = 1,
        kConditionModeIfNot = 2,
        kConditionModeGreater = 3,
        kConditionModeLess = 4,
        kConditionModeExitTime = 5,
        kConditionModeEquals = 6,
        kConditionModeNotEqual = 7,
    };

    // Transition ids at and above this name an any-state transition.
    enum { kAnyStateTransitionBase = 20000 };

    struct ConditionConstant
    {
        // A plain 32-bit integer, so a loaded value can lie outside ConditionMode and code that
        // branches on it has to allow for that.
        uint32_t m_ConditionMode = kConditionModeIf;
        uint32_t m_EventID = 0;
        float m_EventThreshold = 0;
        float m_ExitTime = 0;

        static const char* GetTypeString() { return "ConditionConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_ConditionMode, "m_ConditionMode");
            transfer.Transfer(m_EventID, "m_EventID");
            transfer.Transfer(m_EventThreshold, "m_EventThreshold");
            transfer.Transfer(m_ExitTime, "m_ExitTime");
        }
    };

    struct TransitionConstant
    {
        uint32_t m_ConditionConstantCount = 0;
        OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
        // A position in the machine's m_StateConstantArray, so it can only be resolved together
        // with the StateMachineConstant that holds this transition.
        uint32_t m_DestinationState = 0;
        uint32_t m_ID = 0;
        uint32_t m_UserID = 0;
        float m_TransitionDuration = 0;
        float m_TransitionOffset = 0;
        bool m_Atomic = true;

        // The array yields an offset pointer and that yields the record. Valid only for i below
        // m_ConditionConstantCount; with a count of 0 there is no valid call.
        const ConditionConstant& GetCondition(uint32_t i) const { return *m_ConditionConstantArray.Get()[i].Get(); }

        static const char* GetTypeString() { return "TransitionConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(m_ConditionConstantCount, m_ConditionConstantArray, "m_ConditionConstantArray", "m_ConditionConstantCount", transfer);
            transfer.Transfer(m_DestinationState, "m_DestinationState");
            transfer.Transfer(m_ID, "m_ID");
            transfer.Transfer(m_UserID, "m_UserID");
            transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
            transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
            transfer.Transfer(m_Atomic, "m_Atomic");
            // m_Atomic is a single byte after wider fields, so the stream is aligned again before
            // the next record. ConditionConstant has only four-byte fields and goes without this.
            TransferAlign(transfer);
        }
    };

    struct LeafInfoConstant
    {
        uint32_t m_Count = 0;
        OffsetPtr<uint32_t> m_IDArray;
        uint32_t m_IndexOffset = 0;

        static const char* GetTypeString() { return "LeafInfoConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(m_Count, m_IDArray, "m_IDArray", "m_Count", transfer);
            transfer.Transfer(m_IndexOffset, "m_IndexOffset");
        }
    };

    struct StateConstant
    {
        uint32_t m_TransitionConstantCount = 0;
        OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
        // One count for both per-motion-set arrays.
        uint32_t m_MotionSetCount = 0;
        // Entry i belongs to motion set i and is a position in m_BlendTreeConstantArray, or
        // negative for no tree. Two motion sets may name the same tree.
        OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
        OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
        uint32_t m_BlendTreeCount = 0;
        OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
        uint32_t m_ID = 0;
        uint32_t m_TagID = 0;
        float m_Speed = 1.0f;
        float m_CycleOffset = 0;
        bool m_IKOnFeet = true;
        bool m_Loop = false;
        bool m_Mirror = false;

        const TransitionConstant& GetTransition(uint32_t i) const { return *m_TransitionConstantArray.Get()[i].Get(); }
        // The state's tree for a motion set, or null.
        const BlendTreeConstant* GetBlendTree(uint32_t motionSet) const
        {
            // Has to come first, since it guards the read of the index array.
            if (motionSet >= m_MotionSetCount)
                return nullptr;
            // With three motion sets, indices 0, -1 and 1, and two trees, set 0 gets tree 0, set 1
            // gets null and set 2 gets tree 1. Set 3 has already been turned away above.
            const int32_t index = m_BlendTreeConstantIndexArray.Get()[motionSet];
            // The count test stands before the null test so that no entry past the tree array is
            // read. A null entry gives the same answer as a negative index, so callers have one
            // case to handle.
            if (index < 0 || uint32_t(index) >= m_BlendTreeCount || m_BlendTreeConstantArray.Get()[index].IsNull())
                return nullptr;
            return m_BlendTreeConstantArray.Get()[index].Get();
        }

        static const char* GetTypeString() { return "StateConstant"; }
        template<class V>
        void Transfer(V& transfer);
    };

    struct StateMachineConstant
    {
        uint32_t m_StateConstantCount = 0;
        OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
        uint32_t m_AnyStateTransitionConstantCount = 0;
        OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
        // A position in m_StateConstantArray; the initial 0 is in range only once the machine has
        // at least one state.
        uint32_t m_DefaultState = 0;
        // Separate from the count each state keeps. GetBlendTree tests the state's own, so a
        // motion set beyond that gives null even when it is within this one.
        uint32_t m_MotionSetCount = 0;

        const StateConstant& GetState(uint32_t i) const { return *m_StateConstantArray.Get()[i].Get(); }
        // Takes a position in the array, not a transition id: an id of kAnyStateTransitionBase or
        // more cannot be passed in as it is.
        const TransitionConstant& GetAnyStateTransition(uint32_t i) const { return *m_AnyStateTransitionConstantArray.Get()[i].Get(); }

        static const char* GetTypeString() { return "StateMachineConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(m_StateConstantCount, m_StateConstantArray, "m_StateConstantArray", "m_StateConstantCount", transfer);
            TransferArray(m_AnyStateTransitionConstantCount, m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray",
                "m_AnyStateTransitionConstantCount", transfer);
            transfer.Transfer(m_DefaultState, "m_DefaultState");
            transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
        }
    };

    template<class V>
    void StateConstant::Transfer(V& transfer)
    {
        TransferArray(m_TransitionConstantCount, m_TransitionConstantArray, "m_TransitionConstantArray", "m_TransitionConstantCount", transfer);
        if constexpr (kIsBlobTransfer<V>)
        {
            // In memory the two arrays share their count.
            transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
            // The count must be transferred before this, because both array calls take their
            // length from it.
            TransferArrayData(m_MotionSetCount, m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray", transfer);
            TransferArrayData(m_MotionSetCount, m_LeafInfoArray, "m_LeafInfoArray", transfer);
        }
        else
        {
            // The stored form keeps a length for each array, so a second variable is needed.
            // Starting from m_MotionSetCount makes a write give both arrays the same length, while
            // a read fills the two independently. The copy must be taken before the next call can
            // change m_MotionSetCount.
            uint32_t leafCount = m_MotionSetCount;
            TransferArray(m_MotionSetCount, m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray", "m_MotionSetCount", transfer);
            TransferArray(leafCount, m_LeafInfoArray, "m_LeafInfoArray", "m_LeafInfoCount", transfer);
            // A stored pair of different lengths cannot share one count.
            if constexpr (kIsReadTransfer<V>)
                if (leafCount != m_MotionSetCount)
                {
                    // The smaller length wins: stored lengths of 3 and 2 leave a count of 2, so a
                    // loop up to m_MotionSetCount stays inside both arrays even after a failed
                    // read.
                    m_MotionSetCount = leafCount < m_MotionSetCount ? leafCount : m_MotionSetCount;
                    FailRead(transfer);
                }
        }
        TransferArray(m_BlendTreeCount, m_BlendTreeConstantArray, "m_BlendTreeConstantArray", "m_BlendTreeCount", transfer);
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TagID, "m_TagID");
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(m_Loop, "m_Loop");
        transfer.Transfer(m_Mirror, "m_Mirror");
        TransferAlign(transfer);
    }
}
