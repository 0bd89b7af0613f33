#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

// Finds classes for the type table.
class IScriptingTypeProvider
{
public:
    virtual ~IScriptingTypeProvider() {}
    virtual ScriptingClassPtr FindClass(const char* nameSpace, const char* name) = 0;
    virtual ScriptingTypePtr ProduceType(ScriptingClassPtr klass) = 0;
    virtual void ReleaseType(ScriptingTypePtr type) = 0;
};
