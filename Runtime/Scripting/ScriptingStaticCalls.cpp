#include "Runtime/Scripting/ScriptingStaticCalls.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

MonoObject* InvokeStaticScriptingMethod(MonoMethod* method, void** arguments, MonoException** exception)
{
    *exception = nullptr;
    if (!IsScriptingThreadAttached())
    {
        KESTO_LOG_AT("Thread is not attached to scripting runtime", kLogModeThreadNotAttached, 0);
        return nullptr;
    }
    MonoObject* raised = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &raised);
    if (raised == nullptr)
        return result;
    *exception = (MonoException*)raised;
    LogScriptingException(raised, 0, "");
    return nullptr;
}

MonoObject* CallStaticMethodOfClass(MonoClass* klass, const char* methodName, void** arguments)
{
    MonoMethod* method = klass != nullptr && methodName != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr)
    {
        EngineString message = FormatString("Couldn't call method %s in class %s because it wasn't found.",
            methodName != nullptr ? methodName : "", klass != nullptr ? mono_class_get_name(klass) : "");
        ErrorString(message.c_str());
        return nullptr;
    }
    MonoException* exception = nullptr;
    return InvokeStaticScriptingMethod(method, arguments, &exception);
}

MonoObject* CallStaticMethodByClassName(const char* className, const char* methodName, void** arguments)
{
    MonoMethod* method = FindEngineStaticMethod(className, methodName);
    if (method == nullptr)
    {
        EngineString message = FormatString("Couldn't call method %s because the class %s couldn't be found.",
            methodName != nullptr ? methodName : "", className != nullptr ? className : "");
        ErrorString(message.c_str());
        return nullptr;
    }
    MonoException* exception = nullptr;
    return InvokeStaticScriptingMethod(method, arguments, &exception);
}
