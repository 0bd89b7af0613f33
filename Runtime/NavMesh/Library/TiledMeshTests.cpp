/*
 * Checks how a tiled mesh lays out its handles, loads tiles from single buffers or from a blob,
 * joins them and keeps the state of off-mesh links. Most tests write small grid tiles, load them
 * and then compare handles, link lists or status codes with values worked out by hand. Several
 * build handles with literal shifts, which hold only for the capacities given in the same test.
 * The last two count allocations, and one of them swaps the global hooks, so it has to restore
 * them before it ends.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include "Runtime/NavMesh/Library/NavMemory.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// The tests vary just the two capacities, because these decide how many bits of a handle go to
// slot and polygon.
dtTiledMeshParams Params(int tileCapacity, int polygonCapacity)
{
    return { { 0.0f, 0.0f, 0.0f }, 10.0f, 10.0f, tileCapacity, polygonCapacity };
}

// Offsets inside a one-square tile written by GridTile(0, 0, 1, 1, ...).
const size_t kPolygonsAt = sizeof(dtTileHeader) + 4 * 12;

dtTileHeader& HeaderOf(dynamic_array<uint8_t>& data) { return *reinterpret_cast<dtTileHeader*>(data.data()); }
// The offset counts on exactly four vertices of 12 bytes each. In a tile with more, it would land
// among the vertices and the damage would hit the wrong field.
dtPolygon& PolygonOf(dynamic_array<uint8_t>& data, int i) { return reinterpret_cast<dtPolygon*>(data.data() + kPolygonsAt)[i]; }
}

// Slot and polygon widths are the bits needed to number the capacity: 5 tiles take 3 bits and 100
// polygons take 7, which leaves 32 - 3 - 7 = 22 for the salt. The salt is capped at 31, as the {
// 1, 1 } case shows. 10 salt bits still pass and 9 are refused.
TEST(TiledMesh, HandleWidthsFollowTheCapacities)
{
    struct Case { int tiles, polygons; dtResult status; uint32_t tileBits, polyBits, saltBits; };
    const Case cases[] = {
        { 256, 1024, NAV_SUCCESS, 8, 10, 14 },
        { 1, 1, NAV_SUCCESS, 0, 0, 31 },
        { 5, 100, NAV_SUCCESS, 3, 7, 22 },
        { 4096, 65536, NAV_FAILURE | NAV_INVALID_PARAM, 12, 16, 4 },
        { 2048, 2048, NAV_SUCCESS, 11, 11, 10 },
        { 4096, 2048, NAV_FAILURE | NAV_INVALID_PARAM, 12, 11, 9 },
    };
    for (const Case& c : cases)
    {
        dtTiledMesh mesh;
        EXPECT_EQ(c.status, mesh.Init(Params(c.tiles, c.polygons))) << c.tiles << " " << c.polygons;
        // The widths are compared for the refused cases too, so Init has to set them before it
        // reports failure.
        EXPECT_EQ(c.tileBits, mesh.GetTileBits());
        EXPECT_EQ(c.polyBits, mesh.GetPolyBits());
        EXPECT_EQ(c.saltBits, mesh.GetSaltBits());
    }
}

TEST(TiledMesh, HandlesPackIndexSlotAndSalt)
{
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, mesh.Init(Params(256, 1024)));
    // With 10 polygon bits and 8 slot bits, the salt starts at bit 18: (1 << 18) + (3 << 10) + 5 =
    // 262144 + 3072 + 5 = 265221.
    EXPECT_EQ(265221u, mesh.EncodePolyHandle(1, 3, 5));
    uint32_t salt, tile, poly;
    mesh.DecodePolyHandle(265221u, salt, tile, poly);
    EXPECT_EQ(1u, salt);
    EXPECT_EQ(3u, tile);
    EXPECT_EQ(5u, poly);

    NavMeshTileWriter square = GridTile(0, 0, 2, 1, 1.0f, 0.0f, 0.0f, "##");
    dynamic_array<uint8_t> data(kMemNavigation);
    ASSERT_TRUE(square.Write(data));
    dtTileHandle handle = 0;
    // A nonzero handle asks for its own slot and salt, here slot 3 with salt 1, instead of the
    // next free slot.
    ASSERT_EQ(NAV_SUCCESS, mesh.AddTile(data.data(), int32_t(data.size()), 0, mesh.EncodePolyHandle(1, 3, 0), &handle));
    EXPECT_EQ(mesh.EncodePolyHandle(1, 3, 0), handle);
    // The tile has two cells, so polygon 1 is the last valid index and handle | 2 is the first one
    // past it.
    EXPECT_TRUE(mesh.IsValidPolyHandle(handle | 1));
    // Polygon past the tile's count, wrong salt, slot beyond the table, no polygon.
    const dtPolyHandle invalid[] = { handle | 2, mesh.EncodePolyHandle(2, 3, 0), mesh.EncodePolyHandle(1, 4, 0) };
    for (dtPolyHandle h : invalid)
    {
        EXPECT_FALSE(mesh.IsValidPolyHandle(h));
        EXPECT_EQ(NAV_FAILURE | NAV_INVALID_PARAM, mesh.ResolvePolyHandle(h, nullptr, nullptr));
    }
    // Handle 0 gives the bare failure, without the invalid-parameter bit that the other bad
    // handles get.
    EXPECT_EQ(NAV_FAILURE, mesh.ResolvePolyHandle(0, nullptr, nullptr));
}

TEST(TiledMesh, BlobHeadersAreChecked)
{
    NavMeshTileWriter square = GridTile(0, 0, 1, 1, 1.0f, 0.0f, 0.0f, "#");
    dynamic_array<uint8_t> blob(kMemNavigation);
    // The blob is a 40-byte header followed by one record, whose tile data starts 8 bytes into the
    // record. The offsets in the cases below build on this.
    WriteBlob(blob, { &square });
    {
        dtTiledMesh mesh;
        EXPECT_EQ(NAV_SUCCESS, mesh.InitFromBlob(blob.data(), blob.size()));
        EXPECT_EQ(1, mesh.GetTileCount());
    }
    // Each case overwrites one 4-byte field: offset 8 is the tile count, raised to 2 with one
    // record present, and 40 + 4 is the record's data size.
    struct Case { size_t offset; uint32_t value; dtResult status; };
    const Case cases[] = {
        { 0, 0x4D534555u, NAV_FAILURE | NAV_WRONG_MAGIC },
        { 4, 2, NAV_FAILURE | NAV_WRONG_VERSION },
        { 40 + 8, 0x444E4157u, NAV_FAILURE | NAV_WRONG_MAGIC },
        { 40 + 8 + 4, 12, NAV_FAILURE | NAV_WRONG_VERSION },
        // A record that runs past the blob.
        { 40 + 4, 0x7FFFFFF0u, NAV_FAILURE | NAV_INVALID_PARAM },
        { 8, 2, NAV_FAILURE | NAV_INVALID_PARAM },
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each case keeps the damages apart, so the status can be traced to a
        // single field.
        dynamic_array<uint8_t> damaged(blob);
        std::memcpy(damaged.data() + c.offset, &c.value, 4);
        dtTiledMesh mesh;
        EXPECT_EQ(c.status, mesh.InitFromBlob(damaged.data(), damaged.size())) << c.offset;
    }
    // Cut blobs fail at every length without reading past them.
    for (size_t size = 0; size < blob.size(); ++size)
    {
        dynamic_array<uint8_t> cut(kMemNavigation);
        cut.assign(blob.begin(), blob.begin() + size);
        dtTiledMesh mesh;
        EXPECT_TRUE(NavFailed(mesh.InitFromBlob(cut.data(), cut.size()))) << size;
    }
}

// A header's counts are checked against the bytes before any slot is made, and a large tile
// capacity (legal: it sets the handles' layout) makes only as many slots as there are records,
// however high the slots they name.
TEST(TiledMesh, BlobCountsAreBoundByItsBytes)
{
    // 2^20 tiles take 20 bits and the 4 polygons take 2, which leaves 10 for the salt, the
    // smallest width that HandleWidthsFollowTheCapacities sees accepted.
    const int32_t capacity = 1 << 20;
    {
        NavMeshBlobWriter writer(Params(capacity, 4));
        dynamic_array<uint8_t> blob(kMemNavigation);
        // No tile was added, so the blob is the bare header and any count above 0 is false.
        writer.Write(blob);
        ASSERT_EQ(sizeof(dtMeshBlobHeader), blob.size());
        const int32_t tiles = 1; // a record the 40 bytes do not hold
        std::memcpy(blob.data() + 8, &tiles, 4);
        dtTiledMesh mesh;
        EXPECT_EQ(NAV_FAILURE | NAV_INVALID_PARAM, mesh.InitFromBlob(blob.data(), blob.size()));
        // A slot capacity of 0 shows that the load failed before it made the table.
        EXPECT_EQ(0, mesh.GetTileCapacity());
    }
    NavMeshTileWriter square = GridTile(0, 0, 1, 1, 1.0f, 0.0f, 0.0f, "#");
    NavMeshTileWriter beside = GridTile(1, 0, 1, 1, 1.0f, 1.0f, 0.0f, "#");
    dynamic_array<uint8_t> data(kMemNavigation), besideData(kMemNavigation);
    square.Write(data);
    beside.Write(besideData);
    // first and second are the slots the two records name, and slotsMade is the size of the table
    // expected for them. For { 3, 0 } that is highest slot + 1 = 4.
    struct Case { uint32_t first, second; int slotsMade; };
    const Case cases[] = {
        { 0, 1, 2 }, // the writer's own: the first slots
        { 3, 0, 4 }, // a few past the records: still the first slots
        { uint32_t(capacity - 1), 5, 2 }, // far apart: the two named ones
        { 7, 1000, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        NavMeshBlobWriter writer(Params(capacity, 4));
        // Polygon bits 0 and 1, then 20 slot bits, put the salt at bit 22. The two records use
        // different salts, 3 and 1, so a mix-up of the tiles would show.
        writer.AddTile((3u << 22) | (c.first << 2), data);
        writer.AddTile((1u << 22) | (c.second << 2), besideData);
        dynamic_array<uint8_t> blob(kMemNavigation);
        writer.Write(blob);
        dtTiledMesh mesh;
        ASSERT_EQ(NAV_SUCCESS, mesh.InitFromBlob(blob.data(), blob.size()));
        EXPECT_EQ(2, mesh.GetTileCount());
        // GetTileCapacity gives the slots really made, while the handle width still follows the
        // 2^20 that the header declares.
        EXPECT_EQ(c.slotsMade, mesh.GetTileCapacity());
        EXPECT_EQ(20u, mesh.GetTileBits());
        // Each tile keeps the handle its record names, and the border links use them.
        const dtTile* a = mesh.GetTileAt(0, 0, 0);
        const dtTile* b = mesh.GetTileAt(1, 0, 0);
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(mesh.EncodePolyHandle(3, c.first, 0), mesh.FirstPolyHandleOfTile(a));
        EXPECT_EQ(mesh.EncodePolyHandle(1, c.second, 0), mesh.FirstPolyHandleOfTile(b));
        const dtTile* resolved = nullptr;
        // With two slots made for slots 1048575 and 5, a handle's slot number cannot index the
        // table directly. Both the checked and the unchecked way have to translate it.
        ASSERT_EQ(NAV_SUCCESS, mesh.ResolvePolyHandle(mesh.EncodePolyHandle(1, c.second, 0), &resolved, nullptr));
        EXPECT_EQ(b, resolved);
        const dtPolygon* polygon = nullptr;
        mesh.ResolvePolyHandleUnchecked(mesh.EncodePolyHandle(3, c.first, 0), &resolved, &polygon);
        EXPECT_EQ(a, resolved);
        EXPECT_EQ(&a->polygons[0], polygon);
        // The tiles meet at x = 1 along a whole edge, so exactly one link should lead from the
        // first to the second, carrying the handle its record named.
        int borderLinks = 0;
        for (uint32_t i = a->polygons[0].firstLink; i != NAV_NULL_LINK; i = a->links[i].next)
            borderLinks += a->links[i].ref == mesh.EncodePolyHandle(1, c.second, 0);
        EXPECT_EQ(1, borderLinks);
        // Slot second + 1 holds no tile in any of the cases. In { 3, 0 } it is slot 1, which
        // exists but is empty.
        EXPECT_FALSE(mesh.IsValidPolyHandle(mesh.EncodePolyHandle(1, c.second + 1, 0)));
        // The slot is right but the salt is 1 where the tile has 3.
        EXPECT_FALSE(mesh.IsValidPolyHandle(mesh.EncodePolyHandle(1, c.first, 0)));
    }
}

// Capacities of 16 and 16 would give 4 slot bits and 4 polygon bits, yet a blob without tiles
// leaves the widths at 0. Handle 1 must then be refused, although no bits are set aside for any
// part.
TEST(TiledMesh, EmptyBlobLoadsWithZeroWidths)
{
    dtTiledMeshParams params = Params(16, 16);
    NavMeshBlobWriter writer(params);
    dynamic_array<uint8_t> blob(kMemNavigation);
    writer.Write(blob);
    dtTiledMesh mesh;
    EXPECT_EQ(NAV_SUCCESS, mesh.InitFromBlob(blob.data(), blob.size()));
    EXPECT_EQ(0, mesh.GetTileCount());
    EXPECT_EQ(0u, mesh.GetTileBits() + mesh.GetPolyBits() + mesh.GetSaltBits());
    EXPECT_FALSE(mesh.IsValidPolyHandle(1));
}

// The tile has one polygon and four vertices, so vertex index 4 is just one past the end. The huge
// link and triangle counts would wrap if their byte sizes were worked out in 32 bits. The NaN
// bound matters because ordered comparisons with NaN are false, so a plain range test could let it
// through.
TEST(TiledMesh, DamagedTileIsRefusedAndEarlierTilesStay)
{
    NavMeshTileWriter good = GridTile(0, 0, 1, 1, 1.0f, 0.0f, 0.0f, "#");
    NavMeshTileWriter second = GridTile(1, 0, 1, 1, 1.0f, 10.0f, 0.0f, "#");
    // Each damage points an index or count of the second tile outside its bytes.
    const std::function<void(dynamic_array<uint8_t>&)> damages[] = {
        [](dynamic_array<uint8_t>& d) { HeaderOf(d).vertexCount = 1000; },
        [](dynamic_array<uint8_t>& d) { HeaderOf(d).polygonCount = -1; },
        [](dynamic_array<uint8_t>& d) { HeaderOf(d).linkCapacity = 0x7FFFFFFF; },
        [](dynamic_array<uint8_t>& d) { HeaderOf(d).detailTriangleCount = 0x40000000; },
        [](dynamic_array<uint8_t>& d) { PolygonOf(d, 0).vertexIndexes[2] = 4; },
        [](dynamic_array<uint8_t>& d) { PolygonOf(d, 0).vertexCount = 7; },
        [](dynamic_array<uint8_t>& d) { PolygonOf(d, 0).edgeNeighbours[1] = 2; },
        [](dynamic_array<uint8_t>& d) { PolygonOf(d, 0).edgeNeighbours[1] = NAV_EXT_LINK | 9; },
        [](dynamic_array<uint8_t>& d) { PolygonOf(d, 0).areaAndType = 2 << 6; },
        [](dynamic_array<uint8_t>& d) { HeaderOf(d).offMeshCount = 1; HeaderOf(d).firstOffMeshPolygon = 0; },
        [](dynamic_array<uint8_t>& d) { HeaderOf(d).boundsMin[0] = NAN; },
    };
    for (const auto& damage : damages)
    {
        dynamic_array<uint8_t> goodData(kMemNavigation), badData(kMemNavigation);
        good.Write(goodData);
        second.Write(badData);
        damage(badData);
        dtTiledMeshParams params = Params(16, 256);
        NavMeshBlobWriter writer(params);
        // 256 polygons take 8 bits and 16 tiles take 4, so the slot starts at bit 8 and the salt
        // at bit 12.
        writer.AddTile((1u << 12) | (0 << 8), goodData);
        writer.AddTile((1u << 12) | (1 << 8), badData);
        dynamic_array<uint8_t> blob(kMemNavigation);
        writer.Write(blob);
        dtTiledMesh mesh;
        EXPECT_EQ(NAV_FAILURE | NAV_INVALID_PARAM, mesh.InitFromBlob(blob.data(), blob.size()));
        // A failed load is not rolled back: the tile read before the bad record stays in the mesh
        // and can be looked up.
        EXPECT_EQ(1, mesh.GetTileCount());
        EXPECT_NE(nullptr, mesh.GetTileAt(0, 0, 0));
        EXPECT_EQ(nullptr, mesh.GetTileAt(1, 0, 0));
    }
}

TEST(TiledMesh, RecordsAfterAnOddSizedTileLoad)
{
    // Three trailing bytes make the first record's size odd, so the second record's header
    // sits at an odd offset of the blob.
    NavMeshTileWriter first = GridTile(0, 0, 1, 1, 1.0f, 0.0f, 0.0f, "#");
    NavMeshTileWriter second = GridTile(1, 0, 1, 1, 1.0f, 10.0f, 0.0f, "#");
    dynamic_array<uint8_t> a(kMemNavigation), b(kMemNavigation);
    first.Write(a);
    second.Write(b);
    // The record's size covers these bytes but no count in the tile header does, so the loader has
    // to accept a tile with unused bytes at its end.
    a.push_back(0);
    a.push_back(0);
    a.push_back(0);
    NavMeshBlobWriter writer(Params(16, 256));
    writer.AddTile((1u << 12) | (0 << 8), a);
    writer.AddTile((1u << 12) | (1 << 8), b);
    dynamic_array<uint8_t> blob(kMemNavigation);
    writer.Write(blob);
    dtTiledMesh mesh;
    EXPECT_EQ(NAV_SUCCESS, mesh.InitFromBlob(blob.data(), blob.size()));
    EXPECT_EQ(2, mesh.GetTileCount());
}

TEST(TiledMesh, SecondTileAtACellOrASlotInUseIsRefused)
{
    dtTiledMesh mesh;
    // Three tiles need 2 slot bits, so slot 3 can be written in a handle although the table ends
    // at slot 2.
    ASSERT_EQ(NAV_SUCCESS, mesh.Init(Params(3, 16)));
    NavMeshTileWriter square = GridTile(0, 0, 1, 1, 1.0f, 0.0f, 0.0f, "#");
    NavMeshTileWriter other = GridTile(1, 0, 1, 1, 1.0f, 10.0f, 0.0f, "#");
    dynamic_array<uint8_t> a(kMemNavigation), b(kMemNavigation), c(kMemNavigation);
    square.Write(a);
    square.Write(b);
    other.Write(c);
    ASSERT_EQ(NAV_SUCCESS, mesh.AddTile(a.data(), int32_t(a.size()), 0, 0, nullptr));
    // Both buffers hold the tile of cell (0, 0), so the second is refused even though slots are
    // free.
    EXPECT_EQ(NAV_FAILURE, mesh.AddTile(b.data(), int32_t(b.size()), 0, 0, nullptr));
    EXPECT_EQ(1, mesh.GetTileCount());
    // Slot 0 is taken and slot 3 lies beyond the table: both fail, and the free list still
    // hands out slot 1.
    EXPECT_EQ(NAV_FAILURE | NAV_OUT_OF_MEMORY, mesh.AddTile(c.data(), int32_t(c.size()), 0, mesh.EncodePolyHandle(1, 0, 0), nullptr));
    EXPECT_EQ(NAV_FAILURE | NAV_OUT_OF_MEMORY, mesh.AddTile(c.data(), int32_t(c.size()), 0, mesh.EncodePolyHandle(1, 3, 0), nullptr));
    dtTileHandle handle = 0;
    // Handle 0 leaves the choice of slot to the mesh. The two refused requests must not have taken
    // anything off the free list.
    ASSERT_EQ(NAV_SUCCESS, mesh.AddTile(c.data(), int32_t(c.size()), 0, 0, &handle));
    EXPECT_EQ(mesh.EncodePolyHandle(1, 1, 0), handle);
}

TEST(TiledMesh, TilesSideBySideLinkTheSharedPartOfTheirBorder)
{
    // A: one 2 x 2 cell at x 0..2; B: two 1 x 1 cells at x 2..4, z 0..1, beside it.
    NavMeshTileWriter a = GridTile(0, 0, 1, 1, 2.0f, 0.0f, 0.0f, "#");
    NavMeshTileWriter b = GridTile(1, 0, 2, 2, 1.0f, 2.0f, 0.0f, "##..");
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &a, &b }, 2.0f));
    const dtTile* tileA = mesh.GetTileAt(0, 0, 0);
    const dtTile* tileB = mesh.GetTileAt(1, 0, 0);
    ASSERT_NE(nullptr, tileA);
    ASSERT_NE(nullptr, tileB);

    // A's edge 2 runs from (2, 2) to (2, 0); B covers z 0..1 of it: t 0.5..1.
    const dtPolygon& polyA = tileA->polygons[0];
    int found = 0;
    for (uint32_t i = polyA.firstLink; i != NAV_NULL_LINK; i = tileA->links[i].next)
    {
        const dtPolyLink& link = tileA->links[i];
        EXPECT_EQ(PolyAt(mesh, 1, 0), link.ref);
        EXPECT_EQ(2, link.edge);
        EXPECT_EQ(0, link.side);
        // The range is kept in bytes: 0.5 * 255 = 127.5 is cut to 127, and 1 becomes 255.
        EXPECT_EQ(127, link.boundsMin);
        EXPECT_EQ(255, link.boundsMax);
        found++;
    }
    EXPECT_EQ(1, found);
    // B's first cell has its whole edge 0 on A, and an internal link to its neighbour.
    const dtPolygon& polyB = tileB->polygons[0];
    found = 0;
    for (uint32_t i = polyB.firstLink; i != NAV_NULL_LINK; i = tileB->links[i].next)
    {
        const dtPolyLink& link = tileB->links[i];
        // The same border is side 0 seen from A and side 4 seen from B. Other links in this list
        // have to lead to B's second cell.
        if (link.side == 4)
        {
            EXPECT_EQ(PolyAt(mesh, 0, 0), link.ref);
            EXPECT_EQ(0, link.boundsMin);
            EXPECT_EQ(255, link.boundsMax);
            found++;
        }
        else
            EXPECT_EQ(PolyAt(mesh, 1, 1), link.ref);
    }
    EXPECT_EQ(1, found);
}

TEST(TiledMesh, OffMeshLinkEndInALaterNeighbourIsAttachedWhenItLoads)
{
    // The link runs from A's middle to a point in B, the tile beside it.
    NavMeshTileWriter a = GridTile(0, 0, 1, 1, 2.0f, 0.0f, 0.0f, "#");
    NavMeshTileWriter b = GridTile(1, 0, 1, 1, 2.0f, 2.0f, 0.0f, "#");
    const float start[3] = { 1.0f, 0.0f, 1.0f };
    const float end[3] = { 3.0f, 0.0f, 1.0f };
    const int linkIndex = a.AddOffMeshLink(start, end, 0.5f, true, 1, 0, 3);

    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, mesh.Init(Params(4, 16)));
    dynamic_array<uint8_t> da(kMemNavigation), db(kMemNavigation);
    a.Write(da);
    b.Write(db);
    ASSERT_EQ(NAV_SUCCESS, mesh.AddTile(da.data(), int32_t(da.size()), 0, 0, nullptr));
    // An off-mesh link is a polygon of its tile, and the index from AddOffMeshLink is its polygon
    // index.
    const dtPolyHandle link = PolyAt(mesh, 0, int(linkIndex));
    const dtTile* tileA = mesh.GetTile(0);
    // Collects the attached ends as bits: a link on edge 0 is the start and one on edge 1 is the
    // end. So 1 means start only and 3 means both.
    auto endLinks = [&]() {
        int ends = 0;
        for (uint32_t i = tileA->polygons[linkIndex].firstLink; i != NAV_NULL_LINK; i = tileA->links[i].next)
            ends |= 1 << tileA->links[i].edge;
        return ends;
    };
    EXPECT_EQ(1, endLinks()) << "only the start is attached before the neighbour exists";
    ASSERT_EQ(NAV_SUCCESS, mesh.AddTile(db.data(), int32_t(db.size()), 0, 0, nullptr));
    EXPECT_EQ(3, endLinks());
    // The far ground polygon links back because the link is bidirectional.
    const dtTile* tileB = mesh.GetTile(1);
    // Edge 0xFF marks a link from a ground polygon to an off-mesh link, since it belongs to no
    // edge of the polygon.
    bool back = false;
    for (uint32_t i = tileB->polygons[0].firstLink; i != NAV_NULL_LINK; i = tileB->links[i].next)
        back |= tileB->links[i].ref == link && tileB->links[i].edge == 0xFF;
    EXPECT_TRUE(back);

    uint16_t type = 0;
    EXPECT_EQ(NAV_SUCCESS, mesh.GetOffMeshLinkType(link, type));
    EXPECT_EQ(3, type);
    float s[3], e[3];
    // The order of the endpoints depends on the polygon one comes from: x goes 1 to 3 from A and 3
    // to 1 from B. Comparing x is enough, as y and z are the same at both ends.
    ASSERT_EQ(NAV_SUCCESS, mesh.OffMeshLinkEndpoints(PolyAt(mesh, 0, 0), link, s, e));
    EXPECT_FLOAT_EQ(1.0f, s[0]);
    EXPECT_FLOAT_EQ(3.0f, e[0]);
    ASSERT_EQ(NAV_SUCCESS, mesh.OffMeshLinkEndpoints(PolyAt(mesh, 1, 0), link, s, e));
    EXPECT_FLOAT_EQ(3.0f, s[0]);
    EXPECT_FLOAT_EQ(1.0f, e[0]);
}

TEST(TiledMesh, OffMeshLinkStateAndChangeCounter)
{
    NavMeshTileWriter a = GridTile(0, 0, 2, 1, 1.0f, 0.0f, 0.0f, "##");
    const float start[3] = { 0.5f, 0.0f, 0.5f };
    const float end[3] = { 1.5f, 0.0f, 0.5f };
    const int linkIndex = a.AddOffMeshLink(start, end, 0.5f, false);
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &a }));
    const dtPolyHandle link = PolyAt(mesh, 0, linkIndex);
    const dtPolyHandle ground = PolyAt(mesh, 0, 0);

    uint16_t state = 0;
    ASSERT_EQ(NAV_SUCCESS, mesh.GetOffMeshLinkState(link, state));
    EXPECT_EQ(NAV_LINK_ACTIVATED, state);
    EXPECT_TRUE(mesh.IsOffMeshLinkFree(link));
    const uint32_t counter = mesh.GetChangeCounter();
    // The link is already active, so the call reports failure and leaves the counter alone.
    // Occupying the link succeeds but does not move the counter either.
    EXPECT_EQ(NAV_FAILURE, mesh.SetOffMeshActivated(link, true));
    EXPECT_EQ(counter, mesh.GetChangeCounter());
    EXPECT_EQ(NAV_SUCCESS, mesh.SetOffMeshOccupied(link, true));
    EXPECT_FALSE(mesh.IsOffMeshLinkFree(link));
    EXPECT_EQ(counter, mesh.GetChangeCounter());

    uint32_t owner = 0;
    // Asking for an owner before one is set fails with its own status bit, so the caller can tell
    // this from a bad handle.
    EXPECT_EQ(NAV_FAILURE | NAV_VALUE_NOT_SET, mesh.GetOffMeshOwnerId(link, owner));
    EXPECT_EQ(NAV_SUCCESS, mesh.SetOffMeshOwnerId(link, 77));
    EXPECT_EQ(NAV_SUCCESS, mesh.GetOffMeshOwnerId(link, owner));
    EXPECT_EQ(77u, owner);

    EXPECT_EQ(NAV_SUCCESS, mesh.SetOffMeshCostOverride(link, 4.0f));
    EXPECT_EQ(4.0f, mesh.GetOffMeshRecord(link)->costOverride);
    // A negative cost is stored as -1, whatever its size.
    EXPECT_EQ(NAV_SUCCESS, mesh.SetOffMeshCostOverride(link, -5.0f));
    EXPECT_EQ(-1.0f, mesh.GetOffMeshRecord(link)->costOverride);
    ASSERT_EQ(NAV_SUCCESS, mesh.GetOffMeshLinkState(link, state));
    EXPECT_EQ(NAV_LINK_ACTIVATED | NAV_LINK_OCCUPIED | NAV_LINK_HAS_OWNER, state);
    // The counter was unchanged after SetOffMeshOccupied, so the owner call and the two cost calls
    // together account for the 2.
    EXPECT_EQ(counter + 2, mesh.GetChangeCounter());

    // The step after the highest value gives 1, so the counter passes over 0 when it wraps.
    mesh.SetChangeCounterForTesting(0xFFFFFFFFu);
    EXPECT_EQ(NAV_SUCCESS, mesh.SetOffMeshActivated(link, false));
    EXPECT_EQ(1u, mesh.GetChangeCounter());

    // Ground polygons have no link state.
    EXPECT_EQ(NAV_FAILURE, mesh.SetOffMeshOccupied(ground, true));
    EXPECT_EQ(NAV_FAILURE, mesh.SetOffMeshOwnerId(ground, 1));
    EXPECT_FALSE(mesh.IsOffMeshLinkFree(ground));
}

namespace
{
// The hooks are plain function pointers without a context argument, so the counts have to live in
// statics. The test sets them to 0 before use.
int s_Allocations = 0;
int s_Frees = 0;
void* CountingAllocate(size_t size) { s_Allocations++; return malloc(size); }
void CountingFree(void* p) { s_Frees++; free(p); }
}

TEST(NavMemory, AllocationsGoThroughTheHooks)
{
    s_Allocations = s_Frees = 0;
    // The inner scope ends before the hooks are reset, so the mesh gives its memory back through
    // CountingFree. If it outlived the reset, malloc'ed blocks would go to the default free
    // function and the counts would differ.
    dtSetAllocationHooks(&CountingAllocate, &CountingFree);
    {
        NavMeshTileWriter square = GridTile(0, 0, 1, 1, 1.0f, 0.0f, 0.0f, "#");
        dtTiledMesh mesh;
        EXPECT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &square }));
    }
    dtResetAllocationHooks();
    EXPECT_EQ(4, s_Allocations) << "slots, lookup, the tile's copy and its search copies";
    EXPECT_EQ(s_Allocations, s_Frees);
}

TEST(NavMemory, DefaultsShowInTheMemoryManagersTotals)
{
    const uint32_t before = GetMemoryManager().GetTotalAllocatedMemory();
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, mesh.Init(Params(4096, 16)));
    // A lower bound is enough, because the mesh allocates more than its slots. The mesh must still
    // be alive when the total is read.
    EXPECT_GE(GetMemoryManager().GetTotalAllocatedMemory(), before + 4096 * sizeof(dtTile));
}
