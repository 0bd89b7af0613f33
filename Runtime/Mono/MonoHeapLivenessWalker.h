#pragma once

// Finds the managed objects that the statics of the script classes and given roots still
// reach, and reports those of a filter class (with its subclasses) in batches of 64.
//
// Design note. The walk runs on the calling (main) thread right after the caller's work has
// settled, without stopping the world: the collector here is precise and moving, its objects
// carry no spare mark bits, and the runtime gives no public stop-the-world call to an embedder.
// Marks live in a native visited set, never in objects. The walk itself never allocates
// managed memory and runs no managed code (static values are read without running class
// constructors), so the collector can only run meanwhile when another managed thread
// allocates: that is the accepted race. A collection between two walks of one context (seen
// through the collection count) drops the visited set, so moved objects are never mistaken for
// others; objects may then be reported a second time, which marking tolerates.
#include <cstddef>
#include <cstdint>
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class MonoHeapLivenessWalker
{
public:
    enum { kBatchSize = 64 };
    typedef void (*ReportCallback)(MonoObject** objects, int count, void* userData);

    // filter null reports every object reached.
    MonoHeapLivenessWalker(MonoClass* filter, size_t capacityHint, ReportCallback callback, void* userData);
    ~MonoHeapLivenessWalker();

    // From every static field of the classes of the loaded script assemblies (not the core
    // library's).
    void WalkFromStatics();
    // From one root; the root itself is reported only when some reference reaches it.
    void WalkFromRoot(MonoObject* root);

    MonoHeapLivenessWalker(const MonoHeapLivenessWalker&) = delete;
    MonoHeapLivenessWalker& operator=(const MonoHeapLivenessWalker&) = delete;

private:
    struct ClassInfo;
    struct FieldSlot
    {
        int offset;
    };

    ClassInfo& GetClassInfo(MonoClass* klass);
    void BuildFieldSlots(MonoClass* klass, dynamic_array<FieldSlot>& slots, int baseOffset);
    void AddObject(MonoObject* object);
    void WalkInPlace(const uint8_t* address, const ClassInfo& info);
    void Drain();
    void Report();
    void BeginWalk();
    bool PassesFilter(MonoClass* klass);

    // Open-addressing set of visited objects.
    bool InsertVisited(MonoObject* object);
    void GrowVisited();

    MonoClass* m_Filter;
    ReportCallback m_Callback;
    void* m_UserData;
    size_t m_FirstIndex;
    dynamic_array<MonoObject*> m_AllObjects;
    dynamic_array<MonoObject*> m_WorkStack;
    MonoObject** m_Visited;
    size_t m_VisitedCapacity;
    size_t m_VisitedCount;
    int64_t m_CollectionCount;
    struct ClassTable;
    ClassTable* m_Classes;
    // The classes met last: heaps are runs of few classes.
    MonoClass* m_RecentClass[2];
    ClassInfo* m_RecentInfo[2];
};

struct Coroutine;
class MonoBehaviour;

// The behaviour's running coroutines the walk starts from: its active records, whatever they
// wait for, and the records waiting for those.
void GetRunningCoroutines(MonoBehaviour& behaviour, dynamic_array<Coroutine*>& running);

// Marks, through the unused-asset collector, the engine objects whose managed wrappers the
// managed heap still reaches from the statics, from reached behaviours' instances and from
// their running coroutines' enumerators; installed by RegisterScriptFieldRuntimeCalls.
void InstallManagedHeapLivenessHooks();

// The engine's own runtime additions (embedding host name, socket security) and the collector
// hooks; called once when the internal calls are registered.
bool RegisterScriptFieldRuntimeCalls();
void SetSocketSecurityEnabled(bool enabled);
bool GetSocketSecurityEnabled();
