/*
 * Creates, wakes and finds game objects, and adds components to them by class name. The creation
 * calls share one path: allocate the object, reset and wake it, activate it if wanted, then pass
 * each name of a null-terminated list to AddComponentByName. The searches by tag and for the main
 * camera walk the shared list of active tagged objects and skip those outside the scene lookup
 * scope.
 */
#include "Runtime/Misc/GameObjectUtility.h"

#include <cstdarg>
#include <cstring>
#include <set>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/SceneLookupScope.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
enum
{
    kGameObjectClassID = 1,
    kComponentClassID = 2,
    kBehaviourClassID = 8,
    kCameraClassID = 20,
    kMonoBehaviourClassID = 114,
};

const char kEnginePrefix[] = "KestoEngine.";
// The array size counts the terminating zero, so 13 - 1 = 12 characters are compared and skipped.
const size_t kEnginePrefixLength = sizeof(kEnginePrefix) - 1;

void AddComponentsByNameV(Kesto::GameObject& gameObject, const char* componentName, va_list names)
{
    // The null pointer at the end of the list is the only thing that stops va_arg, so each caller
    // must pass one. A null first name means an empty list. A name that fails is logged and the
    // rest are still added.
    for (const char* name = componentName; name != nullptr; name = va_arg(names, const char*))
    {
        EngineString error;
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            ErrorString(error.c_str());
    }
}

Kesto::GameObject& NewGameObject(int hideFlags, bool setHideFlags)
{
    Kesto::GameObject* gameObject = KESTO_NEW(Kesto::GameObject, kMemBaseObject)(kMemBaseObject, kRegisterNow);
    Object::AllocateInstanceID(gameObject);
    // Tells "leave the flags as constructed" apart from "set them to 0".
    if (setHideFlags)
        gameObject->SetHideFlags(hideFlags);
    return *gameObject;
}
}

Kesto::GameObject& CreateGameObjectWithComponents(const char* name, const char* componentName, ...)
{
    // The object is already active when its components are added; AddComponentsByNameV runs last.
    Kesto::GameObject& gameObject = NewGameObject(0, false);
    ResetAwakeAndActivateGameObject(gameObject, name);
    va_list names;
    va_start(names, componentName);
    AddComponentsByNameV(gameObject, componentName, names);
    va_end(names);
    return gameObject;
}

Kesto::GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags, const char* componentName, ...)
{
    // The flags are set before the object is reset and woken. Without activate it is woken but not
    // activated, and the components are still added.
    Kesto::GameObject& gameObject = NewGameObject(hideFlags, true);
    if (activate)
        ResetAwakeAndActivateGameObject(gameObject, name);
    else
        ResetAndAwakeGameObject(gameObject, name);
    va_list names;
    va_start(names, componentName);
    AddComponentsByNameV(gameObject, componentName, names);
    va_end(names);
    return gameObject;
}

Kesto::GameObject& CreateGameObjectForScripting(const char* name)
{
    return CreateGameObjectWithComponents(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

void ResetAndAwakeGameObject(Kesto::GameObject& gameObject, const char* name)
{
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.AwakeAfterLoad(4);
}

void ResetAwakeAndActivateGameObject(Kesto::GameObject& gameObject, const char* name)
{
    ResetAndAwakeGameObject(gameObject, name);
    gameObject.Activate();
}

// Unlike the game object variant, this also calls ResetFromContext between the reset and the
// wake-up, and leaves the name alone.
void ResetAndAwake(Object& object)
{
    object.Reset();
    object.ResetFromContext();
    object.AwakeAfterLoad(0);
}

void AddComponentsByName(Kesto::GameObject& gameObject, const char* componentName, ...)
{
    va_list names;
    va_start(names, componentName);
    AddComponentsByNameV(gameObject, componentName, names);
    va_end(names);
}

// A native component class wins over a script of the same name. Returns null on failure; error may
// be null if the caller does not want the reason.
Kesto::Component* AddComponentByName(Kesto::GameObject& gameObject, const char* className, EngineString* error)
{
    if (className == nullptr)
        className = "";
    // "KestoEngine.Camera" and "Camera" therefore mean the same class. The shortened name is also
    // the one used for the script lookup and the messages.
    if (std::strncmp(className, kEnginePrefix, kEnginePrefixLength) == 0)
        className += kEnginePrefixLength;
    int classID = Object::GetClassIDByName(className);
    bool registered = classID >= 0 && Object::IsClassRegistered(classID);
    if (registered && Object::IsDerivedFromClassID(classID, kComponentClassID))
        return AddComponentByClassID(gameObject, classID, nullptr, error);

    // Also reached for a registered native class that is no component, such as Material, so a
    // script of that name can still be found.
    if (Object* script = FindScriptByClassName(className))
        return AddComponentByClassID(gameObject, kMonoBehaviourClassID, script, error);
    if (error != nullptr)
    {
        if (!registered)
            *error = FormatString("Can't add component because class '%s' doesn't exist!", className);
        else
            *error = FormatString("Can't add component because '%s' is not derived from Component.", className);
    }
    return nullptr;
}

Kesto::Component* AddComponentByNameLogged(Kesto::GameObject& gameObject, const char* className)
{
    EngineString error;
    Kesto::Component* component = AddComponentByName(gameObject, className, &error);
    if (component == nullptr)
        KESTO_LOG_AT(error.c_str(), kLogModeLog, gameObject.GetInstanceID());
    return component;
}

Kesto::GameObject* FindGameObjectWithTag(uint32_t tag)
{
    // Tag 0 is treated as no tag and matches nothing.
    if (tag == 0)
        return nullptr;
    Kesto::GameObject* found = nullptr;
    GetActiveGameObjectLists()[kActiveTaggedList].VisitFromBack([&](Kesto::GameObject& gameObject) {
        // Returning true moves on to the next object and false ends the walk, so the match nearest
        // the back of the list is the one returned.
        if (gameObject.GetTag() != tag || !IsInSceneLookupScope(gameObject))
            return true;
        found = &gameObject;
        return false;
    });
    return found;
}

void FindGameObjectsWithTag(uint32_t tag, dynamic_array<Kesto::GameObject*>& result)
{
    if (tag == 0)
        return;
    GetActiveGameObjectLists()[kActiveTaggedList].VisitFromBack([&](Kesto::GameObject& gameObject) {
        if (gameObject.GetTag() == tag && IsInSceneLookupScope(gameObject))
            result.push_back(&gameObject);
        return true;
    });
}

// A tagged object without a camera, or with a disabled one, does not end the search; the walk goes
// on to the next candidate. Null if none qualifies.
Kesto::Component* FindMainCamera()
{
    Kesto::Component* found = nullptr;
    GetActiveGameObjectLists()[kActiveTaggedList].VisitFromBack([&](Kesto::GameObject& gameObject) {
        if (gameObject.GetTag() != kMainCameraTag || !IsInSceneLookupScope(gameObject))
            return true;
        Kesto::Component* camera = gameObject.QueryComponentExactClass(kCameraClassID);
        if (camera == nullptr || !camera->IsDerivedFrom(kBehaviourClassID))
            return true;
        Behaviour* behaviour = dynamic_cast<Behaviour*>(camera);
        if (behaviour == nullptr || !behaviour->GetEnabled())
            return true;
        found = camera;
        return false;
    });
    return found;
}

// Works on a snapshot of instance IDs, because a receiver may destroy or deactivate objects that
// are still waiting. The set makes the order ascending by ID. Objects created while the message
// goes round do not get it.
void SendMessageToEveryActiveGameObject(const MessageIdentifier& message, MessageData& data)
{
    dynamic_array<Object*> gameObjects;
    Object::FindAllDerivedObjectPointers(kGameObjectClassID, &gameObjects, false);
    std::set<int32_t> active;
    for (Object* object : gameObjects)
        if (static_cast<Kesto::GameObject*>(object)->IsActive())
            active.insert(object->GetInstanceID());
    for (int32_t instanceID : active)
    {
        // Looked up afresh, since a pointer kept from the snapshot could dangle by now. The class
        // is checked before the cast.
        Object* object = Object::FindByInstanceID(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(kGameObjectClassID))
            continue;
        Kesto::GameObject* gameObject = static_cast<Kesto::GameObject*>(object);
        // Tested again because an earlier receiver may have deactivated this object.
        if (gameObject->IsActive())
            gameObject->SendMessage(message, data);
    }
}

// A camera named Main gives "Main (KestoEngine.Camera)". A script shows its own full class name
// without the engine prefix.
EngineString ObjectToString(Object* object)
{
    if (object == nullptr)
        return EngineString("null");
    EngineString typeName;
    if (object->GetClassID() == kMonoBehaviourClassID)
        typeName = GetScriptFullClassName(*object);
    else
    {
        typeName = kEnginePrefix;
        typeName += object->GetClassName();
    }
    return FormatString("%s (%s)", object->GetName(), typeName.c_str());
}

void OpenConsoleFile()
{
    ErrorString("Opening Console File is not supported on this platform.");
}
