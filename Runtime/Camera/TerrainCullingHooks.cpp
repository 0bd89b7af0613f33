/*
 * Holds one shared table of terrain culling callbacks: cullAllTerrains is null until a set call
 * replaces the whole table, and a registered lister compares it with an all-zero table.
 */
#include "Runtime/Camera/TerrainCullingHooks.h"

#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
    TerrainCullingHooks s_Hooks = {};

    void ListTerrainCullingHooksAtDefault(dynamic_array<const char*>& out)
    {
        const TerrainCullingHooks defaults = {};
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, cullAllTerrains);
    }
    KESTO_REGISTER_HOOK_TABLE(TerrainCullingHooks, ListTerrainCullingHooksAtDefault);
}

void SetTerrainCullingHooks(const TerrainCullingHooks& hooks)
{
    s_Hooks = hooks;
}

const TerrainCullingHooks& GetTerrainCullingHooks()
{
    return s_Hooks;
}
