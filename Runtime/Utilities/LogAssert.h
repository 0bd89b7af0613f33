#pragma once

#include <cstdarg>

// Mode bits passed to LogMessage; the log type and console level follow from them
// (GetLogTypeForMode, GetConsoleLevelForMode). Other bits are accepted and ignored.
enum LogMessageMode : int
{
    kLogModeError = 1,
    kLogModeAssert = 2,
    kLogModeLog = 4,
    kLogModeWarning = 0x200,
    kLogModeErrorAtLogLevel = 0x804,
    kLogModeOutOfMemory = 0x8011,
    kLogModeException = 0x20000,
    kLogModeScriptException = 0x20104,
};

// The kind of an entry as the log-entry hook receives it.
enum LogType : int
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

// Console levels: the first argument of the console hook.
enum ConsoleLevel : int
{
    kConsoleError = 0,
    kConsoleAssert = 1,
    kConsoleWarning = 2,
    kConsoleLog = 3,
    kConsolePlain = 5,
};

LogType GetLogTypeForMode(int mode);
ConsoleLevel GetConsoleLevelForMode(int mode);

// The one log entry point: hands the entry to the log-entry hook and prints it to the console.
// A message logged while the same thread is already logging is dropped. Returns 0.
int LogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID, int identifier);
// Stack traces may be null (none). A present full trace is printed below the message.
void LogMessageWithStackTrace(const char* message, const char* strippedStackTrace, const char* fullStackTrace,
    int errorNumber, const char* file, int line, int mode, int instanceID, int identifier);

typedef void (*LogEntryHook)(const char* message, const char* strippedStackTrace, LogType type);
// The hook gets its own copy of the argument list.
typedef void (*ConsoleOutputHook)(int level, const char* format, va_list args);
typedef void (*LogPreprocessHook)(void*);

// A hook installed without threadSafe only sees entries logged on the main thread.
void SetLogEntryHook(LogEntryHook hook, bool threadSafe);
void SetConsoleOutputHook(ConsoleOutputHook hook);
void SetLogPreprocessHook(LogPreprocessHook hook);
LogEntryHook GetLogEntryHook();
ConsoleOutputHook GetConsoleOutputHook();

void WriteConsoleV(int level, const char* format, va_list args);
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints text line by line, cutting lines longer than maximumLineLength (-1: 1023).
void PrintLongMessageInLines(const char* text, int maximumLineLength = -1);

// The console log file; empty on this platform.
const char* GetConsoleLogPath();

#define KESTO_LOG_AT(msg, mode, instanceID) LogMessage(msg, 0, __FILE__, __LINE__, mode, instanceID, 0)

#define ErrorString(msg) KESTO_LOG_AT(msg, kLogModeError, 0)
#define ErrorStringWithInstanceID(msg, instanceID) KESTO_LOG_AT(msg, kLogModeError, instanceID)
#define WarningString(msg) KESTO_LOG_AT(msg, kLogModeWarning, 0)
#define WarningStringWithInstanceID(msg, instanceID) KESTO_LOG_AT(msg, kLogModeWarning, instanceID)
#define LogString(msg) KESTO_LOG_AT(msg, kLogModeLog, 0)
#define AssertString(msg) KESTO_LOG_AT(msg, kLogModeAssert, 0)

#define KestoAssert(cond) do { if (!(cond)) AssertString("Assertion failed on expression: '" #cond "'"); } while (0)
