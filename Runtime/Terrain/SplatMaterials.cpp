/*
 * Builds and caches the materials that draw a terrain's splat layers and its base map. Both
 * getters first run FindShaders, which drops everything cached when the template material changes
 * and then settles the three shaders. GetSplatMaterials walks the layers in groups of four, making
 * a material the first time a pass is needed and refreshing its textures on every call, while
 * GetBasemapMaterial keeps one material tied to the current base map. The object owns the
 * materials; callers get plain pointers that last until the cache is cleaned up.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include <algorithm>
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const int kHiddenDontSave = 13;
    // Shared by all instances, so several terrains lacking the same shaders log one error between
    // them.
    bool s_ReportedMissingShaders = false;

    Shader* FindShaderByName(const char* name)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        return mapper != nullptr ? mapper->FindShader(EngineString(name)) : nullptr;
    }

    // Shader property IDs, indexed by slot within a pass (0 to 3), not by terrain layer.
    struct SplatNames
    {
        FastPropertyName mainTex, control, splat[4], normal[4];
        SplatNames()
        {
            mainTex = ShaderPropertyID("_MainTex");
            control = ShaderPropertyID("_Control");
            const char* splats[4] = { "_Splat0", "_Splat1", "_Splat2", "_Splat3" };
            const char* normals[4] = { "_Normal0", "_Normal1", "_Normal2", "_Normal3" };
            for (int i = 0; i < 4; ++i)
            {
                splat[i] = ShaderPropertyID(splats[i]);
                normal[i] = ShaderPropertyID(normals[i]);
            }
        }
    };

    const SplatNames& Names()
    {
        // Built on the first call instead of at program start, so no property ID is requested
        // during static initialization; later calls reuse the same IDs.
        static const SplatNames s_Names;
        return s_Names;
    }
}

void ResetTerrainShaderErrorForTests()
{
    s_ReportedMissingShaders = false;
}

SplatMaterials::SplatMaterials(PPtr<TerrainData> terrain)
    : m_TerrainData(terrain), m_BaseMapShader(nullptr), m_FirstPassShader(nullptr), m_AddPassShader(nullptr), m_MaterialPointers(),
      m_TemplateMaterial(nullptr), m_AssignedBaseMapID(0)
{
}

SplatMaterials::~SplatMaterials()
{
    Cleanup();
}

// Destroys the materials and forgets the shaders, so the next getter starts afresh. Pointers
// handed out before must not be used afterwards; callers fetch them again.
void SplatMaterials::Cleanup()
{
    m_BaseMapShader = m_FirstPassShader = m_AddPassShader = nullptr;
    for (OwnedObject<Kesto::Material>& material : m_Materials)
        material.Destroy();
    m_BaseMapMaterial.Destroy();
    m_AssignedBaseMapID = 0;
    m_TemplateMaterial = nullptr;
}

// Settles each shader in turn: the template's shader and its dependencies, then the built-in name,
// then "Diffuse" for the two splat passes. A template whose shader names no dependencies therefore
// still gets built-in shaders for the additive passes and the base map.
void SplatMaterials::FindShaders(Kesto::Material* templateMaterial)
{
    // The base-map shader stands for a completed search. While it is null, even with an unchanged
    // template, the search is repeated on each call, so a shader that turns up later is still
    // found.
    if (templateMaterial == m_TemplateMaterial && m_BaseMapShader != nullptr)
        return;
    if (templateMaterial != m_TemplateMaterial)
    {
        Cleanup();
        // Must follow Cleanup, which resets the template to null; the other way round, every later
        // call would see a change and destroy the materials again.
        m_TemplateMaterial = templateMaterial;
    }
    if (templateMaterial != nullptr)
        if (Shader* shader = templateMaterial->GetShader())
        {
            m_FirstPassShader = shader;
            m_AddPassShader = shader->FindDependency("AddPassShader");
            m_BaseMapShader = shader->FindDependency("BaseMapShader");
        }
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindShaderByName("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindShaderByName("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindShaderByName("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    // Reached only if a splat pass has no shader. A missing base-map shader alone logs nothing
    // here, and GetBasemapMaterial falls back to the default shader for it.
    if (m_FirstPassShader == nullptr || m_AddPassShader == nullptr)
    {
        Shader* diffuse = FindShaderByName("Diffuse");
        if (m_FirstPassShader == nullptr)
            m_FirstPassShader = diffuse;
        if (m_AddPassShader == nullptr)
            m_AddPassShader = diffuse;
        if (!s_ReportedMissingShaders)
        {
            s_ReportedMissingShaders = true;
            ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings.");
        }
    }
}

Kesto::Material* SplatMaterials::GetBasemapMaterial(Kesto::Material* templateMaterial)
{
    FindShaders(templateMaterial);
    TerrainData* terrain = m_TerrainData;
    Texture2D* basemap = terrain != nullptr ? terrain->GetSplatDatabase().GetBasemap() : nullptr;
    const SplatNames& names = Names();
    Kesto::Material* material = m_BaseMapMaterial.Get();
    // Its base map is gone (or was never there): a new material for the current one.
    const bool basemapGone = m_AssignedBaseMapID == 0 || Object::FindByInstanceID(m_AssignedBaseMapID) == nullptr;
    if (material == nullptr || basemapGone)
    {
        m_BaseMapMaterial.Destroy();
        Shader* shader = m_BaseMapShader != nullptr ? m_BaseMapShader : Shader::GetDefault();
        if (shader == nullptr)
            return nullptr;
        material = Kesto::Material::CreateMaterial(*shader, kHiddenDontSave);
        if (material == nullptr)
            return nullptr;
        m_BaseMapMaterial.Set(material);
        material->SetTexture(names.mainTex, basemap);
        // An ID, not a pointer, so that a destroyed base map can be detected by lookup on the next
        // call. Without a base map it stays 0, and the material is made anew each time until there
        // is one.
        m_AssignedBaseMapID = basemap != nullptr ? basemap->GetInstanceID() : 0;
    }
    if (templateMaterial != nullptr)
    {
        material->CopyPropertiesFromMaterial(*templateMaterial);
        // Set again after the copy, which can bring in the template's own _MainTex.
        material->SetTexture(names.mainTex, basemap);
    }
    return material;
}

// Returns the pass array and, in passCount, how many entries to draw. The count starts at 1, so
// when no shader can be had the first entry is null and the caller has to check for it.
Kesto::Material** SplatMaterials::GetSplatMaterials(Kesto::Material* templateMaterial, int& passCount)
{
    FindShaders(templateMaterial);
    passCount = 1;
    TerrainData* terrain = m_TerrainData;
    if (terrain == nullptr)
        return m_MaterialPointers;
    SplatDatabase& splats = terrain->GetSplatDatabase();
    const SplatNames& names = Names();
    const int layers = splats.GetDepth();
    // Beyond 32 passes the last one would be reused; the layers past 128 are left out.
    const int drawnLayers = std::min(std::max(layers, 1), int(kMaxPasses) * 4);
    int currentPass = -1;
    for (int i = 0; i < drawnLayers; ++i)
    {
        const int pass = i / 4;
        Kesto::Material*& material = m_MaterialPointers[pass];
        material = m_Materials[pass].Get();
        // Creation, the template copy and the tag check happen once per pass, at its first layer;
        // the copy has to come before the textures set below, or it could overwrite them.
        if (pass != currentPass)
        {
            if (material == nullptr)
            {
                Shader* shader = i <= 3 ? m_FirstPassShader : m_AddPassShader;
                if (shader == nullptr)
                    shader = Shader::GetDefault();
                if (shader == nullptr)
                    break;
                material = Kesto::Material::CreateMaterial(*shader, kHiddenDontSave);
                if (material == nullptr)
                    break;
                m_Materials[pass].Set(material);
                // The additive passes share one shader and so one base queue; adding the pass
                // index keeps them in order. With a base of 1901, pass 1 gets 1902 and pass 2 gets
                // 1903.
                material->SetCustomRenderQueue(shader->GetRenderQueue() + pass);
            }
            if (templateMaterial != nullptr)
                material->CopyPropertiesFromMaterial(*templateMaterial);
            if (material->HasProperty(names.mainTex))
                material->SetTexture(names.mainTex, splats.GetBasemap());
            passCount = pass + 1;
            // A shader that does not declare four splats per pass cannot take the layers, so the
            // walk ends with this pass counted and its splat textures untouched.
            if (material->GetTag(EngineString("SplatCount"), true, EngineString("")) != EngineString("4"))
                break;
            currentPass = pass;
        }
        // The condition fails only for a terrain without layers, where pass 0 runs with no alpha
        // map to show.
        material->SetTexture(names.control, pass < layers ? splats.GetAlphamapTexture(pass) : nullptr);
        SetupSplat(*material, i - 4 * pass, i, *terrain);
    }
    return m_MaterialPointers;
}

void SplatMaterials::SetupSplat(Kesto::Material& material, int slot, int layer, TerrainData& terrain)
{
    const SplatNames& names = Names();
    const SplatDatabase& splats = terrain.GetSplatDatabase();
    if (layer < splats.GetDepth())
    {
        const SplatPrototype& splat = splats.GetSplatPrototypes()[size_t(layer)];
        const Vector3f size = terrain.GetHeightmap().GetSize();
        // Repeats across the whole terrain, with the y of the tile size measured along world z. A
        // terrain of 30 x 60 with tiles of 3 x 6 gives 10 and 10.
        const Vector2f scale(size.x / splat.tileSize.x, size.z / splat.tileSize.y);
        // Turns the offset from world units into repeats: with those sizes, an offset of 1.5 gives
        // 10 x 1.5 / 30 = 0.5.
        const Vector2f offset(scale.x * splat.tileOffset.x / size.x, scale.y * splat.tileOffset.y / size.z);
        if (material.HasProperty(names.splat[slot]))
        {
            material.SetTexture(names.splat[slot], ResolveTerrainTexture(splat.texture));
            material.SetTextureScale(names.splat[slot], scale);
            material.SetTextureOffset(names.splat[slot], offset);
        }
        if (material.HasProperty(names.normal[slot]))
            material.SetTexture(names.normal[slot], ResolveTerrainTexture(splat.normalMap));
        return;
    }
    // Past the last layer the slot is emptied, so it does not keep the texture of a layer that has
    // been removed.
    if (material.HasProperty(names.splat[slot]))
        material.SetTexture(names.splat[slot], nullptr);
    if (material.HasProperty(names.normal[slot]))
        material.SetTexture(names.normal[slot], nullptr);
}
