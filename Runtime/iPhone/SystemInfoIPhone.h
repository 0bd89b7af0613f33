#pragma once

#include "Runtime/Utilities/EngineString.h"
#include <cstdint>

// The device facts behind the managed system information.
EngineString GetOperatingSystemText();   // "<system name> <system version>"
EngineString GetProcessorTypeText();     // the machine's architecture name, or "UNKNOWN"
int GetProcessorCountForScripts();
// Physical memory in whole megabytes; computed once and kept once it is not 0.
int GetPhysicalMemoryMB();
// The answer from a byte count, and from page statistics (page size x pages).
int PhysicalMemoryMBFromBytes(uint64_t bytes);
int PhysicalMemoryMBFromPages(uint64_t pageSize, uint64_t pages);
bool SupportsVibration();

// Where the memory size comes from; null entries use the system's. Each answers 0 on failure.
struct PhysicalMemorySources
{
    uint64_t (*totalBytes)();
    uint64_t (*pageSize)();
    uint64_t (*pagesInUseAndFree)();
};
void SetPhysicalMemorySources(const PhysicalMemorySources& sources);
void ResetSystemInfoCache();
