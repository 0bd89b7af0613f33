/*
 * Defines the binary records that make up navigation tiles and mesh blobs, with the handles,
 * status bits and flags that go with them. A blob is a dtMeshBlobHeader followed by tileCount
 * records, each a dtMeshBlobTileHeader and dataSize bytes of tile. A tile is a dtTileHeader
 * followed by its arrays, which refer to one another by index rather than by pointer, so the bytes
 * mean the same at any address. The static asserts pin sizes and offsets, since moving a field
 * changes the stored format.
 */
#pragma once

// Records of the navigation mesh data. The blob and tile layouts are fixed little-endian
// records; a tile is used in place once it sits in its own 4-aligned allocation.
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the navigation records are read in place as little-endian");

// From the top, a handle holds salt, tile slot and polygon index. The widths follow from the
// mesh's capacities, so a handle has meaning only together with its mesh. A tile handle has
// polygon index 0.
typedef uint32_t dtPolyHandle;
typedef uint32_t dtTileHandle;
typedef uint32_t dtResult;

// The outcome sits in the top bits and the details in the low 24, so one value can carry both:
// NAV_SUCCESS | NAV_PARTIAL_RESULT is 0x40000040.
constexpr dtResult NAV_FAILURE = 0x80000000u;
constexpr dtResult NAV_SUCCESS = 0x40000000u;
constexpr dtResult NAV_IN_PROGRESS = 0x20000000u;
constexpr dtResult NAV_STATUS_DETAIL_MASK = 0x00FFFFFFu;
constexpr dtResult NAV_WRONG_MAGIC = 0x00000001u;
constexpr dtResult NAV_WRONG_VERSION = 0x00000002u;
constexpr dtResult NAV_OUT_OF_MEMORY = 0x00000004u;
constexpr dtResult NAV_INVALID_PARAM = 0x00000008u;
constexpr dtResult NAV_BUFFER_TOO_SMALL = 0x00000010u;
constexpr dtResult NAV_OUT_OF_NODES = 0x00000020u;
constexpr dtResult NAV_PARTIAL_RESULT = 0x00000040u;
constexpr dtResult NAV_VALUE_NOT_SET = 0x00000080u;

// NAV_FAILURE is the sign bit, so a failed result is negative as a signed value.
inline bool NavFailed(dtResult r) { return int32_t(r) < 0; }
inline bool NavSucceeded(dtResult r) { return (r & NAV_SUCCESS) != 0; }
inline bool NavInProgress(dtResult r) { return (r & NAV_IN_PROGRESS) != 0; }
inline bool NavHasDetail(dtResult r, uint32_t detail) { return (r & detail) != 0; }

constexpr uint32_t NAV_BLOB_MAGIC = 0x4D534554u;
constexpr int32_t NAV_BLOB_VERSION = 1;
constexpr uint32_t NAV_TILE_MAGIC = 0x444E4156u;
constexpr int32_t NAV_TILE_VERSION = 13;
constexpr uint32_t NAV_NULL_LINK = 0xFFFFFFFFu;
// Set in an edge's neighbour word when the edge lies on the tile's border; the low bits then hold
// the side, as in 0x8002 for +z.
constexpr uint16_t NAV_EXT_LINK = 0x8000;
constexpr int NAV_MAX_POLY_VERTICES = 6;
constexpr uint8_t NAV_SIDE_NONE = 0xFF;

enum dtPolyType : uint8_t
{
    NAV_POLYTYPE_GROUND = 0,
    NAV_POLYTYPE_OFFMESH_LINK = 1,
};

// Off-mesh link state bits (the polygon's vertex slot 4).
enum : uint16_t
{
    NAV_LINK_ACTIVATED = 1,
    NAV_LINK_OCCUPIED = 2,
    NAV_LINK_HAS_OWNER = 4,
    NAV_LINK_HAS_COST = 8,
};

enum : uint8_t { NAV_OFFMESH_BIDIRECTIONAL = 1 };
enum : uint8_t { NAV_TILE_HEIGHT_MESH = 1 };

struct dtTiledMeshParams
{
    float origin[3];
    float tileSizeX;
    float tileSizeZ;
    int32_t tileCapacity;
    int32_t tilePolygonCapacity;
};

struct dtMeshBlobHeader
{
    uint32_t magic;
    int32_t version;
    int32_t tileCount;
    dtTiledMeshParams params;
};

struct dtMeshBlobTileHeader
{
    uint32_t tileHandle;
    int32_t dataSize;
};

struct dtTileHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t reserved;
    int32_t polygonCount;
    int32_t vertexCount;
    int32_t linkCapacity;
    int32_t detailSubMeshCount;
    int32_t detailVertexCount;
    int32_t detailTriangleCount;
    int32_t boundsNodeCount;
    int32_t offMeshCount;
    int32_t firstOffMeshPolygon;
    uint8_t flags;
    uint8_t flagsPadding[3];
    float agentHeight;
    float agentRadius;
    float agentClimb;
    float boundsMin[3];
    float boundsMax[3];
    float boundsQuantization;
};

struct dtPolygon
{
    uint32_t firstLink;
    uint16_t vertexIndexes[NAV_MAX_POLY_VERTICES];
    uint16_t edgeNeighbours[NAV_MAX_POLY_VERTICES];
    uint32_t flags;
    uint8_t vertexCount;
    uint8_t areaAndType;
    uint8_t padding[2];

    // Area takes the low six bits and type the top two: area 5 on an off-mesh link is stored as 5
    // | (1 << 6) = 0x45.
    uint8_t GetArea() const { return areaAndType & 0x3F; }
    uint8_t GetType() const { return areaAndType >> 6; }
    bool IsOffMeshLink() const { return GetType() == NAV_POLYTYPE_OFFMESH_LINK; }
    // An off-mesh link polygon keeps its run-time state and baked type in spare vertex slots.
    uint16_t& LinkState() { return vertexIndexes[4]; }
    uint16_t LinkState() const { return vertexIndexes[4]; }
    uint16_t LinkType() const { return vertexIndexes[5]; }
};

struct dtPolyLink
{
    uint32_t ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t boundsMin;
    uint8_t boundsMax;
};

struct dtDetailSubMesh
{
    uint32_t firstDetailVertex;
    uint32_t firstDetailTriangle;
    uint16_t vertexCount;
    uint16_t triangleCount;
};

struct dtBoundsNode
{
    uint16_t boundsMin[3];
    uint16_t boundsMax[3];
    // Zero or more is a leaf's polygon index. A negative value marks an inner node, and its
    // magnitude is the node count of the subtree, itself included, which is also the step to the
    // node after that subtree.
    int32_t i;
};

struct dtOffMeshRecord
{
    float start[3];
    float end[3];
    float radius;
    float costOverride;
    uint16_t poly;
    uint8_t flags;
    uint8_t side;
    uint32_t ownerId;
};

// Each detail triangle is three vertex indexes and one unused word.
enum { NAV_DETAIL_TRIANGLE_WORDS = 4 };

static_assert(sizeof(dtTiledMeshParams) == 28);
static_assert(sizeof(dtMeshBlobHeader) == 40);
static_assert(sizeof(dtMeshBlobTileHeader) == 8);
static_assert(sizeof(dtTileHeader) == 104);
static_assert(offsetof(dtTileHeader, flags) == 60);
static_assert(offsetof(dtTileHeader, boundsQuantization) == 100);
static_assert(sizeof(dtPolygon) == 36);
static_assert(offsetof(dtPolygon, flags) == 28);
static_assert(sizeof(dtPolyLink) == 12);
static_assert(sizeof(dtDetailSubMesh) == 12);
static_assert(sizeof(uint16_t) * NAV_DETAIL_TRIANGLE_WORDS == 8);
static_assert(sizeof(dtBoundsNode) == 16);
static_assert(sizeof(dtOffMeshRecord) == 40);
static_assert(offsetof(dtOffMeshRecord, ownerId) == 36);

// Tile sides: the eight neighbouring cells, counter-clockwise from +x.
inline int OppositeSide(int side) { return (side + 4) & 7; }

// The per-area travel costs and the include mask every query carries.
struct dtAreaFilter
{
    enum { kAreaCount = 32 };
    float areaCost[kAreaCount];
    uint32_t includeFlags;

    dtAreaFilter(uint32_t include = 0xFFFFFFFFu) : includeFlags(include)
    {
        // Equal costs make a default filter prefer no area over another; the default mask has
        // every bit set.
        for (float& cost : areaCost)
            cost = 1.0f;
    }
};

enum : uint8_t
{
    PATH_CORNER_START = 1,
    PATH_CORNER_END = 2,
    PATH_CORNER_OFFMESH = 4,
};
