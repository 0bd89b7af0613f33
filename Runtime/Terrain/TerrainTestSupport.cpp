/*
 * Builds the world that terrain tests run in and takes it down again. SetUp installs a recording
 * device, the class implementations, the message tables and a new script mapper; the New helpers
 * then create terrains, textures, shaders, meshes and objects on top of it. Objects created
 * directly here are tracked by instance ID, and TearDown destroys them before it resets the
 * process-wide caches and lets go of the device. Helpers return references that the fixture owns,
 * so callers must not delete them.
 */
#include "Runtime/Terrain/TerrainTestSupport.h"

#include <string>

#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/PatchIndices.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
    // The shader texts are minimal fixed-function passes that sample one texture; the control map
    // and the other splats are only declared. The queue tags place the add pass right after the
    // first pass, onto which it blends additively.
    const char kDiffuse[] =
        "Shader \"Diffuse\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }"
        " SubShader { Pass { SetTexture[_MainTex] { combine texture } } } }";
    const char kFirstPass[] =
        "Shader \"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass\" { Properties { _Control (\"Control\", 2D) = \"red\" {}"
        " _Splat0 (\"0\", 2D) = \"white\" {} _Splat1 (\"1\", 2D) = \"white\" {} _Splat2 (\"2\", 2D) = \"white\" {} _Splat3 (\"3\", 2D) = \"white\" {}"
        " _MainTex (\"Base\", 2D) = \"white\" {} }"
        " SubShader { Tags { \"SplatCount\"=\"4\" \"Queue\"=\"Geometry-100\" } Pass { SetTexture[_Splat0] { combine texture } } } }";
    const char kAddPass[] =
        "Shader \"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass\" { Properties { _Control (\"Control\", 2D) = \"black\" {}"
        " _Splat0 (\"0\", 2D) = \"white\" {} _Splat1 (\"1\", 2D) = \"white\" {} _Splat2 (\"2\", 2D) = \"white\" {} _Splat3 (\"3\", 2D) = \"white\" {} }"
        " SubShader { Tags { \"SplatCount\"=\"4\" \"Queue\"=\"Geometry-99\" } Pass { Blend One One SetTexture[_Splat0] { combine texture } } } }";
}

void TerrainTest::InstallClassImplementations()
{
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallLightClassImplementation();
    InstallCameraClassImplementation();
    InstallPhysicsClassImplementations();
    InstallTerrainClassImplementations();
}

void TerrainTest::SetUp()
{
    ResetGraphicsCaps();
    SetGfxDevice(&m_Device);
    ShaderLang::InstallShaderLangServices();
    // An unregistered TerrainData marks the first test of the process. Later tests find the class
    // and skip the installation, which has to happen before the base SetUp.
    if (Object::FindClassInfo(TerrainData::GetClassIDStatic()) == nullptr)
        InstallClassImplementations();
    PhysicsTest::SetUp();
    // The terrain manager is created once and stays for later tests, as TearDown does not destroy
    // it.
    if (GetTerrainManager() == nullptr)
        CreateTerrainManager();
    RebuildMessages(nullptr);
    // The window has the size of the recording device. Its height of 960 enters the error factor
    // that renderer tests compute by hand.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 960));
    // Every test gets an empty mapper, so shader names registered by one test cannot be found by
    // the next.
    Object* mapper = Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    mapper->Reset();
    SetManagerByIndex(kScriptMapper, mapper);
    m_Mapper = static_cast<ScriptMapper*>(mapper);
    m_Made.push_back(mapper->GetInstanceID());
}

// Registrations count only if made between InitializeMessageHandler and BuildMessageHandlerTables,
// so registerMore runs just before the build. Null adds nothing. A class left out here gets no
// callbacks after a rebuild.
void TerrainTest::RebuildMessages(void (*registerMore)())
{
    // The tables are built from the registrations once; every class registers again.
    CleanupMessageHandler();
    InitializeMessageHandler();
    Collider::InitializeClass();
    Rigidbody::InitializeClass();
    CharacterController::InitializeClass();
    TerrainCollider::InitializeClass();
    Camera::InitializeClass();
    if (registerMore != nullptr)
        registerMore();
    BuildMessageHandlerTables();
}

void TerrainTest::TearDown()
{
    // The mapper is itself a tracked object, so the manager slot is emptied before the loop
    // destroys it.
    SetManagerByIndex(kScriptMapper, nullptr);
    // Newest first: the terrain data go before the textures and shaders they use.
    for (size_t i = m_Made.size(); i-- > 0;)
        if (Object* object = Object::FindByInstanceID(m_Made[i]))
            DestroyObjectImmediate(object);
    // IDs rather than pointers are kept so that an object the test already destroyed is simply not
    // found and skipped.
    m_Made.clear();
    ClearPatchIndexCache();
    ResetTerrainShaderErrorForTests();
    GetWindZones().clear();
    GetRenderManager().SetCurrentCamera(nullptr);
    PhysicsTest::TearDown();
    CleanupShaders();
    // The device is a member of the fixture, so the global pointer must not outlive the test. It
    // is unset only after the base teardown and the shader cleanup.
    SetGfxDevice(nullptr);
    ResetGraphicsCaps();
}

TerrainData& TerrainTest::NewTerrainData(int resolution, const Vector3f& size)
{
    TerrainData* terrain = static_cast<TerrainData*>(Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
    terrain->Reset();
    terrain->GetHeightmap().SetResolution(resolution);
    // Waking comes after the resolution is set and before the size is applied.
    terrain->AwakeAfterLoad(4);
    terrain->GetHeightmap().SetSize(size);
    Track(*terrain);
    return *terrain;
}

void TerrainTest::FillHeights(TerrainData& terrain, const std::function<float(int, int)>& height)
{
    Heightmap& heightmap = terrain.GetHeightmap();
    const int w = heightmap.GetWidth(), h = heightmap.GetHeight();
    // Samples are stored row by row with x running fastest: with a width of 65, sample (3, 2)
    // lands at 2 * 65 + 3 = 133.
    std::vector<float> values(size_t(w) * size_t(h));
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x)
            values[size_t(z) * size_t(w) + size_t(x)] = height(x, z);
    heightmap.SetHeights(0, 0, w, h, values.data(), false);
}

Texture2D& TerrainTest::NewTexture(int size, const ColorRGBA32& color)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    texture->Reset();
    texture->InitTexture(size, size, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, 0);
    std::vector<ColorRGBA32> pixels(size_t(size) * size_t(size), color);
    // Only mip level 0 is written by hand, with size x size equal pixels.
    texture->SetPixels32(0, pixels.data(), int(pixels.size()));
    texture->UpdateImageData();
    Track(*texture);
    return *texture;
}

// A null mappedName keeps the shader out of the mapper, leaving it reachable through the returned
// reference only.
Shader& TerrainTest::NewShader(const char* text, const char* mappedName)
{
    Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    shader->Reset();
    shader->SetScriptText(EngineString(text));
    if (mappedName != nullptr)
        m_Mapper->AddShader(shader, EngineString(mappedName));
    Track(*shader);
    return *shader;
}

// The mapped names repeat the names inside the shader texts and must be changed together with
// them.
void TerrainTest::RegisterTerrainShaders()
{
    NewShader(kDiffuse, "Diffuse");
    NewShader(kFirstPass, "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    NewShader(kAddPass, "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
}

void TerrainTest::RegisterVegetationShaders()
{
    const char* names[] = { "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
        "Hidden/TerrainEngine/Details/WavingDoublePass", "Hidden/TerrainEngine/BillboardTree" };
    for (const char* name : names)
    {
        // The name is spliced into one shared text, so the four shaders differ in nothing else.
        const std::string text = std::string("Shader \"") + name +
            "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _Cutoff (\"Cutoff\", Float) = 0.5 }"
            " SubShader { Pass { AlphaTest Greater [_Cutoff] SetTexture[_MainTex] { combine texture } } } }";
        NewShader(text.c_str(), name);
    }
}

// Swaps in an empty mapper instead of deleting shaders: the old mapper and its shaders live on
// until TearDown, but the current mapper no longer lists them. m_Mapper follows the swap, so
// shaders added afterwards go to the new one.
void TerrainTest::RemoveTerrainShaders()
{
    Object* mapper = Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    mapper->Reset();
    SetManagerByIndex(kScriptMapper, mapper);
    m_Mapper = static_cast<ScriptMapper*>(mapper);
    Track(*mapper);
}

Camera& TerrainTest::NewCamera(const Vector3f& position, const Vector3f& lookAt)
{
    Kesto::GameObject& go = NewObject("Camera", position, "Camera");
    Transform& transform = TransformOf(go);
    // If position and target coincide there is no direction, and the camera looks along +z.
    const Vector3f forward = NormalizeSafe(lookAt - position, Vector3f(0, 0, 1));
    Quaternionf rotation = Quaternionf::identity();
    LookRotationToQuaternion(forward, Vector3f(0, 1, 0), &rotation);
    transform.SetRotation(rotation);
    return *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
}

TerrainCollider& TerrainTest::NewTerrainObject(TerrainData& terrain, const Vector3f& position)
{
    Kesto::GameObject& go = NewObject("Terrain", position, "TerrainCollider");
    TerrainCollider& collider = Get<TerrainCollider>(go);
    collider.SetTerrainData(PPtr<TerrainData>(&terrain));
    return collider;
}

Kesto::GameObject& TerrainTest::NewUser(const char* name)
{
    return NewObject(name, Vector3f(0, 0, 0));
}

// Owned by the fixture like the other helpers' results; the box may be flat, and even a point
// gives valid normals.
Mesh& TerrainTest::NewBoxMesh(const AABB& box, int subMeshes, bool withNormals)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
    mesh->Reset();
    mesh->AwakeAfterLoad(4);
    Vector3f corners[8];
    Vector2f uvs[8];
    Vector3f normals[8];
    const Vector3f min = box.GetMin(), max = box.GetMax();
    for (int i = 0; i < 8; ++i)
    {
        // The bits of the index choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
        // (binary 101) is max x, min y, max z.
        corners[i] = Vector3f((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        // Depth does not enter the uvs, so corners 1 and 5 share (1, 0).
        uvs[i] = Vector2f((i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f);
        // Normals point from the centre through the corner; a corner that coincides with the
        // centre gets the up vector.
        normals[i] = NormalizeSafe(corners[i] - box.GetCenter(), Vector3f(0, 1, 0));
    }
    mesh->SetVertices(corners, 8);
    mesh->SetUv(0, uvs, 8);
    if (withNormals)
        mesh->SetNormals(normals, 8);
    // Two triangles per side in the order min z, max z, min y, max y, min x, max x. The winding is
    // the same throughout: for 0, 2, 1 the cross product of the edges points to -z, out of the
    // box. Keep this when editing, or back-face culling would treat sides differently.
    const uint16_t faces[36] = { 0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5 };
    // The count is set first so that each index passed to SetTriangles exists. The sub-meshes all
    // draw the same 36 indices.
    mesh->SetSubMeshCount(uint32_t(subMeshes));
    for (int i = 0; i < subMeshes; ++i)
        mesh->SetTriangles(faces, 36, uint32_t(i), kPrimitiveTriangles, kIndicesAre16Bit);
    mesh->RecalculateBounds();
    Track(*mesh);
    return *mesh;
}

Kesto::Material& TerrainTest::NewMaterial(Shader& shader)
{
    Kesto::Material* material = Kesto::Material::CreateMaterial(shader, 0);
    Track(*material);
    return *material;
}

// A null mesh leaves the filter as created, and an empty material list gives the renderer zero
// materials.
Kesto::GameObject& TerrainTest::NewPrefab(const char* name, Mesh* mesh, const std::vector<Kesto::Material*>& materials)
{
    Kesto::GameObject& go = NewObject(name, Vector3f(0, 0, 0), "MeshFilter", "MeshRenderer");
    if (mesh != nullptr)
        Get<MeshFilter>(go).SetSharedMesh(mesh);
    MeshRenderer& renderer = Get<MeshRenderer>(go);
    // The slots are made before they are filled, one per entry, so sub-mesh i is drawn with
    // materials[i].
    renderer.SetMaterialCount(int(materials.size()));
    for (size_t i = 0; i < materials.size(); ++i)
        renderer.SetMaterial(PPtr<Kesto::Material>(materials[i]), int(i));
    return go;
}
