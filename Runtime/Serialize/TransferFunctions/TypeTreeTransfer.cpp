/*
 * Builds a type tree by walking a class's fields depth first. BeginField opens a node below the
 * active one, nested calls fill it, and EndField adds its size to the father and steps back up.
 * m_ActiveFather is the cursor, and while it is null the next BeginField starts the root. Every
 * Begin call needs its matching End, or later fields land under the wrong node.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& tree, int transferFlags, void* objectBase, size_t objectSize)
    : m_TypeTree(tree), m_ActiveFather(nullptr), m_Flags(transferFlags),
      m_ObjectBase(static_cast<uint8_t*>(objectBase)), m_ObjectSize(objectSize), m_Index(0)
{
}

void TypeTreeTransfer::BeginField(const char* name, const char* typeName, void* fieldAddress, int metaFlags)
{
    TypeTree* node;
    if (m_ActiveFather == nullptr)
    {
        node = &m_TypeTree;
        // Drops an earlier description, so a tree that was already filled can be passed in.
        node->m_Children.clear();
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    else
    {
        TypeTree& father = *m_ActiveFather;
        node = &father.AddChild();
        // Children inherit the father's flags except the one that describes its descendants: flags
        // 0x1 under a father with 0x8040 give 0x41.
        node->m_MetaFlag = (metaFlags | father.m_MetaFlag) & ~kAnyChildUsesAlignBytesMetaFlag;
    }
    node->m_Name = name;
    node->m_Type = typeName;
    node->m_ByteSize = 0;
    // Numbers nodes in the order they are opened, so a father comes before its children.
    node->m_Index = m_Index++;
    node->m_ByteOffset = -1;
    if (m_ObjectBase != nullptr)
    {
        uint8_t* address = static_cast<uint8_t*>(fieldAddress);
        // The lower bound is tested first because a negative difference would turn into a huge
        // size_t. A field 12 bytes into a 64-byte object gets 12; a temporary outside the object
        // keeps -1.
        if (address >= m_ObjectBase && size_t(address - m_ObjectBase) < m_ObjectSize)
            node->m_ByteOffset = int32_t(address - m_ObjectBase);
    }
    node->m_DirectPtr = fieldAddress;
    m_ActiveFather = node;
}

void TypeTreeTransfer::EndField()
{
    TypeTree* child = m_ActiveFather;
    if (child == nullptr)
        return;
    TypeTree* father = child->m_Father;
    if (father == nullptr || child == &m_TypeTree)
    {
        m_ActiveFather = nullptr;
        return;
    }
    // An int and a float sum to 8; one child of size -1 makes the father -1, and later children
    // cannot undo it.
    if (father->m_ByteSize == -1 || child->m_ByteSize == -1)
        father->m_ByteSize = -1;
    else
        father->m_ByteSize += child->m_ByteSize;
    if (child->m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag)
        father->m_MetaFlag |= kAnyChildUsesAlignBytesMetaFlag;
    m_ActiveFather = father;
}

void TypeTreeTransfer::BeginArrayField(const char* name, const char* typeName, void* sizeAddress, int metaFlags)
{
    BeginField(name, typeName, sizeAddress, metaFlags);
    m_ActiveFather->m_IsArray = 1;
    BeginField("size", "SInt32", sizeAddress, 0);
    m_ActiveFather->m_ByteSize = 4;
    EndField();
}

void TypeTreeTransfer::EndArrayField()
{
    // Replaces the sum of the size field and one element, which says nothing about the real
    // length. It must precede EndField, which passes the -1 upward.
    if (m_ActiveFather)
        m_ActiveFather->m_ByteSize = -1;
    EndField();
}

void TypeTreeTransfer::SetVersion(int version)
{
    if (m_ActiveFather)
        m_ActiveFather->m_Version = version;
}

void TypeTreeTransfer::Align()
{
    if (m_ActiveFather == nullptr || m_ActiveFather->m_Children.empty())
        return;
    // Marks the last field closed under the active node, so Align has to follow the field it pads.
    m_ActiveFather->m_Children.back().m_MetaFlag |= kAlignBytesMetaFlag;
    m_ActiveFather->m_MetaFlag |= kAnyChildUsesAlignBytesMetaFlag;
}

void TypeTreeTransfer::TransferTypelessSize(int32_t& size, const char* name, int metaFlags)
{
    BeginArrayField(name, "TypelessData", &size, metaFlags);
    uint8_t element = 0;
    BeginField("data", "UInt8", &element, 0);
    m_ActiveFather->m_ByteSize = 1;
    m_ActiveFather->m_DirectPtr = nullptr;
    EndField();
    EndArrayField();
    // The array is closed by now, so the mark lands on the array as a whole and not on its "data"
    // element.
    Align();
}

void TypeTreeTransfer::ForgetFieldAddresses(TypeTree& node)
{
    node.m_DirectPtr = nullptr;
    for (TypeTree::TypeTreeList::iterator i = node.m_Children.begin(); i != node.m_Children.end(); ++i)
        ForgetFieldAddresses(*i);
}
