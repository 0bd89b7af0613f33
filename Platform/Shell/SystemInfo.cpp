/*
 * Limits sysconf's online processor count to 1 through 0x7fffffff; a failed query (-1) gives 1.
 */
#include "Platform/Shell/SystemInfo.h"
#include <unistd.h>

namespace PlatformShell
{
    int GetProcessorCount()
    {
        long count = sysconf(_SC_NPROCESSORS_ONLN);
        if (count < 1)
            return 1;
        if (count > 0x7fffffffL)
            return 0x7fffffff;
        return (int)count;
    }
}
