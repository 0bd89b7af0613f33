/*
 * Tests mesh assets from stored bytes to query results: building, path, raycast, sample and edge
 * queries, triangulation, destruction and serialization. Assets come from small hand-written tiles
 * of unit cells, so the expected numbers can be worked out from the cell layout. Many checks fill
 * a record with marker values first, to tell a field that was written from one left alone.
 * StoredData and ReadStoredData carry an asset through the binary transfer for the last test.
 */
#include <cmath>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/NavigationSceneTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    class NavMeshAssetTest : public NavigationSceneTest
    {
    };

    const float kInfinity = INFINITY;
}

TEST_F(NavMeshAssetTest, EmptyDataBuildsNothingSilentlyAndABadBlobLogsItsFailure)
{
    LogCapture log;
    NavMesh& empty = NewAsset({});
    // NewAsset writes a blob even for an empty tile list and has already awoken the asset, so the
    // bytes are cleared and Create is run again to reach the case of no data.
    empty.GetMeshData().clear();
    empty.Create();
    EXPECT_EQ(nullptr, empty.GetMesh());
    EXPECT_TRUE(log.entries().empty());

    NavMeshTileWriter tile = CorridorTile();
    NavMesh& broken = NewAsset({ &tile });
    // Half a blob is not empty, so Create has to try it, fail and log once. The capture has been
    // open since the start, so the count also shows that the first, whole build logged no such
    // failure.
    broken.GetMeshData().resize_initialized(broken.GetMeshData().size() / 2);
    broken.Create();
    EXPECT_EQ(nullptr, broken.GetMesh());
    EXPECT_EQ(nullptr, broken.GetQuery());
    EXPECT_EQ(1, log.Count("Creating NavMesh failed"));

    // Queries without a run-time mesh leave their records alone.
    NavMeshHit hit { Vector3f(5, 5, 5), Vector3f(5, 5, 5), 5, 5, 5 };
    NavMeshPathData path;
    // 7 lies outside NavMeshPathStatus, whose values are 0 to 2, so finding it afterwards shows
    // that the failed query did not write the status.
    path.status = 7;
    EXPECT_FALSE(broken.Raycast(Vector3f(0, 0, 0), Vector3f(1, 0, 0), hit, dtAreaFilter()));
    EXPECT_FALSE(broken.SamplePosition(Vector3f(0, 0, 0), hit, dtAreaFilter(), 1.0f));
    EXPECT_FALSE(broken.DistanceToEdge(Vector3f(0, 0, 0), hit, dtAreaFilter()));
    EXPECT_EQ(0, broken.CalculatePolygonPath(Vector3f(0, 0, 0), Vector3f(1, 0, 0), dtAreaFilter(), path));
    EXPECT_EQ(5, hit.hit);
    EXPECT_EQ(7, path.status);
}

// Each character is one unit cell: the left room covers x 0 to 4, the gap 4 to 6 and the right
// room 6 to 10.
TEST_F(NavMeshAssetTest, PathsAreCompletePartialOrLeaveTheRecordUntouched)
{
    // Two rooms apart: the right one cannot be reached from the left.
    NavMeshTileWriter tile = CorridorTile("####..####");
    NavMesh& mesh = NewAsset({ &tile });
    EXPECT_EQ(Vector3f(0.5f, 2.0f, 0.5f), mesh.GetQueryExtents());

    NavMeshPathData path;
    // x 0.5 lies in cell 0 and x 3.5 in cell 3, so the path crosses cells 0, 1, 2 and 3: four
    // polygons.
    ASSERT_EQ(4, mesh.CalculatePolygonPath(Vector3f(0.5f, 0, 0.5f), Vector3f(3.5f, 0, 0.5f), dtAreaFilter(), path));
    EXPECT_EQ(kPathComplete, path.status);
    EXPECT_EQ(mesh.GetMesh()->GetChangeCounter(), path.changeStamp);
    Vector3f corners[6];
    // A straight corridor needs no turning point, which leaves the start and the end as the two
    // corners.
    EXPECT_EQ(2, mesh.CalculatePathCorners(path, corners, 6));
    EXPECT_NEAR(3.5f, corners[1].x, 1e-4f);

    // The target is in cell 8, across the gap. The path stops in cell 3, so the count is four
    // again and the status alone tells it from the complete path.
    EXPECT_EQ(4, mesh.CalculatePolygonPath(Vector3f(0.5f, 0, 0.5f), Vector3f(8.5f, 0, 0.5f), dtAreaFilter(), path));
    EXPECT_EQ(kPathPartial, path.status);

    // z 30 is far beyond the query extent of 0.5, so no end polygon is found. The record still
    // holds the partial path, and the byte comparison shows that none of it was changed.
    NavMeshPathData before = path;
    EXPECT_EQ(0, mesh.CalculatePolygonPath(Vector3f(0.5f, 0, 0.5f), Vector3f(0.5f, 0, 30.0f), dtAreaFilter(), path));
    EXPECT_EQ(0, memcmp(&before, &path, sizeof(path)));
}

TEST_F(NavMeshAssetTest, RaycastSampleAndEdgeRecords)
{
    NavMeshTileWriter tile = CorridorTile();
    NavMesh& mesh = NewAsset({ &tile });
    NavMeshHit hit {};
    // Unblocked: the target, hit 0, mask 0, the distance from the source.
    EXPECT_FALSE(mesh.Raycast(Vector3f(0.5f, 0, 0.5f), Vector3f(4.5f, 0, 0.5f), hit, dtAreaFilter()));
    EXPECT_EQ(Vector3f(4.5f, 0, 0.5f), hit.position);
    EXPECT_EQ(0, hit.mask);
    EXPECT_FLOAT_EQ(4.0f, hit.distance);
    // Blocked by the corridor's side.
    EXPECT_TRUE(mesh.Raycast(Vector3f(0.5f, 0, 0.5f), Vector3f(0.5f, 0, 3.0f), hit, dtAreaFilter()));
    EXPECT_NEAR(1.0f, hit.position.z, 1e-4f);
    EXPECT_NEAR(0.5f, hit.distance, 1e-4f);

    // The point is 0.2 past the side and 0.3 above the floor, about 0.36 away and so inside the
    // radius of 1.
    EXPECT_TRUE(mesh.SamplePosition(Vector3f(2.5f, 0.3f, 1.2f), hit, dtAreaFilter(), 1.0f));
    EXPECT_EQ(1, hit.hit);
    EXPECT_EQ(1, hit.mask);
    // A miss overwrites position, distance, mask and hit but not the normal; the nines make that
    // visible. This differs from a query without a run-time mesh, which writes nothing. Here z 5
    // is 4 units from the corridor, beyond the radius of 1.
    hit.normal = Vector3f(9, 9, 9);
    EXPECT_FALSE(mesh.SamplePosition(Vector3f(2.5f, 0, 5.0f), hit, dtAreaFilter(), 1.0f));
    EXPECT_EQ(Vector3f(kInfinity, kInfinity, kInfinity), hit.position);
    EXPECT_EQ(kInfinity, hit.distance);
    EXPECT_EQ(0, hit.mask);
    EXPECT_EQ(0, hit.hit);
    EXPECT_EQ(Vector3f(9, 9, 9), hit.normal);

    // The sides are 0.3 and 0.7 away and the corridor's ends are farther, so the side at z 0 wins.
    EXPECT_TRUE(mesh.DistanceToEdge(Vector3f(4.5f, 0, 0.3f), hit, dtAreaFilter()));
    EXPECT_NEAR(0.3f, hit.distance, 1e-4f);
    EXPECT_NEAR(0.0f, hit.position.z, 1e-4f);
}

// Two quads with four vertices each give 8 vertices, and two triangles each give 2 x 2 x 3 = 12
// indices. Sharing the common edge would give 6 vertices.
TEST_F(NavMeshAssetTest, TriangulatingTwoQuadsSharesNoVertices)
{
    NavMeshTileWriter tile = GridTile(0, 0, 2, 1, 1.0f, 0.0f, 0.0f, "##");
    NavMesh& mesh = NewAsset({ &tile });
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<int> indices(kMemTempAlloc);
    // A leftover vertex shows that Triangulate replaces the array's contents: appending would end
    // at 9.
    vertices.push_back(Vector3f(1, 1, 1));
    mesh.Triangulate(vertices, indices);
    EXPECT_EQ(8u, vertices.size());
    ASSERT_EQ(12u, indices.size());
    for (int i : indices)
        EXPECT_TRUE(i >= 0 && i < 8);
    EXPECT_EQ(0, indices[0]);
    // Index 6 opens the second quad, whose own vertices start at 4.
    EXPECT_EQ(4, indices[6]);
}

TEST_F(NavMeshAssetTest, DestroyingTheCrowdsMeshTakesEveryAgentOutAndAnotherAssetChangesNothing)
{
    NavMeshTileWriter tile = CorridorTile();
    NavMesh& scene = LoadScene({ &tile });
    // Built from the same tile as the scene's mesh, so the two differ in identity and not in
    // content.
    NavMesh& other = NewAsset({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    ASSERT_NE(-1, agent.GetCrowdIndex());
    other.Destroy();
    EXPECT_NE(-1, agent.GetCrowdIndex());
    // An asset without a run-time mesh leaves the crowd alone too.
    NavMesh& empty = NewAsset({});
    empty.GetMeshData().clear();
    empty.Create();
    empty.Destroy();
    EXPECT_NE(-1, agent.GetCrowdIndex());
    // This asset's run-time mesh is the one the manager holds, so destroying it must empty the
    // crowd and clear the manager's pointer.
    scene.Destroy();
    EXPECT_EQ(-1, agent.GetCrowdIndex());
    EXPECT_EQ(nullptr, Manager().GetNavMesh());
}

namespace
{
    // Writes the asset through its virtual transfer and returns the bytes. CompleteWriting has to
    // run before they are used, as it finishes the cached writer's output.
    dynamic_array<uint8_t> StoredData(NavMesh& mesh)
    {
        dynamic_array<uint8_t> written(kMemTempAlloc);
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        mesh.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        return written;
    }

    // Fills the asset from bytes but does not build it; the caller awakes it for that. With an
    // image, the terrain records are taken from there and the stream holds just their count and
    // offset.
    void ReadStoredData(NavMesh& mesh, dynamic_array<uint8_t>& bytes, ResourceImage* image)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        if (image != nullptr)
        {
            transfer.SetResourceImage(kResourceImageDefault, image);
            transfer.SetActiveResourceImage(kResourceImageDefault);
        }
        mesh.VirtualTransferRead(transfer);
        transfer.GetCachedReader().End();
    }
}

TEST_F(NavMeshAssetTest, StoredDataRoundTripsAndTheTerrainRecordsMayComeFromAResourceImage)
{
    NavMeshTileWriter tile = CorridorTile();
    NavMesh& written = NewAsset({ &tile });
    HeightmapData terrain;
    terrain.position = Vector3f(1, 2, 3);
    written.GetHeightmaps().push_back(terrain);
    dynamic_array<uint8_t> bytes = StoredData(written);

    NavMesh& read = NewAsset({});
    ReadStoredData(read, bytes, nullptr);
    // Reading restores the data alone; this awake builds the run-time mesh from it.
    read.AwakeAfterLoad(1);
    ASSERT_NE(nullptr, read.GetMesh());
    EXPECT_EQ(written.GetMeshData().size(), read.GetMeshData().size());
    ASSERT_EQ(1u, read.GetHeightmaps().size());
    EXPECT_EQ(Vector3f(1, 2, 3), read.GetHeightmaps()[0].position);

    // The same blob, with the records' count and offset in the stream and the records in the image.
    // The stream ends with the records' count and the one record, after the aligned blob.
    const size_t blobSize = written.GetMeshData().size();
    // Two 4-byte fields precede the blob, and the mask rounds its size up to a multiple of 4: 101
    // becomes 104. The assertion on the stored count below confirms the position before the stream
    // is cut there.
    const size_t heightmapsAt = 4 + 4 + ((blobSize + 3) & ~size_t(3));
    int32_t storedCount = 0;
    memcpy(&storedCount, &bytes[heightmapsAt], 4);
    ASSERT_EQ(1, storedCount);
    dynamic_array<uint8_t> imaged(kMemTempAlloc);
    imaged.assign(bytes.begin(), bytes.begin() + heightmapsAt);
    // Two records from byte 16 of the image, which is where records[1] starts. The zeroed
    // records[0] is skipped, so the asset must receive (4, 5, 6) and then (7, 8, 9).
    const int32_t countAndOffset[2] = { 2, 16 };
    for (size_t i = 0; i < 8; ++i)
        imaged.push_back(reinterpret_cast<const uint8_t*>(countAndOffset)[i]);
    HeightmapData records[3] = {};
    records[1].position = Vector3f(4, 5, 6);
    records[2].position = Vector3f(7, 8, 9);
    ResourceImage image("test.res", reinterpret_cast<const uint8_t*>(records), sizeof(records));
    NavMesh& fromImage = NewAsset({});
    ReadStoredData(fromImage, imaged, &image);
    EXPECT_EQ(written.GetMeshData().size(), fromImage.GetMeshData().size());
    ASSERT_EQ(2u, fromImage.GetHeightmaps().size());
    EXPECT_EQ(Vector3f(4, 5, 6), fromImage.GetHeightmaps()[0].position);
    EXPECT_EQ(Vector3f(7, 8, 9), fromImage.GetHeightmaps()[1].position);

    // A range past the image's end is refused and reads no records.
    LogCapture log;
    // Two records of 16 bytes from byte 40 would end at 72, past the image's 48. The asset still
    // holds two records from the previous read, so an empty list shows that they were dropped as
    // well.
    const int32_t outside[2] = { 2, 40 };
    memcpy(&imaged[imaged.size() - 8], outside, 8);
    ReadStoredData(fromImage, imaged, &image);
    EXPECT_TRUE(fromImage.GetHeightmaps().empty());
    EXPECT_FALSE(log.entries().empty());
}
