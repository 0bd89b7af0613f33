#include "Runtime/ExportGenerated/AsyncOperationBindings.h"

#include <cstring>
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The managed AsyncOperation class: the common table's, else looked up by name.
MonoClass* OperationClass()
{
    if (MonoClass* klass = GetCommonScriptingClasses().asyncOperation)
        return klass;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetEngineClass("AsyncOperation", true) : nullptr;
}

// The operation pointer's field, declared by the managed AsyncOperation among the object's class
// and its bases. Found from the object itself, so it also works on the finalizer thread.
MonoClassField* OperationField(MonoObject* managed)
{
    for (MonoClass* klass = mono_object_get_class(managed); klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (strcmp(mono_class_get_name(klass), "AsyncOperation") == 0 && strcmp(mono_class_get_namespace(klass), "KestoEngine") == 0)
            return mono_class_get_field_from_name(klass, "m_Ptr");
    }
    return nullptr;
}

// The receiver's operation; raises a null reference (the caller returns at once) when unset.
AsyncOperation* Self(MonoObject* self)
{
    AsyncOperation* operation = GetAsyncOperationOfScriptingObject(self);
    if (operation == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return operation;
}

void ReleaseOperation(void* operation)
{
    static_cast<AsyncOperation*>(operation)->Release();
}

// Runs on the finalizer thread, once per object: the reference is given back on the main thread,
// where the main thread's own holders use the operation. An object made by a script's own
// constructor holds nothing: nothing to give back, and nothing is raised (an exception would
// escape the finalizer). The field is cleared so no second release follows.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    MonoClassField* field = self != nullptr ? OperationField(self) : nullptr;
    if (field == nullptr)
        return;
    void* pointer = nullptr;
    mono_field_get_value(self, field, &pointer);
    if (pointer == nullptr)
        return;
    void* cleared = nullptr;
    mono_field_set_value(self, field, &cleared);
    ReleaseOnMainThread(&ReleaseOperation, pointer);
}

MonoBoolean AsyncOperation_get_isDone(MonoObject* self)
{
    AsyncOperation* operation = Self(self);
    return operation != nullptr && operation->IsDone();
}

float AsyncOperation_get_progress(MonoObject* self)
{
    AsyncOperation* operation = Self(self);
    return operation != nullptr ? operation->GetProgress() : 0.0f;
}

int AsyncOperation_get_priority(MonoObject* self)
{
    AsyncOperation* operation = Self(self);
    return operation != nullptr ? operation->GetPriority() : 0;
}

void AsyncOperation_set_priority(MonoObject* self, int priority)
{
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    if (AsyncOperation* operation = Self(self))
        operation->SetPriority(priority);
}

MonoBoolean AsyncOperation_get_allowSceneActivation(MonoObject* self)
{
    AsyncOperation* operation = Self(self);
    return operation != nullptr && operation->GetAllowSceneActivation();
}

void AsyncOperation_set_allowSceneActivation(MonoObject* self, MonoBoolean allow)
{
    if (AsyncOperation* operation = Self(self))
        operation->SetAllowSceneActivation(allow != 0);
}
} // namespace

AsyncOperation* GetAsyncOperationOfScriptingObject(MonoObject* managed)
{
    MonoClassField* field = managed != nullptr ? OperationField(managed) : nullptr;
    if (field == nullptr)
        return nullptr;
    void* pointer = nullptr;
    mono_field_get_value(managed, field, &pointer);
    return static_cast<AsyncOperation*>(pointer);
}

MonoObject* CreateScriptingAsyncOperation(AsyncOperation* operation)
{
    return CreateScriptingAsyncOperationOfClass(operation, OperationClass());
}

MonoObject* CreateScriptingAsyncOperationOfClass(AsyncOperation* operation, MonoClass* klass)
{
    if (operation == nullptr)
        return nullptr;
    MonoObject* managed = klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
    MonoClassField* field = managed != nullptr ? OperationField(managed) : nullptr;
    if (field == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    void* pointer = operation;
    mono_field_set_value(managed, field, &pointer);
    return managed;
}

bool RegisterAsyncOperationBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    static const Entry kEntries[] = {
        { "KestoEngine.AsyncOperation::InternalDestroy", (const void*)&AsyncOperation_InternalDestroy },
        { "KestoEngine.AsyncOperation::get_isDone", (const void*)&AsyncOperation_get_isDone },
        { "KestoEngine.AsyncOperation::get_progress", (const void*)&AsyncOperation_get_progress },
        { "KestoEngine.AsyncOperation::get_priority", (const void*)&AsyncOperation_get_priority },
        { "KestoEngine.AsyncOperation::set_priority", (const void*)&AsyncOperation_set_priority },
        { "KestoEngine.AsyncOperation::get_allowSceneActivation", (const void*)&AsyncOperation_get_allowSceneActivation },
        { "KestoEngine.AsyncOperation::set_allowSceneActivation", (const void*)&AsyncOperation_set_allowSceneActivation },
    };
    bool ok = true;
    for (const Entry& entry : kEntries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}
