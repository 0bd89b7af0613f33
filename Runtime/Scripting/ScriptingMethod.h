#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptingArguments;

// A managed method as the bridge calls it; made only by the method factory.
struct ScriptingMethod
{
    // Compiled code called instead of the runtime's invoke: (this, exception out, arguments).
    typedef MonoObject* (*DirectEntry)(MonoObject* self, MonoException** exception, void** arguments);

    MonoMethod* monoMethod = nullptr;
    DirectEntry directEntry = nullptr;
    bool isInstance = false;

    // Calls the method; the exception out receives a raised managed exception (null otherwise).
    MonoObject* Invoke(MonoObject* object, ScriptingArguments& arguments, MonoException** exception) const;
};
