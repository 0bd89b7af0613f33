#pragma once

#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Scripting/IScriptingTypeProvider.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Services of the player and the script components that the assembly reload needs; each may
// be left null. The counts and class names default to the object model's own.
struct MonoManagerHooks
{
    // Drain the preload manager's queue and stop its loading thread.
    void (*stopPreloading)() = nullptr;
    // Drop the managed instance of every script behaviour (before the wrappers are released).
    void (*releaseScriptInstances)() = nullptr;
    // Number of live objects derived from the class.
    int (*countObjectsDerivedFrom)(int classID) = nullptr;
    // The engine classes: their count and the name of each ClassID ("" when none).
    int (*engineClassCount)() = nullptr;
    const char* (*engineClassName)(int classID) = nullptr;
    // Fill the common scripting classes after a load, and clear them.
    void (*fillCommonScriptingClasses)() = nullptr;
    void (*clearCommonScriptingClasses)() = nullptr;
};
void SetMonoManagerHooks(const MonoManagerHooks& hooks);
const MonoManagerHooks& GetMonoManagerHooks();

// The scripting manager of the embedded runtime, a global manager at ManagerIndex 5: owns the
// script assemblies and the runtime's vtables of the engine classes; the runtime-neutral tables
// are its base's.
class MonoManager : public ScriptingManager, public IScriptingTypeProvider
{
    KESTO_DECLARE_OBJECT_CLASS(MonoManager, GlobalGameManager, 116, false)
public:
    enum
    {
        kEngineAssembly = 0,
        // Never loaded by the player.
        kEditorAssembly = 1,
    };
    enum ReloadResult
    {
        kReloadSucceeded = 0,
        kReloadSomeAssembliesFailed = 1,
        kReloadEngineAssemblyMissing = 2,
    };
    typedef dynamic_array<bool> AssemblyMask;

    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Loads the assemblies that the player can have: the engine one always, index 1 never,
    // others when their file exists.
    void AwakeAfterLoad(int mode) override;
    AssemblyMask GetAvailableAssemblies() const;
    int ReloadAssembly(const AssemblyMask& requested);

    // A class of namespace "KestoEngine" in the engine assembly, or null ("Mono Class %s
    // couldn't be found! ..." unless quiet).
    MonoClass* GetEngineClass(const char* name, bool quiet = false);
    // The core library first, then each loaded image in assembly order.
    MonoClass* FindClass(const char* nameSpace, const char* name) override;
    ScriptingTypePtr ProduceType(ScriptingClassPtr klass) override { return klass; }
    void ReleaseType(ScriptingTypePtr) override {}

    int GetAssemblyIndexFromName(const EngineString& name) const;
    int GetAssemblyIndex(MonoImage* image) const;
    MonoClass* GetClassFromAssembly(const char* className, const char* nameSpace, const EngineString& assemblyName);
    MonoImage* GetEngineImage() const;
    MonoImage* GetAssemblyImage(int index) const;
    // "Managed" joined with the assembly's file name, relative to the application folder.
    EngineString GetAssemblyPath(int index) const;

    dynamic_array<EngineString>& GetAssemblyNames() { return m_AssemblyNames; }

    // The runtime vtable of the managed class that stands for each native class, by ClassID.
    MonoVTable* ClassIDToVTable(int classID) const;
    // The base's tables, then the vtables.
    void BuildClassIDTables() override;
    virtual void RebuildCommonScriptingClasses();

protected:
    int GetEngineClassIDCount() const override;
    const char* GetEngineClassName(int classID) const override;
    ScriptingClassPtr FindEngineClassQuiet(const char* name) override { return GetEngineClass(name, true); }

private:
    bool LoadAssemblies(const AssemblyMask& requested);
    void ClearClassTables();

    dynamic_array<MonoImage*> m_AssemblyImages;
    dynamic_array<EngineString> m_AssemblyNames;
    dynamic_array<MonoVTable*> m_ClassIDToVTable;
};

void RegisterClass_MonoManager();

MonoManager& GetMonoManager();
// null before the manager exists: scripting is not set up then.
MonoManager* GetMonoManagerPtr();

// A static method by class name in "KestoEngine", then "KestoEditor", then
// "KestoEditorInternal"; any parameter count.
MonoMethod* FindEngineStaticMethod(const char* className, const char* methodName);
// A new managed object of the class that stands for the native class; constructor not run.
MonoObject* NewScriptingObjectForClassID(int classID);
// A class of the engine assembly other than MonoBehaviour and its subclasses.
bool IsNativeEngineClass(MonoClass* klass);
