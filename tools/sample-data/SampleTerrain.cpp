/*
 * Builds the sample terrain and queues it with what it uses: a sloping heightmap with a hill, two
 * ground layers, a grass patch, a forest of box trees, scripts, and a wind zone. AddSampleTerrain
 * first makes the tree shaders, then fills the terrain data, whose heights have to be set before
 * the trees are placed because their placement reads them. Tree placement also projects each
 * candidate to the screen to keep chosen pixels clear. Local IDs come in fixed blocks, and a game
 * object's block is numbered by counting its components, so adding a component can run into the
 * next block.
 */
#include "tools/sample-data/SampleTerrain.h"

#include <cmath>
#include <string>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/WindZone.h"
#include "tools/sample-data/SampleScripts.h"
#include "tools/sample-data/SampleShaders.h"

namespace
{
    // The blocks must not overlap. The terrain object takes 6410, its transform, collider and two
    // sample behaviours 6411 to 6414, and 6415 is already a script's, so that block is full.
    const int32_t kTerrainDataLocalID = 6400;
    const int32_t kAlphaMapLocalID = 6401;
    const int32_t kGrassLocalID = 6402;
    const int32_t kRockLocalID = 6403;
    const int32_t kTerrainObjectLocalID = 6410;
    const int32_t kTerrainScriptLocalID = 6415;
    const int32_t kTerrainBindingsScriptLocalID = 6420;
    const int32_t kTerrainComponentScriptLocalID = 6422;
    const int32_t kTerrainComponentLocalID = 6423;
    const int32_t kGrassBladeLocalID = 6416;
    const int32_t kTreeMeshLocalID = 6430;
    const int32_t kTreeMaterialLocalID = 6431;
    const int32_t kTreePrefabLocalID = 6432;
    const int32_t kWindLocalID = 6440;
    const int32_t kVegetationShaderLocalID = 6454;

    // The terrain's place and size, and the main camera's projection of a point (x, y, z):
    // column 320 + 831.4 x / (z + 10), row 480 - 831.4 y / (z + 10).
    const Vector3f kTerrainPosition(-26, -2, 22);
    // Repeated as literal numbers in AddSampleTerrain's SetSize call; the two must agree, or trees
    // are placed and projected for a different terrain.
    const Vector3f kTerrainSize(16, 8, 14);
    // Valid for points in front of the camera, z above -10. At z = 23 one unit spans about 25
    // pixels, so x = -10.3 falls at column 60.5.
    float Column(float x, float z) { return 320 + 831.4f * x / (z + 10); }
    float Row(float y, float z) { return 480 - 831.4f * y / (z + 10); }

    // The tree: a box 0.25 wide and 0.7 high standing on its pivot.
    const float kTreeHalfWidth = 0.125f;
    const float kTreeHeight = 0.7f;

    Mesh* NewTreeMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (mesh == nullptr)
            return nullptr;
        mesh->Reset();
        mesh->SetName("Sample Tree Mesh");
        Vector3f corners[8];
        // Bits 0, 1 and 2 of the index pick the x, y and z side: corner 5 is (0.125, 0, 0.125).
        // Heights start at 0, which puts the pivot at the base.
        for (int i = 0; i < 8; ++i)
            corners[i] = Vector3f((i & 1) ? kTreeHalfWidth : -kTreeHalfWidth, (i & 2) ? kTreeHeight : 0.0f, (i & 4) ? kTreeHalfWidth : -kTreeHalfWidth);
        mesh->SetVertices(corners, 8);
        // Two triangles for each of the six faces, indexing the corners by those bits, so
        // renumbering the corners breaks this list.
        const uint16_t faces[36] = { 0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5 };
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(faces, 36, 0, kPrimitiveTriangles, kIndicesAre16Bit);
        mesh->RecalculateBounds();
        return mesh;
    }

    Texture2D* NewSolidTexture(const char* name, const ColorRGBA32& color)
    {
        Object* object = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
        Texture2D* texture = object != nullptr ? static_cast<Texture2D*>(object) : nullptr;
        if (texture == nullptr || !texture->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, 0))
            return nullptr;
        uint8_t* pixels = texture->GetRawImageData();
        // Fills by the data size, not by 8 * 8, so smaller mip levels counted in that size get the
        // same colour.
        for (int i = 0; i < texture->GetImageDataSize() / 4; ++i)
            memcpy(pixels + i * 4, &color, 4);
        texture->SetName(name);
        return texture;
    }

    // Normalized height: a slope from 0 at the near edge to 0.75 at the far one, and a hill of
    // 0.25 around sample (64, 80).
    float SampleHeight(int x, int z)
    {
        const float dx = float(x - 64), dz = float(z - 80);
        // Samples run from 0 to 128, hence the division by 128. At the hill's centre the slope
        // gives 0.469 and the hill 0.25, so 0.719, or 5.75 units at height 8. The sum stays within
        // 1.
        return 0.75f * float(z) / 128.0f + 0.25f * std::exp(-(dx * dx + dz * dz) / (2.0f * 18.0f * 18.0f));
    }
}

namespace
{
    // Grass blades of one colour in detail cells 29-30 across x and 7-11 along z (world x -11.5 to
    // -10.5, z 25 to 27): 32 x 32 cells in patches of 8, two blades a cell.
    void AddSampleGrass(TerrainData& terrain, std::vector<ObjectToWrite>& objects)
    {
        Texture2D* blade = NewSolidTexture("Sample Grass Blade", ColorRGBA32(110, 210, 50, 255));
        if (blade == nullptr)
            return;
        objects.push_back({ blade, kGrassBladeLocalID });
        DetailDatabase& details = terrain.GetDetailDatabase();
        details.SetDetailResolution(32, 8);
        dynamic_array<DetailPrototype> prototypes(1, DetailPrototype(), kMemTempAlloc);
        DetailPrototype& grass = prototypes[0];
        grass.prototypeTexture = PPtr<Texture2D>(blade);
        grass.renderMode = kDetailMeshGrass;
        grass.minWidth = 0.3f;
        grass.maxWidth = 0.4f;
        grass.minHeight = 0.5f;
        grass.maxHeight = 0.7f;
        grass.healthyColor = grass.dryColor = ColorRGBA(1, 1, 1, 1);
        details.GetDetailPrototypes() = prototypes;
        // Ten cells at a density of 2; the block passed to SetLayers has to be the same 2 by 5.
        // Layer 0 is the single prototype set above.
        std::vector<int> densities(2 * 5, 2);
        details.SetLayers(29, 7, 2, 5, 0, densities.data());
        details.GetPreloadTextureAtlasData().push_back(PPtr<Texture2D>(blade));
    }

    // A forest of 0.25 x 0.7 boxes on the visible strip of the terrain, left clear around the
    // terrain pixel checks and the grass. The component's default of 50 mesh trees makes the
    // farther half billboards from the imposter atlas.
    void AddSampleTrees(TerrainData& terrain, Shader* treeShader, std::vector<ObjectToWrite>& objects)
    {
        Mesh* mesh = NewTreeMesh();
        Kesto::Material* material = treeShader != nullptr ? Kesto::Material::CreateMaterial(*treeShader, 0) : nullptr;
        // Without the shader, mesh or material the terrain goes on without trees, and nothing is
        // queued for them.
        if (mesh == nullptr || material == nullptr)
            return;
        material->SetName("Sample Tree Material");
        material->SetColor(ShaderPropertyID("_Color"), ColorRGBA(40 / 255.0f, 100 / 255.0f, 30 / 255.0f, 1));
        objects.push_back({ mesh, kTreeMeshLocalID });
        objects.push_back({ material, kTreeMaterialLocalID });
        // The prefab is kept inactive: it is drawn only through the terrain.
        Kesto::GameObject& prefab = CreateGameObjectWithComponents("Sample Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        static_cast<MeshFilter*>(prefab.QueryComponentExactClass(MeshFilter::GetClassIDStatic()))->SetSharedMesh(mesh);
        MeshRenderer* renderer = static_cast<MeshRenderer*>(prefab.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
        prefab.Deactivate();
        prefab.SetSelfActiveInternal(false);
        // The prefab and its three components take 6432 to 6435, below the wind's 6440.
        int32_t localID = kTreePrefabLocalID;
        objects.push_back({ &prefab, localID++ });
        for (int i = 0; i < prefab.GetComponentCount(); ++i)
            objects.push_back({ &prefab.GetComponentAtIndex(i), localID++ });

        TreeDatabase& trees = terrain.GetTreeDatabase();
        TreePrototype prototype;
        prototype.prefab = PPtr<Kesto::GameObject>(&prefab);
        trees.GetTreePrototypes().push_back(prototype);
        const Heightmap& heightmap = terrain.GetHeightmap();
        // The two terrain pixel checks, and the left edge's middle, which the OpenGL ES 1.1 frame
        // (its trees drawn unbent) is compared at with the OpenGL ES 2.0 one.
        const float checks[3][2] = { { 33, 499 }, { 93, 419 }, { 0, 480 } };
        // A staggered grid of 17 * 12 = 204 candidates: z runs from 23 to 35.48 and x from -10.3
        // to about -15.1, within the terrain, with odd rows shifted by half a step.
        for (int zi = 0; zi < 17; ++zi)
            for (int xi = 0; xi < 12; ++xi)
            {
                const float z = 23.0f + float(zi) * 0.78f;
                const float x = -10.3f - float(xi) * 0.42f - ((zi & 1) != 0 ? 0.21f : 0.0f);
                const float u = (x - kTerrainPosition.x) / kTerrainSize.x, v = (z - kTerrainPosition.z) / kTerrainSize.z;
                // This height serves only the screen test below; the stored tree position gets 0.
                const float y = kTerrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
                const float left = Column(x - kTreeHalfWidth, z), right = Column(x + kTreeHalfWidth, z);
                const float bottom = Row(y, z), top = Row(y + kTreeHeight, z);
                if (right < 1 || left > 139)
                    continue;
                bool clear = true;
                // A tree is dropped if a check pixel lies within its rectangle grown by 7 pixels
                // on each side. One hit settles it, as clear can't turn true again.
                for (const auto& check : checks)
                    clear = clear && !(check[0] > left - 7 && check[0] < right + 7 && check[1] > top - 7 && check[1] < bottom + 7);
                // The grass's screen box, columns 46 to 86 and rows 425 to 500. The first
                // candidate covers about rows 502 to 520, just below it, and stays.
                if (right > 46 && left < 86 && bottom > 425 && top < 500)
                    clear = false;
                if (!clear)
                    continue;
                TreeInstance tree;
                tree.position = Vector3f(u, 0, v);
                trees.GetInstances().push_back(tree);
            }
        trees.RecalculateTreePositions();
    }
}

void AddSampleTerrain(std::vector<ObjectToWrite>& objects, MonoManager* scripting)
{
    // The splat, detail and tree billboard shaders are the built-in resources' (the script mapper
    // lists them by name); the sample tree's and its billboard form are the sample's own.
    int32_t vegetationShaderLocalID = kVegetationShaderLocalID;
    // The last shader made ends up as treeShader, so the tree's own entry has to follow the
    // billboard's. They get 6454 and 6455 in this order.
    const struct { const char* file; const char* name; } vegetationShaders[] = {
        { "SampleTreeBillboard.shader", "Sample/Tree Billboard" },
        { "SampleTree.shader", "Sample/Tree" },
    };
    Shader* treeShader = nullptr;
    for (const auto& entry : vegetationShaders)
        if (Shader* shader = MakeSampleShaderFromFile(std::string("Shaders/Terrain/") + entry.file, entry.name))
        {
            objects.push_back({ shader, vegetationShaderLocalID++ });
            AddSampleShaderToMapper(shader, entry.name, objects);
            treeShader = shader;
        }

    Texture2D* grass = NewSolidTexture("Sample Grass", ColorRGBA32(60, 140, 40, 255));
    Texture2D* rock = NewSolidTexture("Sample Rock", ColorRGBA32(150, 120, 90, 255));
    TerrainData* terrain = static_cast<TerrainData*>(Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
    // The vegetation shaders are already queued at this point; a failure here leaves out the
    // terrain, its object and the wind.
    if (grass == nullptr || rock == nullptr || terrain == nullptr)
        return;
    terrain->Reset();
    terrain->SetName("Sample Terrain Data");
    Heightmap& heightmap = terrain->GetHeightmap();
    heightmap.SetResolution(129);
    heightmap.SetSize(Vector3f(16, 8, 14));
    std::vector<float> heights(129 * 129);
    for (int z = 0; z < 129; ++z)
        for (int x = 0; x < 129; ++x)
            heights[size_t(z) * 129 + size_t(x)] = SampleHeight(x, z);
    heightmap.SetHeights(0, 0, 129, 129, heights.data(), false);

    SplatDatabase& splats = terrain->GetSplatDatabase();
    splats.SetBaseMapResolution(64);
    splats.SetAlphamapResolution(16);
    dynamic_array<SplatPrototype> layers(kMemTempAlloc);
    // One variable is reused for both layers; the order pushed sets the layer numbers, grass 0 and
    // rock 1, that the weights below follow.
    SplatPrototype layer;
    layer.texture = PPtr<Texture2D>(grass);
    layers.push_back(layer);
    layer.texture = PPtr<Texture2D>(rock);
    layers.push_back(layer);
    splats.SetSplatPrototypes(layers);
    // Grass on the near half (alpha-map rows 0-7 along z), rock on the far half.
    std::vector<float> weights(16 * 16 * 2);
    // Two weights per cell side by side, summing to 1. Cell i = 3, j = 9 uses entries 294 and 295,
    // set to 0 for grass and 1 for rock.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
        {
            weights[(size_t(j) * 16 + size_t(i)) * 2 + 0] = j < 8 ? 1.0f : 0.0f;
            weights[(size_t(j) * 16 + size_t(i)) * 2 + 1] = j < 8 ? 0.0f : 1.0f;
        }
    splats.SetAlphamaps(0, 0, 16, 16, weights.data());
    Texture2D* alphaMap = splats.GetAlphamapTexture(0);
    // The ground textures are queued only after this test, so a failure leaves none of them in the
    // list.
    if (alphaMap == nullptr)
        return;
    objects.push_back({ grass, kGrassLocalID });
    objects.push_back({ rock, kRockLocalID });
    objects.push_back({ alphaMap, kAlphaMapLocalID });

    AddSampleGrass(*terrain, objects);
    AddSampleTrees(*terrain, treeShader, objects);
    objects.push_back({ terrain, kTerrainDataLocalID });

    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Terrain", "Transform", "TerrainCollider", nullptr);
    if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
        transform->SetPosition(kTerrainPosition);
    if (TerrainCollider* collider = static_cast<TerrainCollider*>(go.QueryComponentExactClass(TerrainCollider::GetClassIDStatic())))
        collider->SetTerrainData(PPtr<TerrainData>(terrain));
    // Two counters, because 6416, the next number after the first script, is the grass blade's.
    int32_t scriptLocalID = kTerrainScriptLocalID;
    int32_t bindingsScriptLocalID = kTerrainBindingsScriptLocalID;
    if (scripting != nullptr)
    {
        AddSampleScript(go, "SampleTerrainWind", *scripting, objects, scriptLocalID);
        AddSampleScript(go, "SampleTerrainBindings", *scripting, objects, bindingsScriptLocalID);
    }
    int32_t localID = kTerrainObjectLocalID;
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    // The terrain component draws it; the bindings script hands it the collider's data.
    int32_t componentScriptLocalID = kTerrainComponentScriptLocalID;
    // Added after that loop, so the component isn't queued twice and gets its own ID, 6423.
    // Without a scripting manager there are no scripts and no such component.
    if (scripting != nullptr)
        if (MonoBehaviour* terrainComponent = AddEngineScript(go, "Terrain", *scripting, objects, componentScriptLocalID))
            objects.push_back({ terrainComponent, kTerrainComponentLocalID });

    // A directional wind blowing along +x.
    Kesto::GameObject& wind = CreateGameObjectWithComponents("Sample Terrain Wind", "Transform", "WindZone", nullptr);
    // A quarter turn about y, from the sine and cosine of 45 degrees, which swings the forward
    // axis +z round to +x.
    if (Transform* transform = static_cast<Transform*>(wind.QueryComponentExactClass(Transform::GetClassIDStatic())))
        transform->SetRotation(Quaternionf(0, 0.70710678f, 0, 0.70710678f));
    localID = kWindLocalID;
    objects.push_back({ &wind, localID++ });
    for (int i = 0; i < wind.GetComponentCount(); ++i)
        objects.push_back({ &wind.GetComponentAtIndex(i), localID++ });
}
