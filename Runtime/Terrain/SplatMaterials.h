#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Terrain/OwnedObject.h"

class Shader;
class TerrainData;
namespace Kesto { class Material; }

// The shaders and materials of one terrain renderer: passes of four splat layers for near
// patches (a first pass and additive passes) and a base-map material for far ones. The shaders
// come from the template material when one is given, else from the built-in names.
class SplatMaterials
{
public:
    enum { kMaxPasses = 32 };

    explicit SplatMaterials(PPtr<TerrainData> terrain);
    ~SplatMaterials();

    Kesto::Material** GetSplatMaterials(Kesto::Material* templateMaterial, int& passCount);
    Kesto::Material* GetBasemapMaterial(Kesto::Material* templateMaterial);
    void Cleanup();

    Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Shader* GetAddPassShader() const { return m_AddPassShader; }
    Shader* GetBaseMapShader() const { return m_BaseMapShader; }

private:
    void FindShaders(Kesto::Material* templateMaterial);
    void SetupSplat(Kesto::Material& material, int slot, int layer, TerrainData& terrain);

    PPtr<TerrainData> m_TerrainData;
    Shader* m_BaseMapShader;
    Shader* m_FirstPassShader;
    Shader* m_AddPassShader;
    OwnedObject<Kesto::Material> m_Materials[kMaxPasses];
    // The pointers handed out by GetSplatMaterials.
    Kesto::Material* m_MaterialPointers[kMaxPasses];
    OwnedObject<Kesto::Material> m_BaseMapMaterial;
    Kesto::Material* m_TemplateMaterial;
    // The base map the base-map material was given.
    int32_t m_AssignedBaseMapID;
};

// Lets the next missing terrain shader log its error again (tests).
void ResetTerrainShaderErrorForTests();
