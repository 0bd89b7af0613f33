/*
 * Keeps one material and one cache of patch meshes per detail render mode and turns them into
 * one-frame draws for a camera. A render advances the wave phase and the render count, narrows the
 * grid to the patches near the camera, builds the meshes it lacks, marks the visible ones, queues
 * them with their draw properties, and finally evicts the entries that do not carry the current
 * count. That count ties the passes of one render together. The reload methods drop meshes between
 * renders, while the materials are made once in the constructor and destroyed by Dispose.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const int kHiddenDontSave = 13;

    // Indexed by render mode, so the order must follow the mode values.
    const char* const kDetailShaders[kDetailRenderModeCount] = {
        "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
        "Hidden/TerrainEngine/Details/Vertexlit",
        "Hidden/TerrainEngine/Details/WavingDoublePass",
    };

    // Each construction runs the eight lookups through the member initializers, so an instance is
    // a snapshot; Render takes one and uses it for the whole call.
    struct DetailNames
    {
        FastPropertyName cutoff = ShaderPropertyID("_Cutoff");
        FastPropertyName mainTex = ShaderPropertyID("_MainTex");
        FastPropertyName maxDistanceSqr = ShaderPropertyID("_maxDistanceSqr");
        FastPropertyName cameraPosition = ShaderPropertyID("_CameraPosition");
        FastPropertyName waveAndDistance = ShaderPropertyID("_WaveAndDistance");
        FastPropertyName wavingTint = ShaderPropertyID("_WavingTint");
        FastPropertyName cameraRight = ShaderPropertyID("_CameraRight");
        FastPropertyName cameraUp = ShaderPropertyID("_CameraUp");
    };

    // Looked up at each use: the name table may be rebuilt when shaders are cleaned up.
    DetailNames Names()
    {
        return DetailNames();
    }

    Shader* FindShaderByName(const char* name)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        return mapper != nullptr ? mapper->FindShader(EngineString(name)) : nullptr;
    }

    // Truncates when f >= 0, else truncates f - 0.99999994; f is limited first so that the
    // conversion stays defined.
    int FloorToInt(float f, float limit)
    {
        f = std::clamp(f, -limit, limit);
        return f >= 0 ? int(f) : int(f - 0.99999994f);
    }
}

DetailRenderer::DetailRenderer(PPtr<TerrainData> terrain, const Vector3f& position, int lightmapIndex)
    : m_Terrain(terrain), m_Size(0, 0, 0), m_LightmapIndex(lightmapIndex), m_Position(position), m_RenderCount(0), m_WaveTime(0)
{
    // The detail shader is tried first, then Diffuse, then the default shader. A mode that gets
    // none of them keeps an empty material slot, which Render has to check for.
    bool missing = false;
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        Shader* shader = FindShaderByName(kDetailShaders[mode]);
        if (shader == nullptr)
        {
            missing = true;
            shader = FindShaderByName("Diffuse");
        }
        if (shader == nullptr)
            shader = Shader::GetDefault();
        if (shader == nullptr)
            continue;
        Kesto::Material* material = Kesto::Material::CreateMaterial(*shader, kHiddenDontSave);
        if (material == nullptr)
            continue;
        material->SetFloat(Names().cutoff, 0.375f);
        m_Materials[mode].Set(material);
    }
    // Reported after the loop, so three missing shaders still give one message, even when Diffuse
    // replaced them.
    if (missing)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings.");
}

DetailRenderer::~DetailRenderer()
{
    ReloadAllDetails();
}

Kesto::Material* DetailRenderer::GetMaterial(int mode) const
{
    return mode >= 0 && mode < kDetailRenderModeCount ? m_Materials[mode].Get() : nullptr;
}

// Destroys the materials and leaves the mesh caches alone; those are emptied by ReloadAllDetails,
// which the destructor calls.
void DetailRenderer::Dispose()
{
    for (OwnedObject<Kesto::Material>& material : m_Materials)
        material.Destroy();
}

// The mesh is destroyed before the erase removes the entry holding it. The erase invalidates this
// one iterator, so the loops fetch the next one before calling.
void DetailRenderer::DropEntry(Cache& cache, Cache::iterator it)
{
    it->second.mesh.Destroy();
    cache.erase(it);
}

void DetailRenderer::ReloadAllDetails()
{
    for (Cache& cache : m_Caches)
    {
        for (auto& entry : cache)
            entry.second.mesh.Destroy();
        cache.clear();
    }
}

void DetailRenderer::ReloadDirtyDetails()
{
    TerrainData* terrain = m_Terrain;
    if (terrain == nullptr)
        return;
    const DetailDatabase& db = terrain->GetDetailDatabase();
    const int c = db.GetPatchCount();
    for (Cache& cache : m_Caches)
        for (Cache::iterator it = cache.begin(); it != cache.end();)
        {
            // When the patch count falls from 4 to 2, the entry of patch (0, 1) has key 4 where
            // the new grid gives 0 + 1 * 2 = 2, so it is stale although its coordinates still fit.
            // Staleness is tested before the dirty flag, which keeps coordinates outside the grid
            // from reaching IsPatchDirty.
            const CacheEntry& entry = it->second;
            // Entries made before a change of the resolution may name a patch outside the grid,
            // or sit under the key of another patch.
            const bool stale = entry.x < 0 || entry.z < 0 || entry.x >= c || entry.z >= c || it->first != entry.x + entry.z * c;
            Cache::iterator next = std::next(it);
            if (stale || db.IsPatchDirty(entry.x, entry.z))
                DropEntry(cache, it);
            it = next;
        }
}

void DetailRenderer::Render(Camera& camera, float viewDistance, int layer, float density)
{
    // A NaN density fails the comparison and becomes 0 too. The value counts only when a mesh is
    // built; cached meshes keep the density they were built with until they are dropped.
    density = density > 0 ? std::min(density, 1.0f) : 0.0f;
    TerrainData* terrain = m_Terrain;
    const TimeManager* time = GetTimeManagerPtr();
    if (terrain == nullptr)
        return;
    DetailDatabase& db = terrain->GetDetailDatabase();
    // Advanced before the empty-grid return and once per call, so two cameras in one frame advance
    // it twice. With strength 0.5 and a step of 0.04 s, a call adds 0.5 * 0.04 * 0.05 = 0.001.
    m_WaveTime += db.GetWavingGrassStrength() * (time != nullptr ? time->GetDeltaTime() : 0.0f) * 0.05f;
    ++m_RenderCount;
    m_Size = terrain->GetHeightmap().GetSize();
    const int c = db.GetPatchCount();
    // The negated comparisons also catch a NaN size, ahead of the divisions below. This return
    // skips the eviction as well, so cached entries stay.
    if (c == 0 || !(m_Size.x > 0) || !(m_Size.z > 0))
        return;

    db.RefreshPrototypesIfDirty();
    const DetailNames names = Names();
    for (OwnedObject<Kesto::Material>& owned : m_Materials)
        if (Kesto::Material* material = owned.Get())
            if (material->HasProperty(names.mainTex))
                material->SetTexture(names.mainTex, db.GetAtlasTexture());

    const Vector3f rel = camera.GetPosition() - m_Position;
    // For 4 patches the limit is 10, which keeps the index sums small. With 16-unit patches a
    // camera at x = 12 gives 12 * 4 / 64 + 0.5 = 1.25, so index 1: the half selects the nearest
    // patch border, and the extra 1 in the reach makes up for that shift.
    const float limit = float(2 * c + 2);
    // Ranges are clamped to the grid, so far cameras and long distances are limited first.
    const int cx = FloorToInt(rel.x * float(c) / m_Size.x + 0.5f, limit);
    const int cz = FloorToInt(rel.z * float(c) / m_Size.z + 0.5f, limit);
    const int rx = int(std::min(std::ceil(float(c) * viewDistance / m_Size.x) + 1, limit));
    const int rz = int(std::min(std::ceil(float(c) * viewDistance / m_Size.z) + 1, limit));
    const int x0 = std::clamp(cx - rx, 0, c - 1), x1 = std::clamp(cx + rx, 0, c - 1);
    const int z0 = std::clamp(cz - rz, 0, c - 1), z1 = std::clamp(cz + rz, 0, c - 1);

    Plane frustum[kPlaneFrustumCount];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), frustum);
    bool takesPart[kDetailRenderModeCount] = { true, true, true };
    Kesto::Material* billboard = m_Materials[kDetailBillboard].Get();
    // The billboard mode alone drops out when its shader is unsupported. Its entries then miss the
    // current stamp and are evicted at the end.
    takesPart[kDetailBillboard] = billboard != nullptr && billboard->GetShader() != nullptr && billboard->GetShader()->IsSupported();

    const float viewDistanceSqr = viewDistance * viewDistance;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
        {
            if (db.IsPatchEmpty(x, z))
                continue;
            for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
            {
                if (!takesPart[mode])
                    continue;
                // Indexing creates a missing entry with initialized false, which triggers the
                // build below.
                CacheEntry& entry = m_Caches[mode][x + z * c];
                if (!entry.initialized)
                {
                    Mesh* mesh = db.BuildMesh(x, z, m_Size, mode, density);
                    entry.mesh.Set(mesh);
                    // Getting no mesh is a normal result and is remembered, so the build is not
                    // repeated while the entry stays cached.
                    entry.empty = mesh == nullptr;
                    entry.x = x;
                    entry.z = z;
                    entry.initialized = true;
                }
                // Stamped before the empty test, so entries without a mesh survive the eviction
                // too.
                entry.lastUsed = m_RenderCount;
                Mesh* mesh = entry.mesh.Get();
                if (entry.empty || mesh == nullptr)
                {
                    entry.visible = false;
                    continue;
                }
                const AABB& bounds = mesh->GetLocalAABB();
                // The bounds and rel are both relative to the terrain, but the frustum planes are
                // in world space, so the position is added for the second test only.
                entry.visible = CalculateSqrDistance(rel, bounds) <= viewDistanceSqr &&
                    IntersectAABBFrustum(AABB(bounds.GetCenter() + m_Position, bounds.GetExtent()), frustum);
            }
        }

    Kesto::GameObject* go = camera.GetGameObjectPtr();
    Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
    Vector3f up(0, 0, 0), right(0, 0, 0);
    if (transform != nullptr)
    {
        // Clearing z in camera space removes the part of world up that lies along the view
        // direction, so the result is world up flattened onto the camera plane, whatever the
        // camera's roll. Looking straight up or down leaves nothing, and both up and right become
        // zero instead of being divided by a tiny length.
        Vector3f v = transform->InverseTransformDirection(Vector3f(0, 1, 0));
        v.z = 0;
        v = transform->TransformDirection(v);
        const float length = Magnitude(v);
        up = length > 1e-5f ? v / length : Vector3f(0, 0, 0);
        const Vector3f back = transform->TransformDirection(Vector3f(0, 0, -1));
        const Vector3f side = Cross(back, up);
        const float sideLength = Magnitude(side);
        right = sideLength > 1e-5f ? side / sideLength : Vector3f(0, 0, 0);
    }

    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    const ColorRGBA& tint = db.GetWavingGrassTint();
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        // The block is a member reused across modes and renders, so it is cleared and refilled for
        // each mode; the wave amount differs between them.
        m_Properties.Clear();
        m_Properties.AddFloat(names.maxDistanceSqr.index, viewDistanceSqr);
        m_Properties.AddVector(names.cameraPosition.index, Vector4f(rel.x, rel.y, rel.z, 1.0f / viewDistanceSqr));
        // Packed as phase, scaled speed, scaled amount and squared view distance. The zero amount
        // for kDetailMeshLit is the only per-mode difference.
        m_Properties.AddVector(names.waveAndDistance.index, Vector4f(m_WaveTime, db.GetWavingGrassSpeed() * 0.4f,
            mode == kDetailMeshLit ? 0.0f : db.GetWavingGrassAmount() * 6.0f, viewDistanceSqr));
        m_Properties.AddVector(names.wavingTint.index, Vector4f(tint.r, tint.g, tint.b, tint.a));
        m_Properties.AddVector(names.cameraRight.index, Vector4f(right.x, right.y, right.z, 0));
        m_Properties.AddVector(names.cameraUp.index, Vector4f(up.x, up.y, up.z, 0));
        Kesto::Material* material = m_Materials[mode].Get();
        if (material == nullptr)
            continue;
        for (auto& item : m_Caches[mode])
        {
            CacheEntry& entry = item.second;
            Mesh* mesh = entry.mesh.Get();
            // An entry this render did not look at keeps the visibility of an earlier camera.
            if (!entry.visible || entry.lastUsed != m_RenderCount || mesh == nullptr)
                continue;
            IntermediateRenderer* renderer =
                IntermediateRenderer::CreateFromMesh(matrix, mesh, PPtr<Kesto::Material>(material), layer, false, true, 0);
            if (renderer == nullptr)
                continue;
            renderer->SetPropertyBlock(m_Properties);
            // Keeps the low eight bits: 3 stays 3, and -1 becomes 255.
            renderer->SetLightmapIndex(m_LightmapIndex & 0xFF);
            AddIntermediateRenderer(renderer, &camera);
        }
    }

    // Entries queued above carry the current count, so this loop cannot destroy a mesh that this
    // call has just queued. What goes is patches out of reach, patches that became empty and modes
    // that took no part.
    for (Cache& cache : m_Caches)
        for (Cache::iterator it = cache.begin(); it != cache.end();)
        {
            Cache::iterator next = std::next(it);
            if (it->second.lastUsed < m_RenderCount)
                DropEntry(cache, it);
            it = next;
        }
}
