#include "Runtime/BaseClasses/BaseObject.h"
#include <algorithm>
#include <atomic>
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"
#include "Runtime/BaseClasses/LocalSerializedObjectIdentifier.h"
#include "Runtime/BaseClasses/ObjectTableBatch.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/ScriptingObjectBinding.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"

namespace
{
    InstanceIDToObjectMap* s_IDToPointer = nullptr;
    int32_t s_LowestInstanceID = -10;
    bool s_DisableImmediateDestruction = false;

    // Lock order of the engine's locks. A thread holding one of them takes only locks further
    // down this list; a step that needs a lock higher up drops the ones it holds first, or its
    // caller takes the higher one before them (as the player's clean-up does with the persistent
    // manager's lock before this one).
    //   1. the preload manager's integration mutex (held while an operation runs on the loading
    //      thread);
    //   2. the persistent manager's main mutex (every file access and object read);
    //   3. the persistent manager's integration mutex (the threaded-awake list);
    //   4. this one, the object table's (instance ids, registration, deletion; the awake queue
    //      registers its batch under it);
    //   5. leaves, held briefly, with no other engine lock taken inside: the preload queue mutex,
    //      the persistent manager's stream-name mutex, the web-stream and caching mutexes, the
    //      main-thread release queues, the memory manager's and the allocators' mutexes, the
    //      script field plans' mutex (it calls only into the embedded runtime);
    //   6. the log takes no engine lock: a thread may log whatever it holds.
    // The manager table and the message tables have no lock: the main thread writes them during
    // start-up and clean-up; other threads only read them.
    std::atomic<Mutex*> s_ObjectTableMutex{ nullptr };

    __attribute__((noinline)) Mutex& ObjectTableMutexFirstUse()
    {
        static Mutex s_Mutex;
        s_ObjectTableMutex.store(&s_Mutex, std::memory_order_release);
        return s_Mutex;
    }

    // Made on first use (static initialisation, before any thread), then one load.
    inline Mutex& ObjectTableMutex()
    {
        Mutex* mutex = s_ObjectTableMutex.load(std::memory_order_acquire);
        return mutex != nullptr ? *mutex : ObjectTableMutexFirstUse();
    }

    InstanceIDToObjectMap& IDToPointer()
    {
        if (s_IDToPointer == nullptr)
            Object::StaticInitialize();
        return *s_IDToPointer;
    }

    // The engine's start-up creates the tables and its cleanup frees them; code that runs
    // before (or without) that start-up creates them on first use.
    struct ObjectTableMutexInitializer
    {
        ObjectTableMutexInitializer() { ObjectTableMutex(); }
    } s_ObjectTableMutexInitializer;
    RegisterRuntimeInitializeAndCleanup s_ObjectTablesInitializer(&Object::StaticInitialize, &Object::StaticDestroy);
}

void LockObjectTable() { ObjectTableMutex().Lock(); }
void UnlockObjectTable() { ObjectTableMutex().Unlock(); }

Object::Object(MemoryLabel label, ObjectCreationMode mode)
    : m_InstanceID(0), m_Bits(uint32_t(label) & kMemLabelMask), m_EventList(nullptr), m_ScriptingGCHandle(0),
      m_CachedScriptingObject(nullptr)
{
}

Object::~Object()
{
    UnbindScriptingObject();
}

void Object::UnbindScriptingObject()
{
    void* cached = m_CachedScriptingObject.load(std::memory_order_acquire);
    if (cached == nullptr)
        return;
    // The script side then sees the destroyed object as null.
    const ScriptingObjectBindingFunctions* binding = GetScriptingObjectBindingFunctions();
    if (binding->setNativePointer)
        binding->setNativePointer(cached, nullptr);
    if (binding->freeHandle && m_ScriptingGCHandle != 0)
        binding->freeHandle(m_ScriptingGCHandle);
    m_CachedScriptingObject.store(nullptr, std::memory_order_release);
    m_ScriptingGCHandle = 0;
}

void Object::SetCachedScriptingObject(void* managedObject)
{
    if (managedObject != nullptr)
    {
        void* cached = m_CachedScriptingObject.load(std::memory_order_acquire);
        if (cached != nullptr && cached != managedObject)
            UnbindScriptingObject();
        if (cached == managedObject)
            return;
        const ScriptingObjectBindingFunctions* binding = GetScriptingObjectBindingFunctions();
        m_ScriptingGCHandle = binding->newPinnedHandle ? binding->newPinnedHandle(managedObject) : 0;
        // Published last: a lookup that sees the wrapper also sees its handle.
        m_CachedScriptingObject.store(managedObject, std::memory_order_release);
    }
    else
        UnbindScriptingObject();
}

void Object::SetHideFlags(int flags)
{
    m_Bits = (m_Bits & ~uint32_t(kHideFlagsMask)) | ((uint32_t(flags) & 0xF) << kHideFlagsShift);
}

void Object::SetClassIDFromInstance()
{
    uint32_t classID = uint32_t(GetInstanceClassID()) & 0xFFF;
    m_Bits = (m_Bits & ~uint32_t(kClassIDMask)) | (classID << kClassIDShift);
}

void Object::SetInstanceID(int32_t instanceID)
{
    m_InstanceID = instanceID;
    SetClassIDFromInstance();
}

size_t Object::GetClassInstanceSize() const
{
    ClassInfo* info = FindClassInfo(GetClassID());
    return info ? info->size : 0;
}

void Object::StaticInitialize()
{
    if (s_IDToPointer == nullptr)
        s_IDToPointer = KESTO_NEW(InstanceIDToObjectMap, kMemBaseObject)();
}

void Object::StaticDestroy()
{
    KESTO_DELETE(s_IDToPointer, kMemBaseObject);
}

Object* Object::AllocateInstanceIDNoLock(Object* object)
{
    s_LowestInstanceID -= 2;
    object->m_InstanceID = s_LowestInstanceID;
    object->SetClassIDFromInstance();
    IDToPointer().insert(std::make_pair(object->m_InstanceID, object));
    return object;
}

Object* Object::AllocateInstanceID(Object* object)
{
    Mutex::AutoLock lock(ObjectTableMutex());
    return AllocateInstanceIDNoLock(object);
}

void Object::LowerRunTimeInstanceIDCounter()
{
    Mutex::AutoLock lock(ObjectTableMutex());
    if (s_LowestInstanceID > -10000)
        s_LowestInstanceID = -10000;
}

void Object::RegisterInstanceIDNoLock(Object* object)
{
    if (object->m_InstanceID == kInstanceIDMapEmptyKey || object->m_InstanceID == kInstanceIDMapDeletedKey)
    {
        ErrorString("Object has an instance ID that can never be registered");
        return;
    }
    // An id already present keeps its object.
    IDToPointer().insert(std::make_pair(object->m_InstanceID, object));
}

void Object::RegisterInstanceID(Object* object)
{
    Mutex::AutoLock lock(ObjectTableMutex());
    RegisterInstanceIDNoLock(object);
}

void ReserveObjectTableRoom(size_t count)
{
    if (count == 0)
        return;
    Mutex::AutoLock lock(ObjectTableMutex());
    InstanceIDToObjectMap& map = IDToPointer();
    map.resize(map.size() + count);
}

void RegisterInstanceIDPrefetching(Object* object, int32_t upcomingInstanceID)
{
    Mutex::AutoLock lock(ObjectTableMutex());
    Object::RegisterInstanceIDNoLock(object);
    if (upcomingInstanceID == 0)
        return;
    InstanceIDToObjectMap& map = IDToPointer();
    // The bucket array ends where the end iterator points.
    const size_t buckets = map.bucket_count();
    const InstanceIDToObjectMap::value_type* table = map.end().pos - buckets;
    __builtin_prefetch(table + (InstanceIDHash()(upcomingInstanceID) & (buckets - 1)));
}

void Object::RegisterLoadedObjectNoLock(Object* object)
{
    object->SetClassIDFromInstance();
    RegisterInstanceIDNoLock(object);
}

Object* Object::FindByInstanceID(int32_t instanceID)
{
    if (instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey || s_IDToPointer == nullptr)
        return nullptr;
    InstanceIDToObjectMap::const_iterator found = s_IDToPointer->find(instanceID);
    return found == s_IDToPointer->end() ? nullptr : found->second;
}

std::atomic<uint32_t> Object::s_RemovedObjectCount{0};

Object* Object::FindByInstanceIDLocked(int32_t instanceID)
{
    Mutex::AutoLock lock(ObjectTableMutex());
    return FindByInstanceID(instanceID);
}

void Object::FindByInstanceIDsLocked(const int32_t* instanceIDs, size_t count, Object** found)
{
    Mutex::AutoLock lock(ObjectTableMutex());
    for (size_t i = 0; i < count; ++i)
        found[i] = FindByInstanceID(instanceIDs[i]);
}

Object* Object::LoadByInstanceID(int32_t instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager ? manager->LoadObject(instanceID) : nullptr;
}

Object* Object::FindOrLoadObjectThreaded(int32_t instanceID)
{
    if (Thread::CurrentThreadIsMainThread())
    {
        Object* object = FindByInstanceID(instanceID);
        return object ? object : LoadByInstanceID(instanceID);
    }
    Object* object = FindByInstanceIDLocked(instanceID);
    if (object != nullptr || instanceID <= 0)
        return object;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager ? manager->ReadObjectThreaded(instanceID) : nullptr;
}

void Object::ClearLoadedInstanceIDs(int32_t* instanceIDs, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (FindByInstanceID(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
}

bool IsObjectAvailable(int32_t instanceID)
{
    if (Object::FindByInstanceID(instanceID) != nullptr)
        return true;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager ? manager->IsObjectAvailable(instanceID) : false;
}

void InstanceIDToFileAndPathID(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier();
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    if (manager != nullptr && instanceID != 0)
        manager->InstanceIDToLocalSerializedObjectIdentifier(instanceID, identifier);
}

void FileAndPathIDToInstanceID(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID)
{
    instanceID = 0;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    if (manager != nullptr && identifier.localIdentifierInFile != 0)
        manager->LocalSerializedObjectIdentifierToInstanceID(identifier, instanceID);
}

Object* Object::CreateByClassID(int classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    ClassInfo* info = FindClassInfo(classID);
    if (info == nullptr || info->factory == nullptr)
        return nullptr;
    Object* object = info->factory(label, mode);
    if (instanceID != 0)
    {
        if (object == nullptr)
            return nullptr;
        object->m_InstanceID = instanceID;
        object->SetClassIDFromInstance();
        if (mode == kRegisterNow)
            RegisterInstanceID(object);
        else if (mode == kRegisterUnlocked)
            RegisterInstanceIDNoLock(object);
    }
    else if (object != nullptr)
    {
        if (mode == kRegisterUnlocked)
            AllocateInstanceIDNoLock(object);
        else
            AllocateInstanceID(object);
    }
    return object;
}

void Object::AddEvent(ObjectEventCallback* callback, void* userData)
{
    m_EventList = GetEventManager().AddEvent(callback, userData, m_EventList);
}

void Object::RemoveEvent(ObjectEventCallback* callback, void* userData)
{
    m_EventList = GetEventManager().RemoveEvent(m_EventList, callback, userData);
}

void Object::InvokeEvent(int eventType)
{
    GetEventManager().InvokeEvents(m_EventList, this, eventType);
}

bool Object::HasEvent(ObjectEventCallback* callback, const void* userData) const
{
    for (EventEntry* entry = m_EventList; entry != nullptr; entry = entry->next)
        if (entry->callback == callback && entry->userData == userData)
            return true;
    return false;
}

void Object::PrepareForDelete(Object* object)
{
    Mutex::AutoLock lock(ObjectTableMutex());
    if (object->m_EventList != nullptr)
    {
        GetEventManager().InvokeEvents(object->m_EventList, object, kWillDestroyEvent);
        // A callback may have removed its own entry; free what is left.
        GetEventManager().FreeEvents(object->m_EventList);
        object->m_EventList = nullptr;
    }
    if (s_IDToPointer != nullptr)
    {
        InstanceIDToObjectMap::iterator found = s_IDToPointer->find(object->m_InstanceID);
        // Only the object's own entry goes (another object may hold a clashing id).
        if (found != s_IDToPointer->end() && found->second == object)
        {
            s_IDToPointer->erase(found);
            s_RemovedObjectCount.fetch_add(1, std::memory_order_relaxed);
        }
    }
    object->m_InstanceID = 0;
}

void DeleteObjectNoUnregister(Object* object)
{
    if (object == nullptr)
        return;
    MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeWithLabel(object, label);
}

void DeleteObjectInternal(Object* object)
{
    if (object == nullptr)
        return;
    Mutex::AutoLock lock(ObjectTableMutex());
    Object::PrepareForDelete(object);
    DeleteObjectNoUnregister(object);
}

void DeleteObjectLocked(Object* object)
{
    Mutex::AutoLock lock(ObjectTableMutex());
    DeleteObjectInternal(object);
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
    {
        PersistentManagerInterface* manager = GetPersistentManagerInterface();
        if (manager != nullptr)
            manager->MakeObjectNonPersistent(object->GetInstanceID(), 1);
    }
    DeleteObjectLocked(object);
}

void DestroyObjectByInstanceID(int32_t instanceID)
{
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    if (manager != nullptr)
        manager->MakeObjectNonPersistent(instanceID, 0);
    Mutex::AutoLock lock(ObjectTableMutex());
    Object* object = Object::FindByInstanceID(instanceID);
    if (object != nullptr)
        DeleteObjectLocked(object);
}

void SetDisableImmediateDestruction(bool disable)
{
    s_DisableImmediateDestruction = disable;
}

bool IsImmediateDestructionDisabled()
{
    return s_DisableImmediateDestruction;
}

namespace
{
inline int32_t InstanceIDOf(int32_t instanceID) { return instanceID; }
inline int32_t InstanceIDOf(const Object* object) { return object->GetInstanceID(); }

// Walks the object table for objects of the class or a derived one (every object for 0), appending
// what pick gives for each, optionally sorted by instance id; answers how many were found.
template<class T, class Pick>
int CollectDerivedObjects(int classID, dynamic_array<T>* result, bool sorted, Pick pick)
{
    Mutex::AutoLock lock(ObjectTableMutex());
    if (s_IDToPointer == nullptr)
        return 0;
    int count = 0;
    size_t first = result ? result->size() : 0;
    for (InstanceIDToObjectMap::const_iterator i = s_IDToPointer->begin(); i != s_IDToPointer->end(); ++i)
    {
        if (i->second == nullptr || (classID != 0 && !Object::IsDerivedFromClassID(i->second->GetClassID(), classID)))
            continue;
        ++count;
        if (result)
            result->push_back(pick(*i));
    }
    if (sorted && result && count > 0)
        std::sort(result->begin() + first, result->end(),
            [](const T& a, const T& b) { return InstanceIDOf(a) < InstanceIDOf(b); });
    return count;
}
}

size_t Object::GetLoadedObjectCount()
{
    Mutex::AutoLock lock(ObjectTableMutex());
    return s_IDToPointer != nullptr ? s_IDToPointer->size() : 0;
}

int Object::FindAllDerivedObjects(int classID, dynamic_array<int32_t>* result, bool sorted)
{
    return CollectDerivedObjects(classID, result, sorted,
        [](const InstanceIDToObjectMap::value_type& entry) { return entry.first; });
}

int Object::FindAllDerivedObjectPointers(int classID, dynamic_array<Object*>* result, bool sorted)
{
    return CollectDerivedObjects(classID, result, sorted,
        [](const InstanceIDToObjectMap::value_type& entry) { return entry.second; });
}
