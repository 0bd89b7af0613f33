#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

// One log entry for a managed exception, as LogScriptingException hands it to the log.
struct ScriptingExceptionLogEntry
{
    EngineString message;
    EngineString strippedStackTrace;
    EngineString fullStackTrace;
    bool hasStackTrace = false;
    EngineString file;
    int line = -1;
};

// Fills the entry from the exception through the managed StackTraceUtility. False when the
// extraction itself threw; that error is logged and nothing is to be logged for the exception.
bool BuildScriptingExceptionLogEntry(MonoObject* exception, const char* prefix, ScriptingExceptionLogEntry& entry);

// Logs a managed exception as one entry (mode kLogModeScriptException) carrying the script file
// and line, against the engine object on whose behalf the call ran (0 for none). The prefix is
// put directly in front of the message.
void LogScriptingException(MonoObject* exception, int instanceID, const char* prefix);
inline void LogScriptingException(MonoException* exception, int instanceID, const char* prefix)
{
    LogScriptingException((MonoObject*)exception, instanceID, prefix);
}

// The file and line of the frame a log entry points at: the first frame when it lies in the
// project folder or is relative, else the first later relative frame. False when the first
// frame is the answer or no frame carries a location (outputs untouched then).
bool ExtractFileAndLineFromStackTrace(const char* stackTrace, int& line, EngineString& file);
