#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include <chrono>
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingStaticCalls.h"
#include "Runtime/Scripting/StackTraceUtilityMethods.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
MonoManagerHooks s_Hooks;

// Class ids the reload checks for leftovers of a previous load.
enum { kMonoBehaviourClassID = 114, kMonoScriptClassID = 115 };
// Log mode of the failed-assembly error.
enum { kLogModeAssemblyLoadError = 0x44 };

mono_bool PlatformAssemblyCallback(const char* imageName)
{
    return IsPlatformAssembly(imageName);
}

int CountObjectsDerivedFrom(int classID)
{
    if (s_Hooks.countObjectsDerivedFrom != nullptr)
        return s_Hooks.countObjectsDerivedFrom(classID);
    return Object::IsClassRegistered(classID) ? Object::FindAllDerivedObjects(classID, nullptr, false) : 0;
}

// Every live engine object lets go of its managed wrapper and the wrapper's GC handle.
void ReleaseManagedWrappers()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(0, &objects, false);
    for (Object* object : objects)
    {
        if (object->GetCachedScriptingObject() != nullptr)
            object->SetCachedScriptingObject(nullptr);
    }
}
}

void SetMonoManagerHooks(const MonoManagerHooks& hooks) { s_Hooks = hooks; }
const MonoManagerHooks& GetMonoManagerHooks() { return s_Hooks; }

MonoManager& GetMonoManager() { return *GetMonoManagerPtr(); }

MonoManager* GetMonoManagerPtr()
{
    // The slot may hold a stand-in of the same ClassID in builds without this bridge.
    return dynamic_cast<MonoManager*>(GetManagerPtrByIndex(kMonoManager));
}

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode, this, KESTO_NEW(ScriptingMethodFactory_Mono, kMemMono)()),
      m_AssemblyImages(kMemMono), m_AssemblyNames(kMemMono), m_ClassIDToVTable(kMemMono)
{
    if (s_Hooks.clearCommonScriptingClasses != nullptr)
        s_Hooks.clearCommonScriptingClasses();
}

MonoManager::~MonoManager()
{
    // The stack-trace methods belong to the engine assembly this manager loaded.
    if (GetEngineImage() != nullptr)
        ClearStackTraceUtilityMethods();
    GetScriptingMethodTable().Clear();
}

int MonoManager::GetEngineClassIDCount() const
{
    return s_Hooks.engineClassCount != nullptr ? s_Hooks.engineClassCount() : ScriptingManager::GetEngineClassIDCount();
}

const char* MonoManager::GetEngineClassName(int classID) const
{
    return s_Hooks.engineClassName != nullptr ? s_Hooks.engineClassName(classID) : ScriptingManager::GetEngineClassName(classID);
}

template<class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Scripts);
    TRANSFER(m_AssemblyNames);
}

KESTO_IMPLEMENT_OBJECT_CLASS(MonoManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(MonoManager, nullptr, nullptr, nullptr)

EngineString MonoManager::GetAssemblyPath(int index) const
{
    if (index < 0 || (size_t)index >= m_AssemblyNames.size())
        return EngineString();
    return AppendPathName("Managed", m_AssemblyNames[index]);
}

MonoManager::AssemblyMask MonoManager::GetAvailableAssemblies() const
{
    AssemblyMask mask(m_AssemblyNames.size(), false);
    if (!mask.empty())
        mask[kEngineAssembly] = true;
    for (size_t i = kEditorAssembly + 1; i < mask.size(); i++)
        mask[i] = IsFileCreated(PathToAbsolutePath(GetAssemblyPath((int)i)));
    return mask;
}

void MonoManager::AwakeAfterLoad(int)
{
    ReloadAssembly(GetAvailableAssemblies());
}

bool MonoManager::LoadAssemblies(const AssemblyMask& requested)
{
    bool loadedAll = true;
    for (size_t i = 0; i < m_AssemblyNames.size(); i++)
    {
        if (i >= requested.size() || !requested[i])
        {
            if (i < m_AssemblyImages.size())
                m_AssemblyImages[i] = nullptr;
            continue;
        }
        if (m_AssemblyImages.size() < i + 1)
            m_AssemblyImages.resize_initialized(i + 1, nullptr);
        m_AssemblyImages[i] = nullptr;

        EngineString relativePath = GetAssemblyPath((int)i);
        EngineString absolutePath = PathToAbsolutePath(relativePath);
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, absolutePath))
            continue;

        MonoImageOpenStatus status = MONO_IMAGE_OK;
        MonoImage* image = mono_image_open_from_data_with_name(&bytes[0], (uint32_t)bytes.size(), true, &status, false, absolutePath.c_str());
        if (status != MONO_IMAGE_OK || image == nullptr)
        {
            PrintConsole("Failed loading assembly %s\n", relativePath.c_str());
            loadedAll = false;
            continue;
        }

        PrintConsole("Loading %s into Kesto Child Domain\n", absolutePath.c_str());
        MonoAssembly* assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, false);
        if (status != MONO_IMAGE_OK || assembly == nullptr)
        {
            PrintConsole("Failed loading assembly '%s'\n", relativePath.c_str());
            loadedAll = false;
            continue;
        }
        m_AssemblyImages[i] = mono_assembly_get_image(assembly);
    }

    CallStaticMethodByClassName("UnhandledExceptionHandler", "RegisterUECatcher", nullptr);
    return loadedAll;
}

void MonoManager::ClearClassTables()
{
    for (MonoImage*& image : m_AssemblyImages)
        image = nullptr;
    ClearClassIDTables();
    m_ClassIDToVTable.clear_dealloc();
    ClearStackTraceUtilityMethods();
    if (s_Hooks.clearCommonScriptingClasses != nullptr)
        s_Hooks.clearCommonScriptingClasses();
}

int MonoManager::ReloadAssembly(const AssemblyMask& requested)
{
    PrintConsole("Begin MonoManager ReloadAssembly\n");
    if (s_Hooks.stopPreloading != nullptr)
        s_Hooks.stopPreloading();
    auto start = std::chrono::steady_clock::now();

    if (!m_AssemblyImages.empty())
        ErrorString("Reload Assembly may not be called multiple times in the player");

    if (s_Hooks.releaseScriptInstances != nullptr)
        s_Hooks.releaseScriptInstances();
    ReleaseManagedWrappers();

    if (s_Hooks.clearCommonScriptingClasses != nullptr)
        s_Hooks.clearCommonScriptingClasses();
    ClearStackTraceUtilityMethods();
    GetScriptingMethodTable().Clear();
    GetScriptingTypeTable().Clear();

    // Every assembly comes from the application's own data folder, so the security and
    // verifier modes stay off (the runtime's default). Code loaded from elsewhere at run time
    // must be verified by its loader first.
    mono_security_set_core_clr_platform_callback(PlatformAssemblyCallback);

    LoadAssemblies(requested);

    bool failed = false;
    for (size_t i = 0; i < m_AssemblyNames.size() && i < requested.size(); i++)
    {
        if (!requested[i] || (i < m_AssemblyImages.size() && m_AssemblyImages[i] != nullptr))
            continue;
        EngineString message = "Loading script assembly \"" + GetAssemblyPath((int)i) + "\" failed!";
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeAssemblyLoadError, 0, GetInstanceID());
        failed = true;
    }

    mono_gc_collect(mono_gc_max_generation());

    if (!m_AssemblyImages.empty() && m_AssemblyImages[kEngineAssembly] != nullptr)
    {
        BuildClassIDTables();
        RebuildCommonScriptingClasses();
        if (CountObjectsDerivedFrom(kMonoBehaviourClassID) != 0)
            ErrorString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
        if (CountObjectsDerivedFrom(kMonoScriptClassID) != 0)
            ErrorString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        PrintConsole("- Completed reload, in %6.3f seconds\n", elapsed.count());
        return failed ? kReloadSomeAssembliesFailed : kReloadSucceeded;
    }

    ClearClassTables();
    return kReloadEngineAssemblyMissing;
}

MonoImage* MonoManager::GetAssemblyImage(int index) const
{
    if (index < 0 || (size_t)index >= m_AssemblyImages.size())
        return nullptr;
    return m_AssemblyImages[index];
}

MonoImage* MonoManager::GetEngineImage() const
{
    return GetAssemblyImage(kEngineAssembly);
}

MonoClass* MonoManager::GetEngineClass(const char* name, bool quiet)
{
    MonoImage* image = GetEngineImage();
    MonoClass* klass = image != nullptr && name != nullptr ? mono_class_from_name(image, "KestoEngine", name) : nullptr;
    if (klass == nullptr && !quiet)
    {
        EngineString message = FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!", name != nullptr ? name : "");
        ErrorString(message.c_str());
    }
    return klass;
}

MonoClass* MonoManager::FindClass(const char* nameSpace, const char* name)
{
    if (name == nullptr)
        return nullptr;
    const char* ns = nameSpace != nullptr ? nameSpace : "";
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), ns, name))
        return klass;
    for (MonoImage* image : m_AssemblyImages)
    {
        if (image == nullptr)
            continue;
        if (MonoClass* klass = mono_class_from_name(image, ns, name))
            return klass;
    }
    return nullptr;
}

int MonoManager::GetAssemblyIndexFromName(const EngineString& name) const
{
    for (size_t i = 0; i < m_AssemblyNames.size(); i++)
    {
        if (m_AssemblyNames[i] == name)
            return (int)i;
    }
    return -1;
}

int MonoManager::GetAssemblyIndex(MonoImage* image) const
{
    for (size_t i = 0; i < m_AssemblyImages.size(); i++)
    {
        if (m_AssemblyImages[i] == image)
            return (int)i;
    }
    return -1;
}

MonoClass* MonoManager::GetClassFromAssembly(const char* className, const char* nameSpace, const EngineString& assemblyName)
{
    MonoImage* image = nullptr;
    int index = GetAssemblyIndexFromName(assemblyName);
    if (index >= 0)
    {
        image = GetAssemblyImage(index);
    }
    else
    {
        MonoAssemblyName* parsed = mono_assembly_name_new(assemblyName.c_str());
        if (parsed != nullptr)
        {
            MonoAssembly* assembly = mono_assembly_loaded(parsed);
            image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
            mono_assembly_name_free(parsed);
        }
    }
    if (image == nullptr || className == nullptr)
        return nullptr;
    return mono_class_from_name(image, nameSpace != nullptr ? nameSpace : "", className);
}

MonoVTable* MonoManager::ClassIDToVTable(int classID) const
{
    if (classID < 0 || (size_t)classID >= m_ClassIDToVTable.size())
        return nullptr;
    return m_ClassIDToVTable[classID];
}

void MonoManager::BuildClassIDTables()
{
    ScriptingManager::BuildClassIDTables();
    m_ClassIDToVTable.clear_dealloc();
    m_ClassIDToVTable.resize_initialized(GetClassIDTableSize(), nullptr);
    for (size_t classID = 0; classID < m_ClassIDToVTable.size(); classID++)
    {
        if (MonoClass* klass = GetScriptingClassForClassID((int)classID))
            m_ClassIDToVTable[classID] = mono_class_vtable(mono_domain_get(), klass);
    }
}

void MonoManager::RebuildCommonScriptingClasses()
{
    ResolveStackTraceUtilityMethods(GetEngineImage());
    if (s_Hooks.fillCommonScriptingClasses != nullptr)
        s_Hooks.fillCommonScriptingClasses();
    CallSetProjectFolder();
}

MonoMethod* FindEngineStaticMethod(const char* className, const char* methodName)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || className == nullptr || methodName == nullptr)
        return nullptr;
    static const char* const kNamespaces[] = { "KestoEngine", "KestoEditor", "KestoEditorInternal" };
    for (const char* nameSpace : kNamespaces)
    {
        if (MonoClass* klass = manager->FindClass(nameSpace, className))
            return mono_class_get_method_from_name(klass, methodName, -1);
    }
    return nullptr;
}

MonoObject* NewScriptingObjectForClassID(int classID)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoVTable* vtable = manager != nullptr ? manager->ClassIDToVTable(classID) : nullptr;
    MonoRuntimeCallScope unsafeState;
    return vtable != nullptr ? mono_object_new_specific(vtable) : nullptr;
}

bool IsNativeEngineClass(MonoClass* klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || klass == nullptr || manager->GetEngineImage() == nullptr)
        return false;
    if (mono_class_get_image(klass) != manager->GetEngineImage())
        return false;
    MonoClass* monoBehaviour = manager->GetEngineClass("MonoBehaviour", true);
    return monoBehaviour == nullptr || (klass != monoBehaviour && !mono_class_is_subclass_of(klass, monoBehaviour, false));
}

// The counts and class names default to the object model's own: only entries whose default
// does nothing are listed.
namespace
{
    void ListMonoManagerHooksAtDefault(dynamic_array<const char*>& out)
    {
        const MonoManagerHooks defaults;
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, stopPreloading);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, releaseScriptInstances);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, fillCommonScriptingClasses);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, clearCommonScriptingClasses);
    }
    KESTO_REGISTER_HOOK_TABLE(MonoManagerHooks, ListMonoManagerHooksAtDefault);
}
