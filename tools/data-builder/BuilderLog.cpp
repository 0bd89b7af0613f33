/*
 * Holds one log file open for the process and writes entries to it from two sources: the engine's
 * log hook, set between StartContentLog and StopContentLog, and BuilderWarning. While no file is
 * open, WriteEntry drops the entry.
 */
#include "tools/data-builder/BuilderLog.h"

#include <cstdio>
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    FILE* s_Log = nullptr;

    void WriteEntry(const char* prefix, const char* message)
    {
        if (s_Log == nullptr)
            return;
        fprintf(s_Log, "%s%s\n", prefix, message != nullptr ? message : "");
        // Flushed at each entry, so the log reaches up to the last one if the build dies.
        fflush(s_Log);
    }

    void ContentLogEntry(const char* message, const char*, LogType type)
    {
        switch (type)
        {
            case kLogTypeLog: WriteEntry("", message); break;
            case kLogTypeWarning: WriteEntry("warning: ", message); break;
            // Every other log type counts as an error.
            default: WriteEntry("error: ", message); break;
        }
    }
}

bool OpenBuilderLog(const std::string& path)
{
    if (s_Log != nullptr)
        fclose(s_Log);
    s_Log = fopen(path.c_str(), "w");
    return s_Log != nullptr;
}

void StartContentLog()
{
    SetLogEntryHook(&ContentLogEntry, false);
}

void StopContentLog()
{
    SetLogEntryHook(nullptr, false);
}

void BuilderWarning(const std::string& message)
{
    fprintf(stderr, "KestoDataBuilder: warning: %s\n", message.c_str());
    WriteEntry("KestoDataBuilder: warning: ", message.c_str());
}
