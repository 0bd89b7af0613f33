#pragma once

#include <gtest/gtest.h>
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

// Writes and reads one transfer function's fields through the binary visitors (tests only).
template<class T>
dynamic_array<uint8_t> WriteToBytes(T& object, int flags = 0)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    object.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Returns the bytes consumed; outOfBounds tells whether the reader ran past the bytes.
template<class T>
size_t ReadFromBytes(T& object, const dynamic_array<uint8_t>& bytes, bool* outOfBounds = nullptr, int flags = 0)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object.Transfer(transfer);
    if (outOfBounds)
        *outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
    return transfer.GetCachedReader().End();
}
