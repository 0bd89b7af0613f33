/*
 * Walks an object's fields through the same Transfer interface as the stream visitors, but touches
 * no stream. Transfer descends only into types whose traits say they may contain a PPtr, gathering
 * meta flags on the way. At a PPtr, MapPPtrInstanceID hands the id and the combined flags to the
 * functor. The functor has to be set beforehand, or the walk changes nothing.
 */
#pragma once

#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Utilities/dynamic_array.h"

// Visits every PPtr of an object and passes its instance id through a GenerateIDFunctor,
// storing the answer back when write-back is on. Plain data is not visited.
class RemapTransfer
{
public:
    RemapTransfer(int transferFlags, bool writeBack);

    // Both are false, so code that branches on reading or writing takes neither road here.
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return true; }
    static constexpr bool IsTypeTreeTransfer() { return false; }
    bool ChangesData() const { return m_WriteBack; }
    int GetFlags() const { return m_Flags; }
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }
    bool IsIgnoringHierarchyLinks() const { return (m_Flags & kIgnoreHierarchyLinks) != 0; }

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_GenerateIDFunctor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_GenerateIDFunctor; }
    bool IsWritingBack() const { return m_WriteBack; }

    // Each push needs its own pop, or the flags of one field leak into the fields visited after
    // it.
    void PushMetaFlag(int flags);
    void PopMetaFlag();
    int GetMetaFlags() const { return m_CachedMetaFlags; }

    // The PPtr step: the functor's answer for the id, stored back with write-back on.
    void MapPPtrInstanceID(int32_t& instanceID)
    {
        if (m_GenerateIDFunctor == nullptr)
            return;
        // The functor is called even with write-back off, so a walk can gather ids without
        // altering the object.
        int32_t mapped = m_GenerateIDFunctor->MapInstanceID(instanceID, m_CachedMetaFlags);
        if (m_WriteBack)
            instanceID = mapped;
    }

    // Versions and alignment concern stored bytes, so there is nothing to do for them here.
    void SetVersion(int) {}
    void Align() {}

    template<class T>
    void Transfer(T& data, const char* name, int metaFlags = 0)
    {
        // Decided at compile time: for a type without PPtrs the whole body drops out, and its
        // traits need not support this visitor.
        if constexpr (SerializeTraits<T>::kMayContainPPtr)
        {
            // Zero flags would not change the combined value, so the stack is left alone; the test
            // after the transfer must be the same to keep push and pop paired.
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, int metaFlags = 0) { Transfer(data, name, metaFlags); }

    template<class T>
    void TransferBasicData(T&) {}

    template<class Container>
    void TransferSTLStyleArray(Container& data, int metaFlags = 0)
    {
        typedef typename Container::value_type Element;
        // An array of plain integers is skipped whole, without a loop over its elements.
        if constexpr (SerializeTraits<Element>::kMayContainPPtr)
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            // Visits the elements in place, so mapped ids land in the container. The array's flags
            // were pushed once above, hence the 0 for each element.
            for (typename Container::iterator i = data.begin(); i != data.end(); ++i)
                Transfer(*i, "data", 0);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    void TransferTypelessSize(int32_t&, const char* = "Array", int = 0) {}
    void TransferTypelessBytes(int32_t, const void*, int = 0) {}

private:
    // Not owned: it must stay alive for as long as the transfer is used.
    GenerateIDFunctor* m_GenerateIDFunctor;
    dynamic_array<int32_t> m_MetaFlagStack;
    // Equals the top of m_MetaFlagStack; PushMetaFlag and PopMetaFlag update both together.
    int m_CachedMetaFlags;
    int m_Flags;
    bool m_WriteBack;
};
