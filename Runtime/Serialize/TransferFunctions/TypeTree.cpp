/*
 * Copies, moves and compares trees whose nodes own their children by value and point back to their
 * father. Copying or moving a node changes the address its children must point to, so these
 * operations end by adopting the children again. One level is enough: deeper nodes were either
 * adopted by their own constructors or still sit under an unmoved list node.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// A byte size of -1 stands for a size that is not fixed, and an offset of -1 for no known place in
// the object.
TypeTree::TypeTree()
    : m_Children(stl_allocator<TypeTree>(kMemTypeTree)), m_Father(nullptr),
      m_Type(stl_allocator<char>(kMemTypeTree)), m_Name(stl_allocator<char>(kMemTypeTree)),
      m_ByteSize(-1), m_Index(-1), m_IsArray(0), m_Version(1), m_MetaFlag(0), m_ByteOffset(-1), m_DirectPtr(nullptr)
{
}

// The father pointer is copied as it is; when the copy is made as part of a child list, the new
// owner then replaces it.
TypeTree::TypeTree(const TypeTree& other)
    : m_Children(other.m_Children), m_Father(other.m_Father), m_Type(other.m_Type), m_Name(other.m_Name),
      m_ByteSize(other.m_ByteSize), m_Index(other.m_Index), m_IsArray(other.m_IsArray), m_Version(other.m_Version),
      m_MetaFlag(other.m_MetaFlag), m_ByteOffset(other.m_ByteOffset), m_DirectPtr(other.m_DirectPtr)
{
    AdoptChildren();
}

TypeTree::TypeTree(TypeTree&& other) noexcept
    : m_Children(std::move(other.m_Children)), m_Father(other.m_Father), m_Type(std::move(other.m_Type)),
      m_Name(std::move(other.m_Name)), m_ByteSize(other.m_ByteSize), m_Index(other.m_Index), m_IsArray(other.m_IsArray),
      m_Version(other.m_Version), m_MetaFlag(other.m_MetaFlag), m_ByteOffset(other.m_ByteOffset), m_DirectPtr(other.m_DirectPtr)
{
    AdoptChildren();
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this == &other)
        return *this;
    // Copying first keeps the source alive even when other is a descendant of this node, whose old
    // children are about to be replaced.
    TypeTree copy(other);
    return *this = std::move(copy);
}

TypeTree& TypeTree::operator=(TypeTree&& other) noexcept
{
    if (this == &other)
        return *this;
    m_Children.swap(other.m_Children);
    m_Father = other.m_Father;
    m_Type.swap(other.m_Type);
    m_Name.swap(other.m_Name);
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
    m_ByteOffset = other.m_ByteOffset;
    m_DirectPtr = other.m_DirectPtr;
    AdoptChildren();
    // The swap gave this node's former children to other, so they need their father pointer
    // corrected as well.
    other.AdoptChildren();
    return *this;
}

void TypeTree::AdoptChildren()
{
    for (TypeTreeList::iterator i = m_Children.begin(); i != m_Children.end(); ++i)
        i->m_Father = this;
}

TypeTree& TypeTree::AddChild()
{
    m_Children.emplace_back();
    // List elements do not move when siblings are added, so the returned reference stays valid
    // while the tree grows.
    TypeTree& child = m_Children.back();
    child.m_Father = this;
    return child;
}

bool IsSameTypeTree(const TypeTree& lhs, const TypeTree& rhs)
{
    if (lhs.m_ByteSize != rhs.m_ByteSize || lhs.m_Version != rhs.m_Version)
        return false;
    // Only the alignment flag is compared, because padding changes the byte layout.
    if ((lhs.m_MetaFlag & kAlignBytesMetaFlag) != (rhs.m_MetaFlag & kAlignBytesMetaFlag))
        return false;
    if (lhs.m_Name != rhs.m_Name || lhs.m_Type != rhs.m_Type)
        return false;
    // Must come before the loop, which advances r alongside l without checking for its end.
    if (lhs.m_Children.size() != rhs.m_Children.size())
        return false;
    TypeTree::TypeTreeList::const_iterator r = rhs.m_Children.begin();
    for (TypeTree::TypeTreeList::const_iterator l = lhs.m_Children.begin(); l != lhs.m_Children.end(); ++l, ++r)
        if (!IsSameTypeTree(*l, *r))
            return false;
    return true;
}
