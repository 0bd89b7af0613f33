#pragma once

#include <cstddef>
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// Objects that become usable together, sorted into class buckets, entered into the instance-id
// map in one locked batch and awoken bucket by bucket: managers, other objects, rigid bodies,
// game objects and components, terrain data, scripts.
class ObjectAwakeQueue
{
public:
    enum Bucket
    {
        kManagersQueue = 0,
        kAssetQueue,
        kRigidbodyQueue,
        kGameObjectAndComponentQueue,
        kTerrainDataQueue,
        kMonoBehaviourQueue,
        kMaxQueues
    };

    struct Item
    {
        Object* object;
        int instanceID;
        int classID;
    };
    typedef dynamic_array<Item> ItemArray;

    explicit ObjectAwakeQueue(MemoryLabel label);

    // Room for count entries in every bucket but the managers'.
    void Reserve(size_t count);
    void Add(Object& object);
    // Enters every queued object into the instance-id map under one lock of the object table.
    void RegisterAll();
    // Every bucket sorted by instance id, then awoken.
    void AwakeAll(int mode);
    // Buckets in stored order; scripts by execution order, then instance id descending.
    void AwakeAllScriptOrder(int mode);
    void Clear(int bucket);
    void ClearAll();

    static int DetermineQueueIndex(int classID);
    const ItemArray& GetBucket(int bucket) const { return m_Buckets[bucket]; }
    size_t size() const;

private:
    void AwakeBucket(ItemArray& items, int mode);

    ItemArray m_Buckets[kMaxQueues];
};

// The script execution order of a behaviour ("m_ExecutionOrder" of its script); the scripting
// bridge installs it. Without it every script counts as order 0.
typedef int (*ScriptExecutionOrderFunction)(Object& behaviour);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);

// Makes game object activation awake its components through an ObjectAwakeQueue (bucket and
// script order). Linking this file does it at start-up; engine start-up may call it as well.
void InstallActivationAwakeQueue();
