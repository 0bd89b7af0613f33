/*
 * Declares a factory whose two Produce overloads make records that stay allocated until they are
 * handed back to Release.
 */
#pragma once

#include "Runtime/Scripting/IScriptingMethodFactory.h"

// Makes ScriptingMethod records from the runtime's methods.
class ScriptingMethodFactory_Mono : public IScriptingMethodFactory
{
public:
    ScriptingMethodPtr Produce(ScriptingClassPtr klass, const char* name, int flags) override;
    ScriptingMethodPtr Produce(BackendMethod method) override;
    void Release(ScriptingMethodPtr method) override;
};
