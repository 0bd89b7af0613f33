#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

using namespace TestObjects;

namespace
{
class TestQueueManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(TestQueueManager, GlobalGameManager, 216, false)
public:
    TestQueueManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    void AwakeAfterLoad(int mode) override { Journal().push_back("manager:awake" + std::to_string(mode)); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
KESTO_IMPLEMENT_OBJECT_CLASS(TestQueueManager)

// Execution order of the test scripts: taken from their label ("order:<n>").
int ExecutionOrderOf(Object& behaviour)
{
    const std::string& label = static_cast<TestComponent&>(behaviour).m_Label;
    size_t colon = label.find(':');
    return colon == std::string::npos ? 0 : std::stoi(label.substr(colon + 1));
}

class AwakeQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RebuildTestMessageTables();
        if (Object::FindClassInfo(TestQueueManager::GetClassIDStatic()) == nullptr)
        {
            RegisterClass_GameManager();
            RegisterClass_GlobalGameManager();
            TestQueueManager::RegisterClassStatic();
            Object::InitializeAllClasses();
        }
        Journal().clear();
    }
    void TearDown() override
    {
        SetScriptExecutionOrderFunction(nullptr);
        for (Object* o : m_Objects)
            DestroyTestObject(o);
    }
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    std::vector<Object*> m_Objects;
};
}

TEST_F(AwakeQueue, ClassifiesIntoSixBuckets)
{
    struct { int classID; int bucket; } cases[] = {
        { 9, ObjectAwakeQueue::kManagersQueue }, { 216, ObjectAwakeQueue::kManagersQueue },
        { kTestAssetClassID, ObjectAwakeQueue::kAssetQueue }, { 18, ObjectAwakeQueue::kAssetQueue },
        { 54, ObjectAwakeQueue::kRigidbodyQueue }, { 1, ObjectAwakeQueue::kGameObjectAndComponentQueue },
        { 4, ObjectAwakeQueue::kGameObjectAndComponentQueue }, { kTestHandlerClassID, ObjectAwakeQueue::kGameObjectAndComponentQueue },
        { 156, ObjectAwakeQueue::kTerrainDataQueue }, { 114, ObjectAwakeQueue::kMonoBehaviourQueue },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectAwakeQueue::DetermineQueueIndex(c.classID), c.bucket) << c.classID;
}

TEST_F(AwakeQueue, AwakesManagersAssetsRigidbodiesComponentsThenScripts)
{
    ObjectAwakeQueue queue(kMemSerializationTemp);
    TestComponent* script = Keep(NewTestComponent("script", kMonoBehaviourClassID));
    TestComponent* transform = Keep(NewTestComponent("transform", kTransformClassID));
    Object* texture = Keep(Object::CreateByClassID(kTestAssetClassID, 0, kMemBaseObject, kRegisterNow));
    TestComponent* body = Keep(NewTestComponent("rigidbody", kRigidbodyClassID));
    Object* manager = Keep(Object::CreateByClassID(216, 0, kMemBaseObject, kRegisterNow));
    for (Object* o : std::initializer_list<Object*>{ script, transform, texture, body, manager })
        queue.Add(*o);
    EXPECT_EQ(queue.size(), 5u);
    queue.AwakeAll(3);
    std::vector<std::string> expected = { "manager:awake3", "asset:awake3", "rigidbody:awake3", "transform:awake3", "script:awake3" };
    EXPECT_EQ(Journal(), expected);
}

TEST_F(AwakeQueue, AwakeAllSortsEachBucketByInstanceID)
{
    ObjectAwakeQueue queue(kMemSerializationTemp);
    TestComponent* a = Keep(NewTestComponent("a"));
    TestComponent* b = Keep(NewTestComponent("b"));
    TestComponent* c = Keep(NewTestComponent("c"));
    // Run-time ids go down: c has the lowest.
    queue.Add(*b);
    queue.Add(*a);
    queue.Add(*c);
    queue.AwakeAll(3);
    std::vector<std::string> expected = { "c:awake3", "b:awake3", "a:awake3" };
    EXPECT_EQ(Journal(), expected);
}

TEST_F(AwakeQueue, ScriptsGoByExecutionOrderThenDescendingInstanceID)
{
    SetScriptExecutionOrderFunction(&ExecutionOrderOf);
    ObjectAwakeQueue queue(kMemSerializationTemp);
    auto script = [&](int32_t id) {
        TestComponent* s = KESTO_NEW(TestComponent, kMemBaseObject)(kMemBaseObject, kRegisterNow);
        s->m_Class = kMonoBehaviourClassID;
        s->SetInstanceID(id);
        Object::RegisterInstanceID(s);
        return Keep(s);
    };
    TestComponent* s20 = script(20);
    TestComponent* s30 = script(30);
    TestComponent* s40 = script(40);
    s20->m_Label = "20:0";
    s30->m_Label = "30:0";
    s40->m_Label = "40:-5";
    TestComponent* transform = Keep(NewTestComponent("transform", kTransformClassID));
    queue.Add(*s20);
    queue.Add(*s30);
    queue.Add(*transform);
    queue.Add(*s40);
    queue.AwakeAllScriptOrder(4);
    std::vector<std::string> expected = { "transform:awake4", "40:-5:awake4", "30:0:awake4", "20:0:awake4" };
    EXPECT_EQ(Journal(), expected);
}

TEST_F(AwakeQueue, EntriesAreResolvedAgainAndGoneObjectsSkipped)
{
    ObjectAwakeQueue queue(kMemSerializationTemp);
    TestComponent* kept = Keep(NewTestComponent("kept"));
    TestComponent* gone = NewTestComponent("gone");
    queue.Add(*kept);
    queue.Add(*gone);
    DestroyTestObject(gone);
    queue.AwakeAll(3);
    EXPECT_EQ(Journal(), std::vector<std::string>{ "kept:awake3" });

    Journal().clear();
    ObjectAwakeQueue empty(kMemSerializationTemp);
    empty.AwakeAll(3);
    empty.AwakeAllScriptOrder(8);
    EXPECT_TRUE(Journal().empty());
    queue.ClearAll();
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(AwakeQueue, RegisterAllEntersLoadedObjectsIntoTheMap)
{
    ObjectAwakeQueue queue(kMemSerializationTemp);
    TestComponent* loaded = KESTO_NEW(TestComponent, kMemBaseObject)(kMemBaseObject, kRegisterLater);
    loaded->m_Label = "loaded";
    loaded->SetInstanceID(7002);
    queue.Add(*loaded);
    EXPECT_EQ(Object::FindByInstanceID(7002), nullptr);
    queue.RegisterAll();
    EXPECT_EQ(Object::FindByInstanceID(7002), loaded);
    queue.AwakeAll(3);
    EXPECT_EQ(Journal(), std::vector<std::string>{ "loaded:awake3" });
    DestroyTestObject(loaded);
}

TEST_F(AwakeQueue, ActivationAwakesInBucketAndScriptOrder)
{
    // Linking the queue installs it for game object activation.
    SetScriptExecutionOrderFunction(&ExecutionOrderOf);
    Kesto::GameObject* go = Keep(NewGameObject());
    TestComponent* late = NewTestComponent("late:10", kMonoBehaviourClassID);
    TestComponent* early = NewTestComponent("early:-10", kMonoBehaviourClassID);
    TestComponent* body = NewTestComponent("rigidbody", kRigidbodyClassID);
    TestComponent* transform = NewTestComponent("transform", kTransformClassID);
    for (TestComponent* c : { late, early, body, transform })
    {
        go->AddComponentNoNotify(c);
        m_Objects.insert(m_Objects.begin(), c);
    }
    go->Activate();
    std::vector<std::string> expected = { "rigidbody:awake8", "transform:awake8", "early:-10:awake8", "late:10:awake8" };
    EXPECT_EQ(Journal(), expected);
}

namespace
{
// Notes what the game object's list holds when this component awakes.
void NoteListOnAwake(TestComponent& component)
{
    Kesto::GameObject* go = component.GetGameObjectPtr();
    int resolved = 0;
    for (int i = 0; go != nullptr && i < go->GetComponentCount(); ++i)
        resolved += go->GetComponentPtrAtIndex(i) != nullptr ? 1 : 0;
    Journal().push_back(component.m_Label + ":saw " + std::to_string(resolved) + " of " + std::to_string(go != nullptr ? go->GetComponentCount() : 0));
}
}

// A loaded game object whose transform entry did not load: the list is repaired before any of
// the queue's objects awakes, the added transform takes the first place, and the other
// components keep their indices.
TEST_F(AwakeQueue, LoadedComponentListsAreRepairedBeforeAnythingAwakes)
{
    SetProduceAndAddComponentFunction([](Kesto::GameObject& go, int classID) -> Kesto::Component* {
        TestComponent* made = NewTestComponent("made", classID);
        go.AddComponentInternal(made);
        return made;
    });
    TestComponent* listener = Keep(NewTestComponent("listener", kTestPlainClassID));
    listener->onAwake = &NoteListOnAwake;
    TestComponent* plain = Keep(NewTestComponent("plain", kTestPlainClassID));
    Kesto::GameObject* go = NewGameObject("Loaded");
    m_Objects.insert(m_Objects.begin(), go);
    Kesto::GameObject::Container& list = go->GetComponentContainerInternal();
    for (std::pair<int, int> entry : { std::make_pair(int(kTransformClassID), 999998), std::make_pair(int(kTestPlainClassID), listener->GetInstanceID()),
             std::make_pair(int(kTestPlainClassID), plain->GetInstanceID()) })
    {
        Kesto::GameObject::ComponentPair pair;
        pair.classID = entry.first;
        pair.component.SetInstanceID(entry.second);
        list.push_back(pair);
    }
    listener->SetGameObjectInternal(go);
    plain->SetGameObjectInternal(go);

    ObjectAwakeQueue queue(kMemSerializationTemp);
    for (Object* object : { static_cast<Object*>(listener), static_cast<Object*>(plain), static_cast<Object*>(go) })
        queue.Add(*object);
    LogCapture log;
    queue.AwakeAll(3);
    SetProduceAndAddComponentFunction(nullptr);

    EXPECT_EQ(1, log.Count("could not be loaded when loading game object. Cleaning up!"));
    EXPECT_EQ(1, log.Count("Transform component could not be found on game object. Adding one!"));
    ASSERT_EQ(3, go->GetComponentCount());
    Kesto::Component* made = go->GetComponentPtrAtIndex(0);
    ASSERT_NE(nullptr, made);
    m_Objects.insert(m_Objects.begin(), made);
    EXPECT_EQ(int(kTransformClassID), go->GetComponentClassIDAtIndex(0));
    EXPECT_EQ(listener, go->GetComponentPtrAtIndex(1));
    EXPECT_EQ(plain, go->GetComponentPtrAtIndex(2));
    // The transform was made by the repair, before any of the queue awoke.
    ASSERT_EQ(4u, Journal().size());
    EXPECT_EQ("made:awake0", Journal()[0]);
    EXPECT_NE(Journal().end(), std::find(Journal().begin(), Journal().end(), "listener:saw 3 of 3"));
}
