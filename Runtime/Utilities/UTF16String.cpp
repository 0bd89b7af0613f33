/*
 * Holds UTF-16 text as a pointer, a length and an ownership flag, and keeps the three in step.
 * Constructors and CopyFrom allocate under kMemUTF16String and set the flag, while Borrow stores a
 * foreign pointer with it off. New content replaces the old through Release, which frees only
 * owned text and returns the fields to empty.
 */
#include "Runtime/Utilities/UTF16String.h"

#include <cstring>
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/UTF8.h"

UTF16String::UTF16String(const char* utf8)
{
    size_t bytes = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (bytes == 0)
        return;
    // A UTF-8 byte never yields more than one UTF-16 unit.
    uint16_t* buffer = static_cast<uint16_t*>(KESTO_MALLOC(kMemUTF16String, bytes * sizeof(uint16_t)));
    if (buffer == nullptr)
        return;
    size_t units = 0;
    // Text holding nothing but a cut-off sequence converts successfully to 0 units, so that case
    // also gives the buffer back.
    if (!ConvertUtf8ToUtf16(utf8, bytes, buffer, &units) || units == 0)
    {
        KESTO_FREE(kMemUTF16String, buffer);
        return;
    }
    text = buffer;
    length = int(units);
    owns = true;
}

UTF16String::UTF16String(const UTF16String& other)
{
    CopyFrom(other.text, other.length);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
        CopyFrom(other.text, other.length);
    return *this;
}

void UTF16String::CopyFrom(const uint16_t* units, int count)
{
    // Copy first: units may point into our own text.
    uint16_t* buffer = nullptr;
    if (units != nullptr && count > 0)
    {
        buffer = static_cast<uint16_t*>(KESTO_MALLOC(kMemUTF16String, size_t(count) * sizeof(uint16_t)));
        if (buffer != nullptr)
            std::memcpy(buffer, units, size_t(count) * sizeof(uint16_t));
    }
    Release();
    if (buffer != nullptr)
    {
        text = buffer;
        length = count;
        owns = true;
    }
}

void UTF16String::Borrow(uint16_t* units, int count)
{
    // Old text is freed before the new pointer is stored, so units must belong to another owner.
    Release();
    if (units == nullptr || count <= 0)
        return;
    text = units;
    length = count;
    owns = false;
}

void UTF16String::Release()
{
    if (owns)
        KESTO_FREE(kMemUTF16String, text);
    // Resetting the fields makes a repeated Release harmless, as when the destructor follows
    // Clear.
    text = nullptr;
    length = 0;
    owns = false;
}
