/*
 * Exercises the controller constant from storage to check: a controller built in memory is written
 * to bytes, read back through an allocator, copied as a blob and described as a type tree. Write
 * and Read are the two halves of the round trip, and Read gives null for input that ran out of
 * bounds. InitializeControllerConstant is the judge in between: it has to accept what was built or
 * read whole, and refuse a constant with one damaged value. The last test feeds Read oversized
 * counts, cut streams and failing allocators.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"
#include "Runtime/Tarvel/statemachine/StateMachine.h"

using namespace tarvel;

namespace
{
    // Takes the constant by non-const reference because the same Transfer also fills constants
    // when reading. Completing the write comes before the return, so the bytes handed back are the
    // whole stream.
    dynamic_array<uint8_t> Write(ControllerConstant& constant, memory::Allocator* allocator)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        transfer.SetUserAllocator(allocator);
        transfer.Transfer(constant, "m_Controller");
        EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
        return bytes;
    }

    // Reads a constant into the allocator; null when the read went out of bounds.
    ControllerConstant* Read(const dynamic_array<uint8_t>& bytes, memory::Allocator& allocator)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        transfer.SetUserAllocator(&allocator);
        // The root comes from the same allocator as everything the transfer hangs below it, so the
        // result lives only as long as that allocator's memory. A failed root allocation gives
        // null too.
        ControllerConstant* constant = memory::ConstructObject<ControllerConstant>(allocator, 16);
        if (constant == nullptr)
            return nullptr;
        transfer.Transfer(*constant, "m_Controller");
        // The flag is taken before End closes the reader. On a bad read the partly filled constant
        // is left to the allocator and not returned.
        const bool bad = transfer.GetCachedReader().IsOutOfBounds();
        transfer.GetCachedReader().End();
        return bad ? nullptr : constant;
    }

    // Looks at direct children only, so a deeper node is reached by nesting calls. The first match
    // wins, and an absent name gives null.
    const TypeTree* Child(const TypeTree& node, const char* name)
    {
        for (const TypeTree& child : node.m_Children)
            if (child.m_Name == name)
                return &child;
        return nullptr;
    }

    // Keeps the children's order, so that comparing the list checks the order of the fields as
    // well as their names.
    std::vector<std::string> ChildNames(const TypeTree& node)
    {
        std::vector<std::string> names;
        for (const TypeTree& child : node.m_Children)
            names.push_back(child.m_Name.c_str());
        return names;
    }
}

// Follows one controller through three forms, the built one, the one read from the stream and the
// blob copy, and requires the bytes to be equal whenever a form is written again.
TEST(ControllerConstant, ATwoLayerControllerRoundTripsThroughTheTransfersAndABlobCopy)
{
    TestAllocator built;
    ControllerConstant* constant = MakeTwoLayerController(built);
    ASSERT_NE(nullptr, constant);
    ASSERT_EQ(nullptr, InitializeControllerConstant(*constant, built));
    const dynamic_array<uint8_t> stored = Write(*constant, &built);

    memory::ChainedAllocator chain;
    // Reserves four times the stored size up front, since records in memory can take more room
    // than in the stream. The block count below then shows that the whole read fitted in one
    // block.
    chain.Reserve(stored.size() * 4);
    ControllerConstant* read = Read(stored, chain);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(1u, chain.GetBlockCount());
    ASSERT_EQ(nullptr, InitializeControllerConstant(*read, chain));
    ASSERT_EQ(2u, read->m_LayerCount);
    EXPECT_EQ(ComputeNameId("Upper"), read->GetLayer(1).m_Binding);
    EXPECT_EQ(0.5f, read->GetLayer(1).m_DefaultWeight);
    EXPECT_TRUE(read->GetLayer(0).m_IKPass);
    const StateConstant& move = read->GetStateMachine(0).GetState(1);
    EXPECT_EQ(ComputeNameId("Move"), move.m_ID);
    // Offset 1 with count 3 means that the leaves of this motion set take slots 1, 2 and 3.
    EXPECT_EQ(1u, move.m_LeafInfoArray.Get()[0].m_IndexOffset);
    EXPECT_EQ(3u, move.m_LeafInfoArray.Get()[0].m_Count);
    EXPECT_FALSE(move.GetTransition(0).m_Atomic);
    EXPECT_EQ(2, read->m_DefaultValues->GetInt(0));
    EXPECT_TRUE(read->m_DefaultValues->GetBool(0));
    // Writing what was read gives the same bytes.
    const dynamic_array<uint8_t> again = Write(*read, &chain);
    // The sizes are asserted first, so that memcmp cannot run past the shorter buffer.
    ASSERT_EQ(stored.size(), again.size());
    EXPECT_EQ(0, memcmp(stored.data(), again.data(), stored.size()));

    // A blob copy resolves at any 16-aligned address.
    dynamic_array<uint8_t> blob(kMemDynamicArray);
    WriteBlob(*read, blob);
    for (size_t at : { size_t(16), size_t(48), size_t(4096) })
    {
        dynamic_array<uint8_t> room(kMemTempAlloc);
        // Rounding up moves the base by at most 15 bytes beyond the requested shift, so 16 spare
        // bytes are enough for the whole blob to fit behind it.
        room.resize_initialized(blob.size() + at + 16, 0);
        // Adds the shift, then rounds up to a multiple of 16. With data at 0x1008 and a shift of
        // 16 the sum is 0x1027, which gives a base of 0x1020.
        uint8_t* base = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(room.data()) + at + 15) & ~uintptr_t(15));
        memcpy(base, blob.data(), blob.size());
        const ControllerConstant* copy = reinterpret_cast<const ControllerConstant*>(base);
        memory::TarvelAllocator unused(kMemAnimation);
        ASSERT_EQ(nullptr, InitializeControllerConstant(*copy, unused));
        const uint8_t* layer = reinterpret_cast<const uint8_t*>(&copy->GetLayer(1));
        // The layer has to lie inside the copied bytes. A pointer that still led to the source
        // constant would pass the value checks below but fail here.
        EXPECT_TRUE(layer > base && layer < base + blob.size());
        EXPECT_EQ(ComputeNameId("Upper"), copy->GetLayer(1).m_Binding);
        const BlendTreeConstant& aim = *copy->GetStateMachine(1).GetState(0).m_BlendTreeConstantArray.Get()[0].Get();
        // Six nodes are the 2D root and its five leaves.
        EXPECT_EQ(6u, aim.m_NodeCount);
        // The blob written again from the copy is byte for byte the same.
        dynamic_array<uint8_t> rewritten(kMemDynamicArray);
        // The cast is needed because Transfer is not a const method; writing is meant to leave the
        // copy as it was.
        WriteBlob(*const_cast<ControllerConstant*>(copy), rewritten);
        ASSERT_EQ(blob.size(), rewritten.size());
        EXPECT_EQ(0, memcmp(blob.data(), rewritten.data(), blob.size()));
    }
    // In a blob the pointer slots of forward offsets are zero, so a writer of 8-byte pointers
    // (sign-extended offsets) lays out the same bytes.
    uint32_t slot;
    // The layer count fills bytes 0 to 3 and the offset to the layer array bytes 4 to 7, so the
    // word at byte 8 is the second slot of that first pointer.
    memcpy(&slot, blob.data() + 8, 4);
    EXPECT_EQ(0u, slot);
    dynamic_array<uint8_t> wide(kMemDynamicArray);
    BlobWriteTransfer writer(wide, 0, 19);
    // Asserted so that the comparison below really sets the two pointer widths against each other.
    ASSERT_TRUE(writer.HasEightBytePointers());
    writer.Transfer(*read);
    ASSERT_EQ(blob.size(), wide.size());
    EXPECT_EQ(0, memcmp(blob.data(), wide.data(), blob.size()));
}

// A null pointer does not survive storage as null: after a round trip its target is there, with
// default content. Code that works on loaded constants therefore has to go by counts and not by
// whether a pointer is null.
TEST(ControllerConstant, AWrittenConstantCarriesEveryTargetAndEmptyOnesReadBackPresent)
{
    TestAllocator allocator;
    // A default root has no layers, no machines and no parameters, and the check has to accept it
    // after the round trip.
    ControllerConstant* empty = memory::ConstructObject<ControllerConstant>(allocator, 16);
    memory::ChainedAllocator chain;
    ControllerConstant* read = Read(Write(*empty, &allocator), chain);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0u, read->m_LayerCount + read->m_StateMachineCount);
    EXPECT_FALSE(read->m_Values.IsNull());
    EXPECT_FALSE(read->m_DefaultValues.IsNull());
    EXPECT_EQ(nullptr, InitializeControllerConstant(*read, chain));

    ControllerConstant* two = MakeTwoLayerController(allocator);
    ControllerConstant* back = Read(Write(*two, &allocator), chain);
    ASSERT_NE(nullptr, back);
    EXPECT_FALSE(back->GetLayer(0).m_SkeletonMask.IsNull());
    for (uint32_t m = 0; m < back->m_StateMachineCount; ++m)
        for (uint32_t s = 0; s < back->GetStateMachine(m).m_StateConstantCount; ++s)
        {
            const StateConstant& state = back->GetStateMachine(m).GetState(s);
            for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
            {
                const BlendTreeConstant& tree = *state.m_BlendTreeConstantArray.Get()[t].Get();
                // Both kinds of blend data are expected on each node, leaves included, so after a
                // read a non-null pointer says nothing about the kind of node.
                for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
                    EXPECT_TRUE(!tree.GetNode(n).m_Blend1dData.IsNull() && !tree.GetNode(n).m_Blend2dData.IsNull());
            }
        }
}

// Pins the names, types and order that stored data is matched by. Renaming a field or swapping two
// Transfer calls fails here even when a round trip within one build would still succeed.
TEST(ControllerConstant, TheTypeTreeNamesEveryFieldInStorageOrder)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    // A default constant is enough: its arrays are empty, yet the tree still describes their
    // elements, because it is built from the types and not from the content.
    ControllerConstant constant;
    transfer.Transfer(constant, "m_Controller");
    EXPECT_EQ("ControllerConstant", std::string(tree.m_Type.c_str()));
    // The two counts have no entry of their own here; each is transferred together with its array.
    EXPECT_EQ((std::vector<std::string>{ "m_HumanLayerArray", "m_StateMachineArray", "m_Values", "m_DefaultValues" }), ChildNames(tree));
    const TypeTree* layers = Child(tree, "m_HumanLayerArray");
    ASSERT_NE(nullptr, layers);
    EXPECT_EQ("vector", std::string(layers->m_Type.c_str()));
    // An array of pointers nests in steps: the vector holds Array, its data is the OffsetPtr, and
    // the data of that is the layer record.
    const TypeTree* element = Child(*Child(*layers, "Array"), "data");
    ASSERT_NE(nullptr, element);
    EXPECT_EQ("OffsetPtr", std::string(element->m_Type.c_str()));
    const TypeTree* layer = Child(*element, "data");
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ("HumanLayerConstant", std::string(layer->m_Type.c_str()));
    EXPECT_EQ((std::vector<std::string>{ "m_StateMachineIndex", "m_StateMachineMotionSetIndex", "m_BodyMask", "m_SkeletonMask", "m_Binding",
                  "(int&)m_LayerBlendingMode", "m_DefaultWeight", "m_IKPass", "m_SyncedLayerAffectsTiming" }),
        ChildNames(*layer));
    // The alignment after the two closing bools shows up as a flag on the last field.
    EXPECT_NE(0, Child(*layer, "m_SyncedLayerAffectsTiming")->m_MetaFlag & kAlignBytesMetaFlag);
    const TypeTree* values = Child(tree, "m_Values");
    EXPECT_EQ("ValueArrayConstant", std::string(Child(*values, "data")->m_Type.c_str()));

    TypeTree nodeTree;
    TypeTreeTransfer nodeTransfer(nodeTree, 0, nullptr, 0);
    BlendTreeNodeConstant node;
    nodeTransfer.Transfer(node, "data");
    EXPECT_EQ(2, nodeTree.m_Version);
    // The 1D data is stored under the type name Blend2dDataConstant, and the test holds it to that
    // name.
    EXPECT_EQ("Blend2dDataConstant", std::string(Child(*Child(nodeTree, "m_Blend1dData"), "data")->m_Type.c_str()));
    const TypeTree* data2d = Child(*Child(nodeTree, "m_Blend2dData"), "data");
    const TypeTree* position = Child(*Child(*Child(*data2d, "m_ChildPositionArray"), "Array"), "data");
    ASSERT_NE(nullptr, position);
    EXPECT_EQ("Vector2f", std::string(position->m_Type.c_str()));
    EXPECT_NE(0, position->m_MetaFlag & 0x200000);
}

// Each case changes a controller that has just passed the check and expects a refusal. A new index
// or count in the constants needs a case here, or nothing shows that the check covers it.
TEST(ControllerConstant, TheCheckRefusesEveryIndexOutsideItsArray)
{
    struct Case { const char* what; std::function<void(ControllerConstant&)> damage; };
    // The getters return const references, so these helpers cast the const away to reach the
    // record to damage. They follow the same unchecked pointers and are only called on a sound
    // constant.
    auto base = [](ControllerConstant& c) -> StateMachineConstant& { return const_cast<StateMachineConstant&>(c.GetStateMachine(0)); };
    auto moveState = [base](ControllerConstant& c) -> StateConstant& { return const_cast<StateConstant&>(base(c).GetState(1)); };
    auto moveRoot = [moveState](ControllerConstant& c) -> BlendTreeNodeConstant& {
        return *moveState(c).m_BlendTreeConstantArray.Get()[0]->m_NodeArray.Get()[0].Get(); };
    auto aimRoot = [](ControllerConstant& c) -> BlendTreeNodeConstant& {
        return *c.GetStateMachine(1).GetState(0).m_BlendTreeConstantArray.Get()[0]->m_NodeArray.Get()[0].Get(); };
    // Many of the values lie just past the end: machine 2 where 0 and 1 exist, or neighbour 5
    // among children 0 to 4. Others are in range but break the tree: child 0 makes the root its
    // own child, and a third child of 1 gives node 1 a second parent link.
    const Case cases[] = {
        { "layer state machine", [](ControllerConstant& c) { const_cast<HumanLayerConstant&>(c.GetLayer(1)).m_StateMachineIndex = 2; } },
        { "layer motion set", [](ControllerConstant& c) { const_cast<HumanLayerConstant&>(c.GetLayer(0)).m_StateMachineMotionSetIndex = 1; } },
        { "default state", [base](ControllerConstant& c) { base(c).m_DefaultState = 2; } },
        { "destination", [moveState](ControllerConstant& c) { const_cast<TransitionConstant&>(moveState(c).GetTransition(0)).m_DestinationState = 5; } },
        { "motion set tree", [moveState](ControllerConstant& c) { moveState(c).m_BlendTreeConstantIndexArray.Get()[0] = 1; } },
        { "motion set count", [base](ControllerConstant& c) { base(c).m_MotionSetCount = 3; } },
        { "child before parent", [moveRoot](ControllerConstant& c) { moveRoot(c).m_ChildIndices.Get()[0] = 0; } },
        { "child outside", [moveRoot](ControllerConstant& c) { moveRoot(c).m_ChildIndices.Get()[2] = 9; } },
        { "two parents", [moveRoot](ControllerConstant& c) { moveRoot(c).m_ChildIndices.Get()[2] = 1; } },
        { "descending thresholds", [moveRoot](ControllerConstant& c) { moveRoot(c).m_Blend1dData->m_ChildThresholdArray.Get()[2] = -1; } },
        { "threshold count", [moveRoot](ControllerConstant& c) { moveRoot(c).m_Blend1dData->m_ChildCount = 2; } },
        { "pair matrix", [aimRoot](ControllerConstant& c) { aimRoot(c).m_Blend2dData->m_ChildPairVectorCount = 5; } },
        { "neighbour", [aimRoot](ControllerConstant& c) { aimRoot(c).m_Blend2dData->m_ChildNeighborListArray.Get()[1].m_NeighborArray.Get()[0] = 5; } },
        { "value slot", [](ControllerConstant& c) { c.m_Values->m_ValueArray.Get()[0].m_Index = 3; } },
        { "defaults", [](ControllerConstant& c) { c.m_DefaultValues->m_FloatCount = 2; } },
        { "condition parameter", [](ControllerConstant& c) {
             // The bool parameter tested as an int: its slot lies outside the int array.
             c.m_Values->m_ValueArray.Get()[3].m_Index = 0;
             ValueConstant& mode = c.m_Values->m_ValueArray.Get()[4];
             mode.m_ID = ComputeNameId("Grounded") ^ 1; // keep ids unique
             const_cast<ConditionConstant&>(c.GetStateMachine(0).GetState(0).GetTransition(0).GetCondition(0)).m_ConditionMode = kConditionModeEquals;
             const_cast<ConditionConstant&>(c.GetStateMachine(0).GetState(0).GetTransition(0).GetCondition(0)).m_EventID = ComputeNameId("Grounded");
             c.m_DefaultValues->m_IntCount = 0; c.m_Values->m_ValueArray.Get()[4].m_Type = 2; } },
    };
    for (const Case& c : cases)
    {
        // A fresh allocator and controller for each case keep the damage of one from reaching the
        // next.
        TestAllocator allocator;
        ControllerConstant* constant = MakeTwoLayerController(allocator);
        ASSERT_NE(nullptr, constant);
        // Passing before the damage shows that the refusal afterwards comes from the damage alone.
        // The label tells which case failed.
        ASSERT_EQ(nullptr, InitializeControllerConstant(*constant, allocator)) << c.what;
        c.damage(*constant);
        EXPECT_NE(nullptr, InitializeControllerConstant(*constant, allocator)) << c.what;
    }
}

TEST(ControllerConstant, CountsBeyondTheStoredBytesAndFailedAllocationsEndTheRead)
{
    TestAllocator allocator;
    ControllerConstant* constant = MakeTwoLayerController(allocator);
    const dynamic_array<uint8_t> stored = Write(*constant, &allocator);
    ControllerConstant* hugeRead = nullptr;
    int hugeRequests = 0;
    {
        TransferLogCapture log;
        dynamic_array<uint8_t> huge = stored;
        // Still positive as a signed 32-bit number, so it cannot be turned down for its sign, only
        // for exceeding the bytes that are left.
        const int32_t count = 0x7FFFFFF0;
        // The layer array is the first thing the root transfers and its count comes before the
        // elements, so the first four bytes are the layer count.
        memcpy(huge.data(), &count, 4);
        TestAllocator reading;
        hugeRead = Read(huge, reading);
        // Fetched while the allocator still exists. The pointer outlives it, and is therefore only
        // compared with null after the block.
        hugeRequests = reading.GetRequests();
        EXPECT_TRUE(log.Contains("corrupt")) << log.Text();
    }
    EXPECT_EQ(nullptr, hugeRead);
    // The root and the two default parameter records only: the huge count allocated nothing.
    EXPECT_LE(hugeRequests, 3);
    {
        TransferLogCapture log;
        // Steps of 7 move the cut through all positions within a four-byte word: 0, 7, 14 and 21
        // leave remainders 0, 3, 2 and 1.
        for (size_t cut = 0; cut < stored.size(); cut += 7)
        {
            dynamic_array<uint8_t> shorter(kMemTempAlloc);
            shorter.assign(stored.begin(), stored.begin() + cut);
            memory::ChainedAllocator chain;
            ControllerConstant* read = Read(shorter, chain);
            // There is no expectation on the result: whatever Read does return has to be walkable
            // by the check without a crash, whether it is accepted or refused.
            if (read != nullptr)
                InitializeControllerConstant(*read, chain);
        }
    }
    int failures = 0;
    // Runs 133 failure points, from 2 to 398. A point beyond the last request of the read never
    // triggers and the read succeeds, so the test asks only for some failures and not for one in
    // each run.
    for (int failAt = 2; failAt < 400; failAt += 3)
    {
        TransferLogCapture log;
        TestAllocator failing(failAt);
        if (Read(stored, failing) == nullptr)
            ++failures;
    }
    EXPECT_GT(failures, 0);
}
