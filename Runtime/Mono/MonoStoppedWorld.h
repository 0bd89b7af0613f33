#pragma once

// Runs native code while the managed world stands still: every other thread of the runtime is
// suspended and the collector's lock is held, so no managed object moves or changes.
//
// The runtime offers an embedder no stop-the-world call of its own; its collector event at
// the end of a collection, just before the other threads resume, is such a moment. So the
// body runs from that event of a full collection forced on the calling thread.
//
// The body must not allocate managed memory, run managed code, create runtime classes or
// vtables, or wait for another thread of the runtime: each would wait for the lock the
// collection holds. Reading objects and already set-up class metadata is what it is for.
typedef void (*StoppedWorldBody)(void* userData);

// False, with the body not run, when the runtime is not running or the calling thread is not
// attached to it, or when called from inside another body.
bool RunWithWorldStopped(StoppedWorldBody body, void* userData);
// Whether the calling thread is inside a body.
bool IsWorldStoppedForCallingThread();
