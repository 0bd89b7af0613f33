/*
 * Checks what a MonoManager puts through the serializer: one test writes a manager to a byte array
 * and reads it into a second one, the other generates the type tree and walks it by node name. A
 * manager constructed with kRegisterNow becomes the registered one, so the fixture keeps the
 * pointer registered before and puts it back after the test body, when the local managers are
 * already destroyed.
 */
#include <gtest/gtest.h>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
// Looks at direct children only, so a nested node takes one call per level. The first match wins;
// null means that no child has the name.
const TypeTree* Child(const TypeTree& node, const char* name)
{
    for (const TypeTree& child : node.m_Children)
    {
        if (child.m_Name == name)
            return &child;
    }
    return nullptr;
}

// A manager of its own for the test; the one registered before is put back afterwards.
class MonoManagerTransfer : public ::testing::Test
{
protected:
    void SetUp() override { m_Previous = GetManagerPtrByIndex(kMonoManager); }
    void TearDown() override { SetManagerByIndex(kMonoManager, m_Previous); }
    Object* m_Previous = nullptr;
};
}

TEST_F(MonoManagerTransfer, ScriptsAndAssemblyNamesRoundTrip)
{
    MonoManager written(kMemManager, kRegisterNow);
    EXPECT_EQ(&written, GetMonoManagerPtr());
    EXPECT_EQ(116, written.GetInstanceClassID());
    written.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(12));
    // Inserted after 12 although it is smaller, so the order checked at the end has to come from
    // the set and not from the order of insertion.
    written.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(-4));
    written.GetAssemblyNames().push_back("KestoEngine.dll");
    written.GetAssemblyNames().push_back("Assembly-CSharp.dll");

    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(sink);
    written.VirtualTransferWrite(write);
    // Asserted rather than expected, because the read below has nothing usable to work on when the
    // write did not complete.
    ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());

    MonoManager read(kMemManager, kRegisterNow);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    read.VirtualTransferRead(transfer);
    // Running out of bounds would mean that the read side asks for more bytes than the write side
    // produced.
    EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());

    ASSERT_EQ(2u, read.GetScripts().size());
    // Ordered by instance id.
    EXPECT_EQ(-4, read.GetScripts().begin()->GetInstanceID());
    EXPECT_EQ(12, read.GetScripts().rbegin()->GetInstanceID());
    ASSERT_EQ(2u, read.GetAssemblyNames().size());
    EXPECT_EQ("Assembly-CSharp.dll", read.GetAssemblyNames()[1]);
}

TEST_F(MonoManagerTransfer, TypeTreeHasVersion2WithTheScriptSetAndTheNames)
{
    MonoManager manager(kMemManager, kRegisterNow);
    TypeTree tree;
    GenerateTypeTree(manager, tree, 0);
    EXPECT_EQ("MonoManager", tree.m_Type);
    EXPECT_EQ(2, tree.m_Version);
    const TypeTree* scripts = Child(tree, "m_Scripts");
    // Each lookup is asserted before its result is used, since the next step dereferences the
    // pointer.
    ASSERT_NE(nullptr, scripts);
    EXPECT_EQ("set", scripts->m_Type);
    const TypeTree* array = Child(*scripts, "Array");
    ASSERT_NE(nullptr, array);
    const TypeTree* data = Child(*array, "data");
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("PPtr<MonoScript>", data->m_Type);
    EXPECT_NE(nullptr, Child(*data, "m_FileID"));
    EXPECT_NE(nullptr, Child(*data, "m_PathID"));
    const TypeTree* names = Child(tree, "m_AssemblyNames");
    ASSERT_NE(nullptr, names);
    EXPECT_EQ("vector", names->m_Type);
}
