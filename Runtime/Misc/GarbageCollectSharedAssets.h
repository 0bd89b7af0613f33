#pragma once

#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class RemapTransfer;

// Frees every loaded object that nothing alive refers to: mark from the roots (scene components,
// asset bundles, managers, objects with hide flag 4, what managed code reaches), then delete the
// unmarked objects in one batch. Main thread only, with no preload operation running.
void UnloadUnusedAssets();

// Open-addressing map from instance id to array index: power-of-two buckets (32 at least),
// triangular probing, keys -1 empty and -2 deleted.
class InstanceIDIndexMap
{
public:
    InstanceIDIndexMap();
    ~InstanceIDIndexMap();

    void Insert(int32_t instanceID, int index);
    // Room for count keys without growing.
    void Reserve(size_t count);
    // -1 when the id is not in the map.
    int Find(int32_t instanceID) const;
    void Erase(int32_t instanceID);
    void Clear();
    size_t size() const { return m_Count; }
    size_t bucket_count() const { return m_BucketCount; }

    InstanceIDIndexMap(const InstanceIDIndexMap&) = delete;
    InstanceIDIndexMap& operator=(const InstanceIDIndexMap&) = delete;

private:
    struct Bucket
    {
        int32_t key;
        int value;
    };
    void Rehash(size_t bucketCount);
    size_t FindSlot(int32_t key) const;

    Bucket* m_Buckets;
    size_t m_BucketCount;
    size_t m_Count;
    size_t m_Deleted;
};

// The mark-and-sweep collector of one UnloadUnusedAssets call. Marking is iterative over an
// explicit stack; classes kept out of the dependency walk are marked but never walked.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    enum : uint32_t
    {
        kClassIDMask = (1u << 29) - 1,
        kMarkedBit = 1u << 29,
        kPersistentBit = 1u << 30,
    };
    enum { kDirectTableLimit = 64000 };

    struct Entry
    {
        Object* object;
        uint32_t flags;
        int32_t instanceID; // copied, so lookups and sweeps need not touch the object
        int GetClassID() const { return int(flags & kClassIDMask); }
        bool IsMarked() const { return (flags & kMarkedBit) != 0; }
        bool IsPersistent() const { return (flags & kPersistentBit) != 0; }
    };

    GenericSlowGarbageCollector();
    ~GenericSlowGarbageCollector() override;

    // Marks the referenced object; the id is returned unchanged.
    int32_t MapInstanceID(int32_t instanceID, int metaFlags) override;
    void MarkInstanceID(int32_t instanceID);
    void MarkObject(Object* object);
    // Room for every entry to be marked once more, so that marking allocates nothing (the marks
    // of a walk made with the world stopped).
    void ReserveMarks() { m_MarkStack.reserve(m_MarkStack.size() + m_Entries.size()); }

    // The phases of a collection, in order.
    void BuildObjectArrayAndRoots();
    void BuildLookup();
    void MarkManagers();
    void MarkFromManagedStaticFields();
    void MarkAll();
    // Instance ids of the unmarked entries (all, and the behaviours among them).
    void CollectUnmarked(dynamic_array<int32_t>& unmarked, dynamic_array<int32_t>& unmarkedBehaviours) const;

    const dynamic_array<Entry>& GetEntries() const { return m_Entries; }
    bool UsesDirectTable() const { return !m_DirectTable.empty(); }

    // Never walked: textures, meshes, scripts, bundles and the other classes whose contents hold
    // no references worth following.
    static bool IsNeverWalkedClass(int classID);

    GenericSlowGarbageCollector(const GenericSlowGarbageCollector&) = delete;
    GenericSlowGarbageCollector& operator=(const GenericSlowGarbageCollector&) = delete;

private:
    int FindIndex(int32_t instanceID) const;
    void MarkIndex(int index);
    void WalkObject(Object& object, int classID);

    dynamic_array<Entry> m_Entries;
    dynamic_array<int> m_DirectTable;
    InstanceIDIndexMap m_HashMap;
    dynamic_array<int> m_MarkStack;
    RemapTransfer* m_RemapTransfer;
};

// What the scripting runtime adds to a collection; every hook may be null (no managed heap).
struct GarbageCollectorScriptingHooks
{
    // Starts the managed side of a collection: the managed heap is to be walked from all
    // static fields, marking the engine object behind each managed object it reaches
    // (collector.MarkInstanceID). The walk may wait until markFromQueuedManagedRoots.
    void (*markFromStaticFields)(GenericSlowGarbageCollector& collector);
    // The managed heap is to be walked from a behaviour's managed instance and its running
    // coroutines; may be queued until markFromQueuedManagedRoots.
    void (*markFromBehaviour)(Object& behaviour, GenericSlowGarbageCollector& collector);
    // Runs the disable methods of a behaviour about to be unloaded, when it still has a managed
    // instance and a script.
    void (*disableBehaviourBeforeUnload)(Object& behaviour);
    // Walks whatever is queued, marking what it reaches; false when nothing was queued. The
    // collector marks on after each call and calls again until false.
    bool (*markFromQueuedManagedRoots)(GenericSlowGarbageCollector& collector);
    // The collector is going away.
    void (*collectionEnded)(GenericSlowGarbageCollector& collector);
};
void SetGarbageCollectorScriptingHooks(const GarbageCollectorScriptingHooks& hooks);
const GarbageCollectorScriptingHooks& GetGarbageCollectorScriptingHooks();
