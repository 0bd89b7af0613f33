/*
 * Drives a TestLeaf through the transfer visitors (binary write and read, remapping of references,
 * type tree) and checks how PPtr resolves. The fixture fills the leaf with known values and with
 * references to two TestOther objects; Write turns an object into bytes and Read fills another
 * object from them. The transfer flags choose the stream layout, so bytes have to be read with the
 * flags they were written with. The test of file ids puts FileIDs into the persistent manager slot
 * and empties it again.
 */
#include <gtest/gtest.h>
#include <set>
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/TestObjectClasses.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"

namespace
{
    class ObjectTransfer : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterTestObjectClasses();
            // The two targets come first, because the leaf's references take their instance ids
            // from them.
            m_Other = static_cast<TestOther*>(Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow));
            m_Owner = static_cast<TestOther*>(Object::CreateByClassID(202, 0, kMemBaseObject, kRegisterNow));
            m_Leaf = static_cast<TestLeaf*>(Object::CreateByClassID(203, 0, kMemBaseObject, kRegisterNow));
            m_Leaf->m_Speed = 3.5f;
            m_Leaf->m_Count = 17;
            m_Leaf->m_Enabled = true;
            m_Leaf->m_Values = { 4, 5, 6 };
            m_Leaf->m_Label = "leaf";
            m_Leaf->m_Target = m_Other;
            m_Leaf->m_Owner = PPtr<Object>(m_Owner);
            m_Leaf->m_Links = { PPtr<TestOther>(m_Owner), PPtr<TestOther>() };
            m_Leaf->m_Weight = 0.25;
        }
        void TearDown() override
        {
            DestroySingleObject(m_Leaf);
            DestroySingleObject(m_Other);
            DestroySingleObject(m_Owner);
        }

        static dynamic_array<uint8_t> Write(Object& object, int flags)
        {
            dynamic_array<uint8_t> bytes;
            MemoryCacheWriter sink(bytes);
            BinaryWriteTransfer transfer(flags);
            transfer.GetCachedWriter().InitWrite(sink);
            object.VirtualTransferWrite(transfer);
            // Completing comes before the return, as the writer is cached and may still hold bytes
            // that have not reached the sink.
            EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
            return bytes;
        }
        // Returns the position where reading ended. A result equal to bytes.size() shows that the
        // reader consumed what the writer produced, with nothing left over.
        static size_t Read(Object& object, const dynamic_array<uint8_t>& bytes, int flags)
        {
            MemoryCacheReader source(bytes);
            BinaryReadTransfer transfer(flags);
            transfer.GetCachedReader().InitRead(source, 0, bytes.size());
            object.VirtualTransferRead(transfer);
            EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
            return transfer.GetCachedReader().End();
        }
        TestLeaf* NewLeaf() { return static_cast<TestLeaf*>(Object::CreateByClassID(203, 0, kMemBaseObject, kRegisterNow)); }

        TestOther* m_Other = nullptr;
        TestOther* m_Owner = nullptr;
        TestLeaf* m_Leaf = nullptr;
    };

    struct Collector : GenerateIDFunctor
    {
        std::vector<std::pair<int32_t, int> > seen;
        std::map<int32_t, int32_t> replace;
        // Records the id before looking it up, so seen holds the old ids; an id without an entry
        // in replace comes back unchanged.
        int32_t MapInstanceID(int32_t id, int metaFlags) override
        {
            seen.push_back(std::make_pair(id, metaFlags));
            std::map<int32_t, int32_t>::iterator found = replace.find(id);
            return found == replace.end() ? id : found->second;
        }
    };

    // Files hold (1, -id) for every id.
    struct FileIDs : PersistentManagerInterface
    {
        // Loading finds nothing, so a PPtr resolves only to objects that are already live.
        Object* LoadObject(int32_t) override { return nullptr; }
        Object* ReadObjectThreaded(int32_t) override { return nullptr; }
        bool IsObjectAvailable(int32_t) override { return false; }
        void MakeObjectNonPersistent(int32_t, int) override {}
        void InstanceIDToLocalSerializedObjectIdentifier(int32_t id, LocalSerializedObjectIdentifier& out) override
        {
            // Id 12 becomes (1, -12) and turns back into 12. A file index other than 1 reads as 0,
            // the null reference.
            out.localSerializedFileIndex = 1;
            out.localIdentifierInFile = -id;
        }
        void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& in, int32_t& id) override
        {
            id = in.localSerializedFileIndex == 1 ? -in.localIdentifierInFile : 0;
        }
    };

    const TypeTree& Child(const TypeTree& node, const char* name)
    {
        for (const TypeTree& child : node.m_Children)
            if (child.m_Name == name)
                return child;
        // Static because a reference to it is returned; ADD_FAILURE does not stop the test, so the
        // caller still needs a node to look at.
        static TypeTree none;
        ADD_FAILURE() << "no child " << name;
        return none;
    }
}

TEST_F(ObjectTransfer, WriteThenReadCopiesEveryFieldBaseFirst)
{
    dynamic_array<uint8_t> bytes = Write(*m_Leaf, 0);
    // Base class field first: m_Speed.
    float speed;
    memcpy(&speed, bytes.data(), 4);
    EXPECT_EQ(speed, 3.5f);
    int32_t targetID;
    // The offset is 36: m_Speed 4, m_Count 4, m_Enabled padded to 4, the count of m_Values 4 and
    // its three ints 12, the length of m_Label 4 and its four letters 4. Another array size or
    // label length in SetUp moves it; a fourth value, for instance, makes it 40.
    memcpy(&targetID, bytes.data() + 4 + 4 + 4 + 4 + 12 + 4 + 4, 4);
    EXPECT_EQ(targetID, m_Other->GetInstanceID());

    TestLeaf* copy = NewLeaf();
    EXPECT_EQ(Read(*copy, bytes, 0), bytes.size());
    EXPECT_EQ(copy->m_Speed, 3.5f);
    EXPECT_EQ(copy->m_Count, 17);
    EXPECT_TRUE(copy->m_Enabled);
    EXPECT_EQ(copy->m_Values, m_Leaf->m_Values);
    EXPECT_EQ(copy->m_Label, "leaf");
    EXPECT_EQ(copy->m_Target.Get(), m_Other);
    EXPECT_EQ(copy->m_Owner.GetInstanceID(), m_Owner->GetInstanceID());
    ASSERT_EQ(copy->m_Links.size(), 2u);
    EXPECT_EQ(copy->m_Links[0].Get(), m_Owner);
    EXPECT_TRUE(copy->m_Links[1].IsNull());
    EXPECT_EQ(copy->m_Weight, 0.25);
    DestroySingleObject(copy);
}

TEST_F(ObjectTransfer, HierarchyLinksStayOutUnderFlag0x4000)
{
    dynamic_array<uint8_t> full = Write(*m_Leaf, 0);
    dynamic_array<uint8_t> copyData = Write(*m_Leaf, kIgnoreHierarchyLinks);
    // The missing 8 bytes are the file ID and path ID of m_Owner.
    EXPECT_EQ(full.size(), copyData.size() + 8);
    TestLeaf* copy = NewLeaf();
    // A marker value: the stream has no m_Owner, so reading must leave this reference alone.
    copy->m_Owner = PPtr<Object>(m_Leaf);
    EXPECT_EQ(Read(*copy, copyData, kIgnoreHierarchyLinks), copyData.size());
    EXPECT_EQ(copy->m_Owner.Get(), m_Leaf);
    EXPECT_EQ(copy->m_Target.Get(), m_Other);
    EXPECT_EQ(copy->m_Weight, 0.25);
    DestroySingleObject(copy);
}

TEST_F(ObjectTransfer, FilePointersGoThroughThePersistentManager)
{
    FileIDs files;
    // Without a persistent manager every reference is written as null.
    dynamic_array<uint8_t> detached = Write(*m_Leaf, kReadWriteFromSerializedFile);
    // files is a local object, so the slot has to be emptied before the test returns. Doing that
    // below also shows that stored file ids read back as null without a manager.
    SetPersistentManagerInterface(&files);
    dynamic_array<uint8_t> bytes = Write(*m_Leaf, kReadWriteFromSerializedFile);
    // Still 36, since a reference takes 8 bytes in both forms; only the meaning changes, from (id,
    // 0) to (1, -id).
    size_t targetAt = 4 + 4 + 4 + 4 + 12 + 4 + 4;
    int32_t pair[2];
    memcpy(pair, bytes.data() + targetAt, 8);
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], -m_Other->GetInstanceID());
    memcpy(pair, detached.data() + targetAt, 8);
    EXPECT_EQ(pair[0], 0);
    EXPECT_EQ(pair[1], 0);

    TestLeaf* copy = NewLeaf();
    Read(*copy, bytes, kReadWriteFromSerializedFile);
    EXPECT_EQ(copy->m_Target.Get(), m_Other);
    EXPECT_TRUE(copy->m_Links[1].IsNull());
    SetPersistentManagerInterface(nullptr);
    Read(*copy, bytes, kReadWriteFromSerializedFile);
    EXPECT_TRUE(copy->m_Target.IsNull());
    DestroySingleObject(copy);
}

TEST_F(ObjectTransfer, RemapVisitsEveryReferenceAndCanRewriteThem)
{
    Collector collector;
    RemapTransfer look(0, false);
    look.SetGenerateIDFunctor(&collector);
    m_Leaf->VirtualTransferRemap(look);
    // The order is m_Target, m_Owner, then the two links. The null link is visited too, and only
    // m_Target carries the strong flag.
    std::vector<std::pair<int32_t, int> > expected = {
        { m_Other->GetInstanceID(), kStrongPPtrMetaFlag }, { m_Owner->GetInstanceID(), 0 },
        { m_Owner->GetInstanceID(), 0 }, { 0, 0 },
    };
    EXPECT_EQ(collector.seen, expected);

    collector.seen.clear();
    // The two entries swap the ids. This works because a reference is mapped once per pass; a
    // second pass would swap them back.
    collector.replace[m_Other->GetInstanceID()] = m_Owner->GetInstanceID();
    collector.replace[m_Owner->GetInstanceID()] = m_Other->GetInstanceID();
    RemapTransfer rewrite(kIgnoreHierarchyLinks, true);
    rewrite.SetGenerateIDFunctor(&collector);
    m_Leaf->VirtualTransferRemap(rewrite);
    // Three and not four: m_Owner is skipped under this flag and so keeps its id.
    EXPECT_EQ(collector.seen.size(), 3u);
    EXPECT_EQ(m_Leaf->m_Target.Get(), m_Owner);
    EXPECT_EQ(m_Leaf->m_Links[0].Get(), m_Other);
    EXPECT_EQ(m_Leaf->m_Owner.GetInstanceID(), m_Owner->GetInstanceID());
}

TEST_F(ObjectTransfer, TypeTreeDescribesTheClassLayout)
{
    TypeTree tree;
    GenerateTypeTree(*m_Leaf, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TestLeaf");
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_EQ(tree.m_ByteSize, -1);
    EXPECT_NE(tree.m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag, 0);
    ASSERT_EQ(tree.m_Children.size(), 9u);
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_Speed");
    EXPECT_EQ(tree.m_Children.front().m_ByteOffset, int(reinterpret_cast<uint8_t*>(&m_Leaf->m_Speed) - reinterpret_cast<uint8_t*>(m_Leaf)));
    EXPECT_EQ(Child(tree, "m_Enabled").m_MetaFlag, kAlignBytesMetaFlag);

    const TypeTree& target = Child(tree, "m_Target");
    EXPECT_EQ(target.m_Type, "PPtr<TestOther>");
    EXPECT_EQ(target.m_ByteSize, 8);
    EXPECT_EQ(target.m_MetaFlag, kStrongPPtrMetaFlag);
    ASSERT_EQ(target.m_Children.size(), 2u);
    EXPECT_EQ(target.m_Children.front().m_Name, "m_FileID");
    EXPECT_EQ(target.m_Children.front().m_Type, "SInt32");
    EXPECT_EQ(target.m_Children.back().m_Name, "m_PathID");
    // The child has its own hide flag joined with the strong flag of the PPtr above it.
    EXPECT_EQ(target.m_Children.back().m_MetaFlag, kStrongPPtrMetaFlag | kHideInEditorMetaFlag);
    EXPECT_EQ(Child(tree, "m_Owner").m_Type, "PPtr<Object>");

    // Copy and clone trees leave the hierarchy link out, and so differ from the full tree.
    TypeTree copyTree;
    GenerateTypeTree(*m_Leaf, copyTree, kIgnoreHierarchyLinks);
    EXPECT_EQ(copyTree.m_Children.size(), 8u);
    EXPECT_FALSE(IsSameTypeTree(tree, copyTree));
    TypeTree again;
    TestLeaf* other = NewLeaf();
    // A fresh leaf without the fixture's values gives the same tree, which describes the class and
    // not the contents.
    GenerateTypeTree(*other, again, 0);
    EXPECT_TRUE(IsSameTypeTree(tree, again));
    DestroySingleObject(other);
}

TEST_F(ObjectTransfer, PPtrResolvesOnlyObjectsOfItsClass)
{
    PPtr<TestOther> good(m_Other);
    EXPECT_EQ(good.Get(), m_Other);
    // FromInstanceID accepts the id of an object of another class; Get checks the class on use and
    // gives null, as 203 does not derive from 202.
    PPtr<TestOther> wrongClass = PPtr<TestOther>::FromInstanceID(m_Leaf->GetInstanceID());
    EXPECT_EQ(wrongClass.Get(), nullptr);
    PPtr<TestAbstractBase> base = PPtr<TestAbstractBase>::FromInstanceID(m_Leaf->GetInstanceID());
    EXPECT_EQ(base.Get(), m_Leaf);
    // No live object has this id and the manager slot is empty, so nothing can be loaded either.
    EXPECT_EQ(PPtr<TestOther>::FromInstanceID(777776).Get(), nullptr);
    EXPECT_EQ(PPtr<TestOther>().Get(), nullptr);
}
