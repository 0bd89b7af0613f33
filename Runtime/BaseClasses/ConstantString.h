#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/MemoryLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

// A one-word name. The word points either at a string of the common-string table (bit 0 clear)
// or at the characters of a reference-counted copy (bit 0 set). A copy is one block: a 32-bit
// header (reference count in the low 16 bits, memory label in the high 16 bits), then the
// characters and a terminating zero. A zero word is the released state and reads as "".
class ConstantString
{
public:
    ConstantString();
    ConstantString(const ConstantString& other);
    ConstantString& operator=(const ConstantString& other);
    ~ConstantString();

    // Releases the old text, then points at a common string or a fresh copy in `label`.
    void Assign(const char* text, MemoryLabel label);
    void Assign(const char* text, size_t length, MemoryLabel label);
    // Releases the text, then points at the empty string of the table.
    void InitEmpty();
    void Clear() { InitEmpty(); }
    // Drops an owned copy (freed with the last reference); the word becomes 0.
    void Release();

    const char* c_str() const { return m_Word != 0 ? reinterpret_cast<const char*>(m_Word & ~uintptr_t(1)) : ""; }
    size_t length() const;
    bool empty() const { return c_str()[0] == '\0'; }
    bool Equals(const char* text) const;
    bool Equals(const char* text, size_t length) const;

    uintptr_t GetWord() const { return m_Word; }
    // True when the word holds its own copy (not a common string).
    bool IsOwnedCopy() const { return (m_Word & 1) != 0; }
    // Reference count and label of a copy; 0 and kMemDefault for a common string.
    int GetReferenceCount() const;
    MemoryLabel GetLabel() const;

private:
    uintptr_t m_Word;
};

// The strings names share instead of copying. Changed only at start-up and shutdown; entry 0
// is always the empty string.
class CommonStringTable
{
public:
    CommonStringTable() : m_Strings(kMemDynamicArray) {}
    ~CommonStringTable();
    CommonStringTable(const CommonStringTable&) = delete;
    CommonStringTable& operator=(const CommonStringTable&) = delete;

    // Appends a heap copy of the text.
    void Add(const char* text);
    // The stored string equal to the text (byte comparison), or null.
    const char* Find(const char* text) const;
    const char* Find(const char* text, size_t length) const;

    size_t size() const { return m_Strings.size(); }
    const char* operator[](size_t index) const { return m_Strings[index]; }

private:
    dynamic_array<const char*> m_Strings;
};

// Builds the table with "" and "TextMesh" (the engine's static start-up, before anything is
// named); a second call does nothing.
void InitCommonStrings();
// Frees the table at shutdown. Names still pointing at its entries must not be read after.
void CleanupCommonStrings();
// The table; empty before InitCommonStrings.
const CommonStringTable& GetCommonStrings();
