/*
 * Walks a controller constant from the top down and tests the counts, pointers and indices in it.
 * InitializeControllerConstant checks the layers, the parameters and their defaults, then gives
 * the state machines to PrepareStateMachine, which goes through transitions, conditions, motion
 * sets and blend trees. The checks return null when nothing is wrong, or a string literal for the
 * first problem, which is passed up unchanged and needs no freeing. Order matters: an array is
 * tested for presence before its entries are read.
 */
#include "Runtime/Tarvel/controller/ControllerConstant.h"

#include <algorithm>
#include "Runtime/Tarvel/blendtree/BlendTree.h"
#include "Runtime/Tarvel/statemachine/StateMachine.h"
#include "Runtime/Utilities/dynamic_array.h"

// The checks that make evaluation safe without checks of its own: every count and index the
// evaluation follows is tested once here, after the constant is read.
namespace tarvel
{
    namespace
    {
        // Null is accepted only together with a count of 0, so after this test a caller can loop
        // up to count without testing the pointer again.
        template<class T>
        bool Present(const OffsetPtr<T>& pointer, uint32_t count)
        {
            return count == 0 || !pointer.IsNull();
        }

        template<class T>
        bool AllPresent(const OffsetPtr<OffsetPtr<T>>& array, uint32_t count)
        {
            if (!Present(array, count))
                return false;
            for (uint32_t i = 0; i < count; ++i)
                if (array.Get()[i].IsNull())
                    return false;
            return true;
        }

        // The parameters as the check looks them up: the first entry of each id found by a
        // binary search, and the length of each typed array, so that the check stays near
        // linear in the size of the constant whatever it holds.
        class Parameters
        {
        public:
            explicit Parameters(const ValueArrayConstant* constant) : m_Constant(constant), m_ByID(kMemTempAlloc)
            {
                // Cleared before the early return, so that a null constant gives a lookup in which
                // Find returns null and Count returns 0.
                for (uint32_t& count : m_Counts)
                    count = 0;
                if (constant == nullptr || constant->m_ValueArray.IsNull())
                    return;
                const ValueConstant* entries = constant->m_ValueArray.Get();
                m_ByID.resize_uninitialized(constant->m_Count);
                for (uint32_t i = 0; i < constant->m_Count; ++i)
                {
                    m_ByID[i] = Entry{ entries[i].m_ID, i };
                    // m_Counts has five slots. An entry of a higher type can still be found by its
                    // id but is not counted.
                    if (entries[i].m_Type < 5)
                        ++m_Counts[entries[i].m_Type];
                }
                // Ties on the id are broken by position, so duplicates keep their list order. Ids
                // 7, 3, 7 sort to (3, 1), (7, 0), (7, 2), and a search for 7 finds entry 0.
                std::sort(m_ByID.begin(), m_ByID.end(), [](const Entry& a, const Entry& b) {
                    return a.id != b.id ? a.id < b.id : a.index < b.index; });
            }
            const ValueConstant* Find(uint32_t id) const
            {
                // Gives the first entry whose id is not less than the key, which may be the end or
                // a larger id; both mean the id is absent. With ids 3 and 7, a search for 5 lands
                // on 7 and returns null.
                const Entry* found = std::lower_bound(m_ByID.begin(), m_ByID.end(), id, [](const Entry& e, uint32_t key) { return e.id < key; });
                if (found == m_ByID.end() || found->id != id)
                    return nullptr;
                // Points into the constant, not into the sorted copy, so the constant must outlive
                // both the lookup and the result.
                return m_Constant->m_ValueArray.Get() + found->index;
            }
            uint32_t Count(uint32_t type) const { return type < 5 ? m_Counts[type] : 0; }

        private:
            struct Entry
            {
                uint32_t id;
                uint32_t index;
            };
            const ValueArrayConstant* m_Constant;
            dynamic_array<Entry> m_ByID;
            uint32_t m_Counts[5];
        };

        // Every entry's slot lies in the typed array a value array made from it has.
        const char* ValidateValueConstant(const ValueArrayConstant& constant)
        {
            if (!Present(constant.m_ValueArray, constant.m_Count))
                return "a value list has no entries";
            // The list supplies its own bounds, since a typed array has one slot per entry of that
            // type. With three floats, slots 0 to 2 pass and slot 3 fails.
            const Parameters lookup(&constant);
            const ValueConstant* entries = constant.m_ValueArray.Get();
            for (uint32_t i = 0; i < constant.m_Count; ++i)
            {
                const uint32_t type = entries[i].m_Type;
                // Entries of other types pass without a slot test. Two entries may share a slot,
                // as only the range is tested.
                if ((type == kVectorType || type == kFloatType || type == kIntType || type == kBoolType) &&
                    entries[i].m_Index >= lookup.Count(type))
                    return "a value's slot lies outside its array";
            }
            return nullptr;
        }

        const char* ValidateCondition(const ConditionConstant& condition, const Parameters& parameters)
        {
            const uint32_t mode = condition.m_ConditionMode;
            // Modes outside the known range and the exit-time mode give no parameter slot to test,
            // so they are accepted before the id is looked up. An id missing from the list is
            // accepted below for the same reason.
            if (mode < kConditionModeIf || mode > kConditionModeNotEqual || mode == kConditionModeExitTime)
                return nullptr;
            const ValueConstant* found = parameters.Find(condition.m_EventID);
            if (found == nullptr)
                return nullptr;
            const ValueConstant& entry = *found;
            // The condition's mode picks the array, not the parameter's declared type. An equality
            // test on a float in slot 2 is measured against the int count and fails if there is
            // one int. The remaining modes use the parameter's own type if it is int or float, and
            // otherwise have nothing to test.
            uint32_t type;
            if (mode == kConditionModeIf || mode == kConditionModeIfNot)
                type = kBoolType;
            else if (mode == kConditionModeEquals || mode == kConditionModeNotEqual)
                type = kIntType;
            else if (entry.m_Type == kIntType || entry.m_Type == kFloatType)
                type = entry.m_Type;
            else
                return nullptr;
            if (entry.m_Index >= parameters.Count(type))
                return "a condition reads a parameter outside the parameter arrays";
            return nullptr;
        }

        const char* ValidateTransition(const TransitionConstant& transition, uint32_t stateCount, const Parameters& parameters)
        {
            // With a state count of 0 no destination passes, so a state machine without states
            // cannot have transitions.
            if (transition.m_DestinationState >= stateCount)
                return "a transition's destination lies outside its state machine";
            if (!AllPresent(transition.m_ConditionConstantArray, transition.m_ConditionConstantCount))
                return "a transition lacks a condition";
            for (uint32_t i = 0; i < transition.m_ConditionConstantCount; ++i)
                if (const char* problem = ValidateCondition(transition.GetCondition(i), parameters))
                    return problem;
            return nullptr;
        }

        const char* ValidateBlendNode(const BlendTreeConstant& tree, uint32_t index)
        {
            const BlendTreeNodeConstant& node = tree.GetNode(index);
            const uint32_t n = node.m_ChildCount;
            if (!Present(node.m_ChildIndices, n))
                return "a blend node lacks its children";
            for (uint32_t k = 0; k < n; ++k)
            {
                const uint32_t child = node.m_ChildIndices.Get()[k];
                // A child must come later in the array than its parent, so a walk down the tree
                // moves forward and ends. Node 2 may have child 3, but neither itself nor node 1.
                if (child >= tree.m_NodeCount || child <= index)
                    return "a blend node's child lies outside the tree or before its parent";
            }
            if (n == 0)
                return nullptr;
            if (node.m_BlendType == kBlend1d)
            {
                if (node.m_Blend1dData.IsNull())
                    return "a 1D blend node lacks its thresholds";
                const Blend1dDataConstant& data = *node.m_Blend1dData.Get();
                if (data.m_ChildCount != n || data.m_ChildThresholdArray.IsNull())
                    return "a 1D blend node has not one threshold per child";
                const float* t = data.m_ChildThresholdArray.Get();
                // Written as a negated <= so that a NaN on either side fails too; t[k - 1] > t[k]
                // would let it through. Equal neighbours pass, so 0, 0.5, 0.5, 1 is accepted.
                for (uint32_t k = 1; k < n; ++k)
                    if (!(t[k - 1] <= t[k]))
                        return "a 1D blend node's thresholds do not ascend";
                return nullptr;
            }
            if (node.m_BlendType > kFreeformCartesian2d)
                return nullptr;
            if (node.m_Blend2dData.IsNull())
                return "a 2D blend node lacks its data";
            const Blend2dDataConstant& data = *node.m_Blend2dData.Get();
            if (data.m_ChildPositionCount != n || data.m_ChildPositionArray.IsNull())
                return "a 2D blend node has not one position per child";
            // For this type only the positions are required; the pair and neighbour arrays below
            // are not.
            if (node.m_BlendType == kSimpleDirectional2d)
                return nullptr;
            // Multiplied in 64 bits because n * n can wrap in 32: n = 65536 would give 0 and match
            // the count of an empty array.
            const uint64_t pairs = uint64_t(n) * n;
            // Magnitudes are required for kFreeformDirectional2d alone. The pair arrays have an
            // entry per ordered pair, so 3 children need 9.
            if ((node.m_BlendType == kFreeformDirectional2d && (data.m_ChildMagnitudeCount != n || data.m_ChildMagnitudeArray.IsNull())) ||
                data.m_ChildPairVectorCount != pairs || data.m_ChildPairVectorArray.IsNull() ||
                data.m_ChildPairAvgMagInvCount != pairs || data.m_ChildPairAvgMagInvArray.IsNull() ||
                data.m_ChildNeighborListCount != n || data.m_ChildNeighborListArray.IsNull())
                return "a 2D blend node's arrays do not hold n and n x n entries";
            for (uint32_t k = 0; k < n; ++k)
            {
                const MotionNeighborList& list = data.m_ChildNeighborListArray.Get()[k];
                if (!Present(list.m_NeighborArray, list.m_Count))
                    return "a 2D blend node lacks a neighbour list";
                // Neighbours are positions among this node's children, not node indices of the
                // tree, hence the bound n.
                for (uint32_t m = 0; m < list.m_Count; ++m)
                    if (list.m_NeighborArray.Get()[m] >= n)
                        return "a 2D blend node's neighbour lies outside its children";
            }
            return nullptr;
        }
    }

    const char* ValidateBlendTreeConstant(const BlendTreeConstant& tree, const ValueArrayConstant*)
    {
        if (!AllPresent(tree.m_NodeArray, tree.m_NodeCount))
            return "a blend tree lacks a node";
        if (!tree.m_BlendEventArrayConstant.IsNull())
        {
            const ValueArrayConstant& events = *tree.m_BlendEventArrayConstant.Get();
            if (!Present(events.m_ValueArray, events.m_Count))
                return "a blend tree's parameter list has no entries";
            // Every blend parameter is written into the tree's float values.
            const uint32_t floats = CountValues(events, kFloatType);
            // Measured against the float count whatever the entry's own type. With two floats in
            // the list, slot 2 is refused.
            for (uint32_t i = 0; i < events.m_Count; ++i)
                if (events.m_ValueArray.Get()[i].m_Index >= floats)
                    return "a blend parameter's slot lies outside the tree's values";
        }
        // All nodes are checked before the parent pass, which uses their child indices to address
        // hasParent without testing them again.
        for (uint32_t j = 0; j < tree.m_NodeCount; ++j)
            if (const char* problem = ValidateBlendNode(tree, j))
                return problem;
        // A tree, not a graph: no node has two parents, so no more leaves than nodes come out.
        dynamic_array<uint8_t> hasParent(kMemTempAlloc);
        hasParent.resize_initialized(tree.m_NodeCount, 0);
        for (uint32_t j = 0; j < tree.m_NodeCount; ++j)
        {
            const BlendTreeNodeConstant& node = tree.GetNode(j);
            for (uint32_t k = 0; k < node.m_ChildCount; ++k)
            {
                // If node 0 has children 1 and 2 and node 1 also names 2, the second visit finds
                // the mark set. A node that lists the same child twice is caught the same way.
                uint8_t& seen = hasParent[node.m_ChildIndices.Get()[k]];
                if (seen)
                    return "a blend node has two parents";
                seen = 1;
            }
        }
        return nullptr;
    }

    namespace
    {
        // Takes a finished lookup, so that a controller with many state machines sorts its
        // parameters once.
        const char* PrepareStateMachine(const StateMachineConstant& constant, const ValueArrayConstant* values, const Parameters& parameters)
        {
            const uint32_t states = constant.m_StateConstantCount;
            if (!AllPresent(constant.m_StateConstantArray, states) ||
                !AllPresent(constant.m_AnyStateTransitionConstantArray, constant.m_AnyStateTransitionConstantCount))
                return "a state machine lacks a state or transition";
            if (states > 0 && constant.m_DefaultState >= states)
                return "a state machine's default state lies outside it";
            // This count, and that of a state's own transitions below, must stay under
            // kAnyStateTransitionBase; a count equal to it is already refused.
            if (constant.m_AnyStateTransitionConstantCount >= kAnyStateTransitionBase)
                return "a state machine has too many transitions";
            for (uint32_t i = 0; i < constant.m_AnyStateTransitionConstantCount; ++i)
                if (const char* problem = ValidateTransition(constant.GetAnyStateTransition(i), states, parameters))
                    return problem;
            for (uint32_t s = 0; s < states; ++s)
            {
                const StateConstant& state = constant.GetState(s);
                if (!AllPresent(state.m_TransitionConstantArray, state.m_TransitionConstantCount) ||
                    !AllPresent(state.m_BlendTreeConstantArray, state.m_BlendTreeCount))
                    return "a state lacks a transition or blend tree";
                if (state.m_TransitionConstantCount >= kAnyStateTransitionBase)
                    return "a state has too many transitions";
                for (uint32_t i = 0; i < state.m_TransitionConstantCount; ++i)
                    if (const char* problem = ValidateTransition(state.GetTransition(i), states, parameters))
                        return problem;
                if (state.m_MotionSetCount > constant.m_MotionSetCount)
                    return "a state has more motion sets than its state machine";
                if (state.m_MotionSetCount != 0 && (state.m_BlendTreeConstantIndexArray.IsNull() || state.m_LeafInfoArray.IsNull()))
                    return "a state lacks its motion-set arrays";
                for (uint32_t m = 0; m < state.m_MotionSetCount; ++m)
                {
                    // -1 is allowed and selects no tree. The sign is tested before the cast,
                    // because -1 as uint32_t is 4294967295 and would fail the range test. With two
                    // trees, -1, 0 and 1 pass while -2 and 2 fail.
                    const int32_t tree = state.m_BlendTreeConstantIndexArray.Get()[m];
                    if (tree < -1 || (tree >= 0 && uint32_t(tree) >= state.m_BlendTreeCount))
                        return "a motion set's blend tree lies outside its state";
                    const LeafInfoConstant& info = state.m_LeafInfoArray.Get()[m];
                    if (!Present(info.m_IDArray, info.m_Count))
                        return "a motion set lacks its clip ids";
                }
                for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
                    if (const char* problem = ValidateBlendTreeConstant(*state.m_BlendTreeConstantArray.Get()[t].Get(), values))
                        return problem;
            }
            return nullptr;
        }
    }

    const char* PrepareStateMachineConstant(const StateMachineConstant& constant, const ValueArrayConstant* values)
    {
        // The temporary lookup lives until the call returns, and the returned string does not
        // depend on it. With null values, conditions find no parameter and pass.
        return PrepareStateMachine(constant, values, Parameters(values));
    }

    const char* InitializeControllerConstant(const ControllerConstant& constant, memory::Allocator&)
    {
        if (!AllPresent(constant.m_HumanLayerArray, constant.m_LayerCount) ||
            !AllPresent(constant.m_StateMachineArray, constant.m_StateMachineCount))
            return "a layer or state machine is missing";
        if (constant.m_Values.IsNull() || constant.m_DefaultValues.IsNull())
            return "the parameters or their defaults are missing";
        const ValueArrayConstant& parameters = *constant.m_Values.Get();
        // Must come before the CountValues calls below, which need the entries to be present.
        if (const char* problem = ValidateValueConstant(parameters))
            return problem;
        const ValueArray& defaults = *constant.m_DefaultValues.Get();
        // The counts must match exactly. Three floats, one bool, one int and no vector need
        // defaults of 3, 1, 1 and 0, and the vector array may then be null.
        if (defaults.m_BoolCount != CountValues(parameters, kBoolType) || defaults.m_IntCount != CountValues(parameters, kIntType) ||
            defaults.m_FloatCount != CountValues(parameters, kFloatType) || defaults.m_VectorCount != CountValues(parameters, kVectorType) ||
            !Present(defaults.m_BoolValues, defaults.m_BoolCount) || !Present(defaults.m_IntValues, defaults.m_IntCount) ||
            !Present(defaults.m_FloatValues, defaults.m_FloatCount) || !Present(defaults.m_VectorValues, defaults.m_VectorCount))
            return "the parameters' defaults do not fit the parameters";
        for (uint32_t i = 0; i < constant.m_LayerCount; ++i)
        {
            const HumanLayerConstant& layer = constant.GetLayer(i);
            if (layer.m_StateMachineIndex >= constant.m_StateMachineCount)
                return "a layer's state machine lies outside the controller";
            const StateMachineConstant& machine = constant.GetStateMachine(layer.m_StateMachineIndex);
            // If the machine has no motion sets, the layer's index is not tested, as no value
            // could be in range.
            if (machine.m_MotionSetCount > 0 && layer.m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
                return "a layer's motion set lies outside its state machine";
            if (!layer.m_SkeletonMask.IsNull())
            {
                const SkeletonMask& mask = *layer.m_SkeletonMask.Get();
                if (!Present(mask.m_Data, mask.m_Count))
                    return "a layer's skeleton mask has no entries";
            }
        }
        for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
        {
            // One motion set per layer that plays the machine.
            if (constant.GetStateMachine(i).m_MotionSetCount > constant.m_LayerCount)
                return "a state machine has more motion sets than the controller has layers";
        }
        // Built once the parameter list has passed its checks, then shared by all the state
        // machines.
        const Parameters lookup(&parameters);
        for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
            if (const char* problem = PrepareStateMachine(constant.GetStateMachine(i), &parameters, lookup))
                return problem;
        return nullptr;
    }
}
