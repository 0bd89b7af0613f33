// Firing an animation event at the script components of the animated game object.
#include <mono/metadata/object.h>
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Set by FireEvent around an invocation, and only when the handler takes the event object. The
    // value before it is put back afterwards, so a handler that fires a further event finds its
    // own event here again.
    MonoObject* s_CurrentlyFiring = nullptr;

    const int kMonoBehaviourClassID = 114;

    // The managed event handed to a handler: made without its constructor (so it counts as not
    // made by a script), pointing at the native event until the call returns.
    MonoObject* MakeManagedEvent(MonoClass* klass, AnimationEvent& event)
    {
        MonoObject* object = mono_object_new(mono_domain_get(), klass);
        if (object == nullptr)
            return nullptr;
        if (MonoClassField* pointer = mono_class_get_field_from_name(klass, "m_Ptr"))
        {
            // mono_field_set_value copies a value-type field from the address it is given, so the
            // pointer is passed by its own address.
            void* native = &event;
            mono_field_set_value(object, pointer, &native);
        }
        if (MonoClassField* source = mono_class_get_field_from_name(klass, "m_Source"))
        {
            int32_t mark = 0;
            mono_field_set_value(object, source, &mark);
        }
        return object;
    }

    // A handler can keep the managed object after it returns, while the native event belongs to
    // FireEvent's caller. Zeroing m_Ptr stops a kept object from pointing at an event that may be
    // gone.
    void ClearManagedEvent(MonoObject* object)
    {
        if (MonoClassField* pointer = mono_class_get_field_from_name(mono_object_get_class(object), "m_Ptr"))
        {
            void* none = nullptr;
            mono_field_set_value(object, pointer, &none);
        }
    }

    // Prepares the one argument by the parameter's class; false for a parameter of another kind.
    bool AddEventArgument(MonoClass* parameter, AnimationEvent& event, ScriptingInvocation& invocation, MonoObject*& managedEvent)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        MonoClass* eventClass = GetCommonEngineClass("AnimationEvent");
        // Float, int and string need exactly that class, while an object reference also accepts
        // subclasses. An enum has a class of its own, so it misses the int32 test and reaches the
        // enum branch, which passes intParameter: 2 arrives as the enum value 2.
        if (parameter == common.floatSingle)
            invocation.Arguments().AddFloat(event.floatParameter);
        else if (parameter == common.int32)
            invocation.Arguments().AddInt(event.intParameter);
        else if (parameter == common.string)
            invocation.Arguments().AddString(event.data.c_str());
        else if (eventClass != nullptr && parameter == eventClass)
        {
            // If the allocation fails, the handler gets null, and FireEvent then neither publishes
            // nor clears an event object.
            managedEvent = MakeManagedEvent(eventClass, event);
            invocation.Arguments().AddObject(managedEvent);
        }
        else if (common.engineObject != nullptr && (parameter == common.engineObject || mono_class_is_subclass_of(parameter, common.engineObject, false)))
            invocation.Arguments().AddObject(static_cast<MonoObject*>(ScriptingObjectOfObject(event.objectReferenceParameter.Get())));
        else if (mono_class_is_enum(parameter))
            invocation.Arguments().AddInt(event.intParameter);
        else
            return false;
        return true;
    }
}

void* GetCurrentlyFiringAnimationEvent()
{
    return s_CurrentlyFiring;
}

bool FireEvent(AnimationEvent& event, AnimationState* state, Kesto::Component* animation)
{
    // A null component and a component without a game object end the same way as an inactive
    // object: false, with no handler called.
    Kesto::GameObject* go = animation != nullptr ? animation->GetGameObjectPtr() : nullptr;
    if (go == nullptr || !go->IsActive())
        return false;
    // The count is read on each pass because a handler may change the component list. Activity is
    // tested only once, before the loop.
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        // The static_cast below checks nothing at run time, so other component classes must be
        // left out first.
        if (go->GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(go->GetComponentPtrAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = behaviour->FindMethod(event.functionName.c_str());
        // A behaviour without the method is passed over silently; only an unsuitable signature is
        // reported.
        if (method == nullptr)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
        const int parameterCount = int(mono_signature_get_param_count(signature));
        ScriptingInvocation invocation(method);
        invocation.object = static_cast<MonoObject*>(behaviour->GetInstance());
        invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
        MonoObject* managedEvent = nullptr;
        // With no parameters nothing is added to the invocation. Two or more leave this false and
        // lead to the error below.
        bool accepted = parameterCount == 0;
        if (parameterCount == 1)
        {
            void* iterator = nullptr;
            MonoType* type = mono_signature_get_params(signature, &iterator);
            accepted = AddEventArgument(mono_class_from_mono_type(type), event, invocation, managedEvent);
        }
        if (!accepted)
        {
            ErrorStringWithInstanceID(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters "
                "and the parameter can only be: string, float, int, enum, Object and AnimationEvent.",
                event.functionName.c_str(), behaviour->GetScriptClassName().c_str()).c_str(), behaviour->GetInstanceID());
            continue;
        }
        // Kept for a nested call, where an outer handler's event is already published.
        MonoObject* previous = s_CurrentlyFiring;
        if (managedEvent != nullptr)
            s_CurrentlyFiring = managedEvent;
        // The earlier setting is restored rather than false, so a caller that had already disabled
        // immediate destruction keeps it disabled.
        const bool wasDisabled = IsImmediateDestructionDisabled();
        SetDisableImmediateDestruction(true);
        event.animationState = state;
        // Read before the call, since the handler may destroy the behaviour. Afterwards the ID is
        // looked up and the result compared with the pointer, which is not dereferenced until they
        // match.
        const int32_t instanceID = behaviour->GetInstanceID();
        MonoException* exception = nullptr;
        MonoObject* result = invocation.Invoke(&exception);
        SetDisableImmediateDestruction(wasDisabled);
        if (result != nullptr && exception == nullptr && Object::FindByInstanceID(instanceID) == behaviour)
            behaviour->StartCoroutineIfEnumerator(result, method);
        event.animationState = nullptr;
        if (managedEvent != nullptr)
        {
            // This runs after a handler that threw as well, because the exception comes back
            // through the pointer given to Invoke.
            ClearManagedEvent(managedEvent);
            s_CurrentlyFiring = previous;
        }
    }
    // True says that the object was active, not that a handler was found or succeeded.
    return true;
}
