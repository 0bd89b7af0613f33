#pragma once

// The occlusion kit: precomputed visibility data for a scene, a query object over it and a
// single-box test. Plain C++ with no engine types.
//
// Visibility data format, version 1. Every value is little-endian; floats are IEEE-754
// single precision; boxes are (min x, y, z, max x, y, z) with min <= max on every axis.
//
//   header, 32 bytes:
//     char     magic[4]        "KOCC"
//     uint32   version         1
//     uint32   totalSize       byte size of the whole data, header included
//     uint32   objectCount     at most kMaxObjects
//     uint32   gateCount       at most kMaxGates
//     uint32   hiddenCount     entries of the hidden-object table
//     uint32   reserved[2]     0
//   objects, objectCount x 28 bytes:
//     uint32   userIndex       the caller's index of the object
//     float    box[6]          the object's world box
//   gates, gateCount x 60 bytes (a gate is a door between view cells):
//     uint32   userIndex       the caller's index of the gate
//     float    viewBox[6]      where a camera must be for the gate to block anything
//     float    hiddenBox[6]    the space a closed gate hides from such a camera
//     uint32   firstHidden     first entry of the gate's objects in the hidden table
//     uint32   hiddenObjects   number of those entries
//   hidden table, hiddenCount x 4 bytes:
//     uint32   objectIndex     an object (index into the objects) that the gate hides
//
// totalSize is exactly the sum of these parts. Gates' ranges may overlap. A closed gate hides, from a camera inside its
// view box, the objects its entries list and any box that lies wholly inside its hidden box.
// Data that is cut, inconsistent or made for another kit is refused by LoadVisibilityData.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace OcclusionKit
{
enum : uint32_t
{
    kFormatVersion = 1,
    kHeaderSize = 32,
    kObjectRecordSize = 28,
    kGateRecordSize = 60,
    kHiddenRecordSize = 4,
    // The caller's storage for a query object and for one query's work memory.
    kQueryObjectSize = 0x1D000,   // 118,784 bytes
    kQueryWorkMemorySize = 0x8800, // 34,816 bytes
    // The work memory holds one hidden bit per object.
    kMaxObjects = kQueryWorkMemorySize * 8,
    kMaxGates = 65536,
    kMaxPlanes = 16,
};

// Query mode bit: the kit tests each object's box against the camera planes itself, and the
// query's result flag says so; without it only the gates cull.
enum : uint32_t { kQueryModeFrustum = 1 };

struct Box
{
    float min[3];
    float max[3];
};

struct ObjectRecord
{
    uint32_t userIndex;
    Box box;
};

struct GateRecord
{
    uint32_t userIndex;
    Box viewBox;
    Box hiddenBox;
    std::vector<uint32_t> hiddenObjects;
};

// A loaded gate: its range of the hidden table (gates may share entries).
struct LoadedGate
{
    uint32_t userIndex;
    Box viewBox;
    Box hiddenBox;
    uint32_t firstHidden;
    uint32_t hiddenCount;
};

// The objects one gate hides, a range of the loaded hidden table.
struct HiddenObjects
{
    const uint32_t* first;
    const uint32_t* last;
    const uint32_t* begin() const { return first; }
    const uint32_t* end() const { return last; }
    size_t size() const { return size_t(last - first); }
};

// Loaded visibility data: no pointers, only what the checked bytes held.
class VisibilityData
{
public:
    uint32_t GetByteSize() const { return m_ByteSize; }
    uint32_t GetObjectCount() const { return uint32_t(m_Objects.size()); }
    uint32_t GetObjectUserIndex(uint32_t object) const { return m_Objects[object].userIndex; }
    const Box& GetObjectBox(uint32_t object) const { return m_Objects[object].box; }
    uint32_t GetGateCount() const { return uint32_t(m_Gates.size()); }
    uint32_t GetGateUserIndex(uint32_t gate) const { return m_Gates[gate].userIndex; }
    const LoadedGate& GetGate(uint32_t gate) const { return m_Gates[gate]; }
    HiddenObjects GetGateHiddenObjects(uint32_t gate) const
    {
        const uint32_t* table = m_Hidden.data();
        return { table + m_Gates[gate].firstHidden, table + m_Gates[gate].firstHidden + m_Gates[gate].hiddenCount };
    }
    // The bytes of the data as they were loaded.
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    friend VisibilityData* LoadVisibilityData(const void*, size_t, std::string*);
    std::vector<uint8_t> m_Bytes;
    std::vector<ObjectRecord> m_Objects;
    std::vector<LoadedGate> m_Gates;
    std::vector<uint32_t> m_Hidden;
    uint32_t m_ByteSize = 0;
};

// Null, with the reason in *error when given, for bytes that are not valid data of this kit.
VisibilityData* LoadVisibilityData(const void* bytes, size_t size, std::string* error = nullptr);
void ReleaseVisibilityData(VisibilityData* data);
// The bytes of data holding these objects and gates (hidden lists as given).
std::vector<uint8_t> WriteVisibilityData(const std::vector<ObjectRecord>& objects, const std::vector<GateRecord>& gates);

// Words of a gate-state buffer for that many gates: one bit per gate, whole 32-bit words.
inline uint32_t GetGateBufferWordCount(uint32_t gateCount) { return (gateCount + 31) / 32; }
// Bit set: the gate is open.
void SetGateBit(uint32_t* words, uint32_t gate, bool open);
bool GetGateBit(const uint32_t* words, uint32_t gate);

// A camera for a query: the six planes of a world-to-clip matrix (column-major, OpenGL clip
// space) followed by any extra planes, and its position. A point p is inside plane
// (a, b, c, d) when a p.x + b p.y + c p.z + d >= 0.
struct Camera
{
    float planes[kMaxPlanes][4];
    int planeCount = 0;
    float position[3] = { 0, 0, 0 };
};
// Extra planes past kMaxPlanes - 6 are dropped.
Camera BuildCamera(const float worldToClip[16], const float position[3], const float (*extraPlanes)[4], int extraPlaneCount);

// Visibility queries over one loaded data. Lives in caller storage of kQueryObjectSize bytes.
class Query
{
public:
    explicit Query(const VisibilityData& data);

    const VisibilityData& GetData() const { return m_Data; }
    // The gate states: GetGateBufferWordCount(gate count) words, owned by the caller. Without
    // a buffer every gate is open.
    void SetGateBuffer(uint32_t* words, uint32_t wordCount);
    void SetGateOpen(uint32_t gate, bool open);

    // A query needs kQueryWorkMemorySize bytes of work memory; false for less.
    bool SetWorkMemory(void* memory, size_t size);
    void ReleaseWorkMemory();
    bool HasWorkMemory() const { return m_WorkMemory != nullptr; }

    // Writes the indices of the objects no closed gate hides from the camera (and, with
    // kQueryModeFrustum, whose box meets the camera planes), ascending, at most capacity of
    // them; returns their count, or -1 without work memory. *resultFlag tells whether the
    // planes were tested.
    int QueryVisibility(uint32_t mode, uint32_t* indices, uint32_t capacity, const Camera& camera, bool* resultFlag);
    // Whether a box is seen by the last query's camera: inside its planes and not wholly inside
    // the hidden box of a gate that was closed for it. Only the planes without work memory or
    // before a query.
    bool TestBox(const float min[3], const float max[3]) const;

private:
    bool IsGateBlocking(uint32_t gate, const float position[3]) const;

    const VisibilityData& m_Data;
    uint32_t* m_GateWords = nullptr;
    uint32_t m_GateWordCount = 0;
    uint8_t* m_WorkMemory = nullptr;
    Camera m_Camera;
    bool m_HasCamera = false;
};

// The query built in storage of kQueryObjectSize bytes; null for less. DestroyQuery runs its
// destructor; the storage stays the caller's.
Query* CreateQuery(void* storage, size_t storageSize, const VisibilityData& data);
void DestroyQuery(Query* query);

// Whether a box meets every plane of the camera.
bool BoxInsidePlanes(const Camera& camera, const float min[3], const float max[3]);
}
