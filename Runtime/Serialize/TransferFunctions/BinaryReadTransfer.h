#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Serialize/TransferFunctions/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/MinimumStoredSize.h"
#include "Runtime/Serialize/TransferFunctions/ResourceImage.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// Reads the fields of a transfer function back from a CachedReader, in the same order as the
// writer put them. Counts read from the stream are checked against the bytes left in the
// reader's range before anything is allocated.
class BinaryReadTransfer
{
public:
    explicit BinaryReadTransfer(int transferFlags = 0)
        : m_ActiveResourceImage(nullptr), m_ResourceImages{}, m_Flags(transferFlags)
    {
    }

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }
    static constexpr bool ChangesData() { return true; }
    int GetFlags() const { return m_Flags; }
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }
    bool IsIgnoringHierarchyLinks() const { return (m_Flags & kIgnoreHierarchyLinks) != 0; }

    // An opaque slot the object being transferred may fill for the duration of its transfer
    // (an asset hands its runtime allocator to the transfers of its records through it).
    void SetUserAllocator(void* allocator) { m_UserAllocator = allocator; }
    void* GetUserAllocator() const { return m_UserAllocator; }

    CachedReader& GetCachedReader() { return m_Cache; }

    // The file's three images (any may be null) and the one the next array reads from.
    void SetResourceImage(ResourceImageGroup group, ResourceImage* image) { m_ResourceImages[group] = image; }
    void SetActiveResourceImage(ResourceImageGroup group) { m_ActiveResourceImage = m_ResourceImages[group]; }
    ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    void ClearActiveResourceImage() { m_ActiveResourceImage = nullptr; }
    // Data of the active image at offset, or null with an error when there is no active image
    // or the range does not lie inside it.
    const void* GetResourceImageData(uint32_t offset, uint32_t size);

    void SetVersion(int) {}
    void Align() { m_Cache.Align(); }
    void ReadDirect(void* buffer, size_t length) { m_Cache.ReadBytes(buffer, length); }

    template<class T>
    void Transfer(T& data, const char* name, int metaFlags = 0) { SerializeTraits<T>::Transfer(data, *this); }
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, int metaFlags = 0) { SerializeTraits<T>::Transfer(data, *this); }

    template<class T>
    void TransferBasicData(T& data) { m_Cache.Read(data); }

    template<class Container>
    void TransferSTLStyleArray(Container& data, int metaFlags = 0)
    {
        typedef typename Container::value_type Element;
        if constexpr (SerializeTraits<Element>::kIsBasicType)
        {
            if (m_ActiveResourceImage != nullptr)
            {
                ReadArrayFromResourceImage(data);
                return;
            }
        }

        int32_t count = 0;
        m_Cache.Read(count);
        if (!CheckCount(count, MinimumStoredSize<Element>::kValue))
        {
            data.clear();
            return;
        }
        if constexpr (SerializeTraits<Element>::kIsBasicType)
        {
            // Plain values are read whole.
            ResizeArrayForRead(data, size_t(count));
            size_t got = data.size();
            if (got > 0)
                m_Cache.ReadBytes(&data[0], got * sizeof(Element));
            if (got < size_t(count))
                m_Cache.Skip((size_t(count) - got) * sizeof(Element));
            NormaliseStoredBools(data);
        }
        else
            ReadElements(data, size_t(count));
    }

    void TransferTypelessSize(int32_t& size, const char* name = "Array", int metaFlags = 0);
    // Reads size bytes into destination (skips them when it is null), then aligns.
    void TransferTypelessBytes(int32_t size, void* destination, int metaFlags = 0);

private:
    // A count is refused (reader put out of bounds, false) when negative or when its elements
    // cannot fit in what is left of the range.
    bool CheckCount(int32_t count, size_t elementBytes)
    {
        // A negative count reads as a huge unsigned one and fails the same check.
        uint64_t bytes = uint64_t(uint32_t(count)) * elementBytes;
        return m_Cache.CheckLength(size_t(bytes));
    }

    // Elements that may take more memory than their stored bytes are allocated as they are
    // read, so a count the data cannot back allocates no more than twice what was read.
    template<class Container>
    void ReadElements(Container& data, size_t count)
    {
        typedef typename Container::value_type Element;
        const size_t kFirstElements = 16;
        size_t backed = m_Cache.GetBytesLeftInRange() / sizeof(Element);
        size_t size = count <= backed ? count : std::min(count, std::max(backed, kFirstElements));
        ResizeArrayForRead(data, size);
        size_t done = 0;
        for (;;)
        {
            for (; done < data.size(); ++done)
                Transfer(data[done], "data", 0);
            if (done >= count || m_Cache.IsOutOfBounds())
                break;
            ResizeArrayForRead(data, std::min(count, 2 * done));
            if (data.size() <= done)
                break; // the allocation failed
        }
        if (done < data.size())
            ResizeArrayForRead(data, done);
    }

    template<class Container>
    void ReadArrayFromResourceImage(Container& data)
    {
        typedef typename Container::value_type Element;
        int32_t count = 0;
        int32_t offset = 0;
        m_Cache.Read(count);
        m_Cache.Read(offset);
        data.clear();
        const void* source = nullptr;
        if (count >= 0 && uint64_t(uint32_t(count)) * sizeof(Element) <= UINT32_MAX)
            source = GetResourceImageData(uint32_t(offset), uint32_t(count) * uint32_t(sizeof(Element)));
        else
            ReportBadResourceImageRange(uint32_t(offset), uint64_t(uint32_t(count)) * sizeof(Element));
        m_ActiveResourceImage = nullptr;
        if (source == nullptr || count == 0)
            return;
        ResizeArrayForRead(data, size_t(count));
        if (data.size() == size_t(count))
            memcpy(&data[0], source, size_t(count) * sizeof(Element));
        NormaliseStoredBools(data);
    }

    // Bools copied as raw bytes may hold any byte value.
    template<class Container>
    static void NormaliseStoredBools(Container& data)
    {
        if constexpr (std::is_same_v<typename Container::value_type, bool>)
        {
            uint8_t* bytes = reinterpret_cast<uint8_t*>(data.data());
            for (size_t i = 0; i < data.size(); ++i)
                bytes[i] = bytes[i] != 0 ? 1 : 0;
        }
    }
    void ReportBadResourceImageRange(uint64_t offset, uint64_t size);

    CachedReader m_Cache;
    ResourceImage* m_ActiveResourceImage;
    ResourceImage* m_ResourceImages[kResourceImageCount];
    int m_Flags;
    void* m_UserAllocator = nullptr;
};
