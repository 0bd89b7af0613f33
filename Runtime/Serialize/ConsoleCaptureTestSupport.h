#pragma once

#include <string>

// Collects what the engine prints to the console while it lives (log lines go there too).
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    // Stops capturing and returns everything printed since construction.
    const std::string& Finish();

private:
    bool m_Capturing;
    std::string m_Text;
};
