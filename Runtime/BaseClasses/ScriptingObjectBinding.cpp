/*
 * Keeps one process-wide copy of the binding functions, so the caller's struct may go away after
 * the call; passing null empties the three slots.
 */
#include "Runtime/BaseClasses/ScriptingObjectBinding.h"

namespace
{
    ScriptingObjectBindingFunctions s_Functions = { nullptr, nullptr, nullptr };
}

void SetScriptingObjectBindingFunctions(const ScriptingObjectBindingFunctions* functions)
{
    if (functions)
        s_Functions = *functions;
    else
        s_Functions = ScriptingObjectBindingFunctions { nullptr, nullptr, nullptr };
}

const ScriptingObjectBindingFunctions* GetScriptingObjectBindingFunctions()
{
    return &s_Functions;
}
