/*
 * Turns the player's arguments into a PlayerCommandLine and then applies it to the platform layer,
 * audio, time and the headless player. Parsing changes no global state: a bad option is only noted
 * in the error field, and ApplyPlayerCommandLine reports it. Applying does not stop at a failure;
 * it carries on with the remaining options and returns false at the end. Zero and empty strings
 * stand for options that were not given.
 */
#include "Classes/PlayerCommandLine.h"
#include "Classes/Kesto/MainContextRecreation.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/Input/TimeManager.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/Screen.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace
{
    // Relative folders are taken from the working directory: the engine later resolves its own
    // relative names (assemblies, levels) against the data folder, which must not be relative.
    std::string AbsoluteFolder(const char* path)
    {
        if (path[0] == '/' || path[0] == '\0')
            return path;
        // With a null buffer getcwd allocates the result itself, hence the free below. If it
        // fails, the path stays relative.
        char* cwd = getcwd(nullptr, 0);
        if (cwd == nullptr)
            return path;
        std::string absolute(cwd);
        free(cwd);
        // Only the root folder ends in a slash: "/" and "Data" give "/Data", "/work" and "Data"
        // give "/work/Data".
        if (absolute.empty() || absolute.back() != '/')
            absolute += '/';
        return absolute + path;
    }

    std::string ParentFolder(std::string path)
    {
        // Trailing slashes go first, otherwise "/app/Data/" would yield "/app/Data" instead of
        // "/app". The size test keeps "/" itself, whose parent is "/" again.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return ".";
        if (slash == 0)
            return "/";
        return path.substr(0, slash);
    }
}

// Names are matched without regard to case. A repeated option overwrites the earlier value, and a
// later error replaces an earlier one.
PlayerCommandLine ParsePlayerCommandLine(int argc, char** argv)
{
    PlayerCommandLine options;
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (arg == nullptr)
            continue;
        bool hasValue = i + 1 < argc && argv[i + 1] != nullptr;
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. It is taken even if it starts with a dash. Without one it sets the error and
        // returns null, which skips the option's branch.
        auto value = [&](const char* name) -> const char* {
            if (!hasValue)
            {
                options.error = std::string("missing value after ") + name;
                return nullptr;
            }
            return argv[++i];
        };
        if (strcasecmp(arg, "-batchmode") == 0)
            options.batchMode = true;
        else if (strcasecmp(arg, "-userfolders") == 0)
            options.printUserFolders = true;
        else if (strcasecmp(arg, "-quitafterframes") == 0)
        {
            if (const char* text = value(arg))
            {
                char* end = nullptr;
                // strtoull reports overflow through errno and does not clear it on success, so a
                // stale value would reject a good number.
                errno = 0;
                unsigned long long frames = strtoull(text, &end, 10);
                // strtoull accepts a minus sign and wraps the value round, hence the look at the
                // first character. "12x" fails because end stops at the x. 0 is accepted and means
                // no count.
                if (*text == '\0' || *text == '-' || *end != '\0' || errno != 0)
                    options.error = std::string("bad frame count \"") + text + "\"";
                else
                    options.quitAfterFrames = frames;
            }
        }
        else if (strcasecmp(arg, "-recreatecontext") == 0)
        {
            if (const char* text = value(arg))
            {
                char* end = nullptr;
                errno = 0;
                unsigned long long frames = strtoull(text, &end, 10);
                // Zero is refused here because ApplyPlayerCommandLine takes it to mean that no
                // recreation was asked for.
                if (*text == '\0' || *text == '-' || *end != '\0' || errno != 0 || frames == 0)
                    options.error = std::string("bad frame count \"") + text + "\"";
                else
                    options.recreateContextAfterFrames = frames;
            }
        }
        else if (strcasecmp(arg, "-steppedclock") == 0)
        {
            if (const char* text = value(arg))
            {
                char* end = nullptr;
                errno = 0;
                double rate = strtod(text, &end);
                // Written as !(rate > 0.0) so that "nan" is refused as well; "inf" fails the upper
                // limit.
                if (*text == '\0' || *end != '\0' || errno != 0 || !(rate > 0.0) || rate > 10000.0)
                    options.error = std::string("bad stepped clock rate \"") + text + "\"";
                else
                    options.steppedClockRate = rate;
            }
        }
        else if (strcasecmp(arg, "-bundle") == 0)
        {
            if (const char* text = value(arg))
                options.bundlePath = AbsoluteFolder(text);
        }
        else if (strcasecmp(arg, "-datafolder") == 0)
        {
            // Made absolute before the parent is taken: from /work, "Data" gives "/work/Data" and
            // then "/work". The other way round the result would start from ".".
            if (const char* text = value(arg))
                options.bundlePath = ParentFolder(AbsoluteFolder(text));
        }
        else if (strcasecmp(arg, "-devicesettings") == 0)
        {
            if (const char* text = value(arg))
                options.deviceSettingsPath = text;
        }
        else if (strcasecmp(arg, "-logfile") == 0)
        {
            if (const char* text = value(arg))
                options.logFile = text;
        }
        else if (strcasecmp(arg, "-audiooutputfile") == 0)
        {
            if (const char* text = value(arg))
                options.audioOutputFile = text;
        }
    }
    return options;
}

bool ApplyPlayerCommandLine(const PlayerCommandLine& options)
{
    bool ok = true;
    if (!options.error.empty())
    {
        fprintf(stderr, "Player command line: %s\n", options.error.c_str());
        ok = false;
    }
    if (!options.logFile.empty())
    {
        // freopen closes the old stdout even when it fails, so the message goes to stderr.
        if (freopen(options.logFile.c_str(), "w", stdout) == nullptr)
        {
            fprintf(stderr, "Player command line: cannot write the log file %s\n", options.logFile.c_str());
            ok = false;
        }
        else
        {
            // Emptied, then appended to: each write lands at the file's end, never over text that
            // another opening of the file (a child's, a reopen) put there.
            const int flags = fcntl(fileno(stdout), F_GETFL);
            // F_SETFL replaces the status flags, so the present ones are read and kept; a failed
            // read leaves them alone.
            if (flags >= 0)
                fcntl(fileno(stdout), F_SETFL, flags | O_APPEND);
        }
    }
    if (!options.deviceSettingsPath.empty())
    {
        if (!Platform::LoadPlatformSettings(options.deviceSettingsPath))
            ok = false;
        // Runs whether or not the settings loaded; a failed load only turns the result false.
        Platform::ResetScreens();
    }
    if (!options.audioOutputFile.empty())
        AudioManager::SetOutputFileForNextStart(options.audioOutputFile.c_str(), &Platform::GetClockSeconds);
    if (!options.bundlePath.empty())
        Platform::Bundle::Main().SetBundlePath(options.bundlePath);
    if (options.steppedClockRate > 0.0)
    {
        // The rate becomes a step in seconds: 50 frames per second gives 0.02. TimeManager then
        // reads the same clock function that the audio output file was given.
        Platform::SetSteppedClock(1.0 / options.steppedClockRate);
        TimeManager::SetRealTimeFunction(&Platform::GetClockSeconds);
    }
    if (options.recreateContextAfterFrames != 0)
        SetHeadlessPlayerContextRecreation(options.recreateContextAfterFrames, &RecreateMainDisplayContext);
    unsigned long long frames = options.quitAfterFrames;
    // The default applies only without an explicit count: "-batchmode" alone gives 30 frames, with
    // "-quitafterframes 5" it gives 5.
    if (frames == 0 && options.batchMode)
        frames = kDefaultBatchModeFrames;
    // Without a count the frame limit set before stays.
    if (frames != 0)
        SetHeadlessPlayerQuitAfterFrames(frames);
    return ok;
}
