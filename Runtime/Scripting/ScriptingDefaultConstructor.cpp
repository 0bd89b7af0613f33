#include "Runtime/Scripting/ScriptingDefaultConstructor.h"

#include <cstring>
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Utilities/LogAssert.h"

void InvokeDefaultConstructor(MonoObject* object, MonoException** exception)
{
    if (object == nullptr)
    {
        *exception = nullptr;
        return;
    }
    MonoClass* klass = mono_object_get_class(object);
    void* iterator = nullptr;
    MonoMethod* constructor = nullptr;
    MonoRuntimeCallScope unsafeState;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (strcmp(mono_method_get_name(method), ".ctor") == 0 && mono_signature_get_param_count(mono_method_signature(method)) == 0)
        {
            constructor = method;
            break;
        }
    }
    if (constructor == nullptr)
    {
        *exception = nullptr;
        return;
    }
    if (!IsScriptingThreadAttached())
    {
        KESTO_LOG_AT("Thread is not attached to scripting runtime", kLogModeThreadNotAttached, 0);
        return;
    }
    MonoObject* raised = nullptr;
    mono_runtime_invoke(constructor, object, nullptr, &raised);
    *exception = (MonoException*)raised;
}

void RunDefaultConstructor(MonoObject* object)
{
    if (object == nullptr)
        return;
    MonoException* exception = nullptr;
    InvokeDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}
