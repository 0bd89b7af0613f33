#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/LocalSerializedObjectIdentifier.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Utilities/EngineString.h"

// Reads or writes a persistent reference held as an instance id. In files (transfer flag 0x1)
// the stream holds (file ID, path ID) relative to the file; otherwise the id itself and 0.
// The remap visitor passes the id through its functor.
template<class TransferFunction>
inline void TransferPPtrInstanceID(int32_t& instanceID, TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.MapPPtrInstanceID(instanceID);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        LocalSerializedObjectIdentifier identifier;
        transfer.TransferWithTypeString(identifier.localSerializedFileIndex, "m_FileID", "SInt32", kHideInEditorMetaFlag);
        transfer.TransferWithTypeString(identifier.localIdentifierInFile, "m_PathID", "SInt32", kHideInEditorMetaFlag);
        if (transfer.NeedsInstanceIDRemapping())
            FileAndPathIDToInstanceID(identifier, instanceID);
        else
            instanceID = identifier.localSerializedFileIndex;
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        LocalSerializedObjectIdentifier identifier;
        if (transfer.NeedsInstanceIDRemapping())
            InstanceIDToFileAndPathID(instanceID, identifier);
        else
            identifier.localSerializedFileIndex = instanceID;
        transfer.TransferWithTypeString(identifier.localSerializedFileIndex, "m_FileID", "SInt32", kHideInEditorMetaFlag);
        transfer.TransferWithTypeString(identifier.localIdentifierInFile, "m_PathID", "SInt32", kHideInEditorMetaFlag);
    }
    else
    {
        int32_t fileID = 0;
        int32_t pathID = 0;
        transfer.TransferWithTypeString(fileID, "m_FileID", "SInt32", kHideInEditorMetaFlag);
        transfer.TransferWithTypeString(pathID, "m_PathID", "SInt32", kHideInEditorMetaFlag);
    }
}

// A persistent reference to an object of class T (or derived), held as an instance id and
// resolved on use: the live object, else one loaded through the persistent manager.
template<class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}
    explicit PPtr(int32_t instanceID, int) : m_InstanceID(instanceID) {}

    static PPtr FromInstanceID(int32_t instanceID) { return PPtr(instanceID, 0); }

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // The object, or null when it cannot be had or is not a T.
    T* Get() const
    {
        if (m_InstanceID == 0)
            return nullptr;
        Object* object = Object::FindByInstanceID(m_InstanceID);
        if (object == nullptr)
            object = Object::LoadByInstanceID(m_InstanceID);
        if (object == nullptr || !object->IsDerivedFrom(T::GetClassIDStatic()))
            return nullptr;
        return static_cast<T*>(object);
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

    static const char* GetTypeString()
    {
        static const EngineString s_TypeString = EngineString("PPtr<") + T::GetClassStringStatic() + ">";
        return s_TypeString.c_str();
    }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferPPtrInstanceID(m_InstanceID, transfer); }

private:
    int32_t m_InstanceID;
};
