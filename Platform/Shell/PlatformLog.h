#pragma once

#include <cstdarg>

// Warnings of the platform layer. Below the engine there is no log yet: by default they go to
// standard error; the shell installs a hook that routes them into the engine's log.
namespace Platform
{
    typedef void (*PlatformLogHook)(bool isError, const char* message);
    void SetPlatformLogHook(PlatformLogHook hook);
    void PlatformWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void PlatformError(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The system log line: a timestamp, the process name and id, then the text, on standard error
    // (a line feed is added when the text has none).
    void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void LogV(const char* format, va_list args);

    // The process's one exit path. The default handler calls exit(code); tests install their own
    // handler to observe an exit without ending the process (the caller then returns).
    typedef void (*ExitHandler)(int code);
    void SetExitHandler(ExitHandler handler);  // null restores the default
    void Exit(int code);
}
