/*
 * Checks the byte-array round trip, the copy between objects, the walk over object links, the type
 * tree lookup and the clock. The object tests share a fixture that records the objects made, so
 * teardown can destroy them. Failures are observed through a console capture, since the write,
 * read and copy functions return nothing and only log, and by checking which fields changed.
 */
#include <gtest/gtest.h>
#include "Runtime/Serialize/CollectPPtrs.h"
#include "Runtime/Serialize/ConsoleCaptureTestSupport.h"
#include "Runtime/Serialize/PersistTestClassesTestSupport.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

namespace
{
class SerializeUtilityTest : public ::testing::Test
{
protected:
    template<class T>
    T* Make()
    {
        // Objects go into m_Objects at once, so a test that stops early still has them destroyed;
        // a test must not destroy them itself.
        T* object = NewTestObject<T>();
        m_Objects.push_back(object);
        return object;
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }
    std::vector<Object*> m_Objects;
};

TEST_F(SerializeUtilityTest, WriteAndReadBackThroughAByteArray)
{
    PersistTestObject* source = Make<PersistTestObject>();
    source->m_Value = 1234;
    source->m_Reference = PPtr<Object>(source);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*source, &bytes);
    EXPECT_EQ(12u, bytes.size());

    PersistTestObject* copy = Make<PersistTestObject>();
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ(1234, copy->m_Value);
    EXPECT_EQ(source->GetInstanceID(), copy->m_Reference.GetInstanceID());
    // Reading alone must not awaken the object; that step belongs to CopySerializedData.
    EXPECT_TRUE(copy->m_AwakeModes.empty());

    // Too few bytes: the read is reported and the rest reads as zeros.
    bytes.resize(6);
    ConsoleCapture console;
    PersistTestObject* partial = Make<PersistTestObject>();
    partial->m_Reference = PPtr<Object>(source);
    ReadObjectFromVector(partial, bytes);
    const std::string& printed = console.Finish();
    EXPECT_NE(std::string::npos, printed.find("is corrupted!")) << printed;
    // m_Value lies within the six bytes that were kept, so it survives the cut.
    EXPECT_EQ(1234, partial->m_Value);
}

TEST_F(SerializeUtilityTest, CopySerializedDataCopiesFieldsButNotHierarchyLinks)
{
    LinkTestObject* source = Make<LinkTestObject>();
    LinkTestObject* child = Make<LinkTestObject>();
    source->m_Value = 2.5f;
    source->m_Children.push_back(PPtr<Object>(child));
    // The same child is put in a hierarchy field and in an ordinary one. The first must stay
    // behind and the second must be copied, so the field decides and not the object it points to.
    source->m_Asset = PPtr<Object>(child);
    LinkTestObject* destination = Make<LinkTestObject>();

    CopySerializedData(*source, *destination);
    EXPECT_EQ(2.5f, destination->m_Value);
    EXPECT_TRUE(destination->m_Children.empty());
    EXPECT_EQ(child->GetInstanceID(), destination->m_Asset.GetInstanceID());

    // A refused copy leaves the object of the other class as it was: the value stays 7 and no
    // awake call is recorded.
    PersistTestObject* other = Make<PersistTestObject>();
    other->m_Value = 7;
    ConsoleCapture console;
    CopySerializedData(*source, *other);
    EXPECT_NE(std::string::npos, console.Finish().find("Source and Destination Types do not match"));
    EXPECT_EQ(7, other->m_Value);
    EXPECT_TRUE(other->m_AwakeModes.empty());

    PersistTestObject* same = Make<PersistTestObject>();
    PersistTestObject* target = Make<PersistTestObject>();
    same->m_Value = 9;
    CopySerializedData(*same, *target);
    EXPECT_EQ(9, target->m_Value);
    EXPECT_EQ(std::vector<int>{ 4 }, target->m_AwakeModes);
}

TEST_F(SerializeUtilityTest, CopyBetweenObjectsWithDifferentLayoutsIsRefused)
{
    // Both objects have the same class, so only the type tree comparison can tell them apart;
    // m_HasSecond changes the source's layout alone.
    ScriptLikeTestObject* source = Make<ScriptLikeTestObject>();
    ScriptLikeTestObject* destination = Make<ScriptLikeTestObject>();
    source->m_First = 1;
    source->m_HasSecond = true;
    destination->m_First = 5;
    {
        ConsoleCapture console;
        CopySerializedData(*source, *destination);
        EXPECT_NE(std::string::npos, console.Finish().find("Source and Destination Types do not match"));
    }
    EXPECT_EQ(5, destination->m_First);

    // With the flag set on both sides the layouts match and the same copy goes through.
    destination->m_HasSecond = true;
    source->m_Second = 3;
    CopySerializedData(*source, *destination);
    EXPECT_EQ(1, destination->m_First);
    EXPECT_EQ(3, destination->m_Second);
}

TEST_F(SerializeUtilityTest, CollectFollowsOnlyStrongLinksOfObjectsInMemory)
{
    // root -> a, b (children); a -> c; b's father is root; every child uses an asset.
    LinkTestObject* root = Make<LinkTestObject>();
    LinkTestObject* a = Make<LinkTestObject>();
    LinkTestObject* b = Make<LinkTestObject>();
    LinkTestObject* c = Make<LinkTestObject>();
    PersistTestObject* asset = Make<PersistTestObject>();
    // The ID 99998 must be missing from the result, as it stands for no object in memory. The link
    // from a back to root makes a cycle that the walk must get out of.
    root->m_Children = { PPtr<Object>(a), PPtr<Object>(b), PPtr<Object>::FromInstanceID(99998) };
    a->m_Children = { PPtr<Object>(c), PPtr<Object>(root) };
    for (LinkTestObject* child : { a, b, c })
    {
        child->m_Father = PPtr<Object>(root);
        child->m_Asset = PPtr<Object>(asset);
    }

    std::set<int32_t> fromRoot;
    CollectPPtrs(*root, fromRoot);
    EXPECT_EQ((std::set<int32_t>{ root->GetInstanceID(), a->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID() }), fromRoot);

    // b has only a father and an asset, neither of which is followed, so the result is b alone.
    std::set<int32_t> fromChild;
    CollectPPtrs(*b, fromChild);
    EXPECT_EQ(std::set<int32_t>{ b->GetInstanceID() }, fromChild);
}

TEST(FindTypeTreeChild, FollowsDottedFieldPaths)
{
    TypeTree root;
    root.m_Name = "Base";
    TypeTree& color = root.AddChild();
    color.m_Name = "m_Color";
    TypeTree& red = color.AddChild();
    red.m_Name = "r";
    // A child with an empty name lets the empty path find a node, whereas "m_Color." looks for an
    // empty name under color and fails.
    TypeTree& empty = root.AddChild();
    empty.m_Name = "";

    struct Case { const char* path; const TypeTree* expected; };
    const Case cases[] = {
        { "m_Color", &color }, { "m_Color.r", &red }, { "m_Color.g", nullptr }, { "m_Colo", nullptr },
        { "m_Color.r.x", nullptr }, { "r", nullptr }, { "", &empty }, { "m_Color.", nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FindTypeTreeChild(root, c.path)) << '"' << c.path << '"';

    TypeTree lone;
    EXPECT_EQ(nullptr, FindTypeTreeChild(lone, ""));
}

TEST(AbsoluteTime, TheMonotonicClockCountsNanoseconds)
{
    EXPECT_EQ(123456789012345ull, AbsoluteTimeToNanoseconds(123456789012345ull));
    uint64_t first = GetAbsoluteTime();
    uint64_t second = GetAbsoluteTime();
    // Equal readings are allowed, as two calls can fall on the same clock value.
    EXPECT_LE(first, second);
}
} // namespace
