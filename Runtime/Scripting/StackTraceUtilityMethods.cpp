/*
 * Keeps one static set of managed method pointers and calls two of them. Resolving fills the set
 * from an image, clearing empties it, and each call returns quietly while its method is null. Both
 * calls need an attached thread and log an error otherwise.
 */
#include "Runtime/Scripting/StackTraceUtilityMethods.h"

#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

static StackTraceUtilityMethods s_Methods;

const StackTraceUtilityMethods& GetStackTraceUtilityMethods()
{
    return s_Methods;
}

void ResolveStackTraceUtilityMethods(MonoImage* engineImage)
{
    // Emptied before any lookup, so an early return leaves no pointers into a previously loaded
    // image.
    s_Methods = StackTraceUtilityMethods();
    if (engineImage == nullptr)
        return;
    MonoClass* klass = mono_class_from_name(engineImage, "KestoEngine", "StackTraceUtility");
    if (klass == nullptr)
        return;
    // The last argument is the parameter count, which must match the managed signature or the
    // lookup gives null.
    s_Methods.extractStackTrace = mono_class_get_method_from_name(klass, "ExtractStackTrace", 0);
    s_Methods.extractStringFromExceptionInternal = mono_class_get_method_from_name(klass, "ExtractStringFromExceptionInternal", 3);
    s_Methods.postprocessStacktrace = mono_class_get_method_from_name(klass, "PostprocessStacktrace", 2);
    s_Methods.setProjectFolder = mono_class_get_method_from_name(klass, "SetProjectFolder", 1);
}

void ClearStackTraceUtilityMethods()
{
    s_Methods = StackTraceUtilityMethods();
}

void CallPostprocessStacktrace(const char* trace, EngineString& out)
{
    if (s_Methods.postprocessStacktrace == nullptr)
        return;
    if (!IsScriptingThreadAttached())
    {
        KESTO_LOG_AT("Thread is not attached to scripting runtime", kLogModeThreadNotAttached, 0);
        return;
    }
    mono_bool strip = 1;
    // Mono takes a reference argument as the object pointer itself but a value type by address,
    // hence &strip.
    void* arguments[2] = { CreateScriptingStringOrEmpty(trace), &strip };
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(s_Methods.postprocessStacktrace, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return;
    }
    // Reached only when nothing was thrown, which is what keeps out unchanged on failure.
    out = ScriptingStringToStdString((MonoString*)result);
}

void CallSetProjectFolder()
{
    if (s_Methods.setProjectFolder == nullptr)
        return;
    if (!IsScriptingThreadAttached())
    {
        KESTO_LOG_AT("Thread is not attached to scripting runtime", kLogModeThreadNotAttached, 0);
        return;
    }
    EngineString folder = GetApplicationFolder();
    // "/srv/game" becomes "/srv/game/", while "/srv/game/" and an empty folder stay as they are.
    if (!folder.empty() && folder.back() != '/')
        folder += "/";
    void* arguments[1] = { CreateScriptingStringFromStdString(folder) };
    MonoObject* exception = nullptr;
    mono_runtime_invoke(s_Methods.setProjectFolder, nullptr, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}
