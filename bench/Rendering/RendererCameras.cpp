// 1,000 mesh renderers that cannot batch (a material each), each a cube on a game object of its
// own drawn through the OpenGL ES 2.0 device, seen by 3 forward cameras: the cost of one renderer
// for one camera (cull, sort, pass set-up, light block, built-in parameters, the draw), against
// the same draws issued directly to the device (the material's pass, the world matrix, the
// mesh's draw). Two scenes: an unlit fixed-function material, and the sample's lit shader under a
// directional light (its forward base pass, spherical harmonics and light built-ins). Prints both
// per draw (the median of five rounds), their ratio, and the goal of a renderer for one camera,
// best and median of the rounds.
// Goal: a renderer seen by one camera at most 12 us
// Mesa rasterises on the calling thread (LP_NUM_THREADS=0 unless set): its worker wake-ups made
// the figures swing by a third from run to run on a loaded machine.
// Usage: bench_RendererCameras [renderers]   (default 1000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <vector>
#include <GLES2/gl2.h>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Platform/GL/GLESContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingClasses.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/DrawMesh.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
    const int kCameras = 3, kFrames = 20, kRounds = 5;

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    Mesh* NewCube()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        mesh->ResizeVerticesWithDefaultLayouts(8, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
            (1u << kShaderChannelTexCoord0));
        StrideIterator<Vector3f> p = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<Vector3f> n = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        StrideIterator<Vector2f> uv = mesh->GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        for (int i = 0; i < 8; ++i)
        {
            p[i] = Vector3f(i & 1 ? 0.2f : -0.2f, i & 2 ? 0.2f : -0.2f, i & 4 ? 0.2f : -0.2f);
            n[i] = Normalize(p[i]);
            uv[i] = Vector2f(i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f);
        }
        const uint16_t indices[36] = { 0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6,
            1, 3, 5, 3, 7, 5 };
        mesh->SetTriangles(indices, 36, 0, kPrimitiveTriangles, kIndicesAre16Bit);
        mesh->SetLocalAABB(AABB(Vector3f(0, 0, 0), Vector3f(0.2f, 0.2f, 0.2f)));
        return mesh;
    }

    double Median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    struct Drawn
    {
        MeshRenderer* renderer;
        Kesto::Material* material;
        Transform* transform;
    };

    Shader* NewShader(const char* text)
    {
        Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        shader->Reset();
        shader->SetScriptText(EngineString(text));
        return shader;
    }
}

// One scene: the renderers with a material each of that shader, 3 cameras, both ways timed.
static void RunScene(GfxDeviceGLES20& device, Shader& shader, Mesh& cube, int count, const char* what, int passIndex,
    int subShaderIndex)
{
    std::vector<Drawn> drawn;
    std::vector<Kesto::GameObject*> objects;
    for (int i = 0; i < count; ++i)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        Transform* transform = QueryTransform(go);
        transform->SetPosition(Vector3f(float(i % 40) * 0.5f - 10.0f, float(i / 40 % 25) * 0.5f - 6.0f, 30.0f + float(i / 1000)));
        static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic()))->SetSharedMesh(&cube);
        MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
        Kesto::Material* material = Kesto::Material::CreateMaterial(shader, 13);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
        drawn.push_back(Drawn { renderer, material, transform });
        objects.push_back(&go);
    }
    Renderer::FlushPendingSceneUpdates();
    Camera* cameras[kCameras];
    for (Camera*& camera : cameras)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
        objects.push_back(&go);
        camera = static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
        camera->SetFar(100.0f);
        camera->SetRenderingPath(kRenderPathForward);
        camera->ResetAspect();
    }

    long draws = 0;
    // The engine: each camera culls and renders the scene.
    auto engineFrame = [&]() {
        for (Camera* camera : cameras)
        {
            camera->CustomCull(*camera, true, false);
            camera->Render(kRenderFlagStandalone, nullptr, EngineString());
        }
        device.FinishRendering();
    };
    // Directly: each camera's matrices, then per renderer its material's pass, its matrix, its mesh.
    auto directFrame = [&]() {
        for (Camera* camera : cameras)
        {
            device.SetProjectionMatrix(camera->GetProjectionMatrix().GetPtr());
            device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
            for (const Drawn& d : drawn)
            {
                const ChannelAssigns* channels = d.material->SetPass(passIndex, subShaderIndex);
                device.SetWorldMatrix(d.transform->GetLocalToWorldMatrix().GetPtr());
                if (channels != nullptr)
                    DrawMeshRaw(*channels, cube, 0);
            }
        }
        device.FinishRendering();
    };
    engineFrame();
    device.ResetFrameStats();
    engineFrame();
    draws = device.GetFrameStats().counters.calls;
    directFrame();
    std::vector<double> engine, direct;
    for (int round = 0; round < kRounds; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            engineFrame();
        engine.push_back(Seconds(start) / kFrames);
        start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            directFrame();
        direct.push_back(Seconds(start) / kFrames);
    }
    const double all = double(count) * kCameras;
    const double engineDraw = Median(engine) / all * 1e6, directDraw = Median(direct) / all * 1e6;
    printf("%s:\n", what);
    printf("%d renderers, %d cameras: %.2f ms a frame through the cameras (%ld draws), %.2f ms issued directly\n", count,
        kCameras, Median(engine) * 1e3, draws, Median(direct) * 1e3);
    std::vector<double> perRenderer;
    for (double seconds : engine)
        perRenderer.push_back(seconds / all * 1e6);
    PrintBenchGoal("a renderer seen by one camera", perRenderer, AtMost(12.0, " us"));
    printf("the same draw issued directly: %.2f us\n", directDraw);
    printf("ratio engine / direct per draw: %.2f (engine's own share %.2f us a draw)\n", engineDraw / directDraw,
        engineDraw - directDraw);

    for (Kesto::GameObject* go : objects)
        DestroyObjectImmediate(go);
    Renderer::FlushPendingSceneUpdates();
}

int main(int argc, char** argv)
{
    int count = argc > 1 ? atoi(argv[1]) : BenchCount(1000, 2);
    if (count <= 0)
        count = 1000;
    setenv("LP_NUM_THREADS", "0", 0);
    std::unique_ptr<PlatformGL::GLESContext> context(PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2));
    if (context == nullptr || !context->MakeCurrent())
    {
        fprintf(stderr, "no OpenGL ES 2.0 context\n");
        return 1;
    }
    InitGraphicsCapsGLES20();
    GfxDeviceGLES20 device;
    SetGfxDevice(&device);
    InstallMeshClassImplementation();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallCameraClassImplementation();
    InstallGraphicsSettingsClassImplementation();
    InstallRendererClassImplementations();
    InstallCullingClassImplementations();
    InstallLightingClassImplementations();
    ShaderLang::InstallShaderLangServices();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    InitializeMessageHandler();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();
    InstallComponentRequirementHooks();
    CreateLightManager();
    CreateScene();
    if (Renderer::GetIdentityTransform() == nullptr)
        Renderer::PostInitializeClass();

    // A small colour and depth target keeps the rasteriser's share small and equal on both sides.
    const int size = 64;
    GLuint framebuffer = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, size, size);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size, size);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    GetRenderManager().SetWindowRect(Rectf(0, 0, float(size), float(size)));

    Mesh* cube = NewCube();
    RunScene(device, *NewShader("Shader \"Bench/Unlit\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }"
                                " SubShader { Pass { SetTexture [_Dummy] { constantColor [_Color] combine constant } } } }"),
        *cube, count, "unlit, no light", 0, 0);
    std::ifstream file(KESTO_SOURCE_DIR "/tools/sample-data/Shaders/LitChecker.shader");
    std::stringstream lit;
    lit << file.rdbuf();
    if (!file || lit.str().empty())
    {
        fprintf(stderr, "no tools/sample-data/Shaders/LitChecker.shader\n");
        return 1;
    }
    Kesto::GameObject& lightObject = CreateGameObjectWithComponents("Light", "Transform", "Light", nullptr);
    QueryTransform(lightObject)->SetRotation(Quaternionf(0.2f, 0.3f, 0.0f, 0.93f));
    Light& light = *static_cast<Light*>(lightObject.QueryComponentExactClass(Light::GetClassIDStatic()));
    light.CacheTransform();
    light.SetType(kLightDirectional);
    // The forward base pass is the second sub-shader's first.
    RunScene(device, *NewShader(lit.str().c_str()), *cube, count, "lit, one directional light", 0, 1);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    SetGfxDevice(nullptr);
    return 0;
}
