#pragma once

#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Scripting/IScriptingTypeProvider.h"
#include "Runtime/Scripting/ScriptingMethodTable.h"
#include "Runtime/Scripting/ScriptingTypeTable.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Services of the object model and the player that the assembly reload needs; each may be
// left null.
struct MonoManagerHooks
{
    // Drain the preload manager's queue and stop its loading thread.
    void (*stopPreloading)() = nullptr;
    // Drop every managed instance of script behaviours and every managed wrapper of engine objects.
    void (*releaseManagedWrappers)() = nullptr;
    // Number of live objects derived from the class.
    int (*countObjectsDerivedFrom)(int classID) = nullptr;
    // The registered engine classes: their count and the name of each ClassID ("" when none).
    int (*engineClassCount)() = nullptr;
    const char* (*engineClassName)(int classID) = nullptr;
    // Fill the common scripting classes after a load, and clear them.
    void (*fillCommonScriptingClasses)() = nullptr;
    void (*clearCommonScriptingClasses)() = nullptr;
};
void SetMonoManagerHooks(const MonoManagerHooks& hooks);
const MonoManagerHooks& GetMonoManagerHooks();

// The scripting manager of the embedded runtime: owns the script assemblies, the class tables
// after a load, and the method and type caches.
class MonoManager : public IScriptingTypeProvider
{
public:
    enum { kClassID = 116 };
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

    MonoManager();
    ~MonoManager() override;

    // Loads the assemblies that the player can have: the engine one always, index 1 never,
    // others when their file exists.
    void AwakeAfterLoad(int mode);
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
    ScriptingMethodTable& GetScriptingMethodTable() { return m_MethodTable; }
    ScriptingTypeTable& GetScriptingTypeTable() { return m_TypeTable; }

    // The managed class that stands for each native class, by ClassID.
    MonoClass* ClassIDToScriptingClass(int classID) const;
    MonoVTable* ClassIDToVTable(int classID) const;
    virtual void BuildClassIDTables();
    virtual void RebuildCommonScriptingClasses();

private:
    bool LoadAssemblies(const AssemblyMask& requested);
    void ClearClassTables();

    ScriptingMethodFactory_Mono m_MethodFactory;
    ScriptingTypeTable m_TypeTable;
    ScriptingMethodTable m_MethodTable;
    dynamic_array<MonoImage*> m_AssemblyImages;
    dynamic_array<EngineString> m_AssemblyNames;
    dynamic_array<MonoClass*> m_ClassIDToClass;
    dynamic_array<MonoVTable*> m_ClassIDToVTable;
};

MonoManager& GetMonoManager();
// null before the manager exists: scripting is not set up then.
MonoManager* GetMonoManagerPtr();
// The current manager's method table, or null.
ScriptingMethodTable* GetScriptingMethodTable();

// A static method by class name in "KestoEngine", then "KestoEditor", then
// "KestoEditorInternal"; any parameter count.
MonoMethod* FindEngineStaticMethod(const char* className, const char* methodName);
// A new managed object of the class that stands for the native class; constructor not run.
MonoObject* NewScriptingObjectForClassID(int classID);
// A class of the engine assembly other than MonoBehaviour and its subclasses.
bool IsNativeEngineClass(MonoClass* klass);
