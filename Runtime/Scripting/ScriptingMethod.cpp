/*
 * Calls a managed method through its direct entry when it has one, otherwise through the runtime's
 * invoke or, for simple instance methods, a thunk made on first use.
 */
#include "Runtime/Scripting/ScriptingMethod.h"

#include "Runtime/Scripting/ScriptingArguments.h"

MonoObject* ScriptingMethod::Invoke(MonoObject* object, ScriptingArguments& arguments, MonoException** exception) const
{
    *exception = nullptr;
    if (directEntry != nullptr)
        return directEntry(object, exception, arguments.GetArguments());
    MonoObject* raised = nullptr;
    MonoObject* result = mono_runtime_invoke(monoMethod, object, arguments.GetArguments(), &raised);
    *exception = (MonoException*)raised;
    // A raised exception discards the result, so this path never returns both.
    return raised != nullptr ? nullptr : result;
}

MonoObject* ScriptingMethod::CallWithoutArguments(MonoObject* object, MonoException** exception)
{
    // A null object takes the invoke path; the thunk is kept for calls that have an instance.
    if (directEntry == nullptr && isInstance && returnsVoid && parameterCount == 0 && object != nullptr)
    {
        if (voidThunk == nullptr)
            voidThunk = reinterpret_cast<VoidThunk>(mono_method_get_unmanaged_thunk(monoMethod));
        *exception = nullptr;
        voidThunk(object, exception);
        return nullptr;
    }
    ScriptingArguments none;
    return Invoke(object, none, exception);
}
