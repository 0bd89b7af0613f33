#pragma once

// The internal calls of MonoBehaviour's coroutine methods and of the managed Coroutine handle;
// also makes script components start their coroutines through the coroutine scheduler.
bool RegisterCoroutineBindings();
