/*
 * Writes a small text report when the process dies from a fatal signal, and lists, reads and
 * removes the stored reports in a later run. Installation must come before the scripting runtime
 * starts; it copies the reports folder into a fixed buffer, because the handler must not allocate
 * memory or build strings on the heap. The handler writes a hidden pending file and renames it,
 * and the listing skips pending names, so a half-written report is not offered. The reading side
 * accepts only files that begin with the same header line the handler writes.
 */
#include "Runtime/Mono/CrashReporter.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include "Platform/Shell/UserFolders.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char kReportHeader[] = "KestoCrashReport 1";
const char kPendingPrefix[] = ".pending-";
// Larger files are no report of ours.
const long kMaximumReportSize = 1 << 20;
const int kSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

EngineString s_FolderOverride;
// The folder as the signal handler sees it, filled before any crash can happen.
char s_HandlerFolder[1024];
// Set by the first signal and not cleared, so a crash while the report is being written ends the
// process instead of starting another report.
volatile sig_atomic_t s_InHandler = 0;

// Async-signal-safe text building for the handler.
struct SignalSafeText
{
    char buffer[1536];
    size_t length = 0;

    // Text that does not fit is cut off, and the buffer stays terminated. One byte is kept free
    // for that.
    void Add(const char* text)
    {
        while (*text != 0 && length + 1 < sizeof(buffer))
            buffer[length++] = *text++;
        buffer[length] = 0;
    }
    // Digits come out lowest first and are then copied backwards: 419 in base 16 gives 3, a, 1 and
    // is added as "1a3". The loop runs at least once, so zero becomes "0". A 64-bit value has at
    // most 20 decimal digits, well within the 32.
    void AddNumber(unsigned long long value, unsigned base = 10)
    {
        char digits[32];
        int count = 0;
        do
        {
            unsigned digit = unsigned(value % base);
            digits[count++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
            value /= base;
        } while (value != 0 && count < 32);
        while (count > 0 && length + 1 < sizeof(buffer))
            buffer[length++] = digits[--count];
        buffer[length] = 0;
    }
};

const char* SignalName(int signal)
{
    switch (signal)
    {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

// A write may take only part of the data, so the loop goes on from where it stopped. An
// interrupted write is repeated; another error or a zero result gives up and leaves the file
// short.
void WriteAll(int file, const char* data, size_t length)
{
    while (length > 0)
    {
        ssize_t written = write(file, data, length);
        if (written <= 0)
        {
            if (written < 0 && errno == EINTR)
                continue;
            return;
        }
        data += written;
        length -= size_t(written);
    }
}

void WriteReport(int signal, void* address)
{
    // An empty folder means that none was set or that it was too long, and then no report is
    // written.
    if (s_HandlerFolder[0] == 0)
        return;
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long long pid = (unsigned long long)getpid();

    // The pending file lies in the same folder as the final one, since a rename replaces a name in
    // one step only within a file system. The process id keeps two crashing processes from sharing
    // a pending file.
    SignalSafeText pending;
    pending.Add(s_HandlerFolder);
    pending.Add("/");
    pending.Add(kPendingPrefix);
    pending.AddNumber(pid);
    SignalSafeText final;
    final.Add(s_HandlerFolder);
    final.Add("/crash-");
    final.AddNumber((unsigned long long)now.tv_sec);
    final.Add("-");
    final.AddNumber(pid);
    final.Add(".txt");

    SignalSafeText report;
    report.Add(kReportHeader);
    report.Add("\ntime ");
    report.AddNumber((unsigned long long)now.tv_sec);
    report.Add("\nsignal ");
    report.AddNumber((unsigned long long)signal);
    report.Add("\naddress 0x");
    report.AddNumber((unsigned long long)(uintptr_t)address, 16);
    report.Add("\n\nProcess ");
    report.AddNumber(pid);
    report.Add(" crashed: ");
    report.Add(SignalName(signal));
    report.Add(" at address 0x");
    report.AddNumber((unsigned long long)(uintptr_t)address, 16);
    report.Add("\n");

    // Covers a folder removed since installation. Only the last level is created, and the result
    // is not needed: if the folder already exists the call just fails, and if it cannot be made
    // the open below fails.
    mkdir(s_HandlerFolder, 0755);
    int file = open(pending.buffer, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return;
    WriteAll(file, report.buffer, report.length);
    close(file);
    // The report appears whole or not at all.
    rename(pending.buffer, final.buffer);
}

void CrashHandler(int signal, siginfo_t* info, void*)
{
    if (s_InHandler == 0)
    {
        s_InHandler = 1;
        WriteReport(signal, info != nullptr ? info->si_addr : nullptr);
    }
    // End the process as the signal would have without any handler.
    struct sigaction fallback = {};
    // The default action has to be restored before the signal is raised, or this handler would be
    // entered again. Raising it is needed because a signal sent from outside, unlike a faulting
    // instruction, would not recur on return.
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void UpdateHandlerFolder()
{
    EngineString folder = GetCrashReportsFolder();
    // The 64 bytes cover the longest name added to the folder: "/crash-" (7), two numbers of up to
    // 20 digits, "-" and ".txt" make 52. A folder of 959 characters still passes; one of 960 turns
    // reports off.
    if (folder.size() + 64 >= sizeof(s_HandlerFolder))
    {
        s_HandlerFolder[0] = 0;
        return;
    }
    std::memcpy(s_HandlerFolder, folder.c_str(), folder.size() + 1);
}

EngineString JoinReportPath(const char* name)
{
    EngineString path = GetCrashReportsFolder();
    path += "/";
    path += name;
    return path;
}

// One line from text at position, without its line feed; false at the end.
bool NextLine(const EngineString& text, size_t& position, EngineString& line)
{
    if (position >= text.size())
        return false;
    size_t end = text.find('\n', position);
    if (end == EngineString::npos)
        end = text.size();
    line.assign(text.c_str() + position, end - position);
    // The position moves past the line feed. For a last line without one it ends up one beyond the
    // size: "ab" leaves it at 3, which the test at the top treats as the end.
    position = end + 1;
    return true;
}

bool ParseTime(const char* text, double& time)
{
    // Requiring a digit first rejects signs, leading spaces, "inf" and "nan", which strtod would
    // accept. The whole text must be used up, an overflow such as "1e999" fails as not finite, and
    // "12.9" becomes 12.
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == nullptr || *end != 0 || !std::isfinite(value))
        return false;
    time = std::trunc(value);
    return true;
}

// Reads and checks a stored report; the text is the crash log after the header.
bool ParseReport(const EngineString& bytes, double& time, EngineString& text)
{
    size_t position = 0;
    EngineString line;
    if (!NextLine(bytes, position, line) || line != kReportHeader)
        return false;
    double parsedTime = 0.0;
    // The fields end at the first empty line. Unknown ones such as "signal" are passed over, a
    // missing time leaves 0, and a malformed time rejects the report.
    while (NextLine(bytes, position, line) && !line.empty())
    {
        if (line.compare(0, 5, "time ") == 0)
        {
            if (!ParseTime(line.c_str() + 5, parsedTime))
                return false;
        }
    }
    time = parsedTime;
    // The position can lie one past the end when the file stops inside the fields, so it is
    // clamped and the text is then empty.
    text.assign(bytes.c_str() + (position < bytes.size() ? position : bytes.size()), position < bytes.size() ? bytes.size() - position : 0);
    return true;
}

bool ReadWholeFile(const EngineString& path, EngineString& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kMaximumReportSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        bytes.resize(size_t(size));
        // An empty file skips the read and counts as read; the missing header rejects it later.
        ok = size == 0 || std::fread(&bytes[0], 1, size_t(size), file) == size_t(size);
    }
    std::fclose(file);
    return ok;
}
} // namespace

EngineString GetCrashReportsFolder()
{
    if (!s_FolderOverride.empty())
        return s_FolderOverride;
    return EngineString((PlatformShell::GetUserCachesFolder() + "/CrashReports").c_str());
}

void SetCrashReportsFolder(const char* folder)
{
    // Null or an empty string goes back to the default folder. The handler's copy must be
    // refreshed with it, or crashes would still be written to the previous folder.
    s_FolderOverride = folder != nullptr ? folder : "";
    UpdateHandlerFolder();
}

bool InstallCrashReporter()
{
    if (mono_get_root_domain() != nullptr)
    {
        ErrorString("The crash reporter must be installed before the scripting runtime starts");
        return false;
    }
    UpdateHandlerFolder();
    PlatformShell::CreateFolderWithParents(GetCrashReportsFolder().c_str());
    // The runtime keeps these handlers and calls them for crashes outside managed code.
    mono_set_signal_chaining(1);
    mono_set_crash_chaining(1);
    bool installed = true;
    for (int signal : kSignals)
    {
        struct sigaction action = {};
        action.sa_sigaction = &CrashHandler;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        // The call stands on the left of the and, so the remaining signals still get their handler
        // after one has failed; the result is true only if all were installed.
        installed = sigaction(signal, &action, nullptr) == 0 && installed;
    }
    return installed;
}

// Keeps a name from leading out of the reports folder once it is joined to the path:
// "crash-5-7.txt" passes, while "../x", "..", an empty name and null do not.
bool IsPlainCrashReportName(const char* name)
{
    return name != nullptr && name[0] != 0 && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Appends to the array without clearing it; a folder that cannot be opened adds nothing. Names are
// not checked for being reports, which is left to LoadCrashReport.
void ListCrashReports(dynamic_array<EngineString>& names)
{
    DIR* folder = opendir(GetCrashReportsFolder().c_str());
    if (folder == nullptr)
        return;
    while (dirent* entry = readdir(folder))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (std::strncmp(entry->d_name, kPendingPrefix, sizeof(kPendingPrefix) - 1) == 0)
            continue;
        names.push_back(EngineString(entry->d_name));
    }
    closedir(folder);
}

bool LoadCrashReport(const char* name, double& time, EngineString& text)
{
    if (!IsPlainCrashReportName(name))
        return false;
    // Parsing goes into locals, so the caller's time and text stay unchanged on failure.
    EngineString bytes;
    double parsedTime = 0.0;
    EngineString parsedText;
    if (!ReadWholeFile(JoinReportPath(name), bytes) || !ParseReport(bytes, parsedTime, parsedText))
    {
        PrintConsole("CrashReporter: failed to init crash report\n");
        return false;
    }
    time = parsedTime;
    text = parsedText;
    return true;
}

bool RemoveCrashReport(const char* name)
{
    if (!IsPlainCrashReportName(name))
        return false;
    return std::remove(JoinReportPath(name).c_str()) == 0;
}
