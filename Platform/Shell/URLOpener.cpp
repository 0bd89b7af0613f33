/*
 * Decides whether a URL may leave the program and then either records it or starts an opener
 * process for it. The scheme is cut out and lowered first, then compared with a short list, and
 * control characters are refused as well. Mode, program name and recorded requests are file-level
 * state, so a reset is needed between independent uses.
 */
#include "Platform/Shell/URLOpener.h"
#include "Platform/Shell/PlatformLog.h"
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Platform
{
    namespace
    {
        bool s_WindowMode = false;
        std::string s_Program = "xdg-open";
        std::vector<std::string> s_Recorded;

        std::string SchemeOf(const std::string& url)
        {
            size_t colon = url.find(':');
            if (colon == std::string::npos || colon == 0)
                return std::string();
            std::string scheme;
            for (size_t i = 0; i < colon; ++i)
            {
                // The cast matters because isalnum and tolower are undefined for negative char
                // values, which bytes above 0x7f can be.
                unsigned char c = (unsigned char)url[i];
                if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
                    return std::string();
                scheme += char(std::tolower(c));
            }
            // Position 0 exists here, since a colon at the very start has already returned.
            return std::isalpha((unsigned char)scheme[0]) ? scheme : std::string();
        }

        bool HasControlCharacters(const std::string& url)
        {
            for (unsigned char c : url)
                if (c < 0x20 || c == 0x7f)
                    return true;
            return false;
        }
    }

    bool IsOpenableURLScheme(const std::string& url)
    {
        std::string scheme = SchemeOf(url);
        return scheme == "http" || scheme == "https" || scheme == "mailto";
    }

    bool OpenURLWithSystem(const std::string& url)
    {
        if (!IsOpenableURLScheme(url) || HasControlCharacters(url))
        {
            PlatformWarning("OpenURL refused for a URL that is not http, https or mailto");
            return false;
        }
        if (!s_WindowMode)
        {
            s_Recorded.push_back(url);
            return true;
        }
        // argv needs writable character pointers, so both strings are copied into locals that
        // outlive the call.
        std::string program = s_Program;
        std::string argument = url;
        char* argv[] = { &program[0], &argument[0], nullptr };
        pid_t pid = 0;
        // Looks the program up in PATH and reports failure through its return value, not errno.
        if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        {
            PlatformWarning("OpenURL could not start the URL opener");
            return false;
        }
        // Waiting also reaps the child, so no zombie stays behind. The exit status does not affect
        // the answer: true means the opener was started.
        int status = 0;
        waitpid(pid, &status, 0);  // the opener hands off to the browser and returns
        return true;
    }

    void SetURLOpenerWindowMode(bool windowMode, const char* program)
    {
        s_WindowMode = windowMode;
        s_Program = program != nullptr ? program : "xdg-open";
    }

    const std::vector<std::string>& GetRecordedURLRequests() { return s_Recorded; }

    void ResetURLOpener()
    {
        s_WindowMode = false;
        s_Program = "xdg-open";
        s_Recorded.clear();
    }
}
