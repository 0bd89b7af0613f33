#pragma once

// Engine objects that a thread other than the main thread lets go of (a managed finalizer on the
// runtime's collector thread, above all) are released on the main thread: the other thread only
// queues the release under a lock, and the main thread runs the queued releases at a fixed point
// of the frame, before the player loop, and once more at shutdown.
typedef void MainThreadReleaseFunction(void* object);

// On the main thread the release runs at once; elsewhere it is queued. A null object is ignored.
void ReleaseOnMainThread(MainThreadReleaseFunction* release, void* object);
// Main thread: runs every queued release in the order they were queued, including those queued
// by the releases themselves.
void ReleaseObjectsQueuedForMainThread();
// Releases waiting in the queue.
int GetQueuedMainThreadReleaseCount();
