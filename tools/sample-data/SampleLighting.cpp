/*
 * Edits lighting settings already in the object list, then adds light probes and a cube that
 * stands in the fog. Existing entries are found by type or by name, so the settings, the lit cube,
 * "Sample Cube" and "Sample Material" must be listed before AddSampleLighting runs; a missing one
 * has its step skipped. The probe data is written out by hand as one inner tetrahedron and four
 * open cells around it, with their adjacency and matrices.
 */
#include "tools/sample-data/SampleLighting.h"

#include <cstdio>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "tools/sample-data/SampleSceneObjects.h"

namespace
{
    const int32_t kFirstLightingLocalID = 4000;
    // 2 sqrt(pi): a probe whose constant term is c times this lights like an ambient colour c.
    const float kConstantTermScale = 3.5449078f;

    // Returns the first entry whose object is a T or derives from it, or null when there is none.
    // It goes by type alone, so it suits kinds the scene holds once.
    template<class T>
    T* FindObject(const std::vector<ObjectToWrite>& objects)
    {
        for (const ObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->IsDerivedFrom(T::GetClassIDStatic()))
                return static_cast<T*>(entry.object);
        return nullptr;
    }

    // The probes at P3 + 4 along each axis and P3 = (0.5, 0.5, -0.5), around the lit cube's
    // centre (1.5, 1.5, 0), which the inner cell weighs (0.25, 0.25, 0.125, 0.375). The hull
    // rays run from the centroid through the corners; each outer cell's surface is its face
    // scaled about the centroid, a cubic (t - s)(t^2 + 1) with s affine in the point.
    LightProbes* MakeProbes()
    {
        LightProbes* probes = static_cast<LightProbes*>(
            Object::CreateByClassID(LightProbes::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (probes == nullptr)
            return nullptr;
        probes->SetName("Sample Light Probes");
        const Vector3f corner(0.5f, 0.5f, -0.5f);
        const float edge = 4.0f;
        const Vector3f P[4] = { corner + Vector3f(edge, 0, 0), corner + Vector3f(0, edge, 0), corner + Vector3f(0, 0, edge), corner };
        const ColorRGBA colors[4] = { ColorRGBA(0.4f, 0, 0, 1), ColorRGBA(0, 0.4f, 0, 1), ColorRGBA(0, 0, 0.4f, 1),
            ColorRGBA(0.2f, 0.2f, 0.2f, 1) };
        const Vector3f C = (P[0] + P[1] + P[2] + P[3]) * 0.25f;
        for (int i = 0; i < 4; ++i)
        {
            probes->GetPositionsForWriting().push_back(P[i]);
            probes->GetHullRaysForWriting().push_back(P[i] - C);
            LightProbeCoefficients coefficients = {};
            // With just the constant terms set, a probe lights alike from all directions. Blended
            // at the lit cube's centre, red is 0.25 x 0.4 + 0.375 x 0.2 = 0.175 and blue is 0.125
            // x 0.4 + 0.375 x 0.2 = 0.125.
            coefficients.sh[0] = colors[i].r * kConstantTermScale;
            coefficients.sh[1] = colors[i].g * kConstantTermScale;
            coefficients.sh[2] = colors[i].b * kConstantTermScale;
            probes->GetCoefficientsForWriting().push_back(coefficients);
        }

        Tetrahedron inner = {};
        for (int k = 0; k < 4; ++k)
        {
            inner.indices[k] = k;
            // The inner cell is pushed first, as cell 0, and the outer cell on the face opposite
            // corner k is pushed as cell k + 1. The neighbour indices hold only while the push
            // order stays like this.
            inner.neighbors[k] = k + 1;
        }
        // Maps a point's offset from P[3] to the weights of the other three probes: the lit cube's
        // centre is (1, 1, 0.5) away, which over 4 gives (0.25, 0.25, 0.125) and leaves 0.375 for
        // P[3].
        inner.Get(0, 0) = inner.Get(1, 1) = inner.Get(2, 2) = 1.0f / edge;
        probes->GetTetrahedraForWriting().push_back(inner);
        for (int k = 0; k < 4; ++k)
        {
            int corners[3], n = 0;
            for (int i = 0; i < 4; ++i)
                if (i != k)
                    corners[n++] = i;
            // Orders the corners so that their cross product points away from P[k], out of the
            // hull. For k = 3 the corners 0, 1, 2 give a dot product of 64, so they become 0, 2, 1
            // with the normal (16, 16, 16).
            if (Dot(Cross(P[corners[2]] - P[corners[0]], P[corners[1]] - P[corners[0]]), P[k] - P[corners[0]]) > 0.0f)
                std::swap(corners[1], corners[2]);
            Tetrahedron outer = {};
            for (int i = 0; i < 3; ++i)
            {
                outer.indices[i] = corners[i];
                // Leaving this cell on the side opposite corners[i] leads to the outer cell built
                // without that corner.
                outer.neighbors[i] = corners[i] + 1;
            }
            // An outer cell has no fourth probe, so -1 takes its place; the way back through the
            // face leads to the inner cell.
            outer.indices[3] = -1;
            outer.neighbors[3] = 0;
            const Vector3f normal = Cross(P[corners[2]] - P[corners[0]], P[corners[1]] - P[corners[0]]);
            const float h = Dot(P[corners[0]] - C, normal);
            const Vector3f g = normal / h;
            // s = g . p + g0 is -1 at the centroid, 0 on the face and grows outwards. For k = 0, g
            // is (-1, 0, 0) and g0 is 0.5, so a point at x = -1.5 has s = 2.
            const float g0 = -Dot(C, normal) / h - 1.0f;
            for (int c = 0; c < 3; ++c)
            {
                // The cubic multiplies out to t^3 - s t^2 + t - s, so rows 0 and 2 hold -s and row
                // 1 the constant 1. The factor t^2 + 1 has no real root, which leaves t = s as the
                // only one.
                outer.Get(0, c) = -g[c];
                outer.Get(2, c) = -g[c];
            }
            outer.Get(0, 3) = -g0;
            outer.Get(1, 3) = 1.0f;
            outer.Get(2, 3) = -g0;
            probes->GetTetrahedraForWriting().push_back(outer);
        }
        probes->ValidateBakedData();
        return probes;
    }
}

void AddSampleLighting(std::vector<ObjectToWrite>& objects)
{
    int32_t localID = kFirstLightingLocalID;
    if (RenderSettings* settings = FindObject<RenderSettings>(objects))
    {
        settings->SetFog(true);
        settings->SetFogMode(1);
        settings->SetFogColor(kSampleFogColor);
        settings->SetLinearFogStart(kSampleFogStart);
        settings->SetLinearFogEnd(kSampleFogEnd);
        settings->SetAmbientLight(kSampleAmbient);
    }
    LightProbes* probes = MakeProbes();
    if (probes != nullptr)
    {
        // The ID moves on only when there are probes; without them the fogged cube starts at 4000
        // instead of 4001.
        objects.push_back({ probes, localID++ });
        if (LightmapSettings* lightmaps = FindObject<LightmapSettings>(objects))
            lightmaps->SetLightProbes(probes);
    }
    if (Kesto::GameObject* lit = FindNamedSampleObject<Kesto::GameObject>(objects, "Sample Lit Cube"))
        if (MeshRenderer* renderer = static_cast<MeshRenderer*>(lit->QueryComponentExactClass(MeshRenderer::GetClassIDStatic())))
            renderer->SetUseLightProbes(true);

    Mesh* cube = FindNamedSampleObject<Mesh>(objects, "Sample Cube");
    Kesto::Material* material = FindNamedSampleObject<Kesto::Material>(objects, "Sample Material");
    // The fog, ambient colour and probes set above stay in place; only the cube is dropped.
    if (cube == nullptr || material == nullptr)
    {
        fprintf(stderr, "KestoSampleData: no \"Sample Cube\" or \"Sample Material\"; the scene has no fogged cube\n");
        return;
    }
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Fogged Cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
    {
        // At 16 units ahead, linear fog leaves the cube's centre (24 - 16) / (24 - 12) = 2/3 of
        // its own colour.
        transform->SetPosition(kSampleFoggedCubePosition);
        transform->SetLocalScale(Vector3f(kSampleFoggedCubeSize, kSampleFoggedCubeSize, kSampleFoggedCubeSize));
    }
    if (MeshFilter* filter = static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic())))
        filter->SetSharedMesh(cube);
    if (MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic())))
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
    }
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
