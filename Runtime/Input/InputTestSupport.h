/*
 * Builds byte streams by hand and runs objects through the binary transfers in memory, so that
 * tests can compare a serialized layout byte for byte. It also registers classes and creates
 * objects by class ID, in that order: EnsureTestClassesRegistered has to run before NewTestObject.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

// Crafted little-endian streams and read/write helpers for the settings managers' tests.
typedef dynamic_array<uint8_t> TestBytes;

class TestStream
{
public:
    // Copies the value's bytes as they lie in memory, so T must be a plain type without padding.
    template<class T>
    TestStream& Put(T value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes.push_back(p[i]);
        return *this;
    }
    TestStream& Int(int32_t v) { return Put(v); }
    TestStream& Float(float v) { return Put(v); }
    TestStream& Bool(bool v) { return Put(uint8_t(v ? 1 : 0)); }
    TestStream& Align()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
        return *this;
    }
    // Length, characters without a terminator, then padding: "a" takes 4 + 1 + 3 = 8 bytes.
    TestStream& String(const std::string& s)
    {
        Int(int32_t(s.size()));
        for (char c : s)
            bytes.push_back(uint8_t(c));
        return Align();
    }
    TestStream& PPtr(int32_t instanceID) { return Int(instanceID).Int(0); }

    TestBytes bytes;
};

// Bytes left over count as failure just as reading past the end does. AwakeAfterLoad is not
// called; tests that need it do so themselves.
template<class T>
bool ReadObjectFrom(T& object, const TestBytes& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualTransferRead(transfer);
    return !transfer.GetCachedReader().IsOutOfBounds() && transfer.GetCachedReader().GetPosition() == bytes.size();
}

template<class T>
TestBytes WriteObject(T& object)
{
    TestBytes bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

inline bool SameBytes(const TestBytes& a, const TestBytes& b)
{
    // The size test keeps memcmp away from the data pointers of empty arrays.
    return a.size() == b.size() && (a.size() == 0 || memcmp(a.data(), b.data(), a.size()) == 0);
}

#include <set>
#include "Runtime/BaseClasses/EditorExtension.h"

// Registers Object and the given classes once per process, then initialises the class table
// and runs the classes' initialize functions.
inline void EnsureTestClassesRegistered(std::initializer_list<void (*)()> registrations)
{
    static std::set<void (*)()> s_Done;
    // Each test suite starts with an empty registry.
    if (Object::FindClassInfo(0) == nullptr)
        s_Done.clear();
    if (s_Done.empty())
        RegisterClass_Object();
    bool added = s_Done.empty();
    // The null entry marks Object as registered, even when the list of classes is empty.
    s_Done.insert(nullptr);
    for (void (*registration)() : registrations)
        if (s_Done.insert(registration).second)
        {
            registration();
            added = true;
        }
    // Later calls that bring nothing new skip the initialisation.
    if (added)
    {
        Object::InitializeAllClasses();
        Object::CallInitializeClasses();
    }
}

// The caller destroys the object with DestroySingleObject.
template<class T>
T* NewTestObject()
{
    return static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
}
