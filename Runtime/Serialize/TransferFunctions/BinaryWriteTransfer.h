#pragma once

#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/CachedWriter.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

enum { kNoTargetPlatform = -2 };

// Writes the fields of a transfer function, in order, into a CachedWriter: plain values in
// native byte order, arrays as an SInt32 count and their elements.
class BinaryWriteTransfer
{
public:
    explicit BinaryWriteTransfer(int transferFlags = 0, int targetPlatform = kNoTargetPlatform)
        : m_Flags(transferFlags), m_TargetPlatform(targetPlatform) {}

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }
    static constexpr bool ChangesData() { return false; }
    int GetFlags() const { return m_Flags; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }
    bool IsIgnoringHierarchyLinks() const { return (m_Flags & kIgnoreHierarchyLinks) != 0; }

    // An opaque slot the object being transferred may fill for the duration of its transfer
    // (an asset hands its runtime allocator to the transfers of its records through it).
    void SetUserAllocator(void* allocator) { m_UserAllocator = allocator; }
    void* GetUserAllocator() const { return m_UserAllocator; }

    CachedWriter& GetCachedWriter() { return m_Cache; }

    void SetVersion(int) {}
    void Align() { m_Cache.Align(); }

    template<class T>
    void Transfer(T& data, const char* name, int metaFlags = 0) { SerializeTraits<T>::Transfer(data, *this); }
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, int metaFlags = 0) { SerializeTraits<T>::Transfer(data, *this); }

    template<class T>
    void TransferBasicData(T& data) { m_Cache.Write(data); }

    template<class Container>
    void TransferSTLStyleArray(Container& data, int metaFlags = 0)
    {
        typedef typename Container::value_type Element;
        int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        if constexpr (SerializeTraits<Element>::kIsBasicType)
        {
            if (count > 0)
                m_Cache.WriteBytes(data.data(), size_t(count) * sizeof(Element));
        }
        else
        {
            for (typename Container::iterator i = data.begin(); i != data.end(); ++i)
                Transfer(*i, "data", 0);
        }
    }

    void TransferTypelessSize(int32_t& size, const char* name = "Array", int metaFlags = 0) { m_Cache.Write(size); }
    void TransferTypelessBytes(int32_t size, const void* data, int metaFlags = 0)
    {
        if (size > 0 && data != nullptr)
            m_Cache.WriteBytes(data, size_t(size));
        m_Cache.Align();
    }

private:
    CachedWriter m_Cache;
    int m_Flags;
    int m_TargetPlatform;
    void* m_UserAllocator = nullptr;
};
