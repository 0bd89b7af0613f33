/*
 * Turns a log call into a typed entry for the log-entry hook and into formatted console text.
 * LogMessage forwards to LogMessageWithStackTrace, which derives type and level from the mode
 * bits, calls the entry hook and then prints through WriteConsoleV; the PrintConsole functions go
 * there directly. WriteConsoleV offers format and arguments to the console hook, then writes the
 * finished text to standard output in one call. The hooks are process-wide atomics, so they can be
 * swapped while other threads log.
 */
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/ConsoleWriter.h"
#include "Runtime/Threads/Thread.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
    std::atomic<LogEntryHook> s_LogEntryHook(nullptr);
    std::atomic<bool> s_LogEntryHookThreadSafe(false);
    std::atomic<ConsoleOutputHook> s_ConsoleHook(nullptr);
    std::atomic<LogPreprocessHook> s_PreprocessHook(nullptr);
    std::atomic<FILE*> s_ConsoleStream(nullptr);

    // Set while this thread is inside LogMessageWithStackTrace.
    thread_local bool t_InsideLog = false;

    const int kErrorBits = 0x1 | 0x10 | 0x40 | 0x100 | 0x800 | 0x2000 | 0x100000;
    const int kWarningBits = 0x80 | 0x200 | 0x1000;

    // A text buffer that lives on the stack unless the text is long.
    class ScratchText
    {
    public:
        explicit ScratchText(size_t length)
        {
            // The strict comparison leaves room for the terminator: 2047 characters fit m_Local,
            // 2048 take a heap block of 2049 bytes. Get() is null when malloc fails, so callers
            // check it.
            m_Text = length < sizeof(m_Local) ? m_Local : static_cast<char*>(malloc(length + 1));
        }
        ~ScratchText()
        {
            if (m_Text != m_Local)
                free(m_Text);
        }
        char* Get() { return m_Text; }

    private:
        char m_Local[2048];
        char* m_Text;
    };

    void PrintAtLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintAtLevel(int level, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        WriteConsoleV(level, format, args);
        va_end(args);
    }
}

// The first matching group wins. 0x3 has an error and an assert bit and gives kLogTypeError;
// 0x20104 contains the error bit 0x100 but is caught earlier as an exception.
LogType GetLogTypeForMode(int mode)
{
    if (mode & kLogModeException)
        return kLogTypeException;
    if (mode & kErrorBits)
        return kLogTypeError;
    if (mode & kLogModeAssert)
        return kLogTypeAssert;
    if (mode & kWarningBits)
        return kLogTypeWarning;
    return kLogTypeLog;
}

// Has its own masks and order, so the level can differ from the type: 0x804 is an error by 0x800
// but prints at log level through 0x4. Mode 0 gives kConsoleError although its type is
// kLogTypeLog.
ConsoleLevel GetConsoleLevelForMode(int mode)
{
    if (mode & 0x404)
        return kConsoleLog;
    if (mode & 0x280)
        return kConsoleWarning;
    if (mode & kLogModeAssert)
        return kConsoleAssert;
    return kConsoleError;
}

// The full trace is passed as non-null, so a line break is always joined to the message and the
// entry prints in the multi-line form.
int LogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID, int identifier)
{
    LogMessageWithStackTrace(message, "", "", errorNumber, file, line, mode, instanceID, identifier);
    return 0;
}

void LogMessageWithStackTrace(const char* message, const char* strippedStackTrace, const char* fullStackTrace,
    int errorNumber, const char* file, int line, int mode, int, int)
{
    LogType type = GetLogTypeForMode(mode);
    ConsoleLevel level = GetConsoleLevelForMode(mode);

    // A hook that logs would otherwise re-enter itself without end. The flag is per thread, so
    // other threads keep logging; every path past the next line must reach the reset at the end,
    // or this thread logs nothing more.
    if (t_InsideLog)
        return;
    t_InsideLog = true;

    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    LogEntryHook hook = s_LogEntryHook.load(std::memory_order_acquire);
    // The pointer was loaded once, so the one tested is the one called even if the hook is swapped
    // meanwhile. It gets the bare message; the full trace is joined for the console only.
    if (hook != nullptr && (s_LogEntryHookThreadSafe.load(std::memory_order_acquire) || Thread::CurrentThreadIsMainThread()))
        hook(message, strippedStackTrace ? strippedStackTrace : "", type);

    const char* text = message;
    size_t messageLength = strlen(message);
    size_t traceLength = fullStackTrace ? strlen(fullStackTrace) : 0;
    // Counts message, line break and trace; ScratchText adds the terminator's byte. "msg" with a
    // 9-character trace gives 13, and the terminator lands at index 13. Without a buffer the
    // message prints alone.
    ScratchText joined(fullStackTrace ? messageLength + 1 + traceLength : 0);
    if (fullStackTrace != nullptr && joined.Get() != nullptr)
    {
        char* out = joined.Get();
        memcpy(out, message, messageLength);
        out[messageLength] = '\n';
        memcpy(out + messageLength + 1, fullStackTrace, traceLength);
        out[messageLength + 1 + traceLength] = '\0';
        text = out;
    }

    bool multiLine = strchr(text, '\n') != nullptr;
    if (errorNumber != 0)
    {
        if (multiLine)
            PrintAtLevel(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", text, (long)errorNumber, file, (long)line);
        else
            PrintAtLevel(level, "%s (Error: %li Filename: %s Line: %li)\n", text, (long)errorNumber, file, (long)line);
    }
    else
    {
        if (multiLine)
            PrintAtLevel(level, "%s \n(Filename: %s Line: %li)\n\n", text, file, (long)line);
        else
            PrintAtLevel(level, "%s (Filename: %s Line: %li)\n", text, file, (long)line);
    }

    t_InsideLog = false;
}

void SetLogEntryHook(LogEntryHook hook, bool threadSafe)
{
    // Publish the flag first so a thread that sees the new hook never sees an older flag.
    s_LogEntryHookThreadSafe.store(threadSafe && hook != nullptr, std::memory_order_release);
    s_LogEntryHook.store(hook, std::memory_order_release);
}

void SetConsoleOutputHook(ConsoleOutputHook hook)
{
    s_ConsoleHook.store(hook, std::memory_order_release);
}

void SetLogPreprocessHook(LogPreprocessHook hook)
{
    s_PreprocessHook.store(hook, std::memory_order_release);
}

LogEntryHook GetLogEntryHook()
{
    return s_LogEntryHook.load(std::memory_order_acquire);
}

ConsoleOutputHook GetConsoleOutputHook()
{
    return s_ConsoleHook.load(std::memory_order_acquire);
}

void WriteConsoleV(int level, const char* format, va_list args)
{
    FILE* stream = s_ConsoleStream.load(std::memory_order_acquire);
    if (stream == nullptr)
    {
        stream = stdout;
        if (stream == nullptr)
            return;
        s_ConsoleStream.store(stream, std::memory_order_release);
    }

    ConsoleOutputHook hook = s_ConsoleHook.load(std::memory_order_acquire);
    if (hook != nullptr)
    {
        // Reading a va_list uses it up, so the hook and each formatting pass below get their own
        // copy of args.
        va_list copy;
        va_copy(copy, args);
        hook(level, format, copy);
        va_end(copy);
    }

    // Formatted first so the text goes out in one piece, through the one console path.
    char local[2048];
    va_list copy;
    va_copy(copy, args);
    // The result is the length the whole text needs, without terminator, even when the text was
    // cut. Up to 2047 the local buffer holds it all; longer text is formatted again into a buffer
    // of the right size.
    int length = vsnprintf(local, sizeof(local), format, copy);
    va_end(copy);
    if (length < 0)
        return;
    if (size_t(length) < sizeof(local))
    {
        Platform::WriteConsoleText(stream, local, size_t(length));
        return;
    }
    ScratchText text { size_t(length) };
    if (text.Get() == nullptr)
        return;
    va_copy(copy, args);
    vsnprintf(text.Get(), size_t(length) + 1, format, copy);
    va_end(copy);
    Platform::WriteConsoleText(stream, text.Get(), size_t(length));
}

// These printers bypass LogMessageWithStackTrace: their text reaches the console hook but not the
// log-entry hook, and the t_InsideLog guard does not apply.
#define KESTO_CONSOLE_PRINTER(name, level) \
    void name(const char* format, ...) { va_list a; va_start(a, format); WriteConsoleV(level, format, a); va_end(a); }
KESTO_CONSOLE_PRINTER(PrintConsole, kConsolePlain)
KESTO_CONSOLE_PRINTER(PrintConsoleError, kConsoleError)
KESTO_CONSOLE_PRINTER(PrintConsoleAssert, kConsoleAssert)
KESTO_CONSOLE_PRINTER(PrintConsoleWarning, kConsoleWarning)
KESTO_CONSOLE_PRINTER(PrintConsoleLog, kConsoleLog)

static bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

void PrintLongMessageInLines(const char* text, int maximumLineLength)
{
    if (text == nullptr)
        return;
    // 0 or a negative maximum would never make progress.
    size_t maximum = maximumLineLength > 0 ? size_t(maximumLineLength) : 1023;
    ScratchText piece(maximum);
    if (piece.Get() == nullptr)
        return;

    while (IsLineBreak(*text))
        ++text;
    while (*text != '\0')
    {
        size_t length = 0;
        // Line breaks were skipped beforehand and maximum is at least 1, so each pass takes a
        // character or more and the loop ends. "abcdefg\nhi" with a maximum of 3 gives "abc",
        // "def", "g" and "hi"; blank lines vanish.
        while (text[length] != '\0' && !IsLineBreak(text[length]) && length < maximum)
            ++length;
        memcpy(piece.Get(), text, length);
        piece.Get()[length] = '\0';
        // The piece is passed as an argument, not as the format, so percent signs in it print
        // unchanged.
        PrintConsole("%s\n", piece.Get());
        text += length;
        while (IsLineBreak(*text))
            ++text;
    }
}

const char* GetConsoleLogPath()
{
    return "";
}

namespace
{
    void ListLogHooksAtDefault(dynamic_array<const char*>& out)
    {
        if (s_LogEntryHook.load(std::memory_order_acquire) == nullptr)
            out.push_back("logEntry");
        if (s_ConsoleHook.load(std::memory_order_acquire) == nullptr)
            out.push_back("consoleOutput");
        if (s_PreprocessHook.load(std::memory_order_acquire) == nullptr)
            out.push_back("logPreprocess");
    }
    KESTO_REGISTER_HOOK_TABLE(LogHooks, ListLogHooksAtDefault);
}
