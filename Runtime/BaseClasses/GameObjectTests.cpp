/*
 * Pins down how game objects activate, deactivate, announce components, change layer and tag, and
 * answer component queries, mostly by comparing the journal with an expected sequence. The fixture
 * rebuilds the message tables and clears the journal before each test, and destroys the tracked
 * objects afterwards. Attach links a component without notification, while tests of the
 * announcement call AddComponentInternal themselves. Objects needed inside hooks travel through
 * static variables, because the hooks are lambdas without captures.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/Tags.h"

using namespace TestObjects;
using Kesto::Component;
using Kesto::GameObject;

namespace
{
class GameObjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RebuildTestMessageTables();
        // The journal is static and still holds the entries of the previous test.
        Journal().clear();
    }
    void TearDown() override
    {
        // Walks from the back. After two game objects g1, g2 and two components c1, c2 the list is
        // c2, c1, g1, g2, so the order of destruction is g2, g1, c1, c2: game objects before
        // components.
        for (auto i = m_Objects.rbegin(); i != m_Objects.rend(); ++i)
            DestroyTestObject(*i);
        // The awake function is global; one installed by a test would otherwise stay in force for
        // the next.
        SetActivationAwakeFunction(nullptr);
    }
    GameObject* MakeGameObject(const char* name = "Test")
    {
        GameObject* go = NewGameObject(name);
        m_Objects.push_back(go);
        return go;
    }
    TestComponent* Attach(GameObject& go, const char* label, int classID = kTestHandlerClassID)
    {
        TestComponent* c = NewTestComponent(label, classID);
        // Inserted at the front to keep components ahead of the game objects, the order TearDown
        // relies on. A component added without this helper needs the same insertion to be
        // destroyed.
        m_Objects.insert(m_Objects.begin(), c);
        go.AddComponentNoNotify(c);
        return c;
    }

    std::vector<Object*> m_Objects;
};
}

// New objects start inactive, so other tests call Activate before they expect entries in the
// active lists.
TEST_F(GameObjectFixture, NewGameObjectIsInactiveAndInNoList)
{
    GameObject* go = MakeGameObject();
    EXPECT_FALSE(go->IsActive());
    EXPECT_FALSE(go->GetActiveListNode().IsInList());
    EXPECT_EQ(go->GetLayer(), 0u);
    EXPECT_EQ(go->GetTag(), 0);
    EXPECT_EQ(go->GetInstanceClassID(), 1);
    EXPECT_EQ(go->GetClassID(), 1);
}

TEST_F(GameObjectFixture, PersistentGameObjectIsNeverActive)
{
    GameObject* go = MakeGameObject();
    go->SetIsPersistent(true);
    go->Activate();
    // The object's own flag and its effective state differ here: Activate sets the flag, while
    // persistence keeps the object inactive.
    EXPECT_TRUE(go->IsSelfActive());
    EXPECT_FALSE(go->IsActive());
    go->SetIsPersistent(false);
}

TEST_F(GameObjectFixture, ActiveCacheFollowsTheParentChain)
{
    // Local to the test body, so its hooks are out again before TearDown destroys the objects.
    TestHierarchy hierarchy;
    GameObject* parent = MakeGameObject("parent");
    GameObject* child = MakeGameObject("child");
    hierarchy.SetParent(*child, *parent);

    // A child that says it is active under an inactive parent is not active.
    child->SetSelfActiveInternal(true);
    EXPECT_FALSE(child->IsActive());

    // The child's own flag is already set, so activating the parent is enough to bring it into the
    // active list.
    parent->Activate();
    EXPECT_TRUE(parent->IsActive());
    EXPECT_TRUE(child->IsActive());
    EXPECT_TRUE(child->GetActiveListNode().IsInList());

    parent->Deactivate();
    EXPECT_FALSE(child->IsActive());
    EXPECT_FALSE(child->GetActiveListNode().IsInList());
    // The child keeps its own flag, so only the parent's state holds it inactive.
    EXPECT_TRUE(child->IsSelfActive());
}

TEST_F(GameObjectFixture, ActivationQueuesChildrenFirstAndAwakesAfterTheWalk)
{
    TestHierarchy hierarchy;
    GameObject* root = MakeGameObject("root");
    GameObject* child = MakeGameObject("child");
    GameObject* grandchild = MakeGameObject("grandchild");
    GameObject* sleeper = MakeGameObject("sleeper");
    hierarchy.SetParent(*child, *root);
    hierarchy.SetParent(*grandchild, *child);
    hierarchy.SetParent(*sleeper, *root);
    TestComponent* r = Attach(*root, "root");
    TestComponent* c = Attach(*child, "child");
    TestComponent* g = Attach(*grandchild, "grandchild");
    // The sleeper's own flag stays false, so the walk passes it by and no expected list mentions
    // it.
    Attach(*sleeper, "sleeper");
    child->SetSelfActiveInternal(true);
    grandchild->SetSelfActiveInternal(true);

    // Every awake sees the whole subtree attached and active already.
    static GameObject* s_Grandchild;
    s_Grandchild = grandchild;
    r->onAwake = [](TestComponent&) { Journal().push_back(s_Grandchild->IsActive() ? "grandchild active" : "grandchild inactive"); };

    root->Activate();
    // Descendants come before their ancestors. The last line stems from the root's hook, which
    // runs after the root has logged its own awake.
    std::vector<std::string> expected = { "grandchild:awake8", "child:awake8", "root:awake8", "grandchild active" };
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(&c->GetGameObject(), child);
    EXPECT_EQ(&g->GetGameObject(), grandchild);

    // Activating again changes nothing; deactivation reaches every active component.
    Journal().clear();
    root->Activate();
    EXPECT_TRUE(Journal().empty());
    root->Deactivate(3);
    expected = { "grandchild:deactivate3", "child:deactivate3", "root:deactivate3" };
    EXPECT_EQ(Journal(), expected);

    // Deactivating an inactive game object only clears its flag.
    Journal().clear();
    child->Deactivate();
    EXPECT_FALSE(child->IsSelfActive());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(GameObjectFixture, ActivationAwakesThroughTheInstalledQueue)
{
    static std::vector<size_t> s_Counts;
    s_Counts.clear();
    SetActivationAwakeFunction([](Object* const* objects, size_t count, int mode) {
        s_Counts.push_back(count);
        // Going backwards makes the journal read b, a, which shows that the installed function did
        // the awaking. The test before the decrement stops the unsigned index at 0: a count of 2
        // visits 1, then 0.
        for (size_t i = count; i-- > 0;)
            objects[i]->AwakeAfterLoad(mode);
    });
    GameObject* go = MakeGameObject();
    Attach(*go, "a");
    Attach(*go, "b");
    go->Activate();
    // One call with two objects: the components arrive as a single batch.
    EXPECT_EQ(s_Counts, std::vector<size_t>{ 2 });
    std::vector<std::string> expected = { "b:awake8", "a:awake8" };
    EXPECT_EQ(Journal(), expected);
}

TEST_F(GameObjectFixture, ReentrantActivationLogsAndDoesNothing)
{
    GameObject* go = MakeGameObject();
    TestComponent* c = Attach(*go, "a");
    // The object has to be active first; deactivating an inactive one only clears its flag and
    // would not reach the hook.
    go->Activate();
    // Deactivate runs inside the activation walk; activating the same object from there is refused.
    c->onDeactivate = [](TestComponent& self) { self.GetGameObject().Activate(); };
    LogCapture log;
    go->Deactivate();
    EXPECT_EQ(log.Count("GameObject is already being activated or deactivated."), 1);
    // The refused inner call neither leaves the guard set nor stops the outer deactivation from
    // finishing.
    EXPECT_FALSE(go->IsActivating());
    EXPECT_FALSE(go->GetActiveListNode().IsInList());
}

TEST_F(GameObjectFixture, SetActiveRecursivelyMarksEveryDescendant)
{
    TestHierarchy hierarchy;
    GameObject* root = MakeGameObject("root");
    GameObject* child = MakeGameObject("child");
    hierarchy.SetParent(*child, *root);
    Attach(*root, "root");
    Attach(*child, "child");
    // Unlike Activate, this sets the child's own flag, which the test has not touched before.
    root->SetActiveRecursively(true);
    EXPECT_TRUE(child->IsSelfActive());
    EXPECT_TRUE(child->IsActive());
    std::vector<std::string> expected = { "child:awake8", "root:awake8" };
    EXPECT_EQ(Journal(), expected);
    root->SetActiveRecursively(false);
    EXPECT_FALSE(child->IsSelfActive());
    EXPECT_FALSE(root->IsActive());
}

TEST_F(GameObjectFixture, AddComponentAnnouncesItself)
{
    GameObject* go = MakeGameObject();
    TestComponent* listener = Attach(*go, "listener");
    go->SetHideFlags(kHideInHierarchy);
    Journal().clear();

    TestComponent* added = NewTestComponent("added", kTestPlainClassID);
    m_Objects.insert(m_Objects.begin(), added);
    added->supported = 16;
    go->AddComponentInternal(added);
    EXPECT_EQ(&added->GetGameObject(), go);
    EXPECT_EQ(added->GetHideFlags(), int(kHideInHierarchy));
    // Awake uses mode 0 because the game object is inactive. The added component is of a class
    // without callbacks, so only the listener logs the announcement. Its own mask is 0, so the
    // combined mask is 0 | 16 = 16, reported to both.
    std::vector<std::string> expected = {
        "added:awake0",
        "listener:added-" + std::to_string(added->GetInstanceID()) + "-type2",
        "listener:mask16", "added:mask16",
    };
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(go->GetSupportedMessages(), 16u);

    // On an active game object the new component is awoken with mode 8.
    go->Activate();
    Journal().clear();
    TestComponent* late = NewTestComponent("late", kTestPlainClassID);
    m_Objects.insert(m_Objects.begin(), late);
    go->AddComponentInternal(late);
    EXPECT_EQ(Journal().front(), "late:awake8");
    (void)listener;
}

TEST_F(GameObjectFixture, SupportedMessagesStayZeroWhileDestroying)
{
    GameObject* go = MakeGameObject();
    TestComponent* a = Attach(*go, "a");
    a->supported = 8;
    // The mask is cached, so the changed field counts only after this call.
    go->SetSupportedMessagesDirty();
    EXPECT_EQ(go->GetSupportedMessages(), 8u);
    go->WillDestroyGameObject();
    Journal().clear();
    a->supported = 32;
    go->SetSupportedMessagesDirty();
    // Once destruction has begun, the recomputed mask is 0 and not 32, and no component is told of
    // a change.
    EXPECT_EQ(go->GetSupportedMessages(), 0u);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(GameObjectFixture, LayerRangeAndLayerMessages)
{
    GameObject* go = MakeGameObject();
    Attach(*go, "a");
    LogCapture log;
    go->SetLayer(32);
    EXPECT_TRUE(log.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    EXPECT_EQ(go->GetLayer(), 0u);
    EXPECT_TRUE(Journal().empty());
    // As an unsigned value, -1 becomes 4294967295, which is also outside 0 to 31.
    go->SetLayer(uint32_t(-1));
    EXPECT_EQ(go->GetLayer(), 0u);
    go->SetLayer(31);
    EXPECT_EQ(go->GetLayer(), 31u);
    // A single entry shows that the two rejected calls sent no message.
    EXPECT_EQ(Journal(), std::vector<std::string>{ "a:layers" });
}

TEST_F(GameObjectFixture, TagMovesTheObjectBetweenTheActiveLists)
{
    GameObjectList* lists = GetActiveGameObjectLists();
    GameObject* first = MakeGameObject("first");
    GameObject* second = MakeGameObject("second");
    Attach(*second, "a");
    first->Activate();
    second->Activate();
    // Objects enter at the front, so the one activated last stands there.
    EXPECT_EQ(lists[kActiveUntaggedList].front(), second);
    EXPECT_EQ(lists[kActiveUntaggedList].back(), first);

    Journal().clear();
    second->SetTag(5);
    EXPECT_EQ(lists[kActiveTaggedList].front(), second);
    EXPECT_EQ(lists[kActiveUntaggedList].front(), first);
    // A tag change is announced with the same message as a layer change.
    EXPECT_EQ(Journal(), std::vector<std::string>{ "a:layers" });
    EXPECT_EQ(second->GetTag(), 5);

    // Searches walk from the back: the earliest entry is found first.
    first->SetTag(5);
    GameObject* found = nullptr;
    // Returning false ends the visit at the first object. The second object was tagged earlier, so
    // it sits at the back.
    lists[kActiveTaggedList].VisitFromBack([&](GameObject& go) { found = &go; return false; });
    EXPECT_EQ(found, second);

    // Leaving the active hierarchy leaves the list.
    second->Deactivate();
    EXPECT_FALSE(second->GetActiveListNode().IsInList());
}

TEST_F(GameObjectFixture, NamesAndComponentQueries)
{
    GameObject* go = MakeGameObject("Hero");
    // An empty name is ignored and the old one stays.
    go->SetName("");
    EXPECT_STREQ(go->GetName(), "Hero");
    TestComponent* a = Attach(*go, "a");
    TestComponent* d = Attach(*go, "d", kTestDerivedClassID);
    EXPECT_STREQ(a->GetName(), "Hero");
    // A component has no name of its own while attached: reading and renaming go to the game
    // object.
    a->SetName("Villain");
    EXPECT_STREQ(go->GetName(), "Villain");

    TestComponent* loose = NewTestComponent("loose", kTestPlainClassID);
    m_Objects.insert(m_Objects.begin(), loose);
    // Without a game object the class name is used, and the rename and the message below have
    // nothing to act on.
    EXPECT_STREQ(loose->GetName(), "TestPlain");
    loose->SetName("ignored");
    loose->SendMessage(kOnLayersChanged);

    EXPECT_EQ(go->QueryComponentDerivedFrom(2), a);
    EXPECT_EQ(go->QueryComponentExactClass(kTestDerivedClassID), d);
    EXPECT_EQ(go->QueryComponentDerivedFrom(kTestHandlerClassID), a);
    EXPECT_EQ(go->QueryComponentExactClass(8), nullptr);
    // Component a is of class 210 and d of 211, which derives from it, so both count.
    EXPECT_EQ(go->CountDerivedComponents(kTestHandlerClassID), 2);
    EXPECT_EQ(go->GetComponentIndex(d), 1);
    EXPECT_EQ(go->GetComponentIndex(loose), -1);

    // Removal detaches the component without destroying it, so a can still be read and is
    // destroyed in TearDown.
    go->RemoveComponentAtIndex(0);
    EXPECT_EQ(a->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(go->GetComponentCount(), 1);
    EXPECT_FALSE(go->GetIsStatic());
}

TEST_F(GameObjectFixture, AnAwakeThatDestroysALaterComponentSkipsIt)
{
    GameObject* go = MakeGameObject();
    TestComponent* a = Attach(*go, "a");
    // Not tracked in m_Objects, because the hook destroys it and TearDown would do so a second
    // time.
    TestComponent* doomed = NewTestComponent("doomed");
    go->AddComponentNoNotify(doomed);
    static TestComponent* s_Doomed;
    s_Doomed = doomed;
    a->onAwake = [](TestComponent& self) {
        Kesto::GameObject& owner = self.GetGameObject();
        // Detached before it is destroyed, so the game object keeps no pointer to freed memory.
        owner.RemoveComponentAtIndex(owner.GetComponentIndex(s_Doomed));
        DestroyTestObject(s_Doomed);
    };
    go->Activate();
    EXPECT_EQ(Journal(), std::vector<std::string>{ "a:awake8" });
    EXPECT_EQ(go->GetComponentCount(), 1);
}
