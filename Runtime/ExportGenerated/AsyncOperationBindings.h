#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class AsyncOperation;

// The native side of KestoEngine.AsyncOperation. The managed object's first field holds the
// engine operation; the managed object owns one reference, given back by its finalizer.
bool RegisterAsyncOperationBindings();

// A new managed AsyncOperation (constructor not run) holding the operation; it takes over the
// caller's reference. Null for a null operation; when the managed object cannot be made, the
// reference is released and null returned.
MonoObject* CreateScriptingAsyncOperation(AsyncOperation* operation);
// The same with a managed subclass of AsyncOperation (AssetBundleCreateRequest, AssetBundleRequest).
MonoObject* CreateScriptingAsyncOperationOfClass(AsyncOperation* operation, MonoClass* klass);
// The operation held by a managed AsyncOperation (or a subclass); null for null or none.
AsyncOperation* GetAsyncOperationOfScriptingObject(MonoObject* managed);
