#pragma once

#include "Runtime/Mono/MonoIncludes.h"

// KestoEngine.UnhandledExceptionHandler::HandleUnhandledException: an unhandled exception ends
// the process at once on the main thread and is ignored on any other thread.
void UnhandledExceptionHandler_HandleUnhandledException(MonoObject* sender, MonoObject* arguments);
bool RegisterUnhandledExceptionBindings();
