#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/ObjectCreationMode.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/MemoryLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class BinaryWriteTransfer;
class BinaryReadTransfer;
class RemapTransfer;
class TypeTreeTransfer;
struct EventEntry;
struct LocalSerializedObjectIdentifier;

typedef Object* ObjectFactoryFunction(MemoryLabel label, ObjectCreationMode mode);
typedef void ClassCallbackFunction();
typedef void ObjectEventCallback(void* userData, void* sender, int eventType);

enum { kClassCount = 221 };
enum { kNoClassID = -1 };

// Event types of the per-object event list.
enum ObjectEventType
{
    kDidBecomeVisibleEvent = 0,
    kDidBecomeInvisibleEvent = 1,
    kWillDestroyEvent = 2,
};

// One registered native class.
struct ClassInfo
{
    ClassInfo* base;
    ObjectFactoryFunction* factory;
    int classID;
    EngineString name;
    size_t size;
    bool isAbstract;
};

// The root of every engine object: identity (instance id and class id), the memory label it was
// allocated with, hide flags, the per-object event list and the managed wrapper binding.
class Object
{
public:
    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();

    virtual bool ReleaseDeviceResources() { return false; }
    // mode: 4 created or copied, 8 made active with its game object.
    virtual void AwakeAfterLoad(int mode) {}
    virtual void AwakeOnLoadingThread() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void ResetFromContext() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) {}
    virtual bool IsKeptOutOfDependencyWalk() const { return false; }
    virtual void SetHideFlags(int flags);
    virtual size_t GetRuntimeMemorySize() const { return 0; }
    virtual int GetInstanceClassID() const { return 0; }
    virtual bool HasPerObjectTypeTree() const { return false; }
    virtual void VirtualTransferWrite(BinaryWriteTransfer& transfer) {}
    virtual void VirtualTransferRead(BinaryReadTransfer& transfer) {}
    virtual void VirtualTransferRemap(RemapTransfer& transfer) {}
    virtual void VirtualTransferTypeTree(TypeTreeTransfer& transfer) {}

    // Object has no serialized fields of its own.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) {}

    static int GetClassIDStatic() { return 0; }
    static const char* GetClassStringStatic() { return "Object"; }
    static constexpr bool kIsAbstract = true;
    // The class's register-class function: registers Object (ClassID 0, no base, no factory).
    static void RegisterClassStatic();

    int32_t GetInstanceID() const { return m_InstanceID; }
    // The ClassID of the most derived class, written when the object got its id.
    int GetClassID() const { return int(m_Bits >> kClassIDShift); }
    MemoryLabel GetMemoryLabel() const { return MemoryLabel(m_Bits & kMemLabelMask); }
    int GetHideFlags() const { return int((m_Bits >> kHideFlagsShift) & 0xF); }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    bool GetTemporaryMark() const { return (m_Bits & kTemporaryMarkBit) != 0; }
    void SetTemporaryMark(bool mark) { m_Bits = mark ? (m_Bits | kTemporaryMarkBit) : (m_Bits & ~kTemporaryMarkBit); }
    bool IsDerivedFrom(int classID) const { return IsDerivedFromClassID(GetClassID(), classID); }
    template<class T>
    bool IsDerivedFrom() const { return IsDerivedFrom(T::GetClassIDStatic()); }
    const EngineString& GetClassName() const { return GetClassNameByID(GetClassID()); }
    // Instance size of the object's registered class (0 when unregistered).
    size_t GetClassInstanceSize() const;
    EventEntry* GetEventList() const { return m_EventList; }
    uint32_t GetScriptingGCHandle() const { return m_ScriptingGCHandle; }
    // Read without a lock by lookups on any thread; written under the object table's lock.
    void* GetCachedScriptingObject() const { return m_CachedScriptingObject.load(std::memory_order_acquire); }

    // Identity and the instance-id map.
    static Object* AllocateInstanceID(Object* object);
    static Object* AllocateInstanceIDNoLock(Object* object);
    static void RegisterInstanceID(Object* object);
    static void RegisterInstanceIDNoLock(Object* object);
    static void RegisterLoadedObjectNoLock(Object* object);
    static Object* FindByInstanceID(int32_t instanceID);
    static Object* FindByInstanceIDLocked(int32_t instanceID);
    // The objects of several ids (null where none) under one hold of the table's lock.
    static void FindByInstanceIDsLocked(const int32_t* instanceIDs, size_t count, Object** found);
    // How many objects have left the instance-id table so far: while it reads the same, every
    // object found earlier is still registered.
    static uint32_t GetRemovedObjectCount() { return s_RemovedObjectCount.load(std::memory_order_relaxed); }
    static Object* LoadByInstanceID(int32_t instanceID);
    static Object* FindOrLoadObjectThreaded(int32_t instanceID);
    static void ClearLoadedInstanceIDs(int32_t* instanceIDs, size_t count);
    static void LowerRunTimeInstanceIDCounter();
    // Sets the id of an object that has none yet (the persistent manager's objects); writes the
    // class id too. The object is not entered into the map.
    void SetInstanceID(int32_t instanceID);

    // Classes.
    static void RegisterClass(int classID, int baseClassID, const char* name, size_t size,
        ObjectFactoryFunction* factory, bool isAbstract);
    static ClassInfo* FindClassInfo(int classID);
    static void InitializeAllClasses();
    static void CallInitializeClasses();
    static void CallPostInitializeClasses();
    static void CleanupAllClasses();
    static bool IsDerivedFromClassID(int derivedClassID, int baseClassID);
    static bool IsClassRegistered(int classID);
    static int GetSuperClassID(int classID);
    static void FindAllDerivedClasses(int classID, dynamic_array<int>* result, bool onlyNonAbstract);
    static int FindAllDerivedObjects(int classID, dynamic_array<int32_t>* result, bool sorted);
    static int FindAllDerivedObjectPointers(int classID, dynamic_array<Object*>* result, bool sorted);
    // Number of objects in the instance-id map.
    static size_t GetLoadedObjectCount();
    static const EngineString& GetClassNameByID(int classID);
    static int GetClassIDByName(const EngineString& name);
    static int GetClassIDByName(const char* name);

    // Creation and destruction.
    static Object* CreateByClassID(int classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode);
    // Raises event 2 on the object's event list, frees the list and takes the object out of the map.
    static void PrepareForDelete(Object* object);

    void SetCachedScriptingObject(void* managedObject);
    void SetIsPersistent(bool persistent) { m_Bits = persistent ? (m_Bits | kPersistentBit) : (m_Bits & ~uint32_t(kPersistentBit)); }

    // The per-object event list (entries of the event manager), newest first.
    void AddEvent(ObjectEventCallback* callback, void* userData);
    void RemoveEvent(ObjectEventCallback* callback, void* userData);
    void InvokeEvent(int eventType);
    bool HasEvent(ObjectEventCallback* callback, const void* userData) const;

    static void StaticInitialize();
    static void StaticDestroy();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    static std::atomic<uint32_t> s_RemovedObjectCount;
    enum : uint32_t
    {
        kMemLabelMask = (1u << 14) - 1,
        kTemporaryMarkBit = 1u << 14,
        kHideFlagsShift = 15,
        kHideFlagsMask = 0xFu << kHideFlagsShift,
        kPersistentBit = 1u << 19,
        kClassIDShift = 20,
        kClassIDMask = 0xFFFu << kClassIDShift,
    };
    void SetClassIDFromInstance();
    void UnbindScriptingObject();

    int32_t m_InstanceID;
    uint32_t m_Bits;
    EventEntry* m_EventList;
    uint32_t m_ScriptingGCHandle;
    std::atomic<void*> m_CachedScriptingObject;
};

void RegisterClassCallbacks(int classID, ClassCallbackFunction* registerClass, ClassCallbackFunction* initialize,
    ClassCallbackFunction* postInitialize, ClassCallbackFunction* cleanup);

// Deletion: the persistent manager forgets the object, then event 2, map erase, destructor and
// free with the object's own label, all under the object-table lock.
void DestroySingleObject(Object* object);
void DestroyObjectByInstanceID(int32_t instanceID);
void DeleteObjectLocked(Object* object);
void DeleteObjectInternal(Object* object);
// Destructor and free only, for objects that are not in the map.
void DeleteObjectNoUnregister(Object* object);

void SetDisableImmediateDestruction(bool disable);
bool IsImmediateDestructionDisabled();

bool IsObjectAvailable(int32_t instanceID);
void InstanceIDToFileAndPathID(int32_t instanceID, LocalSerializedObjectIdentifier& identifier);
void FileAndPathIDToInstanceID(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID);

void LockObjectTable();
void UnlockObjectTable();

#include "Runtime/BaseClasses/ObjectDefines.h"
