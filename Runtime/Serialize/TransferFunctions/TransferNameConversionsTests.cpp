/*
 * Checks the rename tables through their public functions: duplicates, comparison by text, several
 * targets for one source, and registration by class name. The tables are process-wide, so the
 * fixture empties them around each test; the exact counts expected here depend on that.
 */
#include <gtest/gtest.h>
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

namespace
{
class TransferNameConversionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearTransferNameConversions(); }
    void TearDown() override { ClearTransferNameConversions(); }
};

TEST_F(TransferNameConversionsTest, DuplicatePairsStayInTheMultimapButNotInARenameSet)
{
    RegisterAllowTypeNameConversion("map", "vector");
    RegisterAllowTypeNameConversion("map", "vector");
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");

    // The type table keeps both copies, while the set of old names absorbs the second.
    EXPECT_EQ(2u, GetTypeNameConversionCount());
    EXPECT_EQ(1u, GetFieldRenameCount());
    EXPECT_TRUE(IsTypeNameConversionAllowed("map", "vector"));
    EXPECT_FALSE(IsTypeNameConversionAllowed("vector", "map"));
    EXPECT_TRUE(IsOldFieldName("Camera", "orthographic", "is ortho graphic"));
}

TEST_F(TransferNameConversionsTest, LookupsCompareTextNotPointers)
{
    // Local arrays have addresses different from the registered literals, so a hit here shows that
    // text is compared.
    char className[] = "Projector";
    char field[] = "m_Orthographic";
    RegisterBuiltinNameConversions("Projector");
    EXPECT_TRUE(IsOldFieldName(className, field, "m_IsOrthoGraphic"));
    // This old name belongs to m_OrthographicSize of the same class, so the field part of the key
    // must matter too.
    EXPECT_FALSE(IsOldFieldName(className, field, "m_OrthoGraphicSize"));
}

TEST_F(TransferNameConversionsTest, PersistentManagerTableAllowsSeveralTargetsPerSource)
{
    RegisterPersistentManagerTypeNameConversions();
    // Equals the number of rows in the persistent manager's table and has to change with it.
    EXPECT_EQ(28u, GetTypeNameConversionCount());
    EXPECT_TRUE(IsTypeNameConversionAllowed("Vector3f", "Vector2f"));
    EXPECT_TRUE(IsTypeNameConversionAllowed("Vector3f", "Vector4f"));
    EXPECT_TRUE(IsTypeNameConversionAllowed("Generic Mono", "GUIStyleState"));
    EXPECT_TRUE(IsTypeNameConversionAllowed("AvatarSkeletonMaskElement", "TransformMaskElement"));
}

TEST_F(TransferNameConversionsTest, ClassOwnedConversionsAreRegisteredByClassName)
{
    // One type conversion and one field rename; PlayerSettings below reaches 2 with two field
    // renames.
    EXPECT_EQ(2, RegisterBuiltinNameConversions("MeshFilter"));
    EXPECT_TRUE(IsTypeNameConversionAllowed("PPtr<LodMesh>", "PPtr<Mesh>"));
    EXPECT_TRUE(IsOldFieldName("MeshFilter", "m_Mesh", "m_LodMesh"));
    EXPECT_EQ(2, RegisterBuiltinNameConversions("PlayerSettings"));
    EXPECT_TRUE(IsOldFieldName("PlayerSettings", "defaultScreenWidthWeb", "defaultWebScreenWidth"));
    // A class without rows is no error and registers nothing.
    EXPECT_EQ(0, RegisterBuiltinNameConversions("Transform"));

    ClearTransferNameConversions();
    EXPECT_EQ(0u, GetTypeNameConversionCount());
    EXPECT_EQ(0u, GetFieldRenameCount());
}
} // namespace
