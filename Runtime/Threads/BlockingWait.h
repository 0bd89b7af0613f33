#pragma once

// A thread attached to the scripting runtime that blocks in native code (a sleep, a contended
// lock, a semaphore) while in the runtime's GC-unsafe state never reaches a safe point of its
// collector, and a collection another thread starts meanwhile waits for it for good. The engine's
// waits mark themselves through these hooks, which the scripting bridge fills; without them a
// wait is a plain wait.
struct BlockingWaitHooks
{
    // `state` lives on the waiting thread's stack for the wait's length; begin answers whether
    // it marked the thread (then end is called with the same state).
    bool (*begin)(void* state[4]) = nullptr;
    void (*end)(void* state[4]) = nullptr;
};
void SetBlockingWaitHooks(const BlockingWaitHooks& hooks);
const BlockingWaitHooks& GetBlockingWaitHooks();

// Marks the calling thread as waiting for the scope's life; nested scopes mark it once.
class BlockingWaitScope
{
public:
    BlockingWaitScope();
    ~BlockingWaitScope();
    BlockingWaitScope(const BlockingWaitScope&) = delete;
    BlockingWaitScope& operator=(const BlockingWaitScope&) = delete;

private:
    void* m_State[4];
    bool m_Marked;
    bool m_Outermost;
};
