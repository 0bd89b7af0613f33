#include "Runtime/ExportGenerated/CoroutineBindings.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoInternalCalls.h"

namespace
{
// Runs on the runtime's finalizer thread: only queues the record for the main thread.
void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    QueueCoroutineReleaseFromManaged(self);
}
} // namespace

bool RegisterCoroutineBindings()
{
    InstallCoroutineServices();
    return RegisterInternalCall("KestoEngine.Coroutine::ReleaseCoroutine", (const void*)&Coroutine_ReleaseCoroutine);
}
