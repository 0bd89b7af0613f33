/*
 * Checks that dependency links stay consistent while nodes and lists are added, linked, removed
 * and notified. The fixture makes a fresh message handler for each test and routes one message to
 * OnDidModifyAvatar, which writes to the journal and then runs the test's own reaction. Tests
 * compare the journal or the list order with the expected one and let ExpectConsistent check the
 * back links.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Misc/ObjectDependentList.h"

using namespace TestObjects;

namespace
{
// Dependents hear "OnDidModifyAvatar"; what they do then is up to the test.
struct Dependent
{
    TestComponent* owner;
    ObjectDependentNode* node;
};
std::vector<Dependent>& Dependents()
{
    static std::vector<Dependent> d;
    return d;
}
// Runs after the receiver has been written to the journal, so a component that leaves in here
// still counts as having heard the message.
void (*s_OnModified)(TestComponent& self) = nullptr;

void OnDidModifyAvatar(Object* receiver, int, MessageData&)
{
    TestComponent* c = static_cast<TestComponent*>(receiver);
    c->Heard("modified");
    if (s_OnModified)
        s_OnModified(*c);
}

ObjectDependentNode* NodeOf(TestComponent& c)
{
    for (Dependent& d : Dependents())
        if (d.owner == &c)
            return d.node;
    return nullptr;
}

class DependentLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestClasses();
        CleanupMessageHandler();
        InitializeMessageHandler();
        // The old handler is replaced first, and the callback is registered before the tables are
        // built.
        RegisterMessageCallback(kTestHandlerClassID, kOnDidModifyAvatar, &OnDidModifyAvatar, 0);
        BuildMessageHandlerTables();
        Journal().clear();
        Dependents().clear();
        // A reaction set by one test must not run in the next.
        s_OnModified = nullptr;
    }
    void TearDown() override
    {
        // The lists are locals of the test body and have detached their nodes by now, so deleting
        // a node touches no list. Nodes go before the components they name as owners.
        for (Dependent& d : Dependents())
            delete d.node;
        for (Dependent& d : Dependents())
            DestroyTestObject(d.owner);
        Dependents().clear();
    }
    ObjectDependentNode& AddDependent(const char* label)
    {
        TestComponent* c = NewTestComponent(label);
        // The node has its own allocation, so the returned reference stays valid when Dependents()
        // grows and moves its elements.
        Dependent d = { c, new ObjectDependentNode(c) };
        Dependents().push_back(d);
        return *d.node;
    }
};

// Every entry's partner points back at it.
void ExpectConsistent(const ObjectDependentList& list)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        const ObjectDependentList::Entry& e = list[i];
        if (e.partnerIndex == -1)
        {
            const ObjectDependentNode* node = static_cast<const ObjectDependentNode*>(e.partner);
            EXPECT_EQ(node->GetList(), &list);
            EXPECT_EQ(node->GetIndex(), int(i));
        }
        else
        {
            const ObjectDependentList* other = static_cast<const ObjectDependentList*>(e.partner);
            // An assertion rather than an expectation, because the next lines index the other list
            // with this value.
            ASSERT_LT(size_t(e.partnerIndex), other->size());
            EXPECT_EQ((*other)[e.partnerIndex].partner, &list);
            EXPECT_EQ((*other)[e.partnerIndex].partnerIndex, int(i));
        }
    }
}
}

TEST_F(DependentLists, RemovalMovesTheLastEntryAndUpdatesItsPartner)
{
    ObjectDependentList list(nullptr, kMemDefault);
    ObjectDependentNode& a = AddDependent("a");
    ObjectDependentNode& b = AddDependent("b");
    ObjectDependentNode& c = AddDependent("c");
    list.AddNode(a);
    list.AddNode(b);
    list.AddNode(c);
    ExpectConsistent(list);

    a.Remove();
    ASSERT_EQ(list.size(), 2u);
    // [a, b, c] without its first entry becomes [c, b]: c takes index 0 and b keeps index 1.
    EXPECT_EQ(list[0].partner, &c);
    EXPECT_EQ(c.GetIndex(), 0);
    EXPECT_EQ(a.GetList(), nullptr);
    EXPECT_EQ(a.GetIndex(), -1);
    ExpectConsistent(list);

    // The last entry only shrinks the list.
    b.Remove();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].partner, &c);
    b.Remove(); // not in a list: nothing
    ExpectConsistent(list);
}

TEST_F(DependentLists, AddingANodeTakesItOutOfItsOldList)
{
    ObjectDependentList first(nullptr, kMemDefault);
    ObjectDependentList second(nullptr, kMemDefault);
    ObjectDependentNode& a = AddDependent("a");
    ObjectDependentNode& b = AddDependent("b");
    first.AddNode(a);
    first.AddNode(b);
    // The node leaves the first list before it enters the second, so first goes from [a, b] to
    // [b], with b now at index 0.
    second.AddNode(a);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(a.GetList(), &second);
    ExpectConsistent(first);
    ExpectConsistent(second);
}

TEST_F(DependentLists, LinkedListsForgetEachOtherOnClear)
{
    ObjectDependentList a(nullptr, kMemDefault), b(nullptr, kMemDefault), c(nullptr, kMemDefault);
    ObjectDependentNode& n = AddDependent("n");
    ObjectDependentList::Link(a, b);
    ObjectDependentList::Link(c, b);
    ObjectDependentList::Link(a, c);
    a.AddNode(n);
    // Now a holds b, c, n and two entries for itself at 3 and 4, which Clear has to take out as a
    // pair.
    ObjectDependentList::Link(a, a);
    for (auto* l : { &a, &b, &c })
        ExpectConsistent(*l);

    a.Clear();
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(n.GetList(), nullptr);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(c.size(), 1u);
    // Clearing a removed b's entry 0, so the link to c moved down from 1 to 0 and c's back index
    // had to follow.
    EXPECT_EQ(b[0].partner, &c);
    ExpectConsistent(b);
    ExpectConsistent(c);
    {
        ObjectDependentList scoped(nullptr, kMemDefault);
        ObjectDependentList::Link(scoped, b);
        scoped.Reserve(8);
        ExpectConsistent(b);
    }
    // The destructor of scoped cleared it, which took its entry out of b as well.
    EXPECT_EQ(b.size(), 1u);
    ExpectConsistent(b);
}

TEST_F(DependentLists, NotifyAllReachesEveryOwnerLastFirst)
{
    ObjectDependentList list(nullptr, kMemDefault);
    list.AddNode(AddDependent("a"));
    list.AddNode(AddDependent("b"));
    list.AddNode(AddDependent("c"));
    list.NotifyAll(kOnDidModifyAvatar);
    std::vector<std::string> expected = { "c:modified", "b:modified", "a:modified" };
    EXPECT_EQ(Journal(), expected);
}

TEST_F(DependentLists, DependentsThatLeaveWhileNotifiedNeitherSkipNorRepeatOthers)
{
    ObjectDependentList list(nullptr, kMemDefault);
    for (const char* name : { "a", "b", "c", "d", "e" })
        list.AddNode(AddDependent(name));
    // b and d leave while they hear the message.
    s_OnModified = [](TestComponent& self) {
        // When d leaves, e moves to index 3; when b leaves, e moves on to index 1. The walk has
        // passed e already, so it is not told twice.
        if (self.m_Label == "b" || self.m_Label == "d")
            NodeOf(self)->Remove();
    };
    list.NotifyAll(kOnDidModifyAvatar);
    std::vector<std::string> heard = Journal();
    // Sorted, because this test asks only that each dependent hears the message once.
    std::sort(heard.begin(), heard.end());
    std::vector<std::string> expected = { "a:modified", "b:modified", "c:modified", "d:modified", "e:modified" };
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(list.size(), 3u);
    ExpectConsistent(list);

    // Now [a, e, c]: e removing every dependent ends the walk.
    Journal().clear();
    s_OnModified = [](TestComponent& self) {
        if (self.m_Label == "e")
            for (Dependent& d : Dependents())
                d.node->Remove();
    };
    list.NotifyAll(kOnDidModifyAvatar);
    // The walk starts with c at index 2, then e at index 1 empties the list, so a is never told.
    expected = { "c:modified", "e:modified" };
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(list.size(), 0u);
}
