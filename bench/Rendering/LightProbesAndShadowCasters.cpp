// Light-probe interpolation of a point moving slowly through a lattice of probe cells, starting
// each lookup at the previous cell (the renderer's hint) against starting at cell 0 each time;
// and the shadow-caster culling of 5,000 renderer boxes by a point light's caster planes
// (facing planes and silhouettes) against a plain loop over the same boxes and the camera's six
// frustum planes.
#include <chrono>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Math/Intersection.h"

namespace
{
    const int kCellsPerSide = 16;
    const int kLookups = 20000;
    const int kBoxes = 5000;
    const int kRounds = 30;

    double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
    {
        return std::chrono::duration<double>(b - a).count();
    }

    // A row of cells along the x axis: cell i weighs a point on the axis (x - i, 0, 0, 1 - x + i)
    // and holds x in [i, i + 1]; the walk crosses one cell per unit. Neighbour 0 leads back,
    // neighbour 3 on.
    void MakeRow(LightProbes& probes, int cells)
    {
        for (int i = 0; i <= cells; ++i)
        {
            probes.GetPositionsForWriting().push_back(Vector3f(float(i), 0, 0));
            probes.GetCoefficientsForWriting().push_back(LightProbeCoefficients {});
        }
        probes.GetPositionsForWriting().push_back(Vector3f(0, 1, 0));
        probes.GetPositionsForWriting().push_back(Vector3f(0, 0, 1));
        probes.GetCoefficientsForWriting().push_back(LightProbeCoefficients {});
        probes.GetCoefficientsForWriting().push_back(LightProbeCoefficients {});
        const int up = cells + 1, out = cells + 2;
        for (int i = 0; i < cells; ++i)
        {
            Tetrahedron cell = {};
            cell.indices[0] = i + 1;
            cell.indices[1] = up;
            cell.indices[2] = out;
            cell.indices[3] = i;
            cell.neighbors[0] = i > 0 ? i - 1 : 0;
            cell.neighbors[1] = cell.neighbors[2] = i;
            cell.neighbors[3] = i + 1 < cells ? i + 1 : i;
            cell.Get(0, 0) = 1.0f;
            cell.Get(1, 1) = 1.0f;
            cell.Get(2, 2) = 1.0f;
            probes.GetTetrahedraForWriting().push_back(cell);
        }
    }
}

int main()
{
    LightProbes::RegisterClassStatic();
    Object::InitializeAllClasses();
    LightProbes* probes = static_cast<LightProbes*>(Object::CreateByClassID(LightProbes::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    const int cells = kCellsPerSide * kCellsPerSide;
    MakeRow(*probes, cells);
    probes->ValidateBakedData();

    double hinted = 1e30, fromStart = 1e30;
    double checksum = 0.0;
    for (int round = 0; round < kRounds; ++round)
    {
        int hint = -1;
        float sh[27], w[4], t = 0.0f;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kLookups; ++i)
        {
            const Vector3f p(float(i) * float(cells - 1) / float(kLookups) + 0.05f, 0.0f, 0.0f);
            probes->GetInterpolatedLightProbe(p, nullptr, sh, hint, w, t);
            checksum += w[0];
        }
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kLookups; ++i)
        {
            const Vector3f p(float(i) * float(cells - 1) / float(kLookups) + 0.05f, 0.0f, 0.0f);
            int start = 0;
            probes->GetInterpolatedLightProbe(p, nullptr, sh, start, w, t);
            checksum += w[0];
        }
        auto t2 = std::chrono::steady_clock::now();
        hinted = std::min(hinted, Seconds(t0, t1));
        fromStart = std::min(fromStart, Seconds(t1, t2));
    }
    printf("GetInterpolatedLightProbe, %d lookups of a slowly moving point over %d cells: with the hint %.1f us, from cell 0 %.1f us\n",
        kLookups, cells, hinted * 1e6, fromStart * 1e6);
    printf("ratio (from cell 0 / with the hint): %.1f\n", fromStart / hinted);

    // The boxes in a 100-unit cube ahead of the camera; the camera at the origin looking down -z.
    Matrix4x4f projection, clipToWorld;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    Matrix4x4f::InvertFull(projection, clipToWorld);
    Plane frustum[6];
    ExtractProjectionPlanes(projection, frustum);
    std::vector<AABB> boxes;
    unsigned seed = 12345u;
    for (int i = 0; i < kBoxes; ++i)
    {
        auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return float(seed >> 8) / float(1u << 24); };
        boxes.push_back(AABB(Vector3f(next() * 100 - 50, next() * 100 - 50, -next() * 100), Vector3f(0.5f, 0.5f, 0.5f)));
    }
    double casterTime = 1e30, frustumTime = 1e30;
    size_t accepted = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        auto t0 = std::chrono::steady_clock::now();
        const bool none[6] = {};
        ShadowCasterCullPlanes planes;
        CalculateShadowCasterCullPlanes(frustum, clipToWorld, Vector3f(0, 0, 0), 1.0f, 0.1f, kLightPoint, Vector3f(20, 30, -40), none, planes);
        for (const AABB& box : boxes)
            accepted += IntersectAABBPlanes(box, planes.planes, planes.count) ? 1 : 0;
        auto t1 = std::chrono::steady_clock::now();
        for (const AABB& box : boxes)
            accepted += IntersectAABBFrustum(box, frustum) ? 1 : 0;
        auto t2 = std::chrono::steady_clock::now();
        casterTime = std::min(casterTime, Seconds(t0, t1));
        frustumTime = std::min(frustumTime, Seconds(t1, t2));
    }
    printf("shadow casters of a point light, %d boxes: caster planes %.1f us, plain frustum loop %.1f us\n", kBoxes, casterTime * 1e6,
        frustumTime * 1e6);
    printf("ratio (caster planes / plain frustum): %.2f (checksum %.1f, %zu)\n", casterTime / frustumTime, checksum, accepted);
    DestroySingleObject(probes);
    return 0;
}
