/*
 * Moves one object's fields into a byte array and back, and builds a field-by-field copy on top of
 * that pair. The copy first compares classes and, where layouts can vary per object, type trees;
 * then it writes, reads and awakens in that order. The type tree lookup and the clock functions
 * stand alone and share no state with it.
 */
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstring>
#include <time.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

void WriteObjectToVector(Object& object, dynamic_array<uint8_t>* data, int transferFlags)
{
    // Earlier contents are dropped, so the array's final size can be compared with the writer's
    // position.
    data->clear();
    MemoryCacheWriter sink(*data);
    BinaryWriteTransfer transfer(transferFlags, kNoTargetPlatform);
    transfer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(transfer);
    const size_t written = transfer.GetCachedWriter().GetPosition();
    if (!transfer.GetCachedWriter().CompleteWriting() || data->size() != written)
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromVector(Object* object, const dynamic_array<uint8_t>& data, int transferFlags)
{
    if (object == nullptr)
        return;
    MemoryCacheReader source(data);
    BinaryReadTransfer transfer(transferFlags);
    transfer.GetCachedReader().InitRead(source, 0, data.size());
    object->VirtualTransferRead(transfer);
    // Only reading past the end is logged; a read that uses 8 of 12 bytes passes quietly.
    if (transfer.GetCachedReader().End() > data.size())
        ErrorString("Error while reading serialized data.");
}

void CopySerializedData(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    // Objects of one class can still differ in layout here, and bytes written in one layout would
    // land in the wrong fields of the other.
    if (source.HasPerObjectTypeTree())
    {
        TypeTree sourceTree;
        TypeTree destinationTree;
        GenerateTypeTree(source, sourceTree, kIgnoreHierarchyLinks);
        GenerateTypeTree(destination, destinationTree, kIgnoreHierarchyLinks);
        if (!IsSameTypeTree(sourceTree, destinationTree))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // Both calls need the same flags: a field skipped by the writer but expected by the reader
    // would shift the ones after it.
    WriteObjectToVector(source, &bytes, kIgnoreHierarchyLinks);
    ReadObjectFromVector(&destination, bytes, kIgnoreHierarchyLinks);
    destination.AwakeAfterLoad(4);
}

TypeTree* FindTypeTreeChild(TypeTree& tree, const char* path)
{
    // The cast to const picks the other overload; without it this function would call itself
    // forever.
    return const_cast<TypeTree*>(FindTypeTreeChild(static_cast<const TypeTree&>(tree), path));
}

const TypeTree* FindTypeTreeChild(const TypeTree& tree, const char* path)
{
    if (path == nullptr)
        return nullptr;
    const TypeTree* node = &tree;
    const char* segment = path;
    for (;;)
    {
        const char* dot = strchr(segment, '.');
        // For "m_Color.r" the first segment has 7 characters and the last has 1. Names must match
        // in full length, so "m_Colo" finds nothing.
        size_t length = dot != nullptr ? size_t(dot - segment) : strlen(segment);
        const TypeTree* next = nullptr;
        for (const TypeTree& child : node->m_Children)
            if (child.m_Name.size() == length && memcmp(child.m_Name.data(), segment, length) == 0)
            {
                next = &child;
                break;
            }
        if (next == nullptr)
            return nullptr;
        node = next;
        if (dot == nullptr)
            return node;
        segment = dot + 1;
    }
}

uint64_t AbsoluteTimeToNanoseconds(uint64_t absoluteTime)
{
    // Timebase numerator and denominator of CLOCK_MONOTONIC: 1 / 1.
    const uint64_t numerator = 1;
    const uint64_t denominator = 1;
    return absoluteTime * numerator / denominator;
}

uint64_t GetAbsoluteTime()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 5 s and 250 ns give 5000000250.
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}
