#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

namespace Kesto
{
class GameObject;
}

// SendMessage with a name and no value, for a raw internal call (no GC-safe transition around
// it): the receivers' methods without parameters or result are called through their thunks
// straight from the call. Does nothing and answers false when the call cannot be made here from
// its start (the name is null, not ASCII or too long, the thread is not attached, or the first
// receiver's method takes the general path); the caller then makes the full SendMessage. Once a
// method has been called, every later step is made here, the general ones and the logging of an
// exception inside a GC-safe region. Otherwise the same steps as SendScriptMessage.
bool TrySendScriptMessageWithoutValue(Kesto::GameObject& gameObject, MonoString* methodName);
