/*
 * Sends a message without arguments to the scripts of one GameObject, calling simple methods
 * through an unmanaged thunk and others through the general invoke. The name is copied to a stack
 * buffer, then each MonoBehaviour with a managed instance is asked for the method, in component
 * order. False is possible only before the first call; after that the function finishes the
 * message itself.
 */
#include "Runtime/Scripting/ScriptingMessageFastPath.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// The calls that may block, log or run the general invoke leave the GC-unsafe state the raw
// internal call runs in.
class GCSafeRegion
{
public:
    GCSafeRegion() { m_Cookie = mono_threads_enter_gc_safe_region_unbalanced(&m_StackData); }
    ~GCSafeRegion() { mono_threads_exit_gc_safe_region_unbalanced(m_Cookie, &m_StackData); }
    GCSafeRegion(const GCSafeRegion&) = delete;
    GCSafeRegion& operator=(const GCSafeRegion&) = delete;

private:
    void* m_Cookie = nullptr;
    void* m_StackData = nullptr;
};

bool TakesThunk(const ScriptingMethod& method)
{
    return method.directEntry == nullptr && method.isInstance && method.returnsVoid && method.parameterCount == 0;
}

// Looks the object up by ID because the called script may have destroyed it, leaving the reference
// unusable.
bool IsAlive(int32_t instanceID)
{
    Object* object = Object::FindByInstanceID(instanceID);
    return object != nullptr && object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic());
}
} // namespace

bool TrySendScriptMessageWithoutValue(Kesto::GameObject& gameObject, MonoString* methodName)
{
    if (methodName == nullptr || !IsScriptingThreadAttached())
        return false;
    const size_t length = (size_t)mono_string_length(methodName);
    char name[kScriptingShortStringLength + 1];
    if (length > kScriptingShortStringLength || !NarrowAsciiString16(name, (const uint16_t*)mono_string_chars(methodName), length))
        return false;
    name[length] = '\0';
    // An inactive object counts as handled: the answer is true with nothing called, so the caller
    // does not send again.
    if (!gameObject.IsActive())
        return true;
    const int32_t instanceID = gameObject.GetInstanceID();
    // Once this is set, false is ruled out: the caller would repeat the whole message and run the
    // first receiver twice.
    bool called = false;
    // Called scripts may add or remove components: the count is read again at every step.
    for (int i = 0; i < gameObject.GetComponentCount(); i++)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::GetClassIDStatic())
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance == nullptr)
            continue;
        ScriptingMethodPtr method = behaviour->FindMethod(name);
        if (method == nullptr)
            continue;
        if (TakesThunk(*method))
        {
            // Made once per record and kept in it, so later messages skip this step.
            if (method->voidThunk == nullptr)
            {
                GCSafeRegion safe;
                method->voidThunk = reinterpret_cast<ScriptingMethod::VoidThunk>(mono_method_get_unmanaged_thunk(method->monoMethod));
            }
            // Read before the call, since the script may destroy its own behaviour and the log
            // still needs the ID.
            const int32_t behaviourID = behaviour->GetInstanceID();
            MonoException* exception = nullptr;
            method->voidThunk(instance, &exception);
            if (exception != nullptr)
            {
                GCSafeRegion safe;
                LogScriptingException(exception, behaviourID, "");
            }
        }
        else if (!called)
            return false;
        else
        {
            GCSafeRegion safe;
            behaviour->InvokeMethodOrCoroutineChecked(method, nullptr);
        }
        called = true;
        // Must come before the loop condition, which uses gameObject again.
        if (!IsAlive(instanceID))
            return true;
    }
    return true;
}
