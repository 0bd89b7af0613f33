#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

// Turns runtime methods into ScriptingMethod records for the method table.
class IScriptingMethodFactory
{
public:
    virtual ~IScriptingMethodFactory() {}
    // The record of the first own method of the class with that name that passes the flags.
    virtual ScriptingMethodPtr Produce(ScriptingClassPtr klass, const char* name, int flags) = 0;
    virtual ScriptingMethodPtr Produce(BackendMethod method) = 0;
    virtual void Release(ScriptingMethodPtr method) = 0;
};
