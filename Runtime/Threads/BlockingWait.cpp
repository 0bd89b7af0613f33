/*
 * Calls the installed hooks around a blocking wait, once per thread however deeply the scopes
 * nest, and calls end only when begin reported that it marked the thread.
 */
#include "Runtime/Threads/BlockingWait.h"

#include <atomic>
#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
    std::atomic<bool (*)(void**)> s_Begin { nullptr };
    std::atomic<void (*)(void**)> s_End { nullptr };
    BlockingWaitHooks s_Hooks;
    thread_local int t_Depth = 0;
}

void SetBlockingWaitHooks(const BlockingWaitHooks& hooks)
{
    s_Hooks = hooks;
    // End is stored before begin, so a thread that sees the new begin also sees the end that goes
    // with it.
    s_End.store(hooks.end, std::memory_order_release);
    s_Begin.store(hooks.begin, std::memory_order_release);
}

const BlockingWaitHooks& GetBlockingWaitHooks()
{
    return s_Hooks;
}

// The depth rises even with no hook installed, so the destructor's decrement always balances it.
BlockingWaitScope::BlockingWaitScope() : m_State { nullptr, nullptr, nullptr, nullptr }, m_Marked(false), m_Outermost(t_Depth++ == 0)
{
    if (!m_Outermost)
        return;
    if (bool (*begin)(void**) = s_Begin.load(std::memory_order_acquire))
        m_Marked = begin(m_State);
}

BlockingWaitScope::~BlockingWaitScope()
{
    --t_Depth;
    if (!m_Marked)
        return;
    if (void (*end)(void**) = s_End.load(std::memory_order_acquire))
        end(m_State);
}

namespace
{
    void ListBlockingWaitHooksAtDefault(dynamic_array<const char*>& out)
    {
        const BlockingWaitHooks defaults;
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, begin);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, end);
    }
    KESTO_REGISTER_HOOK_TABLE(BlockingWaitHooks, ListBlockingWaitHooksAtDefault);
}
