/*
 * Sets up the world the object-model tests run in: registered test classes, message tables filled
 * with journalling callbacks, factories for objects, and a parent/child table plugged into the
 * engine's hierarchy hooks. RebuildTestMessageTables registers the classes, recreates the message
 * handler and then adds the callbacks, since registration needs the message indices. The callbacks
 * write what they received to the journal, so a test can compare strings to check what arrived and
 * in which order. TestHierarchy answers the hooks through one static pointer, so a single instance
 * serves at a time.
 */
#include "Runtime/BaseClasses/GameObjectTestSupport.h"

namespace TestObjects
{
namespace
{
void OnLayersChanged(Object* receiver, int, MessageData&)
{
    TestComponent* c = static_cast<TestComponent*>(receiver);
    c->Heard("layers");
    // The journal entry comes first, so whatever the hook triggers is logged after the event that
    // caused it.
    if (c->onMessage)
        c->onMessage(*c);
}

void OnDidAddComponent(Object* receiver, int, MessageData& data)
{
    TestComponent* c = static_cast<TestComponent*>(receiver);
    Object* added = data.GetObject();
    // With instance id 7 and parameter type 2 the entry ends in "added-7-type2"; a null object is
    // written as id 0.
    c->Heard(("added-" + std::to_string(added ? added->GetInstanceID() : 0) + "-type" + std::to_string(data.type)).c_str());
}

void ScriptSpecific(Object* receiver, int, MessageData&)
{
    static_cast<TestComponent*>(receiver)->Heard("specific");
}

void ScriptGeneric(Object* receiver, int messageIndex, MessageData&)
{
    static_cast<TestComponent*>(receiver)->Heard((std::string("generic-") + GetMessageHandler().MessageIDToName(messageIndex)).c_str());
}

bool ScriptCanHandle(Object*, int messageIndex)
{
    return std::string(GetMessageHandler().MessageIDToName(messageIndex)) == "OnApplicationQuit";
}

template<class T>
Object* Produce(MemoryLabel label, ObjectCreationMode mode)
{
    return KESTO_NEW(T, label)(label, mode);
}
}

void RegisterTestClasses()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so the body runs once although each table rebuild calls this
    // function.
    done = true;
    RegisterClass_Object();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    Object::InitializeAllClasses();
    Object::RegisterClass(kTransformClassID, 2, "Transform", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(8, 2, "Behaviour", sizeof(TestComponent), nullptr, true);
    Object::RegisterClass(kRigidbodyClassID, 2, "Rigidbody", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kMonoBehaviourClassID, 8, "MonoBehaviour", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kTestHandlerClassID, 2, "TestHandler", sizeof(TestComponent), &Produce<TestComponent>, false);
    // The parent is 210, so building the tables hands this class the callbacks of the handler.
    Object::RegisterClass(kTestDerivedClassID, kTestHandlerClassID, "TestDerived", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kTestScriptClassID, 2, "TestScript", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kTestPlainClassID, 2, "TestPlain", sizeof(TestComponent), &Produce<TestComponent>, false);
    Object::RegisterClass(kTestAssetClassID, 18, "TestAsset", sizeof(TestAsset), &Produce<TestAsset>, false);
    // Recomputes the derivation bits with the test classes in.
    Object::InitializeAllClasses();
    Kesto::GameObject::InitializeClass();
}

void RebuildTestMessageTables(bool build)
{
    RegisterTestClasses();
    // Drops the old handler and the pending registrations, so callbacks of an earlier test do not
    // carry over.
    CleanupMessageHandler();
    InitializeMessageHandler();
    RegisterMessageCallback(kTestHandlerClassID, kOnLayersChanged, &OnLayersChanged, 0);
    RegisterMessageCallback(kTestHandlerClassID, kOnDidAddComponent, &OnDidAddComponent, MessageIdentifier::kComponentParameter);
    RegisterMessageCallback(kTestScriptClassID, kOnLevelWasLoaded, &ScriptSpecific, MessageIdentifier::kIntParameter);
    RegisterAllMessagesHandler(kTestScriptClassID, &ScriptGeneric, &ScriptCanHandle);
    if (build)
        BuildMessageHandlerTables();
}

Kesto::GameObject* NewGameObject(const char* name)
{
    Kesto::GameObject* go = static_cast<Kesto::GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
    go->SetName(name);
    return go;
}

TestComponent* NewTestComponent(const char* label, int classID)
{
    // Constructed directly, because the class id is a field of the instance: one C++ type plays
    // many registered classes.
    TestComponent* c = KESTO_NEW(TestComponent, kMemBaseObject)(kMemBaseObject, kRegisterNow);
    c->m_Class = classID;
    c->m_Label = label;
    Object::AllocateInstanceID(c);
    return c;
}

Kesto::Component* NewPlainComponent(int classID)
{
    return NewTestComponent("plain", classID);
}

void DestroyTestObject(Object* object)
{
    DestroySingleObject(object);
}

TestHierarchy* TestHierarchy::s_Current = nullptr;

TestHierarchy::TestHierarchy()
{
    // Set before the hooks go in, since the static functions dereference it without a check.
    s_Current = this;
    GameObjectHierarchyHooks hooks = { &Parent, &ChildCount, &Child };
    SetGameObjectHierarchyHooks(hooks);
}

TestHierarchy::~TestHierarchy()
{
    GameObjectHierarchyHooks none = { nullptr, nullptr, nullptr };
    // The hooks are emptied before s_Current becomes null, so no hook call can reach the cleared
    // pointer.
    SetGameObjectHierarchyHooks(none);
    s_Current = nullptr;
}

void TestHierarchy::SetParent(Kesto::GameObject& child, Kesto::GameObject& parent)
{
    m_Parent[&child] = &parent;
    m_Children[&parent].push_back(&child);
}

Kesto::GameObject* TestHierarchy::Parent(Kesto::GameObject& go)
{
    auto i = s_Current->m_Parent.find(&go);
    return i == s_Current->m_Parent.end() ? nullptr : i->second;
}

int TestHierarchy::ChildCount(Kesto::GameObject& go)
{
    auto i = s_Current->m_Children.find(&go);
    return i == s_Current->m_Children.end() ? 0 : int(i->second.size());
}

Kesto::GameObject* TestHierarchy::Child(Kesto::GameObject& go, int index)
{
    return s_Current->m_Children[&go][index];
}
}
