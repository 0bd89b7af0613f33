#pragma once

// A native stand-in for script components and script assets (no managed code) behind the
// script component hooks, for tests: script classes are plain records, a script asset names
// one, a script component refers to a script asset by instance id.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"

struct FakeScriptClass
{
    std::string nameSpace;
    std::string name;
    const FakeScriptClass* parent = nullptr;
    std::vector<const FakeScriptClass*> required;   // null entries allowed
};

class FakeMonoScript : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(FakeMonoScript, NamedObject, 115, false)
public:
    FakeMonoScript(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(executionOrder, "m_ExecutionOrder");
    }

    const FakeScriptClass* scriptClass = nullptr;
    int32_t executionOrder = 0;
    int classStatus = 0;
    bool editorScript = false;
    // Binding it destroys the component it is bound to.
    bool destroysOnBind = false;
};

class FakeMonoBehaviour : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(FakeMonoBehaviour, Behaviour, 114, false)
public:
    FakeMonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

    void AwakeAfterLoad(int mode) override;
    void AddToManager() override {}
    void RemoveFromManager() override {}
    // Marks the destruction as begun and, when asked, tries to destroy itself again.
    void WillDestroyComponent() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(target, "target");
        transfer.Transfer(value, "value");
    }

    int32_t script = 0;           // set only through the hooks
    PPtr<Object> target;
    int32_t value = 0;
    bool destroying = false;
    bool destroyAgainWhenDestroyed = false;
};

// Registers Behaviour, MonoBehaviour (114) and MonoScript (115) with the fakes (once).
void RegisterFakeScriptClasses();
// Installs hooks over the fakes; the classes registered for native ClassIDs are given here.
void InstallFakeScriptHooks(const std::vector<std::pair<int, const FakeScriptClass*> >& nativeClasses = {});
void RemoveFakeScriptHooks();

FakeMonoScript& MakeFakeScript(const char* name, const FakeScriptClass& scriptClass, int executionOrder = 0);
// The instance ids of script components in the order they were awoken, with the awake modes.
std::vector<std::pair<int32_t, int> >& FakeScriptAwakes();
