#include "Runtime/Scripting/LogScriptingException.h"

#include <cstdlib>
#include <cstring>
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/StackTraceUtilityMethods.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

static const char kLocationOpener[] = "(at ";

// One "(at file:line)" location, searched from text; false when it has none.
static bool ParseLocation(const char* text, const char*& colon, EngineString& file, int& line)
{
    const char* opener = strstr(text, kLocationOpener);
    if (opener == nullptr)
        return false;
    const char* fileStart = opener + strlen(kLocationOpener);
    colon = strchr(fileStart, ':');
    if (colon == nullptr)
        return false;
    file.assign(fileStart, colon - fileStart);
    ConvertBackslashesToSlashes(file);
    line = atoi(colon + 1);
    return true;
}

bool ExtractFileAndLineFromStackTrace(const char* stackTrace, int& line, EngineString& file)
{
    if (stackTrace == nullptr)
        return false;
    const char* colon = nullptr;
    EngineString firstFile;
    int firstLine = 0;
    if (!ParseLocation(stackTrace, colon, firstFile, firstLine))
        return false;
    file = firstFile;
    line = firstLine;

    const EngineString& projectFolder = GetApplicationFolder();
    if (firstFile.compare(0, projectFolder.size(), projectFolder) == 0 || !IsAbsolutePath(firstFile))
        return false;

    EngineString laterFile;
    int laterLine = 0;
    while (ParseLocation(colon, colon, laterFile, laterLine))
    {
        if (!IsAbsolutePath(laterFile))
        {
            file = laterFile;
            line = laterLine;
            break;
        }
    }
    return true;
}

bool BuildScriptingExceptionLogEntry(MonoObject* exception, const char* prefix, ScriptingExceptionLogEntry& entry)
{
    entry = ScriptingExceptionLogEntry();
    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;

    MonoMethod* extractor = GetStackTraceUtilityMethods().extractStringFromExceptionInternal;
    if (extractor != nullptr && exception != nullptr && IsScriptingThreadAttached())
    {
        void* arguments[3] = { exception, &message, &stackTrace };
        MonoObject* secondException = nullptr;
        mono_runtime_invoke(extractor, nullptr, arguments, &secondException);
        if (secondException != nullptr)
        {
            EngineString error("Couldn't extract exception string from exception (another exception of class '");
            error += mono_class_get_name(mono_object_get_class(secondException));
            error += "' was thrown while processing the stack trace)";
            ErrorString(error.c_str());
            return false;
        }
    }

    entry.message = ScriptingStringToStdString(message);
    if (prefix != nullptr && prefix[0] != 0)
        entry.message.insert(0, prefix);

    entry.hasStackTrace = stackTrace != nullptr;
    if (entry.hasStackTrace)
        entry.fullStackTrace = ScriptingStringToStdString(stackTrace);
    if (!entry.fullStackTrace.empty())
    {
        CallPostprocessStacktrace(entry.fullStackTrace.c_str(), entry.strippedStackTrace);
        ExtractFileAndLineFromStackTrace(entry.strippedStackTrace.c_str(), entry.line, entry.file);
    }
    return true;
}

void LogScriptingException(MonoObject* exception, int instanceID, const char* prefix)
{
    ScriptingExceptionLogEntry entry;
    if (!BuildScriptingExceptionLogEntry(exception, prefix, entry))
        return;
    LogMessageWithStackTrace(entry.message.c_str(), entry.strippedStackTrace.c_str(),
        entry.hasStackTrace ? entry.fullStackTrace.c_str() : nullptr,
        0, entry.file.c_str(), entry.line, kLogModeScriptException, instanceID, 0);
}
