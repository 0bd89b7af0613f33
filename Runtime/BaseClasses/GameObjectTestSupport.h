#pragma once

// Small classes and helpers shared by the object-model tests.
#include <map>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"

namespace TestObjects
{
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
    static std::vector<std::string> journal;
    return journal;
}

class TestComponent : public Kesto::Component
{
public:
    TestComponent(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode) {}
    int GetInstanceClassID() const override { return m_Class; }
    void AwakeAfterLoad(int mode) override
    {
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
    uint32_t GetSupportedMessages() override { return supported; }
    void SupportedMessagesDidChange(int mask) override { Journal().push_back(m_Label + ":mask" + std::to_string(mask)); }

    void Heard(const char* what) { Journal().push_back(m_Label + ":" + what); }

    int m_Class = kTestHandlerClassID;
    std::string m_Label;
    uint32_t supported = 0;
    void (*onAwake)(TestComponent&) = nullptr;
    void (*onMessage)(TestComponent&) = nullptr;
    void (*onDeactivate)(TestComponent&) = nullptr;
};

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
    static Kesto::GameObject* Parent(Kesto::GameObject& go);
    static int ChildCount(Kesto::GameObject& go);
    static Kesto::GameObject* Child(Kesto::GameObject& go, int index);
    static TestHierarchy* s_Current;
    std::map<Kesto::GameObject*, Kesto::GameObject*> m_Parent;
    std::map<Kesto::GameObject*, std::vector<Kesto::GameObject*> > m_Children;
};
}
