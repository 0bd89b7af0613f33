/*
 * Checks sky, projector and warm-up drawing through the text calls that a recording device logs. A
 * drawing test builds shaders from source strings, wraps them in materials, clears the log, runs
 * the code under test and counts log entries by their opening text. The clearing has to come right
 * before the tested call, because the matrices a test sets beforehand are logged as well. The
 * camera skybox test and the projector queue test draw nothing and check getters, the render
 * manager's list and repaired settings instead.
 */
#include "Runtime/Camera/CullingTestSupport.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ShaderWarmup.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

using Kesto::Material;

// The sky, projectors and the shader warm-up drawing on the recording device with parsed
// fixed-function and GLSL shaders.
namespace
{
std::string Passes(int count, const char* pass)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += pass;
    return text;
}

class SceneDrawingTest : public CullingSceneFixture
{
protected:
    // The log is cleared last, so whatever the base fixture and the service installation recorded
    // does not enter a test's counts.
    void SetUp() override
    {
        CullingSceneFixture::SetUp();
        ShaderLang::InstallShaderLangServices();
        m_Device.ClearCalls();
    }
    void TearDown() override
    {
        CullingSceneFixture::TearDown();
        CleanupShaders();
    }

    Shader* NewShader(const std::string& text)
    {
        Shader* shader = Made(static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow)));
        shader->Reset();
        shader->SetScriptText(EngineString(text.c_str()));
        return shader;
    }

    Material* NewMaterial(Shader* shader) { return Made(Material::CreateMaterial(*shader, 0)); }

    Camera& NewCamera(const Vector3f& position)
    {
        Kesto::GameObject& go = NewObject("Camera", position);
        AddComponentsByName(go, "Camera", nullptr);
        return *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    }

    // Matches by prefix, so a bare call name counts calls with whatever arguments follow, while a
    // longer string such as "ImmediateBegin 2" pins the arguments too.
    int Count(const char* prefix) const { return int(m_Device.CallsStartingWith(prefix).size()); }
};

const char* const kColorPass = " Pass { Color (1, 0, 0, 1) } ";
}

TEST_F(SceneDrawingTest, ASixPassSkyDrawsOneFacePerPassBehindEverything)
{
    Camera& camera = NewCamera(Vector3f(1, 2, 3));
    camera.SetFar(1000.0f);
    Material* sky = NewMaterial(NewShader("Shader \"Sky6\" { SubShader {" + Passes(6, kColorPass) + "} }"));
    // A scale of 2 is unlike the world matrix RenderSkybox sets, which is scaled by 10000 for a
    // far plane of 1000, so the memcmp below fails if that matrix stays on the device.
    const float viewBefore[16] = { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1 };
    m_Device.SetWorldMatrix(viewBefore);
    m_Device.ClearCalls();
    RenderSkybox(sky, camera);
    // The arguments are channel mask, vertex count, index count and draw mode: mask 9 is binary
    // 1001, two channels, and there are no indices.
    EXPECT_EQ(6, Count("DynamicVBO::AcquireChunk 9 4 0 2")) << "position and uv0, four vertices as a quad";
    EXPECT_EQ(6, Count("DynamicVBO::DrawChunk"));
    EXPECT_EQ(0, Count("ImmediateBegin"));
    EXPECT_EQ(0, memcmp(m_Device.GetWorldMatrix(), viewBefore, sizeof(viewBefore))) << "the device matrices are restored";

    // The cube is centred on the camera.
    std::vector<std::string> worlds = m_Device.CallsStartingWith("SetWorldMatrix");
    ASSERT_FALSE(worlds.empty());
    EXPECT_EQ("SetWorldMatrix 1 2 3", worlds.front());

    // A one-pass sky draws the whole cube once in immediate mode.
    Material* cubeSky = NewMaterial(NewShader("Shader \"Sky1\" { SubShader {" + Passes(1, kColorPass) + "} }"));
    m_Device.ClearCalls();
    RenderSkybox(cubeSky, camera);
    EXPECT_EQ(1, Count("ImmediateBegin 2"));
    EXPECT_EQ(24, Count("ImmediateVertex"));
    EXPECT_EQ(24, Count("ImmediateTexCoordAll"));
    EXPECT_EQ(0, Count("DynamicVBO::DrawChunk"));
}

TEST_F(SceneDrawingTest, ACamerasSkyboxOverridesTheSceneSkyOnlyWhileEnabledWithAMaterial)
{
    Camera& camera = NewCamera(Vector3f(0, 0, 0));
    EXPECT_EQ(nullptr, camera.GetSkyboxMaterial());
    AddComponentsByName(camera.GetGameObject(), "Skybox", nullptr);
    Skybox& skybox = *static_cast<Skybox*>(camera.GetGameObject().QueryComponentExactClass(Skybox::GetClassIDStatic()));
    EXPECT_EQ(nullptr, camera.GetSkyboxMaterial()) << "a skybox without a material";
    Material* sky = NewMaterial(NewShader("Shader \"Sky6b\" { SubShader {" + Passes(6, kColorPass) + "} }"));
    skybox.SetMaterial(sky);
    EXPECT_EQ(sky, camera.GetSkyboxMaterial());
    // The material is not cleared here, only the enabled flag changes, yet the camera must stop
    // reporting it.
    skybox.SetEnabled(false);
    EXPECT_EQ(nullptr, camera.GetSkyboxMaterial());
}

TEST_F(SceneDrawingTest, AProjectorsQueueFollowsItsMaterialAndItsSettingsAreRepaired)
{
    Kesto::GameObject& go = NewObject("Projector", Vector3f(0, 0, 0));
    AddComponentsByName(go, "Projector", nullptr);
    Projector& projector = *static_cast<Projector*>(go.QueryComponentExactClass(Projector::GetClassIDStatic()));
    EXPECT_EQ(2501, projector.GetRenderQueue()) << "no material";
    Material* opaque = NewMaterial(NewShader("Shader \"P2000\" { SubShader { Tags { \"Queue\"=\"Geometry\" }" + Passes(1, kColorPass) + "} }"));
    Material* transparent = NewMaterial(NewShader("Shader \"P3000\" { SubShader { Tags { \"Queue\"=\"Transparent\" }" + Passes(1, kColorPass) + "} }"));
    // A Geometry material does not pull the projector down to its own queue: the result stays at
    // 2501, the same as with no material, while the Transparent one moves it to 3000.
    projector.SetMaterial(PPtr<Material>(opaque));
    EXPECT_EQ(2501, projector.GetRenderQueue());
    projector.SetMaterial(PPtr<Material>(transparent));
    EXPECT_EQ(3000, projector.GetRenderQueue());
    projector.AddToManager();
    // Scores each entry of this projector as 1 at queue 3000 and as 100 at another queue, so the
    // sum is 1 only for a single, correctly placed entry. A duplicate would give 2, an extra
    // misplaced one 101.
    int entries = 0;
    for (const auto& entry : GetRenderManager().GetRenderables())
        entries += entry.second == &projector ? (entry.first == 3000 ? 1 : 100) : 0;
    EXPECT_EQ(1, entries) << "once, at its material's queue";
    projector.RemoveFromManager();

    // With far not beyond near, far becomes near plus 0.01: 5 and 5 give 5.01. A perspective near
    // of 0 is raised to 0.01, so its far ends at 0.02. The last row is already valid and must come
    // out unchanged.
    struct Case { bool orthographic; float near, far, expectedNear, expectedFar; } cases[] = {
        { true, 5.0f, 5.0f, 5.0f, 5.01f }, { false, 0.0f, 0.0f, 0.01f, 0.02f }, { false, 1.0f, 50.0f, 1.0f, 50.0f } };
    for (const Case& c : cases)
    {
        projector.SetOrthographic(c.orthographic);
        projector.SetNearClipPlane(c.near);
        projector.SetFarClipPlane(c.far);
        projector.SetFieldOfView(0.0f);
        projector.CheckConsistency();
        EXPECT_FLOAT_EQ(c.expectedNear, projector.GetNearClipPlane());
        EXPECT_FLOAT_EQ(c.expectedFar, projector.GetFarClipPlane());
        EXPECT_FLOAT_EQ(1e-8f, projector.GetFieldOfView());
    }
}

TEST_F(SceneDrawingTest, AProjectorRedrawsItsReceiversSkippingIgnoredLayersAndSubshaders)
{
    Mesh* cube = NewCube();
    MeshRenderer& receiver = NewRenderer(Vector3f(0, -2, 0), cube, "Receiver");
    MeshRenderer& ignored = NewRenderer(Vector3f(0.5f, -2, 0), cube, "Ignored");
    MeshRenderer& outside = NewRenderer(Vector3f(20, -2, 0), cube, "Outside");
    // Ignored stands half a unit from the receiver and Outside 20 units to the side. Both get a
    // material that accepts projectors, so only the layer mask and the projector's volume can keep
    // them out of the draw count.
    ignored.GetGameObject().SetLayer(5);
    Material* plain = NewMaterial(NewShader("Shader \"Plain\" { SubShader {" + Passes(1, kColorPass) + "} }"));
    Material* skip = NewMaterial(NewShader("Shader \"Skip\" { SubShader { Tags { \"IgnoreProjector\"=\"True\" }" + Passes(1, kColorPass) + "} }"));
    receiver.SetMaterialCount(2);
    receiver.SetMaterial(PPtr<Material>(plain), 0);
    receiver.SetMaterial(PPtr<Material>(skip), 1);
    for (MeshRenderer* r : { &ignored, &outside })
    {
        r->SetMaterialCount(1);
        r->SetMaterial(PPtr<Material>(plain), 0);
    }
    Renderer::FlushPendingSceneUpdates();

    Kesto::GameObject& go = NewObject("Projector", Vector3f(0, 0, 0));
    AddComponentsByName(go, "Projector", nullptr);
    // This quaternion is 90 degrees about x (sine and cosine of 45 degrees), which turns the
    // forward z axis to point down -y, at the cubes 2 units below.
    QueryTransform(go)->SetRotation(Quaternionf(0.70710678f, 0, 0, 0.70710678f));
    Projector& projector = *static_cast<Projector*>(go.QueryComponentExactClass(Projector::GetClassIDStatic()));
    projector.SetOrthographic(true);
    projector.SetOrthographicSize(2.0f);
    projector.SetFarClipPlane(10.0f);
    projector.SetIgnoreLayers(1u << 5);
    projector.SetMaterial(PPtr<Material>(NewMaterial(NewShader("Shader \"Cast\" { SubShader {" + Passes(2, kColorPass) + "} }"))));
    Camera& camera = NewCamera(Vector3f(0, 0, 10));
    GetRenderManager().SetCurrentCamera(&camera);

    const float view[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1 };
    const float world[16] = { 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 1, 1, 1, 1 };
    m_Device.SetViewMatrix(view);
    m_Device.SetWorldMatrix(world);
    m_Device.ClearCalls();
    projector.Render(0);
    // Two receiver slots times two projector passes would be 4; the slot whose subshader has
    // IgnoreProjector drops out, which leaves 2.
    EXPECT_EQ(2, Count("VBO::DrawRange")) << "two passes over the receiver's first slot only";
    EXPECT_EQ(0, memcmp(m_Device.GetViewMatrix(), view, sizeof(view)));
    EXPECT_EQ(0, memcmp(m_Device.GetWorldMatrix(), world, sizeof(world)));

    // The receiver's "_Projector" maps its object space into the projector's [0, 1] square.
    m_Device.ClearCalls();
    projector.Render(1);
    EXPECT_EQ(0, Count("VBO::DrawRange")) << "a replacement stage draws nothing";
    camera.SetCullingMask(~1u);
    projector.Render(0);
    EXPECT_EQ(0, Count("VBO::DrawRange")) << "a camera that leaves out the projector's layer";
    // The camera is made by this test, so the manager must not keep pointing at it afterwards.
    GetRenderManager().SetCurrentCamera(nullptr);
}

TEST_F(SceneDrawingTest, WarmupDrawsEveryPassOnceFromOneChunkAndRestoresTheKeywords)
{
    // The shaders and combinations of one warm-up, read from its console line.
    auto warmup = [this](int& shaders, int& combinations) {
        m_Device.ClearCalls();
        ::testing::internal::CaptureStdout();
        WarmupAllShaders();
        const std::string console = ::testing::internal::GetCapturedStdout();
        const size_t at = console.find("Shader warmup: ");
        // A failed assertion returns from the lambda only and the test goes on; the callers'
        // counters start at 0, so they still hold defined values then.
        ASSERT_NE(std::string::npos, at) << console;
        ASSERT_EQ(2, sscanf(console.c_str() + at, "Shader warmup: %d shaders %d combinations", &shaders, &combinations));
    };
    // A first shader brings the shared ones (the default shader) along.
    NewShader("Shader \"Zero\" { SubShader {" + Passes(1, kColorPass) + "} }");
    // The baseline run is needed because the number of shaders present besides the test's own is
    // not fixed here; the later checks compare differences.
    int shadersBefore = 0, combinationsBefore = 0;
    warmup(shadersBefore, combinationsBefore);
    // Passes without programs count one combination each.
    NewShader("Shader \"One\" { SubShader {" + Passes(1, kColorPass) + "} }");
    NewShader("Shader \"Two\" { SubShader {" + Passes(2, kColorPass) + "} }");
    // A non-zero mask, since a warm-up that left the keywords at 0 would otherwise go unnoticed.
    GlobalShaderKeywords().SetMask(0x10);
    int shaders = 0, combinations = 0;
    warmup(shaders, combinations);
    EXPECT_EQ(shadersBefore + 2, shaders);
    // One pass plus two passes add 3 combinations.
    EXPECT_EQ(combinationsBefore + 3, combinations);
    EXPECT_EQ(0x10u, GlobalShaderKeywords().GetMask());
    // Mask 63 is binary 111111, six channels, with 3 vertices of 60 bytes each and no indices.
    EXPECT_EQ(1, m_Device.CountCalls("DynamicVBO::AcquireChunk 63 3 0 1")) << "one 180-byte chunk of all six channels";
    EXPECT_EQ(combinations, m_Device.CountCalls("DynamicVBO::DrawChunk"));
}
