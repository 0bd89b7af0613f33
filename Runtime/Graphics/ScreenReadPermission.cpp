/*
 * Keeps one atomic flag; relaxed access makes each read whole but orders no other memory.
 */
#include "Runtime/Graphics/ScreenReadPermission.h"

#include <atomic>

namespace
{
std::atomic<bool> s_ScreenReadAllowed(true);
}

bool IsScreenReadAllowed()
{
    return s_ScreenReadAllowed.load(std::memory_order_relaxed);
}

void SetScreenReadAllowed(bool allowed)
{
    s_ScreenReadAllowed.store(allowed, std::memory_order_relaxed);
}
