/*
 * Replaces the global log hook with one that stores message texts, and restores the earlier hook
 * on destruction; the list is static and cleared by each constructor, so two captures should not
 * overlap.
 */
#pragma once

#include <string>
#include <vector>
#include "Runtime/Utilities/LogAssert.h"

// Collects the log entries made while it lives (tests only).
class LogCapture
{
public:
    LogCapture() : m_Previous(GetLogEntryHook())
    {
        Entries().clear();
        SetLogEntryHook(&LogCapture::Hook, false);
    }
    ~LogCapture() { SetLogEntryHook(m_Previous, false); }

    const std::vector<std::string>& entries() const { return Entries(); }
    void clear() { Entries().clear(); }

    int Count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& e : Entries())
            n += e.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    bool Contains(const std::string& text) const { return Count(text) > 0; }

private:
    static std::vector<std::string>& Entries()
    {
        static std::vector<std::string> entries;
        return entries;
    }
    // A null message is stored as an empty string, so the entry still appears in entries().
    static void Hook(const char* message, const char*, LogType) { Entries().push_back(message ? message : ""); }

    LogEntryHook m_Previous;
};
