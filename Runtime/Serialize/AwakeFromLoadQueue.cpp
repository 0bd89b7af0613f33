#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include <algorithm>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTableBatch.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/Transform.h"

namespace
{
const int kGameObjectClassID = 1;
const int kComponentClassID = 2;
const int kGameManagerClassID = 9;
const int kRigidbodyClassID = 54;
const int kMonoBehaviourClassID = 114;
const int kTerrainDataClassID = 156;

ScriptExecutionOrderFunction gExecutionOrder = nullptr;
const int kTransformClassID = 4;

// Loaded transforms may link into loops; they are cut before any awake walks the hierarchy.
void CutLoadedHierarchyLoops(const ObjectAwakeQueue::ItemArray& items)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (Object::IsDerivedFromClassID(items[i].classID, kTransformClassID))
        {
            // The class ID alone does not make the object a transform (a stand-in class may
            // take its place).
            if (Transform* transform = dynamic_cast<Transform*>(PPtr<Object>::FromInstanceID(items[i].instanceID).Get()))
                transform->CutHierarchyLoops();
        }
}

// Loaded component lists are repaired before any object of the queue awakes, so that no awake
// walks an entry that did not load.
void RepairLoadedComponentLists(const ObjectAwakeQueue::ItemArray& items)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (Object::IsDerivedFromClassID(items[i].classID, kGameObjectClassID))
            if (Object* object = PPtr<Object>::FromInstanceID(items[i].instanceID).Get())
                RepairLoadedGameObject(*object);
}

struct ScriptOrderKey
{
    int executionOrder;
    int instanceID;
    ObjectAwakeQueue::Item item;
};

// Activation of game objects awakes its queued components through this queue.
void AwakeActivatedComponents(Object* const* objects, size_t count, int mode)
{
    ObjectAwakeQueue queue(kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
        if (objects[i] != nullptr)
            queue.Add(*objects[i]);
    queue.AwakeAllScriptOrder(mode);
}

// Any program that links the queue awakes activated components through it.
struct InstallActivationQueue
{
    InstallActivationQueue() { InstallActivationAwakeQueue(); }
} gInstallActivationQueue;
}

void InstallActivationAwakeQueue()
{
    SetActivationAwakeFunction(&AwakeActivatedComponents);
}

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    gExecutionOrder = function;
}

ObjectAwakeQueue::ObjectAwakeQueue(MemoryLabel label)
{
    for (ItemArray& bucket : m_Buckets)
        bucket.set_label(label);
}

int ObjectAwakeQueue::DetermineQueueIndex(int classID)
{
    switch (classID)
    {
    case kRigidbodyClassID: return kRigidbodyQueue;
    case kMonoBehaviourClassID: return kMonoBehaviourQueue;
    case kTerrainDataClassID: return kTerrainDataQueue;
    case kGameObjectClassID: return kGameObjectAndComponentQueue;
    default: break;
    }
    if (Object::IsDerivedFromClassID(classID, kComponentClassID))
        return kGameObjectAndComponentQueue;
    if (Object::IsDerivedFromClassID(classID, kGameManagerClassID))
        return kManagersQueue;
    return kAssetQueue;
}

void ObjectAwakeQueue::Reserve(size_t count)
{
    for (int i = kAssetQueue; i < kMaxQueues; ++i)
        m_Buckets[i].reserve(count);
}

void ObjectAwakeQueue::Add(Object& object)
{
    Item item = { &object, object.GetInstanceID(), object.GetClassID() };
    m_Buckets[DetermineQueueIndex(item.classID)].push_back(item);
}

size_t ObjectAwakeQueue::size() const
{
    size_t count = 0;
    for (const ItemArray& bucket : m_Buckets)
        count += bucket.size();
    return count;
}

void ObjectAwakeQueue::RegisterAll()
{
    LockObjectTable();
    size_t count = 0;
    for (const ItemArray& bucket : m_Buckets)
        count += bucket.size();
    ReserveObjectTableRoom(count);
    for (ItemArray& bucket : m_Buckets)
        for (size_t i = 0; i < bucket.size(); ++i)
            Object::RegisterLoadedObjectNoLock(bucket[i].object);
    UnlockObjectTable();
}

void ObjectAwakeQueue::AwakeBucket(ItemArray& items, int mode)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        // The entry is resolved again: the stored object may have gone in the meantime.
        Object* object = PPtr<Object>::FromInstanceID(items[i].instanceID).Get();
        if (object != nullptr)
            object->AwakeAfterLoad(mode);
    }
}

void ObjectAwakeQueue::AwakeAll(int mode)
{
    RepairLoadedComponentLists(m_Buckets[kGameObjectAndComponentQueue]);
    CutLoadedHierarchyLoops(m_Buckets[kGameObjectAndComponentQueue]);
    for (ItemArray& bucket : m_Buckets)
    {
        std::sort(bucket.begin(), bucket.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
        AwakeBucket(bucket, mode);
    }
}

void ObjectAwakeQueue::AwakeAllScriptOrder(int mode)
{
    CutLoadedHierarchyLoops(m_Buckets[kGameObjectAndComponentQueue]);
    ItemArray& scripts = m_Buckets[kMonoBehaviourQueue];
    if (!scripts.empty())
    {
        dynamic_array<ScriptOrderKey> keys(kMemTempAlloc);
        keys.reserve(scripts.size());
        for (size_t i = 0; i < scripts.size(); ++i)
        {
            const Item& item = scripts[i];
            int order = 0;
            if (gExecutionOrder != nullptr && item.object != nullptr && item.classID == kMonoBehaviourClassID)
                order = gExecutionOrder(*item.object);
            ScriptOrderKey key = { order, item.instanceID, item };
            keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end(), [](const ScriptOrderKey& a, const ScriptOrderKey& b) {
            if (a.executionOrder != b.executionOrder)
                return a.executionOrder < b.executionOrder;
            return a.instanceID > b.instanceID;
        });
        for (size_t i = 0; i < keys.size(); ++i)
            scripts[i] = keys[i].item;
    }
    for (ItemArray& bucket : m_Buckets)
        AwakeBucket(bucket, mode);
}

void ObjectAwakeQueue::Clear(int bucket)
{
    if (bucket >= 0 && bucket < kMaxQueues)
        m_Buckets[bucket].clear_dealloc();
}

void ObjectAwakeQueue::ClearAll()
{
    for (ItemArray& bucket : m_Buckets)
        bucket.clear_dealloc();
}
