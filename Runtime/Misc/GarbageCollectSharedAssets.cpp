/*
 * Finds the loaded objects that nothing alive refers to and destroys them. UnloadUnusedAssets
 * drives one collector through fixed phases: list the objects and mark the roots, build the table
 * from instance id to entry, mark managers and static fields, then walk references until nothing
 * new turns up. An entry is marked when it is first reached and its index goes on a stack for
 * walking, so cycles end by themselves. References arrive as instance ids, either straight from
 * WalkObject or through RemapTransfer calling MapInstanceID. Scripting takes part through one
 * global table of hooks.
 */
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include <cstring>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// All hooks start as null, and a collection then follows native references alone.
GarbageCollectorScriptingHooks s_ScriptingHooks = {};

// The last value is a bit tested in an object's hide flags; the others are class ids.
enum
{
    kGameObjectClassID = 1,
    kComponentClassID = 2,
    kTransformClassID = 4,
    kMonoBehaviourClassID = 114,
    kAssetBundleClassID = 142,
    kDontUnloadHideFlag = 4,
};

// Used for all the working memory of a collection. A block must be freed with the label it was
// allocated with.
constexpr MemoryLabel kMemGarbageCollectorTemp = MemoryLabel(kMemGarbageCollector + kMemTempOffset);
// Must be a power of two: probing wraps with bucketCount - 1 as a mask, and sizes change only by
// doubling and halving.
constexpr size_t kMinBuckets = 32;

// Nanoseconds become seconds and then milliseconds: 2,500,000 ns gives 2.5.
double ElapsedMs(uint64_t start, uint64_t end)
{
    return double(AbsoluteTimeToNanoseconds(end - start)) * 1e-9 * 1000.0;
}

int CountLiveObjects()
{
    return int(Object::GetLoadedObjectCount());
}
}

// Replaces the whole table, so a hook left null in the argument is switched off even if it was set
// before.
void SetGarbageCollectorScriptingHooks(const GarbageCollectorScriptingHooks& hooks)
{
    s_ScriptingHooks = hooks;
}

const GarbageCollectorScriptingHooks& GetGarbageCollectorScriptingHooks()
{
    return s_ScriptingHooks;
}

// ---- InstanceIDIndexMap ----

InstanceIDIndexMap::InstanceIDIndexMap() : m_Buckets(nullptr), m_BucketCount(0), m_Count(0), m_Deleted(0) {}

InstanceIDIndexMap::~InstanceIDIndexMap()
{
    Clear();
}

void InstanceIDIndexMap::Clear()
{
    if (m_Buckets != nullptr)
        KESTO_FREE(kMemGarbageCollectorTemp, m_Buckets);
    m_Buckets = nullptr;
    m_BucketCount = m_Count = m_Deleted = 0;
}

// Moves the live keys to a table of bucketCount buckets, which must be a power of two with room
// for them below half load. Deleted markers are not carried over, so a rehash at the same size
// also serves to clear them out.
void InstanceIDIndexMap::Rehash(size_t bucketCount)
{
    Bucket* buckets = static_cast<Bucket*>(KESTO_MALLOC(kMemGarbageCollectorTemp, bucketCount * sizeof(Bucket)));
    if (buckets == nullptr)
        return; // keeps the old table; the report was logged by the allocator
    for (size_t i = 0; i < bucketCount; ++i)
        buckets[i].key = kInstanceIDMapEmptyKey;
    Bucket* old = m_Buckets;
    size_t oldCount = m_BucketCount;
    // The new table has to be in place and the counts at zero before the loop, because Insert
    // writes to the members and counts each key again.
    m_Buckets = buckets;
    m_BucketCount = bucketCount;
    m_Count = m_Deleted = 0;
    for (size_t i = 0; i < oldCount; ++i)
        if (old[i].key != kInstanceIDMapEmptyKey && old[i].key != kInstanceIDMapDeletedKey)
            Insert(old[i].key, old[i].value);
    if (old != nullptr)
        KESTO_FREE(kMemGarbageCollectorTemp, old);
}

// Keeps at least 2 * (count + 1) buckets, so that count keys stay within half load: 15 keys fit in
// 32 buckets, while 16 need 34 and get 64. It never shrinks the table.
void InstanceIDIndexMap::Reserve(size_t count)
{
    size_t buckets = m_BucketCount < kMinBuckets ? kMinBuckets : m_BucketCount;
    while (buckets < 2 * (count + 1))
        buckets *= 2;
    if (buckets != m_BucketCount)
        Rehash(buckets);
}

// Returns the bucket holding the key, or the empty bucket that ends its probe path, so callers
// must compare the key. Deleted buckets are stepped over. Steps of 1, 2, 3 and so on visit each
// bucket once when the count is a power of two; m_BucketCount means that neither was found.
size_t InstanceIDIndexMap::FindSlot(int32_t key) const
{
    const size_t mask = m_BucketCount - 1;
    size_t index = InstanceIDHash()(key) & mask;
    for (size_t step = 1; step <= m_BucketCount; ++step)
    {
        if (m_Buckets[index].key == key || m_Buckets[index].key == kInstanceIDMapEmptyKey)
            return index;
        index = (index + step) & mask;
    }
    return m_BucketCount;
}

void InstanceIDIndexMap::Insert(int32_t instanceID, int index)
{
    if (instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey)
        return; // never handed out as instance ids
    if (m_BucketCount == 0)
        Rehash(kMinBuckets);
    // Deleted buckets count towards the load because they lengthen probes too. In 32 buckets, 16
    // live keys give 34 > 32 and the table doubles. With 10 live and 6 deleted the sum is the
    // same, but 10 * 2 + 2 = 22 fits, so it is rebuilt at 32 without the markers.
    if ((m_Count + m_Deleted + 1) * 2 > m_BucketCount)
        Rehash(m_Count * 2 + 2 > m_BucketCount ? m_BucketCount * 2 : m_BucketCount);
    // Still zero if the first allocation failed; the key is then not stored and Find returns -1
    // for it.
    if (m_BucketCount == 0)
        return;
    // Reuse the first deleted bucket on the probe path unless the key is already present.
    const size_t mask = m_BucketCount - 1;
    size_t slot = InstanceIDHash()(instanceID) & mask;
    size_t firstDeleted = m_BucketCount;
    for (size_t step = 1; step <= m_BucketCount; ++step)
    {
        Bucket& bucket = m_Buckets[slot];
        if (bucket.key == instanceID)
        {
            bucket.value = index;
            return;
        }
        // The search goes on past a deleted bucket, as the key may lie further along and must not
        // be stored twice.
        if (bucket.key == kInstanceIDMapDeletedKey && firstDeleted == m_BucketCount)
            firstDeleted = slot;
        if (bucket.key == kInstanceIDMapEmptyKey)
            break;
        slot = (slot + step) & mask;
    }
    if (firstDeleted != m_BucketCount)
    {
        slot = firstDeleted;
        --m_Deleted;
    }
    else if (m_Buckets[slot].key != kInstanceIDMapEmptyKey)
        return; // cannot happen below half load
    m_Buckets[slot].key = instanceID;
    m_Buckets[slot].value = index;
    ++m_Count;
}

int InstanceIDIndexMap::Find(int32_t instanceID) const
{
    if (m_BucketCount == 0 || instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey)
        return -1;
    size_t slot = FindSlot(instanceID);
    if (slot == m_BucketCount || m_Buckets[slot].key != instanceID)
        return -1;
    return m_Buckets[slot].value;
}

void InstanceIDIndexMap::Erase(int32_t instanceID)
{
    if (m_BucketCount == 0 || instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey)
        return;
    size_t slot = FindSlot(instanceID);
    if (slot == m_BucketCount || m_Buckets[slot].key != instanceID)
        return;
    // Marked as deleted and not as empty, since an empty bucket would cut off the keys whose probe
    // path runs through here.
    m_Buckets[slot].key = kInstanceIDMapDeletedKey;
    --m_Count;
    ++m_Deleted;
    // Shrinks when less than a fifth is in use. With 128 buckets and 25 keys left, 125 < 128 gives
    // a target of 64, and 125 < 64 fails, so it stops there. The keys always fill less than half
    // of the target.
    if (m_BucketCount > kMinBuckets && m_Count * 5 < m_BucketCount)
    {
        size_t target = m_BucketCount / 2;
        while (target > kMinBuckets && m_Count * 5 < target)
            target /= 2;
        Rehash(target);
    }
}

// ---- GenericSlowGarbageCollector ----

GenericSlowGarbageCollector::GenericSlowGarbageCollector()
    : m_Entries(kMemGarbageCollectorTemp), m_DirectTable(kMemGarbageCollectorTemp), m_MarkStack(kMemGarbageCollectorTemp),
      m_RemapTransfer(nullptr)
{
    m_RemapTransfer = KESTO_NEW(RemapTransfer, kMemGarbageCollectorTemp)(0, false);
    // Makes the transfer hand each reference it meets to MapInstanceID, which turns a walk over
    // serialized data into marking.
    m_RemapTransfer->SetGenerateIDFunctor(this);
}

GenericSlowGarbageCollector::~GenericSlowGarbageCollector()
{
    // Called while the entries and the transfer still exist, so the hook can still use the
    // collector.
    if (s_ScriptingHooks.collectionEnded)
        s_ScriptingHooks.collectionEnded(*this);
    KESTO_DELETE(m_RemapTransfer, kMemGarbageCollectorTemp);
}

// Compares exact class ids. The asset bundle class, 142, is among them, so a bundle stays loaded
// as a root without keeping alive what it refers to.
bool GenericSlowGarbageCollector::IsNeverWalkedClass(int classID)
{
    switch (classID)
    {
        case 27: case 28: case 43: case 78: case 84: case 89: case 94: case 115: case 117: case 142: case 147:
        case 149: case 150: case 158:
            return true;
        default:
            return false;
    }
}

int32_t GenericSlowGarbageCollector::MapInstanceID(int32_t instanceID, int)
{
    MarkInstanceID(instanceID);
    // The id goes back unchanged, so the walk leaves the object's references as they were.
    return instanceID;
}

// Gives -1 for ids without an unmarked entry when the lookup was built: roots, scene game objects
// and transforms, and objects that are not loaded. Positive ids use the direct table if there is
// one, the rest use the hash map.
int GenericSlowGarbageCollector::FindIndex(int32_t instanceID) const
{
    if (instanceID > 0 && !m_DirectTable.empty())
        return size_t(instanceID) < m_DirectTable.size() ? m_DirectTable[instanceID] : -1;
    return m_HashMap.Find(instanceID);
}

void GenericSlowGarbageCollector::MarkIndex(int index)
{
    Entry& entry = m_Entries[index];
    if (entry.IsMarked())
        return;
    // Set before the index is pushed, so an object reached again, even from itself, is not queued
    // twice.
    entry.flags |= kMarkedBit;
    if (!IsNeverWalkedClass(entry.GetClassID()))
        m_MarkStack.push_back(index);
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    int index = FindIndex(instanceID);
    if (index >= 0)
        MarkIndex(index);
}

void GenericSlowGarbageCollector::MarkObject(Object* object)
{
    if (object != nullptr)
        MarkInstanceID(object->GetInstanceID());
}

void GenericSlowGarbageCollector::BuildObjectArrayAndRoots()
{
    dynamic_array<Object*> objects(kMemGarbageCollectorTemp);
    Object::FindAllDerivedObjectPointers(0, &objects, false);
    // The loop below writes all three fields of each entry, so nothing uninitialized is read.
    m_Entries.resize_uninitialized(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        Object* object = objects[i];
        m_Entries[i].object = object;
        m_Entries[i].flags = (uint32_t(object->GetClassID()) & kClassIDMask) | (object->IsPersistent() ? kPersistentBit : 0u);
        m_Entries[i].instanceID = object->GetInstanceID();
    }

    for (size_t i = 0; i < m_Entries.size();)
    {
        Entry& entry = m_Entries[i];
        Object& object = *entry.object;
        const int classID = entry.GetClassID();
        bool root = false;
        if (!entry.IsPersistent())
        {
            if (classID == kGameObjectClassID || classID == kTransformClassID)
            {
                // Scene game objects and transforms are neither roots nor collectable.
                entry = m_Entries.back();
                m_Entries.pop_back();
                continue;
            }
            if (Object::IsDerivedFromClassID(classID, kMonoBehaviourClassID))
            {
                Kesto::Component* behaviour = dynamic_cast<Kesto::Component*>(&object);
                // A scene behaviour is a root only while it sits on a game object. One with game
                // object id 0 has to be reached by a reference to survive.
                root = behaviour != nullptr && behaviour->GetGameObjectInstanceID() != 0;
            }
            else
                root = Object::IsDerivedFromClassID(classID, kComponentClassID) || classID == kAssetBundleClassID;
        }
        else
            root = classID == kAssetBundleClassID;
        // The flag makes a root of any entry left at this point, whether persistent or not.
        if (!root && (object.GetHideFlags() & kDontUnloadHideFlag) != 0)
            root = true;
        // Marks by index, because the id lookup does not exist yet.
        if (root)
            MarkIndex(int(i));
        ++i;
    }
}

// Must run after the roots are marked and before anything is marked by id. Roots are left out,
// since marking them again would do nothing.
void GenericSlowGarbageCollector::BuildLookup()
{
    int32_t largest = 0;
    size_t unmarked = 0, nonPositive = 0;
    for (const Entry& entry : m_Entries)
    {
        if (entry.IsMarked())
            continue;
        ++unmarked;
        nonPositive += entry.instanceID <= 0 ? 1 : 0;
        largest = entry.instanceID > largest ? entry.instanceID : largest;
    }
    // If the largest unmarked id is 5000, the table gets 5001 slots, filled with -1, and the hash
    // map holds only ids of zero or below. From 64000 on, the table stays empty and all unmarked
    // ids go into the hash map.
    const bool direct = largest < kDirectTableLimit;
    if (direct)
        m_DirectTable.resize_initialized(size_t(largest) + 1, -1);
    m_HashMap.Reserve(direct ? nonPositive : unmarked);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (entry.IsMarked())
            continue;
        const int32_t instanceID = entry.instanceID;
        if (instanceID > 0 && direct)
            m_DirectTable[instanceID] = int(i);
        else
            m_HashMap.Insert(instanceID, int(i));
    }
}

void GenericSlowGarbageCollector::MarkManagers()
{
    for (int i = 0; i < kManagerCount; ++i)
        MarkObject(GetManagerByIndex(i));
}

void GenericSlowGarbageCollector::MarkFromManagedStaticFields()
{
    if (s_ScriptingHooks.markFromStaticFields)
        s_ScriptingHooks.markFromStaticFields(*this);
}

void GenericSlowGarbageCollector::WalkObject(Object& object, int classID)
{
    if (classID == kGameObjectClassID)
    {
        Kesto::GameObject& gameObject = static_cast<Kesto::GameObject&>(object);
        // Components refer back to their game object, so reaching either side keeps both.
        for (const Kesto::GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
            MarkInstanceID(pair.component.GetInstanceID());
        return;
    }
    if (classID == kTransformClassID)
    {
        Transform& transform = static_cast<Transform&>(object);
        MarkInstanceID(transform.GetGameObjectInstanceID());
        // Links are followed down and up, so a reference to one part of a loaded hierarchy keeps
        // all of it, siblings included.
        for (const LazyTransformPPtr& child : transform.GetChildrenInternal())
            MarkInstanceID(child.GetInstanceID());
        MarkInstanceID(transform.GetParentPtrInternal().GetInstanceID());
        return;
    }
    if (Object::IsDerivedFromClassID(classID, kMonoBehaviourClassID))
    {
        if (Kesto::Component* behaviour = dynamic_cast<Kesto::Component*>(&object))
            MarkInstanceID(behaviour->GetGameObjectInstanceID());
        // The script and the serialized references, then what the managed instance holds.
        object.VirtualTransferRemap(*m_RemapTransfer);
        if (s_ScriptingHooks.markFromBehaviour)
            s_ScriptingHooks.markFromBehaviour(object, *this);
        return;
    }
    object.VirtualTransferRemap(*m_RemapTransfer);
}

void GenericSlowGarbageCollector::MarkAll()
{
    // What the managed roots reach is marked on natively, which may reach more behaviours.
    do
    {
        while (!m_MarkStack.empty())
        {
            const int index = m_MarkStack.back();
            // Taken off before the walk, which pushes new indices onto the same stack.
            m_MarkStack.pop_back();
            const Entry& entry = m_Entries[index];
            WalkObject(*entry.object, entry.GetClassID());
        }
    } while (s_ScriptingHooks.markFromQueuedManagedRoots && s_ScriptingHooks.markFromQueuedManagedRoots(*this));
}

// Appends ids and not pointers, so the lists stay usable after the collector is gone and while
// objects are being destroyed.
void GenericSlowGarbageCollector::CollectUnmarked(dynamic_array<int32_t>& unmarked, dynamic_array<int32_t>& unmarkedBehaviours) const
{
    for (const Entry& entry : m_Entries)
    {
        if (entry.IsMarked())
            continue;
        const int32_t instanceID = entry.instanceID;
        unmarked.push_back(instanceID);
        if (Object::IsDerivedFromClassID(entry.GetClassID(), kMonoBehaviourClassID))
            unmarkedBehaviours.push_back(instanceID);
    }
}

void UnloadUnusedAssets()
{
    const uint64_t start = GetAbsoluteTime();
    const int countBefore = CountLiveObjects();

    dynamic_array<int32_t> unmarked(kMemGarbageCollectorTemp);
    dynamic_array<int32_t> unmarkedBehaviours(kMemGarbageCollectorTemp);
    uint64_t liveObjectsDone, mappingDone, markDone;
    {
        // The collector lives only in this block, so its working memory is released and
        // collectionEnded has run before any object is disabled or destroyed.
        GenericSlowGarbageCollector collector;
        collector.BuildObjectArrayAndRoots();
        liveObjectsDone = GetAbsoluteTime();
        collector.BuildLookup();
        mappingDone = GetAbsoluteTime();
        collector.MarkManagers();
        collector.MarkFromManagedStaticFields();
        collector.MarkAll();
        markDone = GetAbsoluteTime();

        // An object loaded during marking would have no entry, so the collection relies on the
        // number of loaded objects staying the same.
        if (CountLiveObjects() != countBefore)
            ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");
        collector.CollectUnmarked(unmarked, unmarkedBehaviours);
    }

    // Runs before the batch is destroyed, so a behaviour being disabled can still reach other
    // objects that are about to go. Each id is looked up again and skipped if its object is no
    // longer loaded.
    if (s_ScriptingHooks.disableBehaviourBeforeUnload)
        for (int32_t instanceID : unmarkedBehaviours)
            if (Object* behaviour = Object::FindByInstanceID(instanceID))
                s_ScriptingHooks.disableBehaviourBeforeUnload(*behaviour);

    DestroyObjectsByInstanceID(unmarked.data(), unmarked.size());
    const uint64_t deleteDone = GetAbsoluteTime();

    // Comes after the destruction, when the unloaded objects no longer need their streams.
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->UnloadUnusedStreams();

    const int countNow = CountLiveObjects();
    const uint64_t end = GetAbsoluteTime();
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", countBefore - countNow, countNow);
    // The delete time runs from the end of marking, so it includes gathering the ids and disabling
    // behaviours. Unloading the streams counts only towards the total.
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
        ElapsedMs(start, end), ElapsedMs(start, liveObjectsDone), ElapsedMs(liveObjectsDone, mappingDone),
        ElapsedMs(mappingDone, markDone), ElapsedMs(markDone, deleteDone));
}

namespace
{
    void ListGarbageCollectorScriptingHooksAtDefault(dynamic_array<const char*>& out)
    {
        // Zero-initialized like s_ScriptingHooks at start, so a hook at its default is a null one.
        const GarbageCollectorScriptingHooks defaults = {};
        KESTO_HOOK_AT_DEFAULT(out, s_ScriptingHooks, defaults, markFromStaticFields);
        KESTO_HOOK_AT_DEFAULT(out, s_ScriptingHooks, defaults, markFromBehaviour);
        KESTO_HOOK_AT_DEFAULT(out, s_ScriptingHooks, defaults, disableBehaviourBeforeUnload);
    }
    KESTO_REGISTER_HOOK_TABLE(GarbageCollectorScriptingHooks, ListGarbageCollectorScriptingHooksAtDefault);
}
