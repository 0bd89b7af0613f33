/*
 * Turns runtime methods into ScriptingMethod records, either from a known method or by searching a
 * class for a name and a set of flags. The search ends in the other overload, so records are
 * filled in one place. Null input or no match gives null. The caller holds a record until it
 * passes it to Release.
 */
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"

#include <cstring>
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingMethodFlags.h"
#include "Runtime/Utilities/MemoryManager.h"

ScriptingMethodPtr ScriptingMethodFactory_Mono::Produce(ScriptingClassPtr klass, const char* name, int flags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    void* iterator = nullptr;
    MonoRuntimeCallScope unsafeState;
    // Walks the methods klass itself declares, not inherited ones; of several overloads that pass
    // the flags, the first listed wins.
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (strcmp(mono_method_get_name(method), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
            continue;
        if (ScriptingMethodPassesFlags(mono_signature_is_instance(signature), (int)mono_signature_get_param_count(signature), flags))
            return Produce(method);
    }
    return nullptr;
}

ScriptingMethodPtr ScriptingMethodFactory_Mono::Produce(BackendMethod method)
{
    if (method == nullptr)
        return nullptr;
    ScriptingMethod* record = KESTO_NEW(ScriptingMethod, kMemScriptManager)();
    record->monoMethod = method;
    MonoMethodSignature* signature = mono_method_signature(method);
    // A method without a signature still gets a record, with isInstance false.
    record->isInstance = signature != nullptr && mono_signature_is_instance(signature);
    if (signature != nullptr)
    {
        record->parameterCount = (int)mono_signature_get_param_count(signature);
        MonoType* result = mono_signature_get_return_type(signature);
        record->returnsVoid = result == nullptr || mono_type_get_type(result) == MONO_TYPE_VOID;
    }
    // Direct calls into compiled code stay off in the player: the runtime exports no lookup of
    // a method's ahead-of-time code.
    record->directEntry = nullptr;
    return record;
}

void ScriptingMethodFactory_Mono::Release(ScriptingMethodPtr method)
{
    // Must name the memory label that Produce allocated with.
    KESTO_DELETE(method, kMemScriptManager);
}
