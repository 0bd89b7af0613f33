#include "Runtime/Misc/ComponentRequirement.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"
#include "Runtime/Misc/ScriptComponentHooks.h"

namespace
{
enum
{
    kGameObjectClassID = 1,
    kComponentClassID = 2,
    kTransformClassID = 4,
    kMonoBehaviourClassID = 114,
    kAssetBundleClassID = 142,
    kHideFlagGeneratedPrefab = 8,
};

const char* const kDestroyMultipleTimes = "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* const kCannotDestroyActivatingGameObject = "Cannot destroy GameObject while it is being activated or deactivated.";

struct RequirementRule
{
    const char* className;
    const char* required[2];
};

const RequirementRule kRequirementRules[] = {
    { "Renderer", { "Transform", nullptr } },
    { "MeshFilter", { "Transform", nullptr } },
    { "ParticleAnimator", { "Transform", nullptr } },
    { "EllipsoidParticleEmitter", { "Transform", nullptr } },
    { "WorldParticleCollider", { "Transform", nullptr } },
    { "ParticleSystem", { "Transform", nullptr } },
    { "ParticleSystemRenderer", { "Transform", nullptr } },
    { "Camera", { "Transform", nullptr } },
    { "Light", { "Transform", nullptr } },
    { "Rigidbody", { "Transform", nullptr } },
    { "GUIElement", { "Transform", nullptr } },
    { "AudioSource", { "Transform", nullptr } },
    { "AudioListener", { "Transform", nullptr } },
    { "AudioReverbZone", { "Transform", nullptr } },
    { "AudioLowPassFilter", { "AudioBehaviour", nullptr } },
    { "AudioEchoFilter", { "AudioBehaviour", nullptr } },
    { "AudioDistortionFilter", { "AudioBehaviour", nullptr } },
    { "AudioReverbFilter", { "AudioBehaviour", nullptr } },
    { "AudioHighPassFilter", { "AudioBehaviour", nullptr } },
    { "AudioChorusFilter", { "AudioBehaviour", nullptr } },
    { "TextMesh", { "Transform", "MeshRenderer" } },
    { "Collider", { "Transform", nullptr } },
    { "Joint", { "Rigidbody", nullptr } },
    { "ConstantForce", { "Rigidbody", nullptr } },
    { "FlareLayer", { "Camera", nullptr } },
    { "GUILayer", { "Camera", nullptr } },
    { "Halo", { "Transform", nullptr } },
    { "Cloth", { "Transform", nullptr } },
    { "ClothRenderer", { "InteractiveCloth", nullptr } },
    { "SkinnedCloth", { "SkinnedMeshRenderer", nullptr } },
};

const char* const kAllowMultipleClasses[] = {
    "HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "AudioSource", "Skybox", "MonoBehaviour", "NetworkView",
};

struct RequirementTables
{
    typedef std::map<int, dynamic_array<int>, std::less<int>, stl_allocator<std::pair<const int, dynamic_array<int> > > > RequiredMap;

    RequirementTables() : required(std::less<int>(), RequiredMap::allocator_type(kMemResource)), allowMultiple(kMemResource) {}

    RequiredMap required;
    dynamic_array<int> allowMultiple;   // sorted
    bool built = false;
};

// Created empty by the engine's static initialisation and freed by its clean-up; made on
// demand when the tables are asked for before that ran.
RequirementTables* s_Tables = nullptr;

void CreateRequirementTables()
{
    if (s_Tables == nullptr)
        s_Tables = KESTO_NEW(RequirementTables, kMemResource)();
}

void DestroyRequirementTables()
{
    if (s_Tables != nullptr)
        KESTO_DELETE(s_Tables, kMemResource);
}

RegisterRuntimeInitializeAndCleanup s_RequirementTablesRegistration(&CreateRequirementTables, &DestroyRequirementTables);

RequirementTables& GetTables()
{
    CreateRequirementTables();
    return *s_Tables;
}

void InsertSorted(dynamic_array<int>& set, int value)
{
    int* position = std::lower_bound(set.begin(), set.end(), value);
    if (position != set.end() && *position == value)
        return;
    size_t index = size_t(position - set.begin());
    set.push_back(value);
    std::rotate(set.begin() + index, set.end() - 1, set.end());
}

void BuildComponentRequirementTables()
{
    RequirementTables& tables = GetTables();
    if (tables.built)
        return;
    tables.built = true;

    for (const RequirementRule& rule : kRequirementRules)
    {
        int classID = Object::GetClassIDByName(rule.className);
        if (classID < 0 || !Object::IsClassRegistered(classID))
            continue;
        dynamic_array<int> classes;
        Object::FindAllDerivedClasses(classID, &classes, false);
        for (const char* requiredName : rule.required)
        {
            if (requiredName == nullptr)
                continue;
            int requiredID = Object::GetClassIDByName(requiredName);
            if (requiredID < 0 || !Object::IsClassRegistered(requiredID))
                continue;
            for (int derived : classes)
            {
                RequirementTables::RequiredMap::iterator entry = tables.required.find(derived);
                if (entry == tables.required.end())
                    entry = tables.required.emplace(derived, dynamic_array<int>(kMemResource)).first;
                InsertSorted(entry->second, requiredID);
            }
        }
    }
    for (const char* name : kAllowMultipleClasses)
    {
        int classID = Object::GetClassIDByName(name);
        if (classID >= 0 && Object::IsClassRegistered(classID))
            InsertSorted(tables.allowMultiple, classID);
    }
}

void SetError(EngineString* error, const EngineString& text)
{
    if (error != nullptr)
        *error = text;
}

const char* ClassName(int classID)
{
    return Object::GetClassNameByID(classID).c_str();
}

bool Contains(const dynamic_array<int>& set, int value)
{
    return std::binary_search(set.begin(), set.end(), value);
}

// The refusal text (with one %s for the script's name) for a script whose class can't be a
// component; null when it can.
const char* ScriptClassStatusRefusal(Object& script)
{
    int status = GetScriptClassStatus(script);
    if (status == 0)
        return nullptr;
    if (status == -3)
        return "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!";
    if (IsEditorScript(script))
        return "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the 'Editor' folder.";
    if (status == -5)
        return "Can't add script behaviour %s. The script can't be an interface!";
    if (status == -4)
        return "Can't add script behaviour %s. The script class can't be abstract!";
    if (status == -1)
        return "Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.";
    if (status == -6)
        return "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
    return "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
}

bool GameObjectHasComponentOfType(Kesto::GameObject& gameObject, ScriptingClassHandle type, const Kesto::Component* except1, const Kesto::Component* except2)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Kesto::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && component != except1 && component != except2 && ComponentIsOfScriptingType(*component, type))
            return true;
    }
    return false;
}

bool EqualsIgnoringCase(const EngineString& a, const char* b)
{
    size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Scripts whose requirements are being added, outermost first: a class that requires itself,
// or classes that require each other, would otherwise recurse without end.
enum { kMaxNestedScriptRequirements = 64 };
int32_t s_ScriptsBeingAdded[kMaxNestedScriptRequirements];
int s_ScriptsBeingAddedCount = 0;

// True as well when the nesting is too deep to follow further.
bool IsScriptBeingAdded(const Object& script)
{
    if (s_ScriptsBeingAddedCount >= kMaxNestedScriptRequirements)
        return true;
    const int32_t* end = s_ScriptsBeingAdded + s_ScriptsBeingAddedCount;
    return std::find(static_cast<const int32_t*>(s_ScriptsBeingAdded), end, script.GetInstanceID()) != end;
}

// Adds the components the script's class declares as required and the game object lacks.
// A failure is logged and the rest are still tried.
void AddComponentsRequiredByScript(Kesto::GameObject& gameObject, Object& script)
{
    dynamic_array<ScriptingClassHandle> types(kMemTempAlloc);
    GetRequiredComponentTypesForClass(GetScriptClass(script), types);
    for (ScriptingClassHandle type : types)
    {
        if (type == nullptr || GameObjectHasComponentOfType(gameObject, type, nullptr, nullptr))
            continue;
        int requiredID = -1;
        Object* requiredScript = nullptr;
        int nativeID = Object::GetClassIDByName(GetScriptingClassName(type));
        if (EqualsIgnoringCase(GetScriptingClassNamespace(type), "KestoEngine") && nativeID >= 0
            && Object::IsClassRegistered(nativeID) && Object::IsDerivedFromClassID(nativeID, kComponentClassID))
            requiredID = nativeID;
        else
        {
            requiredScript = FindScriptForClass(type);
            // A script being added already meets its own requirement.
            if (requiredScript == nullptr || IsScriptBeingAdded(*requiredScript))
                continue;
            requiredID = kMonoBehaviourClassID;
        }
        EngineString text;
        if (!CanAutoAddRequiredComponent(gameObject, requiredID, &text) || AddComponentByClassID(gameObject, requiredID, requiredScript, &text) == nullptr)
            ErrorString(text.c_str());
    }
}

void AppendDependent(EngineString& dependents, const char* name)
{
    if (!dependents.empty())
        dependents += ", ";
    dependents += name;
}

Kesto::Component* ProduceForConsistency(Kesto::GameObject& gameObject, int classID)
{
    return ProduceAndAddComponent(gameObject, classID, nullptr, nullptr);
}

struct InstallHooksAtStartup
{
    InstallHooksAtStartup() { InstallComponentRequirementHooks(); }
} s_InstallHooksAtStartup;
}

void InstallComponentRequirementHooks()
{
    SetProduceAndAddComponentFunction(&ProduceForConsistency);
}

void CleanupComponentRequirementTables()
{
    DestroyRequirementTables();
}

const dynamic_array<int>& GetRequiredComponentClasses(int classID)
{
    BuildComponentRequirementTables();
    RequirementTables::RequiredMap& required = GetTables().required;
    RequirementTables::RequiredMap::iterator entry = required.find(classID);
    if (entry == required.end())
        entry = required.emplace(classID, dynamic_array<int>(kMemResource)).first;
    return entry->second;
}

bool AllowsMultipleComponents(int classID)
{
    BuildComponentRequirementTables();
    return Contains(GetTables().allowMultiple, classID);
}

bool CanAutoAddRequiredComponent(Kesto::GameObject& gameObject, int classID, EngineString* error)
{
    ClassInfo* info = Object::FindClassInfo(classID);
    if (info != nullptr && !info->isAbstract)
        return true;

    dynamic_array<int> derived;
    Object::FindAllDerivedClasses(classID, &derived, true);
    std::sort(derived.begin(), derived.end());
    EngineString names;
    for (size_t i = 0; i < derived.size(); ++i)
    {
        if (i != 0)
            names += " or ";
        names += "'";
        names += ClassName(derived[i]);
        names += "'";
    }
    SetError(error, FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
        names.c_str(), gameObject.GetName()));
    return false;
}

bool CanAddComponentOfClass(Kesto::GameObject& gameObject, int classID)
{
    return gameObject.CountDerivedComponents(classID) == 0 || AllowsMultipleComponents(classID);
}

Kesto::Component* AddComponentByClassID(Kesto::GameObject& gameObject, int classID, Object* script, EngineString* error)
{
    if (!Object::IsDerivedFromClassID(classID, kComponentClassID))
    {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", ClassName(classID)));
        return nullptr;
    }
    if (!CanAddComponentOfClass(gameObject, classID))
    {
        SetError(error, FormatString("Can't add component '%s' to %s because such a component is already added to the game object!",
            ClassName(classID), gameObject.GetName()));
        return nullptr;
    }
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kHideFlagGeneratedPrefab) != 0)
    {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and can only be modified through an AssetPostprocessor.",
            ClassName(classID), gameObject.GetName()));
        return nullptr;
    }

    // Copied: adding a required component may build or touch the tables.
    dynamic_array<int> required = GetRequiredComponentClasses(classID);
    for (int requiredID : required)
    {
        if (gameObject.QueryComponentDerivedFrom(requiredID) != nullptr)
            continue;
        EngineString text;
        if (!CanAutoAddRequiredComponent(gameObject, requiredID, &text) || AddComponentByClassID(gameObject, requiredID, nullptr, &text) == nullptr)
        {
            ErrorString(text.c_str());
            return nullptr;
        }
    }

    if (classID == kMonoBehaviourClassID)
    {
        if (script == nullptr)
        {
            SetError(error, "Can't add script behaviour because the script couldn't be found.");
            return nullptr;
        }
        if (const char* refusal = ScriptClassStatusRefusal(*script))
        {
            SetError(error, FormatString(refusal, script->GetName()));
            return nullptr;
        }
        if (s_ScriptsBeingAddedCount < kMaxNestedScriptRequirements)
        {
            s_ScriptsBeingAdded[s_ScriptsBeingAddedCount++] = script->GetInstanceID();
            AddComponentsRequiredByScript(gameObject, *script);
            --s_ScriptsBeingAddedCount;
        }
    }

    ClassInfo* info = Object::FindClassInfo(classID);
    if (info == nullptr || info->isAbstract)
    {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type that is derived from '%s' instead.",
            ClassName(classID), ClassName(classID)));
        return nullptr;
    }
    return ProduceAndAddComponent(gameObject, classID, script, error);
}

Kesto::Component* ProduceAndAddComponent(Kesto::GameObject& gameObject, int classID, Object* script, EngineString* error)
{
    Object* produced = Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow);
    if (produced == nullptr || !produced->IsDerivedFrom(kComponentClassID))
    {
        if (produced != nullptr)
            DestroySingleObject(produced);
        SetError(error, FormatString("Can't add component because the component '%s' can't be produced.", ClassName(classID)));
        return nullptr;
    }
    Kesto::Component* component = static_cast<Kesto::Component*>(produced);
    component->Reset();
    gameObject.AddComponentInternal(component);
    if (IsScriptComponent(*component))
    {
        int32_t instanceID = component->GetInstanceID();
        SetBehaviourScript(*component, script != nullptr ? script->GetInstanceID() : 0);
        if (Object::FindByInstanceID(instanceID) == nullptr)
            return nullptr;
    }
    component->Reset();
    component->ResetFromContext();
    component->AwakeAfterLoad(4);
    return component;
}

bool CanRemoveComponent(Kesto::Component& component, int ignoredClassID, EngineString* error)
{
    Kesto::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    int classID = component.GetClassID();
    if (classID == kTransformClassID)
    {
        SetError(error, "Can't destroy Transform component. If you want to destroy the game object please call 'Destroy' on the game object instead. Destroying the transform component is not allowed.");
        return false;
    }

    bool isScript = IsScriptComponent(component);
    ScriptingClassHandle scriptClass = isScript ? GetScriptingClassOfComponent(component) : nullptr;
    ScriptingClassHandle ignoredClass = nullptr;
    if (ignoredClassID != -1 && GetScriptComponentHooks().getClassForClassID != nullptr)
        ignoredClass = GetScriptComponentHooks().getClassForClassID(ignoredClassID);

    EngineString dependents;
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        int otherClassID = gameObject->GetComponentClassIDAtIndex(i);
        Kesto::Component* other = gameObject->GetComponentPtrAtIndex(i);
        if (Contains(GetRequiredComponentClasses(otherClassID), classID))
            AppendDependent(dependents, ClassName(otherClassID));

        ScriptingClassHandle otherScriptClass = other != nullptr && IsScriptComponent(*other) ? GetScriptingClassOfComponent(*other) : nullptr;
        if (otherScriptClass != nullptr)
        {
            dynamic_array<ScriptingClassHandle> types(kMemTempAlloc);
            GetRequiredComponentTypesForClass(otherScriptClass, types);
            for (ScriptingClassHandle type : types)
            {
                if (type == nullptr || !ComponentIsOfScriptingType(component, type))
                    continue;
                bool met = (ignoredClass != nullptr && ScriptingClassIsSubclassOf(ignoredClass, type))
                    || GameObjectHasComponentOfType(*gameObject, type, &component, other);
                if (!met)
                    AppendDependent(dependents, (GetScriptingClassName(otherScriptClass) + " (Script)").c_str());
            }
        }

        if (isScript ? (otherScriptClass != nullptr && otherScriptClass == scriptClass) : otherClassID == classID)
            ++sameKind;
    }
    if (!dependents.empty() && sameKind < 2)
    {
        EngineString name;
        if (isScript)
        {
            Object* script = GetBehaviourScript(component);
            name = script != nullptr ? script->GetName() : "";
            name += " (Script)";
        }
        else
            name = ClassName(classID);
        SetError(error, FormatString("Can't remove %s because %s depends on it", name.c_str(), dependents.c_str()));
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
}

Kesto::Component* GetComponentByClassIDOrScript(Kesto::GameObject& gameObject, int classID, Object* script)
{
    if (classID != kMonoBehaviourClassID)
        return gameObject.QueryComponentDerivedFrom(classID);
    ScriptingClassHandle scriptClass = script != nullptr ? GetScriptClass(*script) : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Kesto::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && IsScriptComponent(*component) && ComponentIsOfScriptingType(*component, scriptClass))
            return component;
    }
    return nullptr;
}

void AllocateDestroyList(DestroyList& list, size_t capacity)
{
    list.objects = capacity == 0 ? nullptr : static_cast<Object**>(KESTO_MALLOC(kMemGarbageCollector, capacity * sizeof(Object*)));
    list.capacity = list.objects != nullptr ? capacity : 0;
    list.count = 0;
}

void PushToDestroyList(DestroyList& list, Object* object)
{
    if (list.count == list.capacity)
    {
        // Callbacks of the marking pass may have added objects after it was sized.
        size_t capacity = list.capacity < 8 ? 8 : list.capacity * 2;
        Object** grown = static_cast<Object**>(KESTO_MALLOC(kMemGarbageCollector, capacity * sizeof(Object*)));
        if (grown == nullptr)
            return;
        for (size_t i = 0; i < list.count; ++i)
            grown[i] = list.objects[i];
        if (list.objects != nullptr)
            KESTO_FREE(kMemGarbageCollector, list.objects);
        list.objects = grown;
        list.capacity = capacity;
    }
    list.objects[list.count++] = object;
}

void DestroyObjectList(DestroyList& list)
{
    LockObjectTable();
    for (size_t i = 0; i < list.count; ++i)
    {
        Object* object = list.objects[i];
        if (object == nullptr)
            continue;
        Object::PrepareForDelete(object);
        DeleteObjectNoUnregister(object);
    }
    UnlockObjectTable();
    if (list.objects != nullptr)
        KESTO_FREE(kMemGarbageCollector, list.objects);
    list.objects = nullptr;
    list.count = list.capacity = 0;
}

void DestroyObjectsByInstanceID(const int32_t* instanceIDs, size_t count)
{
    DestroyList list;
    AllocateDestroyList(list, count);
    for (size_t i = 0; i < count; ++i)
        PushToDestroyList(list, Object::FindByInstanceID(instanceIDs[i]));
    DestroyObjectList(list);
}

namespace
{
size_t MarkForDestruction(Kesto::GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        ErrorStringWithInstanceID(kCannotDestroyActivatingGameObject, gameObject.GetInstanceID());
        return 0;
    }
    gameObject.WillDestroyGameObject();
    size_t count = size_t(gameObject.GetComponentCount()) + 1;
    const GameObjectHierarchyHooks& hooks = GetGameObjectHierarchyHooks();
    if (hooks.getChildCount != nullptr && hooks.getChild != nullptr)
    {
        for (int i = 0; i < hooks.getChildCount(gameObject); ++i)
        {
            Kesto::GameObject* child = hooks.getChild(gameObject, i);
            if (child != nullptr)
                count += MarkForDestruction(*child);
        }
    }
    return count;
}

// Leaves the parent's child list and drops the parent link: a kept subtree must not point at
// a parent that is about to be deleted.
void DetachFromParent(Kesto::GameObject& gameObject)
{
    Kesto::Component* component = gameObject.QueryComponentExactClass(kTransformClassID);
    Transform* transform = component != nullptr ? dynamic_cast<Transform*>(component) : nullptr;
    if (transform == nullptr)
        return;
    transform->RemoveFromParent();
    transform->GetParentPtrInternal().SetPointer(nullptr);
}

void AddToList(DestroyList& list, Object* object)
{
    if (object->IsPersistent())
    {
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->MakeObjectNonPersistent(object->GetInstanceID(), 1);
    }
    PushToDestroyList(list, object);
}

void CollectForDestruction(Kesto::GameObject& gameObject, DestroyList& list, bool isRoot)
{
    if (gameObject.IsActivating())
    {
        if (!isRoot)
            DetachFromParent(gameObject);
        ErrorStringWithInstanceID(kCannotDestroyActivatingGameObject, gameObject.GetInstanceID());
        return;
    }
    const GameObjectHierarchyHooks& hooks = GetGameObjectHierarchyHooks();
    if (hooks.getChildCount != nullptr && hooks.getChild != nullptr)
    {
        // Children that are kept leave the child list, so walk it from a copy.
        dynamic_array<Kesto::GameObject*> children;
        for (int i = 0; i < hooks.getChildCount(gameObject); ++i)
            children.push_back(hooks.getChild(gameObject, i));
        for (Kesto::GameObject* child : children)
            if (child != nullptr)
                CollectForDestruction(*child, list, false);
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Kesto::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr)
            AddToList(list, component);
    }
    AddToList(list, &gameObject);
}
}

void DestroyGameObjectHierarchy(Kesto::GameObject& gameObject)
{
    gameObject.Deactivate(3);
    size_t count = MarkForDestruction(gameObject);
    DetachFromParent(gameObject);
    DestroyList list;
    AllocateDestroyList(list, count);
    CollectForDestruction(gameObject, list, true);
    DestroyObjectList(list);
}

void DestroyObjectImmediate(Object* object, bool skipRemovalCheck)
{
    if (object == nullptr)
        return;

    if (object->IsDerivedFrom(kComponentClassID))
    {
        Kesto::Component* component = static_cast<Kesto::Component*>(object);
        if (IsScriptComponent(*component) && IsScriptBehaviourDestroying(*component))
        {
            ErrorString(kDestroyMultipleTimes);
            return;
        }
        Kesto::GameObject* gameObject = component->GetGameObjectPtr();
        if (gameObject == nullptr)
        {
            component->WillDestroyComponent();
            DestroySingleObject(component);
            return;
        }
        if (IsImmediateDestructionDisabled())
        {
            ErrorStringWithInstanceID("Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.", object->GetInstanceID());
            return;
        }
        if (gameObject->IsDestroying())
        {
            ErrorString(kDestroyMultipleTimes);
            return;
        }
        if (gameObject->IsActivating())
        {
            ErrorStringWithInstanceID("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject->GetInstanceID());
            return;
        }
        if (!skipRemovalCheck)
        {
            EngineString error;
            if (!CanRemoveComponent(*component, -1, &error))
            {
                if (!error.empty())
                    ErrorStringWithInstanceID(error.c_str(), object->GetInstanceID());
                return;
            }
        }
        int32_t instanceID = object->GetInstanceID();
        if (gameObject->IsActive())
        {
            component->Deactivate(2);
            if (Object::FindByInstanceID(instanceID) == nullptr)
                return;
        }
        component->WillDestroyComponent();
        if (Object::FindByInstanceID(instanceID) == nullptr)
            return;
        int index = gameObject->GetComponentIndex(component);
        if (index == -1)
            ErrorString("Component Removing internal failure");
        else
            gameObject->RemoveComponentAtIndex(index);
        DestroySingleObject(component);
        return;
    }

    if (!object->IsDerivedFrom(kGameObjectClassID))
    {
        if (Object::IsClassRegistered(kAssetBundleClassID) && object->IsDerivedFrom(kAssetBundleClassID))
        {
            ErrorStringWithInstanceID("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset bundle.", object->GetInstanceID());
            return;
        }
        DestroySingleObject(object);
        return;
    }

    Kesto::GameObject* gameObject = static_cast<Kesto::GameObject*>(object);
    if (IsImmediateDestructionDisabled())
    {
        ErrorStringWithInstanceID("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.", object->GetInstanceID());
        return;
    }
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyMultipleTimes);
        return;
    }
    const GameObjectHierarchyHooks& hooks = GetGameObjectHierarchyHooks();
    Kesto::GameObject* parent = hooks.getParent != nullptr ? hooks.getParent(*gameObject) : nullptr;
    if (gameObject->IsActivating() || (parent != nullptr && parent->IsActivating()))
    {
        ErrorStringWithInstanceID("Cannot destroy GameObject while it is being activated or deactivated.", object->GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(*gameObject);
}

namespace
{
void DelayedDestroyCallback(Object* object, void*)
{
    DestroyObjectImmediate(object, false);
}
}

void ScheduleDelayedDestroy(Object* object, float delay)
{
    if (object == nullptr)
        return;
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
        return;
    manager->CallDelayed(&DelayedDestroyCallback, object->GetInstanceID(), delay, nullptr, 0.0f, nullptr,
        DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate);
}
