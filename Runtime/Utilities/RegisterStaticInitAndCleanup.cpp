#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Plain zero-initialised tables: usable from any static initialiser, whatever the order.
    StaticInitializeFunction s_Initializers[kMaxStaticInitAndCleanupPairs];
    StaticCleanupFunction s_Cleanups[kMaxStaticInitAndCleanupPairs];
    int s_Count;
}

void* RegisterStaticInitAndCleanup(void* object, StaticInitializeFunction initialize, StaticCleanupFunction cleanup)
{
    if (s_Count >= kMaxStaticInitAndCleanupPairs)
    {
        ErrorString("RegisterStaticInitAndCleanup: too many initialise and cleanup pairs; this one is ignored");
        return object;
    }
    s_Initializers[s_Count] = initialize;
    s_Cleanups[s_Count] = cleanup;
    ++s_Count;
    return object;
}

void ExecuteStaticInitializers()
{
    for (int i = 0; i < s_Count; ++i)
        if (s_Initializers[i] != nullptr)
            s_Initializers[i]();
}

void ExecuteStaticCleanups()
{
    for (int i = s_Count - 1; i >= 0; --i)
        if (s_Cleanups[i] != nullptr)
            s_Cleanups[i]();
}

int GetStaticInitAndCleanupCount()
{
    return s_Count;
}
