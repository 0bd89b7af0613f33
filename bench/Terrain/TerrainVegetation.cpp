// Building one full detail patch mesh (64 x 64 cells of grass, three blades a cell) against its
// count pass alone, and one tree-renderer render culling 20,000 trees spread over a terrain
// against a plain loop computing every tree's horizontal distance. Prints the times and ratios.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
    // Times two vegetation costs on one terrain, each against a lower bound: building a detail
    // patch against only counting it, and culling trees against only measuring their distances.
    // Every figure is the fastest of kRounds rounds. The terrain's detail and tree databases hold
    // the data and are filled before the timings that use them; the tree part also needs a prefab
    // with a mesh and a material.
    typedef std::chrono::steady_clock Clock;
    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    const int kRounds = 20;
    const int kTrees = 20000;

    // Heights run from 0.3 to 0.7, which is 30 to 70 units at the height scale of 100. The ground
    // therefore rolls, and details and trees do not all lie on one plane.
    TerrainData* NewTerrain()
    {
        TerrainData* terrain = static_cast<TerrainData*>(Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
        terrain->Reset();
        Heightmap& heightmap = terrain->GetHeightmap();
        heightmap.SetResolution(129);
        heightmap.SetSize(Vector3f(2000, 100, 2000));
        std::vector<float> heights(size_t(129) * 129);
        for (int z = 0; z < 129; ++z)
            for (int x = 0; x < 129; ++x)
                heights[size_t(z) * 129 + size_t(x)] = 0.5f + 0.2f * std::sin(x * 0.1f) * std::cos(z * 0.13f);
        heightmap.SetHeights(0, 0, 129, 129, heights.data(), false);
        return terrain;
    }

    // The pixels are never written, since the benchmark needs a texture only for the grass
    // prototype to refer to.
    Texture2D* NewTexture()
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        texture->Reset();
        texture->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, 0);
        return texture;
    }

    // Builds the smallest tree that can be drawn: a quad 2 units wide and 6 tall, standing on y =
    // 0, with a shader of one empty pass. The prefab holds the only mesh and material, so the
    // trees differ in nothing but position.
    Kesto::GameObject& NewTreePrefab()
    {
        Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        shader->Reset();
        shader->SetScriptText(EngineString("Shader \"Bench Tree\" { SubShader { Pass { } } }"));
        Kesto::Material* material = Kesto::Material::CreateMaterial(*shader, 0);
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
        mesh->Reset();
        mesh->AwakeAfterLoad(4);
        const Vector3f corners[4] = { Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 6, 0), Vector3f(-1, 6, 0) };
        const uint16_t triangles[6] = { 0, 1, 2, 0, 2, 3 };
        mesh->SetVertices(corners, 4);
        // Vertices come first, since the triangles index them, and sub-mesh 0 has to exist before
        // it is given triangles. The bounds are computed last, from the finished vertices.
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles, 6, 0, 0, kIndicesAre16Bit);
        mesh->RecalculateBounds();
        Kesto::GameObject& prefab = CreateGameObjectWithComponents("Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        static_cast<MeshFilter*>(prefab.QueryComponentExactClass(MeshFilter::GetClassIDStatic()))->SetSharedMesh(mesh);
        MeshRenderer* renderer = static_cast<MeshRenderer*>(prefab.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
        // The material slot must exist before index 0 can be set.
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
        return prefab;
    }
}

int main()
{
    InstallCameraClassImplementation();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallPhysicsClassImplementations();
    InstallTerrainClassImplementations();
    ShaderLang::InstallShaderLangServices();
    // Classes are registered and initialised before the first CreateByClassID or game object
    // below; the order of these calls matters more than it looks.
    RegisterAllClasses();
    Object::InitializeAllClasses();
    InitializeMessageHandler();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    BuildMessageHandlerTables();
    RecordingGfxDevice device(640, 960);
    SetGfxDevice(&device);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 960));

    TerrainData* terrain = NewTerrain();
    const Vector3f size = terrain->GetHeightmap().GetSize();

    // Details: one patch of 64 x 64 cells, three grass blades in every cell.
    DetailDatabase& details = terrain->GetDetailDatabase();
    // 64 cells with 64 to a patch make a single patch, which is why BuildMesh is asked for (0, 0)
    // and the count pass uses GetPatches()[0].
    details.SetDetailResolution(64, 64);
    dynamic_array<DetailPrototype> grass(1, DetailPrototype(), kMemTempAlloc);
    grass[0].prototypeTexture = PPtr<Texture2D>(NewTexture());
    details.SetDetailPrototypes(grass);
    // One density for each cell: 64 x 64 = 4096 cells of 3 make 12,288 blades.
    std::vector<int> densities(64 * 64, 3);
    details.SetLayers(0, 0, 64, 64, 0, densities.data());
    int vertices = 0, indices = 0;
    double build = 1e30, count = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        Clock::time_point start = Clock::now();
        Mesh* mesh = details.BuildMesh(0, 0, size, kDetailMeshGrass, 1);
        build = std::min(build, Seconds(start));
        // The mesh is destroyed after the clock has been read, so its release is not charged to
        // the build, and twenty rounds do not pile up twenty meshes. BuildMesh may return null,
        // hence the test.
        if (mesh != nullptr)
            DestroySingleObject(mesh);
        start = Clock::now();
        // The count pass only fills the two totals. The vertex number printed below is the one
        // left by the last round.
        details.CountMeshSize(details.GetPatches()[0], kDetailMeshGrass, 1, vertices, indices);
        count = std::min(count, Seconds(start));
    }
    printf("detail patch of %d vertices: built in %.1f us, counted in %.2f us\n", vertices, build * 1e6, count * 1e6);
    printf("ratio build / count: %.1f\n", build / count);

    // Trees: 20,000 over the terrain, a camera in its middle looking along +z.
    TreeDatabase& trees = terrain->GetTreeDatabase();
    dynamic_array<TreePrototype> prototypes(1, TreePrototype(), kMemTempAlloc);
    prototypes[0].prefab = PPtr<Kesto::GameObject>(&NewTreePrefab());
    trees.SetTreePrototypes(prototypes);
    for (int i = 0; i < kTrees; ++i)
    {
        TreeInstance tree;
        // Positions are fractions of the terrain, from 0 up to but not including 1, and come out
        // the same in every run. Tree 1 gets x = 7919 / 10007, about 0.79, or 1583 units. The
        // larger product is 19999 x 104729 = 2,094,475,271, close to the limit of a 32-bit int;
        // more than about 20,500 trees would overflow it.
        tree.position = Vector3f(float((i * 7919) % 10007) / 10007.0f, 0.5f, float((i * 104729) % 10009) / 10009.0f);
        trees.GetInstances().push_back(tree);
    }
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
    Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
    Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    // The middle of the terrain, where the ground is at about 49 units, so the camera stands above
    // it. The constant c of the baseline loop repeats this position and must follow it.
    static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()))->SetPosition(Vector3f(1000, 60, 1000));
    camera.SetFar(5000);
    const dynamic_array<Light*> lights(kMemTempAlloc);
    TreeRenderArguments args;
    // A circle of radius 600 covers about 28% of the 2000 x 2000 terrain, so roughly 5,650 trees
    // pass the distance limit before the view direction is considered.
    args.treeDistance = 600;
    double cull = 1e30;
    size_t drawn = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        const Clock::time_point start = Clock::now();
        renderer.Render(camera, lights, args);
        cull = std::min(cull, Seconds(start));
        // Read before the queue is emptied and outside the timed span. The camera does not move,
        // so the last round's count can stand for them all.
        drawn = camera.GetIntermediateRenderers().size();
        ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    }
    // The baseline: every tree's squared horizontal distance to the camera, nothing else.
    const Vector3f c(1000, 60, 1000);
    volatile float sink = 0;
    double loop = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        const Clock::time_point start = Clock::now();
        float nearest = 1e30f;
        // The fractions are scaled to world units as they are read. No square root is taken,
        // because comparing squared distances finds the same nearest tree.
        for (const TreeInstance& tree : trees.GetInstances())
        {
            const float dx = tree.position.x * size.x - c.x, dz = tree.position.z * size.z - c.z;
            nearest = std::min(nearest, dx * dx + dz * dz);
        }
        // The volatile store makes the result count as used, so the compiler cannot drop the loop.
        sink = sink + nearest;
        loop = std::min(loop, Seconds(start));
    }
    printf("tree render culling %d trees: %.1f us (%zu draws); distance loop: %.1f us\n", kTrees, cull * 1e6, drawn, loop * 1e6);
    printf("ratio cull / loop: %.1f\n", cull / loop);
    renderer.Cleanup();
    return 0;
}
