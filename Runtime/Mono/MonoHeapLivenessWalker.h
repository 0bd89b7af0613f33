#pragma once

// Finds the managed objects that the statics of the script classes and given roots still
// reach, and reports those of a filter class (with its subclasses) in batches of 64.
//
// A walker walks inside one stopped world (RunWithWorldStopped): no other thread runs managed
// code and the collector cannot run, so no object moves or changes under the walk. Marks live
// in a native visited set, never in objects; the walk allocates no memory at all (a thread the
// collector stopped may hold an allocator's lock), runs no managed code and makes no runtime
// call: its buffers are made before the world stops, for the objects a capacity allows, and the
// static slots it starts from and the class layouts it follows are set up beforehand, with the
// world running (ManagedStaticRoots, ManagedClassLayouts).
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

// The reference layouts of the classes a walk meets, found by the vtable in each object's
// header. Finding a class's fields may take runtime locks, which a stopped world must not: the
// layouts are set up with the world running, and a walk only looks them up.
class ManagedClassLayouts
{
public:
    struct Layout
    {
        // Reference offsets from the object start (for values laid out in place: from the
        // value start).
        dynamic_array<int> slots;
        bool passesFilter = false;
        bool isArray = false;
        // Arrays: elements are references, or values with references of their own.
        bool referenceElements = false;
        const Layout* element = nullptr;
        size_t elementSize = 0;
        bool HasReferences() const { return !slots.empty() || referenceElements || element != nullptr; }
    };

    // filter null: every class passes.
    explicit ManagedClassLayouts(MonoClass* filter);
    ~ManagedClassLayouts();
    MonoClass* GetFilter() const { return m_Filter; }

    // With the world running.
    void Add(MonoVTable* vtable);
    // Without runtime calls; null when the vtable was not added.
    const Layout* Find(MonoVTable* vtable) const;

    ManagedClassLayouts(const ManagedClassLayouts&) = delete;
    ManagedClassLayouts& operator=(const ManagedClassLayouts&) = delete;

private:
    struct Tables;
    const Layout* ValueLayout(MonoClass* klass);
    void BuildFieldSlots(MonoClass* klass, dynamic_array<int>& slots, int baseOffset, int depth);

    MonoClass* m_Filter;
    Tables* m_Tables;
};

class MonoHeapLivenessWalker
{
public:
    enum { kBatchSize = 64 };
    typedef void (*ReportCallback)(MonoObject** objects, int count, void* userData);

    // Made with the world running, with room for capacityHint objects (1,000 at least); the walks
    // run only inside a stopped world: elsewhere they log an error and report nothing. The walk
    // makes no runtime call and allocates nothing: it reads object headers, reference slots and
    // array lengths, and the layouts. An object whose class has no layout yet is counted reached
    // but not followed; its vtable is listed for the layouts to add before walking again. A walk
    // that reaches more objects than its room stops short and says so (IsOutOfRoom): it is run
    // again with more room (RunLivenessWalk).
    MonoHeapLivenessWalker(const ManagedClassLayouts& layouts, size_t capacityHint, ReportCallback callback, void* userData);
    ~MonoHeapLivenessWalker();

    // From the gathered static slots.
    void WalkFromStatics(const ManagedStaticRoots& statics);
    // From one root; the root itself is reported only when some reference reaches it.
    void WalkFromRoot(MonoObject* root);

    const dynamic_array<MonoVTable*>& GetVTablesWithoutLayout() const { return m_WithoutLayout; }
    bool IsOutOfRoom() const { return m_OutOfRoom; }
    // The objects the visited set holds room for.
    size_t GetRoom() const { return m_VisitedCapacity / 2; }

    MonoHeapLivenessWalker(const MonoHeapLivenessWalker&) = delete;
    MonoHeapLivenessWalker& operator=(const MonoHeapLivenessWalker&) = delete;

private:
    typedef ManagedClassLayouts::Layout Layout;

    const Layout* LayoutOf(MonoObject* object);
    void AddObject(MonoObject* object);
    void WalkInPlace(const uint8_t* address, const Layout& layout);
    void Drain();
    void Report();
    bool BeginWalk();

    // Open-addressing set of visited objects, at most half full; false for an object visited
    // before, and for any once the set is full (the walk is then out of room).
    bool InsertVisited(MonoObject* object);
    void Push(dynamic_array<MonoObject*>& list, MonoObject* object);

    const ManagedClassLayouts& m_Layouts;
    ReportCallback m_Callback;
    void* m_UserData;
    size_t m_FirstIndex;
    dynamic_array<MonoObject*> m_AllObjects;
    dynamic_array<MonoObject*> m_WorkStack;
    dynamic_array<MonoVTable*> m_WithoutLayout;
    MonoObject** m_Visited;
    size_t m_VisitedCapacity;
    size_t m_VisitedCount;
    bool m_OutOfRoom;
    // The vtable met last: heaps are runs of few classes.
    MonoVTable* m_RecentVTable;
    const Layout* m_RecentLayout;
};

// Runs body with a walker in a stopped world, then adds, with the world running, the layouts
// of the classes the walk met without one, and walks again until it met none (at most a few
// times: every round adds at least one); a walk out of room runs again with twice the room (the
// room a walk needed is kept for the next). A walk that was run again reports again what it
// reported before. The report callback runs in the stopped world too: it must allocate nothing.
// False when no world could be stopped.
typedef void (*LivenessWalkBody)(MonoHeapLivenessWalker& walker, void* userData);
bool RunLivenessWalk(ManagedClassLayouts& layouts, size_t capacityHint, MonoHeapLivenessWalker::ReportCallback callback,
    void* reportData, LivenessWalkBody body, void* bodyData);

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
