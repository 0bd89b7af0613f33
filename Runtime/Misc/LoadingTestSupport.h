#pragma once

// Engine set-up, small object classes and child-process helpers for the loading tests.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// An asset with references (a material, say).
class TestAsset : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(TestAsset, NamedObject, 16, false)
public:
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_References);
    }
    std::vector<PPtr<Object> > m_References;
};

// Takes the texture class's place: kept out of the dependency walk, so its reference is never
// followed.
class TestTexture : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(TestTexture, NamedObject, 28, false)
public:
    TestTexture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Reference);
    }
    PPtr<Object> m_Reference;
};

// A component with a material and a lightmap index; records OnLevelWasLoaded.
class TestRenderer : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(TestRenderer, Kesto::Component, 19, false)
public:
    TestRenderer(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Material);
        TRANSFER(m_LightmapIndex);
    }
    PPtr<Object> m_Material;
    int32_t m_LightmapIndex = 255;
    std::vector<int> m_LevelsLoaded;
};

// Takes the script behaviour's place.
class TestBehaviour : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(TestBehaviour, Behaviour, 114, false)
public:
    TestBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Script);
    }
    PPtr<Object> m_Script;
    std::vector<int> m_LightmapShifts; // "ShiftLightmapIndex" offsets received
};

// Registers the engine with the test classes, the message tables and (when folder is not empty)
// the persistent manager over that data folder. Once per process.
void SetUpLoadingTestEngine(const std::string& dataFolder);

// A folder under the test temp folder; Make creates it empty. Re-executed children run the test
// body again, so only the child that writes the files should make it.
std::string TestDataFolderPath(const std::string& name);
std::string MakeTestDataFolder(const std::string& name);

template<class T>
T* NewLoadingTestObject()
{
    return static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
}

// A game object with a transform (and the given components), awake and active.
Kesto::GameObject& NewTestGameObject(const char* name);
template<class T>
T& AddTestComponent(Kesto::GameObject& gameObject)
{
    T* component = NewLoadingTestObject<T>();
    gameObject.AddComponentInternal(component);
    return *component;
}
void SetTestParent(Kesto::GameObject& child, Kesto::GameObject& parent);

// Writes the objects as a serialized file of the data folder (each given its place there first).
struct TestFileObject
{
    Object* object;
    int32_t localID;
};
bool WriteTestDataFile(const std::string& folder, const std::string& name, const std::vector<TestFileObject>& objects);

// What the console printed while it lives.
class ConsoleLines
{
public:
    ConsoleLines();
    ~ConsoleLines();
    const std::string& text() const;
};

// Runs body in a fresh re-executed child process; the test fails when any check inside fails.
#define KESTO_IN_CHILD(body) \
    do { \
        GTEST_FLAG_SET(death_test_style, "threadsafe"); \
        EXPECT_EXIT({ InstallChildFailureReporter(); body; ExitChild(); }, ::testing::ExitedWithCode(0), ""); \
    } while (0)
void InstallChildFailureReporter();
[[noreturn]] void ExitChild();
