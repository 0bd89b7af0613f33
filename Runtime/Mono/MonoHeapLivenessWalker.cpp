#include "Runtime/Mono/MonoHeapLivenessWalker.h"

#include <cstdio>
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
#include "Runtime/Mono/MonoScriptFieldTransfer.h"
#include "Runtime/Mono/MonoStoppedWorld.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

// Exported by the runtime though missing from its installed headers: the start of a class's
// static storage in the current domain, which never moves.
extern "C" void* mono_vtable_get_static_field_data(MonoVTable* vtable);

namespace
{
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

MonoObject* ReadReference(const uint8_t* address)
{
    MonoObject* object;
    memcpy(&object, address, sizeof(object));
    return object;
}

enum SlotKind
{
    kSlotNone,
    kSlotReference,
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
        [[fallthrough]];
    case kTypeValueType:
    {
        // A struct laid out in place: its class is set up with its container's layout.
        MonoClass* klass = mono_class_from_mono_type(type);
        if (klass == nullptr)
            return kSlotNone;
        if (!mono_class_is_valuetype(klass))
            return kSlotReference;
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

struct MonoHeapLivenessWalker::ClassInfo
{
    // Reference offsets from the object start (for value types: from the value start).
    dynamic_array<FieldSlot> slots;
    bool passesFilter = false;
    bool isArray = false;
    // Arrays: elements are references, or values with references of their own.
    bool referenceElements = false;
    ClassInfo* elementInfo = nullptr;
    size_t elementSize = 0;
    bool HasReferences() const { return !slots.empty() || referenceElements || elementInfo != nullptr; }
};

struct MonoHeapLivenessWalker::ClassTable
{
    std::unordered_map<MonoClass*, ClassInfo*> classes;
    // Value classes walked in place, laid out without the header.
    std::unordered_map<MonoClass*, ClassInfo*> values;
    ~ClassTable()
    {
        for (auto& entry : classes)
            KESTO_DELETE(entry.second, kMemScriptManager);
        for (auto& entry : values)
            KESTO_DELETE(entry.second, kMemScriptManager);
    }
};

MonoHeapLivenessWalker::MonoHeapLivenessWalker(MonoClass* filter, size_t capacityHint, ReportCallback callback, void* userData)
    : m_Filter(filter), m_Callback(callback), m_UserData(userData), m_FirstIndex(0),
      m_Visited(nullptr), m_VisitedCapacity(0), m_VisitedCount(0),
      m_Classes(KESTO_NEW(ClassTable, kMemScriptManager)()), m_RecentClass{ nullptr, nullptr }, m_RecentInfo{ nullptr, nullptr }
{
    const size_t hint = capacityHint > 1000 ? capacityHint : 1000;
    m_AllObjects.reserve(hint * 4);
    m_WorkStack.reserve(hint);
    size_t capacity = 1024;
    while (capacity < hint * 2)
        capacity *= 2;
    m_VisitedCapacity = capacity;
    m_Visited = static_cast<MonoObject**>(KESTO_MALLOC(kMemScriptManager, capacity * sizeof(MonoObject*)));
    memset(m_Visited, 0, capacity * sizeof(MonoObject*));
}

MonoHeapLivenessWalker::~MonoHeapLivenessWalker()
{
    KESTO_FREE(kMemScriptManager, m_Visited);
    KESTO_DELETE(m_Classes, kMemScriptManager);
}

bool MonoHeapLivenessWalker::InsertVisited(MonoObject* object)
{
    if ((m_VisitedCount + 1) * 2 > m_VisitedCapacity)
        GrowVisited();
    size_t mask = m_VisitedCapacity - 1;
    size_t index = (reinterpret_cast<uintptr_t>(object) >> 3) * 0x9E3779B97F4A7C15ull >> 20 & mask;
    while (m_Visited[index] != nullptr)
    {
        if (m_Visited[index] == object)
            return false;
        index = (index + 1) & mask;
    }
    m_Visited[index] = object;
    ++m_VisitedCount;
    return true;
}

void MonoHeapLivenessWalker::GrowVisited()
{
    MonoObject** old = m_Visited;
    const size_t oldCapacity = m_VisitedCapacity;
    m_VisitedCapacity *= 2;
    m_Visited = static_cast<MonoObject**>(KESTO_MALLOC(kMemScriptManager, m_VisitedCapacity * sizeof(MonoObject*)));
    memset(m_Visited, 0, m_VisitedCapacity * sizeof(MonoObject*));
    m_VisitedCount = 0;
    for (size_t i = 0; i < oldCapacity; ++i)
    {
        if (old[i] != nullptr)
            InsertVisited(old[i]);
    }
    KESTO_FREE(kMemScriptManager, old);
}

bool MonoHeapLivenessWalker::PassesFilter(MonoClass* klass)
{
    return m_Filter == nullptr || klass == m_Filter || mono_class_is_subclass_of(klass, m_Filter, false);
}

void MonoHeapLivenessWalker::BuildFieldSlots(MonoClass* klass, dynamic_array<FieldSlot>& slots, int baseOffset)
{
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
            if (kind == kSlotReference)
                slots.push_back(FieldSlot{ offset });
            else if (kind == kSlotInPlace && valueClass != klass)
                BuildFieldSlots(valueClass, slots, offset - kObjectHeaderSize);
        }
    }
}

MonoHeapLivenessWalker::ClassInfo& MonoHeapLivenessWalker::GetClassInfo(MonoClass* klass)
{
    if (klass == m_RecentClass[0])
        return *m_RecentInfo[0];
    if (klass == m_RecentClass[1])
    {
        std::swap(m_RecentClass[0], m_RecentClass[1]);
        std::swap(m_RecentInfo[0], m_RecentInfo[1]);
        return *m_RecentInfo[0];
    }
    auto found = m_Classes->classes.find(klass);
    if (found != m_Classes->classes.end())
    {
        m_RecentClass[1] = m_RecentClass[0];
        m_RecentInfo[1] = m_RecentInfo[0];
        m_RecentClass[0] = klass;
        m_RecentInfo[0] = found->second;
        return *found->second;
    }
    ClassInfo* info = KESTO_NEW(ClassInfo, kMemScriptManager)();
    m_Classes->classes[klass] = info;
    info->passesFilter = PassesFilter(klass);
    if (mono_class_get_rank(klass) > 0)
    {
        info->isArray = true;
        MonoClass* element = mono_class_get_element_class(klass);
        if (!mono_class_is_valuetype(element))
        {
            info->referenceElements = true;
        }
        else if (!mono_class_is_enum(element))
        {
            auto value = m_Classes->values.find(element);
            ClassInfo* elementInfo = nullptr;
            if (value != m_Classes->values.end())
            {
                elementInfo = value->second;
            }
            else
            {
                elementInfo = KESTO_NEW(ClassInfo, kMemScriptManager)();
                BuildFieldSlots(element, elementInfo->slots, -kObjectHeaderSize);
                m_Classes->values[element] = elementInfo;
            }
            if (!elementInfo->slots.empty())
            {
                info->elementInfo = elementInfo;
                info->elementSize = size_t(mono_class_array_element_size(element));
            }
        }
    }
    else if (!mono_class_is_valuetype(klass))
    {
        BuildFieldSlots(klass, info->slots, 0);
    }
    return *info;
}

void MonoHeapLivenessWalker::AddObject(MonoObject* object)
{
    if (object == nullptr)
        return;
    if (!InsertVisited(object))
        return;
    ClassInfo& info = GetClassInfo(mono_object_get_class(object));
    if (!info.HasReferences())
    {
        if (info.passesFilter)
            m_AllObjects.push_back(object);
        return;
    }
    m_AllObjects.push_back(object);
    m_WorkStack.push_back(object);
}

void MonoHeapLivenessWalker::WalkInPlace(const uint8_t* address, const ClassInfo& info)
{
    for (const FieldSlot& slot : info.slots)
        AddObject(ReadReference(address + slot.offset));
}

void MonoHeapLivenessWalker::Drain()
{
    while (!m_WorkStack.empty())
    {
        MonoObject* object = m_WorkStack.back();
        m_WorkStack.pop_back();
        ClassInfo& info = GetClassInfo(mono_object_get_class(object));
        if (!info.isArray)
        {
            WalkInPlace(reinterpret_cast<const uint8_t*>(object), info);
            continue;
        }
        MonoArray* array = reinterpret_cast<MonoArray*>(object);
        const uintptr_t length = mono_array_length(array);
        if (info.referenceElements)
        {
            for (uintptr_t i = 0; i < length; ++i)
            {
                AddObject(mono_array_get(array, MonoObject*, i));
                // Keep the stack short under large arrays.
                if ((i + 1) % kBatchSize == 0)
                    Drain();
            }
        }
        else if (info.elementInfo != nullptr)
        {
            for (uintptr_t i = 0; i < length; ++i)
            {
                WalkInPlace(reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(array, int(info.elementSize), i)), *info.elementInfo);
                if ((i + 1) % kBatchSize == 0)
                    Drain();
            }
        }
    }
}

void MonoHeapLivenessWalker::Report()
{
    MonoObject* batch[kBatchSize];
    int count = 0;
    for (size_t i = m_FirstIndex; i < m_AllObjects.size(); ++i)
    {
        MonoObject* object = m_AllObjects[i];
        if (!GetClassInfo(mono_object_get_class(object)).passesFilter)
            continue;
        batch[count++] = object;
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
    m_FirstIndex = m_AllObjects.size();
    m_WorkStack.clear();
    if (IsWorldStoppedForCallingThread())
        return true;
    // Objects could move under the walk and be taken for others.
    ErrorString("The managed heap is walked only with the world stopped");
    return false;
}

void MonoHeapLivenessWalker::WalkFromRoot(MonoObject* root)
{
    if (!BeginWalk() || root == nullptr)
        return;
    ClassInfo& info = GetClassInfo(mono_object_get_class(root));
    if (info.HasReferences())
    {
        m_WorkStack.push_back(root);
        Drain();
    }
    Report();
}

void MonoHeapLivenessWalker::WalkFromStatics(const ManagedStaticRoots& statics)
{
    if (!BeginWalk())
        return;
    for (MonoObject** slot : statics.GetSlots())
        AddObject(*slot);
    Drain();
    Report();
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
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if ((mono_field_get_flags(field) & (kFieldStatic | kFieldLiteral)) != 0)
            continue;
        MonoClass* valueClass = nullptr;
        const SlotKind kind = ClassifySlot(mono_field_get_type(field), &valueClass);
        const int offset = baseOffset + int(mono_field_get_offset(field)) - kObjectHeaderSize;
        if (kind == kSlotReference)
            offsets.push_back(offset);
        else if (kind == kSlotInPlace && valueClass != klass)
            GatherValueSlots(valueClass, offsets, offset, depth + 1);
    }
}
}

void ManagedStaticRoots::Gather()
{
    m_Slots.clear();
    MonoManager* manager = GetMonoManagerPtr();
    MonoDomain* domain = mono_domain_get();
    if (manager == nullptr || domain == nullptr)
        return;
    MonoImage* corlib = mono_get_corlib();
    dynamic_array<int> offsets(kMemTempAlloc);
    for (size_t index = 0; index < manager->GetAssemblyNames().size(); ++index)
    {
        MonoImage* image = manager->GetAssemblyImage(int(index));
        if (image == nullptr || image == corlib)
            continue;
        const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
        // Row 1 is the module's pseudo class.
        for (int row = 2; row <= rows; ++row)
        {
            MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | uint32_t(row));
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
                if (!triedData)
                {
                    triedData = true;
                    MonoVTable* vtable = mono_class_vtable(domain, klass);
                    data = vtable != nullptr ? static_cast<uint8_t*>(mono_vtable_get_static_field_data(vtable)) : nullptr;
                }
                if (data == nullptr)
                    break;
                uint8_t* address = data + mono_field_get_offset(field);
                if (kind == kSlotReference)
                {
                    m_Slots.push_back(reinterpret_cast<MonoObject**>(address));
                    continue;
                }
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
    GenericSlowGarbageCollector* collector = nullptr;
    bool statics = false;
    ManagedStaticRoots staticSlots;
    // Managed wrappers are pinned, and so are the enumerators of running coroutines: their
    // addresses hold across collections.
    dynamic_array<MonoObject*> objects{ kMemScriptManager };
};
QueuedManagedRoots s_Queued;

void MarkReported(MonoObject** objects, int count, void* userData)
{
    GenericSlowGarbageCollector& collector = *static_cast<GenericSlowGarbageCollector*>(userData);
    for (int i = 0; i < count; ++i)
    {
        const int32_t instanceID = GetInstanceIDOfScriptingObject(objects[i]);
        if (instanceID != 0)
            collector.MarkInstanceID(instanceID);
    }
}

struct StoppedWalk
{
    MonoClass* engineObject;
    size_t capacityHint;
};

// One walker for everything queued: what the statics reach is not reported again for the
// behaviours.
void WalkQueuedRoots(void* userData)
{
    const StoppedWalk& walk = *static_cast<StoppedWalk*>(userData);
    MonoHeapLivenessWalker walker(walk.engineObject, walk.capacityHint, &MarkReported, s_Queued.collector);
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
}

// A new collection starts with the statics queued.
void MarkFromStaticFields(GenericSlowGarbageCollector& collector)
{
    ClearQueued();
    s_Queued.collector = &collector;
    if (GetScriptingManagerPtr() == nullptr || !IsScriptingThreadAttached())
        return;
    s_Queued.statics = true;
    s_Queued.staticSlots.Gather();
}

void MarkFromBehaviour(Object& object, GenericSlowGarbageCollector& collector)
{
    if (s_Queued.collector != &collector || !object.IsDerivedFrom(kScriptBehaviourClassID))
        return;
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
    if (MonoObject* instance = behaviour.GetInstance())
        s_Queued.objects.push_back(instance);
    dynamic_array<Coroutine*> running;
    GetRunningCoroutines(behaviour, running);
    for (Coroutine* coroutine : running)
    {
        if (coroutine->m_CoroutineEnumerator != nullptr)
            s_Queued.objects.push_back(coroutine->m_CoroutineEnumerator);
    }
}

bool MarkFromQueuedManagedRoots(GenericSlowGarbageCollector& collector)
{
    if (s_Queued.collector != &collector || (!s_Queued.statics && s_Queued.objects.empty()))
        return false;
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* engineObject = manager != nullptr ? manager->GetScriptingClassForClassID(0) : nullptr;
    StoppedWalk walk = { engineObject, collector.GetEntries().size() };
    if (engineObject != nullptr)
        RunWithWorldStopped(&WalkQueuedRoots, &walk);
    s_Queued.statics = false;
    s_Queued.objects.clear();
    return true;
}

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

void GetRunningCoroutines(MonoBehaviour& behaviour, dynamic_array<Coroutine*>& running)
{
    running.clear();
    ForEachActiveCoroutine(behaviour, [](Coroutine* coroutine, void* list) {
        static_cast<dynamic_array<Coroutine*>*>(list)->push_back(coroutine);
    }, &running);
    // A waiting coroutine resumes when the one it waits for ends.
    std::unordered_set<Coroutine*> seen(running.begin(), running.end());
    for (size_t i = 0; i < running.size(); ++i)
    {
        Coroutine* waiter = running[i]->m_ContinueWhenFinished;
        if (waiter != nullptr && seen.insert(waiter).second)
            running.push_back(waiter);
    }
}

void InstallManagedHeapLivenessHooks()
{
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
    succeeded = RegisterInternalCall("System.Environment::get_EmbeddingHostName", (const void*)&Environment_get_EmbeddingHostName) && succeeded;
    InstallManagedHeapLivenessHooks();
    return succeeded;
}
