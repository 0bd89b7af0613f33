/*
 * Binds a native handler to a managed method as an internal call; it aborts on the main thread,
 * returns on others and reads neither argument.
 */
#include "Runtime/Mono/UnhandledExceptionBindings.h"

#include <cstdlib>
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Threads/Thread.h"

void UnhandledExceptionHandler_HandleUnhandledException(MonoObject* sender, MonoObject* arguments)
{
    if (Thread::CurrentThreadIsMainThread())
        abort();
}

bool RegisterUnhandledExceptionBindings()
{
    return RegisterInternalCall("KestoEngine.UnhandledExceptionHandler::HandleUnhandledException",
        (const void*)&UnhandledExceptionHandler_HandleUnhandledException);
}
