#pragma once

// The internal call of the managed Coroutine handle; also makes script components start their coroutines through the coroutine scheduler.
bool RegisterCoroutineBindings();
