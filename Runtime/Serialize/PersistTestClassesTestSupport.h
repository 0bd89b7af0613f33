#pragma once

// Small object classes for the serialization tests, registered under ClassIDs the engine does
// not use.

#include <atomic>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Threads/Thread.h"

// A value, a reference and a record of how it was awakened.
class PersistTestObject : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(PersistTestObject, Object, 7, false)
public:
    PersistTestObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) { s_Made.fetch_add(1); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Reference, "m_Reference");
    }

    void AwakeAfterLoad(int mode) override
    {
        m_AwakeModes.push_back(mode);
        m_AwokeOnMainThread = Thread::CurrentThreadIsMainThread();
        if (m_Value >= s_SlowAwakeFromValue)
            Thread::Sleep(0.001);
    }
    void AwakeOnLoadingThread() override { m_AwokeOnLoadingThread = !Thread::CurrentThreadIsMainThread(); }

    int32_t m_Value = 0;
    PPtr<Object> m_Reference;
    std::vector<int> m_AwakeModes;
    bool m_AwokeOnMainThread = false;
    bool m_AwokeOnLoadingThread = false;
    // Objects with at least this value take a millisecond in AwakeAfterLoad (main thread only).
    static int32_t s_SlowAwakeFromValue;
    // Every one made, registered or not.
    static std::atomic<int> s_Made;
};

// Reading it on a loading thread waits while the gate is closed.
class GatedTestObject : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(GatedTestObject, Object, 10, false)
public:
    GatedTestObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        if constexpr (TransferFunction::IsReading())
        {
            s_Entered.store(true);
            while (!s_Open.load())
                Thread::Sleep(0.001);
        }
        transfer.Transfer(m_Value, "m_Value");
    }

    int32_t m_Value = 0;
    static std::atomic<bool> s_Open;
    static std::atomic<bool> s_Entered;
};

// Links that the reference collector follows (0x40) and one it does not.
class LinkTestObject : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(LinkTestObject, Object, 14, false)
public:
    LinkTestObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        if (!transfer.IsIgnoringHierarchyLinks())
        {
            transfer.Transfer(m_Children, "m_Children", kStrongPPtrMetaFlag);
            transfer.Transfer(m_Father, "m_Father");
        }
        transfer.Transfer(m_Asset, "m_Asset");
    }

    float m_Value = 0;
    std::vector<PPtr<Object> > m_Children;
    PPtr<Object> m_Father;
    PPtr<Object> m_Asset;
};

// A class whose layout depends on the object (as script components' does).
class ScriptLikeTestObject : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(ScriptLikeTestObject, Object, 16, false)
public:
    ScriptLikeTestObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    bool HasPerObjectTypeTree() const override { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_First, "m_First");
        if (m_HasSecond)
            transfer.Transfer(m_Second, "m_Second");
    }

    int32_t m_First = 0;
    int32_t m_Second = 0;
    bool m_HasSecond = false;
};

enum
{
    kPersistTestClassID = 7,
    kGatedTestClassID = 10,
    kLinkTestClassID = 14,
    kScriptLikeTestClassID = 16,
    kAbstractTestClassID = 19,
};

// Registers the test classes (and ClassID 19 as an abstract class) once per process.
void EnsurePersistTestClassesRegistered();

// Creates a registered object of a test class.
template<class T>
T* NewTestObject()
{
    EnsurePersistTestClassesRegistered();
    return static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
}
