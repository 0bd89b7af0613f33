#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Threads/Thread.h"

// Engine threads that call managed code attach through a table of four counted slots.
enum { kMaxAttachedScriptingThreads = 4 };

// Attaches the calling thread to the domain (or counts one more attach of it). Returns the
// thread's id, or 0 when four other threads hold the slots.
ThreadId AttachScriptingThread(MonoDomain* domain);
// Undoes one attach; the last one detaches the thread from the runtime. A thread must detach
// before it ends. False when the calling thread holds no slot.
bool DetachScriptingThread();
