/*
 * Implements the native side of the managed GameObject as small functions that turn the managed
 * receiver into a native object, call the engine and wrap the result for managed code.
 * RegisterGameObjectBindings ties each one to its managed name, and it has to run before scripts
 * can reach them. Most functions return null, zero or nothing when the receiver has no native
 * object. GameObjectAddComponentByType holds the larger logic, choosing between engine components
 * and script classes. Clip sampling goes through a function pointer installed from outside.
 */
#include "Runtime/ExportGenerated/GameObjectBindings.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Scripting/ScriptingMessageFastPath.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingTypeTable.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kComponentClassID = 2;
const int kAnimationClipClassID = 74;
const int kMonoBehaviourClassID = 114;
// Stays null until SetGameObjectSampleAnimation installs a function; GameObject_SampleAnimation
// then checks its arguments but poses nothing.
GameObjectSampleAnimationFunction s_SampleAnimation = nullptr;

// A script object for a loaded script class that no script of the build names yet.
MonoScript* MakeScriptForClass(ScriptingClassPtr klass)
{
    // The object is created and registered first and given its class by Init. The steps keep this
    // order: class, name, awake, then the check that the script really resolved to the class.
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    if (script == nullptr)
        return nullptr;
    script->Init(klass);
    script->SetName(ScriptingClassGetName(klass));
    script->AwakeAfterLoad(4);
    // A script that ended up with another class is destroyed before RegisterMonoScript, so only a
    // script that matches klass is registered and returned.
    if (script->GetClass() != klass)
    {
        DestroySingleObject(script);
        return nullptr;
    }
    RegisterMonoScript(*script);
    return script;
}

// Callers must test the result: with no native object behind the wrapper they return null or 0, or
// do nothing.
Kesto::GameObject* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Kesto::GameObject>(self);
}

// The class ID and match mode are template arguments, so each instantiation has its own address
// and needs only the receiver at run time. That lets one body serve the whole family of component
// getters in the table, such as <4, true> for get_transform and <25, false> for get_renderer.
template<int ClassID, bool ExactClass>
MonoObject* GameObject_GetComponentOfClass(MonoObject* self)
{
    Kesto::GameObject* gameObject = Self(self);
    return gameObject != nullptr ? QueryComponentWrapper(*gameObject, ClassID, ExactClass) : nullptr;
}

MonoObject* GameObject_CreatePrimitive(int type)
{
    Kesto::GameObject* gameObject = CreatePrimitive(type);
    return gameObject != nullptr ? ScriptingObjectOfObject(gameObject) : nullptr;
}

MonoObject* GameObject_GetComponent(MonoObject* self, MonoReflectionType* type)
{
    Kesto::GameObject* gameObject = Self(self);
    return gameObject != nullptr ? GetComponentByScriptingType(*gameObject, type) : nullptr;
}

MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* type)
{
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return nullptr;
    // The native copy must outlive the lookup, because c_str() points into it.
    EngineString name = ScriptingStringToStdString(type);
    return GetComponentByClassName(*gameObject, name.c_str());
}

MonoBoolean GameObject_get_isStatic(MonoObject* self)
{
    Kesto::GameObject* gameObject = Self(self);
    // The conditional covers the whole && test, so a missing object reads as 0 and IsStatic is
    // never asked of a null pointer.
    return gameObject != nullptr && gameObject->GetIsStatic() ? 1 : 0;
}

void GameObject_set_isStatic(MonoObject* self, MonoBoolean value)
{
    if (Kesto::GameObject* gameObject = Self(self))
        gameObject->SetIsStatic(value != 0);
}

MonoBoolean GameObject_get_isStaticBatchable(MonoObject* self)
{
    Kesto::GameObject* gameObject = Self(self);
    return gameObject != nullptr && gameObject->IsStaticBatchable() ? 1 : 0;
}

// A missing receiver gives a null array, not an empty one. The managed flags arrive as bytes, and
// comparing them with zero makes any nonzero value true.
MonoArray* GameObject_GetComponentsInternal(MonoObject* self, MonoReflectionType* type, MonoBoolean typedArray, MonoBoolean recursive,
    MonoBoolean includeInactive)
{
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return nullptr;
    return GetComponentsByScriptingType(*gameObject, type, typedArray != 0, recursive != 0, includeInactive != 0);
}

int GameObject_get_layer(MonoObject* self)
{
    Kesto::GameObject* gameObject = Self(self);
    // A missing receiver also reports 0, so this result alone does not tell it from an object
    // whose layer is 0.
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

void GameObject_set_layer(MonoObject* self, int layer)
{
    // The layer is converted to unsigned without a range test here: 8 stays 8, while -1 reaches
    // SetLayer as 4294967295.
    if (Kesto::GameObject* gameObject = Self(self))
        gameObject->SetLayer(uint32_t(layer));
}

// Serves both get_active and get_activeInHierarchy, so a change here alters the two properties
// together. get_activeSelf asks IsSelfActive instead.
MonoBoolean GameObject_get_active(MonoObject* self)
{
    Kesto::GameObject* gameObject = Self(self);
    return gameObject != nullptr && gameObject->IsActive() ? 1 : 0;
}

// Registered for both the set_active property and the SetActive method. It acts on this object
// through Activate or Deactivate; GameObject_SetActiveRecursively takes a separate engine path.
void GameObject_set_active(MonoObject* self, MonoBoolean value)
{
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return;
    if (value != 0)
        gameObject->Activate();
    else
        gameObject->Deactivate(0);
}

MonoBoolean GameObject_get_activeSelf(MonoObject* self)
{
    Kesto::GameObject* gameObject = Self(self);
    return gameObject != nullptr && gameObject->IsSelfActive() ? 1 : 0;
}

void GameObject_SetActiveRecursively(MonoObject* self, MonoBoolean state)
{
    if (Kesto::GameObject* gameObject = Self(self))
        gameObject->SetActiveRecursively(state != 0);
}

MonoString* GameObject_get_tag(MonoObject* self)
{
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return nullptr;
    // The object stores a tag number, and the name is looked up on each read. An empty name means
    // the number has no defined tag, which is raised as an exception and not returned as an empty
    // string.
    const EngineString& name = TagToName(gameObject->GetTag());
    if (name.empty())
    {
        RaiseKestoException("GameObject has undefined tag!");
        return nullptr;
    }
    return CreateScriptingStringFromStdString(name);
}

void GameObject_set_tag(MonoObject* self, MonoString* value)
{
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return;
    // TagStringToTag gives -1 for a name it cannot resolve. The test must come before the unsigned
    // cast, which would turn -1 into 4294967295; the object then keeps its old tag.
    const int tag = TagStringToTag(value);
    if (tag != -1)
        gameObject->SetTag(uint32_t(tag));
}

// The tag name is checked before the receiver.
MonoBoolean GameObject_CompareTag(MonoObject* self, MonoString* tagName)
{
    // With an unresolved tag the function returns 0 before Self runs, so the state of the receiver
    // has no effect on that path.
    const int tag = TagStringToTag(tagName);
    if (tag == -1)
        return 0;
    Kesto::GameObject* gameObject = Self(self);
    return gameObject != nullptr && gameObject->GetTag() == uint32_t(tag) ? 1 : 0;
}

MonoObject* GameObject_FindGameObjectWithTag(MonoString* tagName)
{
    // Null covers two outcomes here, a tag name that does not resolve and a resolved tag that no
    // found object carries.
    const int tag = TagStringToTag(tagName);
    if (tag == -1)
        return nullptr;
    Kesto::GameObject* found = FindGameObjectWithTag(uint32_t(tag));
    return found != nullptr ? ScriptingObjectOfObject(found) : nullptr;
}

MonoArray* GameObject_FindGameObjectsWithTag(MonoString* tagName)
{
    // Only an unresolved tag name gives null. A known tag always goes on to build an array from
    // the search result, even when nothing was found.
    const int tag = TagStringToTag(tagName);
    if (tag == -1)
        return nullptr;
    // Reused between calls (main thread only; no managed code runs while it is filled).
    static dynamic_array<Kesto::GameObject*>* s_Found = nullptr;
    // Allocated on the first call and kept for later ones, so the list itself is not rebuilt for
    // each search.
    if (s_Found == nullptr)
        s_Found = KESTO_NEW(dynamic_array<Kesto::GameObject*>, kMemMono)(kMemMono);
    // Without this the objects of the previous search would still be in the list and end up in the
    // new array.
    s_Found->clear();
    FindGameObjectsWithTag(uint32_t(tag), *s_Found);
    // The cast reads a list of GameObject pointers as Object pointers without adjusting them. It
    // holds only while the Object base sits at the very start of a GameObject.
    return ObjectsToScriptingArray(ClassIDToScriptingClass(Kesto::GameObject::GetClassIDStatic()),
        reinterpret_cast<Object* const*>(s_Found->data()), s_Found->size());
}

// The last argument is unnamed and not read, as in SendMessage and BroadcastMessage. The three
// differ only in the engine call that chooses the receivers.
void GameObject_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return;
    EngineString name = ScriptingStringToStdString(methodName);
    SendScriptMessageUpwards(*gameObject, name.c_str(), value);
}

void GameObject_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return;
    EngineString name = ScriptingStringToStdString(methodName);
    SendScriptMessage(*gameObject, name.c_str(), value);
}

// Raw: a bound game object's message without a value; false sends the caller to the full call.
MonoBoolean GameObject_INTERNAL_TrySendMessage(MonoObject* self, MonoString* methodName)
{
    // Unlike the other calls this one does not go through Self. An unbound receiver simply gives
    // 0, as does a message the fast path declines, and the full SendMessage then deals with both.
    Kesto::GameObject* gameObject = BoundObjectOfScriptingObject<Kesto::GameObject>(self);
    return gameObject != nullptr && TrySendScriptMessageWithoutValue(*gameObject, methodName) ? 1 : 0;
}

void GameObject_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return;
    EngineString name = ScriptingStringToStdString(methodName);
    BroadcastScriptMessage(*gameObject, name.c_str(), value);
}

MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* className)
{
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return nullptr;
    EngineString name = ScriptingStringToStdString(className);
    // The reason for a failure is left to AddComponentByNameLogged; managed code only sees null.
    Kesto::Component* component = AddComponentByNameLogged(*gameObject, name.c_str());
    return component != nullptr ? ScriptingObjectOfComponent(component) : nullptr;
}

MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoReflectionType* type)
{
    Kesto::GameObject* gameObject = Self(self);
    return gameObject != nullptr ? GameObjectAddComponentByType(*gameObject, type) : nullptr;
}

// A managed object that is already bound keeps its game object: a second native object would
// share its wrapper.
void GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    // A nonzero instance ID marks a wrapper that already has its native object. A null self passes
    // this test, and a game object is then created with no wrapper attached to it below.
    if (self != nullptr && GetInstanceIDOfScriptingObject(self) != 0)
        return;
    // Declared outside the branch because the pointer handed to CreateGameObjectForScripting
    // points into it.
    EngineString text;
    if (name != nullptr)
        text = ScriptingStringToStdString(name);
    // A null name is passed on as a null pointer, while an empty managed string arrives as an
    // empty text, so the callee can tell "no name given" from "named with nothing".
    Kesto::GameObject& gameObject = CreateGameObjectForScripting(name != nullptr ? text.c_str() : nullptr);
    if (self != nullptr)
        AttachScriptingObject(self, &gameObject);
}

void GameObject_StopAnimation(MonoObject*)
{
    ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

// The receiver, then the clip (strictly an AnimationClip): either missing raises a null
// reference with an empty message.
void GameObject_SampleAnimation(MonoObject* self, MonoObject* animation, float time)
{
    // The receiver is resolved before the clip, so when both are missing the receiver's failure is
    // the one that counts and the clip is not looked at.
    Kesto::GameObject* gameObject = Self(self);
    if (gameObject == nullptr)
        return;
    Object* clip = ScriptingObjectToObject(animation);
    // The null test must come first, as the class test dereferences the clip. An object of another
    // class is treated just like a missing clip, so the installed function can rely on receiving
    // an AnimationClip.
    if (clip == nullptr || !clip->IsDerivedFrom(kAnimationClipClassID))
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    if (s_SampleAnimation != nullptr)
        s_SampleAnimation(*gameObject, *clip, time);
}

void GameObject_PlayAnimation(MonoObject*, MonoObject*)
{
    ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

MonoObject* GameObject_Find(MonoString* name)
{
    // The loop below edits this native copy, leaving the managed string untouched. "Root/Child//"
    // loses both trailing slashes, while a lone "/" is kept because the loop stops at length 1.
    EngineString path = ScriptingStringToStdString(name);
    // "Root/Child/" names the same object as "Root/Child".
    while (path.size() > 1 && path[path.size() - 1] == '/')
        path.resize(path.size() - 1);
    // The search works on transforms, so the game object is taken from the transform found. No
    // match gives managed null without a message.
    Transform* transform = FindTransformWithAbsolutePath(path.c_str());
    Kesto::GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? ScriptingObjectOfObject(gameObject) : nullptr;
}
}

// Resolves the managed type to a class, then lets its class ID choose the route. Engine components
// are added by ID, and script classes are added as a MonoBehaviour carrying a MonoScript. Both
// routes meet at one failure test that logs the collected error.
ScriptingObjectPtr GameObjectAddComponentByType(Kesto::GameObject& gameObject, MonoReflectionType* type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Without a type or a scripting manager nothing can be resolved, and the function leaves
    // before any error text exists.
    ScriptingClassPtr klass = type != nullptr && manager != nullptr ? manager->GetScriptingTypeTable().GetTypeOfSystemType(type) : nullptr;
    if (klass == nullptr)
        return nullptr;
    const char* className = ScriptingClassGetName(klass);
    // -1 stands for a class with no engine class ID of its own, which is what a user script class
    // has.
    int classID = GetClassIDForScriptingClass(klass);
    EngineString error;
    Kesto::Component* component = nullptr;
    // MonoBehaviour itself also enters this branch, but with ID 114 it gets no script below.
    // Asking for the bare base class therefore ends in the "doesn't exist" message.
    if (classID == -1 || classID == kMonoBehaviourClassID)
    {
        MonoScript* script = nullptr;
        ScriptingClassPtr behaviourClass = ClassIDToScriptingClass(kMonoBehaviourClassID);
        // A class derived from MonoBehaviour is needed before a script is sought or made. Some
        // other managed class with ID -1 leaves script null and takes the error path.
        if (classID == -1 && behaviourClass != nullptr && ScriptingClassIsSubclassOf(klass, behaviourClass))
        {
            // An existing script is preferred; a new one is made only when none is found, so
            // repeated adds do not keep creating scripts for a class that already has one.
            script = FindMonoScriptForClass(klass);
            if (script == nullptr)
                script = MakeScriptForClass(klass);
        }
        if (script != nullptr)
            component = AddComponentByClassID(gameObject, kMonoBehaviourClassID, script, &error);
        else
            error = FormatString("Can't add component because class '%s' doesn't exist!", className);
    }
    else if (!Object::IsDerivedFromClassID(classID, kComponentClassID))
        error = FormatString("Can't add component because '%s' is not derived from Component.", className);
    else
        component = AddComponentByClassID(gameObject, classID, nullptr, &error);
    // The text comes from one of the messages above or from AddComponentByClassID through its
    // error argument. Each route that can leave component null passes through here.
    if (component == nullptr)
    {
        // The game object's instance ID goes with the message so that the log entry refers to the
        // object that was refused the component.
        KESTO_LOG_AT(error.c_str(), kLogModeLog, gameObject.GetInstanceID());
        return nullptr;
    }
    return ScriptingObjectOfComponent(component);
}

void SetGameObjectSampleAnimation(GameObjectSampleAnimationFunction function)
{
    // Passing null removes the function again, after which GameObject_SampleAnimation skips the
    // posing step.
    s_SampleAnimation = function;
}

bool RegisterGameObjectBindings()
{
    // The names are the link to managed code and must match its declarations. The cast to const
    // void* drops the signature, so the compiler cannot notice a parameter list that differs from
    // the managed one: change both sides together. Instance methods take the receiver first, while
    // static ones such as Find and CreatePrimitive do not.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GameObject::CreatePrimitive", (const void*)&GameObject_CreatePrimitive },
        { "KestoEngine.GameObject::GetComponent", (const void*)&GameObject_GetComponent },
        { "KestoEngine.GameObject::GetComponentByName", (const void*)&GameObject_GetComponentByName },
        { "KestoEngine.GameObject::get_isStatic", (const void*)&GameObject_get_isStatic },
        { "KestoEngine.GameObject::set_isStatic", (const void*)&GameObject_set_isStatic },
        { "KestoEngine.GameObject::get_isStaticBatchable", (const void*)&GameObject_get_isStaticBatchable },
        { "KestoEngine.GameObject::GetComponentsInternal", (const void*)&GameObject_GetComponentsInternal },
        { "KestoEngine.GameObject::get_transform", (const void*)&GameObject_GetComponentOfClass<4, true> },
        { "KestoEngine.GameObject::get_rigidbody", (const void*)&GameObject_GetComponentOfClass<54, false> },
        { "KestoEngine.GameObject::get_camera", (const void*)&GameObject_GetComponentOfClass<20, true> },
        { "KestoEngine.GameObject::get_light", (const void*)&GameObject_GetComponentOfClass<108, true> },
        { "KestoEngine.GameObject::get_animation", (const void*)&GameObject_GetComponentOfClass<111, true> },
        { "KestoEngine.GameObject::get_constantForce", (const void*)&GameObject_GetComponentOfClass<75, false> },
        { "KestoEngine.GameObject::get_renderer", (const void*)&GameObject_GetComponentOfClass<25, false> },
        { "KestoEngine.GameObject::get_audio", (const void*)&GameObject_GetComponentOfClass<82, false> },
        { "KestoEngine.GameObject::get_guiText", (const void*)&GameObject_GetComponentOfClass<132, false> },
        { "KestoEngine.GameObject::get_networkView", (const void*)&GameObject_GetComponentOfClass<148, false> },
        { "KestoEngine.GameObject::get_guiElement", (const void*)&GameObject_GetComponentOfClass<133, false> },
        { "KestoEngine.GameObject::get_guiTexture", (const void*)&GameObject_GetComponentOfClass<131, false> },
        { "KestoEngine.GameObject::get_collider", (const void*)&GameObject_GetComponentOfClass<56, false> },
        { "KestoEngine.GameObject::get_hingeJoint", (const void*)&GameObject_GetComponentOfClass<59, false> },
        { "KestoEngine.GameObject::get_particleEmitter", (const void*)&GameObject_GetComponentOfClass<88, false> },
        { "KestoEngine.GameObject::get_particleSystem", (const void*)&GameObject_GetComponentOfClass<198, false> },
        { "KestoEngine.GameObject::get_layer", (const void*)&GameObject_get_layer },
        { "KestoEngine.GameObject::set_layer", (const void*)&GameObject_set_layer },
        { "KestoEngine.GameObject::get_active", (const void*)&GameObject_get_active },
        { "KestoEngine.GameObject::set_active", (const void*)&GameObject_set_active },
        { "KestoEngine.GameObject::SetActive", (const void*)&GameObject_set_active },
        { "KestoEngine.GameObject::get_activeSelf", (const void*)&GameObject_get_activeSelf },
        { "KestoEngine.GameObject::get_activeInHierarchy", (const void*)&GameObject_get_active },
        { "KestoEngine.GameObject::SetActiveRecursively", (const void*)&GameObject_SetActiveRecursively },
        { "KestoEngine.GameObject::get_tag", (const void*)&GameObject_get_tag },
        { "KestoEngine.GameObject::set_tag", (const void*)&GameObject_set_tag },
        { "KestoEngine.GameObject::CompareTag", (const void*)&GameObject_CompareTag },
        { "KestoEngine.GameObject::FindGameObjectWithTag", (const void*)&GameObject_FindGameObjectWithTag },
        { "KestoEngine.GameObject::FindGameObjectsWithTag", (const void*)&GameObject_FindGameObjectsWithTag },
        { "KestoEngine.GameObject::SendMessageUpwards", (const void*)&GameObject_SendMessageUpwards },
        { "KestoEngine.GameObject::SendMessage", (const void*)&GameObject_SendMessage },
        { "KestoEngine.GameObject::BroadcastMessage", (const void*)&GameObject_BroadcastMessage },
        { "KestoEngine.GameObject::AddComponent", (const void*)&GameObject_AddComponent },
        { "KestoEngine.GameObject::Internal_AddComponentWithType", (const void*)&GameObject_Internal_AddComponentWithType },
        { "KestoEngine.GameObject::Internal_CreateGameObject", (const void*)&GameObject_Internal_CreateGameObject },
        { "KestoEngine.GameObject::SampleAnimation", (const void*)&GameObject_SampleAnimation },
        { "KestoEngine.GameObject::PlayAnimation", (const void*)&GameObject_PlayAnimation },
        { "KestoEngine.GameObject::StopAnimation", (const void*)&GameObject_StopAnimation },
        { "KestoEngine.GameObject::Find", (const void*)&GameObject_Find },
    };
    // Kept apart because this entry goes through the raw registration function; moving it into the
    // table above would change how the call is bound.
    static const InternalCallEntry kRawEntries[] = {
        { "KestoEngine.GameObject::INTERNAL_TrySendMessage", (const void*)&GameObject_INTERNAL_TrySendMessage },
    };
    // The raw result is stored first and tested last, so both tables are always submitted, even if
    // one fails, and the return value is true only when both succeed.
    const bool raw = RegisterRawInternalCallEntries(kRawEntries, sizeof(kRawEntries) / sizeof(kRawEntries[0]));
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0])) && raw;
}
