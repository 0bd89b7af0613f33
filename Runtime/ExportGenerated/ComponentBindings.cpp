/*
 * Serves the managed Component's calls by turning the managed receiver into its native game object
 * and handing the work to that object or to a shared helper. The full calls use checked lookups
 * and give null, 0 or no effect when no game object comes back. The raw calls follow only pointers
 * that are already resolved, and answer null or false when a link is missing, so the managed
 * caller can repeat the request through the full call. RegisterComponentBindings ties the managed
 * names to the functions, with one table for each kind of registration.
 */
#include "Runtime/ExportGenerated/ComponentBindings.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingMessageFastPath.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// The component accessors: one lookup on the game object.
template<int ClassID, bool ExactClass>
MonoObject* Component_GetComponentOfClass(MonoObject* self)
{
    // With no game object there is nothing to search, so the accessor answers null just as it does
    // when the lookup finds no component.
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    if (gameObject == nullptr)
        return nullptr;
    // ClassID and ExactClass are template arguments so that each table entry gets a function of
    // its own with the plain one-argument signature the managed call uses, while the lookup stays
    // in one place.
    return QueryComponentWrapper(*gameObject, ClassID, ExactClass);
}

// Raw call: only pointers already bound are followed, nothing is made, loaded or raised; null
// sends the caller to the full call.
MonoObject* Component_InternalGetBoundTransform(MonoObject* self)
{
    // Each link is tested before the next is followed: the component, its game object, the
    // transform, then the transform's wrapper. A miss at any of them gives the same null, so null
    // does not mean that the component has no transform.
    Kesto::Component* component = BoundObjectOfScriptingObject<Kesto::Component>(self);
    Kesto::GameObject* gameObject = component != nullptr ? component->GetResolvedGameObjectPtr() : nullptr;
    if (gameObject == nullptr)
        return nullptr;
    // Matched by exact class, as the InternalGetTransform entry in the table also asks for.
    Kesto::Component* transform = gameObject->GetResolvedComponentOfExactClass(Transform::GetClassIDStatic());
    return transform != nullptr ? static_cast<MonoObject*>(transform->GetCachedScriptingObject()) : nullptr;
}

// Raw call: the game object's wrapper when this component is bound and its game object
// already has one; null sends the caller to the full call.
MonoObject* Component_InternalGetBoundGameObject(MonoObject* self)
{
    // Takes the same first two steps as the raw transform call, but ends at the game object's own
    // cached wrapper.
    Kesto::Component* component = BoundObjectOfScriptingObject<Kesto::Component>(self);
    Kesto::GameObject* gameObject = component != nullptr ? component->GetResolvedGameObjectPtr() : nullptr;
    return gameObject != nullptr ? static_cast<MonoObject*>(gameObject->GetCachedScriptingObject()) : nullptr;
}

// The full counterpart of InternalGetBoundGameObject. It does not stop at a missing cached wrapper
// but asks ScriptingObjectOfObject for one; a component whose game object pointer is null still
// gives null.
MonoObject* Component_InternalGetGameObject(MonoObject* self)
{
    Kesto::Component* component = ScriptingObjectToObjectChecked<Kesto::Component>(self);
    if (component == nullptr)
        return nullptr;
    Kesto::GameObject* gameObject = component->GetGameObjectPtr();
    return gameObject != nullptr ? ScriptingObjectOfObject(gameObject) : nullptr;
}

// The search works on the game object that owns the component, so the result can be the receiver
// itself or one of its siblings.
MonoObject* Component_GetComponent(MonoObject* self, MonoReflectionType* type)
{
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    return gameObject != nullptr ? GetComponentByScriptingType(*gameObject, type) : nullptr;
}

// Differs from GetComponentsWithCorrectReturnType only in the first flag, false here and true
// there. The flags are positional, so both calls have to be kept in step with the helper's
// parameter order.
MonoArray* Component_GetComponents(MonoObject* self, MonoReflectionType* type)
{
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    return gameObject != nullptr ? GetComponentsByScriptingType(*gameObject, type, false, false, true) : nullptr;
}

MonoArray* Component_GetComponentsWithCorrectReturnType(MonoObject* self, MonoReflectionType* type)
{
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    // No array is made when the game object is missing: the script gets null, not an empty array.
    return gameObject != nullptr ? GetComponentsByScriptingType(*gameObject, type, true, false, true) : nullptr;
}

// Resolves the component and its game object in two steps, as InternalGetGameObject does. A
// missing component and a component without a game object both read as inactive.
MonoBoolean Component_get_active(MonoObject* self)
{
    Kesto::Component* component = ScriptingObjectToObjectChecked<Kesto::Component>(self);
    if (component == nullptr)
        return 0;
    Kesto::GameObject* gameObject = component->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() ? 1 : 0;
}

void Component_set_active(MonoObject* self, MonoBoolean value)
{
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    if (gameObject == nullptr)
        return;
    // MonoBoolean is an integer type, so the test is against 0 and not against 1: a value of 2
    // activates just as 1 does.
    if (value != 0)
        gameObject->Activate();
    else
        gameObject->Deactivate(0);
}

MonoString* Component_get_tag(MonoObject* self)
{
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    if (gameObject == nullptr)
        return nullptr;
    // The game object holds the tag as a number, and the name is looked up on each read.
    const EngineString& name = TagToName(gameObject->GetTag());
    // An empty name means the number has no usable tag name, which scripts see as an exception and
    // not as an empty string. The return after the raise keeps the empty name from being turned
    // into a string when the raise comes back to this code.
    if (name.empty())
    {
        RaiseKestoException("GameObject has undefined tag!");
        return nullptr;
    }
    return CreateScriptingStringFromStdString(name);
}

void Component_set_tag(MonoObject* self, MonoString* value)
{
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    if (gameObject == nullptr)
        return;
    // -1 stands for a name that maps to no tag. Leaving here keeps the old tag in place; without
    // the test the cast below would store 4294967295 as the tag.
    const int tag = TagStringToTag(value);
    if (tag == -1)
        return;
    gameObject->SetTag(uint32_t(tag));
}

// The tag name is checked before the receiver.
MonoBoolean Component_CompareTag(MonoObject* self, MonoString* tagName)
{
    // An unknown name answers 0 without the receiver being looked up. The early exit also protects
    // the comparison below, where -1 cast to uint32_t would be 4294967295 and would equal a tag of
    // that value.
    const int tag = TagStringToTag(tagName);
    if (tag == -1)
        return 0;
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    return gameObject != nullptr && gameObject->GetTag() == uint32_t(tag) ? 1 : 0;
}

void Component_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    if (gameObject == nullptr)
        return;
    // The helper gets only the character pointer, so the converted string has to stay alive as a
    // local until the send returns. SendMessage and BroadcastMessage follow the same pattern and
    // differ in the helper they end in.
    EngineString name = ScriptingStringToStdString(methodName);
    SendScriptMessageUpwards(*gameObject, name.c_str(), value);
}

void Component_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    // The receiver is resolved before the name is converted, so a call without a game object does
    // no string work.
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    if (gameObject == nullptr)
        return;
    EngineString name = ScriptingStringToStdString(methodName);
    SendScriptMessage(*gameObject, name.c_str(), value);
}

// Raw: the message without a value to a bound component's game object; false sends the caller
// to the full call.
MonoBoolean Component_INTERNAL_TrySendMessage(MonoObject* self, MonoString* methodName)
{
    // The method name is passed on as the managed string, without the conversion the full call
    // makes. False covers both a component that is not bound and a refusal by the helper, so it
    // must not be read as a sign that nobody received the message.
    Kesto::Component* component = BoundObjectOfScriptingObject<Kesto::Component>(self);
    Kesto::GameObject* gameObject = component != nullptr ? component->GetResolvedGameObjectPtr() : nullptr;
    return gameObject != nullptr && TrySendScriptMessageWithoutValue(*gameObject, methodName) ? 1 : 0;
}

void Component_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    Kesto::GameObject* gameObject = ComponentGameObjectChecked(self);
    if (gameObject == nullptr)
        return;
    EngineString name = ScriptingStringToStdString(methodName);
    // The value is handed on as the managed object it came as; only the method name is converted.
    BroadcastScriptMessage(*gameObject, name.c_str(), value);
}
}

bool RegisterComponentBindings()
{
    // The template arguments choose the class and the kind of match: get_camera asks for class 20
    // exactly, get_collider for class 56 without the exact match. The cast to const void* drops
    // the signature, so the compiler cannot notice a function that disagrees with its managed
    // declaration; names and parameters have to be compared by hand.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Component::InternalGetTransform", (const void*)&Component_GetComponentOfClass<4, true> },
        { "KestoEngine.Component::get_rigidbody", (const void*)&Component_GetComponentOfClass<54, false> },
        { "KestoEngine.Component::get_camera", (const void*)&Component_GetComponentOfClass<20, true> },
        { "KestoEngine.Component::get_light", (const void*)&Component_GetComponentOfClass<108, true> },
        { "KestoEngine.Component::get_animation", (const void*)&Component_GetComponentOfClass<111, true> },
        { "KestoEngine.Component::get_constantForce", (const void*)&Component_GetComponentOfClass<75, false> },
        { "KestoEngine.Component::get_renderer", (const void*)&Component_GetComponentOfClass<25, false> },
        { "KestoEngine.Component::get_audio", (const void*)&Component_GetComponentOfClass<82, false> },
        { "KestoEngine.Component::get_guiText", (const void*)&Component_GetComponentOfClass<132, false> },
        { "KestoEngine.Component::get_networkView", (const void*)&Component_GetComponentOfClass<148, false> },
        { "KestoEngine.Component::get_guiElement", (const void*)&Component_GetComponentOfClass<133, false> },
        { "KestoEngine.Component::get_guiTexture", (const void*)&Component_GetComponentOfClass<131, false> },
        { "KestoEngine.Component::get_collider", (const void*)&Component_GetComponentOfClass<56, false> },
        { "KestoEngine.Component::get_hingeJoint", (const void*)&Component_GetComponentOfClass<59, false> },
        { "KestoEngine.Component::get_particleEmitter", (const void*)&Component_GetComponentOfClass<88, false> },
        { "KestoEngine.Component::get_particleSystem", (const void*)&Component_GetComponentOfClass<198, false> },
        { "KestoEngine.Component::InternalGetGameObject", (const void*)&Component_InternalGetGameObject },
        { "KestoEngine.Component::GetComponent", (const void*)&Component_GetComponent },
        { "KestoEngine.Component::GetComponents", (const void*)&Component_GetComponents },
        { "KestoEngine.Component::GetComponentsWithCorrectReturnType", (const void*)&Component_GetComponentsWithCorrectReturnType },
        { "KestoEngine.Component::get_active", (const void*)&Component_get_active },
        { "KestoEngine.Component::set_active", (const void*)&Component_set_active },
        { "KestoEngine.Component::get_tag", (const void*)&Component_get_tag },
        { "KestoEngine.Component::set_tag", (const void*)&Component_set_tag },
        { "KestoEngine.Component::CompareTag", (const void*)&Component_CompareTag },
        { "KestoEngine.Component::SendMessageUpwards", (const void*)&Component_SendMessageUpwards },
        { "KestoEngine.Component::SendMessage", (const void*)&Component_SendMessage },
        { "KestoEngine.Component::BroadcastMessage", (const void*)&Component_BroadcastMessage },
    };
    // Each of these has a full counterpart in kEntries to fall back on: InternalGetTransform,
    // InternalGetGameObject and SendMessage. The table decides how a function is registered, so
    // moving an entry from one to the other changes its calling contract.
    static const InternalCallEntry kRawEntries[] = {
        { "KestoEngine.Component::InternalGetBoundTransform", (const void*)&Component_InternalGetBoundTransform },
        { "KestoEngine.Component::InternalGetBoundGameObject", (const void*)&Component_InternalGetBoundGameObject },
        { "KestoEngine.Component::INTERNAL_TrySendMessage", (const void*)&Component_INTERNAL_TrySendMessage },
    };
    // The result is kept and joined in last, so that a failure here does not stop kEntries from
    // being registered. With raw on the left of the &&, the second call would be skipped. The
    // function returns true only when both tables succeed.
    bool raw = RegisterRawInternalCallEntries(kRawEntries, sizeof(kRawEntries) / sizeof(kRawEntries[0]));
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0])) && raw;
}
