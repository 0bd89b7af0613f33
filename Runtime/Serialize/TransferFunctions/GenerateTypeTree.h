#pragma once

#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

// Builds the type tree of an object through its type-tree transfer. The object type provides
// VirtualTransferTypeTree (TypeTreeTransfer&) and GetClassInstanceSize ().
template<class ObjectType>
inline void GenerateTypeTree(ObjectType& object, TypeTree& tree, int transferFlags)
{
    tree = TypeTree();
    TypeTreeTransfer transfer(tree, transferFlags, &object, object.GetClassInstanceSize());
    object.VirtualTransferTypeTree(transfer);
}
