/*
 * Finds managed objects reachable from static fields, script behaviours and their running
 * coroutines, and marks their instance IDs for the asset garbage collector. Heap traversal happens
 * while the world is stopped, so the walker takes its memory beforehand and only looks up class
 * layouts that were built earlier. Meeting a class without a layout, or filling that memory, ends
 * the attempt as incomplete; RunLivenessWalk then lets the world run, adds what was lacking and
 * starts again with a new walker. The collector hooks share one queue: statics start it,
 * behaviours append to it, a mark call walks and empties it, and the end of the collection
 * discards it.
 */
#include "Runtime/Mono/MonoHeapLivenessWalker.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <mono/metadata/tokentype.h>
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Mono/MonoScriptFieldTransfer.h"
#include "Runtime/Mono/MonoStoppedWorld.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// The type values are the element type codes of the CLI metadata format, as mono_type_get_type
// returns them; the last two are field attribute bits and are tested with a mask.
enum
{
    kTypeString = 0x0E,
    kTypeValueType = 0x11,
    kTypeClass = 0x12,
    kTypeArray = 0x14,
    kTypeGenericInst = 0x15,
    kTypeObject = 0x1C,
    kTypeSzArray = 0x1D,
    kFieldStatic = 0x10,
    kFieldLiteral = 0x40,
};

// Offsets in managed field metadata count the object header; values stored in place do not
// have one.
const int kObjectHeaderSize = int(sizeof(MonoObject));

// Copies the bytes instead of dereferencing a cast pointer, so nothing is assumed about the
// alignment or declared type of the memory at the address.
MonoObject* ReadReference(const uint8_t* address)
{
    MonoObject* object;
    memcpy(&object, address, sizeof(object));
    return object;
}

enum SlotKind
{
    // Nothing to follow: primitives, enums, strings and types that resolve to no class.
    kSlotNone,
    kSlotReference,
    // The value's own fields lie inside the container, so its references are found by descending
    // into its class.
    kSlotInPlace,
};

// How a field of this type is followed; in-place value types set valueClass.
SlotKind ClassifySlot(MonoType* type, MonoClass** valueClass)
{
    *valueClass = nullptr;
    switch (mono_type_get_type(type))
    {
    case kTypeClass:
    case kTypeObject:
    case kTypeSzArray:
    case kTypeArray:
        return kSlotReference;
    case kTypeGenericInst:
        // Asked of the generic definition: no instance class is made for a reference type.
        if (mono_type_is_reference(type))
            return kSlotReference;
        // What is left is a generic struct, such as KeyValuePair<int, object>, which lies in place
        // like any other struct.
        [[fallthrough]];
    case kTypeValueType:
    {
        // A struct laid out in place: its class is set up with its container's layout.
        MonoClass* klass = mono_class_from_mono_type(type);
        if (klass == nullptr)
            return kSlotNone;
        if (!mono_class_is_valuetype(klass))
            return kSlotReference;
        // An enum is a value type too, but holds just an integer, so descending into it would find
        // nothing.
        if (mono_class_is_enum(klass))
            return kSlotNone;
        *valueClass = klass;
        return kSlotInPlace;
    }
    default:
        // Strings hold no references and are not followed.
        return kSlotNone;
    }
}
}

struct ManagedClassLayouts::Tables
{
    // Each map owns its layouts. An array layout in byVTable also points at one in values through
    // its element member, so value layouts have to stay alive and in place as long as the tables
    // do.
    std::unordered_map<MonoVTable*, Layout*> byVTable;
    // Value classes walked in place, laid out without the header.
    std::unordered_map<MonoClass*, Layout*> values;
    ~Tables()
    {
        for (auto& entry : byVTable)
            KESTO_DELETE(entry.second, kMemScriptManager);
        for (auto& entry : values)
            KESTO_DELETE(entry.second, kMemScriptManager);
    }
};

ManagedClassLayouts::ManagedClassLayouts(MonoClass* filter)
    : m_Filter(filter), m_Tables(KESTO_NEW(Tables, kMemScriptManager)())
{
}

ManagedClassLayouts::~ManagedClassLayouts()
{
    KESTO_DELETE(m_Tables, kMemScriptManager);
}

// Only looks up and never builds, which lets the walker call it while the world is stopped. Null
// means that Add has not seen this vtable yet.
const ManagedClassLayouts::Layout* ManagedClassLayouts::Find(MonoVTable* vtable) const
{
    auto found = m_Tables->byVTable.find(vtable);
    return found != m_Tables->byVTable.end() ? found->second : nullptr;
}

// Appends the offset of each reference held by an instance, including those inside nested structs.
// The base is what must be added to a metadata offset to reach the field from the start of the
// walked memory: 0 for an object with a header, minus the header size for a bare value.
void ManagedClassLayouts::BuildFieldSlots(MonoClass* klass, dynamic_array<int>& slots, int baseOffset, int depth)
{
    // Structs cannot contain themselves; the depth only guards against broken metadata.
    if (depth > 32)
        return;
    // Inherited fields are part of the same instance and their offsets count from the same start,
    // so the base stays unchanged on the way up.
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            if ((mono_field_get_flags(field) & (kFieldStatic | kFieldLiteral)) != 0)
                continue;
            MonoClass* valueClass = nullptr;
            const SlotKind kind = ClassifySlot(mono_field_get_type(field), &valueClass);
            const int offset = baseOffset + int(mono_field_get_offset(field));
            // The nested struct's own offsets count a header it does not have here, so one header
            // is taken off the base. With a 16-byte header, a struct at 24 whose first reference
            // has metadata offset 16 gets base 8, and the slot comes out at 8 + 16 = 24.
            if (kind == kSlotReference)
                slots.push_back(offset);
            else if (kind == kSlotInPlace && valueClass != klass)
                BuildFieldSlots(valueClass, slots, offset - kObjectHeaderSize, depth + 1);
        }
    }
}

// Layout of a struct as an array element, kept so that arrays of the same struct share it.
// Starting at minus the header size makes the slots count from the element's first byte: with a
// 16-byte header, metadata offset 16 becomes slot 0.
const ManagedClassLayouts::Layout* ManagedClassLayouts::ValueLayout(MonoClass* klass)
{
    auto found = m_Tables->values.find(klass);
    if (found != m_Tables->values.end())
        return found->second;
    Layout* layout = KESTO_NEW(Layout, kMemScriptManager)();
    BuildFieldSlots(klass, layout->slots, -kObjectHeaderSize, 0);
    m_Tables->values[klass] = layout;
    return layout;
}

// Must run while the world is running, since it allocates and queries class metadata. A null or
// already known vtable is ignored, so the same list can be passed again.
void ManagedClassLayouts::Add(MonoVTable* vtable)
{
    if (vtable == nullptr || Find(vtable) != nullptr)
        return;
    MonoRuntimeCallScope unsafeState;
    MonoClass* klass = mono_vtable_class(vtable);
    Layout* layout = KESTO_NEW(Layout, kMemScriptManager)();
    m_Tables->byVTable[vtable] = layout;
    // Without a filter every class passes. Otherwise the class itself or one of its ancestors must
    // be the filter class; the answer is stored so that the walk need not climb parents.
    layout->passesFilter = m_Filter == nullptr;
    for (MonoClass* current = klass; current != nullptr && !layout->passesFilter; current = mono_class_get_parent(current))
        layout->passesFilter = current == m_Filter;
    if (mono_class_get_rank(klass) > 0)
    {
        layout->isArray = true;
        MonoClass* element = mono_class_get_element_class(klass);
        // Elements of reference type are read one by one whatever their class, so even a string
        // array has its elements visited.
        if (!mono_class_is_valuetype(element))
        {
            layout->referenceElements = true;
        }
        else if (!mono_class_is_enum(element))
        {
            const Layout* elementLayout = ValueLayout(element);
            // An element struct without references, as in an int array, leaves element null, and
            // the walker then skips the array's contents altogether.
            if (!elementLayout->slots.empty())
            {
                layout->element = elementLayout;
                layout->elementSize = size_t(mono_class_array_element_size(element));
            }
        }
    }
    else if (!mono_class_is_valuetype(klass))
    {
        // Slots of an ordinary object count from its header, as the metadata offsets do, hence
        // base 0.
        BuildFieldSlots(klass, layout->slots, 0, 0);
    }
}

MonoHeapLivenessWalker::MonoHeapLivenessWalker(const ManagedClassLayouts& layouts, size_t capacityHint, ReportCallback callback, void* userData)
    : m_Layouts(layouts), m_Callback(callback), m_UserData(userData), m_FirstIndex(0),
      m_WithoutLayout(kMemScriptManager), m_Visited(nullptr), m_VisitedCapacity(0), m_VisitedCount(0), m_OutOfRoom(false),
      m_RecentVTable(nullptr), m_RecentLayout(nullptr)
{
    // The table size is a power of two, so a mask can replace the modulo, and at least twice the
    // hint, so it stays at most half full. A hint of 5000 needs 10000 and gets 16384; a hint of 0
    // is raised to 1000 and gets 2048.
    const size_t hint = capacityHint > 1000 ? capacityHint : 1000;
    size_t capacity = 1024;
    while (capacity < hint * 2)
        capacity *= 2;
    m_VisitedCapacity = capacity;
    m_Visited = static_cast<MonoObject**>(KESTO_MALLOC(kMemScriptManager, capacity * sizeof(MonoObject*)));
    // Null marks a free slot, so the table has to start zeroed.
    memset(m_Visited, 0, capacity * sizeof(MonoObject*));
    // Each visited object enters each list at most once (a root walked once more than that), and
    // each class met without a layout once.
    const size_t room = GetRoom() + 1;
    // Reserved here because growing a list during the walk would call the allocator while other
    // threads are suspended, and one of them could be holding its lock.
    m_AllObjects.reserve(room);
    m_WorkStack.reserve(room);
    m_WithoutLayout.reserve(room);
}

MonoHeapLivenessWalker::~MonoHeapLivenessWalker()
{
    KESTO_FREE(kMemScriptManager, m_Visited);
}

// Returns true only the first time an object is seen. Open addressing with linear probing; the
// half-full limit guarantees a free slot, so the probe loop ends.
bool MonoHeapLivenessWalker::InsertVisited(MonoObject* object)
{
    if (m_OutOfRoom)
        return false;
    size_t mask = m_VisitedCapacity - 1;
    // Objects are aligned, so the low three address bits carry no information and are dropped. The
    // multiplication spreads the rest, and the shift picks better mixed bits before the mask.
    size_t index = (reinterpret_cast<uintptr_t>(object) >> 3) * 0x9E3779B97F4A7C15ull >> 20 & mask;
    while (m_Visited[index] != nullptr)
    {
        if (m_Visited[index] == object)
            return false;
        index = (index + 1) & mask;
    }
    // Checked after the search, so meeting a known object again never counts as running out. With
    // 2048 slots the 1024th object still fits (1024 * 2 is not above 2048) and the 1025th sets the
    // flag.
    if ((m_VisitedCount + 1) * 2 > m_VisitedCapacity)
    {
        m_OutOfRoom = true;
        return false;
    }
    m_Visited[index] = object;
    ++m_VisitedCount;
    return true;
}

// Within the room the lists were made with; a walk out of room adds nothing more.
void MonoHeapLivenessWalker::Push(dynamic_array<MonoObject*>& list, MonoObject* object)
{
    // Appending to a full list would reallocate it. Setting the flag instead makes RunLivenessWalk
    // repeat the walk with more room.
    if (list.size() < list.capacity())
        list.push_back(object);
    else
        m_OutOfRoom = true;
}

const ManagedClassLayouts::Layout* MonoHeapLivenessWalker::LayoutOf(MonoObject* object)
{
    // The header's vtable: a plain read.
    MonoVTable* vtable = object->vtable;
    // Neighbouring references often lead to the same class, so the last hit is kept to save a hash
    // lookup. Misses are not kept and take the slow path each time.
    if (vtable == m_RecentVTable)
        return m_RecentLayout;
    const Layout* layout = m_Layouts.Find(vtable);
    if (layout == nullptr)
    {
        // The vtable is noted once, for RunLivenessWalk to build its layout after the world
        // resumes. Until then the object is neither reported nor followed.
        if (std::find(m_WithoutLayout.begin(), m_WithoutLayout.end(), vtable) == m_WithoutLayout.end())
        {
            if (m_WithoutLayout.size() < m_WithoutLayout.capacity())
                m_WithoutLayout.push_back(vtable);
            else
                m_OutOfRoom = true;
        }
        return nullptr;
    }
    m_RecentVTable = vtable;
    m_RecentLayout = layout;
    return layout;
}

void MonoHeapLivenessWalker::AddObject(MonoObject* object)
{
    if (object == nullptr)
        return;
    // Entering the object before its references are read is what ends cycles: a second path to it
    // stops here.
    if (!InsertVisited(object))
        return;
    const Layout* layout = LayoutOf(object);
    if (layout == nullptr)
        return;
    // Reporting and following are independent. An object outside the filter can lead to ones that
    // pass it, and one that passes may hold no references at all.
    if (layout->passesFilter)
        Push(m_AllObjects, object);
    if (layout->HasReferences())
        Push(m_WorkStack, object);
}

// The address must be the point the slots count from: the header for an ordinary object, the first
// byte of the element for a struct in an array.
void MonoHeapLivenessWalker::WalkInPlace(const uint8_t* address, const Layout& layout)
{
    for (int offset : layout.slots)
        AddObject(ReadReference(address + offset));
}

// Follows references depth first from an explicit stack. Running out of room leaves entries
// behind, which is harmless because BeginWalk clears the stack.
void MonoHeapLivenessWalker::Drain()
{
    while (!m_WorkStack.empty() && !m_OutOfRoom)
    {
        MonoObject* object = m_WorkStack.back();
        m_WorkStack.pop_back();
        // Dereferenced without a check: objects are pushed only after their layout was found, and
        // layouts are not added or removed during a walk.
        const Layout& layout = *LayoutOf(object);
        if (!layout.isArray)
        {
            WalkInPlace(reinterpret_cast<const uint8_t*>(object), layout);
            continue;
        }
        MonoArray* array = reinterpret_cast<MonoArray*>(object);
        const uintptr_t length = mono_array_length(array);
        if (layout.referenceElements)
        {
            for (uintptr_t i = 0; i < length; ++i)
            {
                AddObject(mono_array_get(array, MonoObject*, i));
                // Keep the stack short under large arrays.
                if ((i + 1) % kBatchSize == 0)
                    Drain();
            }
        }
        else if (layout.element != nullptr)
        {
            for (uintptr_t i = 0; i < length; ++i)
            {
                // The stride is the element size and the slots count from the element's start. For
                // elements of 16 bytes with a reference at 8, element 3 is read at 3 * 16 + 8 = 56
                // bytes into the array's data.
                WalkInPlace(reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(array, int(layout.elementSize), i)), *layout.element);
                if ((i + 1) % kBatchSize == 0)
                    Drain();
            }
        }
    }
}

// Hands over only what the current walk added, in batches from a stack buffer so that nothing is
// allocated. It also runs after a walk that ran out of room, so the callback can get a partial
// result.
void MonoHeapLivenessWalker::Report()
{
    MonoObject* batch[kBatchSize];
    int count = 0;
    for (size_t i = m_FirstIndex; i < m_AllObjects.size(); ++i)
    {
        batch[count++] = m_AllObjects[i];
        if (count == kBatchSize)
        {
            m_Callback(batch, count, m_UserData);
            count = 0;
        }
    }
    if (count > 0)
        m_Callback(batch, count, m_UserData);
}

bool MonoHeapLivenessWalker::BeginWalk()
{
    // The visited set is kept between walks of one walker, so objects found by an earlier walk are
    // neither reported nor followed again; this index marks where the new ones begin.
    m_FirstIndex = m_AllObjects.size();
    m_WorkStack.clear();
    if (IsWorldStoppedForCallingThread())
        return true;
    // Objects could move under the walk and be taken for others.
    ErrorString("The managed heap is walked only with the world stopped");
    return false;
}

// The root is a starting point, not a result: it is not entered as visited, and is reported only
// if something reachable refers back to it. In that case it is walked a second time, which the
// extra place in the lists allows for.
void MonoHeapLivenessWalker::WalkFromRoot(MonoObject* root)
{
    if (!BeginWalk() || root == nullptr)
        return;
    const Layout* layout = LayoutOf(root);
    if (layout != nullptr && layout->HasReferences())
    {
        Push(m_WorkStack, root);
        Drain();
    }
    Report();
}

void MonoHeapLivenessWalker::WalkFromStatics(const ManagedStaticRoots& statics)
{
    if (!BeginWalk())
        return;
    // The slots hold addresses of static fields, so the values are read now, with the world
    // stopped. Unlike a root, an object held directly by a static is itself reported.
    for (MonoObject** slot : statics.GetSlots())
        AddObject(*slot);
    Drain();
    Report();
}

namespace
{
// Packs the walker and the caller's body into the single pointer that RunWithWorldStopped passes
// on.
struct LivenessWalk
{
    MonoHeapLivenessWalker* walker;
    LivenessWalkBody body;
    void* bodyData;
};

// In the stopped world: the walker was made before it stopped.
void WalkOnce(void* userData)
{
    LivenessWalk& walk = *static_cast<LivenessWalk*>(userData);
    walk.body(*walk.walker, walk.bodyData);
}

// The room the last walk needed: the next starts with it.
size_t s_LastRoom = 0;
}

// Runs the body until one attempt has enough room and meets no unknown class. Each attempt starts
// over with an empty visited set, so the body must be repeatable and the callback must accept the
// same object more than once. Returns false only if the world could not be stopped.
bool RunLivenessWalk(ManagedClassLayouts& layouts, size_t capacityHint, MonoHeapLivenessWalker::ReportCallback callback,
    void* reportData, LivenessWalkBody body, void* bodyData)
{
    size_t room = capacityHint > s_LastRoom ? capacityHint : s_LastRoom;
    // Every walk that stops short adds a layout or doubles the room, and a heap has few classes;
    // the cap only guards against one that keeps making new classes between the walks.
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        // Constructed before the world stops and destroyed after it resumes, which keeps its
        // allocation and freeing outside the stop.
        MonoHeapLivenessWalker walker(layouts, room, callback, reportData);
        LivenessWalk walk = { &walker, body, bodyData };
        if (!RunWithWorldStopped(&WalkOnce, &walk))
            return false;
        if (walker.IsOutOfRoom())
        {
            room = walker.GetRoom() * 2;
            continue;
        }
        s_LastRoom = walker.GetRoom();
        if (walker.GetVTablesWithoutLayout().empty())
            return true;
        // Objects of an unknown class hide what lies behind them, so classes can surface one level
        // per attempt. For a root of class A leading to B and then C, all new, three attempts find
        // one class each and the fourth completes. The layouts belong to the caller, so later
        // walks profit from them.
        for (MonoVTable* vtable : walker.GetVTablesWithoutLayout())
            layouts.Add(vtable);
    }
    ErrorString("The managed heap kept meeting classes without a layout: the liveness walk stopped short");
    return true;
}

ManagedStaticRoots::ManagedStaticRoots() : m_Slots(kMemScriptManager) {}

namespace
{
// Reference offsets of a struct laid out in place (from the start of its value).
void GatherValueSlots(MonoClass* klass, dynamic_array<int>& offsets, int baseOffset, int depth)
{
    // Structs cannot contain themselves; the depth only guards against broken metadata.
    if (depth > 32)
        return;
    // Parents are not visited: a struct derives from ValueType, which has no instance fields.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if ((mono_field_get_flags(field) & (kFieldStatic | kFieldLiteral)) != 0)
            continue;
        MonoClass* valueClass = nullptr;
        const SlotKind kind = ClassifySlot(mono_field_get_type(field), &valueClass);
        // Here the header comes off at every level, so the base is always the start of the
        // enclosing value. With a 16-byte header, a nested struct at metadata offset 24 starts at
        // 8, and a reference at 24 inside it lands at 8 + 8 = 16.
        const int offset = baseOffset + int(mono_field_get_offset(field)) - kObjectHeaderSize;
        if (kind == kSlotReference)
            offsets.push_back(offset);
        else if (kind == kSlotInPlace && valueClass != klass)
            GatherValueSlots(valueClass, offsets, offset, depth + 1);
    }
}
}

// Collects addresses, not values, so it can run before the world is stopped and the walk still
// sees current contents. Without a manager or a domain the list ends up empty.
void ManagedStaticRoots::Gather()
{
    m_Slots.clear();
    MonoManager* manager = GetMonoManagerPtr();
    MonoDomain* domain = mono_domain_get();
    if (manager == nullptr || domain == nullptr)
        return;
    MonoImage* corlib = mono_get_corlib();
    dynamic_array<int> offsets(kMemTempAlloc);
    // Looking classes up by token and setting up their static storage take runtime locks.
    MonoRuntimeCallScope unsafeState;
    for (size_t index = 0; index < manager->GetAssemblyNames().size(); ++index)
    {
        MonoImage* image = manager->GetAssemblyImage(int(index));
        if (image == nullptr || image == corlib)
            continue;
        const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
        // Row 1 is the module's pseudo class.
        for (int row = 2; row <= rows; ++row)
        {
            // A token combines the table in its high byte with the row number: row 5 of the type
            // definitions is 0x02000005.
            MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | uint32_t(row));
            // An open generic definition has no static storage; that belongs to its closed
            // instances.
            if (klass == nullptr || IsOpenGenericClass(klass))
                continue;
            uint8_t* data = nullptr;
            bool triedData = false;
            void* iterator = nullptr;
            while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
            {
                const uint32_t flags = mono_field_get_flags(field);
                if ((flags & kFieldStatic) == 0 || (flags & kFieldLiteral) != 0)
                    continue;
                MonoClass* valueClass = nullptr;
                const SlotKind kind = ClassifySlot(mono_field_get_type(field), &valueClass);
                if (kind == kSlotNone)
                    continue;
                // Thread statics have no offset in the static area.
                if (mono_field_get_offset(field) == uint32_t(-1))
                    continue;
                // Storage is requested at the first field that needs it, so no vtable is created
                // here for a class whose statics are all plain numbers or strings.
                if (!triedData)
                {
                    triedData = true;
                    MonoVTable* vtable = mono_class_vtable(domain, klass);
                    data = vtable != nullptr ? static_cast<uint8_t*>(mono_vtable_get_static_field_data(vtable)) : nullptr;
                }
                // The storage is shared by all ordinary statics of the class, so without it the
                // remaining fields have no address either.
                if (data == nullptr)
                    break;
                uint8_t* address = data + mono_field_get_offset(field);
                if (kind == kSlotReference)
                {
                    m_Slots.push_back(reinterpret_cast<MonoObject**>(address));
                    continue;
                }
                // A struct static lies in the static area without a header. One at offset 32 with
                // a reference 8 bytes into its value yields the slot at data + 40.
                offsets.clear();
                GatherValueSlots(valueClass, offsets, 0, 0);
                for (int offset : offsets)
                    m_Slots.push_back(reinterpret_cast<MonoObject**>(address + offset));
            }
        }
    }
}

namespace
{
const int kScriptBehaviourClassID = 114;

// The roots one collection has queued and not walked yet.
struct QueuedManagedRoots
{
    // Identifies the collection the queue belongs to; hooks called with another collector leave
    // the queue alone.
    GenericSlowGarbageCollector* collector = nullptr;
    bool statics = false;
    ManagedStaticRoots staticSlots;
    // Managed wrappers are pinned, and so are the enumerators of running coroutines: their
    // addresses hold across collections.
    dynamic_array<MonoObject*> objects = dynamic_array<MonoObject*>(kMemScriptManager);
    // Kept for the collection's rounds: each round meets mostly the classes of the last. Not
    // kept longer, since a domain reload frees the vtables they are found by.
    ManagedClassLayouts* layouts = nullptr;
};
QueuedManagedRoots s_Queued;

void MarkReported(MonoObject** objects, int count, void* userData)
{
    GenericSlowGarbageCollector& collector = *static_cast<GenericSlowGarbageCollector*>(userData);
    for (int i = 0; i < count; ++i)
    {
        // An ID of 0 means there is no native object to mark.
        const int32_t instanceID = GetInstanceIDOfScriptingObject(objects[i]);
        if (instanceID != 0)
            collector.MarkInstanceID(instanceID);
    }
}

// One walker for everything queued: what the statics reach is not reported again for the
// behaviours.
void WalkQueuedRoots(MonoHeapLivenessWalker& walker, void*)
{
    // May run several times for one request, as RunLivenessWalk repeats its body, so the queue is
    // only read here and emptied by the caller afterwards.
    if (s_Queued.statics)
        walker.WalkFromStatics(s_Queued.staticSlots);
    for (MonoObject* root : s_Queued.objects)
        walker.WalkFromRoot(root);
}

void ClearQueued()
{
    s_Queued.statics = false;
    s_Queued.staticSlots = ManagedStaticRoots();
    s_Queued.objects.clear_dealloc();
    KESTO_DELETE(s_Queued.layouts, kMemScriptManager);
}

// A new collection starts with the statics queued.
void MarkFromStaticFields(GenericSlowGarbageCollector& collector)
{
    ClearQueued();
    s_Queued.collector = &collector;
    // The collector is already recorded, so behaviours can still be queued when the statics are
    // left out.
    if (GetScriptingManagerPtr() == nullptr || !IsScriptingThreadAttached())
        return;
    s_Queued.statics = true;
    s_Queued.staticSlots.Gather();
}

// Only queues; nothing is walked until MarkFromQueuedManagedRoots. The class check has to precede
// the cast, because objects of other kinds are passed in as well.
void MarkFromBehaviour(Object& object, GenericSlowGarbageCollector& collector)
{
    if (s_Queued.collector != &collector || !object.IsDerivedFrom(kScriptBehaviourClassID))
        return;
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
    if (MonoObject* instance = behaviour.GetInstance())
        s_Queued.objects.push_back(instance);
    // A coroutine's enumerator holds its captured locals, which may be the only references to some
    // objects, so each one is a root of its own.
    dynamic_array<Coroutine*> running;
    GetRunningCoroutines(behaviour, running);
    for (Coroutine* coroutine : running)
    {
        if (coroutine->m_CoroutineEnumerator != nullptr)
            s_Queued.objects.push_back(coroutine->m_CoroutineEnumerator);
    }
}

// Returns true if there was anything queued and empties the queue, so it can be called repeatedly,
// with newly marked behaviours queued in between, until it returns false.
bool MarkFromQueuedManagedRoots(GenericSlowGarbageCollector& collector)
{
    if (s_Queued.collector != &collector || (!s_Queued.statics && s_Queued.objects.empty()))
        return false;
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* engineObject = manager != nullptr ? manager->GetScriptingClassForClassID(0) : nullptr;
    if (engineObject != nullptr)
    {
        // Whether a class passes the filter is stored in its layout, so layouts made for another
        // filter class cannot be reused.
        if (s_Queued.layouts == nullptr || s_Queued.layouts->GetFilter() != engineObject)
        {
            KESTO_DELETE(s_Queued.layouts, kMemScriptManager);
            s_Queued.layouts = KESTO_NEW(ManagedClassLayouts, kMemScriptManager)(engineObject);
        }
        // The marks are made with the world stopped.
        collector.ReserveMarks();
        RunLivenessWalk(*s_Queued.layouts, collector.GetEntries().size(), &MarkReported, &collector, &WalkQueuedRoots, nullptr);
    }
    // Statics are walked in one round per collection; later rounds start only from behaviours
    // queued since. The object list keeps its memory for them.
    s_Queued.statics = false;
    s_Queued.objects.clear();
    return true;
}

// Releases the queue and layouts at the end of a collection, unless a different collector has
// taken over the queue meanwhile.
void ForgetCollection(GenericSlowGarbageCollector& collector)
{
    if (s_Queued.collector != &collector)
        return;
    ClearQueued();
    s_Queued.collector = nullptr;
}

bool s_SocketSecurityEnabled = false;

MonoBoolean Environment_get_SocketSecurityEnabled()
{
    return s_SocketSecurityEnabled ? 1 : 0;
}

MonoString* Environment_get_EmbeddingHostName()
{
    static const char* const kHostName = "mono";
    return CreateScriptingStringOrEmpty(kHostName);
}
}

// Fills the list with the active coroutines plus those waiting on them, directly or through
// others. Previous contents are dropped.
void GetRunningCoroutines(MonoBehaviour& behaviour, dynamic_array<Coroutine*>& running)
{
    running.clear();
    ForEachActiveCoroutine(behaviour, [](Coroutine* coroutine, void* list) {
        static_cast<dynamic_array<Coroutine*>*>(list)->push_back(coroutine);
    }, &running);
    // A waiting coroutine resumes when the one it waits for ends.
    std::unordered_set<Coroutine*> seen(running.begin(), running.end());
    // The list grows while it is scanned, so it is indexed and its size read again each time. If A
    // is active, B waits for A and C waits for B, the result is A, B, C; the seen set stops
    // repeats and cycles.
    for (size_t i = 0; i < running.size(); ++i)
    {
        Coroutine* waiter = running[i]->m_ContinueWhenFinished;
        if (waiter != nullptr && seen.insert(waiter).second)
            running.push_back(waiter);
    }
}

void InstallManagedHeapLivenessHooks()
{
    // Starts from the hooks already installed, so entries not set here keep their values.
    GarbageCollectorScriptingHooks hooks = GetGarbageCollectorScriptingHooks();
    hooks.markFromStaticFields = &MarkFromStaticFields;
    hooks.markFromBehaviour = &MarkFromBehaviour;
    hooks.markFromQueuedManagedRoots = &MarkFromQueuedManagedRoots;
    hooks.collectionEnded = &ForgetCollection;
    SetGarbageCollectorScriptingHooks(hooks);
}

void SetSocketSecurityEnabled(bool enabled) { s_SocketSecurityEnabled = enabled; }
bool GetSocketSecurityEnabled() { return s_SocketSecurityEnabled; }

bool RegisterScriptFieldRuntimeCalls()
{
    // The class library here declares neither; registering them is harmless.
    bool succeeded = RegisterInternalCall("System.Environment::get_SocketSecurityEnabled", (const void*)&Environment_get_SocketSecurityEnabled);
    // The call stands before the && so that the second registration is attempted even when the
    // first has failed.
    succeeded = RegisterInternalCall("System.Environment::get_EmbeddingHostName", (const void*)&Environment_get_EmbeddingHostName) && succeeded;
    InstallManagedHeapLivenessHooks();
    return succeeded;
}
