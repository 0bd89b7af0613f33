#pragma once

// Finds the managed objects that the statics of the script classes and given roots still
// reach, and reports those of a filter class (with its subclasses) in batches of 64.
//
// A walker lives inside one stopped world (RunWithWorldStopped): no other thread runs managed
// code and the collector cannot run, so no object moves or changes under the walk. Marks live
// in a native visited set, never in objects; the walk allocates no managed memory, runs no
// managed code and sets up no class: the static slots it starts from are gathered beforehand,
// with the world running (ManagedStaticRoots), and every class it meets on the heap has
// instances, so its layout is set up already.
#include <cstddef>
#include <cstdint>
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

// The static fields that can hold references, of the classes of the loaded script assemblies
// (not the core library's), as the addresses of their reference slots (a struct field gives
// one slot per reference it holds). Static storage does not move. Gathering may set up
// classes and their static storage, so it runs with the world running.
class ManagedStaticRoots
{
public:
    ManagedStaticRoots();
    void Gather();
    const dynamic_array<MonoObject**>& GetSlots() const { return m_Slots; }

private:
    dynamic_array<MonoObject**> m_Slots;
};

class MonoHeapLivenessWalker
{
public:
    enum { kBatchSize = 64 };
    typedef void (*ReportCallback)(MonoObject** objects, int count, void* userData);

    // filter null reports every object reached. Only inside a stopped world: elsewhere the
    // walks log an error and report nothing.
    MonoHeapLivenessWalker(MonoClass* filter, size_t capacityHint, ReportCallback callback, void* userData);
    ~MonoHeapLivenessWalker();

    // From the gathered static slots.
    void WalkFromStatics(const ManagedStaticRoots& statics);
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
    bool BeginWalk();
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
// their running coroutines' enumerators; installed by RegisterScriptFieldRuntimeCalls. The
// collector queues the statics and each behaviour it reaches; the queued roots are walked
// together in one stopped world, and the collector marks on from what they reached, until
// no behaviour is left queued.
void InstallManagedHeapLivenessHooks();

// The engine's own runtime additions (embedding host name, socket security) and the collector
// hooks; called once when the internal calls are registered.
bool RegisterScriptFieldRuntimeCalls();
void SetSocketSecurityEnabled(bool enabled);
bool GetSocketSecurityEnabled();
