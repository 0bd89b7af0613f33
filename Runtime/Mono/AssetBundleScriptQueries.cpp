#include "Runtime/Mono/AssetBundleScriptQueries.h"

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"

bool ObjectIsOfScriptingType(Object* object, const void* type)
{
    if (object == nullptr || type == nullptr)
        return false;
    return ComponentIsOfScriptingType(*object, const_cast<void*>(type));
}

bool FindLoadedScriptHash(const EngineString& className, const EngineString& nameSpace, const EngineString& assemblyName,
    uint32_t& hash)
{
    MonoScript* script = FindMonoScriptByFullName(className.c_str(), nameSpace.c_str(), assemblyName.c_str());
    if (script == nullptr)
        return false;
    hash = script->GetPropertiesHash();
    return true;
}

void InstallAssetBundleScriptQueries()
{
    AssetBundle::SetMatchesTypeFunction(&ObjectIsOfScriptingType);
    AssetBundle::SetFindScriptHashFunction(&FindLoadedScriptHash);
}
