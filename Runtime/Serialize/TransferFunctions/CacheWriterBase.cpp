/*
 * Gives sinks their default answer about memory: an error is logged and null returned.
 */
#include "Runtime/Serialize/TransferFunctions/CacheWriterBase.h"
#include "Runtime/Utilities/LogAssert.h"

CacheWriterBase::~CacheWriterBase() {}

uint8_t* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
