#pragma once

#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// A prepared call of a managed method without arguments: checked before it is made, and a
// raised exception is logged against the engine object on whose behalf it ran.
class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs();
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr method);
    virtual ~ScriptingInvocationNoArgs() {}

    // Clears the exception out, calls, and on an exception keeps it, logs it (when logException)
    // and returns null. Refused with an error on a thread not attached to the runtime.
    virtual MonoObject* Invoke(MonoException** exception);
    // False with an error for no method, an instance method without object, a static one with.
    virtual bool Check();

    MonoObject* InvokeSimple();

    ScriptingMethodPtr method;
    MonoObject* object;
    // Instance id of the engine object the call runs for; goes with a logged exception.
    int objectInstanceIDContextForException;
    MonoClass* classContext;
    bool logException;
    MonoException* lastException;

protected:
    MonoObject* InvokeWithArguments(ScriptingArguments& arguments, MonoException** exception);
};

// A prepared call with up to ten arguments.
class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation();
    explicit ScriptingInvocation(ScriptingMethodPtr method);
    // The method through the scripting manager's method table (any flags); null when not found.
    ScriptingInvocation(const char* nameSpace, const char* className, const char* methodName);
    ScriptingInvocation(MonoClass* klass, const char* methodName);

    MonoObject* Invoke(MonoException** exception) override;
    // The base checks, then the arguments against the method's signature (no message).
    bool Check() override;

    ScriptingArguments& Arguments() { return arguments; }

    ScriptingArguments arguments;
};

// Check, and Invoke only when it passed.
MonoObject* InvokeChecked(ScriptingInvocationNoArgs& invocation);
// True when nothing was raised and the method returned true.
bool InvokeReturningBool(ScriptingInvocationNoArgs& invocation, MonoException** exception);
void AdjustInvocationArguments(ScriptingInvocation& invocation);
