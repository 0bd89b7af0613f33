#include "Platform/Shell/PlatformLog.h"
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

    void Emit(bool isError, const char* format, va_list args)
    {
        char buffer[2048];
        vsnprintf(buffer, sizeof(buffer), format, args);
        if (PlatformLogHook hook = s_LogHook)
            hook(isError, buffer);
        else
            fprintf(stderr, "%s%s\n", isError ? "Error: " : "Warning: ", buffer);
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
    bool hasNewline = length > 0 && text[length - 1] == '\n';
    fprintf(stderr, "%s.%03ld %s[%d] %s%s", stamp, now.tv_nsec / 1000000L, program_invocation_short_name, (int)getpid(), text, hasNewline ? "" : "\n");
    fflush(stderr);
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
    fflush(stdout);
    fflush(stderr);
    if (ExitHandler handler = s_ExitHandler)
    {
        handler(code);
        return;
    }
    exit(code);
}
}
