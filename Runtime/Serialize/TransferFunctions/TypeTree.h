#pragma once

#include <cstdint>
#include <list>
#include <string>
#include "Runtime/Utilities/EngineString.h"

// One node of a type description: field name, type name, byte size and flags, with the
// fields of a struct or array as children in field order.
class TypeTree
{
public:
    typedef std::list<TypeTree, stl_allocator<TypeTree> > TypeTreeList;
    typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char> > TypeTreeString;

    TypeTree();
    TypeTree(const TypeTree& other);
    TypeTree(TypeTree&& other) noexcept;
    TypeTree& operator=(const TypeTree& other);
    TypeTree& operator=(TypeTree&& other) noexcept;

    // Appends a default child whose father is this node.
    TypeTree& AddChild();

    TypeTreeList m_Children;
    TypeTree* m_Father;
    TypeTreeString m_Type;
    TypeTreeString m_Name;
    int32_t m_ByteSize;
    int32_t m_Index;
    int32_t m_IsArray;
    int32_t m_Version;
    int32_t m_MetaFlag;
    int32_t m_ByteOffset;
    void* m_DirectPtr;

private:
    void AdoptChildren();
};

// Two layouts are the same when, node by node, byte size, field name, type name, version,
// the alignment flag and the children agree (index, offsets and other flags are not compared).
bool IsSameTypeTree(const TypeTree& lhs, const TypeTree& rhs);
