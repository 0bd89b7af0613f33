#pragma once

// Test helper: collects what the log reports while it is alive (through the log-entry hook
// and the console on stdout, whichever the log uses).
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Utilities/LogAssert.h"

class TransferLogCapture
{
public:
    TransferLogCapture()
    {
        Entries().clear();
        SetLogEntryHook(&TransferLogCapture::Hook, false);
        ::testing::internal::CaptureStdout();
        m_Capturing = true;
    }
    ~TransferLogCapture() { Stop(); }

    // All text logged so far (stops the capture).
    const std::string& Text()
    {
        Stop();
        return m_Text;
    }
    // How often the text holds needle, counting each entry once even when both roads carry it.
    int Count(const std::string& needle)
    {
        Stop();
        int inConsole = CountIn(m_Console, needle);
        int inEntries = CountIn(Entries(), needle);
        return inConsole > inEntries ? inConsole : inEntries;
    }
    bool Contains(const std::string& needle) { return Count(needle) > 0; }

private:
    static std::string& Entries()
    {
        static std::string s_Entries;
        return s_Entries;
    }
    static void Hook(const char* message, const char*, LogType)
    {
        Entries() += message;
        Entries() += "\n";
    }
    static int CountIn(const std::string& haystack, const std::string& needle)
    {
        int count = 0;
        for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size()))
            ++count;
        return count;
    }
    void Stop()
    {
        if (!m_Capturing)
            return;
        m_Capturing = false;
        m_Console = ::testing::internal::GetCapturedStdout();
        SetLogEntryHook(nullptr, false);
        m_Text = m_Console + Entries();
    }

    bool m_Capturing = false;
    std::string m_Console;
    std::string m_Text;
};
