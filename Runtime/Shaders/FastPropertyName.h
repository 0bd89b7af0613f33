#pragma once

#include <cstdint>

// The id of a shader property name. Top two bits: 00 ordinary (0, 1, 2 ... in first-request
// order), 01 built-in vector, 10 built-in matrix, 11 built-in texture; the low 30 bits are then
// the index in the device's table. -1: no name.
struct FastPropertyName
{
    enum { kBuiltinVector = 0x40000000, kBuiltinMatrix = int(0x80000000u), kBuiltinTexEnv = int(0xC0000000u) };

    int index;

    FastPropertyName() : index(-1) {}
    explicit FastPropertyName(int id) : index(id) {}

    void Init(const char* name);
    const char* GetName() const;

    bool IsValid() const { return index != -1; }
    // -1 is tested first; every other id whose unsigned value is at least 2^30 is built in.
    bool IsBuiltin() const { return index != -1 && uint32_t(index) >= 0x40000000u; }
    bool IsBuiltinVector() const { return IsBuiltin() && (uint32_t(index) & 0xC0000000u) == 0x40000000u; }
    bool IsBuiltinMatrix() const { return IsBuiltin() && (uint32_t(index) & 0xC0000000u) == 0x80000000u; }
    bool IsBuiltinTexEnv() const { return IsBuiltin() && (uint32_t(index) & 0xC0000000u) == 0xC0000000u; }
    int BuiltinIndex() const { return int(uint32_t(index) & 0x3FFFFFFFu); }

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
};

// The id of a name (FastPropertyName::Init).
inline FastPropertyName ShaderPropertyID(const char* name)
{
    FastPropertyName id;
    id.Init(name);
    return id;
}

// Frees the name table and the device's built-in name tables; the counter keeps counting.
void CleanupFastPropertyNames();
