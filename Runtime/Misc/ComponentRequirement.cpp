#include "Runtime/Misc/ComponentRequirement.h"

#include <algorithm>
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
    std::map<int, dynamic_array<int> > required;
    dynamic_array<int> allowMultiple;   // sorted
    bool built = false;
};

RequirementTables& GetTables()
{
    static RequirementTables tables;
    return tables;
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
                InsertSorted(tables.required[derived], requiredID);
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

const dynamic_array<int>& GetRequiredComponentClasses(int classID)
{
    BuildComponentRequirementTables();
    return GetTables().required[classID];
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

    if (classID == kMonoBehaviourClassID && script == nullptr)
    {
        SetError(error, "Can't add script behaviour because the script couldn't be found.");
        return nullptr;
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

Kesto::Component* ProduceAndAddComponent(Kesto::GameObject& gameObject, int classID, Object*, EngineString* error)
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
    component->Reset();
    component->ResetFromContext();
    component->AwakeAfterLoad(4);
    return component;
}

bool CanRemoveComponent(Kesto::Component& component, int, EngineString* error)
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

    EngineString dependents;
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        int otherClassID = gameObject->GetComponentClassIDAtIndex(i);
        if (Contains(GetRequiredComponentClasses(otherClassID), classID))
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += ClassName(otherClassID);
        }
        if (otherClassID == classID)
            ++sameKind;
    }
    if (!dependents.empty() && sameKind < 2)
    {
        SetError(error, FormatString("Can't remove %s because %s depends on it", ClassName(classID), dependents.c_str()));
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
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
