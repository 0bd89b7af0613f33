/*
 * Turns the stored class, namespace and assembly names into a resolved class and its method cache.
 * The names come from serialized data, SetNames or Init, and none of these resolves anything:
 * Rebuild does, and it replaces the cache. The two awake functions decide on which thread that
 * happens. The script holds one reference to its cache and gives it up on a rebuild and on
 * destruction.
 */
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Mono/MonoScriptManager.h"

MonoScript::MonoScript(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ExecutionOrder(0), m_PropertiesHash(0), m_ScriptCache(nullptr), m_IsEditorScript(false)
{
}

MonoScript::~MonoScript()
{
    ReleaseCache();
}

void MonoScript::ReleaseCache()
{
    // Gives up this script's reference only; the cache lives on while another holder has retained
    // it. The pointer is cleared so that a second call does nothing.
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
    m_ScriptCache = nullptr;
}

void MonoScript::Init(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return;
    m_ClassName = mono_class_get_name(klass);
    m_Namespace = mono_class_get_namespace(klass);
    m_PropertiesHash = 0;
    m_IsEditorScript = false;
    MonoAssembly* assembly = mono_image_get_assembly(mono_class_get_image(klass));
    MonoAssemblyName* name = assembly != nullptr ? mono_assembly_get_name(assembly) : nullptr;
    MonoRuntimeCallScope unsafeState;
    if (char* displayName = name != nullptr ? mono_stringify_assembly_name(name) : nullptr)
    {
        m_AssemblyName = displayName;
        mono_free(displayName);
    }
}

void MonoScript::SetNames(const EngineString& className, const EngineString& nameSpace, const EngineString& assemblyName)
{
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
}

void MonoScript::Rebuild()
{
    MonoManager* manager = GetMonoManagerPtr();
    // A missing manager or an unresolved name gives a null class. CreateMonoScriptCache still
    // returns a cache for that, marked as class not found, so m_ScriptCache is not null after a
    // rebuild.
    ScriptingClassPtr klass = manager != nullptr ? manager->GetClassFromAssembly(m_ClassName.c_str(), m_Namespace.c_str(), m_AssemblyName) : nullptr;
    ReleaseCache();
    m_ScriptCache = CreateMonoScriptCache(klass, m_IsEditorScript, this);
}

EngineString MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

void MonoScript::AwakeAfterLoad(int mode)
{
    // Mode bit 2: the cache was already built on the loading thread (unless that thread could
    // not reach the runtime).
    if ((mode & 2) == 0 || m_ScriptCache == nullptr)
        Rebuild();
}

void MonoScript::AwakeOnLoadingThread()
{
    // A thread that is not attached must not touch managed code: the main thread builds it.
    if (IsScriptingThreadAttached())
        Rebuild();
}

MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass)
{
    MonoScript* script = KESTO_NEW(MonoScript, kMemScriptManager)(kMemScriptManager, kRegisterNow);
    Object::AllocateInstanceID(script);
    script->Reset();
    script->Init(klass);
    RegisterMonoScript(*script);
    // 4 & 2 is 0, so this call rebuilds in any case. The names must be set by now, because Rebuild
    // looks the class up by name and never sees klass.
    script->AwakeAfterLoad(4);
    return script;
}

KESTO_IMPLEMENT_OBJECT_CLASS(MonoScript)
KESTO_IMPLEMENT_CLASS_REGISTRATION(MonoScript, nullptr, nullptr, nullptr)
