/*
 * Builds controller data bottom-up in memory from the caller's allocator: parameters and blend
 * trees first, then conditions, transitions, states, state machines and layers, and the controller
 * last. Plain arrays are copied, while objects made by an earlier call are linked by pointer and
 * must outlive what refers to them. Failure is a null return, and the pointer arrays refuse null
 * elements, so a caller can nest the calls and test the final result. Names are kept as ids from
 * ComputeNameId, which is how a blend tree's root and its parameter list come to agree. Nothing is
 * freed here; what was built before a failure stays with the allocator.
 */
#include "Runtime/Tarvel/controller/ControllerBuilder.h"

#include <cmath>
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
namespace builder
{
    using memory::Allocator;
    using memory::ConstructArray;
    using memory::ConstructObject;

    namespace
    {
        // Copies n elements into a new array and links it. With n == 0 the source is not read and
        // may be null, the field stays null and the result is still true. After a failed
        // allocation the count is already n while the field is null, so the callers give up the
        // whole object.
        template<class T>
        bool Fill(Allocator& allocator, uint32_t& count, OffsetPtr<T>& field, const T* source, uint32_t n)
        {
            count = n;
            field.Set(nullptr);
            if (n == 0)
                return true;
            T* elements = ConstructArray<T>(allocator, n);
            if (elements == nullptr)
                return false;
            // Elements are assigned one by one because MotionNeighborList and LeafInfoConstant
            // carry array pointers of their own; a raw byte copy would bypass the assignment of
            // those members.
            for (uint32_t i = 0; i < n; ++i)
                elements[i] = source[i];
            field.Set(elements);
            return true;
        }

        // Like Fill, but for links to existing objects, which are shared and not cloned.
        template<class T>
        bool FillPointers(Allocator& allocator, uint32_t& count, OffsetPtr<OffsetPtr<T>>& field, T* const* source, uint32_t n)
        {
            count = n;
            field.Set(nullptr);
            if (n == 0)
                return true;
            OffsetPtr<T>* elements = ConstructArray<OffsetPtr<T>>(allocator, n);
            if (elements == nullptr)
                return false;
            for (uint32_t i = 0; i < n; ++i)
            {
                // A null here is usually the result of an earlier Make call that failed, and
                // refusing it passes the failure on to the caller.
                if (source[i] == nullptr)
                    return false;
                elements[i].Set(source[i]);
            }
            field.Set(elements);
            return true;
        }

        BlendTreeNodeConstant* MakeLeafNode(Allocator& allocator, uint32_t clipID, float duration)
        {
            BlendTreeNodeConstant* node = ConstructObject<BlendTreeNodeConstant>(allocator);
            if (node == nullptr)
                return nullptr;
            node->m_ClipID = clipID;
            node->m_Duration = duration;
            return node;
        }

        // A root over n leaves; the root's data is set by the caller.
        BlendTreeConstant* MakeTree(Allocator& allocator, BlendTreeNodeConstant* root, const uint32_t* clipIDs, const float* durations,
            uint32_t n, const char* const* parameters, uint32_t parameterCount)
        {
            BlendTreeConstant* tree = ConstructObject<BlendTreeConstant>(allocator);
            if (tree == nullptr || root == nullptr)
                return nullptr;
            BlendTreeNodeConstant* nodes[64];
            // The root takes one of the 64 places, so a tree holds at most 63 leaves.
            if (n + 1 > 64)
                return nullptr;
            nodes[0] = root;
            uint32_t children[64];
            for (uint32_t i = 0; i < n; ++i)
            {
                // Leaf i lands at node i + 1 behind the root, so three leaves give the child
                // indices 1, 2 and 3. A null leaf is not tested here, because FillPointers below
                // refuses it.
                nodes[i + 1] = MakeLeafNode(allocator, clipIDs[i], durations[i]);
                children[i] = i + 1;
            }
            if (!Fill(allocator, root->m_ChildCount, root->m_ChildIndices, children, n) ||
                !FillPointers(allocator, tree->m_NodeCount, tree->m_NodeArray, nodes, n + 1))
                return nullptr;
            // Room for the two axes of a 2D tree; parameterCount must not exceed 2.
            Parameter described[2];
            for (uint32_t i = 0; i < parameterCount; ++i)
                described[i] = Parameter{ parameters[i], kFloatType, 0.0f };
            // The ids come from the same hash as the root's m_BlendEventID and m_BlendEventYID,
            // and the floats get slots 0 and 1 in the order passed.
            ValueArrayConstant* events = MakeParameters(allocator, described, parameterCount);
            if (events == nullptr)
                return nullptr;
            tree->m_BlendEventArrayConstant.Set(events);
            return tree;
        }

        // Angle in radians from the first vector to the second, positive when turning
        // anticlockwise with y up. From (1, 0) to (0, 1) the cross product is 1 and the dot
        // product 0, which gives pi / 2. The vectors need not be normalized, as atan2 depends on
        // the ratio and the signs.
        float SignedAngle(const Vector2& from, const Vector2& to)
        {
            return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
        }
    }

    // Describes parameters in the order given, at most 64 of them. A count of 0 still yields an
    // object, with an empty array, so null means failure.
    ValueArrayConstant* MakeParameters(Allocator& allocator, const Parameter* parameters, uint32_t count)
    {
        ValueArrayConstant* constant = ConstructObject<ValueArrayConstant>(allocator);
        if (constant == nullptr)
            return nullptr;
        ValueConstant entries[64];
        if (count > 64)
            return nullptr;
        uint32_t next[5] = { 0, 0, 0, 0, 0 };
        for (uint32_t i = 0; i < count; ++i)
        {
            entries[i].m_ID = ComputeNameId(parameters[i].name);
            entries[i].m_TypeID = 0;
            entries[i].m_Type = parameters[i].type;
            // Slots are numbered separately for each type: float, bool, float become 0, 0, 1. The
            // test against 5 keeps the counter array in range; larger types get slot 0.
            entries[i].m_Index = parameters[i].type < 5 ? next[parameters[i].type]++ : 0;
        }
        if (!Fill(allocator, constant->m_Count, constant->m_ValueArray, entries, count))
            return nullptr;
        return constant;
    }

    // Expects the parameters in the order that was given to MakeParameters, because entry i
    // supplies the type and slot for the default of parameter i. If the two counts differ, the
    // shorter one ends the loop and the remaining slots keep what CreateValueArray gave them.
    ValueArray* MakeDefaultValues(Allocator& allocator, const ValueArrayConstant& constant, const Parameter* parameters, uint32_t count)
    {
        ValueArray* values = CreateValueArray(&constant, allocator);
        if (values == nullptr)
            return nullptr;
        const ValueConstant* entries = constant.m_ValueArray.Get();
        for (uint32_t i = 0; i < count && i < constant.m_Count; ++i)
        {
            const uint32_t slot = entries[i].m_Index;
            switch (entries[i].m_Type)
            {
            case kBoolType: values->SetBool(slot, parameters[i].defaultValue != 0.0f); break;
            // The float default is cut towards zero, so 2.7 is stored as 2.
            case kIntType: values->SetInt(slot, int32_t(parameters[i].defaultValue)); break;
            case kFloatType: values->SetFloat(slot, parameters[i].defaultValue); break;
            // A single default number can describe one component, so the others are left as
            // created.
            case kVectorType: values->m_VectorValues.Get()[slot].x = parameters[i].defaultValue; break;
            default: break;
            }
        }
        return values;
    }

    // The lone node is both root and leaf. No blend parameter is involved, so
    // m_BlendEventArrayConstant is left unset, unlike in MakeTree.
    BlendTreeConstant* MakeLeafTree(Allocator& allocator, uint32_t clipID, float duration)
    {
        BlendTreeConstant* tree = ConstructObject<BlendTreeConstant>(allocator);
        if (tree == nullptr)
            return nullptr;
        BlendTreeNodeConstant* leaf = MakeLeafNode(allocator, clipID, duration);
        if (leaf == nullptr || !FillPointers(allocator, tree->m_NodeCount, tree->m_NodeArray, &leaf, 1))
            return nullptr;
        return tree;
    }

    // Thresholds, clip ids and durations are parallel arrays of n entries. They are stored in the
    // order given, without sorting.
    BlendTreeConstant* Make1dTree(Allocator& allocator, const char* parameter, const float* thresholds, const uint32_t* clipIDs,
        const float* durations, uint32_t n)
    {
        BlendTreeNodeConstant* root = ConstructObject<BlendTreeNodeConstant>(allocator);
        Blend1dDataConstant* data = ConstructObject<Blend1dDataConstant>(allocator);
        if (root == nullptr || data == nullptr || !Fill(allocator, data->m_ChildCount, data->m_ChildThresholdArray, thresholds, n))
            return nullptr;
        root->m_BlendType = kBlend1d;
        root->m_BlendEventID = ComputeNameId(parameter);
        root->m_Blend1dData.Set(data);
        // The address of the single name serves as an array of one.
        return MakeTree(allocator, root, clipIDs, durations, n, &parameter, 1);
    }

    // Precomputes for every ordered pair of children the terms a 2D blend needs, then builds the
    // tree over them. Positions, clip ids and durations are parallel arrays of n entries, with n
    // at most 16 to fit the local tables.
    BlendTreeConstant* Make2dTree(Allocator& allocator, BlendTreeType type, const char* parameterX, const char* parameterY,
        const Vector2* positions, const uint32_t* clipIDs, const float* durations, uint32_t n)
    {
        BlendTreeNodeConstant* root = ConstructObject<BlendTreeNodeConstant>(allocator);
        Blend2dDataConstant* data = ConstructObject<Blend2dDataConstant>(allocator);
        if (root == nullptr || data == nullptr || n > 16)
            return nullptr;
        float magnitudes[16];
        Vector2 pairs[256];
        float pairMagnitudes[256];
        MotionNeighborList lists[16];
        for (uint32_t i = 0; i < n; ++i)
            magnitudes[i] = std::sqrt(positions[i].x * positions[i].x + positions[i].y * positions[i].y);
        for (uint32_t i = 0; i < n; ++i)
        {
            uint32_t neighbours[16];
            uint32_t count = 0;
            for (uint32_t j = 0; j < n; ++j)
            {
                // The stride is n and not 16, so the n * n values lie without gaps and can be
                // copied as one block. With n = 3, the pair i = 1, j = 2 is at 1 + 2 * 3 = 7.
                Vector2& pair = pairs[i + j * n];
                float& m = pairMagnitudes[i + j * n];
                if (type == kFreeformCartesian2d)
                {
                    pair.x = positions[j].x - positions[i].x;
                    pair.y = positions[j].y - positions[i].y;
                    const float length2 = pair.x * pair.x + pair.y * pair.y;
                    // Here the factor is the inverse squared distance, not an average magnitude:
                    // (0, 0) to (3, 4) gives 1 / 25 = 0.04. Coinciding positions, including i ==
                    // j, give 0 instead of a division by zero.
                    m = length2 > 0.0f ? 1.0f / length2 : 0.0f;
                }
                else
                {
                    // Types other than kFreeformCartesian2d compare children by direction and by
                    // relative magnitude. Magnitudes 1 and 3 average 2, so m is 0.5 and pair.y is
                    // (3 - 1) * 0.5 = 1. Two children at the origin average 0 and get m = 0.
                    const float average = (magnitudes[i] + magnitudes[j]) * 0.5f;
                    m = average > 0.0f ? 1.0f / average : 0.0f;
                    pair.x = SignedAngle(positions[i], positions[j]);
                    pair.y = (magnitudes[j] - magnitudes[i]) * m;
                }
                // Every other child counts as a neighbour, in rising order; for n = 3 child 1 gets
                // 0 and 2. A single child gets an empty list.
                if (j != i)
                    neighbours[count++] = j;
            }
            if (!Fill(allocator, lists[i].m_Count, lists[i].m_NeighborArray, neighbours, count))
                return nullptr;
        }
        if (!Fill(allocator, data->m_ChildPositionCount, data->m_ChildPositionArray, positions, n) ||
            !Fill(allocator, data->m_ChildMagnitudeCount, data->m_ChildMagnitudeArray, magnitudes, n) ||
            !Fill(allocator, data->m_ChildPairVectorCount, data->m_ChildPairVectorArray, pairs, n * n) ||
            !Fill(allocator, data->m_ChildPairAvgMagInvCount, data->m_ChildPairAvgMagInvArray, pairMagnitudes, n * n) ||
            !Fill(allocator, data->m_ChildNeighborListCount, data->m_ChildNeighborListArray, lists, n))
            return nullptr;
        root->m_BlendType = type;
        root->m_BlendEventID = ComputeNameId(parameterX);
        root->m_BlendEventYID = ComputeNameId(parameterY);
        root->m_Blend2dData.Set(data);
        const char* parameters[2] = { parameterX, parameterY };
        return MakeTree(allocator, root, clipIDs, durations, n, parameters, 2);
    }

    // A condition that tests no parameter passes null for the name and gets id 0. The mode,
    // threshold and exit time are stored as given.
    ConditionConstant* MakeCondition(Allocator& allocator, uint32_t mode, const char* parameter, float threshold, float exitTime)
    {
        ConditionConstant* condition = ConstructObject<ConditionConstant>(allocator);
        if (condition == nullptr)
            return nullptr;
        condition->m_ConditionMode = mode;
        condition->m_EventID = parameter != nullptr ? ComputeNameId(parameter) : 0;
        condition->m_EventThreshold = threshold;
        condition->m_ExitTime = exitTime;
        return condition;
    }

    // The conditions may be an empty list, in which case the array pointer may be null.
    TransitionConstant* MakeTransition(Allocator& allocator, uint32_t destination, ConditionConstant* const* conditions, uint32_t count,
        float duration, float offset, bool atomic)
    {
        TransitionConstant* transition = ConstructObject<TransitionConstant>(allocator);
        if (transition == nullptr ||
            !FillPointers(allocator, transition->m_ConditionConstantCount, transition->m_ConditionConstantArray, conditions, count))
            return nullptr;
        transition->m_DestinationState = destination;
        transition->m_TransitionDuration = duration;
        transition->m_TransitionOffset = offset;
        transition->m_Atomic = atomic;
        return transition;
    }

    // Takes one tree per motion set, at most 16, where a null tree means that the set has no
    // motion. firstSlots may be null, which makes the index offsets 0.
    StateConstant* MakeState(Allocator& allocator, const char* name, TransitionConstant* const* transitions, uint32_t transitionCount,
        BlendTreeConstant* const* trees, const uint32_t* firstSlots, uint32_t motionSets, float speed)
    {
        StateConstant* state = ConstructObject<StateConstant>(allocator);
        if (state == nullptr || motionSets > 16 ||
            !FillPointers(allocator, state->m_TransitionConstantCount, state->m_TransitionConstantArray, transitions, transitionCount))
            return nullptr;
        int32_t indexes[16];
        LeafInfoConstant infos[16];
        BlendTreeConstant* present[16];
        uint32_t treeCount = 0;
        for (uint32_t m = 0; m < motionSets; ++m)
        {
            indexes[m] = -1;
            infos[m].m_IndexOffset = firstSlots != nullptr ? firstSlots[m] : 0;
            if (trees[m] == nullptr)
                continue;
            // The stored trees are packed and reached through this index. Trees A, null, B give
            // the indexes 0, -1, 1 and the tree array A, B.
            indexes[m] = int32_t(treeCount);
            present[treeCount++] = trees[m];
            uint32_t ids[64];
            uint32_t leaves = 0;
            // Collects clip ids in node order, which for trees from MakeTree is the order of the
            // clipIDs passed in. Those trees have at most 64 nodes, so their leaves fit.
            for (uint32_t j = 0; j < trees[m]->m_NodeCount && leaves < 64; ++j)
                if (trees[m]->GetNode(j).IsLeaf())
                    ids[leaves++] = trees[m]->GetNode(j).m_ClipID;
            if (!Fill(allocator, infos[m].m_Count, infos[m].m_IDArray, ids, leaves))
                return nullptr;
        }
        // Takes the count that Fill insists on writing. The leaf infos have one entry per motion
        // set, including those without a tree, so m_MotionSetCount already gives their number.
        uint32_t leafCount = 0;
        if (!Fill(allocator, state->m_MotionSetCount, state->m_BlendTreeConstantIndexArray, indexes, motionSets) ||
            !Fill(allocator, leafCount, state->m_LeafInfoArray, infos, motionSets) ||
            !FillPointers(allocator, state->m_BlendTreeCount, state->m_BlendTreeConstantArray, present, treeCount))
            return nullptr;
        state->m_ID = ComputeNameId(name);
        state->m_Speed = speed;
        return state;
    }

    // Transitions from any state are kept apart from those that belong to a single state, and
    // there may be none. The default state and motion set count are stored as given.
    StateMachineConstant* MakeStateMachine(Allocator& allocator, StateConstant* const* states, uint32_t stateCount,
        TransitionConstant* const* anyState, uint32_t anyStateCount, uint32_t defaultState, uint32_t motionSets)
    {
        StateMachineConstant* machine = ConstructObject<StateMachineConstant>(allocator);
        if (machine == nullptr || !FillPointers(allocator, machine->m_StateConstantCount, machine->m_StateConstantArray, states, stateCount) ||
            !FillPointers(allocator, machine->m_AnyStateTransitionConstantCount, machine->m_AnyStateTransitionConstantArray, anyState, anyStateCount))
            return nullptr;
        machine->m_DefaultState = defaultState;
        machine->m_MotionSetCount = motionSets;
        return machine;
    }

    // Refers to its state machine and motion set by index, so a layer can be made before the
    // controller brings the machines together.
    HumanLayerConstant* MakeLayer(Allocator& allocator, uint32_t stateMachine, uint32_t motionSet, const char* name, float weight)
    {
        HumanLayerConstant* layer = ConstructObject<HumanLayerConstant>(allocator);
        if (layer == nullptr)
            return nullptr;
        layer->m_StateMachineIndex = stateMachine;
        layer->m_StateMachineMotionSetIndex = motionSet;
        layer->m_Binding = ComputeNameId(name);
        layer->m_DefaultWeight = weight;
        return layer;
    }

    // Joins the finished parts. The defaults should come from MakeDefaultValues with this same
    // parameters object, since its entries say which slot holds which value.
    ControllerConstant* MakeController(Allocator& allocator, HumanLayerConstant* const* layers, uint32_t layerCount,
        StateMachineConstant* const* machines, uint32_t machineCount, ValueArrayConstant* parameters, ValueArray* defaults)
    {
        ControllerConstant* controller = ConstructObject<ControllerConstant>(allocator, 16);
        // Null parameters or defaults are refused, so failures of the calls that made them surface
        // here; layers and machines are covered by FillPointers.
        if (controller == nullptr || parameters == nullptr || defaults == nullptr ||
            !FillPointers(allocator, controller->m_LayerCount, controller->m_HumanLayerArray, layers, layerCount) ||
            !FillPointers(allocator, controller->m_StateMachineCount, controller->m_StateMachineArray, machines, machineCount))
            return nullptr;
        controller->m_Values.Set(parameters);
        controller->m_DefaultValues.Set(defaults);
        return controller;
    }
}
}
