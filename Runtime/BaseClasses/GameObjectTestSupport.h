#pragma once

// Small classes and helpers shared by the object-model tests.
#include <map>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/EditorExtension.h"

namespace TestObjects
{
// Class ids index the forwarder array of the message handler directly, so a larger id makes that
// array longer.
enum
{
    kTransformClassID = 4,
    kRigidbodyClassID = 54,
    kMonoBehaviourClassID = 114,
    kTestHandlerClassID = 210,    // handles OnLayersChanged and OnDidAddComponent
    kTestDerivedClassID = 211,    // derives from the handler, registers nothing
    kTestScriptClassID = 212,     // generic callback plus a specific OnLevelWasLoaded
    kTestPlainClassID = 213,      // handles nothing
    kTestAssetClassID = 214,      // not a component
};

// What happened, in order: "<name>:<event>".
inline std::vector<std::string>& Journal()
{
    // An inline function has one such static for the whole program, so the files that include this
    // share the journal. It outlives a test and has to be cleared between tests.
    static std::vector<std::string> journal;
    return journal;
}

// One C++ type that poses as any of the test component classes: m_Class decides which class it
// reports and thereby which callbacks it gets. Entries start with m_Label, so a component "a"
// awoken with mode 8 logs "a:awake8".
class TestComponent : public Kesto::Component
{
public:
    TestComponent(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode) {}
    int GetInstanceClassID() const override { return m_Class; }
    void AwakeAfterLoad(int mode) override
    {
        // The base runs first, so the entry and the hook come after the base class has done its
        // own awake work.
        Kesto::Component::AwakeAfterLoad(mode);
        Journal().push_back(m_Label + ":awake" + std::to_string(mode));
        if (onAwake)
            onAwake(*this);
    }
    void Deactivate(int mode) override
    {
        Journal().push_back(m_Label + ":deactivate" + std::to_string(mode));
        if (onDeactivate)
            onDeactivate(*this);
    }
    // The game object combines these masks and caches the result; after changing the field, a test
    // calls SetSupportedMessagesDirty to have it read again.
    uint32_t GetSupportedMessages() override { return supported; }
    void SupportedMessagesDidChange(int mask) override { Journal().push_back(m_Label + ":mask" + std::to_string(mask)); }

    void Heard(const char* what) { Journal().push_back(m_Label + ":" + what); }

    // The default matters for instances made by Produce, which does not set the field;
    // NewTestComponent overwrites it.
    int m_Class = kTestHandlerClassID;
    std::string m_Label;
    uint32_t supported = 0;
    // Plain function pointers, so a hook can be a lambda without captures; other objects have to
    // reach it through static variables.
    void (*onAwake)(TestComponent&) = nullptr;
    void (*onMessage)(TestComponent&) = nullptr;
    void (*onDeactivate)(TestComponent&) = nullptr;
};

// Registered outside the component tree, so component class queries do not match it. Its class id
// is fixed, unlike that of TestComponent.
class TestAsset : public EditorExtension
{
public:
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int GetInstanceClassID() const override { return kTestAssetClassID; }
    void AwakeAfterLoad(int mode) override { Journal().push_back("asset:awake" + std::to_string(mode)); }
};

// Registers the classes the tests use (once per process).
void RegisterTestClasses();
// Rebuilds the message tables with the test callbacks; build = false leaves them unbuilt.
void RebuildTestMessageTables(bool build = true);

Kesto::GameObject* NewGameObject(const char* name = "Test");
TestComponent* NewTestComponent(const char* label, int classID = kTestHandlerClassID);
Kesto::Component* NewPlainComponent(int classID);
void DestroyTestObject(Object* object);

// A parent/child table standing in for the transform hierarchy.
class TestHierarchy
{
public:
    TestHierarchy();
    ~TestHierarchy();
    void SetParent(Kesto::GameObject& child, Kesto::GameObject& parent);

private:
    // Static, because the hooks are plain function pointers without a context argument; they find
    // the table through s_Current.
    static Kesto::GameObject* Parent(Kesto::GameObject& go);
    static int ChildCount(Kesto::GameObject& go);
    static Kesto::GameObject* Child(Kesto::GameObject& go, int index);
    static inline TestHierarchy* s_Current = nullptr;
    GameObjectHierarchyHooks m_Previous;
    // The two maps hold the same links in both directions, so SetParent has to update them
    // together.
    std::map<Kesto::GameObject*, Kesto::GameObject*> m_Parent;
    std::map<Kesto::GameObject*, std::vector<Kesto::GameObject*> > m_Children;
};

// ---- definitions

namespace
{
void OnLayersChanged(Object* receiver, int, MessageData&)
{
    // The cast is unchecked and holds because these callbacks are registered for classes whose
    // instances are TestComponent.
    TestComponent* c = static_cast<TestComponent*>(receiver);
    c->Heard("layers");
    if (c->onMessage)
        c->onMessage(*c);
}

void OnDidAddComponent(Object* receiver, int, MessageData& data)
{
    TestComponent* c = static_cast<TestComponent*>(receiver);
    Object* added = data.GetObject();
    c->Heard(("added-" + std::to_string(added ? added->GetInstanceID() : 0) + "-type" + std::to_string(data.type)).c_str());
}

void ScriptSpecific(Object* receiver, int, MessageData&)
{
    static_cast<TestComponent*>(receiver)->Heard("specific");
}

void ScriptGeneric(Object* receiver, int messageIndex, MessageData&)
{
    // One function serves many messages, so the index is turned back into a name to show which one
    // arrived.
    static_cast<TestComponent*>(receiver)->Heard((std::string("generic-") + GetMessageHandler().MessageIDToName(messageIndex)).c_str());
}

bool ScriptCanHandle(Object*, int messageIndex)
{
    // The std::string makes this compare characters and not pointers. An index out of range yields
    // an empty name and so false.
    return std::string(GetMessageHandler().MessageIDToName(messageIndex)) == "OnApplicationQuit";
}

// The factory the class registry stores for T. A TestComponent made this way has an empty label
// and the default class id.
template<class T>
Object* Produce(MemoryLabel label, ObjectCreationMode mode)
{
    return KESTO_NEW(T, label)(label, mode);
}
}

// The asset class is registered last and serves as the marker: once it is found, the classes
// before it are in place too.
inline void RegisterTestClasses()
{
    // Registered once per test suite: the registry starts empty in each.
    if (Object::FindClassInfo(kTestAssetClassID) != nullptr)
        return;
    RegisterClass_Object();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    Object::InitializeAllClasses();
    Object::RegisterClass(kTransformClassID, 2, "Transform", sizeof(TestComponent), &Produce<TestComponent>, false);
    // Parents precede their children in this list: 8 comes before 114, and 210 before 211.
    Object::RegisterClass(8, 2, "Behaviour", sizeof(TestComponent), nullptr, true);
    Object::RegisterClass(kRigidbodyClassID, 2, "Rigidbody", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kMonoBehaviourClassID, 8, "MonoBehaviour", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kTestHandlerClassID, 2, "TestHandler", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kTestDerivedClassID, kTestHandlerClassID, "TestDerived", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kTestScriptClassID, 2, "TestScript", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kTestPlainClassID, 2, "TestPlain", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kTestAssetClassID, 18, "TestAsset", sizeof(TestAsset), &Produce<TestAsset>, false);
    // Recomputes the derivation bits with the test classes in.
    Object::InitializeAllClasses();
    Kesto::GameObject::InitializeClass();
}

inline void RebuildTestMessageTables(bool build)
{
    // The first callback registration computes and caches the largest component class id, so the
    // test classes have to be registered by then.
    RegisterTestClasses();
    CleanupMessageHandler();
    InitializeMessageHandler();
    RegisterMessageCallback(kTestHandlerClassID, kOnLayersChanged, &OnLayersChanged, 0);
    RegisterMessageCallback(kTestHandlerClassID, kOnDidAddComponent, &OnDidAddComponent, MessageIdentifier::kComponentParameter);
    // Class 212 has this specific callback beside the generic one; WillHandleMessage accepts
    // OnLevelWasLoaded without asking ScriptCanHandle.
    RegisterMessageCallback(kTestScriptClassID, kOnLevelWasLoaded, &ScriptSpecific, MessageIdentifier::kIntParameter);
    RegisterAllMessagesHandler(kTestScriptClassID, &ScriptGeneric, &ScriptCanHandle);
    if (build)
        BuildMessageHandlerTables();
}

inline Kesto::GameObject* NewGameObject(const char* name)
{
    // Creation goes through the class registry, so RegisterTestClasses has to have run.
    Kesto::GameObject* go = static_cast<Kesto::GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
    go->SetName(name);
    return go;
}

inline TestComponent* NewTestComponent(const char* label, int classID)
{
    TestComponent* c = KESTO_NEW(TestComponent, kMemBaseObject)(kMemBaseObject, kRegisterNow);
    c->m_Class = classID;
    c->m_Label = label;
    Object::AllocateInstanceID(c);
    return c;
}

inline Kesto::Component* NewPlainComponent(int classID)
{
    return NewTestComponent("plain", classID);
}

inline void DestroyTestObject(Object* object)
{
    DestroySingleObject(object);
}


// The current hooks are read before they are replaced, so the destructor can put them back.
inline TestHierarchy::TestHierarchy() : m_Previous(GetGameObjectHierarchyHooks())
{
    s_Current = this;
    GameObjectHierarchyHooks hooks = { &Parent, &ChildCount, &Child };
    SetGameObjectHierarchyHooks(hooks);
}

inline TestHierarchy::~TestHierarchy()
{
    SetGameObjectHierarchyHooks(m_Previous);
    s_Current = nullptr;
}

inline void TestHierarchy::SetParent(Kesto::GameObject& child, Kesto::GameObject& parent)
{
    // A child is to be parented once: a second call replaces the upward link but leaves the child
    // in the earlier parent's list.
    m_Parent[&child] = &parent;
    m_Children[&parent].push_back(&child);
}

inline Kesto::GameObject* TestHierarchy::Parent(Kesto::GameObject& go)
{
    auto i = s_Current->m_Parent.find(&go);
    // An object without an entry is a root; the null ends a walk up the parent chain.
    return i == s_Current->m_Parent.end() ? nullptr : i->second;
}

inline int TestHierarchy::ChildCount(Kesto::GameObject& go)
{
    auto i = s_Current->m_Children.find(&go);
    return i == s_Current->m_Children.end() ? 0 : int(i->second.size());
}

inline Kesto::GameObject* TestHierarchy::Child(Kesto::GameObject& go, int index)
{
    // The index has to be below ChildCount, as the vector access does no range check.
    return s_Current->m_Children[&go][index];
}
}
