#include "Runtime/iPhone/SystemInfoIPhone.h"
#include "Runtime/iPhone/DeviceState.h"
#include <cstdio>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{
    uint64_t SystemTotalBytes()
    {
        long pages = sysconf(_SC_PHYS_PAGES);
        long size = sysconf(_SC_PAGESIZE);
        return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
    }
    uint64_t SystemPageSize()
    {
        long size = sysconf(_SC_PAGESIZE);
        return size > 0 ? uint64_t(size) : 0;
    }
    uint64_t SystemPages()
    {
        struct sysinfo info;
        if (sysinfo(&info) != 0)
            return 0;
        uint64_t pageSize = SystemPageSize();
        return pageSize > 0 ? uint64_t(info.totalram) * info.mem_unit / pageSize : 0;
    }

    PhysicalMemorySources s_Sources = { SystemTotalBytes, SystemPageSize, SystemPages };
    int s_PhysicalMemoryMB = 0;
}

EngineString GetOperatingSystemText()
{
    char text[256];
    snprintf(text, sizeof(text), "%s %s", GetSystemName().c_str(), GetSystemVersion().c_str());
    return EngineString(text);
}

EngineString GetProcessorTypeText()
{
    struct utsname name;
    if (uname(&name) != 0 || name.machine[0] == '\0')
        return EngineString("UNKNOWN");
    return EngineString(name.machine);
}

int GetProcessorCountForScripts() { return GetProcessorCountIPhone(); }

int PhysicalMemoryMBFromBytes(uint64_t bytes) { return int(bytes >> 20); }
int PhysicalMemoryMBFromPages(uint64_t pageSize, uint64_t pages) { return int((pageSize * pages) >> 20); }

int GetPhysicalMemoryMB()
{
    if (s_PhysicalMemoryMB != 0)
        return s_PhysicalMemoryMB;
    uint64_t bytes = s_Sources.totalBytes();
    if (bytes != 0)
        s_PhysicalMemoryMB = PhysicalMemoryMBFromBytes(bytes);
    else
        s_PhysicalMemoryMB = PhysicalMemoryMBFromPages(s_Sources.pageSize(), s_Sources.pagesInUseAndFree());
    return s_PhysicalMemoryMB;
}

bool SupportsVibration() { return IsIPhone(); }

void SetPhysicalMemorySources(const PhysicalMemorySources& s)
{
    s_Sources.totalBytes = s.totalBytes != nullptr ? s.totalBytes : SystemTotalBytes;
    s_Sources.pageSize = s.pageSize != nullptr ? s.pageSize : SystemPageSize;
    s_Sources.pagesInUseAndFree = s.pagesInUseAndFree != nullptr ? s.pagesInUseAndFree : SystemPages;
    s_PhysicalMemoryMB = 0;
}

void ResetSystemInfoCache()
{
    SetPhysicalMemorySources(PhysicalMemorySources());
}
