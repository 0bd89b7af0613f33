#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"

// Builds a TypeTree from a class's transfer function: one node per field.
class TypeTreeTransfer
{
public:
    TypeTreeTransfer(TypeTree& tree, int transferFlags, void* objectBase, size_t objectSize);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return true; }
    static constexpr bool ChangesData() { return false; }
    int GetFlags() const { return m_Flags; }
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }
    bool IsIgnoringHierarchyLinks() const { return (m_Flags & kIgnoreHierarchyLinks) != 0; }

    void BeginField(const char* name, const char* typeName, void* fieldAddress, int metaFlags);
    void EndField();
    void BeginArrayField(const char* name, const char* typeName, void* sizeAddress, int metaFlags);
    void EndArrayField();
    void SetVersion(int version);
    void Align();

    void TransferTypelessSize(int32_t& size, const char* name, int metaFlags = 0);
    void TransferTypelessBytes(int32_t size, void* data, int metaFlags = 0) {}

    template<class T>
    void Transfer(T& data, const char* name, int metaFlags = 0)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(&data), metaFlags);
    }

    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, int metaFlags = 0)
    {
        BeginField(name, typeName, &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }

    template<class T>
    void TransferBasicData(T& data)
    {
        m_ActiveFather->m_ByteSize = int32_t(sizeof(T));
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data, int metaFlags = 0)
    {
        typedef typename Container::value_type Element;
        int32_t size = int32_t(data.size());
        BeginArrayField("Array", "Array", &size, metaFlags);
        Element element = Element();
        Transfer(element, "data", 0);
        // The element was a temporary: its nodes keep no address.
        ForgetFieldAddresses(m_ActiveFather->m_Children.back());
        EndArrayField();
    }

    // An opaque slot the object being transferred may fill for the duration of its transfer
    // (an asset hands its runtime allocator to the transfers of its records through it).
    void SetUserAllocator(void* allocator) { m_UserAllocator = allocator; }
    void* GetUserAllocator() const { return m_UserAllocator; }

    // The node being filled (null before the root is opened and after it is closed).
    TypeTree* GetActiveNode() const { return m_ActiveFather; }

private:
    static void ForgetFieldAddresses(TypeTree& node);

    TypeTree& m_TypeTree;
    TypeTree* m_ActiveFather;
    int m_Flags;
    uint8_t* m_ObjectBase;
    size_t m_ObjectSize;
    int32_t m_Index;
    void* m_UserAllocator = nullptr;
};
