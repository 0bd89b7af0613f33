#pragma once

// A position-independent copy of a record tree: laid out by the blob writer for the running
// platform, then copied as bytes into one 16-aligned block of an allocator.
#include <cstdint>
#include <cstring>
#include "Runtime/Serialize/TransferFunctions/BlobWriteTransfer.h"
#include "Runtime/Tarvel/memory/Allocator.h"

namespace tarvel
{
    // The blob's bytes (the root at byte 0).
    template<class T>
    void WriteBlob(T& root, dynamic_array<uint8_t>& bytes)
    {
        bytes.clear();
        BlobWriteTransfer writer(bytes, 0, -2);
        writer.Transfer(root);
    }

    // Null when the allocator fails; size receives the blob's byte size.
    template<class T>
    T* CopyBlob(T& root, memory::Allocator& allocator, uint32_t* size)
    {
        dynamic_array<uint8_t> bytes(kMemDynamicArray);
        WriteBlob(root, bytes);
        if (size != nullptr)
            *size = uint32_t(bytes.size());
        void* block = allocator.Allocate(bytes.size(), 16);
        if (block == nullptr)
            return nullptr;
        memcpy(block, bytes.data(), bytes.size());
        return static_cast<T*>(block);
    }
}
