#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Utilities/dynamic_array.h"

// Where a pointer field of a blob lies, where its target starts and how large the buffer was
// when the target was laid out; all three are 0xFFFFF for a null pointer.
struct BlobPointerRecord
{
    int32_t fieldPosition;
    int32_t targetPosition;
    int32_t bufferSize;
};

enum { kBlobNoPointerTarget = 0xFFFFF };

// Computes the size and alignment a structure takes in a blob for a given pointer width.
// Structures describe themselves with the same transfer function they use for writing.
class BlobSize
{
public:
    explicit BlobSize(size_t pointerSize) : m_PointerSize(pointerSize), m_Size(0), m_Alignment(1) {}

    template<class T>
    void Transfer(T& data, const char* name = nullptr, int metaFlags = 0)
    {
        if constexpr (SerializeTraits<T>::kIsBasicType)
            Add(sizeof(T), alignof(T));
        else
        {
            BlobSize inner(m_PointerSize);
            data.Transfer(inner);
            Add(inner.GetSize(), inner.GetAlignment());
        }
    }
    template<class T>
    void TransferBlobPointer(T*& pointer, uint32_t count, const char* name = nullptr) { Add(m_PointerSize, m_PointerSize); }

    // A structure whose layout is aligned beyond its fields (16-byte vectors) says so.
    void RequireAlignment(size_t alignment) { Add(0, alignment); }

    size_t GetSize() const { return (m_Size + m_Alignment - 1) / m_Alignment * m_Alignment; }
    size_t GetAlignment() const { return m_Alignment; }

    template<class T>
    static size_t SizeOf(T& data, size_t pointerSize, size_t* alignment)
    {
        if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            *alignment = alignof(T);
            return sizeof(T);
        }
        else
        {
            BlobSize size(pointerSize);
            data.Transfer(size);
            *alignment = size.GetAlignment();
            return size.GetSize();
        }
    }

private:
    void Add(size_t size, size_t alignment)
    {
        m_Size = (m_Size + alignment - 1) / alignment * alignment + size;
        if (alignment > m_Alignment)
            m_Alignment = alignment;
    }

    size_t m_PointerSize;
    size_t m_Size;
    size_t m_Alignment;
};

// Lays a structure out into one contiguous buffer for a target platform, depth first, with
// every pointer stored as the offset from the pointer field to its target (0 = null), so the
// blob can be copied and loaded without fixing pointers.
//
// A structure's transfer function calls Transfer (field) for values and nested structures
// and TransferBlobPointer (pointer, count) for pointers to arrays of count elements.
class BlobWriteTransfer
{
public:
    BlobWriteTransfer(dynamic_array<uint8_t>& buffer, int transferFlags, int targetPlatform);

    // Pointers to data equal to data already in the blob share it.
    void SetShareData(bool share) { m_ShareData = share; }
    bool IsTargetPlatformUnset() const { return m_TargetPlatform == -2; }
    bool HasEightBytePointers() const { return m_EightBytePointers; }
    size_t GetPointerSize() const;
    int GetFlags() const { return m_Flags; }

    void PushBlock(size_t size, const void* data, size_t alignment);
    void PopBlock();
    void AlignField(size_t alignment);
    void WriteOffsetPointer(bool hasTarget, BlobPointerRecord& record, size_t alignment);
    void StorePointerValue(size_t position, uint32_t low, uint32_t high);
    void ShareIdenticalData(const BlobPointerRecord& record, size_t alignment);

    template<class T>
    void WriteValue(const T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "blob values are plain data");
        T stored = value;
        if (m_SwapBytes)
            SwapBytes(&stored, sizeof(T));
        WriteBytesAtCursor(&stored, sizeof(T));
    }

    template<class T>
    void Transfer(T& data, const char* name = nullptr, int metaFlags = 0)
    {
        bool opened = false;
        if (m_BlockPending)
        {
            size_t alignment = 1;
            size_t size = BlobSize::SizeOf(data, GetPointerSize(), &alignment);
            PushBlock(size, &data, alignment);
            opened = true;
        }
        TransferContent(data);
        if (opened)
            PopBlock();
    }

    template<class T>
    void TransferBlobPointer(T*& pointer, uint32_t count, const char* name = nullptr)
    {
        AlignField(GetPointerSize());
        BlobPointerRecord record;
        size_t alignment = 1;
        size_t elementSize = 0;
        if (pointer != nullptr)
            elementSize = BlobSize::SizeOf(*pointer, GetPointerSize(), &alignment);
        WriteOffsetPointer(pointer != nullptr, record, alignment);
        if (pointer == nullptr)
            return;
        PushBlock(elementSize * count, pointer, alignment);
        for (uint32_t i = 0; i < count; ++i)
            TransferContent(pointer[i]);
        PopBlock();
        ShareIdenticalData(record, alignment);
    }

private:
    struct BlockRecord
    {
        int32_t offset;
        int32_t cursor;
        const void* data;
        int32_t size;
    };

    template<class T>
    void TransferContent(T& data)
    {
        if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            AlignField(alignof(T));
            WriteValue(data);
        }
        else
        {
            size_t alignment = 1;
            BlobSize::SizeOf(data, GetPointerSize(), &alignment);
            AlignField(alignment);
            data.Transfer(*this);
        }
    }

    void WriteBytesAtCursor(const void* data, size_t size);
    static void SwapBytes(void* data, size_t size);

    dynamic_array<uint8_t>& m_Buffer;
    int m_Flags;
    int m_TargetPlatform;
    bool m_BlockPending;
    bool m_ShareData;
    bool m_EightBytePointers;
    bool m_SwapBytes;
    dynamic_array<BlockRecord> m_Blocks;
};
