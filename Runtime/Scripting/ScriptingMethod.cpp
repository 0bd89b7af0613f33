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
    return raised != nullptr ? nullptr : result;
}
