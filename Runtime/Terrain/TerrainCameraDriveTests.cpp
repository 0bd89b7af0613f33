/*
 * Builds a small scene with one terrain, grass in every cell and three trees straight ahead of a
 * camera, then culls it once through the drive. The result is read from the camera's intermediate
 * renderers, which are sorted into grass, mesh trees and billboards by the name of the shader they
 * use. Shaders and graphics capabilities are set up before the scene.
 */
#include <string>
#include <vector>
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainCameraDrive.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    const char kBillboard[] = "Shader \"Hidden/TestTreeBillboard\" { SubShader { Pass { } } }";
    const char kTreeShader[] = "Shader \"TestTree\" { SubShader { Pass { } } Dependency \"BillboardShader\" = \"Hidden/TestTreeBillboard\" }";

    class TerrainCameraDriveTest : public TerrainTest
    {
    };
}

TEST_F(TerrainCameraDriveTest, EachCameraDrawsGrassAndTreesWithTheComponentDefaults)
{
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().hasVertexPrograms = true;
    GetGraphicsCaps().renderTextureFormatSupported[0] = true;
    GetGraphicsCaps().maxRenderTextureSize = 4096;
    RegisterTerrainShaders();
    RegisterVegetationShaders();
    NewShader(kBillboard, "Hidden/TestTreeBillboard");
    Kesto::Material& material = NewMaterial(NewShader(kTreeShader, nullptr));
    Kesto::GameObject& prefab = NewPrefab("Tree", &NewBoxMesh(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1))), { &material });

    TerrainData& terrain = NewTerrainData(33, Vector3f(2000, 10, 2000));
    DetailDatabase& details = terrain.GetDetailDatabase();
    // 64 cells in patches of 8 make 8 patches a side, so on a terrain 2000 units wide a patch
    // covers 250 units.
    details.SetDetailResolution(64, 8);
    dynamic_array<DetailPrototype> grass(1, DetailPrototype(), kMemTempAlloc);
    grass[0].prototypeTexture = PPtr<Texture2D>(&NewTexture(16, ColorRGBA32(0, 255, 0, 255)));
    details.SetDetailPrototypes(grass);
    std::vector<int> ones(64 * 64, 1);
    details.SetLayers(0, 0, 64, 64, 0, ones.data());
    dynamic_array<TreePrototype> prototypes(1, TreePrototype(), kMemTempAlloc);
    prototypes[0].prefab = PPtr<Kesto::GameObject>(&prefab);
    terrain.GetTreeDatabase().SetTreePrototypes(prototypes);
    // A tree 20 units ahead (a mesh), one 100 units ahead (a billboard), one 6000 away (not drawn).
    const float distances[3] = { 20, 100, 1500 };
    for (float d : distances)
    {
        TreeInstance tree;
        // Tree positions are fractions of the terrain's size. For d = 20 this gives z = 520 / 2000
        // = 0.26, which is 20 units in front of the camera at z = 500, and x = 0.25 is the
        // camera's own x of 500.
        tree.position = Vector3f(0.25f, 0, (500 + d) / 2000);
        terrain.GetTreeDatabase().AddTree(tree);
    }
    NewTerrainObject(terrain, Vector3f(0, 0, 0));
    Camera& camera = NewCamera(Vector3f(500, 2, 500), Vector3f(500, 2, 600));
    // Puts the far plane well beyond the 2000-unit terrain, so that it cuts nothing off.
    camera.SetFar(20000);
    CullAllTerrainsWithoutComponent(camera, 0xFFFFFFFFu);

    int grassDraws = 0, treeDraws = 0, billboardDraws = 0;
    for (IntermediateRenderer* renderer : camera.GetIntermediateRenderers())
    {
        Kesto::Material* used = renderer->GetMaterial(0);
        // A renderer without a material or shader gets an empty name and counts as none of the
        // three kinds.
        const std::string shader = used != nullptr && used->GetShader() != nullptr ? used->GetShader()->GetName() : "";
        grassDraws += shader == "Hidden/TerrainEngine/Details/WavingDoublePass" ? 1 : 0;
        treeDraws += shader == "TestTree" ? 1 : 0;
        billboardDraws += shader == "Hidden/TerrainEngine/BillboardTree" ? 1 : 0;
    }
    // Grass within 80 units: patches of 250 units, the camera's patch and those in view.
    EXPECT_GE(grassDraws, 1);
    // At 20 units the nearest tree is inside the billboard start distance of 50, so it is drawn
    // with its own material.
    EXPECT_EQ(1, treeDraws);
    EXPECT_EQ(1, billboardDraws);
}
