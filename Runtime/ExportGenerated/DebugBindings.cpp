/*
 * Carries the managed Debug calls into the engine log. A message is converted to native text,
 * given a mode by its level and, when a log-entry hook is set, a stack trace obtained by calling
 * back into managed code. Exceptions go to LogScriptingException instead. The context object
 * travels as an instance ID in both cases.
 */
#include "Runtime/ExportGenerated/DebugBindings.h"

#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/StackTraceUtilityMethods.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Given as the origin of each Internal_Log entry, whichever script made the call.
// DebugBindingsTests.cpp looks for this path and for "Line: 54" in the console text, so the values
// have to change together.
const char* const kDebugBindingsFile = "Runtime/ExportGenerated/iPhonePlayer-armv7/KestoEngineDebug";
const int kDebugBindingsLine = 54;

// Level 0 a plain entry, 1 a warning, anything else an error.
int ModeForLevel(int level)
{
    // Levels outside 0 and 1 are not rejected: 5 and -1 both end at 0x4100.
    if (level == 0)
        return 0x4400;
    if (level == 1)
        return 0x4200;
    return 0x4100;
}

// The calling script's stack trace, already stripped; empty when it can't be had.
EngineString ExtractCallerStackTrace()
{
    EngineString trace;
    MonoMethod* extract = GetStackTraceUtilityMethods().extractStackTrace;
    // Managed code may only be invoked on a thread attached to the runtime, so a log from any
    // other thread goes out without a trace.
    if (extract == nullptr || !IsScriptingThreadAttached())
        return trace;
    MonoObject* raised = nullptr;
    MonoObject* result = mono_runtime_invoke(extract, nullptr, nullptr, &raised);
    // An exception raised by the extraction is dropped here, so that logging goes on with an empty
    // trace.
    if (raised == nullptr && result != nullptr)
        trace = ScriptingStringToStdString((MonoString*)result);
    return trace;
}

void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    // The converted text is a local because the log call takes plain character pointers, which
    // must stay valid until it returns.
    EngineString text = ScriptingStringToStdString(message);
    // Only the log-entry hook shows the trace, so it is extracted only when one listens.
    EngineString trace;
    if (GetLogEntryHook() != nullptr)
        trace = ExtractCallerStackTrace();
    LogMessageWithStackTrace(text.c_str(), trace.c_str(), nullptr, 0, kDebugBindingsFile, kDebugBindingsLine,
        ModeForLevel(level), GetInstanceIDOfScriptingObject(context), 0);
}

void Debug_Internal_LogException(MonoObject* exception, MonoObject* context)
{
    LogScriptingException(exception, GetInstanceIDOfScriptingObject(context), "");
}

void Debug_INTERNAL_CALL_DrawLine(void*, void*, void*, float, MonoBoolean)
{
}

void Debug_Break()
{
}

void Debug_DebugBreak()
{
}

void Debug_ClearDeveloperConsole()
{
}

MonoBoolean Debug_get_developerConsoleVisible()
{
    return 0;
}

void Debug_set_developerConsoleVisible(MonoBoolean)
{
}

MonoBoolean Debug_get_isDebugBuild()
{
    BuildSettings* settings = GetBuildSettingsPtr();
    // Missing build settings read as not being a debug build.
    return settings != nullptr && settings->isDebugBuild ? 1 : 0;
}

void Debug_OpenConsoleFile()
{
    ErrorString("Opening Console File is not supported on this platform.");
}
} // namespace

bool RegisterDebugBindings()
{
    // Functions that convert strings, run managed code or write to the log use the plain
    // registration; the raw ones take and return plain values only. With ok last, each call is
    // registered even after a failure.
    bool ok = RegisterInternalCall("KestoEngine.Debug::Internal_Log", (const void*)&Debug_Internal_Log);
    ok = RegisterInternalCall("KestoEngine.Debug::Internal_LogException", (const void*)&Debug_Internal_LogException) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Debug::INTERNAL_CALL_DrawLine", (const void*)&Debug_INTERNAL_CALL_DrawLine) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Debug::Break", (const void*)&Debug_Break) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Debug::DebugBreak", (const void*)&Debug_DebugBreak) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Debug::ClearDeveloperConsole", (const void*)&Debug_ClearDeveloperConsole) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Debug::get_developerConsoleVisible", (const void*)&Debug_get_developerConsoleVisible) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Debug::set_developerConsoleVisible", (const void*)&Debug_set_developerConsoleVisible) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Debug::get_isDebugBuild", (const void*)&Debug_get_isDebugBuild) && ok;
    ok = RegisterInternalCall("KestoEngine.Debug::OpenConsoleFile", (const void*)&Debug_OpenConsoleFile) && ok;
    return ok;
}
