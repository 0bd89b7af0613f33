/*
 * Tests vertex welding on a cube, on a table of small cases and on input that must be refused.
 * Refusals are observed through a log hook that collects messages in a global list, which
 * LogCapture installs for the length of one test. The other tests compare sizes and remapped
 * indices directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Runtime/Math/WeldVertices.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Global because the hook is a plain function without a context argument.
std::vector<std::string> g_Logged;

void CaptureLog(const char* message, const char*, LogType)
{
    g_Logged.push_back(message);
}

struct LogCapture
{
    LogCapture()
    {
        g_Logged.clear();
        SetLogEntryHook(CaptureLog, false);
    }
    // Removes the hook on every exit from the test, including an early return from a failed
    // ASSERT.
    ~LogCapture() { SetLogEntryHook(nullptr, false); }
};

// A cube with four vertices per face, as meshes with per-face normals store it.
void MakeCube(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int side = -1; side <= 1; side += 2)
        {
            // Taken before the four corners are added, so the face's indices 0 to 3 become base to
            // base + 3.
            uint16_t base = uint16_t(positions.size());
            const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
            for (const auto& c : corners)
            {
                Vector3f p;
                // The face lies at -1 or +1 on its axis, and the corners span the other two, found
                // by wrapping: for axis 2 these are 0 and 1.
                p[axis] = float(side);
                p[(axis + 1) % 3] = c[0];
                p[(axis + 2) % 3] = c[1];
                positions.push_back(p);
            }
            const uint16_t tri[6] = { 0, 1, 2, 0, 2, 3 };
            for (uint16_t t : tri)
                indices.push_back(uint16_t(base + t));
        }
    }
}
}

TEST(WeldVertices, CubeWeldsTo8Vertices)
{
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices;
    MakeCube(positions, indices);
    ASSERT_EQ(24u, positions.size());
    // Copies are needed because welding overwrites both arrays in place.
    dynamic_array<Vector3f> original = positions;
    dynamic_array<uint16_t> originalIndices = indices;

    EXPECT_TRUE(WeldVertices(positions, indices));
    // Each corner belongs to three faces, so 24 / 3 = 8 remain. The coordinates are exactly -1 or
    // 1, which lets exact comparison find them all.
    EXPECT_EQ(8u, positions.size());
    ASSERT_EQ(36u, indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
    {
        ASSERT_LT(indices[i], 8);
        // Every triangle corner must still name the position it named before, whatever its new
        // index.
        EXPECT_EQ(original[originalIndices[i]], positions[indices[i]]);
    }
    // Kept vertices stay in first-seen order.
    EXPECT_EQ(original[0], positions[0]);
}

TEST(WeldVertices, MergeTable)
{
    struct Case { std::vector<Vector3f> positions; bool merged; size_t kept; };
    const Case cases[] = {
        { {}, false, 0 },
        { { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) }, false, 3 },
        // 0.0 and -0.0 compare equal, and the sign bits only reach bit 31 of the hash, which is
        // cleared: they always share a bucket and merge.
        { { Vector3f(0, 0, 0), Vector3f(-0.0f, -0.0f, -0.0f) }, true, 1 },
        { { Vector3f(-0.0f, 1, 0), Vector3f(0, 1, -0.0f) }, true, 1 },
        { { Vector3f(1, 2, 3), Vector3f(1, 2, 3), Vector3f(1, 2, 3) }, true, 1 },
    };
    for (const Case& c : cases)
    {
        dynamic_array<Vector3f> positions;
        for (const Vector3f& p : c.positions)
            positions.push_back(p);
        dynamic_array<uint16_t> indices;
        for (size_t i = 0; i < c.positions.size(); ++i)
            indices.push_back(uint16_t(i));
        EXPECT_EQ(c.merged, WeldVertices(positions, indices));
        EXPECT_EQ(c.kept, positions.size());
        // Each merging case collapses to a single vertex, so all its indices become 0. In the
        // others every index keeps its value.
        for (size_t i = 0; i < indices.size(); ++i)
            EXPECT_EQ(c.merged ? 0 : int(i), indices[i]);
    }
}

TEST(WeldVertices, RefusesUnaddressableInput)
{
    LogCapture capture;
    dynamic_array<Vector3f> positions;
    positions.push_back(Vector3f(0, 0, 0));
    // A duplicate that would merge if the call went through. The size staying at 2 shows that the
    // bad index stopped it first.
    positions.push_back(Vector3f(0, 0, 0));
    dynamic_array<uint16_t> indices;
    indices.push_back(0);
    // Two positions allow indices 0 and 1, so 2 is the first value out of range.
    indices.push_back(2);
    EXPECT_FALSE(WeldVertices(positions, indices));
    EXPECT_EQ(2u, positions.size());
    EXPECT_EQ(2, indices[1]);
    ASSERT_EQ(1u, g_Logged.size());

    dynamic_array<Vector3f> many;
    many.resize_initialized(65537, Vector3f(1, 1, 1));
    dynamic_array<uint16_t> none;
    EXPECT_FALSE(WeldVertices(many, none));
    EXPECT_EQ(65537u, many.size());
    // The list still holds the message from the first refusal, so the second brings it to 2.
    EXPECT_EQ(2u, g_Logged.size());

    // Exactly 65536 is allowed.
    many.resize_uninitialized(65536);
    // The highest 16-bit index names the last of the 65536 vertices. As all positions are equal,
    // it is remapped to 0.
    none.push_back(65535);
    EXPECT_TRUE(WeldVertices(many, none));
    EXPECT_EQ(1u, many.size());
    EXPECT_EQ(0, none[0]);
}
