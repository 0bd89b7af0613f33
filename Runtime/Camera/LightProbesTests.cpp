#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializeUtility.h"

namespace
{
    // Probe i's constant term is colour[i]; the other coefficients are zero.
    LightProbeCoefficients ConstantProbe(float r, float g, float b)
    {
        LightProbeCoefficients c = {};
        c.sh[0] = r;
        c.sh[1] = g;
        c.sh[2] = b;
        return c;
    }

    class LightProbesTest : public LightTest
    {
    protected:
        LightProbes& NewProbes()
        {
            LightProbes* probes = static_cast<LightProbes*>(Object::CreateByClassID(LightProbes::GetClassIDStatic(), 0, kMemDefault, kRegisterNow));
            m_Made.push_back(probes->GetInstanceID());
            return *probes;
        }

        // One tetrahedron with corner 3 at origin and edges e along the axes (cell 0), closed by
        // one outer cell per face (cell k + 1 lies across the face opposite corner k). The hull
        // rays run from the centroid through the corners, so the outer surfaces are the faces
        // scaled about the centroid: the ray parameter of a point is an affine function of it.
        LightProbes& SingleTetrahedron(const Vector3f& origin, float e, bool cubic)
        {
            LightProbes& probes = NewProbes();
            const Vector3f P[4] = { origin + Vector3f(e, 0, 0), origin + Vector3f(0, e, 0), origin + Vector3f(0, 0, e), origin };
            const Vector3f C = (P[0] + P[1] + P[2] + P[3]) * 0.25f;
            for (const Vector3f& p : P)
            {
                probes.GetPositionsForWriting().push_back(p);
                probes.GetHullRaysForWriting().push_back(p - C);
            }
            probes.GetCoefficientsForWriting().push_back(ConstantProbe(1, 0, 0));
            probes.GetCoefficientsForWriting().push_back(ConstantProbe(0, 1, 0));
            probes.GetCoefficientsForWriting().push_back(ConstantProbe(0, 0, 1));
            probes.GetCoefficientsForWriting().push_back(ConstantProbe(1, 1, 1));

            ::Tetrahedron inner = {};
            for (int k = 0; k < 4; ++k)
            {
                inner.indices[k] = k;
                inner.neighbors[k] = k + 1;
            }
            inner.Get(0, 0) = inner.Get(1, 1) = inner.Get(2, 2) = 1.0f / e;
            probes.GetTetrahedraForWriting().push_back(inner);

            for (int k = 0; k < 4; ++k)
            {
                int corners[3], n = 0;
                for (int i = 0; i < 4; ++i)
                    if (i != k)
                        corners[n++] = i;
                // cross(P2 - P0, P1 - P0) points away from the opposite corner.
                if (Dot(Cross(P[corners[2]] - P[corners[0]], P[corners[1]] - P[corners[0]]), P[k] - P[corners[0]]) > 0.0f)
                    std::swap(corners[1], corners[2]);
                ::Tetrahedron outer = {};
                for (int i = 0; i < 3; ++i)
                {
                    outer.indices[i] = corners[i];
                    outer.neighbors[i] = corners[i] + 1;
                }
                outer.indices[3] = cubic ? -1 : -2;
                outer.neighbors[3] = 0;
                // s(p) = dot(p - C, n) / dot(P0 - C, n) - 1, the scale of the face through p.
                const Vector3f normal = Cross(P[corners[2]] - P[corners[0]], P[corners[1]] - P[corners[0]]);
                const float h = Dot(P[corners[0]] - C, normal);
                const Vector3f g = normal / h;
                const float g0 = -Dot(C, normal) / h - 1.0f;
                // Cubic: (t - s)(t^2 + 1) = t^3 - s t^2 + t - s. Quadratic: 0 t^2 + t - s.
                for (int c = 0; c < 3; ++c)
                {
                    outer.Get(0, c) = cubic ? -g[c] : 0.0f;
                    outer.Get(2, c) = -g[c];
                }
                outer.Get(0, 3) = cubic ? -g0 : 0.0f;
                outer.Get(1, 3) = 1.0f;
                outer.Get(2, 3) = -g0;
                probes.GetTetrahedraForWriting().push_back(outer);
            }
            EXPECT_TRUE(probes.ValidateBakedData());
            return probes;
        }

        // A cell whose weights are (0, 0, 0, 1) anywhere: every walk that reaches it stops.
        static ::Tetrahedron Sink()
        {
            ::Tetrahedron sink = {};
            for (int k = 0; k < 4; ++k)
                sink.indices[k] = k;
            return sink;
        }

        static dynamic_array<uint8_t> Stored(LightProbes& probes)
        {
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            WriteObjectToVector(probes, &bytes);
            return bytes;
        }

        static void Read(LightProbes& probes, const dynamic_array<uint8_t>& bytes, ResourceImage* image)
        {
            MemoryCacheReader source(bytes);
            BinaryReadTransfer transfer;
            transfer.GetCachedReader().InitRead(source, 0, bytes.size());
            if (image != nullptr)
            {
                transfer.SetResourceImage(kResourceImageDefault, image);
                transfer.SetActiveResourceImage(kResourceImageDefault);
            }
            probes.VirtualTransferRead(transfer);
            transfer.GetCachedReader().End();
        }
    };

    // Barycentric weights of p in the triangle (a, b, c) through areas, p in its plane.
    void TriangleWeights(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p, float w[3])
    {
        const Vector3f n = Cross(b - a, c - a);
        const float area = Dot(n, n);
        w[0] = Dot(Cross(b - p, c - p), n) / area;
        w[1] = Dot(Cross(c - p, a - p), n) / area;
        w[2] = Dot(Cross(a - p, b - p), n) / area;
    }
}

TEST_F(LightProbesTest, RecordsHaveTheirStoredSizesAndLayout)
{
    LightProbes& probes = SingleTetrahedron(Vector3f(0, 0, 0), 1.0f, true);
    TypeTree tree;
    GenerateTypeTree(probes, tree, 0);
    const char* names[] = { "m_Name", "bakedPositions", "bakedCoefficients", "tetrahedra", "hullRays" };
    ASSERT_EQ(5u, tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
        EXPECT_EQ(child.m_Name, names[i++]);
    const TypeTree* coefficient = FindTypeTreeChild(tree, "bakedCoefficients.Array.data");
    ASSERT_NE(nullptr, coefficient);
    EXPECT_EQ(coefficient->m_Type, "LightmapData");
    EXPECT_EQ(27u, coefficient->m_Children.size());
    EXPECT_EQ(coefficient->m_Children.back().m_Name, "sh[26]");
    const TypeTree* matrix = FindTypeTreeChild(tree, "tetrahedra.Array.data.matrix");
    ASSERT_NE(nullptr, matrix);
    EXPECT_EQ(matrix->m_Type, "Matrix3x4f");
    EXPECT_EQ(matrix->m_Children.front().m_Name, "e00");
    EXPECT_EQ((++matrix->m_Children.begin())->m_Name, "e01");

    // The matrix is stored row by row: e01 (row 0, column 1) is the second float after the eight ints.
    LightProbes& one = NewProbes();
    ::Tetrahedron cell = Sink();
    cell.Get(0, 1) = 5.0f;
    cell.Get(1, 0) = 7.0f;
    one.GetTetrahedraForWriting().push_back(cell);
    const dynamic_array<uint8_t> bytes = Stored(one);
    // name (4 + 0 bytes), positions (4), coefficients (4), tetrahedra count (4), 8 ints.
    const size_t matrixAt = 4 + 4 + 4 + 4 + 32;
    ASSERT_GE(bytes.size(), matrixAt + 20);
    float stored[5];
    memcpy(stored, bytes.data() + matrixAt, sizeof(stored));
    EXPECT_EQ(5.0f, stored[1]);
    EXPECT_EQ(7.0f, stored[4]);
}

TEST_F(LightProbesTest, InsideTheTetrahedronFourProbesBlend)
{
    LightProbes& probes = SingleTetrahedron(Vector3f(1, 2, 3), 2.0f, true);
    float sh[27], w[4], t = 0;
    int index = -1;
    probes.GetInterpolatedLightProbe(Vector3f(1.5f, 2.5f, 3.25f), nullptr, sh, index, w, t);
    EXPECT_EQ(0, index);
    EXPECT_FLOAT_EQ(0.25f, w[0]);
    EXPECT_FLOAT_EQ(0.25f, w[1]);
    EXPECT_FLOAT_EQ(0.125f, w[2]);
    EXPECT_FLOAT_EQ(0.375f, w[3]);
    EXPECT_FLOAT_EQ(0.25f + 0.375f, sh[0]);
    EXPECT_FLOAT_EQ(0.25f + 0.375f, sh[1]);
    EXPECT_FLOAT_EQ(0.125f + 0.375f, sh[2]);
    for (int k = 3; k < 27; ++k)
        EXPECT_EQ(0.0f, sh[k]);

    // A probe's own position weighs only that probe.
    probes.GetInterpolatedLightProbe(Vector3f(1, 4, 3), nullptr, sh, index, w, t);
    EXPECT_EQ(0, index);
    EXPECT_FLOAT_EQ(1.0f, w[1]);
    EXPECT_FLOAT_EQ(0.0f, sh[0]);
    EXPECT_FLOAT_EQ(1.0f, sh[1]);
}

TEST_F(LightProbesTest, BeyondAHullFaceThreeProbesBlend)
{
    struct Case
    {
        bool cubic;
        Vector3f point;
    } cases[] = {
        { true, Vector3f(-0.5f, 0.3f, 0.4f) },   // beyond the face x = 0 (opposite corner 0)
        { false, Vector3f(-0.5f, 0.3f, 0.4f) },
        { true, Vector3f(0.2f, 0.3f, -2.0f) },   // beyond z = 0 (opposite corner 2)
        { false, Vector3f(1.0f, 1.0f, 1.0f) },   // beyond the slanted face (opposite corner 3)
    };
    for (const Case& c : cases)
    {
        LightProbes& probes = SingleTetrahedron(Vector3f(0, 0, 0), 1.0f, c.cubic);
        float sh[27], w[4], t = 0;
        int index = -1;
        probes.GetInterpolatedLightProbe(c.point, nullptr, sh, index, w, t);
        ASSERT_GE(index, 1) << c.point.x << " " << c.cubic;
        const ::Tetrahedron& cell = probes.GetTetrahedra()[index];
        ASSERT_LT(cell.indices[3], 0);
        EXPECT_EQ(0.0f, w[3]);
        EXPECT_NEAR(1.0f, w[0] + w[1] + w[2], 1e-5f);

        // The face scaled about the centroid through the point: weights by areas.
        const Vector3f C(0.25f, 0.25f, 0.25f);
        const float s = 1.0f + t;
        Vector3f V[3];
        for (int i = 0; i < 3; ++i)
            V[i] = C + (probes.GetPositions()[cell.indices[i]] - C) * s;
        float expected[3];
        TriangleWeights(V[0], V[1], V[2], c.point, expected);
        float blend[3] = { 0, 0, 0 };
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(expected[i], w[i], 1e-4f) << i;
            EXPECT_GE(w[i], -1e-5f);
            for (int channel = 0; channel < 3; ++channel)
                blend[channel] += w[i] * probes.GetCoefficients()[cell.indices[i]].sh[channel];
        }
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(blend[channel], sh[channel], 1e-5f);
    }
}

TEST_F(LightProbesTest, InsideTheHullAnOuterCellSendsTheWalkInward)
{
    LightProbes& probes = SingleTetrahedron(Vector3f(0, 0, 0), 1.0f, false);
    const Vector3f inside(0.2f, 0.2f, 0.2f);
    // Cell 4 lies across the face opposite corner 3; the point is on its inner side.
    float w[4], t = 0;
    GetBarycentricCoordinates(probes.GetPositions(), probes.GetHullRays(), inside, probes.GetTetrahedra()[4], w, t);
    EXPECT_EQ(0.0f, w[0]);
    EXPECT_EQ(0.0f, w[2]);
    EXPECT_EQ(-1.0f, w[3]);
    EXPECT_LT(t, 0.0f);
    EXPECT_EQ(0, FindTetrahedron(probes, inside, 4, w, t));
}

TEST_F(LightProbesTest, TheWalkTakesTheSmallestWeightWithTiesToTheLaterCorner)
{
    // Cell 0 is the unit tetrahedron at the origin (weights x, y, z, 1 - x - y - z); its
    // neighbours are sinks 1 to 4, so the walk stops after one step.
    LightProbes& probes = SingleTetrahedron(Vector3f(0, 0, 0), 1.0f, false);
    dynamic_array<::Tetrahedron>& cells = probes.GetTetrahedraForWriting();
    for (int k = 1; k <= 4; ++k)
        cells[k] = Sink();
    ASSERT_TRUE(probes.ValidateBakedData());
    struct Case
    {
        Vector3f point;
        int cell;
    } cases[] = {
        { Vector3f(-0.5f, 0.2f, 0.2f), 1 },    // w0 smallest
        { Vector3f(-0.5f, -0.5f, 0.3f), 2 },   // w0 = w1 < w2, w3: neighbour 1
        { Vector3f(0.3f, -0.5f, -0.5f), 3 },   // w1 = w2: neighbour 2
        { Vector3f(1.0f, 1.0f, 1.0f), 4 },     // w3 = -2
        { Vector3f(0.2f, 0.2f, 0.2f), 0 },     // inside: no step
    };
    for (const Case& c : cases)
    {
        float w[4], t = 0;
        EXPECT_EQ(c.cell, FindTetrahedron(probes, c.point, 0, w, t)) << c.point.x << " " << c.point.y << " " << c.point.z;
    }
}

TEST_F(LightProbesTest, AWalkThatFindsNoCellEndsOnTheLastCellItEvaluated)
{
    // Two cells that never hold (1, 1, 1) and point at each other: two steps, then the second
    // cell with its own weights.
    LightProbes& probes = NewProbes();
    for (int i = 0; i < 4; ++i)
    {
        probes.GetPositionsForWriting().push_back(Vector3f(0, 0, 0));
        probes.GetCoefficientsForWriting().push_back(ConstantProbe(float(i), 0, 0));
    }
    ::Tetrahedron cell = Sink();
    cell.Get(0, 0) = cell.Get(1, 1) = cell.Get(2, 2) = -1.0f;
    for (int k = 0; k < 4; ++k)
        cell.neighbors[k] = 1;
    probes.GetTetrahedraForWriting().push_back(cell);
    for (int k = 0; k < 4; ++k)
        cell.neighbors[k] = 0;
    probes.GetTetrahedraForWriting().push_back(cell);
    ASSERT_TRUE(probes.ValidateBakedData());
    float sh[27], w[4], t = 0;
    int index = -1;
    probes.GetInterpolatedLightProbe(Vector3f(1, 1, 1), nullptr, sh, index, w, t);
    EXPECT_EQ(1, index);
    EXPECT_EQ(-1.0f, w[0]);
    EXPECT_EQ(4.0f, w[3]);
    EXPECT_FLOAT_EQ(-1.0f * 0 - 1.0f * 1 - 1.0f * 2 + 4.0f * 3, sh[0]);

    // NaN weights count as negative: no cell holds a NaN point.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(1, FindTetrahedron(probes, Vector3f(nan, 0, 0), 0, w, t));
    EXPECT_TRUE(std::isnan(w[0]));
}

TEST_F(LightProbesTest, WithoutCellsOrWithBrokenDataNothingIsBlended)
{
    LightProbes& empty = NewProbes();
    empty.GetPositionsForWriting().push_back(Vector3f(0, 0, 0));
    empty.GetCoefficientsForWriting().push_back(ConstantProbe(1, 1, 1));
    float sh[27], w[4] = { 5, 5, 5, 5 }, t = 0;
    int index = 3;
    empty.GetInterpolatedLightProbe(Vector3f(0, 0, 0), nullptr, sh, index, w, t);
    EXPECT_EQ(-1, index);
    EXPECT_EQ(0.0f, w[0]);
    EXPECT_EQ(0.0f, sh[0]);

    // Baked data read with an index out of range, or a coefficient count that does not match:
    // one error each, then the probes answer as if they had no cells.
    struct Breakage
    {
        const char* what;
        void (*apply)(LightProbes&);
    } breakages[] = {
        { "neighbour", [](LightProbes& p) { p.GetTetrahedraForWriting()[2].neighbors[1] = 5; } },
        { "negative neighbour", [](LightProbes& p) { p.GetTetrahedraForWriting()[0].neighbors[0] = -1; } },
        { "probe", [](LightProbes& p) { p.GetTetrahedraForWriting()[0].indices[3] = 4; } },
        { "outer probe", [](LightProbes& p) { p.GetTetrahedraForWriting()[1].indices[2] = -7; } },
        { "coefficients", [](LightProbes& p) { p.GetCoefficientsForWriting().pop_back(); } },
        { "hull rays", [](LightProbes& p) { p.GetHullRaysForWriting().pop_back(); } },
    };
    for (const Breakage& breakage : breakages)
    {
        LightProbes& written = SingleTetrahedron(Vector3f(0, 0, 0), 1.0f, true);
        breakage.apply(written);
        const dynamic_array<uint8_t> bytes = Stored(written);
        LightProbes& read = NewProbes();
        LogCapture log;
        Read(read, bytes, nullptr);
        EXPECT_EQ(1u, log.entries().size()) << breakage.what;
        EXPECT_EQ(1, log.Count("is broken")) << breakage.what;
        index = 0;
        read.GetInterpolatedLightProbe(Vector3f(0.2f, 0.2f, 0.2f), nullptr, sh, index, w, t);
        EXPECT_EQ(-1, index) << breakage.what;
        EXPECT_EQ(0.0f, sh[0]) << breakage.what;
    }
}

TEST_F(LightProbesTest, BakedCoefficientsAreReplacedOnlyWithOneSetPerProbe)
{
    LightProbes& probes = SingleTetrahedron(Vector3f(0, 0, 0), 1.0f, true);
    float values[4 * 27] = {};
    for (int i = 0; i < 4 * 27; ++i)
        values[i] = float(i);
    {
        LogCapture log;
        probes.SetBakedCoefficients(values, 4 * 27 - 1);
        EXPECT_TRUE(log.Contains("Number of coefficient sets (3) has to be equal to current light probe count (4)."));
        probes.SetBakedCoefficients(nullptr, 4 * 27);
        EXPECT_TRUE(log.Contains("Number of coefficient sets (4) has to be equal to current light probe count (4)."));
    }
    EXPECT_EQ(1.0f, probes.GetCoefficients()[0].sh[0]) << "unchanged";
    probes.SetBakedCoefficients(values, 4 * 27);
    EXPECT_EQ(27.0f, probes.GetCoefficients()[1].sh[0]);
    EXPECT_EQ(107.0f, probes.GetCoefficients()[3].sh[26]);
}

TEST_F(LightProbesTest, CoefficientsAndCellsMayViewTheResourceImage)
{
    LightProbes& written = SingleTetrahedron(Vector3f(0, 0, 0), 1.0f, false);
    // The stream: name, positions, then (count, offset) for the coefficients and the cells,
    // then the hull rays; the image holds both arrays in their memory layout.
    dynamic_array<uint8_t> image(kMemTempAlloc);
    const size_t coefficientBytes = 4 * sizeof(LightProbeCoefficients);
    const size_t cellBytes = 5 * sizeof(::Tetrahedron);
    image.resize_initialized(coefficientBytes + cellBytes, 0);
    memcpy(image.data(), written.GetCoefficients(), coefficientBytes);
    memcpy(image.data() + coefficientBytes, written.GetTetrahedra(), cellBytes);

    dynamic_array<uint8_t> stream(kMemTempAlloc);
    auto append = [&stream](const void* data, size_t bytes) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < bytes; ++i)
            stream.push_back(p[i]);
    };
    const int32_t noName = 0, four = 4;
    append(&noName, 4);
    append(&four, 4);
    append(written.GetPositions(), 4 * sizeof(Vector3f));
    const int32_t coefficients[2] = { 4, 0 };
    const int32_t cells[2] = { 5, int32_t(coefficientBytes) };
    append(coefficients, 8);
    append(cells, 8);
    append(&four, 4);
    append(written.GetHullRays(), 4 * sizeof(Vector3f));

    ResourceImage resource("probes.res", image.data(), image.size());
    LightProbes& read = NewProbes();
    Read(read, stream, &resource);
    ASSERT_TRUE(read.AreArraysInResourceImage());
    EXPECT_EQ(static_cast<const void*>(image.data()), static_cast<const void*>(read.GetCoefficients())) << "not copied";
    EXPECT_EQ(5, read.GetTetrahedraSize());
    float sh[27], w[4], t = 0;
    int index = -1;
    read.GetInterpolatedLightProbe(Vector3f(0.25f, 0.25f, 0.125f), nullptr, sh, index, w, t);
    EXPECT_EQ(0, index);
    EXPECT_FLOAT_EQ(0.25f + 0.375f, sh[0]);

    // New coefficients go into storage of the asset's own; the image stays as it was.
    float values[4 * 27] = {};
    values[0] = 9.0f;
    read.SetBakedCoefficients(values, 4 * 27);
    EXPECT_EQ(9.0f, read.GetCoefficients()[0].sh[0]);
    float first;
    memcpy(&first, image.data(), 4);
    EXPECT_EQ(1.0f, first);

    // A range outside the image reads no coefficients, and the data then counts as broken.
    const int32_t outside[2] = { 4, int32_t(image.size()) };
    memcpy(stream.data() + 4 + 4 + 4 * sizeof(Vector3f), outside, 8);
    LogCapture log;
    Read(read, stream, &resource);
    EXPECT_EQ(0, read.GetCoefficientsSize());
    EXPECT_TRUE(log.Contains("is broken"));
}
