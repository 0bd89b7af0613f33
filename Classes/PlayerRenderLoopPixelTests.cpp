// The render loops drawing real shaders on the device the player's start-up makes, checked by
// the pixels of the camera's target.
#include "Classes/CameraPixelTestSupport.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ShadowRenderLoop.h"
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Shaders/Shader.h"
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
    // Every pass writes the colour of the light it is set up for; the add pass adds.
    const char kLightColorShader[] =
        "Shader \"Test/Light Colours\" { SubShader {"
        " Pass { Tags { \"LightMode\"=\"ForwardBase\" } Cull Off SetTexture [_Dummy] { constantColor [_LightColor0] combine constant } }"
        " Pass { Tags { \"LightMode\"=\"ForwardAdd\" } Blend One One ZWrite Off Cull Off"
        "   SetTexture [_Dummy] { constantColor [_LightColor0] combine constant } } } }";
    // The one pass is tagged for the vertex lit path. The test leaves _Color at its default, so
    // the pass writes (0, 0.5, 1), read back as 0, 128 and 255 (0.5 x 255 = 127.5, rounded up).
    const char kVertexLitShader[] =
        "Shader \"Test/Vertex Lit\" { Properties { _Color (\"Color\", Color) = (0, 0.5, 1, 1) }"
        " SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } Cull Off SetTexture [_Dummy] { constantColor [_Color] combine constant } } } }";
    // White, with a ForwardBase pass and nothing else: the vertex lit path finds no pass of its
    // own in it, while the image filter test draws it in the forward path as a plain white object.
    const char kForwardOnlyShader[] =
        "Shader \"Test/Forward Only\" { SubShader {"
        " Pass { Tags { \"LightMode\"=\"ForwardBase\" } Cull Off SetTexture [_Dummy] { constantColor (1, 1, 1, 1) combine constant } } } }";
    // Subshaders chosen by the objects' "RenderType".
    const char kReplacementShader[] =
        "Shader \"Test/Replacement\" {"
        " SubShader { Tags { \"RenderType\"=\"A\" } Pass { Cull Off SetTexture [_Dummy] { constantColor (1, 0, 0, 1) combine constant } } }"
        " SubShader { Tags { \"RenderType\"=\"B\" } Pass { Cull Off SetTexture [_Dummy] { constantColor (0, 1, 0, 1) combine constant } } } }";
    // Blue under its own shader, where the replacement's subshader for B is green, so the pixel
    // tells which of the two shaders drew the object.
    const char kTaggedShaderB[] =
        "Shader \"Test/Tagged B\" { SubShader { Tags { \"RenderType\"=\"B\" }"
        " Pass { Cull Off SetTexture [_Dummy] { constantColor (0, 0, 1, 1) combine constant } } } }";
    // Yellow under its own shader, and its tag value C matches none of the replacement's
    // subshaders. A skipped object leaves the clear colour; an object drawn with its own shader
    // after all would show up yellow.
    const char kTaggedShaderC[] =
        "Shader \"Test/Tagged C\" { SubShader { Tags { \"RenderType\"=\"C\" }"
        " Pass { Cull Off SetTexture [_Dummy] { constantColor (1, 1, 0, 1) combine constant } } } }";
    // The pass ignores and keeps the destination's depth and does not blend, so what was in the
    // destination before has no influence on the result. "one - texture" turns 0.2 into 0.8.
    const char kInvertShader[] =
        "Shader \"Test/Invert\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }"
        " SubShader { Pass { ZTest Always Cull Off ZWrite Off SetTexture [_MainTex] { combine one - texture } } } }";

    // The base of the fixtures here. It sets up the classes a scene needs and offers helpers that
    // create shaders, materials, quads and lights. Each helper notes the instance IDs of its
    // objects in made, and TearDown destroys them, so a test frees nothing that came from a
    // helper. Render then draws the scene into a target whose pixels the test reads.
    class RenderLoopPixels : public PlayerCameraPixels
    {
    protected:
        void SetUp() override
        {
            InstallScriptClassImplementations();
            InstallMeshClassImplementation();
            InstallShaderClassImplementation();
            InstallMaterialClassImplementation();
            InstallLightClassImplementation();
            InstallRendererClassImplementations();
            PlayerCameraPixels::SetUp();
            ShaderLang::InstallShaderLangServices();
            Renderer::InitializeClass();
            MeshRenderer::InitializeClass();
            MeshFilter::InitializeClass();
            Light::InitializeClass();
            BuildMessageHandlerTables();
            // The identity transform may be there already from an earlier test of the same
            // process; the second initialization step runs only when it is missing.
            if (Renderer::GetIdentityTransform() == nullptr)
                Renderer::PostInitializeClass();
            // Each test starts with a scene of its own, so no renderer registered by an earlier
            // test can turn up in its picture.
            DestroyScene();
            CreateScene();
            // The light manager is not destroyed in TearDown, so only the first test that finds
            // none creates one.
            if (GetLightManagerPtr() == nullptr)
                CreateLightManager();
            // Temporary textures of the camera's size, as the player's start-up provides them.
            GfxDeviceServices services = GetGfxDeviceServices();
            // The service table is copied, changed in this one entry and set back whole, which
            // keeps the services installed before.
            services.getCurrentCameraPixelRect = &GetCurrentCameraPixelRect;
            SetGfxDeviceServices(services);
        }

        void TearDown() override
        {
            // The list holds IDs and not pointers because an object may be gone already, for
            // instance a component that went with its game object. Looking up such an ID gives
            // null and the entry is skipped.
            for (int id : made)
                if (Object* object = Object::FindByInstanceID(id))
                    DestroyObjectImmediate(object);
            made.clear();
            // The destroyed renderers may have left scene updates queued; they are worked off
            // before the base fixture takes down what they refer to.
            Renderer::FlushPendingSceneUpdates();
            PlayerCameraPixels::TearDown();
        }

        // Makes a registered shader straight from source text. The object is created empty and
        // reset to its defaults before it gets the text, and it lives until TearDown.
        Shader* NewShader(const char* text)
        {
            Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
            made.push_back(shader->GetInstanceID());
            shader->Reset();
            shader->SetScriptText(EngineString(text));
            return shader;
        }

        // The material keeps the property defaults of its shader unless the test changes them;
        // several quads may share one material.
        Kesto::Material* NewMaterial(Shader* shader)
        {
            Kesto::Material* material = Kesto::Material::CreateMaterial(*shader, 0);
            made.push_back(material->GetInstanceID());
            return material;
        }

        // A square of the given half-size facing the camera, at depth z.
        Mesh* NewQuad(float halfSize)
        {
            // The mesh is filled by hand, so everything an import would have derived has to be
            // written here too: the index bytes, the sub-mesh's ranges and both bounds.
            Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            made.push_back(mesh->GetInstanceID());
            mesh->Reset();
            // Four vertices with positions and normals only. The channels are given as a mask of
            // bits, one bit per channel number.
            mesh->ResizeVerticesWithDefaultLayouts(4, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
            StrideIterator<Vector3f> p = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
            StrideIterator<Vector3f> n = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
            const float corners[4][2] = { { -1, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 } };
            for (int i = 0; i < 4; ++i)
            {
                p[i] = Vector3f(corners[i][0] * halfSize, corners[i][1] * halfSize, 0.0f);
                // The normal points back along -z at the camera. A sun shining along +z therefore
                // meets the surface head on, which gives the N.L of 1 that the deferred tests
                // count on.
                n[i] = Vector3f(0, 0, -1);
            }
            // Two triangles that share the diagonal from corner 0 to corner 2: lower left, upper
            // left, upper right, and lower left, upper right, lower right.
            const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
            Mesh::IndexContainer& buffer = mesh->GetIndexBuffer();
            // The index buffer is sized in bytes: 6 indices of 2 bytes each make 12.
            buffer.resize_uninitialized(sizeof(indices));
            memcpy(buffer.data(), indices, sizeof(indices));
            // Centre and half extents: a half-size of 5 gives a box from -5 to 5 in x and y. The
            // small depth keeps the box of the flat square from having no thickness at all.
            const AABB bounds(Vector3f(0, 0, 0), Vector3f(halfSize, halfSize, 0.01f));
            SubMesh& sub = mesh->GetSubMeshes()[0];
            sub.firstByte = 0;
            sub.indexCount = 6;
            sub.topology = 0;
            sub.firstVertex = 0;
            sub.vertexCount = 4;
            sub.localAABB = bounds;
            // The mesh and its one sub-mesh carry the same box; a vertex layout changed above
            // needs both changed with it, as nothing here recomputes them.
            mesh->SetLocalAABB(bounds);
            return mesh;
        }

        // Each call makes a mesh of its own, so two quads never share geometry. The renderer is
        // returned for tests that switch its shadow casting or receiving off. The position is the
        // square's centre: (-5, 0, 10) with a half-size of 5 covers x from -10 to 0, the left half
        // of the view.
        MeshRenderer& NewQuadObject(const Vector3f& position, float halfSize, Kesto::Material* material, int layer = 0)
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            made.push_back(go.GetInstanceID());
            go.SetLayer(uint32_t(layer));
            static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()))->SetPosition(position);
            static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic()))->SetSharedMesh(NewQuad(halfSize));
            MeshRenderer& renderer = *static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
            // The slot has to exist before a material can be put into it.
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(PPtr<Kesto::Material>(material), 0);
            return renderer;
        }

        Light& NewLight(int type, const ColorRGBA& color, const Vector3f& position)
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents("Light", "Transform", "Light", nullptr);
            made.push_back(go.GetInstanceID());
            static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()))->SetPosition(position);
            Light& light = *static_cast<Light*>(go.QueryComponentExactClass(Light::GetClassIDStatic()));
            light.SetType(type);
            light.SetColor(color);
            // Intensity 1 leaves the light's colour as given, so expected pixels can be worked out
            // from the colour alone.
            light.SetIntensity(1.0f);
            light.SetRange(100.0f);
            // Marked important, the light is to be drawn per pixel; the first test depends on
            // this, as it expects one add pass for each point light.
            light.SetRenderMode(kLightRenderModeImportant);
            return light;
        }

        // The camera at the origin looking along +z into a fresh target.
        RenderTexture* Render(Camera& camera, int path = kRenderPathForward, Shader* replacement = nullptr, const char* tag = "")
        {
            // Every call renders into a new target, so the pictures of two renders in one test do
            // not overwrite each other.
            RenderTexture* target = NewTarget();
            camera.SetTargetTexture(target);
            camera.SetRenderingPath(path);
            // Objects created or moved since the last frame are still queued; without this flush
            // the culling could miss them or see them at their old place.
            Renderer::FlushPendingSceneUpdates();
            camera.RenderFromScript(kRenderFlagSetRenderTarget, replacement, EngineString(tag));
            return target;
        }
    };

    // Alpha is 1, hence the 255 in the fourth place wherever a test expects the cleared
    // background.
    const ColorRGBA kBlack(0.0f, 0.0f, 0.0f, 1.0f);
}

TEST_F(RenderLoopPixels, ABasePassWithTheMainLightAndAnAddPassPerPixelLightSumTheirColours)
{
    // A half-size of 20 at depth 5 fills the whole view, so the pixel in the middle is certainly
    // covered.
    NewQuadObject(Vector3f(0, 0, 5), 20.0f, NewMaterial(NewShader(kLightColorShader)));
    NewLight(kLightDirectional, ColorRGBA(0.25f, 0.0f, 0.0f, 1.0f), Vector3f(0, 0, 0));
    // The two point lights differ from the sun and from each other in colour channel. A light left
    // out or drawn twice therefore shows in exactly one channel: 0.25, 0.5 and 0.75 become 64, 128
    // and 191.
    NewLight(kLightPoint, ColorRGBA(0.0f, 0.5f, 0.0f, 1.0f), Vector3f(0, 0, 4));
    NewLight(kLightPoint, ColorRGBA(0.0f, 0.0f, 0.75f, 1.0f), Vector3f(1, 1, 4));
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    RenderTexture* target = Render(camera);
    // The base pass carries the directional light; the add pass draws once per point light.
    ExpectNear(Pixel { 64, 128, 191, 255 }, Read(*target, 16, 16), "the three lights' colours summed");
}

TEST_F(RenderLoopPixels, TheVertexLitPathDrawsVertexPassesAndSkipsForwardOnlyShaders)
{
    NewQuadObject(Vector3f(-5, 0, 10), 5.0f, NewMaterial(NewShader(kVertexLitShader)));
    NewQuadObject(Vector3f(5, 0, 10), 5.0f, NewMaterial(NewShader(kForwardOnlyShader)));
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    // Both quads are visible and differ only in their pass tags, so the black on the right comes
    // from the choice of passes and not from culling.
    RenderTexture* target = Render(camera, kRenderPathVertex);
    ExpectNear(Pixel { 0, 128, 255, 255 }, Read(*target, 4, 16), "the vertex pass's colour");
    ExpectNear(Pixel { 0, 0, 0, 255 }, Read(*target, 28, 16), "a forward-only shader is not drawn");
}

TEST_F(RenderLoopPixels, AReplacementShaderDrawsTheSubshaderOfEachObjectsTagAndSkipsTheOthers)
{
    NewQuadObject(Vector3f(-5, 0, 10), 5.0f, NewMaterial(NewShader(kTaggedShaderB)));
    NewQuadObject(Vector3f(5, 0, 10), 5.0f, NewMaterial(NewShader(kTaggedShaderC)));
    Shader* replacement = NewShader(kReplacementShader);
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    // The tag names the key to compare. Each object's own shader gives the value, and the
    // replacement supplies the subshader with the same value: B finds the second one, C finds
    // none.
    RenderTexture* target = Render(camera, kRenderPathForward, replacement, "RenderType");
    ExpectNear(Pixel { 0, 255, 0, 255 }, Read(*target, 4, 16), "value B draws with the second subshader");
    ExpectNear(Pixel { 0, 0, 0, 255 }, Read(*target, 28, 16), "value C has no subshader: not drawn");
}

namespace
{
    // The filter is called through a plain function pointer that has no room for test data, so the
    // material is passed through this variable. It has to be set before the render.
    Kesto::Material* s_InvertMaterial = nullptr;

    // The filter's callback: it gets the frame drawn so far as source and the place for the result
    // as destination, and draws one into the other with the inverting material.
    void InvertImage(MonoBehaviour&, Object* source, Object* destination)
    {
        ImageFilters::BlitMaterial(dynamic_cast<Texture*>(source), dynamic_cast<RenderTexture*>(destination), s_InvertMaterial, -1, true);
    }
}

TEST_F(RenderLoopPixels, AnImageFilterThatInvertsColoursWritesTheInvertedFrameIntoTheTarget)
{
    NewQuadObject(Vector3f(-5, 0, 10), 5.0f, NewMaterial(NewShader(kForwardOnlyShader)));
    s_InvertMaterial = NewMaterial(NewShader(kInvertShader));
    // The background is neither black nor white, so its inverse differs from it in every channel:
    // 51, 102 and 153 become 204, 153 and 102.
    Camera& camera = NewCamera(ColorRGBA(0.2f, 0.4f, 0.6f, 1.0f), kCameraClearSolidColor);
    // The filter's script: a behaviour on the camera's object, after the camera.
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // The behaviour is used right below, so a failed creation has to end the test here.
    ASSERT_NE(nullptr, behaviour);
    made.push_back(behaviour->GetInstanceID());
    camera.GetGameObject().AddComponentInternal(behaviour);
    // The entry holds a pointer to the behaviour and the callback. The same value is used to add
    // and to remove the filter.
    const ImageFilter filter = { behaviour, &InvertImage, false, false };
    camera.GetRenderLoop().GetImageFilters().AddImageFilter(filter);
    RenderTexture* target = Render(camera);
    // The filter is removed while its behaviour still lives, since TearDown destroys the behaviour
    // and the entry would keep pointing to it.
    camera.GetRenderLoop().GetImageFilters().RemoveImageFilter(filter);
    EXPECT_FALSE(camera.GetRenderLoop().HasImageFilters());
    // The combiner inverts alpha too.
    ExpectNear(Pixel { 0, 0, 0, 0 }, Read(*target, 4, 16), "the white quad inverted");
    ExpectNear(Pixel { 204, 153, 102, 0 }, Read(*target, 28, 16), "the background inverted");
    // TearDown destroys the material; the pointer is cleared so that it does not outlive it.
    s_InvertMaterial = nullptr;
}

TEST_F(RenderLoopPixels, ANinthPendingTextureIsRefusedWithAnErrorAndReleasedAtOnce)
{
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    CameraRenderLoop& loop = camera.GetRenderLoop();
    RenderBufferManager& pool = GetRenderBufferManager();
    std::vector<RenderTexture*> textures;
    // One more than the loop can hold. The pool counts all nine as taken from here on, and handing
    // them to the loop passes on the duty to release them.
    for (int i = 0; i < 9; ++i)
        textures.push_back(pool.GetTempBuffer(8, 8, 0, kRTFormatARGB32, 0, 1, 1));
    LogCapture log;
    for (RenderTexture* texture : textures)
        loop.AddPendingTexture(texture);
    EXPECT_EQ(8, loop.GetPendingTextureCount());
    EXPECT_EQ(1, log.Count("more than eight temporary textures"));
    // Index 8 is the ninth texture. A refusal that merely ignored it would leave it taken with
    // nobody left to release it.
    EXPECT_FALSE(pool.IsTaken(textures[8])) << "the refused texture went back to the pool";
    EXPECT_TRUE(pool.IsTaken(textures[7]));
    loop.ReleasePendingTextures();
    EXPECT_EQ(0, loop.GetPendingTextureCount());
    // The eight accepted textures are back as well, so the loop released each one it held.
    EXPECT_EQ(size_t(0), pool.GetTakenCount());
}

namespace
{
    // Paths are relative to KESTO_SOURCE_DIR, or to the current directory when that is not set. A
    // file that cannot be opened gives an empty text and no error here; the shader made from it is
    // what has to be tested.
    std::string ReadSourceFile(const std::string& path)
    {
        const char* source = getenv("KESTO_SOURCE_DIR");
        std::ifstream file(std::string(source != nullptr ? source : ".") + "/" + path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The deferred path with the built-in shaders of the sample data listed by a script mapper of
    // the test's own, and the sample's lit checker shader: with its default white texture and no
    // ambient colour its final pass shows the light buffer's sum.
    class DeferredPixels : public RenderLoopPixels
    {
    protected:
        void SetUp() override
        {
            RenderLoopPixels::SetUp();
            InitializeBuiltinTextures();
            // The mapper in place before is kept so that TearDown can put it back; it is not owned
            // here.
            previousMapper = GetManagerByIndex(kScriptMapper);
            ScriptMapper* mapper =
                static_cast<ScriptMapper*>(Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            made.push_back(mapper->GetInstanceID());
            // The render path looks up its hidden shaders through this manager slot, so the test's
            // mapper has to be in it before anything is rendered.
            SetManagerByIndex(kScriptMapper, mapper);
            // Each pair is the file of a shader and the name it is registered under; the two are
            // not always alike.
            const char* const builtins[][2] = {
                { "Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting" },
                { "Internal-BlitCopy.shader", "Hidden/BlitCopy" },
            };
            for (const auto& entry : builtins)
            {
                Shader* shader = NewShader(ReadSourceFile(std::string("tools/data-builder/Shaders/") + entry[0]).c_str());
                // The name is added to the message because the loop would otherwise not tell which
                // shader failed on this device.
                EXPECT_TRUE(shader->IsSupported()) << entry[1];
                mapper->AddShader(shader, EngineString(entry[1]));
            }
            litShader = NewShader(ReadSourceFile("tools/sample-data/Shaders/LitChecker.shader").c_str());
            // The tests of this fixture draw with this shader, so none of them goes on without it.
            ASSERT_TRUE(litShader->IsSupported());
        }

        void TearDown() override
        {
            // The slot gets its former mapper back first; the base TearDown then destroys the
            // test's mapper, which must no longer be in use.
            SetManagerByIndex(kScriptMapper, previousMapper);
            RenderLoopPixels::TearDown();
            // The built-in textures go last, after the materials and shaders that may refer to
            // them.
            ResetBuiltinTextures();
        }

        // A directional light shining along +z, onto the quads' faces.
        Light& NewSun(const ColorRGBA& color, uint32_t cullingMask = ~0u)
        {
            // An unrotated light shines along +z, the way the camera looks. The default mask has
            // all 32 layer bits set, so the light reaches every layer unless the test takes one
            // out.
            Light& light = NewLight(kLightDirectional, color, Vector3f(0, 0, 0));
            light.SetCullingMask(cullingMask);
            return light;
        }

        Object* previousMapper = nullptr;
        Shader* litShader = nullptr;
    };
}

TEST_F(DeferredPixels, ThreeLightsSumInTheLightBufferAndALayerLeftOutByOneLightMissesOnlyThatLight)
{
    // Left half on layer 0, right half on layer 9; the green light leaves layer 9 out.
    Kesto::Material* material = NewMaterial(litShader);
    NewQuadObject(Vector3f(-2, 0, 5), 2.0f, material, 0);
    NewQuadObject(Vector3f(2, 0, 5), 2.0f, material, 9);
    NewSun(ColorRGBA(0.125f, 0.0f, 0.0f, 1.0f));
    // All bits but bit 9: this sun lights the left quad on layer 0 and not the right quad on layer
    // 9.
    NewSun(ColorRGBA(0.0f, 0.25f, 0.0f, 1.0f), ~(1u << 9));
    NewSun(ColorRGBA(0.0f, 0.0f, 0.375f, 1.0f));
    Camera& camera = NewCamera(ColorRGBA(0.2f, 0.4f, 0.6f, 1.0f), kCameraClearSolidColor);
    RenderTexture* target = Render(camera, kRenderPathPrePass);
    // Each light adds colour x intensity x 2 x N.L (N.L = 1): 0.25, 0.5 and 0.75.
    ExpectNear(Pixel { 64, 128, 191, 255 }, Read(*target, 10, 16), "all three lights on layer 0");
    // Red and blue equal the left side's values, so leaving the layer out cost this quad the green
    // light and nothing else.
    ExpectNear(Pixel { 64, 0, 191, 255 }, Read(*target, 22, 16), "the green light leaves layer 9 out");
    // The quads reach 2 units up at depth 5, which leaves the top row to the clear colour: 0.2,
    // 0.4 and 0.6 times 255.
    ExpectNear(Pixel { 51, 102, 153, 255 }, Read(*target, 16, 31), "the background above the quads");
}

// Without a light the light buffer is a 16 x 16 white texture: in the low dynamic range encoding
// white means no light, so the lit object shows black. The lighting step still publishes the
// target's depth, sampled from the texture its depth surface was made on.
TEST_F(DeferredPixels, WithoutLightsTheObjectGetsNoLightAndTheTargetsDepthIsPublished)
{
    ShaderLang::PropertySheet& globals = *ShaderLang::GetGlobalProperties();
    const FastPropertyName depthName = ShaderPropertyID("_CameraDepthTexture");
    // The global property outlives a render, so its texture is set to 0 first. The nonzero ID
    // found at the end must then come from this render.
    globals.SetTextureID(depthName, 0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f);
    NewQuadObject(Vector3f(0, 0, 5), 2.0f, NewMaterial(litShader), 0);
    Camera& camera = NewCamera(ColorRGBA(0.2f, 0.4f, 0.6f, 1.0f), kCameraClearSolidColor);
    RenderTexture* target = Render(camera, kRenderPathPrePass);
    ExpectNear(Pixel { 0, 0, 0, 255 }, Read(*target, 16, 16), "the quad lit by the white (empty) light buffer");
    ExpectNear(Pixel { 51, 102, 153, 255 }, Read(*target, 16, 31), "the background above the quad");
    // The camera draws the path into a target of its own, whose depth lies on a texture here.
    ASSERT_TRUE(GetGraphicsCaps().hasNativeDepthTexture);
    const ShaderLang::TexEnv* depth = globals.GetTexEnv(depthName);
    // Null would mean that the name holds no texture at all; it is ruled out before the ID behind
    // it is read.
    ASSERT_NE(nullptr, depth);
    EXPECT_NE(TextureID(0), depth->GetTextureID());
}

TEST_F(DeferredPixels, AFarPointLightDrawsItsVolumeAndLightsOnlyWithinItsRange)
{
    Kesto::Material* material = NewMaterial(litShader);
    NewQuadObject(Vector3f(0, 0, 10), 10.0f, material, 0);
    // Beyond 1.7321 x range + near in front of the camera: drawn as a cube around the light.
    Light& lamp = NewLight(kLightPoint, ColorRGBA(0.0f, 0.5f, 0.0f, 1.0f), Vector3f(0, 0, 9));
    // The surface lies 1 unit from the light, so the squared distance over the squared range is 1
    // / 4, the 0.25 given to AttenuationCurve below. At a range of 2 the light reaches about 1.73
    // units sideways on the quad, as 1 x 1 + 1.73 x 1.73 is about 4.
    lamp.SetRange(2.0f);
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    RenderTexture* target = Render(camera, kRenderPathPrePass);
    // At the centre the surface lies 1 from the light, straight ahead of it: colour 0.5 x 2 x
    // the attenuation at a quarter of the squared range.
    const int expected = int(255.0f * 0.5f * 2.0f * AttenuationCurve(0.25f) + 0.5f);
    const Pixel centre = Read(*target, 16, 16);
    EXPECT_NEAR(expected, centre.g, 3);
    // The lamp is purely green, so red in this pixel would come from something other than its
    // light.
    EXPECT_EQ(0, centre.r);
    ExpectNear(Pixel { 0, 0, 0, 255 }, Read(*target, 1, 1), "a corner beyond the light's range");
}

TEST_F(DeferredPixels, ItemsWithoutAPrePassSubshaderAreDrawnByTheForwardLoop)
{
    NewQuadObject(Vector3f(-2, 0, 5), 2.0f, NewMaterial(litShader), 0);
    // This shader has forward passes only. Drawing it is left to the forward loop, which must
    // still run in a pre-pass render and fit its result into the same target.
    NewQuadObject(Vector3f(2, 0, 5), 2.0f, NewMaterial(NewShader(kLightColorShader)), 0);
    NewSun(ColorRGBA(0.25f, 0.0f, 0.0f, 1.0f));
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    RenderTexture* target = Render(camera, kRenderPathPrePass);
    // Both quads get the same light, but the pre-pass doubles it while the base pass writes it as
    // it is. The values 128 and 64 therefore also tell which loop drew which quad.
    ExpectNear(Pixel { 128, 0, 0, 255 }, Read(*target, 10, 16), "the pre-pass object: 0.25 x 2");
    ExpectNear(Pixel { 64, 0, 0, 255 }, Read(*target, 22, 16), "the forward object's base pass: the light's colour");
}

namespace
{
    // A white forward object whose shadow-caster pass writes its depth in the shadow maps' coding.
    const char kCasterShader[] =
        "Shader \"Test/Caster\" { SubShader {"
        " Pass { Tags { \"LightMode\"=\"ForwardBase\" } Cull Off SetTexture [_Dummy] { constantColor (1, 1, 1, 1) combine constant } }"
        " Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES\n"
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() {\n"
        "    vec4 e = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * gl_FragCoord.z);\n"
        "    gl_FragData[0] = e - e.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);\n}\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } } }";

    // Shadows run under capability overrides: the OpenGL ES 2.0 device turns the quality
    // level's shadows off, so the test turns that back on and gives hard shadows to a quality level.
    class ShadowPixels : public DeferredPixels
    {
    protected:
        // The base set-up runs first because this one adds to its mapper and to its list of made
        // objects. Capabilities and manager slots are global, so what is changed here has its
        // counterpart in TearDown.
        void SetUp() override
        {
            DeferredPixels::SetUp();
            GetGraphicsCaps().shadowQualityOffFlag = false;
            previousQuality = GetManagerByIndex(kQualitySettings);
            QualitySettings* quality =
                static_cast<QualitySettings*>(Object::CreateByClassID(QualitySettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            made.push_back(quality->GetInstanceID());
            // The list is cut down to a single level, so index 0 below is the current one and a
            // test can change shadow settings through it between two renders.
            quality->GetLevelsForEditing().assign(1, QualitySettings::MakeDefaultLevel(5));
            // The value 1 asks for hard shadows; the soft shadow test changes it to 2. A light's
            // own SetShadows takes the same values, and the tests set both.
            quality->GetLevelsForEditing()[0].shadows = 1;
            quality->GetLevelsForEditing()[0].shadowDistance = 50.0f;
            quality->SetCurrentLevel(0, false);
            SetManagerByIndex(kQualitySettings, quality);
            ScriptMapper& mapper = *GetScriptMapperPtr();
            // The collecting shader turns the shadow map into a screen-space texture in the
            // pre-pass path; the other stored shaders come from DeferredPixels.
            mapper.AddShader(NewShader(ReadSourceFile("tools/data-builder/Shaders/Internal-PrePassCollectShadows.shader").c_str()),
                EngineString("Hidden/Internal-PrePassCollectShadows"));
        }

        void TearDown() override
        {
            // As with the mapper, the slot is restored before the base TearDown destroys the
            // quality settings made here.
            SetManagerByIndex(kQualitySettings, previousQuality);
            GetGraphicsCaps().shadowQualityOffFlag = true;
            // One test switches this capability on; it is switched off here for all of them, so an
            // assertion that ends that test early cannot leak it into the next.
            GetGraphicsCaps().hasScreenSpaceShadows = false;
            DeferredPixels::TearDown();
        }

        // Reads one component, 0 to 3, of a built-in vector by treating x, y, z and w as an array.
        // An unknown name is reported as a failure and gives 0, so the index -1 never reaches the
        // device's values.
        float BuiltinVector(const char* name, int component)
        {
            int index = -1;
            EXPECT_TRUE(BuiltinShaderParamNames::FindVector(name, &index)) << name;
            return index < 0 ? 0.0f : (&device->GetBuiltinParamValues().GetVector(index).x)[component];
        }

        Object* previousQuality = nullptr;
    };
}

TEST_F(ShadowPixels, ShadowParametersGiveTheMapsHalfTexelOffsetsAndTheFadeWithoutItsTermsForDualLightmaps)
{
    // Close fit: the fade radius is the shadow distance.
    GetQualitySettingsPtr()->GetLevelsForEditing()[0].shadowProjection = 0;
    Light& light = NewSun(ColorRGBA(1, 1, 1, 1));
    light.SetShadows(1);
    light.SetShadowStrength(0.75f);
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    // The map is never drawn into. Only its size is set, as the offsets are derived from it: half
    // a texel is 0.5 / 1024 = 0.00048828125 across and 0.5 / 512 = 0.0009765625 down.
    RenderTexture* map = static_cast<RenderTexture*>(Object::CreateByClassID(RenderTexture::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    made.push_back(map->GetInstanceID());
    map->SetWidth(1024);
    map->SetHeight(512);
    Matrix4x4f matrix;
    SetShadowParameters(camera, light, map, matrix, true);
    EXPECT_EQ(0.00048828125f, BuiltinVector("_ShadowOffsets3", 0));
    EXPECT_EQ(0.0009765625f, BuiltinVector("_ShadowOffsets3", 1));
    // Offset 0 lies on the other side of the sample point in x, so the sign shows that the offsets
    // are spread around the texel and not all pushed one way.
    EXPECT_EQ(-0.00048828125f, BuiltinVector("_ShadowOffsets0", 0));
    EXPECT_EQ(0.0f, BuiltinVector("_ShadowOffsets3", 2));
    // Shadow distance 50 (within the far plane 1000): (1 - 0.75, 1000 / 50, 1 / 10, -4).
    EXPECT_FLOAT_EQ(0.25f, BuiltinVector("kesto_LightmapFade", 0));
    EXPECT_FLOAT_EQ(20.0f, BuiltinVector("kesto_LightmapFade", 1));
    EXPECT_FLOAT_EQ(0.1f, BuiltinVector("kesto_LightmapFade", 2));
    EXPECT_FLOAT_EQ(-4.0f, BuiltinVector("kesto_LightmapFade", 3));
    // The last argument was true in this call. It clears the two fade terms here, while
    // kesto_LightmapFade above still holds them.
    EXPECT_EQ(0.0f, BuiltinVector("_LightShadowData", 2)) << "dual lightmaps in forward drop the fade terms";
    EXPECT_EQ(0.0f, BuiltinVector("_LightShadowData", 3));
    SetShadowParameters(camera, light, map, matrix, false);
    // With false the fade is back: a radius of 50 gives -(50 - 10) / 10 = -4, the same value as in
    // the lightmap's vector.
    EXPECT_FLOAT_EQ(-4.0f, BuiltinVector("_LightShadowData", 3));
    // Stable fit at 60 degrees: the sphere's radius (1 - 0.4 x 2/3) x 50 = 36.67, so -(36.67 - 10) / 10.
    GetQualitySettingsPtr()->GetLevelsForEditing()[0].shadowProjection = 1;
    SetShadowParameters(camera, light, map, matrix, false);
    EXPECT_NEAR(-2.6666667f, BuiltinVector("_LightShadowData", 3), 1e-5f);
    // The fourth component tells the shaders which of the two fits is used; it is 1 for the stable
    // one.
    EXPECT_EQ(1.0f, BuiltinVector("kesto_ShadowFadeCenterAndType", 3));
}

TEST_F(ShadowPixels, APrePassDirectionalLightCollectsItsShadowMapIntoTheScreenAndDarkensTheShadowedReceiver)
{
    // The receiver (pre-pass, casting nothing) at depth 10; a forward caster at depth 5 on its left,
    // hiding the shadow's left part up to column 10.
    MeshRenderer& receiver = NewQuadObject(Vector3f(0, 0, 10), 10.0f, NewMaterial(litShader), 0);
    // A receiver that also cast would be drawn into the map itself and could darken its own
    // surface, which would hide what the caster does.
    receiver.SetCastShadows(false);
    NewQuadObject(Vector3f(-2, 0, 5), 1.0f, NewMaterial(NewShader(kCasterShader)), 0);
    Light& sun = NewSun(ColorRGBA(0.25f, 0.25f, 0.25f, 1.0f));
    sun.SetShadows(1);
    // At half strength a shadowed pixel keeps half its light. That differs from both the lit value
    // and black, so a shadow is not mistaken for a missing light.
    sun.SetShadowStrength(0.5f);
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    RenderTexture* target = Render(camera, kRenderPathPrePass);
    // Lit: 0.25 x 2; in the caster's shadow (x from -3 to -1 at depth 10, columns 8 to 13) the
    // light keeps 1 - 0.5.
    ExpectNear(Pixel { 128, 128, 128, 255 }, Read(*target, 24, 16), "the lit receiver");
    // Column 11 is chosen with care: the caster covers the picture up to column 10 and its shadow
    // ends at 13, so only columns 11 to 13 show the shadow on the receiver. The value is 0.25 x 2
    // x 0.5 x 255 = 63.75.
    ExpectNear(Pixel { 64, 64, 64, 255 }, Read(*target, 11, 16), "the receiver in the caster's shadow");
    ExpectNear(Pixel { 255, 255, 255, 255 }, Read(*target, 8, 16), "the caster, drawn forward");
}

TEST_F(ShadowPixels, AShadowMapIsTakenOnlyWhenSomethingReceivesShadows)
{
    // The one object casts but does not receive, so the sun has a caster and still nobody to draw
    // a map for.
    NewQuadObject(Vector3f(-2, 0, 5), 1.0f, NewMaterial(NewShader(kCasterShader)), 0).SetReceiveShadows(false);
    Light& sun = NewSun(ColorRGBA(0.25f, 0.25f, 0.25f, 1.0f));
    sun.SetShadows(1);
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    RenderBufferManager& pool = GetRenderBufferManager();
    Render(camera, kRenderPathPrePass);
    // Released textures stay in the pool as free ones, so free and taken together count every
    // temporary the pool holds. The first render fills it, and a later growth means that a render
    // needed a texture it did not need before.
    const size_t withoutReceivers = pool.GetFreeCount() + pool.GetTakenCount();
    // Rendering the same scene again must not grow the pool; otherwise the difference of 2 below
    // could not be put down to the receiver.
    Render(camera, kRenderPathPrePass);
    EXPECT_EQ(withoutReceivers, pool.GetFreeCount() + pool.GetTakenCount()) << "the same temporaries again";
    // A receiver: the map and the screen-space texture it is collected into come in addition.
    NewQuadObject(Vector3f(0, 0, 10), 10.0f, NewMaterial(litShader), 0).SetCastShadows(false);
    Render(camera, kRenderPathPrePass);
    EXPECT_EQ(withoutReceivers + 2, pool.GetFreeCount() + pool.GetTakenCount());
}

namespace
{
    // White, or with "SHADOWS_DEPTH" the light's shadow strength term where the map is nearer.
    const char kForwardReceiverShader[] =
        "Shader \"Test/Forward Receiver\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Cull Off Program \"vp\" {"
        " SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES\n"
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { gl_FragData[0] = vec4(1.0); }\n#endif\n\" }"
        " SubProgram \"gles \" { Keywords { \"SHADOWS_DEPTH\" } Bind \"vertex\" Vertex \"!!GLES\n"
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\nuniform mat4 _Object2World;\n"
        "varying vec3 worldPos;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; worldPos = (_Object2World * _glesVertex).xyz; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform sampler2D _ShadowMapTexture;\nuniform mat4 _World2Shadow;\nuniform vec4 _LightShadowData;\n"
        "varying vec3 worldPos;\nvoid main() {\n    vec4 s = _World2Shadow * vec4(worldPos, 1.0);\n"
        "    float d = dot(texture2D(_ShadowMapTexture, s.xy / s.w), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));\n"
        "    gl_FragData[0] = vec4(vec3(d < s.z / s.w - 0.001 ? _LightShadowData.x : 1.0), 1.0);\n}\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } } }";
}

TEST_F(ShadowPixels, TheForwardBasePassOfAReceiverGetsTheMainLightsShadowMapAndItsKeywords)
{
    // The receiver's shader has a plain variant and one with the keyword "SHADOWS_DEPTH". The
    // plain one is white everywhere, so a dark pixel proves that the keyword was set and that map,
    // matrix and strength arrived with it.
    MeshRenderer& receiver = NewQuadObject(Vector3f(0, 0, 10), 10.0f, NewMaterial(NewShader(kForwardReceiverShader)), 0);
    receiver.SetCastShadows(false);
    // The caster receives nothing, which leaves the receiver as the only object the shadow map is
    // needed for.
    NewQuadObject(Vector3f(-2, 0, 5), 1.0f, NewMaterial(NewShader(kCasterShader)), 0).SetReceiveShadows(false);
    Light& sun = NewSun(ColorRGBA(1, 1, 1, 1));
    sun.SetShadows(1);
    sun.SetShadowStrength(0.5f);
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    RenderTexture* target = Render(camera, kRenderPathForward);
    ExpectNear(Pixel { 255, 255, 255, 255 }, Read(*target, 24, 16), "outside the shadow");
    // The shader writes _LightShadowData.x where the map is nearer: 1 - 0.5 = 0.5, read back as
    // 128.
    ExpectNear(Pixel { 128, 128, 128, 255 }, Read(*target, 11, 16), "in the caster's shadow: 1 - 0.5");
    EXPECT_EQ(size_t(0), GetRenderBufferManager().GetTakenCount()) << "the map went back to the pool";
}

namespace
{
    // Its collector pass writes the shadow term per pixel; its base pass reads it back with
    // "SHADOWS_SCREEN" at its own pixel (white without shadows).
    const char kScreenReceiverShader[] =
        "Shader \"Test/Screen Receiver\" { SubShader {"
        " Pass { Tags { \"LightMode\"=\"ForwardBase\" } Cull Off Program \"vp\" {"
        " SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES\n"
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { gl_FragData[0] = vec4(1.0); }\n#endif\n\" }"
        " SubProgram \"gles \" { Keywords { \"SHADOWS_SCREEN\" } Bind \"vertex\" Vertex \"!!GLES\n"
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform sampler2D _ShadowMapTexture;\nuniform vec4 _ScreenParams;\n"
        "void main() { gl_FragData[0] = vec4(texture2D(_ShadowMapTexture, gl_FragCoord.xy / _ScreenParams.xy).rgb, 1.0); }\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } }"
        " Pass { Tags { \"LightMode\"=\"ShadowCollector\" } Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES\n"
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\nuniform mat4 _Object2World;\n"
        "varying vec3 worldPos;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; worldPos = (_Object2World * _glesVertex).xyz; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform sampler2D _ShadowMapTexture;\nuniform mat4 _World2Shadow;\nuniform vec4 _LightShadowData;\n"
        "varying vec3 worldPos;\nvoid main() {\n    vec4 s = _World2Shadow * vec4(worldPos, 1.0);\n"
        "    float d = dot(texture2D(_ShadowMapTexture, s.xy / s.w), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));\n"
        "    gl_FragData[0] = vec4(vec3(d < s.z / s.w - 0.001 ? _LightShadowData.x : 1.0), 1.0);\n}\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } } }";
}

TEST_F(ShadowPixels, ADeviceThatCollectsShadowsInScreenSpaceDrawsTheReceiversCollectorPassesFirst)
{
    // The capability is set before the render because the loop chooses by it whether to collect
    // shadows on screen first. TearDown switches it off again.
    GetGraphicsCaps().hasScreenSpaceShadows = true;
    // The base pass reads the collected texture at its own pixel, so the collector pass has to be
    // finished before it. The scene and the expected values are those of the forward test above,
    // which shows that both ways agree.
    MeshRenderer& receiver = NewQuadObject(Vector3f(0, 0, 10), 10.0f, NewMaterial(NewShader(kScreenReceiverShader)), 0);
    receiver.SetCastShadows(false);
    NewQuadObject(Vector3f(-2, 0, 5), 1.0f, NewMaterial(NewShader(kCasterShader)), 0).SetReceiveShadows(false);
    Light& sun = NewSun(ColorRGBA(1, 1, 1, 1));
    sun.SetShadows(1);
    sun.SetShadowStrength(0.5f);
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    RenderTexture* target = Render(camera, kRenderPathForward);
    ExpectNear(Pixel { 255, 255, 255, 255 }, Read(*target, 24, 16), "outside the shadow");
    ExpectNear(Pixel { 128, 128, 128, 255 }, Read(*target, 11, 16), "in the caster's shadow: 1 - 0.5");
    EXPECT_EQ(size_t(0), GetRenderBufferManager().GetTakenCount()) << "the collected texture went back to the pool";
}

TEST_F(DeferredPixels, TheLightsCulledOnAJobLightTheSameWithAndWithoutWorkers)
{
    Kesto::Material* material = NewMaterial(litShader);
    NewQuadObject(Vector3f(0, 0, 5), 4.0f, material, 0);
    NewSun(ColorRGBA(0.125f, 0.0f, 0.0f, 1.0f));
    NewSun(ColorRGBA(0.0f, 0.25f, 0.0f, 1.0f));
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    // With 0 workers no other thread can take the culling job, so it has to be completed without
    // them. The picture must not depend on that: 0.125 x 2 and 0.25 x 2 give 64 and 128 both
    // times.
    for (int workers : { 0, 3 })
    {
        // The old scheduler goes first, as there is one scheduler for the whole process.
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        RenderTexture* target = Render(camera, kRenderPathPrePass);
        ExpectNear(Pixel { 64, 128, 0, 255 }, Read(*target, 16, 16), workers == 0 ? "no workers" : "three workers");
    }
    DestroyJobScheduler();
    // Later tests find a scheduler with the default number of workers again.
    CreateJobScheduler();
}

namespace
{
    // Half grey where the shadow map given through "_World2Shadow" and "_ShadowMapTexture" holds
    // something nearer than the surface, else white; no keywords needed.
    const char kMapProbeShader[] =
        "Shader \"Test/Map Probe\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Cull Off Program \"vp\" {"
        " SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES\n"
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\nuniform mat4 _Object2World;\n"
        "varying vec3 worldPos;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; worldPos = (_Object2World * _glesVertex).xyz; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform sampler2D _ShadowMapTexture;\nuniform mat4 _World2Shadow;\nvarying vec3 worldPos;\n"
        "void main() {\n    vec4 s = _World2Shadow * vec4(worldPos, 1.0);\n"
        "    float d = texture2D(_ShadowMapTexture, s.xy / s.w).r;\n"
        "    gl_FragData[0] = vec4(vec3(d < s.z / s.w - 0.001 ? 0.5 : 1.0), 1.0);\n}\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } } }";
}

// Calls RenderShadowMap directly and feeds its result to a probe shader, so the map's content is
// tested apart from the render loop's own use of it. This is why the steps of the fixture's Render
// are written out here: the map has to be drawn between the flush and the camera's render.
TEST_F(ShadowPixels, ASpotLightsDepthMapHoldsItsCasterAndShadowsTheReceiverBehindIt)
{
    // The spot light four units right of the camera looking along +z, the caster between it
    // and the receiver: the shadow falls on the receiver at x from -6 to -2 (depth 10), columns
    // 0 to 10 from the camera, left of the caster itself (columns 11 to 21).
    MeshRenderer& receiver = NewQuadObject(Vector3f(0, 0, 10), 10.0f, NewMaterial(NewShader(kMapProbeShader)), 0);
    receiver.SetCastShadows(false);
    NewQuadObject(Vector3f(0, 0, 5), 1.0f, NewMaterial(NewShader(kCasterShader)), 0).SetReceiveShadows(false);
    Light& spot = NewLight(kLightSpot, ColorRGBA(1, 1, 1, 1), Vector3f(4, 0, 0));
    // Half of 120 degrees is 60 to each side. The caster's edges are seen from the light at 45 and
    // about 31 degrees off its axis, well inside the cone.
    spot.SetSpotAngle(120.0f);
    spot.SetRange(30.0f);
    // The light's rectangle on screen is set by hand to the full view, since the map is requested
    // here before the camera has rendered.
    spot.SetScreenRect(0.0f, 0.0f, 1.0f, 1.0f);
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    RenderTexture* target = NewTarget();
    camera.SetTargetTexture(target);
    Renderer::FlushPendingSceneUpdates();

    ShadowCullData data;
    // The cull data is taken from the camera as it is now, so the camera's target and the scene
    // have to be up to date before this call.
    SetupShadowCullData(camera, camera.GetPosition(), data);
    Matrix4x4f matrices[4];
    // The box is what receives shadows, here the flat receiver at depth 10. The shadow's edges
    // follow from the rays through the caster's edges: 4 + 2 x (-1 - 4) = -6 and 4 + 2 x (1 - 4) =
    // -2.
    RenderTexture* map = RenderShadowMap(data, MinMaxAABB(Vector3f(-10, -10, 10), Vector3f(10, 10, 10)), false, spot, matrices);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(kRTFormatDepth, map->GetColorFormat()) << "no shadow samplers on Mesa";
    // A spot light uses a single matrix out of the four; the others are expected to be cleared and
    // not left with old values.
    EXPECT_EQ(0.0f, matrices[1].Get(0, 0)) << "matrices past the one cascade are zero";
    // The probe has no keywords and takes matrix and map as ordinary global values, so both have
    // to be set before the render.
    WriteBuiltinMatrix("_World2Shadow", matrices[0]);
    ShaderLang::GetGlobalProperties()->SetTexture(ShaderPropertyID("_ShadowMapTexture"), map);

    camera.RenderFromScript(kRenderFlagSetRenderTarget, nullptr, EngineString());
    ExpectNear(Pixel { 128, 128, 128, 255 }, Read(*target, 5, 16), "the receiver in the caster's shadow");
    ExpectNear(Pixel { 255, 255, 255, 255 }, Read(*target, 16, 16), "the caster, drawn forward");
    ExpectNear(Pixel { 255, 255, 255, 255 }, Read(*target, 27, 16), "the lit receiver");
    // The map came to the test from the pool and no render loop will return it, so the test does
    // so itself. The count at the end would otherwise not be 0.
    GetRenderBufferManager().ReleaseTempBuffer(map);

    // A light whose culling mask shares no layer with the camera gets no map.
    spot.SetCullingMask(1u << 9);
    camera.SetCullingMask(1u << 0);
    // The camera's mask has changed, so the cull data is built again; the light is now on layer 9
    // only and the camera on layer 0 only.
    SetupShadowCullData(camera, camera.GetPosition(), data);
    EXPECT_EQ(nullptr, RenderShadowMap(data, MinMaxAABB(Vector3f(-10, -10, 10), Vector3f(10, 10, 10)), false, spot, matrices));
    // The call that gave no map must not have kept a temporary either.
    EXPECT_EQ(size_t(0), GetRenderBufferManager().GetTakenCount());
}

TEST_F(ShadowPixels, SoftShadowsOfAPrePassSunAreBlurredAcrossTheEdgeByTheStoredBlurShaders)
{
    // The receiver (pre-pass, casting nothing) at depth 10 fills the view; a forward caster at
    // depth 5 on the far left. The sun turned 35 degrees about y throws the caster's shadow right:
    // on row 16 it covers columns 8 to 19, the receiver is lit from column 21 on.
    MeshRenderer& receiver = NewQuadObject(Vector3f(0, 0, 10), 10.0f, NewMaterial(litShader), 0);
    receiver.SetCastShadows(false);
    NewQuadObject(Vector3f(-4, 0, 5), 2.0f, NewMaterial(NewShader(kCasterShader)), 0);
    Light& sun = NewSun(ColorRGBA(0.25f, 0.25f, 0.25f, 1.0f));
    const float angle = 35.0f * 3.14159265f / 180.0f;
    // Turned by 35 degrees, the light moves the shadow sideways by 5 x tan 35 degrees, about 3.5
    // units, over the 5 units between caster and receiver. That brings the shadow's right edge out
    // from behind the caster.
    static_cast<Transform*>(sun.GetGameObject().QueryComponentExactClass(Transform::GetClassIDStatic()))
        ->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), angle));
    sun.SetShadowStrength(0.5f);
    Camera& camera = NewCamera(kBlack, kCameraClearSolidColor);
    // Lit: 0.25 x 2 x cos 35 degrees; in the shadow the light keeps 1 - 0.5 of that.
    const int lit = int(255.0f * 0.5f * std::cos(angle) + 0.5f), shadowed = int(lit * 0.5f + 0.5f);
    // Row 16, columns 8 to 27.
    auto row = [&](int shadows) {
        // Quality level and light are set to the same kind, 1 for hard and 2 for soft, so that
        // neither of them holds the other back.
        GetQualitySettingsPtr()->GetLevelsForEditing()[0].shadows = shadows;
        sun.SetShadows(shadows);
        RenderTexture* target = Render(camera, kRenderPathPrePass);
        std::vector<int> values;
        for (int x = 8; x < 28; ++x)
            values.push_back(Read(*target, x, 16).r);
        // This runs for each picture taken, so a blur that kept one of its textures is reported
        // under the trace of the case that caused it.
        EXPECT_EQ(size_t(0), GetRenderBufferManager().GetTakenCount()) << "every temporary went back to the pool";
        return values;
    };
    // The vector starts at column 8, so column 14 is element 6. Columns below 8 or above 27 are
    // not in it.
    auto at = [](const std::vector<int>& values, int x) { return values[size_t(x - 8)]; };
    // Columns of the shadow's right edge whose value lies between the shadow's and the light's.
    auto between = [&](const std::vector<int>& values) {
        // At 35 degrees lit is 104 and shadowed is 52, so values from 59 to 97 count as between.
        // The search starts at column 14, inside the shadow, which keeps its left edge out of the
        // count.
        int n = 0;
        for (int x = 14; x < 28; ++x)
            n += at(values, x) > shadowed + 6 && at(values, x) < lit - 6 ? 1 : 0;
        return n;
    };
    auto text = [](const std::vector<int>& values) {
        std::string t;
        for (int v : values)
            t += std::to_string(v) + " ";
        return t;
    };

    const std::vector<int> hard = row(1);
    // The trace stays in force to the end of the test, so every later failure prints the hard row
    // to compare with.
    SCOPED_TRACE("hard: " + text(hard));
    EXPECT_NEAR(shadowed, at(hard, 14), 3) << "inside the hard shadow";
    EXPECT_NEAR(shadowed, at(hard, 18), 3);
    EXPECT_NEAR(lit, at(hard, 21), 3) << "beside the hard shadow";
    // The hard edge may touch two columns, while the blurred one below must touch five or more;
    // the gap between the limits keeps the two cases apart.
    EXPECT_LE(between(hard), 2) << "the hard edge steps within the shadow map's filter";

    ScriptMapper& mapper = *GetScriptMapperPtr();
    {
        SCOPED_TRACE("no blur shader");
        // Soft shadows are asked for while the mapper knows no blur shader. The row has to equal
        // the hard one value for value, so the missing shader costs the softness and not the
        // shadow.
        const std::vector<int> unblurred = row(2);
        EXPECT_EQ(hard, unblurred) << "without a blur the soft shadows stay hard: " << text(unblurred);
    }
    mapper.AddShader(NewShader(ReadSourceFile("tools/data-builder/Shaders/Shadow-ScreenBlur.shader").c_str()),
        EngineString("Hidden/Shadow-ScreenBlur"));
    // The order matters: shaders are added to the mapper and not taken out again, so the first
    // round has the plain blur alone and the second has both.
    for (bool withRotated : { false, true })
    {
        SCOPED_TRACE(withRotated ? "both blurs, as every data folder holds them: the rotated one draws" : "the plain blur alone");
        if (withRotated)
            mapper.AddShader(NewShader(ReadSourceFile("tools/data-builder/Shaders/Shadow-ScreenBlurRotated.shader").c_str()),
                EngineString("Hidden/Shadow-ScreenBlurRotated"));
        const std::vector<int> soft = row(2);
        SCOPED_TRACE("soft: " + text(soft));
        EXPECT_NEAR(shadowed, at(soft, 14), 3) << "the shadow's middle stays as dark";
        EXPECT_NEAR(lit, at(soft, 27), 3) << "the light far from the edge stays as bright";
        EXPECT_GE(between(soft), 5) << "the soft edge passes through the values between";
        // Columns 18 and 21 lie on either side of the hard edge, dark and lit there. Both must
        // move towards each other, so a blur that merely shifted the edge or changed the
        // brightness one way would fail one of these two lines.
        EXPECT_GT(at(soft, 18), at(hard, 18) + 6) << "the shadow's edge brightened by the light beside it";
        EXPECT_LT(at(soft, 21), at(hard, 21) - 6) << "the light beside the edge darkened by the shadow";
    }
}
