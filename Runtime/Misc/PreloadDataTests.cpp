/*
 * Creates a PreloadData by its class ID and checks its class name, its dependency-walk flag and
 * its stored layout. The layout is read from a generated type tree, walked one level at a time
 * from m_Assets down to the two IDs of an object pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include "Runtime/Misc/EngineClassesTestSupport.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"

namespace
{
// Searches direct children only and gives null when the name is absent, so callers assert on the
// result before going a level deeper.
const TypeTree* Child(const TypeTree& tree, const char* name)
{
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Name == name)
            return &child;
    return nullptr;
}
} // namespace

TEST(PreloadData, StoresItsAssetsAsAVectorOfObjectPointers)
{
    EnsureEngineClassesRegistered();
    Object* object = Object::CreateByClassID(150, 0, kMemBaseObject, kRegisterNow);
    ASSERT_NE(nullptr, object);
    EXPECT_STREQ("PreloadData", object->GetClassName().c_str());
    EXPECT_TRUE(object->IsKeptOutOfDependencyWalk());

    TypeTree tree;
    GenerateTypeTree(*static_cast<PreloadData*>(object), tree, 0);
    const TypeTree* assets = Child(tree, "m_Assets");
    ASSERT_NE(nullptr, assets);
    EXPECT_EQ("vector", assets->m_Type);
    const TypeTree* array = Child(*assets, "Array");
    ASSERT_NE(nullptr, array);
    const TypeTree* data = Child(*array, "data");
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("PPtr<Object>", data->m_Type);
    // Both halves of a stored pointer must be 32-bit signed integers.
    for (const char* field : { "m_FileID", "m_PathID" })
    {
        const TypeTree* id = Child(*data, field);
        ASSERT_NE(nullptr, id) << field;
        EXPECT_EQ("SInt32", id->m_Type) << field;
    }
    // The name comes first, as for every named object.
    ASSERT_FALSE(tree.m_Children.empty());
    EXPECT_EQ("m_Name", tree.m_Children.front().m_Name);
    DestroySingleObject(object);
}
