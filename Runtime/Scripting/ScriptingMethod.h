#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptingArguments;

// A managed method as the bridge calls it; made only by the method factory.
struct ScriptingMethod
{
    // Compiled code called instead of the runtime's invoke: (this, exception out, arguments).
    typedef MonoObject* (*DirectEntry)(MonoObject* self, MonoException** exception, void** arguments);

    // An instance method without arguments or result called through the runtime's unmanaged
    // thunk: (this, exception out).
    typedef void (*VoidThunk)(MonoObject* self, MonoException** exception);

    MonoMethod* monoMethod = nullptr;
    DirectEntry directEntry = nullptr;
    bool isInstance = false;
    // From the signature, read once: the parameter count, and whether the result is void.
    int parameterCount = 0;
    bool returnsVoid = false;
    // Made on the first call that can take it (CallWithoutArguments).
    VoidThunk voidThunk = nullptr;

    // Calls the method; the exception out receives a raised managed exception (null otherwise).
    MonoObject* Invoke(MonoObject* object, ScriptingArguments& arguments, MonoException** exception) const;
    // The same for a call without arguments (parameterCount 0): an instance method with a void
    // result goes through its thunk, far cheaper than the runtime's invoke; any other the invoke.
    MonoObject* CallWithoutArguments(MonoObject* object, MonoException** exception);
};
