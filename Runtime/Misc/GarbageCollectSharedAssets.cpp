#include "Runtime/Misc/GarbageCollectSharedAssets.h"

namespace
{
GarbageCollectorScriptingHooks s_ScriptingHooks = {};
}

void SetGarbageCollectorScriptingHooks(const GarbageCollectorScriptingHooks& hooks)
{
    s_ScriptingHooks = hooks;
}

const GarbageCollectorScriptingHooks& GetGarbageCollectorScriptingHooks()
{
    return s_ScriptingHooks;
}

void UnloadUnusedAssets() {}
