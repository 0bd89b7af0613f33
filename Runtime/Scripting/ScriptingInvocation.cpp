#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingMethodFlags.h"
#include "Runtime/Scripting/ScriptingMethodTable.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs()
    : ScriptingInvocationNoArgs(nullptr)
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(ScriptingMethodPtr method_)
    : method(method_), object(nullptr), objectInstanceIDContextForException(0), classContext(nullptr),
      logException(true), lastException(nullptr)
{
}

MonoObject* ScriptingInvocationNoArgs::InvokeWithArguments(ScriptingArguments& arguments, MonoException** exception)
{
    *exception = nullptr;
    if (method == nullptr)
        return nullptr;
    if (!IsScriptingThreadAttached())
    {
        KESTO_LOG_AT("Thread is not attached to scripting runtime", kLogModeThreadNotAttached, objectInstanceIDContextForException);
        return nullptr;
    }
    MonoObject* result = method->Invoke(object, arguments, exception);
    if (*exception == nullptr)
        return result;
    lastException = *exception;
    if (logException)
        LogScriptingException(*exception, objectInstanceIDContextForException, "");
    return nullptr;
}

MonoObject* ScriptingInvocationNoArgs::Invoke(MonoException** exception)
{
    ScriptingArguments none;
    return InvokeWithArguments(none, exception);
}

MonoObject* ScriptingInvocationNoArgs::InvokeSimple()
{
    MonoException* exception = nullptr;
    return Invoke(&exception);
}

bool ScriptingInvocationNoArgs::Check()
{
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return false;
    }
    if (method->isInstance && object == nullptr)
    {
        EngineString message = FormatString("Failed to call instance function %s because the no object was provided", ScriptingMethodGetName(method));
        ErrorStringWithInstanceID(message.c_str(), objectInstanceIDContextForException);
        return false;
    }
    if (!method->isInstance && object != nullptr)
    {
        EngineString message = FormatString("Failed to call static function %s because an object was provided", ScriptingMethodGetName(method));
        ErrorStringWithInstanceID(message.c_str(), objectInstanceIDContextForException);
        return false;
    }
    return true;
}

static ScriptingMethodPtr LookUpMethod(const char* nameSpace, const char* className, const char* methodName)
{
    ScriptingMethodTable* table = GetScriptingMethodTable();
    return table != nullptr ? table->GetMethod(nameSpace, className, methodName, kScriptingMethodAny) : nullptr;
}

static ScriptingMethodPtr LookUpMethod(MonoClass* klass, const char* methodName)
{
    ScriptingMethodTable* table = GetScriptingMethodTable();
    return table != nullptr ? table->GetMethodOfClass(klass, methodName, kScriptingMethodAny) : nullptr;
}

ScriptingInvocation::ScriptingInvocation() {}
ScriptingInvocation::ScriptingInvocation(ScriptingMethodPtr method_) : ScriptingInvocationNoArgs(method_) {}

ScriptingInvocation::ScriptingInvocation(const char* nameSpace, const char* className, const char* methodName)
    : ScriptingInvocationNoArgs(LookUpMethod(nameSpace, className, methodName))
{
}

ScriptingInvocation::ScriptingInvocation(MonoClass* klass, const char* methodName)
    : ScriptingInvocationNoArgs(LookUpMethod(klass, methodName))
{
}

MonoObject* ScriptingInvocation::Invoke(MonoException** exception)
{
    return InvokeWithArguments(arguments, exception);
}

bool ScriptingInvocation::Check()
{
    return ScriptingInvocationNoArgs::Check() && arguments.MatchesSignature(method);
}

MonoObject* InvokeChecked(ScriptingInvocationNoArgs& invocation)
{
    if (!invocation.Check())
        return nullptr;
    return invocation.InvokeSimple();
}

bool InvokeReturningBool(ScriptingInvocationNoArgs& invocation, MonoException** exception)
{
    MonoObject* result = invocation.Invoke(exception);
    if (*exception != nullptr || result == nullptr)
        return false;
    if (invocation.method != nullptr && invocation.method->directEntry != nullptr)
        return true;
    MonoClass* klass = mono_object_get_class(result);
    if (mono_type_get_type(mono_class_get_type(klass)) != MONO_TYPE_BOOLEAN)
        return false;
    return *(const uint8_t*)mono_object_unbox(result) != 0;
}

void AdjustInvocationArguments(ScriptingInvocation& invocation)
{
    invocation.arguments.AdjustArgumentCount(invocation.method);
}
