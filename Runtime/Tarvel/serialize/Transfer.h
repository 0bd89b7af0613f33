#pragma once

// How the runtime's records pass through the engine's visitors. A record's one transfer
// function calls these for its offset pointers and counted arrays:
// - type tree: an offset pointer is an "OffsetPtr" node with the target as "data"; a counted
//   array is a "vector" node holding an "Array" of "data";
// - binary read: the target of a null offset pointer, and every array, is made through the
//   allocator the owning asset put in the visitor's slot; counts are checked against the bytes
//   left before anything is allocated, and a failed allocation stops the read;
// - binary write: a null offset pointer first gets a default target (through the slot's
//   allocator when there is one), so a written record always carries every target; arrays are
//   an SInt32 count and their elements;
// - blob size and blob write: the in-memory layout (count, then an 8-byte offset pointer at
//   alignment 4), every target appended depth first.
#include <cstdint>
#include <type_traits>
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BlobWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Tarvel/memory/Construct.h"
#include "Runtime/Tarvel/memory/OffsetPtr.h"

namespace tarvel
{
    template<class V>
    constexpr bool kIsBlobTransfer = std::is_same_v<V, BlobWriteTransfer> || std::is_same_v<V, BlobSize>;
    template<class V>
    constexpr bool kIsReadTransfer = std::is_same_v<V, BinaryReadTransfer>;
    template<class V>
    constexpr bool kIsWriteTransfer = std::is_same_v<V, BinaryWriteTransfer>;
    template<class V>
    constexpr bool kIsTypeTreeTransfer = std::is_same_v<V, TypeTreeTransfer>;

    // The fewest stream bytes one element takes: plain values their width, records 4 (each
    // record holds at least one 4-byte field or count).
    template<class T>
    constexpr size_t kMinimumStoredElement = SerializeTraits<T>::kIsBasicType ? sizeof(T) : 4;

    template<class T>
    struct IsOffsetPtr : std::false_type {};
    template<class T>
    struct IsOffsetPtr<OffsetPtr<T>> : std::true_type {};

    // The alignment after a run of bools in a stream; the blob's layout aligns by itself.
    template<class V>
    void TransferAlign(V& transfer)
    {
        if constexpr (!kIsBlobTransfer<V>)
            transfer.Align();
    }

    template<class V>
    void TransferVersion(V& transfer, int version)
    {
        if constexpr (!kIsBlobTransfer<V>)
            transfer.SetVersion(version);
    }

    template<class V>
    memory::Allocator* GetTransferAllocator(V& transfer)
    {
        if constexpr (kIsReadTransfer<V> || kIsWriteTransfer<V> || kIsTypeTreeTransfer<V>)
            return static_cast<memory::Allocator*>(transfer.GetUserAllocator());
        else
            return nullptr;
    }

    // A read that cannot go on (no allocator, allocation failed) puts the reader out of
    // bounds, which logs the corruption once and fails the object's read.
    inline void FailRead(BinaryReadTransfer& transfer)
    {
        transfer.GetCachedReader().CheckLength(size_t(-1));
    }

    template<class T, class V>
    void TransferOffsetPtr(OffsetPtr<T>& pointer, const char* name, V& transfer);

    namespace detail
    {
        template<class T, class V>
        void TransferElement(T& element, V& transfer)
        {
            if constexpr (IsOffsetPtr<T>::value)
                TransferOffsetPtr(element, "data", transfer);
            else if constexpr (kIsTypeTreeTransfer<V> && requires { T::kTypeTreeMetaFlags; })
                transfer.Transfer(element, "data", T::kTypeTreeMetaFlags);
            else
                transfer.Transfer(element, "data");
        }

        inline void WriteBlobPointer(BlobWriteTransfer& transfer, bool hasTarget, size_t alignment)
        {
            transfer.AlignField(4);
            BlobPointerRecord record;
            transfer.WriteOffsetPointer(hasTarget, record, alignment);
            if (!transfer.HasEightBytePointers())
                transfer.WriteValue(uint32_t(0));
        }

        template<class T>
        size_t BlobAlignment(T& value, BlobWriteTransfer& transfer)
        {
            size_t alignment = 1;
            BlobSize::SizeOf(value, transfer.GetPointerSize(), &alignment);
            return alignment;
        }
    }

    template<class T, class V>
    void TransferOffsetPtr(OffsetPtr<T>& pointer, const char* name, V& transfer)
    {
        if constexpr (std::is_same_v<V, BlobSize>)
        {
            uint32_t low = 0, high = 0;
            transfer.Transfer(low);
            transfer.Transfer(high);
        }
        else if constexpr (std::is_same_v<V, BlobWriteTransfer>)
        {
            if (pointer.IsNull())
            {
                detail::WriteBlobPointer(transfer, false, 1);
                return;
            }
            T& target = *pointer.Get();
            detail::WriteBlobPointer(transfer, true, detail::BlobAlignment(target, transfer));
            transfer.Transfer(target);
        }
        else if constexpr (kIsTypeTreeTransfer<V>)
        {
            transfer.BeginField(name, "OffsetPtr", &pointer, 0);
            T element = T();
            transfer.Transfer(element, "data");
            transfer.EndField();
        }
        else if constexpr (kIsReadTransfer<V> || kIsWriteTransfer<V>)
        {
            if (pointer.IsNull())
            {
                memory::Allocator* allocator = GetTransferAllocator(transfer);
                T* made = allocator != nullptr ? memory::ConstructObject<T>(*allocator) : nullptr;
                if (made == nullptr)
                {
                    if constexpr (kIsReadTransfer<V>)
                        FailRead(transfer);
                    else
                    {
                        // Nowhere to keep a default: write one from the stack.
                        T standIn = T();
                        transfer.Transfer(standIn, name);
                    }
                    return;
                }
                pointer.Set(made);
            }
            transfer.Transfer(*pointer.Get(), name);
        }
        // The remap visitor: records hold no object references.
    }

    // The element part of a counted array in a blob (the count is written by the caller).
    template<class T, class V>
    void TransferArrayData(uint32_t count, OffsetPtr<T>& data, const char* name, V& transfer)
    {
        if constexpr (std::is_same_v<V, BlobSize>)
            TransferOffsetPtr(data, name, transfer);
        else if constexpr (std::is_same_v<V, BlobWriteTransfer>)
        {
            if (count == 0 || data.IsNull())
            {
                detail::WriteBlobPointer(transfer, false, 1);
                return;
            }
            T* elements = data.Get();
            size_t alignment = 1;
            size_t elementSize = BlobSize::SizeOf(*elements, transfer.GetPointerSize(), &alignment);
            detail::WriteBlobPointer(transfer, true, alignment);
            transfer.PushBlock(elementSize * count, elements, alignment);
            for (uint32_t i = 0; i < count; ++i)
                detail::TransferElement(elements[i], transfer);
            transfer.PopBlock();
        }
    }

    // A counted array: the count in memory, the elements behind an offset pointer.
    template<class T, class V>
    void TransferArray(uint32_t& count, OffsetPtr<T>& data, const char* name, const char* countName, V& transfer)
    {
        if constexpr (kIsBlobTransfer<V>)
        {
            transfer.Transfer(count, countName);
            TransferArrayData(count, data, name, transfer);
        }
        else if constexpr (kIsTypeTreeTransfer<V>)
        {
            transfer.BeginField(name, "vector", &count, 0);
            int32_t size = 0;
            transfer.BeginArrayField("Array", "Array", &size, 0);
            T element = T();
            detail::TransferElement(element, transfer);
            transfer.EndArrayField();
            transfer.EndField();
        }
        else if constexpr (kIsReadTransfer<V>)
        {
            CachedReader& reader = transfer.GetCachedReader();
            int32_t stored = 0;
            reader.Read(stored);
            count = 0;
            data.Set(nullptr);
            if (stored == 0 || !reader.CheckLength(size_t(uint32_t(stored)) * kMinimumStoredElement<T>))
                return;
            memory::Allocator* allocator = GetTransferAllocator(transfer);
            T* elements = allocator != nullptr ? memory::ConstructArray<T>(*allocator, size_t(stored)) : nullptr;
            if (elements == nullptr)
            {
                FailRead(transfer);
                return;
            }
            count = uint32_t(stored);
            data.Set(elements);
            if constexpr (SerializeTraits<T>::kIsBasicType)
            {
                reader.ReadBytes(elements, size_t(count) * sizeof(T));
                if constexpr (std::is_same_v<T, bool>)
                {
                    uint8_t* bytes = reinterpret_cast<uint8_t*>(elements);
                    for (uint32_t i = 0; i < count; ++i)
                        bytes[i] = bytes[i] != 0 ? 1 : 0;
                }
            }
            else
            {
                for (uint32_t i = 0; i < count && !reader.IsOutOfBounds(); ++i)
                    detail::TransferElement(elements[i], transfer);
            }
        }
        else if constexpr (kIsWriteTransfer<V>)
        {
            CachedWriter& writer = transfer.GetCachedWriter();
            int32_t stored = data.IsNull() ? 0 : int32_t(count);
            writer.Write(stored);
            if (stored == 0)
                return;
            T* elements = data.Get();
            if constexpr (SerializeTraits<T>::kIsBasicType)
                writer.WriteBytes(elements, size_t(count) * sizeof(T));
            else
                for (uint32_t i = 0; i < count; ++i)
                    detail::TransferElement(elements[i], transfer);
        }
    }

    // A fixed-capacity inline array: only the elements in memory and in the blob; in a stream an
    // SInt32 count and that many elements. A write stores the full capacity; a read keeps at most
    // the capacity and reads the surplus into a throwaway element, within the stream.
    template<class T, size_t N, class V>
    void TransferStaticArray(T (&values)[N], const char* name, V& transfer)
    {
        if constexpr (kIsBlobTransfer<V>)
        {
            for (size_t i = 0; i < N; ++i)
                transfer.Transfer(values[i]);
        }
        else if constexpr (kIsTypeTreeTransfer<V>)
        {
            transfer.BeginField(name, "staticvector", values, 0);
            int32_t size = 0;
            transfer.BeginArrayField("Array", "Array", &size, 0);
            T element = T();
            transfer.Transfer(element, "data");
            transfer.EndArrayField();
            transfer.EndField();
        }
        else if constexpr (kIsReadTransfer<V>)
        {
            CachedReader& reader = transfer.GetCachedReader();
            int32_t stored = 0;
            reader.Read(stored);
            if (stored < 0 || !reader.CheckLength(size_t(stored) * kMinimumStoredElement<T>))
            {
                FailRead(transfer);
                return;
            }
            size_t kept = size_t(stored) < N ? size_t(stored) : N;
            if constexpr (SerializeTraits<T>::kIsBasicType)
            {
                reader.ReadBytes(values, kept * sizeof(T));
                if (size_t(stored) > kept)
                    reader.Skip((size_t(stored) - kept) * sizeof(T));
            }
            else
            {
                for (size_t i = 0; i < kept && !reader.IsOutOfBounds(); ++i)
                    transfer.Transfer(values[i], "data");
                for (size_t i = kept; i < size_t(stored) && !reader.IsOutOfBounds(); ++i)
                {
                    T surplus = T();
                    transfer.Transfer(surplus, "data");
                }
            }
        }
        else if constexpr (kIsWriteTransfer<V>)
        {
            CachedWriter& writer = transfer.GetCachedWriter();
            writer.Write(int32_t(N));
            if constexpr (SerializeTraits<T>::kIsBasicType)
                writer.WriteBytes(values, N * sizeof(T));
            else
                for (size_t i = 0; i < N; ++i)
                    transfer.Transfer(values[i], "data");
        }
    }

}
