// Interim console log; the full log with hooks and re-entry guard replaces it.
#include "Runtime/Utilities/LogAssert.h"
#include <cstdio>
#include <cstring>

int LogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID, int identifier)
{
    LogMessageWithStackTrace(message, "", "", errorNumber, file, line, mode, instanceID, identifier);
    return 0;
}

void LogMessageWithStackTrace(const char* message, const char*, const char* fullStackTrace, int errorNumber,
    const char* file, int line, int mode, int, int)
{
    fprintf(stdout, "%s \n(Filename: %s Line: %li)\n\n", message, file, (long)line);
    fflush(stdout);
}

void SetLogEntryHook(LogEntryHook, bool) {}
void SetConsoleOutputHook(ConsoleOutputHook) {}
void SetLogPreprocessHook(LogPreprocessHook) {}

void WriteConsoleV(int, const char* format, va_list args)
{
    vfprintf(stdout, format, args);
    fflush(stdout);
}

#define KESTO_CONSOLE_PRINTER(name, level) \
    void name(const char* format, ...) { va_list a; va_start(a, format); WriteConsoleV(level, format, a); va_end(a); }
KESTO_CONSOLE_PRINTER(PrintConsole, kConsolePlain)
KESTO_CONSOLE_PRINTER(PrintConsoleError, kConsoleError)
KESTO_CONSOLE_PRINTER(PrintConsoleAssert, kConsoleAssert)
KESTO_CONSOLE_PRINTER(PrintConsoleWarning, kConsoleWarning)
KESTO_CONSOLE_PRINTER(PrintConsoleLog, kConsoleLog)

void PrintLongMessageInLines(const char* text, int) { PrintConsole("%s\n", text); }
