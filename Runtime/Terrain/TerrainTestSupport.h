#pragma once

#include <functional>
#include <gtest/gtest.h>
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Terrain/TerrainData.h"

class Mesh;
class Shader;
namespace Kesto { class Material; }
class ScriptMapper;
class TerrainCollider;

// The physics, rendering and terrain classes once per process, a recording device, a script
// mapper holding the terrain's built-in shaders, and a fresh state of the terrain's process-wide
// caches (patch strips, the missing-shader report, the camera drive, the wind-zone list) for
// every test.
class TerrainTest : public PhysicsTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The implementations of the classes the fixture uses, installed before a test suite's
    // classes are registered.
    static void InstallClassImplementations();

    // A terrain data made as scripts make one: reset, the resolution, then the size.
    TerrainData& NewTerrainData(int resolution, const Vector3f& size);
    // Every sample set to height(x, z), normalized.
    static void FillHeights(TerrainData& terrain, const std::function<float(int, int)>& height);
    // An RGBA32 texture of one colour with mipmaps.
    Texture2D& NewTexture(int size, const ColorRGBA32& color);
    Shader& NewShader(const char* text, const char* mappedName);
    // "Diffuse" and the two splat-pass shaders (tagged "SplatCount" "4").
    void RegisterTerrainShaders();
    void RemoveTerrainShaders();
    // Small shaders under the three detail names and the billboard tree name.
    void RegisterVegetationShaders();
    Camera& NewCamera(const Vector3f& position, const Vector3f& lookAt);
    TerrainCollider& NewTerrainObject(TerrainData& terrain, const Vector3f& position);
    Kesto::GameObject& NewUser(const char* name);
    // A mesh of the box's eight corners (uvs 0..1 across x and y), with one sub-mesh per entry of
    // subMeshes, each the box's twelve triangles.
    Mesh& NewBoxMesh(const AABB& box, int subMeshes = 1, bool withNormals = true);
    Kesto::Material& NewMaterial(Shader& shader);
    // A game object holding a mesh filter with the mesh and a mesh renderer with the materials.
    Kesto::GameObject& NewPrefab(const char* name, Mesh* mesh, const std::vector<Kesto::Material*>& materials);
    void Track(Object& object) { m_Made.push_back(object.GetInstanceID()); }
    // The message tables again, with the fixture's classes and what registerMore adds.
    void RebuildMessages(void (*registerMore)());

    RecordingGfxDevice m_Device { 640, 960 };
    ScriptMapper* m_Mapper = nullptr;
};
