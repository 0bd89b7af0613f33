#include "Runtime/Scripting/ScriptingThreadAttach.h"

#include "Runtime/Threads/Mutex.h"

namespace
{
struct AttachedThread
{
    ThreadId id;
    int count;
};

Mutex s_AttachedThreadsMutex;
AttachedThread s_AttachedThreads[kMaxAttachedScriptingThreads];
}

ThreadId AttachScriptingThread(MonoDomain* domain)
{
    Mutex::AutoLock lock(s_AttachedThreadsMutex);
    ThreadId self = Thread::GetCurrentThreadID();
    // The thread's own slot first, so that a thread never holds two slots.
    for (AttachedThread& slot : s_AttachedThreads)
    {
        if (slot.count > 0 && Thread::EqualsCurrentThreadID(slot.id))
        {
            slot.count++;
            return slot.id;
        }
    }
    for (AttachedThread& slot : s_AttachedThreads)
    {
        if (slot.count == 0)
        {
            slot.id = self;
            mono_thread_attach(domain);
            slot.count = 1;
            return slot.id;
        }
    }
    return 0;
}

bool DetachScriptingThread()
{
    Mutex::AutoLock lock(s_AttachedThreadsMutex);
    for (AttachedThread& slot : s_AttachedThreads)
    {
        if (slot.count > 0 && Thread::EqualsCurrentThreadID(slot.id))
        {
            if (--slot.count == 0)
            {
                // A detached thread that stays on the runtime's list counts as running managed
                // code: every later collection would wait for it to reach a safe point, which a
                // thread back in native code (the mixer's wait, the loader's sleep) never does.
                // The thread's object as the runtime has it now, not the pointer the attach
                // returned long ago (the loader detaching at quit found none behind that one).
                mono_thread_detach(mono_thread_current());
                mono_thread_info_detach();
                slot = AttachedThread();
            }
            return true;
        }
    }
    return false;
}
