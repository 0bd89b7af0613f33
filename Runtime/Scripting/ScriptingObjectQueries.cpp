#include "Runtime/Scripting/ScriptingObjectQueries.h"

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
Kesto::GameObject* FindGameObject(int32_t instanceID)
{
    Object* object = Object::FindByInstanceID(instanceID);
    return object != nullptr && object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()) ? static_cast<Kesto::GameObject*>(object) : nullptr;
}

// The instance ids of the game object's children, in child order.
void GetChildIDs(Kesto::GameObject& gameObject, dynamic_array<int32_t>& children)
{
    const GameObjectHierarchyHooks& hooks = GetGameObjectHierarchyHooks();
    if (hooks.getChildCount == nullptr || hooks.getChild == nullptr)
        return;
    const int count = hooks.getChildCount(gameObject);
    for (int i = 0; i < count; i++)
        if (Kesto::GameObject* child = hooks.getChild(gameObject, i))
            children.push_back(child->GetInstanceID());
}

bool Broadcast(int32_t instanceID, const char* methodName, ScriptingObjectPtr value)
{
    Kesto::GameObject* gameObject = FindGameObject(instanceID);
    if (gameObject == nullptr)
        return false;
    bool called = SendScriptMessage(*gameObject, methodName, value);
    gameObject = FindGameObject(instanceID);
    if (gameObject == nullptr)
        return called;
    // Calls may change the hierarchy: visit the children there were, those still alive.
    dynamic_array<int32_t> children(kMemTempAlloc);
    GetChildIDs(*gameObject, children);
    for (int32_t child : children)
        called = Broadcast(child, methodName, value) || called;
    return called;
}
} // namespace

int TagStringToTag(MonoString* name)
{
    EngineString text = ScriptingStringToStdString(name);
    int tag = TagFromName(text);
    if (tag == -1)
    {
        RaiseKestoException("Tag: %s is not defined!", text.c_str());
        return -1;
    }
    return tag;
}

bool SendScriptMessage(Kesto::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    if (!gameObject.IsActive())
        return false;
    if (methodName == nullptr)
        methodName = "";
    const int32_t instanceID = gameObject.GetInstanceID();
    bool called = false;
    // Called scripts may add or remove components: the count is read again at every step.
    for (int i = 0; i < gameObject.GetComponentCount(); i++)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::GetClassIDStatic())
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = behaviour->FindMethod(methodName);
        if (method == nullptr)
            continue;
        behaviour->InvokeMethodOrCoroutineChecked(method, value);
        called = true;
        if (FindGameObject(instanceID) == nullptr)
            return true;
    }
    return called;
}

bool BroadcastScriptMessage(Kesto::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    return Broadcast(gameObject.GetInstanceID(), methodName, value);
}

bool SendScriptMessageUpwards(Kesto::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    const GameObjectHierarchyHooks& hooks = GetGameObjectHierarchyHooks();
    bool called = false;
    int32_t instanceID = gameObject.GetInstanceID();
    while (Kesto::GameObject* current = FindGameObject(instanceID))
    {
        called = SendScriptMessage(*current, methodName, value) || called;
        current = FindGameObject(instanceID);
        Kesto::GameObject* parent = current != nullptr && hooks.getParent != nullptr ? hooks.getParent(*current) : nullptr;
        if (parent == nullptr)
            break;
        instanceID = parent->GetInstanceID();
    }
    return called;
}

void DestroyObjectDelayed(Object* object, float seconds)
{
    if (object == nullptr)
        return;
    if (!(seconds > 0.0f))
    {
        const int behaviourClass = Behaviour::GetClassIDStatic();
        if (object->IsDerivedFrom(behaviourClass))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
        {
            const int32_t instanceID = object->GetInstanceID();
            auto disable = [behaviourClass](int32_t id) {
                Kesto::GameObject* gameObject = FindGameObject(id);
                if (gameObject == nullptr)
                    return;
                dynamic_array<int32_t> behaviours(kMemTempAlloc);
                for (int i = 0; i < gameObject->GetComponentCount(); i++)
                    if (Object::IsDerivedFromClassID(gameObject->GetComponentClassIDAtIndex(i), behaviourClass))
                        if (Kesto::Component* component = gameObject->GetComponentPtrAtIndex(i))
                            behaviours.push_back(component->GetInstanceID());
                // OnDisable may run script code: each behaviour is looked up again.
                for (int32_t behaviour : behaviours)
                    if (Object* found = Object::FindByInstanceID(behaviour))
                        static_cast<Behaviour*>(found)->SetEnabled(false);
            };
            disable(instanceID);
            if (Kesto::GameObject* gameObject = FindGameObject(instanceID))
            {
                dynamic_array<int32_t> children(kMemTempAlloc);
                GetChildIDs(*gameObject, children);
                for (int32_t child : children)
                    disable(child);
            }
            object = Object::FindByInstanceID(instanceID);
            if (object == nullptr)
                return;
        }
    }
    ScheduleDelayedDestroy(object, seconds);
}
