/*
 * Formats warnings, errors and log lines into fixed stack buffers and passes them on as text.
 * Warnings and errors go to an installed hook or else to standard error, while the timestamped log
 * lines bypass the hook. The exit function flushes pending output, then calls an installed handler
 * or ends the process. The hook and the handler are process-wide atomics, so one thread can change
 * them while another reads them.
 */
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/ConsoleWriter.h"
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <errno.h>
#include <unistd.h>

namespace Platform
{
namespace
{
    std::atomic<PlatformLogHook> s_LogHook { nullptr };
    std::atomic<ExitHandler> s_ExitHandler { nullptr };

    // One line on standard error, through the console path so it arrives whole.
    void WriteLine(const char* prefix, const char* text, const char* suffix)
    {
        // Room for the 4096 byte text of LogV plus its 256 byte prefix and a line feed, so lines
        // from this file fit uncut.
        char line[4096 + 512];
        int length = snprintf(line, sizeof(line), "%s%s%s", prefix, text, suffix);
        if (length <= 0)
            return;
        size_t size = size_t(length);
        // snprintf returns the length it wanted, not what it wrote. For 5000 in this 4608 byte
        // buffer, size becomes 4607 and index 4606, the last text byte, becomes the line feed.
        if (size >= sizeof(line))
        {
            size = sizeof(line) - 1;
            line[size - 1] = '\n';
        }
        WriteConsoleText(stderr, line, size);
    }

    void Emit(bool isError, const char* format, va_list args)
    {
        char buffer[2048];
        vsnprintf(buffer, sizeof(buffer), format, args);
        // Loaded once into a local, so a hook set to null by another thread cannot slip in between
        // the test and the call.
        if (PlatformLogHook hook = s_LogHook)
            hook(isError, buffer);
        else
            WriteLine(isError ? "Error: " : "Warning: ", buffer, "\n");
    }
}

void SetPlatformLogHook(PlatformLogHook hook)
{
    s_LogHook = hook;
}

void PlatformWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(false, format, args);
    va_end(args);
}

void PlatformError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(true, format, args);
    va_end(args);
}

void LogV(const char* format, va_list args)
{
    char text[4096];
    va_list copy;
    // vsnprintf uses up the list it reads; the copy leaves the caller's list usable.
    va_copy(copy, args);
    vsnprintf(text, sizeof(text), format, copy);
    va_end(copy);

    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts {};
    localtime_r(&now.tv_sec, &parts);
    char stamp[32];
    strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &parts);
    size_t length = strlen(text);
    // A text cut at 4095 bytes has lost its own line feed and gets one here.
    bool hasNewline = length > 0 && text[length - 1] == '\n';
    char prefix[256];
    // Nanoseconds become three digits of milliseconds: 45678901 prints as ".045".
    snprintf(prefix, sizeof(prefix), "%s.%03ld %s[%d] ", stamp, now.tv_nsec / 1000000L, program_invocation_short_name, (int)getpid());
    WriteLine(prefix, text, hasNewline ? "" : "\n");
}

void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(format, args);
    va_end(args);
}

void SetExitHandler(ExitHandler handler)
{
    s_ExitHandler = handler;
}

void Exit(int code)
{
    // Done before the handler is asked, because a handler may return or end the process without
    // flushing.
    fflush(stdout);
    fflush(stderr);
    FlushConsoleText();
    if (ExitHandler handler = s_ExitHandler)
    {
        handler(code);
        return;
    }
    exit(code);
}
}
