/*
 * Exercises the mesh from creation through storage, device upload and destruction, mostly by
 * comparing bytes written and calls recorded. WriteToBytes and ReadFromBytes carry a mesh through
 * its stored form, and the fixture's device logs buffer calls as text. Count matches on that text,
 * so a bare call name counts it with whatever arguments, while a longer string also pins them
 * down. Counts add up within a test until ClearCalls, so some expectations grow from step to step.
 * Channel masks are sums: 1 position, 2 normal, 4 colour, 8 and 16 the two texture coordinate
 * sets.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/Filters/Mesh/TransferBytesTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"

namespace
{
    uint32_t ReadU32(const dynamic_array<uint8_t>& bytes, size_t at)
    {
        uint32_t v;
        // Copied rather than cast, because the offsets used here need not be multiples of 4.
        memcpy(&v, bytes.data() + at, 4);
        return v;
    }

    // Byte offset of the first occurrence of a 4-byte value at or after from.
    size_t FindU32(const dynamic_array<uint8_t>& bytes, uint32_t value, size_t from = 0)
    {
        // Moves one byte at a time since a value can follow unpadded data; the bound keeps the
        // last read inside the buffer, and fewer than 4 bytes find nothing.
        for (size_t i = from; i + 4 <= bytes.size(); ++i)
            if (ReadU32(bytes, i) == value)
                return i;
        return size_t(-1);
    }

    const TypeTree* Child(const TypeTree& tree, const char* name)
    {
        // Looks at direct children only; a name deeper in the tree gives null.
        for (const TypeTree& child : tree.m_Children)
            if (child.m_Name == name)
                return &child;
        return nullptr;
    }

    // A one-frame renderer for the tests.
    class TestOneFrameRenderer : public IntermediateRenderer
    {
    public:
        void Render(int, const ChannelAssigns&) override {}
    };
}

TEST_F(MeshTest, NewMeshHasOneEmptySubMeshAndNothingElse)
{
    Mesh* mesh = NewMesh();
    ASSERT_EQ(1u, mesh->GetSubMeshCount());
    const SubMesh& sub = mesh->GetSubMeshes()[0];
    EXPECT_EQ(0u, sub.firstByte);
    EXPECT_EQ(0u, sub.indexCount);
    EXPECT_EQ(0, sub.topology);
    EXPECT_EQ(0u, mesh->GetVertexCount());
    EXPECT_TRUE(mesh->GetIndexBuffer().empty());
    EXPECT_EQ(nullptr, mesh->GetSharedVBO());
    // An identity is taken on awakening; until then it is 0.
    EXPECT_EQ(0u, mesh->GetMeshID());
    EXPECT_TRUE(mesh->GetIsReadable());
    // Both start dirty so that the first upload sends everything.
    EXPECT_TRUE(mesh->AreVerticesDirty() && mesh->AreIndicesDirty());
    EXPECT_EQ(43, mesh->GetClassID());
    EXPECT_STREQ("Mesh", Object::GetClassNameByID(43).c_str());
    EXPECT_TRUE(mesh->IsKeptOutOfDependencyWalk());
    Destroy(mesh);
}

// Released identities behave like a stack: after 1, 2 and 3 are handed out, releasing 1 and then 2
// makes the next mesh take 2 and the one after it 1.
TEST_F(MeshTest, IdentitiesStartAtOneAndReuseTheLastReleasedFirst)
{
    // This style runs the test program again for the child, so the numbering is not affected by
    // meshes of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process: nothing else has taken an identity yet.
    EXPECT_EXIT(
        {
            Mesh* a = NewMesh();
            a->AwakeAfterLoad(4);
            Mesh* b = NewMesh();
            b->AwakeAfterLoad(4);
            Mesh* c = NewMesh();
            c->AwakeAfterLoad(4);
            const bool first = a->GetMeshID() == 1 && b->GetMeshID() == 2 && c->GetMeshID() == 3;
            Destroy(a);
            Destroy(b);
            Mesh* d = NewMesh();
            d->AwakeAfterLoad(4);
            Mesh* e = NewMesh();
            e->AwakeAfterLoad(4);
            exit(first && d->GetMeshID() == 2 && e->GetMeshID() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MeshTest, TransferRoundTripIsByteExact)
{
    Mesh* mesh = NewQuad(1 | 2 | 8);
    mesh->SetName("Quad");
    mesh->GetSubMeshes().push_back(SubMesh());
    mesh->GetSubMeshes()[1].topology = 1;
    mesh->GetSubMeshes()[1].localAABB = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    mesh->GetShapes().resize_initialized(2);
    mesh->GetShapes()[0].name = "abc";
    mesh->GetShapes()[0].hasTangents = true;
    mesh->GetShapes()[1].name = "defgh";
    mesh->GetShapes()[1].firstVertex = 7;
    mesh->GetShapeVertices().resize_initialized(1);
    mesh->GetShapeVertices()[0].index = 3;
    mesh->ResizeVerticesWithDefaultLayouts(4, 1 | 2 | 8); // blend shapes ask for the skinned streams
    mesh->GetSkin().resize_initialized(4);
    mesh->GetSkin()[2].weight[0] = 0.5f;
    mesh->GetSkin()[2].boneIndex[3] = 9;
    Matrix4x4f pose = Matrix4x4f::identity;
    pose.m_Data[4] = 2.5f; // row 0, column 1
    pose.m_Data[1] = 3.5f; // row 1, column 0
    mesh->GetBindPose().push_back(pose);
    mesh->SetLocalAABB(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 0)));

    const dynamic_array<uint8_t> bytes = WriteToBytes(*mesh);
    Mesh* read = NewMesh();
    bool outOfBounds = true;
    // The reader returns how many bytes it used, so the sizes agree only if it stopped exactly at
    // the end.
    EXPECT_EQ(bytes.size(), ReadFromBytes(*read, bytes, &outOfBounds));
    EXPECT_FALSE(outOfBounds);
    // The second write is compared with the first, so a field that is lost or read into the wrong
    // place shows up without a check of its own.
    const dynamic_array<uint8_t> again = WriteToBytes(*read);
    ASSERT_EQ(bytes.size(), again.size());
    EXPECT_EQ(0, memcmp(bytes.data(), again.data(), bytes.size()));
    EXPECT_STREQ("Quad", read->GetName());
    EXPECT_EQ(2u, read->GetSubMeshCount());
    EXPECT_EQ(6u, read->GetSubMeshes()[1].localAABB.m_Extent.z);
    EXPECT_EQ(9, read->GetSkin()[2].boneIndex[3]);
    EXPECT_EQ(2.5f, read->GetBindPose()[0].m_Data[4]);
    EXPECT_STREQ("defgh", read->GetShapes()[1].name.c_str());

    // Blend shapes follow each other without padding: after "abc" (length, 3 bytes, pad to 4),
    // two counts, two vectors and the two flags, the next name length comes at once.
    const size_t first = FindU32(bytes, 3);
    // Searching for the value 3 could hit something else, so the text behind it is checked before
    // offsets are counted from it.
    ASSERT_NE(size_t(-1), first);
    ASSERT_EQ(0, memcmp(bytes.data() + first + 4, "abc", 3));
    // The 8 covers the length, three letters and one pad byte; two counts of 4 and two vectors of
    // 12 follow, so the flags are 40 bytes past the length and the next name's length is at 42.
    const size_t flags = first + 8 + 4 + 4 + 12 + 12;
    EXPECT_EQ(0, bytes[flags]);
    EXPECT_EQ(1, bytes[flags + 1]) << "hasTangents";
    EXPECT_EQ(5u, ReadU32(bytes, flags + 2)) << "the second name's length follows the flags directly";

    // Bind poses are stored row by row.
    const size_t poseAt = FindU32(bytes, 0x40200000u); // 2.5f
    ASSERT_NE(size_t(-1), poseAt);
    float e00, e01, e10;
    // In memory the matrix is column by column, so m_Data[4] is the second value of the first
    // stored row: e00 lies 4 bytes before it, and e10 starts the next row three floats after it.
    memcpy(&e00, bytes.data() + poseAt - 4, 4);
    memcpy(&e01, bytes.data() + poseAt, 4);
    memcpy(&e10, bytes.data() + poseAt + 12, 4);
    EXPECT_EQ(1.0f, e00);
    EXPECT_EQ(2.5f, e01);
    EXPECT_EQ(3.5f, e10);
    Destroy(mesh);
    Destroy(read);
}

TEST_F(MeshTest, TypeTreeCarriesTheVersionsAndTheFieldOrder)
{
    Mesh* mesh = NewMesh();
    TypeTree tree;
    GenerateTypeTree(*mesh, tree, 0);
    EXPECT_EQ(8, tree.m_Version);
    const char* const kFields[] = { "m_Name", "m_SubMeshes", "m_Shapes", "m_ShapeVertices", "m_MeshCompression",
        "m_StreamCompression", "m_IsReadable", "m_KeepVertices", "m_KeepIndices", "m_IndexBuffer", "m_Skin", "m_BindPose",
        "m_VertexData", "m_CompressedMesh", "m_LocalAABB", "m_MeshUsageFlags" };
    // Stops here on a different count, so the loop below cannot index past the list of names.
    ASSERT_EQ(sizeof(kFields) / sizeof(kFields[0]), tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
    {
        EXPECT_EQ(kFields[i], child.m_Name);
        if (i > 0)
        {
            // The low bit is expected on each field after the name.
            EXPECT_EQ(1, child.m_MetaFlag & 1) << kFields[i];
        }
        ++i;
    }
    const TypeTree* subMeshes = Child(tree, "m_SubMeshes");
    ASSERT_NE(nullptr, subMeshes);
    // The first child of the field is the array, whose last child describes one element.
    const TypeTree& element = subMeshes->m_Children.front().m_Children.back();
    EXPECT_EQ("SubMesh", element.m_Type);
    EXPECT_EQ(2, element.m_Version);
    const TypeTree* vertexData = Child(tree, "m_VertexData");
    ASSERT_NE(nullptr, vertexData);
    const char* const kVertexFields[] = { "m_CurrentChannels", "m_VertexCount", "m_Channels", "m_Streams", "m_DataSize" };
    ASSERT_EQ(5u, vertexData->m_Children.size());
    i = 0;
    for (const TypeTree& child : vertexData->m_Children)
        EXPECT_EQ(kVertexFields[i++], child.m_Name);
    const TypeTree& stream = Child(*vertexData, "m_Streams")->m_Children.front().m_Children.back();
    const char* const kStreamFields[] = { "channelMask", "offset", "stride", "dividerOp", "frequency" };
    i = 0;
    for (const TypeTree& child : stream.m_Children)
        EXPECT_EQ(kStreamFields[i++], child.m_Name);
    Destroy(mesh);
}

TEST_F(MeshTest, CompressedMeshesWriteTheirPlainArraysEmptyUnlessAskedForTheUncompressedForm)
{
    Mesh* mesh = NewQuad(1);
    mesh->SetMeshCompression(2);
    mesh->GetBindPose().push_back(Matrix4x4f::identity);
    const dynamic_array<uint8_t> uncompressed = WriteToBytes(*mesh, 0x4000);
    mesh->SetMeshCompression(0);
    const dynamic_array<uint8_t> plain = WriteToBytes(*mesh);
    ASSERT_EQ(plain.size(), uncompressed.size()) << "option 0x4000 writes the uncompressed form";
    mesh->SetMeshCompression(2);
    LogCapture log;
    // The quad loses 12 bytes of indices and 48 of vertices and gains 24 and 4 of packed data, so
    // it ends up 32 bytes smaller.
    const dynamic_array<uint8_t> compressed = WriteToBytes(*mesh);
    EXPECT_TRUE(log.entries().empty());
    // Index buffer, skin and vertex data go out empty; the bind pose stays; the packed vectors
    // hold 12 positions of 16 bits (24 bytes) and 6 indices of 2 bits (2 bytes, padded to 4).
    EXPECT_EQ(plain.size() - 12 /* indices */ - 48 /* vertices */ + 24 + 4, compressed.size());
    // 0x3F800000 is 1.0f, which the diagonal of the identity matrix brings in.
    EXPECT_NE(size_t(-1), FindU32(compressed, 0x3F800000u)) << "the bind pose is written";

    Mesh* read = NewMesh();
    ReadFromBytes(*read, compressed);
    ASSERT_EQ(4u, read->GetVertexCount());
    EXPECT_EQ(1u, read->GetAvailableChannels());
    ASSERT_EQ(mesh->GetIndexBuffer().size(), read->GetIndexBuffer().size());
    EXPECT_EQ(0, memcmp(mesh->GetIndexBuffer().data(), read->GetIndexBuffer().data(), 12));
    EXPECT_EQ(1u, read->GetBindPose().size());
    // x and y of the corners are at the ends of the range (-1 to 1): exact; z = 0 is a step off.
    const Vector3f corner = read->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1];
    EXPECT_EQ(1.0f, corner.x);
    EXPECT_EQ(-1.0f, corner.y);
    // The range of 2 is cut into 65535 steps and 0 falls at 32767.5, between two of them, so it
    // comes back slightly off.
    EXPECT_NEAR(0.0f, corner.z, 2.0f / 65535.0f);
    Destroy(mesh);
    Destroy(read);
}

TEST_F(MeshTest, StoredArraysThatDoNotFitAreDropped)
{
    struct Case
    {
        const char* what;
        void (*spoil)(Mesh&);
        const char* error;
        bool subMeshCleared;
        bool skinDropped;
    };
    // With the index data doubled to 24 bytes, 13 indices need 26. Byte 1 with 5 indices ends at
    // 11, inside the buffer, so only the odd start is wrong. Index 4 is one past the last of 4
    // vertices, and 4 vertices counted from number 2 would end at 6. A skin of 3 entries leaves
    // one of the 4 vertices without weights.
    const Case cases[] = {
        { "range past the index buffer", [](Mesh& m) { m.GetSubMeshes()[0].indexCount = 13; }, "sub-mesh does not fit", true, false },
        { "odd first byte", [](Mesh& m) { m.GetSubMeshes()[0].firstByte = 1; m.GetSubMeshes()[0].indexCount = 5; },
          "sub-mesh does not fit", true, false },
        { "index not below the vertex count", [](Mesh& m) { reinterpret_cast<uint16_t*>(m.GetIndexBuffer().data())[5] = 4; },
          "sub-mesh does not fit", true, false },
        { "vertex range past the vertices", [](Mesh& m) { m.GetSubMeshes()[0].firstVertex = 2; }, "sub-mesh does not fit", true, false },
        { "skin of another length", [](Mesh& m) { m.GetSkin().resize_initialized(3); }, "skin does not have one entry", false, true },
    };
    for (const Case& c : cases)
    {
        // Two sub-meshes over their own halves of the index buffer; the first is spoilt.
        Mesh* mesh = NewQuad(1);
        Mesh::IndexContainer& indices = mesh->GetIndexBuffer();
        for (int i = 0; i < 12; ++i)
        {
            // Taken out first, as push_back may move the storage and leave a reference into it
            // dangling.
            const uint8_t byte = indices[i];
            indices.push_back(byte);
        }
        mesh->GetSubMeshes().push_back(mesh->GetSubMeshes()[0]);
        mesh->GetSubMeshes()[1].firstByte = 12;
        // Spoilt last, after the first sub-mesh was duplicated, so the second keeps its good
        // range.
        c.spoil(*mesh);
        const dynamic_array<uint8_t> bytes = WriteToBytes(*mesh);
        Mesh* read = NewMesh();
        LogCapture log;
        ReadFromBytes(*read, bytes);
        EXPECT_EQ(1, log.Count(c.error)) << c.what;
        EXPECT_EQ(c.subMeshCleared ? 0u : 6u, read->GetSubMeshes()[0].indexCount) << c.what;
        EXPECT_EQ(6u, read->GetSubMeshes()[1].indexCount) << c.what << ": the good sub-mesh stays";
        EXPECT_TRUE(!c.skinDropped || read->GetSkin().empty()) << c.what;
        EXPECT_EQ(4u, read->GetVertexCount()) << c.what;
        Destroy(mesh);
        Destroy(read);
    }
}

TEST_F(MeshTest, AwakeUploadsUnskinnedMeshes)
{
    Mesh* mesh = NewQuad(1 | 8);
    mesh->AwakeAfterLoad(4);
    EXPECT_EQ(1, Count("CreateVBO"));
    // 9 is position and first texture coordinates, 4 the vertex count.
    EXPECT_EQ(1, Count("VBO::SetVertexData 9 4 data"));
    EXPECT_EQ(1, Count("VBO::SetIndexData 6 1"));
    ASSERT_NE(nullptr, mesh->GetSharedVBO());
    EXPECT_EQ(9u, mesh->GetUploadedChannels());
    EXPECT_FALSE(mesh->AreVerticesDirty() || mesh->AreIndicesDirty());
    EXPECT_NE(nullptr, mesh->GetVertexData().GetDataPtr()) << "readable meshes keep their data";

    // Skinned meshes get their buffer from their renderer.
    Mesh* skinned = NewQuad(1 | 8);
    skinned->GetSkin().resize_initialized(4);
    skinned->AwakeAfterLoad(4);
    EXPECT_EQ(nullptr, skinned->GetSharedVBO());
    // The count is still the one from the first mesh.
    EXPECT_EQ(1, Count("CreateVBO"));
    EXPECT_EQ(8u, skinned->GetVertexData().GetStream(1).channelMask) << "uv0 moved to the second stream";
    Destroy(mesh);
    Destroy(skinned);
    // Two meshes go but one buffer is deleted, since the skinned mesh never had one.
    EXPECT_EQ(1, Count("DeleteVBO"));
}

TEST_F(MeshTest, NonReadableMeshesDropTheirCopiesAfterUploadingColours)
{
    // A mesh made at run time (not persistent) has no file to be read again from after a lost GL
    // context: its buffer keeps its copy and the mesh its indices (its own vertices still go).
    struct Case
    {
        bool persistent, keepVertices, keepIndices, deviceUsesSource;
        bool verticesKept, indicesKept, bufferCopyReleased;
        uint32_t uploaded;
    };
    // Row by row: a plain stored mesh loses both copies; keeping vertices also stops the white
    // colours and the release; keeping indices affects the indices alone; a device that reads from
    // the source keeps everything; a run-time mesh keeps its indices and the buffer's copy.
    const Case cases[] = {
        { true, false, false, false, false, false, true, 1 | 4 | 8 },
        { true, true, false, false, true, false, false, 1 | 8 },
        { true, false, true, false, false, true, true, 1 | 4 | 8 },
        { true, false, false, true, true, true, false, 1 | 4 | 8 },
        { false, false, false, false, false, true, false, 1 | 4 | 8 },
    };
    for (const Case& c : cases)
    {
        m_Device.SetVertexBuffersUsingSource(c.deviceUsesSource);
        // One device serves all cases, so the release count has to start from 0.
        m_Device.ClearCalls();
        Mesh* mesh = NewQuad(1 | 8);
        mesh->SetIsPersistent(c.persistent);
        mesh->SetIsReadable(false);
        mesh->SetKeepVertices(c.keepVertices);
        mesh->SetKeepIndices(c.keepIndices);
        mesh->AwakeAfterLoad(1);
        EXPECT_EQ(c.uploaded, mesh->GetUploadedChannels());
        EXPECT_EQ(c.verticesKept, mesh->GetVertexData().GetDataPtr() != nullptr);
        EXPECT_EQ(c.indicesKept, !mesh->GetIndexBuffer().empty());
        EXPECT_EQ(c.bufferCopyReleased ? 1 : 0, Count("VBO::ReleaseSourceVertices"));
        EXPECT_EQ(4u, mesh->GetVertexCount()) << "the layout and counts stay";
        if (!c.keepVertices)
        {
            const VertexUploadInfo& sent = m_Device.GetLastVertexUpload();
            EXPECT_EQ(1, sent.channels[kShaderChannelColor].dimension) << "white colours were uploaded";
        }
        mesh->SetIsPersistent(false);
        Destroy(mesh);
    }
}

TEST_F(MeshTest, DrawBufferUploadsLazilyAndOnlyGrows)
{
    // Vertices without indices give nothing to draw, so no buffer is made for them.
    Mesh* noIndices = NewMesh();
    noIndices->ResizeVerticesWithDefaultLayouts(3, 1);
    EXPECT_EQ(nullptr, noIndices->GetDrawBuffer(1));
    EXPECT_EQ(0, Count("CreateVBO"));

    Mesh* mesh = NewQuad(1 | 2 | 8);
    VBO* vbo = mesh->GetDrawBuffer(1 | 2);
    ASSERT_NE(nullptr, vbo);
    EXPECT_EQ(1, Count("VBO::SetVertexData"));
    // Masks 1 and 0 lie within the 3 already uploaded, so the same buffer is returned without a
    // transfer.
    EXPECT_EQ(vbo, mesh->GetDrawBuffer(1));
    EXPECT_EQ(vbo, mesh->GetDrawBuffer(0));
    EXPECT_EQ(1, Count("VBO::SetVertexData")) << "nothing new was asked for";
    EXPECT_EQ(3u, mesh->GetUploadedChannels());

    // Only the indices changed: only they are sent.
    mesh->SetChannelsDirty(0, true);
    mesh->GetDrawBuffer(1);
    EXPECT_EQ(1, Count("VBO::SetVertexData"));
    EXPECT_EQ(2, Count("VBO::SetIndexData"));

    // A new channel widens the upload; the buffer keeps the older ones.
    mesh->GetDrawBuffer(8);
    EXPECT_EQ(2, Count("VBO::SetVertexData"));
    // 3 from before plus the new 8 makes 11; asking for 8 alone does not narrow the upload.
    EXPECT_EQ(11u, mesh->GetUploadedChannels());

    // Asking for colours adds opaque white ones to the mesh itself.
    mesh->GetDrawBuffer(4);
    ASSERT_TRUE(mesh->GetVertexData().HasChannel(kShaderChannelColor));
    const ColorRGBA32 white = mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kShaderChannelColor)[3];
    EXPECT_TRUE(white.r == 255 && white.g == 255 && white.b == 255 && white.a == 255);
    // Colour joins the 11, giving 15, and all four vertices are sent again.
    EXPECT_EQ(1, Count("VBO::SetVertexData 15 4 data"));

    // An emptied index buffer deletes the buffer; a later one gets everything again.
    mesh->GetIndexBuffer().clear();
    mesh->SetChannelsDirty(0, true);
    EXPECT_EQ(nullptr, mesh->GetDrawBuffer(1));
    EXPECT_EQ(1, Count("DeleteVBO"));
    // Twelve zero bytes serve as the six indices of the sub-mesh; their values do not matter here.
    mesh->GetIndexBuffer().resize_initialized(12, 0);
    m_Device.ClearCalls();
    // The new buffer starts without contents, so the vertices are sent too although only the
    // indices changed.
    ASSERT_NE(nullptr, mesh->GetDrawBuffer(1));
    EXPECT_EQ(1, Count("VBO::SetVertexData"));
    EXPECT_EQ(1, Count("VBO::SetIndexData"));
    Destroy(noIndices);
    Destroy(mesh);
}

TEST_F(MeshTest, SecondTextureCoordinatesReadTheFirstWhenMissing)
{
    Mesh* mesh = NewQuad(1 | 8);
    VertexUploadInfo info;
    // The request leaves out 8, yet the upload mask becomes 25 because the second set is pointed
    // at the first set's data.
    mesh->GetVertexUploadInfo(info, 1 | 16);
    EXPECT_EQ(0, memcmp(&info.channels[kShaderChannelTexCoord0], &info.channels[kShaderChannelTexCoord1], sizeof(ChannelInfo)));
    EXPECT_EQ(1u | 8u | 16u, info.streams[0].channelMask);
    EXPECT_EQ(9u, mesh->GetVertexData().GetStream(0).channelMask) << "the mesh itself is unchanged";

    // With no first set to fall back on, the second stays absent and the mask shrinks from the
    // requested 17 to 1.
    Mesh* positions = NewQuad(1);
    positions->GetVertexUploadInfo(info, 1 | 16);
    EXPECT_EQ(0, info.channels[kShaderChannelTexCoord1].dimension);
    EXPECT_EQ(1u, info.streams[0].channelMask);
    Destroy(mesh);
    Destroy(positions);
}

TEST_F(MeshTest, DroppedVerticesSendLayoutsWithoutData)
{
    Mesh* mesh = NewQuad(1 | 8);
    mesh->SetIsReadable(false);
    mesh->AwakeAfterLoad(1);
    // Awakening uploaded 13, as white colours joined 1 and 8, and then dropped the vertices.
    ASSERT_EQ(nullptr, mesh->GetVertexData().GetDataPtr());
    m_Device.ClearCalls();
    EXPECT_NE(nullptr, mesh->GetDrawBuffer(1 | 2));
    EXPECT_EQ(1, Count("VBO::SetVertexData 13 4 null"));
    // Normals were asked for but do not exist, so the layout sent still says 13. They are
    // nevertheless counted as uploaded, which gives 15.
    EXPECT_EQ(15u, mesh->GetUploadedChannels());
    mesh->GetDrawBuffer(1);
    EXPECT_EQ(1, Count("VBO::SetVertexData"));
    Destroy(mesh);
}

TEST_F(MeshTest, DynamicMeshesAskForDynamicStorageAndResendLostVertices)
{
    Mesh* mesh = NewQuad(1);
    mesh->MarkDynamic();
    mesh->GetDrawBuffer(1);
    EXPECT_EQ(1, Count("VBO::SetStreamMode 0 2"));
    EXPECT_EQ(1, Count("VBO::SetIndexData 6 1 dynamic"));
    // Stays set for the rest of the test, so the static mesh below also draws while the device
    // reports lost vertices.
    m_Device.SetVertexBuffersLost(true);
    mesh->GetDrawBuffer(1);
    EXPECT_EQ(2, Count("VBO::SetVertexData"));
    // Only vertices are reported lost, so the indices are not sent again.
    EXPECT_EQ(1, Count("VBO::SetIndexData"));

    Mesh* still = NewQuad(1);
    m_Device.ClearCalls();
    still->GetDrawBuffer(1);
    still->GetDrawBuffer(1);
    EXPECT_EQ(1, Count("VBO::SetVertexData")) << "a static mesh does not ask";
    EXPECT_EQ(0, Count("VBO::SetStreamMode"));
    Destroy(mesh);
    Destroy(still);
}

TEST_F(MeshTest, UploadToBufferFillsTheCallersBuffer)
{
    Mesh* mesh = NewQuad(1);
    // Made by the test, which must delete it itself; the mesh does not keep it as its shared
    // buffer.
    VBO* own = m_Device.CreateVBO();
    EXPECT_TRUE(mesh->UploadToBuffer(1, *own));
    EXPECT_EQ(1, Count("VBO::SetVertexData 1 4 data"));
    EXPECT_EQ(nullptr, mesh->GetSharedVBO());
    mesh->GetIndexBuffer().clear();
    EXPECT_FALSE(mesh->UploadToBuffer(1, *own));
    m_Device.DeleteVBO(own);
    Destroy(mesh);
}

TEST_F(MeshTest, ChangesWaitForTheReadersFence)
{
    Mesh* mesh = NewQuad(1);
    // A resize that changes the vertices must first wait for this fence, or readers still at work
    // would see the data move.
    mesh->SetReaderFence(17);
    // Same count and channels, so the call returns without touching the data.
    mesh->ResizeVerticesWithDefaultLayouts(4, 1);
    EXPECT_EQ(0, Count("WaitOnCPUFence")) << "nothing changed";
    mesh->ResizeVerticesWithDefaultLayouts(5, 1);
    EXPECT_EQ(1, Count("WaitOnCPUFence 17"));
    mesh->ResizeVerticesWithDefaultLayouts(6, 1);
    EXPECT_EQ(1, Count("WaitOnCPUFence")) << "the fence was passed";
    Destroy(mesh);
}

namespace
{
    // A component stand-in that hears the mesh messages and may leave the users list.
    class MeshListener : public Object
    {
        // Callbacks are looked up by class id, so the 33 here has to match the id used for
        // registering them below.
        KESTO_DECLARE_OBJECT_CLASS(MeshListener, Object, 33, false)
    public:
        MeshListener(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode), node(this) {}
        template<class TransferFunction>
        void Transfer(TransferFunction&) {}
        // Leaves from inside the callback, which changes the list while the mesh walks it.
        void OnModified() { ++modified; if (leaveOnModified) node.RemoveFromList(); }
        void OnDeleted() { ++deleted; }

        // Links back to this object so that the list can find the receiver.
        ListNode<Object> node;
        int modified = 0;
        int deleted = 0;
        bool leaveOnModified = false;
    };
    KESTO_IMPLEMENT_OBJECT_CLASS(MeshListener)
}

TEST_F(MeshTest, UsersHearTheMeshAndMayLeaveWhileHearing)
{
    // Class registration survives a test, so it is done once.
    if (Object::FindClassInfo(MeshListener::GetClassIDStatic()) == nullptr)
    {
        MeshListener::RegisterClassStatic();
        Object::InitializeAllClasses();
    }
    // Begins with empty callback tables; the lookup tables are built only after both callbacks are
    // in.
    CleanupMessageHandler();
    InitializeMessageHandler();
    RegisterMessageCallback(33, kOnDidModifyMesh, &MemberMessageCallbackNoData<MeshListener, &MeshListener::OnModified>, 0);
    RegisterMessageCallback(33, kOnDidModifyMeshDelete, &MemberMessageCallbackNoData<MeshListener, &MeshListener::OnDeleted>, 0);
    BuildMessageHandlerTables();

    Mesh* mesh = NewQuad(1);
    MeshListener* users[3];
    for (MeshListener*& user : users)
    {
        user = static_cast<MeshListener*>(Object::CreateByClassID(33, 0, kMemBaseObject, kRegisterNow));
        mesh->AddUser(user->node);
    }
    // Two neighbours leave in a row, which would break a walk that reads the next user from a node
    // after its callback.
    users[0]->leaveOnModified = true;
    users[1]->leaveOnModified = true;
    mesh->SetChannelsDirty(1, false);
    EXPECT_EQ(1, users[0]->modified);
    EXPECT_EQ(1, users[1]->modified);
    EXPECT_EQ(1, users[2]->modified) << "the walk went on after its users left";
    mesh->SetChannelsDirty(1, false);
    EXPECT_EQ(1, users[0]->modified);
    EXPECT_EQ(2, users[2]->modified);

    TestOneFrameRenderer oneFrame;
    oneFrame.SetMesh(mesh);
    mesh->GetDrawBuffer(1);
    EXPECT_TRUE(mesh->ReleaseDeviceResources());
    EXPECT_EQ(nullptr, mesh->GetSharedVBO());
    // Only users[2] is left in the list; it stays there after the release and so hears the second
    // one as well.
    EXPECT_EQ(1, users[2]->deleted);
    EXPECT_EQ(nullptr, oneFrame.GetMesh());
    // Put back, because the release had cleared the renderer's mesh.
    oneFrame.SetMesh(mesh);
    Destroy(mesh);
    EXPECT_EQ(2, users[2]->deleted) << "destruction releases the device data";
    EXPECT_FALSE(users[2]->node.IsInList());
    EXPECT_FALSE(oneFrame.GetMeshNode().IsInList());
    EXPECT_EQ(nullptr, oneFrame.GetMesh());
    for (MeshListener* user : users)
        DestroySingleObject(user);
    // The registered callbacks are global and would reach into later tests.
    CleanupMessageHandler();
}

TEST_F(MeshTest, ComponentCopies)
{
    Mesh* shared = NewQuad(1 | 8);
    shared->SetName("Rock");
    shared->AwakeAfterLoad(1);
    // Owners are recorded by instance id, so plain meshes can stand in for components.
    Mesh* ownerA = NewMesh();
    ownerA->SetName("First");
    Mesh* ownerB = NewMesh();

    Mesh* copy = InstantiateMeshForOwner(shared, ownerA);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(shared, copy);
    EXPECT_STREQ("Rock Instance", copy->GetName());
    EXPECT_EQ(ownerA->GetInstanceID(), copy->GetOwner());
    EXPECT_EQ(4u, copy->GetVertexCount());
    EXPECT_NE(0u, copy->GetMeshID()) << "the copy was awoken";
    // Asking again for the same owner gives the same mesh; another owner gets a copy of the copy,
    // hence the doubled suffix.
    EXPECT_EQ(copy, InstantiateMeshForOwner(copy, ownerA));
    Mesh* other = InstantiateMeshForOwner(copy, ownerB);
    EXPECT_NE(copy, other);
    EXPECT_STREQ("Rock Instance Instance", other->GetName());

    // Without a source a new mesh is made and named after its owner.
    Mesh* fresh = InstantiateMeshForOwner(nullptr, ownerA);
    ASSERT_NE(nullptr, fresh);
    EXPECT_STREQ("First", fresh->GetName());
    EXPECT_EQ(ownerA->GetInstanceID(), fresh->GetOwner());
    // An empty mesh without an owner is taken over in place instead of copied.
    Mesh* empty = NewMesh();
    EXPECT_EQ(empty, InstantiateMeshForOwner(empty, ownerB));
    EXPECT_EQ(ownerB->GetInstanceID(), empty->GetOwner());
    for (Mesh* m : { shared, ownerA, ownerB, copy, other, fresh, empty })
        DestroySingleObject(m);
}

TEST_F(MeshTest, DeviceColourOrderIsKeptOutOfTheFile)
{
    // A global setting; the fixture resets it afterwards.
    GetGraphicsCaps().needsDeviceVertexColorOrder = true;
    Mesh* mesh = NewQuad(1 | 4);
    // Four different values, so a swapped pair would show in the check below.
    mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kShaderChannelColor)[0] = ColorRGBA32(1, 2, 3, 4);
    // Written before awakening, which is when the colours change to device order.
    const dynamic_array<uint8_t> stored = WriteToBytes(*mesh);
    mesh->AwakeAfterLoad(4);
    EXPECT_TRUE(mesh->AreColorsInDeviceOrder());
    const dynamic_array<uint8_t> written = WriteToBytes(*mesh);
    ASSERT_EQ(stored.size(), written.size());
    EXPECT_EQ(0, memcmp(stored.data(), written.data(), stored.size()));
    EXPECT_TRUE(mesh->AreColorsInDeviceOrder()) << "the flag is set again after the transfer";
    const ColorRGBA32 c = mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kShaderChannelColor)[0];
    EXPECT_TRUE(c.r == 1 && c.g == 2 && c.b == 3 && c.a == 4) << "the device order holds the same bytes";
    Destroy(mesh);
}

TEST_F(MeshTest, StreamCompressionNeedsTheDeviceCapability)
{
    Mesh* mesh = NewMesh();
    mesh->SetStreamCompression(1);
    // Layouts are shared tables, so comparing addresses is enough. Without the capability the
    // setting of 1 has no effect.
    EXPECT_EQ(&kVertexChannelsFloat, &mesh->GetChannelsLayout());
    GetGraphicsCaps().hasCompressedVertexChannels = true;
    EXPECT_EQ(&kVertexChannelsHalf, &mesh->GetChannelsLayout());
    mesh->SetStreamCompression(2);
    EXPECT_EQ(&kVertexChannelsByteNormals, &mesh->GetChannelsLayout());
    // An unknown setting falls back to plain floats, even with the capability.
    mesh->SetStreamCompression(7);
    EXPECT_EQ(&kVertexChannelsFloat, &mesh->GetChannelsLayout());
    Destroy(mesh);
}
