#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/MemoryLabels.h"

// A one-word name. The word points either at a shared string (the empty string or one of the
// common names; bit 0 clear) or at the characters of a reference-counted copy (bit 0 set).
// A copy is one block: a 32-bit header (reference count in the low 16 bits, memory label in
// the high 16 bits), then the characters and a terminating zero.
class NameString
{
public:
    NameString();
    NameString(const NameString& other);
    NameString& operator=(const NameString& other);
    ~NameString();

    // Releases the old text, then points at a shared string or a fresh copy in `label`.
    void Assign(const char* text, MemoryLabel label);
    void Assign(const char* text, size_t length, MemoryLabel label);
    void Clear();

    const char* c_str() const { return reinterpret_cast<const char*>(m_Word & ~uintptr_t(1)); }
    size_t length() const;
    bool empty() const { return c_str()[0] == '\0'; }
    bool Equals(const char* text) const;
    bool Equals(const char* text, size_t length) const;

    // True when the word holds its own copy (not a shared string).
    bool IsOwnedCopy() const { return (m_Word & 1) != 0; }
    // Reference count and label of a copy; 0 and kMemDefault for a shared string.
    int GetReferenceCount() const;
    MemoryLabel GetLabel() const;

private:
    void Release();

    uintptr_t m_Word;
};

// The common names a NameString shares instead of copying, sorted by byte order; 0 is "".
size_t GetCommonNameCount();
const char* GetCommonName(size_t index);
