#pragma once

#include <cstdint>

// How an object binds to its managed wrapper. The scripting runtime bridge fills these in when it
// starts; until then (and in tools and tests without a runtime) binding keeps only the pointer.
struct ScriptingObjectBindingFunctions
{
    // Pins the wrapper; returns the GC handle.
    uint32_t (*newPinnedHandle)(void* managedObject);
    void (*freeHandle)(uint32_t handle);
    // Stores the native object pointer (null on destruction) into the wrapper.
    void (*setNativePointer)(void* managedObject, void* nativeObject);
};

void SetScriptingObjectBindingFunctions(const ScriptingObjectBindingFunctions* functions);
const ScriptingObjectBindingFunctions* GetScriptingObjectBindingFunctions();
