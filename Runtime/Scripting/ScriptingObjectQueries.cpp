/*
 * Serves what scripts ask of game objects and loaded objects: tags, messages by method name,
 * searches by type, ScriptableObject creation, built-in resources and delayed destruction. Paths
 * that can run script code keep instance ids and look objects up again afterwards, because that
 * code may destroy them. Component searches by managed type first turn the type into either an
 * engine ClassID or a script class, then test components against it and hand back managed
 * wrappers. The ways of creating a ScriptableObject share one check of the script and one
 * construction step. Depending on the call, failure is a logged error, a raised managed exception,
 * or just a null or false result.
 */
#include "Runtime/Scripting/ScriptingObjectQueries.h"

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/SceneLookupScope.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingTypeTable.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Turns an id back into a game object. The answer is null when the object is gone or when the id
// belongs to another kind of object, so the message and destroy walks can use it as their test for
// being still alive.
Kesto::GameObject* FindGameObject(int32_t instanceID)
{
    Object* object = Object::FindByInstanceID(instanceID);
    return object != nullptr && object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()) ? static_cast<Kesto::GameObject*>(object) : nullptr;
}

// The instance ids of the game object's children, in child order.
void GetChildIDs(Kesto::GameObject& gameObject, dynamic_array<int32_t>& children)
{
    // The hierarchy is reached through hooks. With either one not installed the list stays empty,
    // so the game object is treated as having no children.
    const GameObjectHierarchyHooks& hooks = GetGameObjectHierarchyHooks();
    if (hooks.getChildCount == nullptr || hooks.getChild == nullptr)
        return;
    const int count = hooks.getChildCount(gameObject);
    for (int i = 0; i < count; i++)
        if (Kesto::GameObject* child = hooks.getChild(gameObject, i))
            children.push_back(child->GetInstanceID());
}

// Works on ids, so a child destroyed by an earlier sibling's script is simply not found and adds
// nothing. The object's own scripts run before its children are listed, so children that those
// scripts add or remove are already taken into account.
bool Broadcast(int32_t instanceID, const char* methodName, ScriptingObjectPtr value)
{
    Kesto::GameObject* gameObject = FindGameObject(instanceID);
    if (gameObject == nullptr)
        return false;
    bool called = SendScriptMessage(*gameObject, methodName, value);
    // The pointer from before the send may be stale now. If the object is gone there are no
    // children left to list, but calls already made still count.
    gameObject = FindGameObject(instanceID);
    if (gameObject == nullptr)
        return called;
    // Calls may change the hierarchy: visit the children there were, those still alive.
    dynamic_array<int32_t> children(kMemTempAlloc);
    GetChildIDs(*gameObject, children);
    // The recursive call stands left of the ||, so a child is visited even when an earlier
    // receiver has already made the result true.
    for (int32_t child : children)
        called = Broadcast(child, methodName, value) || called;
    return called;
}

// What a component search looks for: an engine ClassID, or a script class.
struct ComponentQuery
{
    // -1 means that no engine class is asked for. ResolveQuery sets either this field or
    // scriptClass, never both, and leaves both unset when the type can't be resolved.
    int classID = -1;
    ScriptingClassPtr scriptClass = nullptr;
    bool IsValid() const { return classID != -1 || scriptClass != nullptr; }
};

// Maps the type to a class, then asks for that class's own ClassID. Only when there is none does
// the query fall back to comparing script classes. A null type, a missing manager or an unknown
// type gives a query whose IsValid is false, which callers must check before matching.
ComponentQuery ResolveQuery(MonoReflectionType* type)
{
    ComponentQuery query;
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (type == nullptr || manager == nullptr)
        return query;
    ScriptingClassPtr klass = manager->GetScriptingTypeTable().GetTypeOfSystemType(type);
    if (klass == nullptr)
        return query;
    query.classID = GetClassIDForScriptingClass(klass);
    if (query.classID == -1)
        query.scriptClass = klass;
    return query;
}

// A class counts as its own subclass. A null klass, as from a behaviour without a loaded class,
// matches nothing.
bool IsScriptSubclass(ScriptingClassPtr klass, ScriptingClassPtr parent)
{
    return klass != nullptr && (klass == parent || ScriptingClassIsSubclassOf(klass, parent));
}

// The matching component at index, resolved, or null.
Kesto::Component* MatchAt(Kesto::GameObject& gameObject, int index, const ComponentQuery& query)
{
    // The ClassID at the index is tested first, so the component pointer is fetched only for a
    // candidate.
    const int classID = gameObject.GetComponentClassIDAtIndex(index);
    if (query.classID != -1)
    {
        // For these three ids a component of a derived class is refused: a query for 4 matches
        // ClassID 4 alone. Any other id also accepts the classes derived from it, so a query for
        // Component matches every kind of component.
        const bool exact = query.classID == 4 || query.classID == 20 || query.classID == 111;
        if (exact ? classID != query.classID : !Object::IsDerivedFromClassID(classID, query.classID))
            return nullptr;
        return gameObject.GetComponentPtrAtIndex(index);
    }
    // Script components are recognised by the MonoBehaviour ClassID, which says nothing about
    // which script they run. That has to come from the behaviour's own class.
    if (classID != MonoBehaviour::GetClassIDStatic())
        return nullptr;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
    return behaviour != nullptr && IsScriptSubclass(behaviour->GetClass(), query.scriptClass) ? behaviour : nullptr;
}

// Appends matches in pre-order: this object's components by index, then each child's whole
// subtree. An inactive object is left out, but the walk still goes on to its children, where each
// is judged by its own IsActive. Components without a wrapper are skipped, so found holds no
// nulls.
void CollectComponents(Kesto::GameObject& gameObject, const ComponentQuery& query, bool recursive, bool includeInactive,
    dynamic_array<ScriptingObjectPtr>& found)
{
    if (includeInactive || gameObject.IsActive())
        for (int i = 0; i < gameObject.GetComponentCount(); i++)
            if (Kesto::Component* component = MatchAt(gameObject, i, query))
                if (ScriptingObjectPtr wrapper = ScriptingObjectOfObject(component))
                    found.push_back(wrapper);
    if (!recursive)
        return;
    const GameObjectHierarchyHooks& hooks = GetGameObjectHierarchyHooks();
    if (hooks.getChildCount == nullptr || hooks.getChild == nullptr)
        return;
    const int count = hooks.getChildCount(gameObject);
    for (int i = 0; i < count; i++)
        if (Kesto::GameObject* child = hooks.getChild(gameObject, i))
            CollectComponents(*child, query, true, includeInactive, found);
}

// No element class gives null, while an empty list gives an array of length zero, so callers can
// tell the two apart.
ScriptingArrayPtr MakeObjectArray(ScriptingClassPtr elementClass, const dynamic_array<ScriptingObjectPtr>& objects)
{
    if (elementClass == nullptr)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, objects.size());
    // References are stored with mono_array_setref because the garbage collector has to be told of
    // them; a plain store would bypass its write barrier.
    for (size_t i = 0; i < objects.size(); i++)
        mono_array_setref(array, i, objects[i]);
    return array;
}

// The script a ScriptableObject of that class is made from, or null with the reason logged.
MonoScript* ScriptForScriptableObject(MonoScript* script, const char* className)
{
    if (script == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created because there is no script with that name.", className).c_str());
        return nullptr;
    }
    // The order of the checks decides the message. A script of the wrong kind is reported as such
    // even when its class is missing too, and only a script of the right kind is reported as not
    // compiled.
    if (script->GetScriptType() != kScriptTypeScriptableObjectDerived)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", className).c_str());
        return nullptr;
    }
    if (script->GetClass() == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!", className).c_str());
        return nullptr;
    }
    return script;
}

// Builds the engine side of a ScriptableObject: a MonoBehaviour that is not added to any game
// object here. A given instance is bound to it as it is; with null, the managed object is whatever
// GetInstance returns after the binding.
ScriptingObjectPtr MakeScriptableObject(MonoScript& script, ScriptingObjectPtr instance)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (behaviour == nullptr)
        return nullptr;
    // The id is taken before the script is bound. The object is looked up by it after SetScript
    // and again after the wake-up, so an object destroyed in either step gives null and is not
    // read through the old pointer.
    const int32_t instanceID = behaviour->GetInstanceID();
    behaviour->SetScript(PPtr<MonoScript>(&script), instance);
    if (Object::FindByInstanceID(instanceID) == nullptr)
        return nullptr;
    // Both resets come before the wake-up, so the object is woken in its reset state.
    behaviour->Reset();
    behaviour->ResetFromContext();
    behaviour->AwakeAfterLoad(4);
    return Object::FindByInstanceID(instanceID) != nullptr ? behaviour->GetInstance() : nullptr;
}
} // namespace

// The name is copied to a native string once, which then serves both the lookup and the error
// text.
int TagStringToTag(MonoString* name)
{
    EngineString text = ScriptingStringToStdString(name);
    int tag = TagFromName(text);
    if (tag == -1)
    {
        // The raise returns here like an ordinary call, so the -1 really is returned and
        // destructors run, both for text and for a lock that a caller holds.
        RaiseKestoException("Tag: %s is not defined!", text.c_str());
        return -1;
    }
    return tag;
}

// Runs the method on the object's scripts in component order. An inactive object answers false
// without looking at its components, which the broadcast and upwards walks treat the same as
// having no receiver.
bool SendScriptMessage(Kesto::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    if (!gameObject.IsActive())
        return false;
    // Keeps a null name from reaching FindMethod.
    if (methodName == nullptr)
        methodName = "";
    // Read before any script runs, since the reference can't be used to ask for the id once the
    // object has been destroyed.
    const int32_t instanceID = gameObject.GetInstanceID();
    bool called = false;
    // Called scripts may add or remove components: the count is read again at every step.
    for (int i = 0; i < gameObject.GetComponentCount(); i++)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::GetClassIDStatic())
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // Without a managed instance there is nothing to call the method on, so the behaviour is
        // passed over.
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = behaviour->FindMethod(methodName);
        if (method == nullptr)
            continue;
        // An exception from the called method is logged and does not come back here, so the
        // remaining receivers still get the message and this one counts as called.
        behaviour->InvokeMethodOrCoroutineChecked(method, value);
        called = true;
        // This check must come before the loop condition reads the component count again, because
        // gameObject no longer refers to a live object after its destruction.
        if (FindGameObject(instanceID) == nullptr)
            return true;
    }
    return called;
}

// Hands on the id instead of the reference, as the recursion looks up each object afresh.
bool BroadcastScriptMessage(Kesto::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    return Broadcast(gameObject.GetInstanceID(), methodName, value);
}

// Climbs by id. An inactive object receives nothing but does not stop the climb; its parent is
// tried next. The walk ends at an object without a parent, at one destroyed by its own scripts, or
// after the first object when no getParent hook is installed.
bool SendScriptMessageUpwards(Kesto::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    const GameObjectHierarchyHooks& hooks = GetGameObjectHierarchyHooks();
    bool called = false;
    int32_t instanceID = gameObject.GetInstanceID();
    while (Kesto::GameObject* current = FindGameObject(instanceID))
    {
        called = SendScriptMessage(*current, methodName, value) || called;
        // The parent is read only after the scripts have run, so if they move the object, the walk
        // goes on with its new parent.
        current = FindGameObject(instanceID);
        Kesto::GameObject* parent = current != nullptr && hooks.getParent != nullptr ? hooks.getParent(*current) : nullptr;
        if (parent == nullptr)
            break;
        instanceID = parent->GetInstanceID();
    }
    return called;
}

// Disabling comes first and scheduling last. With a positive delay the object is left running and
// only the scheduling happens.
void DestroyObjectDelayed(Object* object, float seconds)
{
    if (object == nullptr)
        return;
    // The negated comparison also sends a negative number or NaN down the path without delay;
    // seconds <= 0.0f would be false for NaN.
    if (!(seconds > 0.0f))
    {
        const int behaviourClass = Behaviour::GetClassIDStatic();
        if (object->IsDerivedFrom(behaviourClass))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
        {
            const int32_t instanceID = object->GetInstanceID();
            // Works in two passes: it collects the ids of the object's behaviours, then disables
            // them. Disabling while walking the components by index could skip some if a script
            // changes the list.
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
                // The children are listed after the object's own behaviours were disabled, so the
                // list reflects what their scripts did. It goes one level deep: grandchildren are
                // not disabled here.
                dynamic_array<int32_t> children(kMemTempAlloc);
                GetChildIDs(*gameObject, children);
                for (int32_t child : children)
                    disable(child);
            }
            // Scripts run by the disabling may have destroyed the object already, and then nothing
            // is left to schedule.
            object = Object::FindByInstanceID(instanceID);
            if (object == nullptr)
                return;
        }
    }
    ScheduleDelayedDestroy(object, seconds);
}

ScriptingObjectPtr GetComponentByClassName(Kesto::GameObject& gameObject, const char* className)
{
    if (className == nullptr)
        return nullptr;
    // Engine classes take precedence. When the name is an engine component class the search ends
    // with that answer, even if it is null, and a script of the same name is not considered.
    const int classID = Object::GetClassIDByName(className);
    if (classID != -1 && Object::IsDerivedFromClassID(classID, Kesto::Component::GetClassIDStatic()))
    {
        Kesto::Component* component = gameObject.QueryComponentDerivedFrom(classID);
        return component != nullptr ? ScriptingObjectOfObject(component) : nullptr;
    }
    MonoScript* script = FindMonoScriptByClassName(className);
    ScriptingClassPtr klass = script != nullptr ? script->GetClass() : nullptr;
    if (klass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); i++)
    {
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), MonoBehaviour::GetClassIDStatic()))
            continue;
        Kesto::Component* component = gameObject.GetComponentPtrAtIndex(i);
        ScriptingObjectPtr wrapper = component != nullptr ? ScriptingObjectOfObject(component) : nullptr;
        // The class compared here is that of the managed wrapper, so subclasses of the named
        // script match too. The first match in component order wins.
        if (wrapper != nullptr && IsScriptSubclass(mono_object_get_class(wrapper), klass))
            return wrapper;
    }
    return nullptr;
}

// Stops at the first match in component order and returns its wrapper as it is, without going on
// to later matches if that wrapper is null.
ScriptingObjectPtr GetComponentByScriptingType(Kesto::GameObject& gameObject, MonoReflectionType* type)
{
    ComponentQuery query = ResolveQuery(type);
    if (!query.IsValid())
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); i++)
        if (Kesto::Component* component = MatchAt(gameObject, i, query))
            return ScriptingObjectOfObject(component);
    return nullptr;
}

// A type that can't be resolved does not give null for that reason: the result is then an empty
// array with Component as its element class, even when a typed one was asked for.
ScriptingArrayPtr GetComponentsByScriptingType(Kesto::GameObject& gameObject, MonoReflectionType* type, bool typedResult,
    bool recursive, bool includeInactive)
{
    ComponentQuery query = ResolveQuery(type);
    dynamic_array<ScriptingObjectPtr> found(kMemTempAlloc);
    found.reserve(10);
    if (query.IsValid())
        CollectComponents(gameObject, query, recursive, includeInactive, found);
    ScriptingClassPtr elementClass = nullptr;
    // A valid query means that ResolveQuery found the scripting manager, so it can be taken here
    // without another null check.
    if (typedResult && query.IsValid())
        elementClass = GetScriptingManager().GetScriptingTypeTable().GetTypeOfSystemType(type);
    else
        elementClass = ClassIDToScriptingClass(Kesto::Component::GetClassIDStatic());
    return MakeObjectArray(elementClass, found);
}

// A game object, or a component of one, that the scene searches do not reach.
static bool OutsideSceneLookupScope(Object& object)
{
    // The scope is tested on the owning game object. An object that has none, such as an asset or
    // a ScriptableObject, is never outside it.
    Kesto::GameObject* owner = nullptr;
    if (object.IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
        owner = static_cast<Kesto::GameObject*>(&object);
    else if (object.IsDerivedFrom(Kesto::Component::GetClassIDStatic()))
        owner = static_cast<Kesto::Component&>(object).GetGameObjectPtr();
    return owner != nullptr && !IsInSceneLookupScope(*owner);
}

// Collects candidates by engine ClassID, then drops those that the mode excludes, those without a
// wrapper, and behaviours of another script class. No match gives an empty array; null is for a
// type that can't be searched.
ScriptingArrayPtr FindAllObjectsOfType(MonoReflectionType* type, int mode)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassPtr klass = type != nullptr && manager != nullptr ? manager->GetScriptingTypeTable().GetTypeOfSystemType(type) : nullptr;
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    // Unlike the lookup in ResolveQuery, this one must yield an engine ClassID for a script class
    // as well, or scripts could not be searched for. -1 remains for classes such as String.
    const int classID = GetClassIDOfScriptingClass(klass);
    if (classID == -1)
    {
        ErrorString(FormatString("FindAllObjectsOfType: The type has to be derived from KestoEngine.Object. Type is %s.", ScriptingClassGetName(klass)).c_str());
        return nullptr;
    }
    dynamic_array<int32_t> ids(kMemTempAlloc);
    Object::FindAllDerivedObjects(classID, &ids, true);
    dynamic_array<ScriptingObjectPtr> passed(kMemTempAlloc);
    for (int32_t id : ids)
    {
        Object* object = Object::FindByInstanceID(id);
        if (object == nullptr)
            continue;
        // Mode 2 skips both this test and the scope test below, so a hidden object or one outside
        // the scope is found by that mode alone.
        if ((object->GetHideFlags() & 4) != 0 && mode != 2)
            continue;
        if (mode != 2 && OutsideSceneLookupScope(*object))
            continue;
        if (mode == 1)
        {
            if (object->IsPersistent())
                continue;
            if (object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
            {
                if (!static_cast<Kesto::GameObject*>(object)->IsActive())
                    continue;
            }
            else if (object->IsDerivedFrom(Kesto::Component::GetClassIDStatic()))
            {
                // A ScriptableObject is a MonoBehaviour too but needs no game object. Without this
                // exception the owner test would drop every one of them that has no owner.
                const bool scriptable = object->IsDerivedFrom(MonoBehaviour::GetClassIDStatic()) &&
                                        static_cast<MonoBehaviour*>(object)->GetScriptType() == kScriptTypeScriptableObjectDerived;
                Kesto::GameObject* owner = static_cast<Kesto::Component*>(object)->GetGameObjectPtr();
                if (!scriptable && (owner == nullptr || !owner->IsActive()))
                    continue;
            }
        }
        ScriptingObjectPtr wrapper = ScriptingObjectOfObject(object);
        if (wrapper == nullptr)
            continue;
        // A shared ClassID does not tell one script class from another: a search for ReceiverA
        // also collects ReceiverB behaviours. The wrapper's class decides here, and objects of
        // class 89 go through the same test.
        if ((object->IsDerivedFrom(MonoBehaviour::GetClassIDStatic()) || object->IsDerivedFrom(89)) &&
            !IsScriptSubclass(mono_object_get_class(wrapper), klass))
            continue;
        passed.push_back(wrapper);
    }
    return MakeObjectArray(klass, passed);
}

// A type that can't be resolved gets the same message as a null one. Problems with the script
// itself are logged by the check, and its null is passed on.
ScriptingObjectPtr CreateScriptableObjectFromType(MonoReflectionType* type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassPtr klass = type != nullptr && manager != nullptr ? manager->GetScriptingTypeTable().GetTypeOfSystemType(type) : nullptr;
    if (klass == nullptr)
    {
        ErrorString("Instance couldn't be created because type was null.");
        return nullptr;
    }
    MonoScript* script = ScriptForScriptableObject(FindMonoScriptForClass(klass), ScriptingClassGetName(klass));
    return script != nullptr ? MakeScriptableObject(*script, nullptr) : nullptr;
}

// The engine's own script classes (the skin's "GUISkin" among them) live in the built-in
// resources, under their class names, outside the scripting manager's list.
static MonoScript* FindScriptByClassNameOrBuiltin(const char* className)
{
    // Loaded scripts come first, so one of them hides a built-in script of the same name.
    if (MonoScript* script = FindMonoScriptByClassName(className))
        return script;
    BuiltinResourceTable& table = GetDefaultResourceTable();
    // A name that the table does not list ends here with null, which the caller's check reports as
    // having no script with that name.
    if (!table.IsEnabled() || table.Find(MonoScript::GetClassIDStatic(), className) == nullptr)
        return nullptr;
    return table.GetResource<MonoScript>(className);
}

ScriptingObjectPtr CreateScriptableObjectByName(const char* className)
{
    // Keeps null out of the lookups and out of the %s of the error messages.
    if (className == nullptr)
        className = "";
    MonoScript* script = ScriptForScriptableObject(FindScriptByClassNameOrBuiltin(className), className);
    return script != nullptr ? MakeScriptableObject(*script, nullptr) : nullptr;
}

void CreateScriptableObjectForInstance(ScriptingObjectPtr instance)
{
    // A nonzero id means that the object is already bound to an engine object. This keeps a
    // repeated call from warning or binding twice.
    if (instance == nullptr || GetInstanceIDOfScriptingObject(instance) != 0)
        return;
    MonoClass* klass = mono_object_get_class(instance);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    // The dot is written only after a namespace: "KestoScripts.SettingsAsset" with one, plain
    // "SettingsAsset" without. The warning comes before the script check, so it is logged even
    // when the binding then fails.
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.", nameSpace,
        nameSpace[0] != 0 ? "." : "", name, name).c_str());
    MonoScript* script = ScriptForScriptableObject(FindMonoScriptForClass(klass), name);
    if (script != nullptr)
        MakeScriptableObject(*script, instance);
}

ScriptingObjectPtr GetBuiltinResource(MonoReflectionType* type, MonoString* path)
{
    EngineString name = path != nullptr ? ScriptingStringToStdString(path) : EngineString();
    // The path is checked before the type, so an empty one raises even if the type is null too. A
    // type that can't be resolved gives null without an exception.
    if (name.empty())
    {
        RaiseArgumentException("Invalid path");
        return nullptr;
    }
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassPtr klass = type != nullptr && manager != nullptr ? manager->GetScriptingTypeTable().GetTypeOfSystemType(type) : nullptr;
    if (klass == nullptr)
        return nullptr;
    Object* resource = GetDefaultResourceTable().GetResource(GetClassIDOfScriptingClass(klass), name.c_str());
    ScriptingObjectPtr wrapper = resource != nullptr ? ScriptingObjectOfObject(resource) : nullptr;
    if (wrapper == nullptr)
        return nullptr;
    // The table is asked by engine ClassID, which different script classes can share, so the
    // wrapper's own class must still be compared with the requested one.
    MonoClass* wrapperClass = mono_object_get_class(wrapper);
    // Interfaces do not count here.
    return wrapperClass == klass || mono_class_is_subclass_of(wrapperClass, klass, false) ? wrapper : nullptr;
}
