/*
 * Checks the loader, the gate bits and the queries against a small room whose answers can be
 * worked out by hand. MakeRoomData writes valid bytes, which the data tests load whole, cut short
 * or damaged at known offsets. The query tests wrap the same bytes in a QueryFixture, which
 * supplies the storage, work memory and gate words a Query borrows, and then compare the visible
 * object indices for cameras from MakeCamera. Results are object indices 0 to 2, not the user
 * indices 10 to 12.
 */
#include "Platform/OcclusionKit/OcclusionKit.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace OcclusionKit;

namespace
{
Box MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return Box{ { x0, y0, z0 }, { x1, y1, z1 } };
}

// A unit box centred on (x, y, z).
Box UnitBox(float x, float y, float z)
{
    return MakeBox(x - 0.5f, y - 0.5f, z - 0.5f, x + 0.5f, y + 0.5f, z + 0.5f);
}

// Three objects along +z: 0 in front of a wall at z = 5, 1 behind it, 2 behind it and far to
// the side. Gate 0 (user index 7) is a door in the wall: closed, it hides object 1 and
// everything inside the box behind it from cameras with z < 5.
std::vector<uint8_t> MakeRoomData()
{
    std::vector<ObjectRecord> objects = {
        { 10, UnitBox(0, 0, 2) },
        { 11, UnitBox(0, 0, 8) },
        { 12, UnitBox(40, 0, 8) },
    };
    GateRecord door;
    door.userIndex = 7;
    door.viewBox = MakeBox(-100, -100, -100, 100, 100, 5);
    door.hiddenBox = MakeBox(-5, -5, 5, 5, 5, 20);
    // An index into the objects above, not a user index: it names the object whose user index is
    // 11.
    door.hiddenObjects = { 1 };
    return WriteVisibilityData(objects, { door });
}

// A camera at the origin looking along +z: a symmetric frustum of 90 degrees, near 0.1, far 100.
Camera MakeCamera(float x = 0, float y = 0, float z = 0)
{
    const float n = 0.1f, f = 100.0f;
    // Column-major perspective with the view looking down +z (the view matrix negates z and
    // moves the camera to the origin).
    float m[16] = {};
    // Clip x and y are the view's own and w is z, so a point is in view sideways when |x| <= z.
    // Object 2 spans x from 39.5 and z up to 8.5, so it falls outside.
    m[0] = 1.0f;
    m[5] = 1.0f;
    m[10] = (f + n) / (f - n);
    m[11] = 1.0f;
    // With m[10] this maps z = 0.1 to clip z = -w and z = 100 to clip z = w, the near and far
    // limits of OpenGL clip space.
    m[14] = -2.0f * f * n / (f - n);
    // Translate by -camera position: column 3 += M * (-p).
    for (int r = 0; r < 4; ++r)
        m[12 + r] -= m[r] * x + m[4 + r] * y + m[8 + r] * z;
    const float position[3] = { x, y, z };
    return BuildCamera(m, position, nullptr, 0);
}

// Owns all that a Query borrows. If the bytes do not load, query stays null, so a test must assert
// on it before calling Visible.
struct QueryFixture
{
    explicit QueryFixture(const std::vector<uint8_t>& bytes)
        : data(LoadVisibilityData(bytes.data(), bytes.size())), storage(new uint8_t[kQueryObjectSize]),
          work(new uint8_t[kQueryWorkMemorySize])
    {
        if (data != nullptr)
            query = CreateQuery(storage.get(), kQueryObjectSize, *data);
        if (query != nullptr)
        {
            // All words start at 0, and a clear bit means closed, so each fixture begins with its
            // door shut.
            gates.assign(GetGateBufferWordCount(data->GetGateCount()), 0u);
            query->SetGateBuffer(gates.data(), uint32_t(gates.size()));
            query->SetWorkMemory(work.get(), kQueryWorkMemorySize);
        }
    }
    ~QueryFixture()
    {
        // The query goes first because it holds a reference to the data. Its storage is still
        // there, since members are destroyed after this body.
        DestroyQuery(query);
        ReleaseVisibilityData(data);
    }
    std::vector<uint32_t> Visible(const Camera& camera, uint32_t mode = kQueryModeFrustum, bool* flag = nullptr)
    {
        // Room for every object, so capacity never cuts the answer here.
        std::vector<uint32_t> indices(data->GetObjectCount());
        bool resultFlag = false;
        const int count = query->QueryVisibility(mode, indices.data(), uint32_t(indices.size()), camera, &resultFlag);
        if (flag != nullptr)
            *flag = resultFlag;
        // A refused query (-1) comes back as an empty list, the same as a query that sees nothing.
        indices.resize(count < 0 ? 0 : size_t(count));
        return indices;
    }

    VisibilityData* data;
    std::unique_ptr<uint8_t[]> storage;
    std::unique_ptr<uint8_t[]> work;
    Query* query = nullptr;
    // The query keeps a pointer into this vector, so it must not be resized while the query uses
    // it.
    std::vector<uint32_t> gates;
};

// Offsets in MakeRoomData's bytes: the gate record and the hidden table.
constexpr size_t kGate = kHeaderSize + 3 * kObjectRecordSize;
// For the room, kGate is 32 + 3 * 28 = 116 and kHidden is 116 + 60 = 176, the last four of 180
// bytes.
constexpr size_t kHidden = kGate + kGateRecordSize;

// Writes the lowest byte first whatever the host's byte order, as the format demands: 180 becomes
// B4 00 00 00. The caller keeps offset + 4 within the bytes.
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

void PutFloat(std::vector<uint8_t>& bytes, size_t offset, float value)
{
    uint32_t bits;
    // Copies the bits instead of converting the value, so a NaN can be stored as well.
    memcpy(&bits, &value, 4);
    PutU32(bytes, offset, bits);
}
}

TEST(OcclusionKitData, WrittenDataLoadsWithItsObjectsAndGates)
{
    const std::vector<uint8_t> bytes = MakeRoomData();
    ASSERT_EQ(kHeaderSize + 3 * kObjectRecordSize + kGateRecordSize + kHiddenRecordSize, bytes.size());
    std::string error;
    VisibilityData* data = LoadVisibilityData(bytes.data(), bytes.size(), &error);
    ASSERT_NE(nullptr, data) << error;
    EXPECT_EQ(bytes.size(), data->GetByteSize());
    ASSERT_EQ(3u, data->GetObjectCount());
    EXPECT_EQ(10u, data->GetObjectUserIndex(0));
    EXPECT_EQ(12u, data->GetObjectUserIndex(2));
    // Object 1 is centred on z = 8, so its near face lies at 8 - 0.5 = 7.5.
    EXPECT_FLOAT_EQ(7.5f, data->GetObjectBox(1).min[2]);
    ASSERT_EQ(1u, data->GetGateCount());
    EXPECT_EQ(7u, data->GetGateUserIndex(0));
    const HiddenObjects hidden = data->GetGateHiddenObjects(0);
    EXPECT_EQ(std::vector<uint32_t>{ 1 }, std::vector<uint32_t>(hidden.begin(), hidden.end()));
    EXPECT_EQ(bytes, data->GetBytes());
    ReleaseVisibilityData(data);
}

TEST(OcclusionKitData, EveryCutOfValidDataIsRefused)
{
    const std::vector<uint8_t> bytes = MakeRoomData();
    // Sizes 0 to 179 cut the data in each part in turn: header, objects, gate and hidden table.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(nullptr, LoadVisibilityData(bytes.data(), size)) << size << " bytes";
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(nullptr, LoadVisibilityData(longer.data(), longer.size())) << "a byte past the end";
}

TEST(OcclusionKitData, InconsistentDataIsRefusedWithItsReason)
{
    struct Case
    {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        const char* reason;
    };
    // Each case damages one field of otherwise valid data and expects a piece of the matching
    // message, so the order of the loader's checks matters. An object count of kMaxObjects + 1
    // also breaks the size sum, yet must be reported as too many objects. In the box cases a
    // minimum is raised past its maximum: 9 against 0.5 for object 0, 1000 against 5 for the
    // gate's hidden box.
    const Case cases[] = {
        { "another kit's magic", [](std::vector<uint8_t>& b) { b[0] = 'U'; }, "not made for this kit" },
        { "version 2", [](std::vector<uint8_t>& b) { PutU32(b, 4, 2); }, "unknown version" },
        { "a total size that lies", [](std::vector<uint8_t>& b) { PutU32(b, 8, uint32_t(b.size()) + 4); }, "does not match" },
        { "one object more than stored", [](std::vector<uint8_t>& b) { PutU32(b, 12, 4); }, "does not match" },
        { "more objects than a query takes", [](std::vector<uint8_t>& b) { PutU32(b, 12, kMaxObjects + 1); }, "more objects" },
        { "a reserved word set", [](std::vector<uint8_t>& b) { PutU32(b, 28, 1); }, "reserved" },
        { "a non-finite object box", [](std::vector<uint8_t>& b) { PutFloat(b, kHeaderSize + 4, std::numeric_limits<float>::quiet_NaN()); }, "object's box" },
        { "an inside-out object box", [](std::vector<uint8_t>& b) { PutFloat(b, kHeaderSize + 4, 9.0f); }, "object's box" },
        { "an inside-out gate box", [](std::vector<uint8_t>& b) { PutFloat(b, kGate + 28, 1000.0f); }, "gate's box" },
        { "hidden entries past the table", [](std::vector<uint8_t>& b) { PutU32(b, kGate + 56, 2); }, "outside the hidden table" },
        { "a hidden object out of range", [](std::vector<uint8_t>& b) { PutU32(b, kHidden, 3); }, "does not hold" },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = MakeRoomData();
        c.damage(bytes);
        std::string error;
        EXPECT_EQ(nullptr, LoadVisibilityData(bytes.data(), bytes.size(), &error)) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.what << ": " << error;
    }
    // Refused for the null pointer although the size would cover a header; no error string is
    // passed either.
    EXPECT_EQ(nullptr, LoadVisibilityData(nullptr, 64));
}

// Gates' ranges of the hidden table may overlap: many gates naming the same large range load
// with the table once, not a copy per gate. An entry no gate names is never looked at.
TEST(OcclusionKitData, OverlappingGatesShareTheHiddenTable)
{
    const uint32_t gates = 500, hidden = 1000000;
    // Zero fill already gives much valid content: boxes of no extent, which satisfy min <= max,
    // ranges starting at entry 0, and hidden entries that name object 0, the only one. A copy of
    // the range per gate would take 500 times about 4 MB, near 2 GB.
    std::vector<uint8_t> bytes(kHeaderSize + kObjectRecordSize + size_t(gates) * kGateRecordSize + size_t(hidden) * kHiddenRecordSize, 0);
    memcpy(bytes.data(), "KOCC", 4);
    PutU32(bytes, 4, kFormatVersion);
    PutU32(bytes, 8, uint32_t(bytes.size()));
    PutU32(bytes, 12, 1);
    PutU32(bytes, 16, gates);
    PutU32(bytes, 20, hidden);
    const size_t gate0 = kHeaderSize + kObjectRecordSize;
    const size_t table = gate0 + size_t(gates) * kGateRecordSize;
    // Offset 56 in a gate record is its number of hidden entries. One less than the table's length
    // leaves the last entry out of every range.
    for (uint32_t g = 0; g < gates; ++g)
        PutU32(bytes, gate0 + size_t(g) * kGateRecordSize + 56, hidden - 1);
    PutU32(bytes, table + size_t(hidden - 1) * kHiddenRecordSize, 5); // names no object, and no gate names it

    std::string error;
    VisibilityData* data = LoadVisibilityData(bytes.data(), bytes.size(), &error);
    ASSERT_NE(nullptr, data) << error;
    ASSERT_EQ(gates, data->GetGateCount());
    EXPECT_EQ(size_t(hidden - 1), data->GetGateHiddenObjects(0).size());
    // Equal pointers, not just equal contents, show that both gates look into one table.
    EXPECT_EQ(data->GetGateHiddenObjects(0).begin(), data->GetGateHiddenObjects(gates - 1).begin());
    ReleaseVisibilityData(data);

    // The last gate's range reaching the bad entry refuses the data.
    PutU32(bytes, gate0 + size_t(gates - 1) * kGateRecordSize + 56, hidden);
    EXPECT_EQ(nullptr, LoadVisibilityData(bytes.data(), bytes.size(), &error));
    EXPECT_NE(std::string::npos, error.find("does not hold")) << error;
}

TEST(OcclusionKitGates, GateBitsFillWholeWords)
{
    EXPECT_EQ(0u, GetGateBufferWordCount(0));
    EXPECT_EQ(1u, GetGateBufferWordCount(32));
    EXPECT_EQ(2u, GetGateBufferWordCount(33));
    // Gates 32 and 33 are bits 0 and 1 of the second word. Setting and then clearing 33 must leave
    // its neighbour 32 set, so both words end as 1.
    uint32_t words[2] = { 0, 0 };
    SetGateBit(words, 0, true);
    SetGateBit(words, 32, true);
    SetGateBit(words, 33, true);
    SetGateBit(words, 33, false);
    EXPECT_EQ(1u, words[0]);
    EXPECT_EQ(1u, words[1]);
    EXPECT_TRUE(GetGateBit(words, 32));
    EXPECT_FALSE(GetGateBit(words, 31));
}

TEST(OcclusionKitQuery, StorageAndWorkMemoryMustHaveTheirSizes)
{
    const std::vector<uint8_t> bytes = MakeRoomData();
    VisibilityData* data = LoadVisibilityData(bytes.data(), bytes.size());
    ASSERT_NE(nullptr, data);
    std::vector<uint8_t> storage(kQueryObjectSize);
    EXPECT_EQ(nullptr, CreateQuery(storage.data(), kQueryObjectSize - 1, *data));
    Query* query = CreateQuery(storage.data(), storage.size(), *data);
    ASSERT_NE(nullptr, query);
    std::vector<uint8_t> work(kQueryWorkMemorySize);
    EXPECT_FALSE(query->SetWorkMemory(work.data(), kQueryWorkMemorySize - 1));
    uint32_t indices[3];
    EXPECT_EQ(-1, query->QueryVisibility(kQueryModeFrustum, indices, 3, MakeCamera(), nullptr)) << "no work memory";
    EXPECT_TRUE(query->SetWorkMemory(work.data(), work.size()));
    // Mode 0 skips the planes, so object 2 counts too although it lies outside the view.
    EXPECT_EQ(3, query->QueryVisibility(0, indices, 3, MakeCamera(), nullptr)) << "no gate buffer: every gate open";
    DestroyQuery(query);
    ReleaseVisibilityData(data);
}

TEST(OcclusionKitQuery, AClosedGateHidesItsObjectsFromCamerasInItsViewBox)
{
    QueryFixture fixture(MakeRoomData());
    ASSERT_NE(nullptr, fixture.query);
    bool flag = false;
    EXPECT_EQ((std::vector<uint32_t>{ 0 }), fixture.Visible(MakeCamera(), kQueryModeFrustum, &flag))
        << "object 1 is behind the closed door, object 2 outside the view";
    EXPECT_TRUE(flag);

    fixture.query->SetGateOpen(0, true);
    EXPECT_EQ((std::vector<uint32_t>{ 0, 1 }), fixture.Visible(MakeCamera()));
    fixture.query->SetGateOpen(0, false);
    EXPECT_EQ((std::vector<uint32_t>{ 0 }), fixture.Visible(MakeCamera()));

    // Past the wall the door blocks nothing: the camera is outside its view box.
    EXPECT_EQ((std::vector<uint32_t>{ 1 }), fixture.Visible(MakeCamera(0, 0, 6)));

    // Without the frustum bit only the gates cull, and the flag says the planes were not tested.
    EXPECT_EQ((std::vector<uint32_t>{ 0, 2 }), fixture.Visible(MakeCamera(), 0, &flag));
    EXPECT_FALSE(flag);

    uint32_t one[1];
    // Objects 0 and 2 would both pass, but the count returned is the number written, not the
    // number found.
    EXPECT_EQ(1, fixture.query->QueryVisibility(0, one, 1, MakeCamera(), nullptr)) << "capacity caps the answer";
}

TEST(OcclusionKitQuery, TheBoxTestUsesTheLastQuerysCameraAndGates)
{
    QueryFixture fixture(MakeRoomData());
    ASSERT_NE(nullptr, fixture.query);
    const Box behind = UnitBox(1, 0, 10);
    // Spans x from 4 to 6 and so crosses the hidden box's side at x = 5, while staying within the
    // view at z = 10.
    const Box straddling = MakeBox(4, 0, 10, 6, 1, 11);
    const Box outside = UnitBox(0, 0, -10);
    fixture.Visible(MakeCamera());
    EXPECT_FALSE(fixture.query->TestBox(behind.min, behind.max)) << "wholly inside the closed door's hidden box";
    EXPECT_TRUE(fixture.query->TestBox(straddling.min, straddling.max)) << "partly outside the hidden box";
    EXPECT_FALSE(fixture.query->TestBox(outside.min, outside.max)) << "behind the camera";
    fixture.query->SetGateOpen(0, true);
    // No query runs after the gate opens, so the test expects the box test to read the gate's
    // present state along with the last query's camera.
    EXPECT_TRUE(fixture.query->TestBox(behind.min, behind.max));
    // Closed again first, so that the box showing up below can only come from the missing work
    // memory and not from an open gate.
    fixture.query->SetGateOpen(0, false);
    fixture.query->ReleaseWorkMemory();
    EXPECT_TRUE(fixture.query->TestBox(behind.min, behind.max)) << "without work memory only the planes";
    EXPECT_FALSE(fixture.query->TestBox(outside.min, outside.max));
}

TEST(OcclusionKitQuery, ExtraPlanesClipTheCamera)
{
    QueryFixture fixture(MakeRoomData());
    ASSERT_NE(nullptr, fixture.query);
    // The door is opened so that object 1 is visible to start with, and only the extra plane can
    // remove it.
    fixture.query->SetGateOpen(0, true);
    // The camera of MakeCamera with one more plane keeping only z <= 5 (-z + 5 >= 0).
    const Camera plain = MakeCamera();
    Camera camera = plain;
    const float cut[4] = { 0, 0, -1, 5 };
    // Goes in as the seventh plane, after the six of the matrix. Object 1 starts at z = 7.5, where
    // -7.5 + 5 is negative, so it is culled; object 0 ends at 2.5 and stays.
    memcpy(camera.planes[camera.planeCount++], cut, sizeof(cut));
    EXPECT_EQ((std::vector<uint32_t>{ 0, 1 }), fixture.Visible(plain));
    EXPECT_EQ((std::vector<uint32_t>{ 0 }), fixture.Visible(camera));

    float matrix[16] = {};
    matrix[0] = matrix[5] = matrix[15] = 1.0f;
    const float origin[3] = { 0, 0, 0 };
    const float extra[20][4] = {};
    // Six planes come from the matrix, so 10 of the 20 extra ones fit into the 16.
    EXPECT_EQ(int(kMaxPlanes), BuildCamera(matrix, origin, extra, 20).planeCount) << "extra planes past the limit are dropped";
}
