/*
 * Exercises adding, finding, removing and destroying script components on game objects, with a
 * faked script side installed through hooks. The fixture registers the native classes once per
 * process, then for each test rebuilds the component and message tables, installs the hooks and
 * makes two scripts, Main and Helper. The tests change fields of those fakes and check what the
 * component functions return, the error text and the order of components on the object. Game
 * objects made through the fixture are remembered by instance ID and destroyed before the hooks
 * go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Misc/ScriptComponentHooksTestSupport.h"
#include "Runtime/Utilities/MemoryManager.h"

using Kesto::Component;
using Kesto::GameObject;

namespace
{
enum { kRigidbody = 54, kMonoBehaviour = 114 };

// A bare component registered under the Rigidbody class ID, so that a script can require a native
// class here without real physics code.
class Body : public Component
{
public:
    Body(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetInstanceClassID() const override { return kRigidbody; }
};

// Keeps only the address of the parent, so the parent must outlive the result. The required list
// is left for the caller to fill.
FakeScriptClass MakeClass(const char* nameSpace, const char* name, const FakeScriptClass* parent)
{
    FakeScriptClass c;
    c.nameSpace = nameSpace;
    c.name = name;
    c.parent = parent;
    return c;
}

const FakeScriptClass kComponentType = MakeClass("KestoEngine", "Component", nullptr);
const FakeScriptClass kTransformType = MakeClass("KestoEngine", "Transform", &kComponentType);
const FakeScriptClass kRigidbodyType = MakeClass("KestoEngine", "Rigidbody", &kComponentType);
const FakeScriptClass kBehaviourType = MakeClass("KestoEngine", "MonoBehaviour", &kComponentType);
const FakeScriptClass kHelperType = MakeClass("Game", "Helper", &kBehaviourType);
const FakeScriptClass kOrphanType = MakeClass("Game", "Orphan", &kBehaviourType);   // no script asset
// Not const, unlike its neighbours, because SetUp fills in its required list.
FakeScriptClass kMainType = MakeClass("Game", "Main", &kBehaviourType);

class ScriptComponentFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Class registration lasts for the whole process, so only the first test to run does it.
        // The Rigidbody entry serves as the marker that it has been done.
        if (Object::FindClassInfo(kRigidbody) == nullptr)
        {
            GameObject::RegisterClassStatic();
            Transform::RegisterClassStatic();
            Object::RegisterClass(kRigidbody, 2, "Rigidbody", sizeof(Body),
                [](MemoryLabel label, ObjectCreationMode mode) -> Object* { return KESTO_NEW(Body, label)(label, mode); }, false);
            RegisterFakeScriptClasses();
            Object::InitializeAllClasses();
            // The order matters to the tests, which expect the body before the helper. The null
            // entry and the orphan check that requirements which lead to nothing are passed over.
            kMainType.required = { &kRigidbodyType, nullptr, &kHelperType, &kOrphanType };
        }
        // From here on the steps run for every test, so that requirement tables and message tables
        // from an earlier test do not carry over.
        CleanupComponentRequirementTables();
        GameObject::InitializeClass();
        Transform::InitializeClass();
        CleanupMessageHandler();
        InitializeMessageHandler();
        BuildMessageHandlerTables();
        // Ties native class IDs to their script-side types: 4 is the transform and kRigidbody the
        // body. A required type such as kRigidbodyType can thereby be matched to a native class.
        InstallFakeScriptHooks({ { 4, &kTransformType }, { kRigidbody, &kRigidbodyType } });
        m_Main = &MakeFakeScript("Main", kMainType);
        m_Helper = &MakeFakeScript("Helper", kHelperType);
    }
    void TearDown() override
    {
        // Looks objects up by ID instead of keeping pointers, because a test may already have
        // destroyed one; the lookup then gives null and the entry is skipped. This runs while the
        // fake hooks are still installed.
        for (int32_t id : m_Made)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        RemoveFakeScriptHooks();
        Transform::CleanupClass();
        GameObject::InitializeClass();
    }
    GameObject& NewGameObject(const char* name)
    {
        GameObject* go = static_cast<GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
        go->SetName(name);
        m_Made.push_back(go->GetInstanceID());
        return *go;
    }
    // Lists class IDs in component order, so a comparison checks the order of adding as well as
    // the set of components.
    static std::vector<int> ClassesOf(GameObject& go)
    {
        std::vector<int> classes;
        for (int i = 0; i < go.GetComponentCount(); ++i)
            classes.push_back(go.GetComponentClassIDAtIndex(i));
        return classes;
    }
    // The cast is unchecked, so pass only components made by the fake script side. Null gives -1
    // instead of being dereferenced.
    static int32_t ScriptOf(Component* component)
    {
        return component != nullptr ? static_cast<FakeMonoBehaviour*>(component)->script : -1;
    }
    std::vector<int32_t> m_Made;
    FakeMonoScript* m_Main = nullptr;
    FakeMonoScript* m_Helper = nullptr;
};

TEST_F(ScriptComponentFixture, AddingAScriptRefusesUnusableClassesWithTheirTexts)
{
    // The status alone does not choose the text: -4 gives the editor script text when the editor
    // flag is set and the abstract class text when it is not.
    struct Case { int status; bool editor; const char* text; };
    const Case cases[] = {
        { -3, true, "Can't add script behaviour Main. The scripts file name does not match the name of the class defined in the script!" },
        { -4, true, "Can't add script behaviour Main because it is an editor script. To attach a script it needs to be outside the 'Editor' folder." },
        { -5, false, "Can't add script behaviour Main. The script can't be an interface!" },
        { -4, false, "Can't add script behaviour Main. The script class can't be abstract!" },
        { -1, false, "Script Main has not finished compilation yet. Please wait until compilation of the script has finished and try again." },
        { -6, false, "Can't add script behaviour Main. Generic MonoBehaviours are not supported!" },
        { -2, false, "Can't add script behaviour Main. The script needs to derive from MonoBehaviour!" },
        // An editor script whose class is usable is added.
        { 0, true, nullptr },
    };
    for (const Case& c : cases)
    {
        // Both settings are overwritten on each pass since the script is shared by all cases. The
        // game object is new each time, so the component count belongs to this case alone.
        m_Main->classStatus = c.status;
        m_Main->editorScript = c.editor;
        GameObject& go = NewGameObject("G");
        EngineString error;
        Component* added = AddComponentByClassID(go, kMonoBehaviour, m_Main, &error);
        if (c.text == nullptr)
        {
            EXPECT_NE(nullptr, added);
            continue;
        }
        EXPECT_EQ(nullptr, added) << c.text;
        EXPECT_EQ(std::string(c.text), std::string(error.c_str()));
        // Main requires a body and a helper, so a count of 0 also shows that a refused script
        // leaves none of its requirements behind.
        EXPECT_EQ(0, go.GetComponentCount());
    }

    // With a null script there is no name to put in the message, so a text of its own is expected.
    GameObject& go = NewGameObject("G");
    EngineString error;
    EXPECT_EQ(nullptr, AddComponentByClassID(go, kMonoBehaviour, nullptr, &error));
    EXPECT_EQ("Can't add script behaviour because the script couldn't be found.", std::string(error.c_str()));
}

TEST_F(ScriptComponentFixture, AddingAScriptFirstAddsWhatItsClassRequires)
{
    GameObject& go = NewGameObject("G");
    // Traced through the required list: the body pulls in a transform, giving indices 0 and 1, the
    // helper lands at 2, and Main itself comes last at 3.
    Component* main = AddComponentByClassID(go, kMonoBehaviour, m_Main, nullptr);
    ASSERT_NE(nullptr, main);
    // The native type brings its own requirement; the orphan type has no script and is skipped.
    EXPECT_EQ(std::vector<int>({ 4, kRigidbody, kMonoBehaviour, kMonoBehaviour }), ClassesOf(go));
    EXPECT_EQ(m_Helper->GetInstanceID(), ScriptOf(go.GetComponentPtrAtIndex(2)));
    EXPECT_EQ(m_Main->GetInstanceID(), ScriptOf(main));
    EXPECT_EQ(main, go.GetComponentPtrAtIndex(3));

    // Two components share the class kMonoBehaviour, so the script has to tell them apart.
    EXPECT_EQ(go.GetComponentPtrAtIndex(2), GetComponentByClassIDOrScript(go, kMonoBehaviour, m_Helper));
    EXPECT_EQ(main, GetComponentByClassIDOrScript(go, kMonoBehaviour, m_Main));
    // A script component cannot be asked for by class ID alone: two are present, yet a null script
    // finds neither. The native class below needs no script.
    EXPECT_EQ(nullptr, GetComponentByClassIDOrScript(go, kMonoBehaviour, nullptr));
    EXPECT_EQ(go.GetComponentPtrAtIndex(1), GetComponentByClassIDOrScript(go, kRigidbody, nullptr));

    // A second script of the same class is allowed and finds its requirements met.
    EXPECT_NE(nullptr, AddComponentByClassID(go, kMonoBehaviour, m_Main, nullptr));
    // Four components plus the new script make 5, so neither the body nor the helper was added a
    // second time.
    EXPECT_EQ(5, go.GetComponentCount());
}

TEST_F(ScriptComponentFixture, ScriptsThatRequireThemselvesOrEachOtherAreAddedOnce)
{
    // The required lists are set after construction because they hold addresses of these very
    // locals, which must exist first.
    FakeScriptClass self = MakeClass("Game", "Self", &kBehaviourType);
    self.required = { &self };
    FakeScriptClass ping = MakeClass("Game", "Ping", &kBehaviourType);
    FakeScriptClass pong = MakeClass("Game", "Pong", &kBehaviourType);
    ping.required = { &pong };
    pong.required = { &ping };
    FakeMonoScript& selfScript = MakeFakeScript("Self", self);
    FakeMonoScript& pingScript = MakeFakeScript("Ping", ping);
    // Pong needs a script of its own, or Ping's requirement would be skipped like the orphan's and
    // the cycle would not be exercised.
    MakeFakeScript("Pong", pong);

    GameObject& a = NewGameObject("A");
    EXPECT_NE(nullptr, AddComponentByClassID(a, kMonoBehaviour, &selfScript, nullptr));
    EXPECT_EQ(1, a.GetComponentCount());

    GameObject& b = NewGameObject("B");
    Component* added = AddComponentByClassID(b, kMonoBehaviour, &pingScript, nullptr);
    // Adding Ping first adds Pong, whose requirement of Ping must not start another Ping. Pong
    // therefore ends at index 0 and Ping at index 1, two components in all.
    ASSERT_NE(nullptr, added);
    ASSERT_EQ(2, b.GetComponentCount());
    EXPECT_EQ(added, b.GetComponentPtrAtIndex(1));
    EXPECT_NE(pingScript.GetInstanceID(), ScriptOf(b.GetComponentPtrAtIndex(0)));
}

TEST_F(ScriptComponentFixture, ScriptDestroyedWhileBoundIsNotReturned)
{
    FakeMonoScript& doomed = MakeFakeScript("Doomed", kHelperType);
    // The component goes away while its script is being bound, so the adding function must notice
    // this and return null instead of a dangling pointer. The helper class has no requirements,
    // hence the count of 0.
    doomed.destroysOnBind = true;
    GameObject& go = NewGameObject("G");
    EXPECT_EQ(nullptr, AddComponentByClassID(go, kMonoBehaviour, &doomed, nullptr));
    EXPECT_EQ(0, go.GetComponentCount());
}

TEST_F(ScriptComponentFixture, RemovalHonoursWhatScriptsRequire)
{
    GameObject& go = NewGameObject("G");
    ASSERT_NE(nullptr, AddComponentByClassID(go, kMonoBehaviour, m_Main, nullptr));
    ASSERT_EQ(4, go.GetComponentCount());
    // The indices follow from the order of adding, with the transform that the body brought along
    // at 0.
    Component* body = go.GetComponentPtrAtIndex(1);
    Component* helper = go.GetComponentPtrAtIndex(2);
    Component* main = go.GetComponentPtrAtIndex(3);
    EngineString error;
    // The second argument is the class about to replace the component, with -1 for none.
    EXPECT_FALSE(CanRemoveComponent(*body, -1, &error));
    EXPECT_EQ("Can't remove Rigidbody because Main (Script) depends on it", std::string(error.c_str()));
    EXPECT_FALSE(CanRemoveComponent(*helper, -1, &error));
    EXPECT_EQ("Can't remove Helper (Script) because Main (Script) depends on it", std::string(error.c_str()));
    EXPECT_TRUE(CanRemoveComponent(*main, -1, &error));
    // A class about to take the body's place meets the requirement.
    EXPECT_TRUE(CanRemoveComponent(*body, kRigidbody, &error));

    // With a second body the first may go.
    go.AddComponentInternal(static_cast<Component*>(Object::CreateByClassID(kRigidbody, 0, kMemBaseObject, kRegisterNow)));
    EXPECT_TRUE(CanRemoveComponent(*body, -1, &error));
    // The string held the helper's refusal text earlier, so finding it empty shows that a
    // permitted removal clears it.
    EXPECT_TRUE(error.empty());
}

TEST_F(ScriptComponentFixture, DestroyingAScriptAgainFromItsOwnTeardownIsRefused)
{
    GameObject& go = NewGameObject("G");
    Component* helper = AddComponentByClassID(go, kMonoBehaviour, m_Helper, nullptr);
    ASSERT_NE(nullptr, helper);
    // Makes the fake call for its own destruction again while it is being torn down.
    static_cast<FakeMonoBehaviour*>(helper)->destroyAgainWhenDestroyed = true;
    // Taken beforehand, because the pointer must not be used once the component is destroyed.
    int32_t id = helper->GetInstanceID();
    LogCapture log;
    DestroyObjectImmediate(helper);
    // Exactly one message means the nested call was refused once, while the checks below show that
    // the outer destruction still ran to its end.
    EXPECT_EQ(1, log.Count("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy."));
    EXPECT_EQ(nullptr, Object::FindByInstanceID(id));
    EXPECT_EQ(0, go.GetComponentCount());
}

TEST_F(ScriptComponentFixture, UtilitiesFindScriptsByNameAndNameTheirClass)
{
    GameObject& go = NewGameObject("Player");
    Component* helper = AddComponentByName(go, "Helper", nullptr);
    ASSERT_NE(nullptr, helper);
    EXPECT_EQ(m_Helper->GetInstanceID(), ScriptOf(helper));
    EXPECT_EQ("Player (Game.Helper)", std::string(ObjectToString(helper).c_str()));

    EngineString error;
    // The class Orphan exists on the script side, but the lookup goes by script and there is none
    // of that name.
    EXPECT_EQ(nullptr, AddComponentByName(go, "Orphan", &error));
    EXPECT_EQ("Can't add component because class 'Orphan' doesn't exist!", std::string(error.c_str()));
}

TEST_F(ScriptComponentFixture, WithoutHooksAScriptComponentHasNoScript)
{
    GameObject& go = NewGameObject("G");
    Component* helper = AddComponentByClassID(go, kMonoBehaviour, m_Helper, nullptr);
    ASSERT_NE(nullptr, helper);
    // The component was made with hooks and outlives them, so the queries below must fall back to
    // neutral answers: 0, false or null.
    SetScriptComponentHooks(nullptr);
    EXPECT_EQ(0, GetBehaviourScriptInstanceID(*helper));
    EXPECT_EQ(0, GetBehaviourExecutionOrder(*helper));
    EXPECT_FALSE(IsScriptBehaviourDestroying(*helper));
    // 0 is also the status of a usable class in the refusal test, which is why adding a script
    // still succeeds further down.
    EXPECT_EQ(0, GetScriptClassStatus(*m_Helper));
    EXPECT_EQ(nullptr, GetScriptingClassOfComponent(*helper));
    EXPECT_EQ("G ()", std::string(ObjectToString(helper).c_str()));
    EngineString error;
    EXPECT_TRUE(CanRemoveComponent(*helper, -1, &error));
    // Adding works as for a class without requirements.
    EXPECT_NE(nullptr, AddComponentByClassID(go, kMonoBehaviour, m_Main, nullptr));
    // Without hooks Main's required list cannot be reached, so only the two scripts are present,
    // with no transform or body.
    EXPECT_EQ(std::vector<int>({ kMonoBehaviour, kMonoBehaviour }), ClassesOf(go));
}
}
