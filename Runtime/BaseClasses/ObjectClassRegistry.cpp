// The class registry: callbacks of every class, the ClassInfo table, names and the
// derivation bits. Written during start-up on the main thread, read without locks afterwards.
#include <cstdio>
#include <cstring>
#include <map>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    struct ClassCallbacks
    {
        ClassCallbackFunction* registerClass;
        ClassCallbackFunction* initialize;
        ClassCallbackFunction* postInitialize;
        ClassCallbackFunction* cleanup;
    };
    typedef dynamic_array<ClassCallbacks> ClassCallbackTable;

    struct CStringLess
    {
        bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
    };
    typedef std::map<int, ClassInfo, std::less<int>, stl_allocator<std::pair<const int, ClassInfo> > > ClassInfoMap;
    typedef std::map<const char*, int, CStringLess, stl_allocator<std::pair<const char* const, int> > > ClassNameMap;

    ClassCallbackTable* s_Callbacks = nullptr;

    ClassInfoMap& ClassInfos()
    {
        static ClassInfoMap* s_Map = KESTO_NEW(ClassInfoMap, kMemBaseObject)(std::less<int>(),
            stl_allocator<std::pair<const int, ClassInfo> >(kMemBaseObject));
        return *s_Map;
    }

    ClassNameMap& ClassNames()
    {
        static ClassNameMap* s_Map = KESTO_NEW(ClassNameMap, kMemBaseObject)(CStringLess(),
            stl_allocator<std::pair<const char* const, int> >(kMemBaseObject));
        return *s_Map;
    }

    // The infos by ClassID, beside the map that holds them: creating an object finds its class
    // without a search.
    ClassInfo* s_InfoByID[kClassCount];

    uint32_t s_RegisteredBits[(kClassCount + 31) / 32];
    uint32_t s_DerivedBits[(kClassCount * kClassCount + 31) / 32];

    bool TestBit(const uint32_t* bits, size_t index) { return (bits[index >> 5] >> (index & 31)) & 1; }
    void SetBit(uint32_t* bits, size_t index) { bits[index >> 5] |= 1u << (index & 31); }

    const EngineString& EmptyClassName()
    {
        static EngineString s_Empty;
        return s_Empty;
    }
}

void RegisterClassCallbacks(int classID, ClassCallbackFunction* registerClass, ClassCallbackFunction* initialize,
    ClassCallbackFunction* postInitialize, ClassCallbackFunction* cleanup)
{
    if (classID < 0)
        return;
    if (s_Callbacks == nullptr)
        s_Callbacks = KESTO_NEW(ClassCallbackTable, kMemBaseObject)(kMemPermanent);
    if (s_Callbacks->size() < size_t(classID) + 1)
    {
        ClassCallbacks none = { nullptr, nullptr, nullptr, nullptr };
        s_Callbacks->resize_initialized(size_t(classID) + 1, none);
        if (s_Callbacks->size() < size_t(classID) + 1)
            return;
    }
    ClassCallbacks& entry = (*s_Callbacks)[classID];
    if (entry.registerClass || entry.initialize || entry.postInitialize || entry.cleanup)
    {
        char message[128];
        snprintf(message, sizeof(message), "ClassID: %d is already registered. ClassID's have to be unique", classID);
        ErrorString(message);
    }
    entry.registerClass = registerClass;
    entry.initialize = initialize;
    entry.postInitialize = postInitialize;
    entry.cleanup = cleanup;
}

// Forgets every registered class and class callback: the registry as before start-up. Test
// programs call it between test suites, so that each suite's classes are its own.
void ForgetRegisteredClasses()
{
    // The name map keys on characters the infos own: it goes first.
    ClassNames().clear();
    memset(s_InfoByID, 0, sizeof(s_InfoByID));
    ClassInfos().clear();
    if (s_Callbacks != nullptr)
        s_Callbacks->clear();
    memset(s_RegisteredBits, 0, sizeof(s_RegisteredBits));
    memset(s_DerivedBits, 0, sizeof(s_DerivedBits));
}

void Object::RegisterClassStatic()
{
    RegisterClass(0, kNoClassID, "Object", sizeof(Object), nullptr, true);
}

void Object::RegisterClass(int classID, int baseClassID, const char* name, size_t size, ObjectFactoryFunction* factory, bool isAbstract)
{
    if (classID < 0 || classID >= kClassCount)
    {
        char message[160];
        snprintf(message, sizeof(message), "ClassID: %d is outside the class table and cannot be registered", classID);
        ErrorString(message);
        return;
    }
    ClassInfoMap& infos = ClassInfos();
    if (infos.find(classID) != infos.end())
        return;
    ClassInfo info;
    info.base = FindClassInfo(baseClassID);
    info.factory = factory;
    info.classID = classID;
    info.name = name ? name : "";
    info.size = size;
    info.isAbstract = isAbstract;
    ClassInfo& stored = infos.insert(std::make_pair(classID, info)).first->second;
    s_InfoByID[classID] = &stored;
    // The name map keys on the characters stored in the ClassInfo.
    ClassNames().insert(std::make_pair(stored.name.c_str(), classID));
}

ClassInfo* Object::FindClassInfo(int classID)
{
    // Only ClassIDs inside the class table are ever registered.
    return classID >= 0 && classID < kClassCount ? s_InfoByID[classID] : nullptr;
}

void Object::InitializeAllClasses()
{
    for (size_t i = 0; s_Callbacks != nullptr && i < s_Callbacks->size(); ++i)
        if ((*s_Callbacks)[i].registerClass)
            (*s_Callbacks)[i].registerClass();

    memset(s_RegisteredBits, 0, sizeof(s_RegisteredBits));
    memset(s_DerivedBits, 0, sizeof(s_DerivedBits));
    for (int i = 0; i < kClassCount; ++i)
    {
        ClassInfo* derived = FindClassInfo(i);
        if (derived == nullptr)
            continue;
        SetBit(s_RegisteredBits, size_t(i));
        for (ClassInfo* base = derived; base != nullptr; base = base->base)
            if (base->classID >= 0 && base->classID < kClassCount)
                SetBit(s_DerivedBits, size_t(base->classID) + size_t(kClassCount) * size_t(i));
    }
}

void Object::CallInitializeClasses()
{
    for (size_t i = 0; s_Callbacks != nullptr && i < s_Callbacks->size(); ++i)
        if ((*s_Callbacks)[i].initialize)
            (*s_Callbacks)[i].initialize();
}

void Object::CallPostInitializeClasses()
{
    for (size_t i = 0; s_Callbacks != nullptr && i < s_Callbacks->size(); ++i)
        if ((*s_Callbacks)[i].postInitialize)
            (*s_Callbacks)[i].postInitialize();
}

void Object::CleanupAllClasses()
{
    for (size_t i = 0; s_Callbacks != nullptr && i < s_Callbacks->size(); ++i)
        if ((*s_Callbacks)[i].cleanup)
            (*s_Callbacks)[i].cleanup();
    KESTO_DELETE(s_Callbacks, kMemBaseObject);
}

bool Object::IsDerivedFromClassID(int derivedClassID, int baseClassID)
{
    if (uint32_t(derivedClassID) >= uint32_t(kClassCount) || uint32_t(baseClassID) >= uint32_t(kClassCount))
        return false;
    return TestBit(s_DerivedBits, size_t(baseClassID) + size_t(kClassCount) * size_t(derivedClassID));
}

bool Object::IsClassRegistered(int classID)
{
    return uint32_t(classID) < uint32_t(kClassCount) && TestBit(s_RegisteredBits, size_t(classID));
}

int Object::GetSuperClassID(int classID)
{
    ClassInfo* info = FindClassInfo(classID);
    if (info == nullptr || info->base == nullptr)
        return 0;
    return info->base->classID;
}

void Object::FindAllDerivedClasses(int classID, dynamic_array<int>* result, bool onlyNonAbstract)
{
    if (result == nullptr)
        return;
    for (int i = 0; i < kClassCount; ++i)
    {
        if (!IsClassRegistered(i) || !IsDerivedFromClassID(i, classID))
            continue;
        if (onlyNonAbstract)
        {
            ClassInfo* info = FindClassInfo(i);
            if (info == nullptr || info->isAbstract)
                continue;
        }
        result->push_back(i);
    }
}

const EngineString& Object::GetClassNameByID(int classID)
{
    ClassInfo* info = FindClassInfo(classID);
    return info ? info->name : EmptyClassName();
}

int Object::GetClassIDByName(const char* name)
{
    if (name == nullptr)
        return kNoClassID;
    ClassNameMap& names = ClassNames();
    ClassNameMap::iterator found = names.find(name);
    return found == names.end() ? kNoClassID : found->second;
}

int Object::GetClassIDByName(const EngineString& name)
{
    return GetClassIDByName(name.c_str());
}
