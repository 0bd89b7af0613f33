#pragma once

#include <cstdint>

// UTF-16 text passed to the text and GUI interfaces: code units with a length, either owned
// (allocated and freed here) or borrowed from another owner, which must outlive it.
struct UTF16String
{
    uint16_t* text = nullptr;
    int length = 0;
    bool owns = false;

    UTF16String() {}
    // Converts zero-terminated UTF-8; empty or ill-formed text gives an empty string.
    explicit UTF16String(const char* utf8);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String() { Release(); }

    // Owned copy of count units (an empty string for 0 or null).
    void CopyFrom(const uint16_t* units, int count);
    // Takes the units without copying.
    void Borrow(uint16_t* units, int count);
    void Clear() { Release(); }

private:
    void Release();
};
