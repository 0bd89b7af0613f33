#pragma once

#include <string>
#include <vector>

namespace Platform
{
    // Hands a URL to the system. Only http, https and mailto URLs go out (the scheme compared
    // without regard to case); others are refused. Headless, the request is only recorded; in
    // window mode the opener program is started with the URL as its one argument, never through
    // a shell. Answers whether the URL was accepted.
    bool OpenURLWithSystem(const std::string& url);
    bool IsOpenableURLScheme(const std::string& url);

    // Window mode and the opener program ("xdg-open"); tests use a harmless program.
    void SetURLOpenerWindowMode(bool windowMode, const char* program = "xdg-open");
    const std::vector<std::string>& GetRecordedURLRequests();
    void ResetURLOpener();
}
