#pragma once

// Filters for method lookups; 0 selects any method.
enum ScriptingMethodFlags : int
{
    kScriptingMethodAny = 0,
    kScriptingMethodInstanceOnly = 1,
    kScriptingMethodStaticOnly = 2,
    kScriptingMethodNoParameters = 4,
    // Filters nothing: a search stops at the named class instead of going on to its bases.
    kScriptingMethodDeclaredOnly = 8,
};

inline bool ScriptingMethodPassesFlags(bool isInstance, int parameterCount, int flags)
{
    if ((flags & kScriptingMethodStaticOnly) && isInstance)
        return false;
    if ((flags & kScriptingMethodInstanceOnly) && !isInstance)
        return false;
    if ((flags & kScriptingMethodNoParameters) && parameterCount > 0)
        return false;
    return true;
}
