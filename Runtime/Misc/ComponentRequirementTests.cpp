#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/MemoryManager.h"

using Kesto::Component;
using Kesto::GameObject;

namespace
{
enum
{
    kBehaviour = 8, kMeshRenderer = 23, kRenderer = 25, kRigidbody = 54, kCollider = 56, kJoint = 57,
    kHingeJoint = 59, kBoxCollider = 65, kAudioListener = 81, kAudioSource = 82, kFixedJoint = 138,
    kAudioLowPassFilter = 169, kAudioBehaviour = 180, kAudioFilter = 181, kPlainAsset = 216,
    kSpawner = 217, kBomb = 219,
};

// Instance ID of the object a kBomb component destroys when it is deactivated; 0 means disarmed.
int32_t s_BombTarget = 0;

// Labels of destroyed RuleComponents in destruction order. It outlives the components that write
// to it, and SetUp empties it so that counts start at zero in each test.
std::vector<std::string>& Deleted()
{
    static std::vector<std::string> deleted;
    return deleted;
}

// One class plays every registered component type; the class ID given at construction decides how
// it behaves. Only kSpawner and kBomb act in callbacks, so the bodies a spawner adds do not add
// more in turn.
class RuleComponent : public Component
{
public:
    RuleComponent(MemoryLabel label, ObjectCreationMode mode, int classID) : Component(label, mode), m_Class(classID) {}
    // Unlabelled components push an empty string, so the size of the list counts every destroyed
    // RuleComponent. Transforms are a different class and never show up here.
    ~RuleComponent() override { Deleted().push_back(label); }
    int GetInstanceClassID() const override { return m_Class; }
    void WillDestroyComponent() override
    {
        // Adds to its own game object while it is being torn down.
        for (int i = 0; m_Class == kSpawner && i < 5; ++i)
            GetGameObject().AddComponentInternal(static_cast<Component*>(Object::CreateByClassID(kRigidbody, 0, kMemBaseObject, kRegisterNow)));
    }
    void Deactivate(int) override
    {
        // Destroys the target while its own game object is being deactivated.
        if (m_Class == kBomb && s_BombTarget != 0 && GetGameObject().IsActivating())
        {
            // The target is looked up by ID and the ID is cleared before the destruction starts,
            // so a nested Deactivate finds the bomb disarmed and does not destroy a second time.
            Object* target = Object::FindByInstanceID(s_BombTarget);
            s_BombTarget = 0;
            DestroyObjectImmediate(target);
        }
    }
    int m_Class;
    std::string label;
};

// An object that is not a component, used for the refusal to add it and for deletion by instance
// ID.
class PlainAsset : public Object
{
public:
    PlainAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetInstanceClassID() const override { return kPlainAsset; }
};

// Gives each class ID its own factory function. The factory signature carries no class ID, so the
// template argument supplies the one the component reports.
template<int ID>
Object* Produce(MemoryLabel label, ObjectCreationMode mode)
{
    return KESTO_NEW(RuleComponent, label)(label, mode, ID);
}

void Register(int id, int base, const char* name, ObjectFactoryFunction* factory)
{
    // A class without a factory is registered as abstract: Renderer passes nullptr and cannot be
    // added itself, while MeshRenderer passes Produce<23> and can.
    Object::RegisterClass(id, base, name, sizeof(RuleComponent), factory, factory == nullptr);
}

void RegisterClassesOnce()
{
    // Registered once per test suite: the registry starts empty in each.
    if (Object::FindClassInfo(kPlainAsset) != nullptr)
        return;
    // Among the classes listed here, a base comes before those that name it, such as Joint (57)
    // before HingeJoint (59). InitializeAllClasses runs last, once the whole set is registered.
    GameObject::RegisterClassStatic();
    Transform::RegisterClassStatic();
    Register(kBehaviour, 2, "Behaviour", nullptr);
    Register(kRenderer, 2, "Renderer", nullptr);
    Register(kMeshRenderer, kRenderer, "MeshRenderer", &Produce<kMeshRenderer>);
    Register(kRigidbody, 2, "Rigidbody", &Produce<kRigidbody>);
    Register(kCollider, 2, "Collider", nullptr);
    Register(kBoxCollider, kCollider, "BoxCollider", &Produce<kBoxCollider>);
    Register(kJoint, 2, "Joint", nullptr);
    Register(kHingeJoint, kJoint, "HingeJoint", &Produce<kHingeJoint>);
    Register(kFixedJoint, kJoint, "FixedJoint", &Produce<kFixedJoint>);
    Register(kAudioBehaviour, kBehaviour, "AudioBehaviour", nullptr);
    Register(kAudioSource, kAudioBehaviour, "AudioSource", &Produce<kAudioSource>);
    Register(kAudioListener, kAudioBehaviour, "AudioListener", &Produce<kAudioListener>);
    Register(kAudioFilter, kBehaviour, "AudioFilter", nullptr);
    Register(kAudioLowPassFilter, kAudioFilter, "AudioLowPassFilter", &Produce<kAudioLowPassFilter>);
    Register(kSpawner, 2, "Spawner", &Produce<kSpawner>);
    Register(kBomb, 2, "Bomb", &Produce<kBomb>);
    RegisterClass_TimeManager();
    RegisterClass_DelayedCallManager();
    Object::RegisterClass(kPlainAsset, 0, "PlainAsset", sizeof(PlainAsset),
        [](MemoryLabel label, ObjectCreationMode mode) -> Object* { return KESTO_NEW(PlainAsset, label)(label, mode); }, false);
    Object::InitializeAllClasses();
}

class ComponentRequirementFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration has to come first: the requirement tables are built from the classes known
        // at the time of the first query.
        RegisterClassesOnce();
        // Rules of classes other suites registered in this process are built afresh.
        CleanupComponentRequirementTables();
        GameObject::InitializeClass();
        Transform::InitializeClass();
        CleanupMessageHandler();
        InitializeMessageHandler();
        BuildMessageHandlerTables();
        Deleted().clear();
    }
    void TearDown() override
    {
        // Tests may already have destroyed some of these, directly or along with a parent. Looking
        // each one up by ID skips those, where a stored pointer would dangle.
        for (int32_t id : m_GameObjects)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        Transform::CleanupClass();
        GameObject::InitializeClass();
    }
    // Makes a game object with no components, not even a Transform, and records its ID for
    // TearDown.
    GameObject& NewGameObject(const char* name)
    {
        GameObject* go = static_cast<GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
        go->SetName(name);
        m_GameObjects.push_back(go->GetInstanceID());
        return *go;
    }
    // Class IDs in attach order, so a comparison also proves that required components went in
    // before their dependents.
    static std::vector<int> ClassesOf(GameObject& go)
    {
        std::vector<int> classes;
        for (int i = 0; i < go.GetComponentCount(); ++i)
            classes.push_back(go.GetComponentClassIDAtIndex(i));
        return classes;
    }
    std::vector<int32_t> m_GameObjects;
};

TEST_F(ComponentRequirementFixture, RulesReachDerivedClassesAndMultipleIsExact)
{
    EXPECT_EQ(std::vector<int>({ 4 }), std::vector<int>(GetRequiredComponentClasses(kBoxCollider).begin(), GetRequiredComponentClasses(kBoxCollider).end()));
    EXPECT_EQ(std::vector<int>({ kRigidbody }), std::vector<int>(GetRequiredComponentClasses(kFixedJoint).begin(), GetRequiredComponentClasses(kFixedJoint).end()));
    // The requirement is the abstract AudioBehaviour (180), which any class derived from it can
    // meet but which cannot itself be produced.
    EXPECT_EQ(std::vector<int>({ kAudioBehaviour }), std::vector<int>(GetRequiredComponentClasses(kAudioLowPassFilter).begin(), GetRequiredComponentClasses(kAudioLowPassFilter).end()));
    EXPECT_TRUE(GetRequiredComponentClasses(kSpawner).empty());
    EXPECT_TRUE(AllowsMultipleComponents(kHingeJoint));
    EXPECT_TRUE(AllowsMultipleComponents(kAudioSource));
    EXPECT_FALSE(AllowsMultipleComponents(kRigidbody));
    // Permission for several components belongs to the exact class: HingeJoint has it, its base
    // Joint does not.
    EXPECT_FALSE(AllowsMultipleComponents(kJoint));
}

TEST_F(ComponentRequirementFixture, AddingPutsRequiredComponentsFirst)
{
    GameObject& a = NewGameObject("A");
    ASSERT_NE(nullptr, AddComponentByClassID(a, kBoxCollider, nullptr, nullptr));
    EXPECT_EQ(std::vector<int>({ 4, kBoxCollider }), ClassesOf(a));

    GameObject& b = NewGameObject("B");
    Component* hinge = AddComponentByClassID(b, kHingeJoint, nullptr, nullptr);
    ASSERT_NE(nullptr, hinge);
    // Asking for the hinge alone yields three components, each placed after the one it needs:
    // Transform, then Rigidbody, then the hinge.
    EXPECT_EQ(std::vector<int>({ 4, kRigidbody, kHingeJoint }), ClassesOf(b));
    EXPECT_EQ(&b, hinge->GetGameObjectPtr());
    // The game object's consistency check produces through the same path.
    EXPECT_NE(nullptr, AddComponentByClassID(b, kHingeJoint, nullptr, nullptr));
    EXPECT_NE(nullptr, AddComponentByClassID(b, kAudioSource, nullptr, nullptr));
    EXPECT_NE(nullptr, AddComponentByClassID(b, kAudioSource, nullptr, nullptr));
}

TEST_F(ComponentRequirementFixture, AddingRefusalsGiveTheirTexts)
{
    struct Case { int classID; const char* text; };
    const Case cases[] = {
        { kRigidbody, "Can't add component 'Rigidbody' to G because such a component is already added to the game object!" },
        { kRenderer, "Cannot add component of type 'Renderer' because it is abstract. Add component of type that is derived from 'Renderer' instead." },
        { kPlainAsset, "Can't add component because 'PlainAsset' is not derived from Component." },
    };
    for (const Case& c : cases)
    {
        // A fresh game object for each case, so no refusal can be caused by what an earlier case
        // left behind.
        GameObject& go = NewGameObject("G");
        ASSERT_NE(nullptr, AddComponentByClassID(go, kRigidbody, nullptr, nullptr));
        // Counted after the first body and its requirements are in place, so a refused add that
        // still left a required component behind would change the number.
        size_t before = go.GetComponentCount();
        EngineString error;
        EXPECT_EQ(nullptr, AddComponentByClassID(go, c.classID, nullptr, &error)) << c.text;
        EXPECT_EQ(std::string(c.text), std::string(error.c_str()));
        EXPECT_EQ(before, size_t(go.GetComponentCount()));
    }
}

TEST_F(ComponentRequirementFixture, AudioFilterWithoutAudioComponentLogsTheChoices)
{
    GameObject& go = NewGameObject("Speaker");
    LogCapture log;
    EngineString error;
    EXPECT_EQ(nullptr, AddComponentByClassID(go, kAudioLowPassFilter, nullptr, &error));
    // The choices go to the log rather than to the error string, and they name the concrete
    // classes that could meet the abstract requirement.
    EXPECT_TRUE(log.Contains("Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game object 'Speaker' first."));
    EXPECT_EQ(0, go.GetComponentCount());

    ASSERT_NE(nullptr, AddComponentByClassID(go, kAudioSource, nullptr, nullptr));
    // AudioSource derives from AudioBehaviour, so it meets the requirement and the same call now
    // succeeds.
    EXPECT_NE(nullptr, AddComponentByClassID(go, kAudioLowPassFilter, nullptr, nullptr));
}

TEST_F(ComponentRequirementFixture, RemovalChecksUseExactDependents)
{
    GameObject& go = NewGameObject("G");
    Component* joint = AddComponentByClassID(go, kFixedJoint, nullptr, nullptr);
    ASSERT_NE(nullptr, joint);
    Component* body = go.QueryComponentExactClass(kRigidbody);
    Component* transform = go.QueryComponentExactClass(4);
    EngineString error;
    // With -1 no class is ignored, so the joint's need for its only Rigidbody blocks the removal.
    EXPECT_FALSE(CanRemoveComponent(*body, -1, &error));
    EXPECT_EQ("Can't remove Rigidbody because FixedJoint depends on it", std::string(error.c_str()));
    EXPECT_FALSE(CanRemoveComponent(*transform, -1, &error));
    EXPECT_NE(std::string::npos, std::string(error.c_str()).find("Can't destroy Transform component."));
    EXPECT_TRUE(CanRemoveComponent(*joint, -1, &error));

    // A second body (as loaded data may hold) may go.
    go.AddComponentInternal(static_cast<Component*>(Object::CreateByClassID(kRigidbody, 0, kMemBaseObject, kRegisterNow)));
    // AddComponentInternal bypassed the one-body rule, so a second Rigidbody remains to satisfy
    // the joint once this one goes.
    EXPECT_TRUE(CanRemoveComponent(*body, -1, &error));
    // The string held the Transform refusal earlier, so being empty shows that a successful check
    // leaves no stale reason behind.
    EXPECT_TRUE(error.empty());
}

TEST_F(ComponentRequirementFixture, DestroyImmediateRefusesTheTransformButTakesComponents)
{
    GameObject& go = NewGameObject("G");
    Component* box = AddComponentByClassID(go, kBoxCollider, nullptr, nullptr);
    Component* transform = go.QueryComponentExactClass(4);
    // IDs are read before each destruction, because afterwards the pointer may not be
    // dereferenced.
    int32_t transformID = transform->GetInstanceID();
    {
        LogCapture log;
        DestroyObjectImmediate(transform);
        EXPECT_TRUE(log.Contains("Can't destroy Transform component."));
    }
    EXPECT_EQ(transform, Object::FindByInstanceID(transformID));
    int32_t boxID = box->GetInstanceID();
    DestroyObjectImmediate(box);
    EXPECT_EQ(nullptr, Object::FindByInstanceID(boxID));
    EXPECT_EQ(std::vector<int>({ 4 }), ClassesOf(go));

    int32_t goID = go.GetInstanceID();
    DestroyObjectImmediate(&go);
    EXPECT_EQ(nullptr, Object::FindByInstanceID(goID));
    // The refusal protects the Transform only as a single target; destroying its game object takes
    // it along.
    EXPECT_EQ(nullptr, Object::FindByInstanceID(transformID));
}

TEST_F(ComponentRequirementFixture, HierarchyIsDeletedDeepestFirst)
{
    GameObject& root = NewGameObject("root");
    GameObject& child = NewGameObject("child");
    GameObject& grandchild = NewGameObject("grandchild");
    GameObject* chain[] = { &root, &child, &grandchild };
    const char* labels[] = { "root", "child", "grandchild" };
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
    {
        // The cast holds because Produce creates a RuleComponent for this class ID. The label then
        // identifies which level of the chain was destroyed.
        RuleComponent* c = static_cast<RuleComponent*>(AddComponentByClassID(*chain[i], kBoxCollider, nullptr, nullptr));
        c->label = labels[i];
        ids.push_back(chain[i]->GetInstanceID());
        ids.push_back(c->GetInstanceID());
    }
    Transform* t[3];
    for (int i = 0; i < 3; ++i)
        t[i] = static_cast<Transform*>(chain[i]->QueryComponentExactClass(4));
    // Parenting is possible only now, since each Transform arrived as a requirement of the
    // BoxCollider.
    t[1]->SetParent(t[0]);
    t[2]->SetParent(t[1]);

    DestroyObjectImmediate(&root);
    // Only the three colliders report, one per level, so the list gives the order of the levels
    // directly.
    EXPECT_EQ(std::vector<std::string>({ "grandchild", "child", "root" }), Deleted());
    for (int32_t id : ids)
        EXPECT_EQ(nullptr, Object::FindByInstanceID(id));
}

TEST_F(ComponentRequirementFixture, TeardownSurvivesComponentsAddedByDestroyCallbacks)
{
    GameObject& root = NewGameObject("root");
    // The Transform is added by hand because the spawner requires nothing and would not bring one.
    AddComponentByClassID(root, 4, nullptr, nullptr);
    AddComponentByClassID(root, kSpawner, nullptr, nullptr);
    ASSERT_EQ(2, root.GetComponentCount());
    int32_t rootID = root.GetInstanceID();
    DestroyObjectImmediate(&root);
    EXPECT_EQ(nullptr, Object::FindByInstanceID(rootID));
    // The spawner and the five bodies it added after the list was sized.
    EXPECT_EQ(6u, Deleted().size());
}

TEST_F(ComponentRequirementFixture, ChildBeingActivatedSurvivesItsParentsDestruction)
{
    GameObject& root = NewGameObject("root");
    GameObject& child = NewGameObject("child");
    AddComponentByClassID(root, 4, nullptr, nullptr);
    AddComponentByClassID(child, 4, nullptr, nullptr);
    root.Activate();
    Transform* childTransform = static_cast<Transform*>(child.QueryComponentExactClass(4));
    childTransform->SetParent(static_cast<Transform*>(root.QueryComponentExactClass(4)));
    child.Activate();
    ASSERT_NE(nullptr, AddComponentByClassID(child, kBomb, nullptr, nullptr));
    int32_t rootID = root.GetInstanceID();
    int32_t childID = child.GetInstanceID();
    // Armed only after the hierarchy is built and active, so nothing during set-up can set the
    // bomb off.
    s_BombTarget = rootID;

    LogCapture log;
    // Deactivating the child calls the bomb, which destroys the root while the child is still in
    // the middle of its state change. The child is then refused and logged, but the root goes.
    child.Deactivate();
    EXPECT_TRUE(log.Contains("Cannot destroy GameObject while it is being activated or deactivated."));
    EXPECT_EQ(nullptr, Object::FindByInstanceID(rootID));
    ASSERT_EQ(&child, Object::FindByInstanceID(childID));
    // The survivor is detached, so it holds no link to the deleted root, and it keeps both its
    // Transform and its bomb.
    EXPECT_EQ(nullptr, childTransform->GetParent());
    EXPECT_EQ(2, child.GetComponentCount());
}

// Time the tests control. It stays at 10.0 throughout the delayed test, so the destruction below
// does not depend on time moving on.
double s_Now = 0.0;
double FakeClock() { return s_Now; }

TEST_F(ComponentRequirementFixture, DelayedDestroyWithZeroDelayWaitsForTheNextPass)
{
    s_Now = 10.0;
    TimeManager::SetRealTimeFunction(&FakeClock);
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, time);
    ASSERT_NE(nullptr, calls);
    // The managers are put in their slots before ScheduleDelayedDestroy is called, so that the
    // scheduled call lands in the instance updated below.
    SetManagerByIndex(kTimeManager, time);
    SetManagerByIndex(kDelayedCallManager, calls);
    time->Update();
    time->Update();

    GameObject& go = NewGameObject("G");
    AddComponentByClassID(go, kBoxCollider, nullptr, nullptr);
    int32_t id = go.GetInstanceID();
    ScheduleDelayedDestroy(&go, 0.0f);
    EXPECT_NE(nullptr, Object::FindByInstanceID(id));
    // The startup-frame pass leaves the call pending even though its delay of 0 has passed; the
    // dynamic-frame-rate pass then runs it.
    calls->Update(DelayedCallManager::kRunStartupFrame);
    EXPECT_NE(nullptr, Object::FindByInstanceID(id));
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(nullptr, Object::FindByInstanceID(id));

    // Both slots are emptied before the managers are deleted, so neither is left pointing at a
    // destroyed object.
    SetManagerByIndex(kDelayedCallManager, nullptr);
    SetManagerByIndex(kTimeManager, nullptr);
    DestroySingleObject(calls);
    DestroySingleObject(time);
    TimeManager::SetRealTimeFunction(nullptr);
}

TEST_F(ComponentRequirementFixture, DestroyByInstanceIDSkipsMissingIDs)
{
    Object* a = Object::CreateByClassID(kPlainAsset, 0, kMemBaseObject, kRegisterNow);
    Object* b = Object::CreateByClassID(kPlainAsset, 0, kMemBaseObject, kRegisterNow);
    // The middle ID stands for an object that does not exist; the entry after it must still be
    // deleted. The array keeps the IDs usable once a and b are gone.
    int32_t ids[] = { a->GetInstanceID(), 123456, b->GetInstanceID() };
    DestroyObjectsByInstanceID(ids, 3);
    EXPECT_EQ(nullptr, Object::FindByInstanceID(ids[0]));
    EXPECT_EQ(nullptr, Object::FindByInstanceID(ids[2]));
}
}
