/*
 * Tests creation by component name, tag and camera lookups, the broadcast message and the scene
 * lookup scope, using small component classes registered here under the names the lookups ask for.
 * The fixture registers the classes once, rebuilds the message tables before a test and destroys
 * the test's objects after it. Objects reach that clean-up by passing through Keep, which records
 * their ids. The broadcast test and its callback share two statics, Heard and s_Victim, which
 * SetUp resets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/SceneLookupScope.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/MemoryManager.h"

using Kesto::Component;
using Kesto::GameObject;

namespace
{
enum { kRigidbody = 54, kNotAComponent = 218, kReceiver = 214 };

// Names of the receiving game objects, in the order the message reached them. The list outlives a
// test, so SetUp has to clear it.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}
// Instance id of the object the first receiver destroys; 0 means that nothing is destroyed.
int32_t s_Victim = 0;

// Gives Behaviour the overrides it needs to be created. The manager methods are empty, so enabling
// or disabling a camera changes only the state of the component itself.
class TestCamera : public Behaviour
{
public:
    TestCamera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetInstanceClassID() const override { return 20; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

class Receiver : public Component
{
public:
    Receiver(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetInstanceClassID() const override { return kReceiver; }
};

// Records the receiver's game object; the first one destroys the victim.
void OnQuit(Object* receiver, int, MessageData&)
{
    // The cast relies on the callback being registered for kReceiver alone, whose class derives
    // from Component.
    Heard().push_back(static_cast<Component*>(receiver)->GetGameObject().GetName());
    // The size is 1 just after the first name is added, so the victim goes while the later
    // receivers are still waiting for the message.
    if (Heard().size() == 1 && s_Victim != 0)
        DestroyObjectImmediate(Object::FindByInstanceID(s_Victim));
}

class BodyComponent : public Component
{
public:
    BodyComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetInstanceClassID() const override { return kRigidbody; }
};

// Can be created through the registry but does not derive from Component, which is what
// AddComponentByName must refuse.
class LooseObject : public Object
{
public:
    LooseObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetInstanceClassID() const override { return kNotAComponent; }
};

void RegisterClassesOnce()
{
    // Registered once per test suite: the registry starts empty in each.
    if (Object::FindClassInfo(kReceiver) != nullptr)
        return;
    GameObject::RegisterClassStatic();
    Transform::RegisterClassStatic();
    Object::RegisterClass(kRigidbody, 2, "Rigidbody", sizeof(BodyComponent),
        [](MemoryLabel label, ObjectCreationMode mode) -> Object* { return KESTO_NEW(BodyComponent, label)(label, mode); }, false);
    Object::RegisterClass(kNotAComponent, 0, "LooseObject", sizeof(LooseObject),
        [](MemoryLabel label, ObjectCreationMode mode) -> Object* { return KESTO_NEW(LooseObject, label)(label, mode); }, false);
    // Behaviour has no factory function and is registered only as the base, id 8, that Camera
    // names in its own registration.
    Object::RegisterClass(8, 2, "Behaviour", sizeof(TestCamera), nullptr, true);
    Object::RegisterClass(20, 8, "Camera", sizeof(TestCamera),
        [](MemoryLabel label, ObjectCreationMode mode) -> Object* { return KESTO_NEW(TestCamera, label)(label, mode); }, false);
    // Registered last of the set, so finding kReceiver at the top of this function means that the
    // other classes are registered too.
    Object::RegisterClass(kReceiver, 2, "Receiver", sizeof(Receiver),
        [](MemoryLabel label, ObjectCreationMode mode) -> Object* { return KESTO_NEW(Receiver, label)(label, mode); }, false);
    Object::InitializeAllClasses();
}

class GameObjectUtilityFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterClassesOnce();
        // Rules of classes other suites registered in this process are built afresh.
        CleanupComponentRequirementTables();
        GameObject::InitializeClass();
        Transform::InitializeClass();
        // The handler is emptied and started again before the callback is registered, and the
        // tables are built after it, so that OnQuit is in them.
        CleanupMessageHandler();
        InitializeMessageHandler();
        RegisterMessageCallback(kReceiver, kOnApplicationQuit, &OnQuit, MessageIdentifier::kNoParameter);
        BuildMessageHandlerTables();
        Heard().clear();
        s_Victim = 0;
    }
    void TearDown() override
    {
        // Goes by id and not by pointer: an object the test has already destroyed, such as the
        // victim, is no longer found and is skipped.
        for (int32_t id : m_Made)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        Transform::CleanupClass();
        GameObject::InitializeClass();
    }
    // Returns its argument, so a creation call can be wrapped in place.
    GameObject& Keep(GameObject& go)
    {
        m_Made.push_back(go.GetInstanceID());
        return go;
    }
    std::vector<int32_t> m_Made;
};

TEST_F(GameObjectUtilityFixture, ScriptingCreationDefaultsTheNameAndAddsATransform)
{
    GameObject& go = Keep(CreateGameObjectForScripting(nullptr));
    EXPECT_STREQ("New Game Object", go.GetName());
    // Asserted, not just expected, because the lines below read the component at index 0.
    ASSERT_EQ(1, go.GetComponentCount());
    EXPECT_EQ(4, go.GetComponentClassIDAtIndex(0));
    EXPECT_TRUE(go.IsActive());
    // A component's text takes the name of its game object, followed by the prefixed class name in
    // brackets.
    EXPECT_EQ("New Game Object (KestoEngine.Transform)", std::string(ObjectToString(&go.GetComponentAtIndex(0)).c_str()));
    EXPECT_EQ("null", std::string(ObjectToString(nullptr).c_str()));
}

TEST_F(GameObjectUtilityFixture, NamesWithAndWithoutThePrefixAddTheSameClass)
{
    GameObject& go = Keep(CreateGameObjectWithComponents("Player", "KestoEngine.Rigidbody", nullptr));
    EXPECT_NE(nullptr, go.QueryComponentExactClass(kRigidbody));
    EngineString error;
    // The class was added above with the prefix. Being refused as a duplicate without it shows
    // that both spellings lead to the same class.
    EXPECT_EQ(nullptr, AddComponentByName(go, "Rigidbody", &error));
    EXPECT_NE(std::string::npos, std::string(error.c_str()).find("already added"));

    struct Case { const char* name; const char* text; };
    const Case cases[] = {
        { "NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!" },
        { "KestoEngine.LooseObject", "Can't add component because 'LooseObject' is not derived from Component." },
    };
    // The same error string is passed each time, and the exact comparison shows that an earlier
    // text is replaced, not added to. The second text also shows that the prefix is gone from the
    // reported name.
    for (const Case& c : cases)
    {
        EXPECT_EQ(nullptr, AddComponentByName(go, c.name, &error));
        EXPECT_EQ(std::string(c.text), std::string(error.c_str()));
    }
    // Must exist before the creation call, whose failure is reported through the log and not
    // through a string.
    LogCapture log;
    GameObject& other = Keep(CreateGameObjectWithComponents("Other", "NoSuchThing", "Transform", nullptr));
    EXPECT_TRUE(log.Contains("Can't add component because class 'NoSuchThing' doesn't exist!"));
    EXPECT_NE(nullptr, other.QueryComponentExactClass(4));
}

TEST_F(GameObjectUtilityFixture, TagSearchesSeeActiveTaggedObjectsInOrder)
{
    GameObject& a = Keep(CreateGameObjectForScripting("a"));
    GameObject& b = Keep(CreateGameObjectForScripting("b"));
    GameObject& hidden = Keep(CreateGameObjectForScripting("hidden"));
    a.SetTag(7);
    b.SetTag(7);
    hidden.SetTag(7);
    // All three objects carry tag 7. These three calls take this one out of the active list, so
    // that only its activity sets it apart from a and b.
    hidden.Deactivate();
    hidden.SetSelfActiveInternal(false);
    hidden.UpdateActiveGOList();
    EXPECT_EQ(&a, FindGameObjectWithTag(7));
    dynamic_array<GameObject*> found;
    FindGameObjectsWithTag(7, found);
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(&a, found[0]);
    EXPECT_EQ(&b, found[1]);
    // None of the three objects carries 0 or 9, and a tag without a match gives null.
    EXPECT_EQ(nullptr, FindGameObjectWithTag(0));
    EXPECT_EQ(nullptr, FindGameObjectWithTag(9));
}

TEST_F(GameObjectUtilityFixture, MessageToEveryActiveGameObjectGoesInIdOrderAndSkipsTheDestroyed)
{
    std::vector<GameObject*> made;
    for (const char* name : { "a", "b", "c", "off" })
        made.push_back(&Keep(CreateGameObjectWithComponents(name, "Receiver", nullptr)));
    GameObject* off = made.back();
    made.pop_back();
    // This object has a Receiver like the others, so its name would appear in Heard if inactive
    // objects were sent the message.
    off->Deactivate();
    off->SetSelfActiveInternal(false);
    off->UpdateActiveGOList();
    // The expected order is by instance id, so the test sorts by it and does not assume that ids
    // rise with creation.
    std::sort(made.begin(), made.end(), [](GameObject* x, GameObject* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    std::string first = made[0]->GetName();
    std::string second = made[1]->GetName();
    // The victim is last in id order: it is active when the call starts and is destroyed by the
    // first receiver before its turn. After the call made[2] no longer points to a live object.
    s_Victim = made[2]->GetInstanceID();

    MessageData data;
    SendMessageToEveryActiveGameObject(kOnApplicationQuit, data);
    EXPECT_EQ(std::vector<std::string>({ first, second }), Heard());
    EXPECT_EQ(nullptr, Object::FindByInstanceID(s_Victim));
}

TEST_F(GameObjectUtilityFixture, MainCameraIsTheFirstEnabledOneOnATaggedObject)
{
    EXPECT_EQ(nullptr, FindMainCamera());
    GameObject& untagged = Keep(CreateGameObjectWithComponents("untagged", "Camera", nullptr));
    GameObject& disabled = Keep(CreateGameObjectWithComponents("disabled", "Camera", nullptr));
    GameObject& enabled = Keep(CreateGameObjectWithComponents("enabled", "Camera", nullptr));
    disabled.SetTag(5);
    enabled.SetTag(5);
    // The tagged camera created first is disabled, so the search has to pass over it and go on to
    // the next tagged object.
    static_cast<Behaviour*>(disabled.QueryComponentExactClass(20))->SetEnabled(false);
    EXPECT_EQ(enabled.QueryComponentExactClass(20), FindMainCamera());
    // Confirms that the untagged object does have a camera, so it was passed over for its tag.
    EXPECT_NE(nullptr, untagged.QueryComponentExactClass(20));
}

TEST_F(GameObjectUtilityFixture, ALookupScopeHidesItsOutsidersFromThePathTagAndCameraLookups)
{
    // The earlier objects are out of the scope: each lookup finds the later one of the same name
    // and tag, or none, and every lookup finds them again once the scope is gone.
    GameObject& earlierCamera = Keep(CreateGameObjectWithComponents("Eye", "Transform", "Camera", nullptr));
    GameObject& earlierChild = Keep(CreateGameObjectWithComponents("Lens", "Transform", nullptr));
    GameObject& lone = Keep(CreateGameObjectWithComponents("Lone", "Transform", nullptr));
    GameObject& laterCamera = Keep(CreateGameObjectWithComponents("Eye", "Transform", "Camera", nullptr));
    static_cast<Transform*>(earlierChild.QueryComponentExactClass(4))->SetParent(static_cast<Transform*>(earlierCamera.QueryComponentExactClass(4)));
    earlierCamera.SetTag(5);
    lone.SetTag(7);
    laterCamera.SetTag(5);
    // Static, so the lambda below can use it without a capture. It is filled in a separate
    // statement because a static initializer would run only once, even if the test is repeated.
    static std::vector<int32_t> s_Outside;
    s_Outside = { earlierCamera.GetInstanceID(), earlierChild.GetInstanceID(), lone.GetInstanceID() };
    ASSERT_EQ(earlierCamera.QueryComponentExactClass(4), FindTransformWithAbsolutePath("Eye")) << "the earliest is found first";

    // The predicate returns true for objects that lookups may see.
    SetSceneLookupScope([](GameObject& gameObject) {
        return std::find(s_Outside.begin(), s_Outside.end(), gameObject.GetInstanceID()) == s_Outside.end();
    });
    EXPECT_EQ(laterCamera.QueryComponentExactClass(4), FindTransformWithAbsolutePath("Eye"));
    // The later Eye has no child, so this path could only be found through the hidden pair.
    EXPECT_EQ(nullptr, FindTransformWithAbsolutePath("Eye/Lens"));
    EXPECT_EQ(nullptr, FindTransformWithAbsolutePath("/Lone"));
    EXPECT_EQ(&laterCamera, FindGameObjectWithTag(5));
    EXPECT_EQ(nullptr, FindGameObjectWithTag(7));
    dynamic_array<GameObject*> found;
    FindGameObjectsWithTag(5, found);
    EXPECT_EQ(1u, found.size());
    EXPECT_EQ(laterCamera.QueryComponentExactClass(20), FindMainCamera());

    // The scope is global and must be removed before the test ends. The checks made while it is
    // set are all EXPECT, since a failed ASSERT would return early and leave it in place.
    SetSceneLookupScope(nullptr);
    EXPECT_EQ(earlierChild.QueryComponentExactClass(4), FindTransformWithAbsolutePath("Eye/Lens"));
    EXPECT_EQ(&lone, FindGameObjectWithTag(7));
    EXPECT_EQ(earlierCamera.QueryComponentExactClass(20), FindMainCamera());
}

TEST_F(GameObjectUtilityFixture, HideFlagsCreationActivatesOnlyWhenAsked)
{
    GameObject& kept = Keep(CreateGameObjectWithHideFlags("kept", false, 1, "Transform", nullptr));
    EXPECT_EQ(1, kept.GetHideFlags());
    EXPECT_FALSE(kept.IsActive());
    // The flag given at creation is on the component as well as on the game object.
    EXPECT_EQ(1, kept.GetHideFlags() & kept.GetComponentAtIndex(0).GetHideFlags());
    GameObject& shown = Keep(CreateGameObjectWithHideFlags("shown", true, 0, nullptr));
    EXPECT_TRUE(shown.IsActive());
    // With a null first component name nothing is added, not even the Transform that creation for
    // scripting gives.
    EXPECT_EQ(0, shown.GetComponentCount());
}
}
