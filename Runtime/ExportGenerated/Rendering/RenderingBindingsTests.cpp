/*
 * Exercises the rendering bindings from both sides. Registrations are queued during static
 * initialisation, before the runtime exists, and a fixture prepares native classes, a window and a
 * recording device. Some tests set up native state and then run a managed test class; others look
 * up a registered function by name, call it directly and compare the device calls, log messages or
 * object state it leaves. Capabilities, manager slots and active targets are global, so tests that
 * change them save the old values and put them back.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/CullingClasses.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ExportGenerated/Rendering/CameraBindings.h"
#include "Runtime/ExportGenerated/Rendering/LastMaterialPass.h"
#include "Runtime/ExportGenerated/Rendering/LightBindings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/ExportGenerated/Rendering/MaterialBindings.h"
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"
#include "Runtime/ExportGenerated/Rendering/RendererBindings.h"
#include "Runtime/ExportGenerated/Rendering/RenderTextureBindings.h"
#include "Runtime/ExportGenerated/Rendering/ScriptingRenderBuffer.h"
#include "Runtime/ExportGenerated/Rendering/GLBindings.h"
#include "Runtime/ExportGenerated/Rendering/GraphicsBindings.h"
#include "Runtime/ExportGenerated/Rendering/RenderSettingsBindings.h"
#include "Runtime/ExportGenerated/Rendering/LODGroupBindings.h"
#include "Runtime/ExportGenerated/Rendering/LineTrailProjectorBindings.h"
#include "Runtime/ExportGenerated/Rendering/LightProbesBindings.h"
#include "Runtime/ExportGenerated/Rendering/GUIElementBindings.h"
#include "Runtime/ExportGenerated/Rendering/TextMeshBindings.h"
#include "Runtime/ExportGenerated/Rendering/FontBindings.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/ExportGenerated/Rendering/ShaderBindings.h"
#include "Runtime/ExportGenerated/Rendering/SkinnedMeshRendererBindings.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include <string>
#include <vector>

namespace
{
// The count is widened to 64 bits so that its size matches the managed declaration whatever the
// native counter's type is.
int64_t Probe_FreedBlocks()
{
    return int64_t(GetFreedMaterialPropertyBlockCount());
}

// Lets a managed test run the main-thread release queue at a chosen moment, so it can compare
// FreedBlocks before and after.
void Probe_ReleaseQueued()
{
    ReleaseObjectsQueuedForMainThread();
}

// Registration stops at the first failure because of the &&, and that failure is the result handed
// back to the start-up.
bool RegisterPropertyBlockProbe()
{
    return RegisterInternalCall("KestoEngineTests.PropertyBlockProbe::FreedBlocks", (const void*)&Probe_FreedBlocks) &&
        RegisterInternalCall("KestoEngineTests.PropertyBlockProbe::ReleaseQueued", (const void*)&Probe_ReleaseQueued);
}

// Added before the runtime starts.
const bool s_Registered = (AddInternalCallRegistration(RegisterPropertyBlockProbe), AddLightBindingsRegistration(), AddCameraBindingsRegistration(), AddShaderBindingsRegistration(),
    AddMaterialBindingsRegistration(), AddMeshBindingsRegistration(), AddRendererBindingsRegistration(),
    AddSkinnedMeshRendererBindingsRegistration(), AddRenderTextureBindingsRegistration(), AddGLBindingsRegistration(), AddGraphicsBindingsRegistration(), AddRenderSettingsBindingsRegistration(), AddLODGroupBindingsRegistration(),
    AddLineTrailProjectorBindingsRegistration(), AddLightProbesBindingsRegistration(), AddGUIElementBindingsRegistration(),
    AddTextMeshBindingsRegistration(), AddFontBindingsRegistration(), true);

// The light fixture with cameras too, on a 480 x 320 window; both classes are there before the
// runtime's first start, which maps them to their managed classes.
class RenderingBindings : public LightTest
{
protected:
    // Class implementations have to be installed before classes are registered, so they come ahead
    // of the base set-up, which may register classes itself. Both blocks are skipped once the
    // Camera class is known, so in a run of many tests the installation happens for the first one.
    void SetUp() override
    {
        if (Object::FindClassInfo(Camera::GetClassIDStatic()) == nullptr)
        {
            InstallCameraClassImplementation();
            InstallGraphicsSettingsClassImplementation();
            InstallShaderClassImplementation();
            InstallMaterialClassImplementation();
            InstallMeshClassImplementation();
            InstallRendererClassImplementations();
            InstallOverlayClassImplementations();
            InstallCullingClassImplementations();
            InstallFontClassImplementation();
            InstallTextMeshClassImplementation();
        }
        LightTest::SetUp();
        // Tested again because the base set-up may have registered the classes in the meantime;
        // this block covers the case in which it did not.
        if (Object::FindClassInfo(Camera::GetClassIDStatic()) == nullptr)
        {
            RegisterAllClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClasses();
            InstallComponentRequirementHooks();
        }
        // These two lines run for every test, so each starts with the same window whatever the
        // previous one did.
        Camera::InitializeClass();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 480, 320));
    }

    // Clears the state the bindings keep between calls: the recorded pass, the GL matrix stacks
    // and the current camera. It happens before the base tear-down, so none of it still refers to
    // objects while that runs.
    void TearDown() override
    {
        ResetLastMaterialPass();
        ResetGLMatrixStacks();
        GetRenderManager().SetCurrentCamera(nullptr);
        LightTest::TearDown();
    }
};
} // namespace

TEST_F(RenderingBindings, ManagedLightTests)
{
    // The initialiser is a comma expression that ends in true, so this confirms that the list of
    // registrations ran. It has to have happened before the runtime is started on the next line.
    ASSERT_TRUE(s_Registered);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("LightTests");
}

TEST_F(RenderingBindings, ManagedCameraTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("CameraTests");
}

// Cameras that render into textures are listed after the screen cameras, and a target of no size
// gives an empty pixel rectangle; the render textures are made here, as scripts cannot make them yet.
TEST_F(RenderingBindings, ManagedTextureCameraTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    struct Target { const char* camera; int width, height; float depth; };
    // The first camera renders to a 64 x 32 texture at depth -10, lower than its companion, and
    // the second to a texture of size 0 x 0.
    const Target targets[] = { { "Texture Camera", 64, 32, -10.0f }, { "Empty Target Camera", 0, 0, 0.0f } };
    for (const Target& t : targets)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(
            Object::CreateByClassID(RenderTexture::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // The ID is kept in m_Made instead of a pointer, so an object destroyed earlier by a test
        // doesn't leave a dangling entry.
        m_Made.push_back(texture->GetInstanceID());
        texture->SetWidth(t.width);
        texture->SetHeight(t.height);
        Kesto::GameObject& go = CreateGameObjectWithComponents(t.camera, "Transform", "Camera", nullptr);
        m_Made.push_back(go.GetInstanceID());
        Camera* camera = static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
        ASSERT_NE(nullptr, camera);
        camera->SetDepth(t.depth);
        camera->SetTargetTexture(texture);
    }
    // Runs last, since the managed checks look at the cameras and targets set up in the loop.
    ScriptingTests::RunManagedTestClass("TextureCameraTests");
}

TEST_F(RenderingBindings, ManagedRenderTextureTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // A full copy by value; the reference on the next line changes the live capabilities, which
    // would otherwise carry over into later tests.
    const GraphicsCaps saved = GetGraphicsCaps();
    GraphicsCaps& caps = GetGraphicsCaps();
    // The managed tests create textures of several kinds, and the bindings refuse or adjust them
    // according to these capabilities, so the test states them instead of depending on the device
    // in use.
    caps.hasRenderToTexture = caps.hasRenderToCubemap = caps.hasCubeMapTextures = caps.hasMultiSampleRT = true;
    caps.renderTextureFormatSupported[kRTFormatARGB32] = caps.renderTextureFormatSupported[kRTFormatRGB565] = true;
    caps.maxRenderTextureSize = 4096;
    caps.npotRenderTextureSupport = 2;
    // Remembers whether the pool is this test's own. GetTemporary gives null without a pool, so
    // one is made if needed, and only a pool made here is deleted again.
    const bool ownPool = GetRenderBufferManagerPtr() == nullptr;
    if (ownPool)
        CreateRenderBufferManager();
    ScriptingTests::RunManagedTestClass("RenderTextureTests");
    // The managed tests can leave a texture active or switch render textures off, and both
    // settings are global. The active target is cleared before the pool is deleted, so it can't be
    // left pointing at a pooled texture.
    RenderTexture::SetActive(nullptr);
    RenderTexture::SetEnabled(true);
    if (ownPool)
        DeleteRenderBufferManager();
    GetGraphicsCaps() = saved;
}

namespace
{
// Stand-ins for the shell's display surfaces: the main display's and a second display's.
int s_MainColor, s_MainDepth, s_SecondColor, s_SecondDepth;

// Recognises surfaces by address alone; the values of the integers don't matter. The colour flag
// chooses which address is compared, so the second display's colour address asked about as depth
// matches nothing and gives kNone.
DisplaySurfaceKind FakeDisplaySurfaces(RenderSurfaceHandle handle, bool color)
{
    if (handle == (color ? (void*)&s_MainColor : (void*)&s_MainDepth))
        return DisplaySurfaceKind::kMainDisplay;
    if (handle == (color ? (void*)&s_SecondColor : (void*)&s_SecondDepth))
        return DisplaySurfaceKind::kOtherDisplay;
    return DisplaySurfaceKind::kNone;
}

// Makes a 16 x 16 texture with a 16-bit depth buffer and creates its surfaces, so both handles
// exist. The caller must have enabled render textures and the colour format in the capabilities
// beforehand.
RenderTexture* CreatedRenderTexture(std::vector<int>& made)
{
    RenderTexture* texture = static_cast<RenderTexture*>(
        Object::CreateByClassID(RenderTexture::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    made.push_back(texture->GetInstanceID());
    texture->SetWidth(16);
    texture->SetHeight(16);
    texture->SetDepthFormat(kDepthFormat16);
    texture->Create();
    return texture;
}
} // namespace

// Scripts hold render buffers as plain data, an ID and a pointer, and can pass back stale or mixed
// pairs. The table lists such pairs with the expected verdict, and a refusal must give no texture,
// no surface and one log message.
TEST_F(RenderingBindings, AScriptRenderBufferReachesTheDeviceOnlyAsASurfaceTheEngineMade)
{
    const GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().renderTextureFormatSupported[kRTFormatARGB32] = true;
    RenderTexture* texture = CreatedRenderTexture(m_Made);
    RenderTexture* other = CreatedRenderTexture(m_Made);
    RenderTexture* gone = CreatedRenderTexture(m_Made);
    // The ID and handle are read while the texture is alive, then it is destroyed, which leaves a
    // pair that used to be valid.
    const int goneID = gone->GetInstanceID();
    void* goneColor = gone->GetColorSurfaceHandle();
    DestroySingleObject(gone);
    ASSERT_NE(nullptr, texture->GetColorSurfaceHandle());
    ASSERT_NE(nullptr, texture->GetDepthSurfaceHandle());
    const int id = texture->GetInstanceID();
    // A pointer that belongs to no surface; it is compared, not followed.
    void* madeUp = reinterpret_cast<void*>(uintptr_t(0x1234));
    // The buffer and colour flag are the input; taken, texture and surface are the expected
    // outcome. A refused row expects null for both pointers.
    struct Case
    {
        const char* name;
        ScriptingRenderBuffer buffer;
        bool color;
        bool taken;
        RenderTexture* texture;
        RenderSurfaceHandle surface;
    };
    // The main display resolves to null, the same as the empty buffer, while the second display
    // keeps its own handle. With a texture ID, the handle must be that texture's surface of the
    // requested kind: its colour handle passes as colour and fails as depth.
    const Case cases[] = {
        { "the screen", { 0, nullptr }, true, true, nullptr, nullptr },
        { "the main display's colour", { 0, &s_MainColor }, true, true, nullptr, nullptr },
        { "the main display's depth", { 0, &s_MainDepth }, false, true, nullptr, nullptr },
        { "the second display's colour", { 0, &s_SecondColor }, true, true, nullptr, &s_SecondColor },
        { "the second display's depth", { 0, &s_SecondDepth }, false, true, nullptr, &s_SecondDepth },
        { "a display's colour given as depth", { 0, &s_SecondColor }, false, false, nullptr, nullptr },
        { "a made-up handle", { 0, madeUp }, true, false, nullptr, nullptr },
        { "the texture's colour", { id, texture->GetColorSurfaceHandle() }, true, true, texture, texture->GetColorSurfaceHandle() },
        { "the texture's depth", { id, texture->GetDepthSurfaceHandle() }, false, true, texture, texture->GetDepthSurfaceHandle() },
        { "the texture's colour given as depth", { id, texture->GetColorSurfaceHandle() }, false, false, nullptr, nullptr },
        { "another texture's handle", { id, other->GetColorSurfaceHandle() }, true, false, nullptr, nullptr },
        { "a texture without its handle", { id, nullptr }, true, false, nullptr, nullptr },
        { "a made-up handle on the texture", { id, madeUp }, true, false, nullptr, nullptr },
        { "a destroyed texture", { goneID, goneColor }, true, false, nullptr, nullptr },
        { "a display handle on a texture", { id, &s_SecondColor }, true, false, nullptr, nullptr },
    };
    SetDisplaySurfaceLookup(&FakeDisplaySurfaces);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture per row, so the count below covers one call and not the sum of earlier
        // refusals.
        LogCapture log;
        ResolvedRenderBuffer resolved;
        // Starts out with a wrong value on purpose: a refusal that left the output untouched would
        // show up as this pointer instead of null.
        resolved.surface = madeUp;
        EXPECT_EQ(c.taken, ResolveScriptingRenderBuffer(c.buffer, c.color, resolved));
        EXPECT_EQ(c.texture, resolved.texture);
        EXPECT_EQ(c.surface, resolved.surface);
        EXPECT_EQ(c.taken ? 0 : 1, log.Count("RenderBuffer is not a surface of a render texture or a display."));
    }
    // Without the lookup, even the second display's colour buffer, accepted in the loop above, has
    // to be refused.
    SetDisplaySurfaceLookup(nullptr);
    ResolvedRenderBuffer resolved;
    EXPECT_FALSE(ResolveScriptingRenderBuffer({ 0, &s_SecondColor }, true, resolved)) << "no display is known without the shell";
    GetGraphicsCaps() = saved;
}

// Two cameras draw to different displays. When one display's buffers are released, its camera must
// drop back to null buffers while the other keeps its own.
TEST_F(RenderingBindings, CamerasOnAReleasedDisplayDrawOnTheMainScreenAgain)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Display Camera", "Transform", "Camera", nullptr);
    m_Made.push_back(go.GetInstanceID());
    Camera* onDisplay = static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    Kesto::GameObject& other = CreateGameObjectWithComponents("Other Display Camera", "Transform", "Camera", nullptr);
    m_Made.push_back(other.GetInstanceID());
    Camera* elsewhere = static_cast<Camera*>(other.QueryComponentExactClass(Camera::GetClassIDStatic()));
    ASSERT_TRUE(onDisplay != nullptr && elsewhere != nullptr);
    // Colour and depth are the middle arguments, and they match the pair released below; the other
    // camera gets the main display's pair as the control.
    onDisplay->SetTargetBuffers(nullptr, &s_SecondColor, &s_SecondDepth, nullptr);
    elsewhere->SetTargetBuffers(nullptr, &s_MainColor, &s_MainDepth, nullptr);

    ReleaseDisplayRenderBuffers(&s_SecondColor, &s_SecondDepth);
    EXPECT_EQ(nullptr, onDisplay->GetTargetColorBuffer());
    EXPECT_EQ(nullptr, onDisplay->GetTargetDepthBuffer());
    EXPECT_EQ(&s_MainColor, elsewhere->GetTargetColorBuffer()) << "another display's camera keeps its buffers";
}

namespace
{
Shader* NewShader()
{
    return static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
}

// Returned by value, so a test can change its own copy and still compare with a fresh one. The two
// bindings are position and the first texture coordinate.
ChannelAssigns VertexAndUV()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    return channels;
}
} // namespace

// The recorded pass must outlive the caller's channel object, because Renderer.Render reads it in
// a later call.
TEST_F(RenderingBindings, TheLastPassKeepsItsShaderByIDAndACopyOfItsChannels)
{
    Shader* shader = NewShader();
    ASSERT_NE(nullptr, shader);
    ChannelAssigns channels = VertexAndUV();
    RecordLastMaterialPass(shader, &channels);
    // Overwrites the caller's channels after recording. Had only their address been kept, the
    // comparison below would see the empty set.
    channels = ChannelAssigns();

    const ChannelAssigns* recorded = nullptr;
    EXPECT_EQ(shader, GetLastMaterialPass(&recorded));
    ASSERT_NE(nullptr, recorded);
    EXPECT_EQ(VertexAndUV(), *recorded);
    DestroySingleObject(shader);
}

// Walks through the four ways of having no usable pass, since the immediate draws treat them
// alike: nothing recorded, null channels, a destroyed shader and an explicit reset.
TEST_F(RenderingBindings, NoPassAFailedSetUpAGoneShaderAndAResetAllReadAsNoPass)
{
    const ChannelAssigns* recorded = nullptr;
    EXPECT_EQ(nullptr, GetLastMaterialPass(&recorded)) << "nothing recorded";

    Shader* shader = NewShader();
    ASSERT_NE(nullptr, shader);
    // Null channels stand for a failed set-up, even though the shader itself is valid and alive.
    RecordLastMaterialPass(shader, nullptr);
    EXPECT_EQ(nullptr, GetLastMaterialPass(&recorded)) << "the pass set-up failed";

    const ChannelAssigns channels = VertexAndUV();
    RecordLastMaterialPass(shader, &channels);
    // Confirms the pass is readable before the shader goes, so the null that follows can be put
    // down to the destruction.
    ASSERT_EQ(shader, GetLastMaterialPass(&recorded));
    DestroySingleObject(shader);
    EXPECT_EQ(nullptr, GetLastMaterialPass(&recorded)) << "the shader was destroyed since";

    // A second, living shader separates the reset from the previous case: here nothing but the
    // reset can make the pass disappear.
    Shader* second = NewShader();
    RecordLastMaterialPass(second, &channels);
    ResetLastMaterialPass();
    EXPECT_EQ(nullptr, GetLastMaterialPass(&recorded)) << "reset";
    DestroySingleObject(second);
}

TEST_F(RenderingBindings, ManagedMaterialTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("MaterialTests");
}

TEST_F(RenderingBindings, ManagedMeshTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("MeshTests");
}

TEST_F(RenderingBindings, ManagedSkinnedMeshRendererTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("SkinnedMeshRendererTests");
}

TEST_F(RenderingBindings, ManagedRendererTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("RendererTests");
}

TEST_F(RenderingBindings, ManagedStaticBatchingUtilityTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("StaticBatchingUtilityTests");
}

namespace
{
// Runs a static or instance method of an engine class with the arguments; false when it is
// missing or threw.
bool InvokeEngineMethod(const char* className, const char* method, int argumentCount, MonoObject* self, void** arguments)
{
    // Methods are found by name and argument count, so overloads with the same number of arguments
    // aren't told apart. A static method takes null for self.
    MonoClass* klass = mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", className);
    MonoMethod* found = klass != nullptr ? mono_class_get_method_from_name(klass, method, argumentCount) : nullptr;
    if (found == nullptr)
        return false;
    MonoObject* exception = nullptr;
    // Mono expects value-type arguments as pointers to the values and reference types as the
    // object pointers themselves. With an exception pointer supplied, a managed exception comes
    // back there; the method's return value is dropped.
    mono_runtime_invoke(found, self, arguments, &exception);
    return exception == nullptr;
}
} // namespace

// Uses 70 new names against a 64-bit mask. A name within the table must change the mask, one past
// it must leave the mask as it was, and neither may throw. With 64 bits available, at least 6 of
// the 70 get none.
TEST_F(RenderingBindings, KeywordsPastTheSixtyFourthSwitchNoBitAndDisablingRestoresTheMask)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const uint64_t before = GlobalShaderKeywords().GetMask();
    int withoutBit = 0;
    std::vector<std::string> names;
    for (int i = 0; i < 70; ++i)
        names.push_back("SCRIPT_KEYWORD_" + std::to_string(i));
    for (const std::string& name : names)
    {
        // Read again for every name, because each successful enable changes the mask the next one
        // is compared with.
        const uint64_t mask = GlobalShaderKeywords().GetMask();
        void* arguments[] = { mono_string_new(mono_domain_get(), name.c_str()) };
        ASSERT_TRUE(InvokeEngineMethod("Shader", "EnableKeyword", 1, nullptr, arguments)) << name;
        if (GetShaderKeywordIndex(name.c_str()) >= kMaxShaderKeywords)
        {
            EXPECT_EQ(mask, GlobalShaderKeywords().GetMask()) << name << " past the table sets no bit";
            ++withoutBit;
        }
        else
            EXPECT_NE(mask, GlobalShaderKeywords().GetMask()) << name;
    }
    // Guards the test itself: if no name ran past the table, the branch for missing bits would not
    // have been checked at all.
    EXPECT_GT(withoutBit, 0) << "the table filled up";
    for (const std::string& name : names)
    {
        void* arguments[] = { mono_string_new(mono_domain_get(), name.c_str()) };
        ASSERT_TRUE(InvokeEngineMethod("Shader", "DisableKeyword", 1, nullptr, arguments)) << name;
    }
    // Disabling runs over all 70 names, including those without a bit, and still has to end at the
    // starting mask.
    EXPECT_EQ(before, GlobalShaderKeywords().GetMask());
}

TEST_F(RenderingBindings, SettingASubsetPastTheMaterialsGrowsTheListAndNumbersTheOthers)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    Kesto::GameObject& go = CreateGameObjectWithComponents("Subset Test", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    Renderer* renderer = static_cast<Renderer*>(go.QueryComponentDerivedFrom(Renderer::GetClassIDStatic()));
    ASSERT_NE(nullptr, renderer);
    renderer->SetMaterialCount(2);
    // Passed by address below, as Mono requires for int arguments.
    int index = 4, subset = 2;
    void* arguments[] = { &index, &subset };
    ASSERT_TRUE(InvokeEngineMethod("Renderer", "SetSubsetIndex", 2, ScriptingObjectOfObject(renderer), arguments));
    // Index 4 needs 4 + 1 = 5 slots, up from 2.
    EXPECT_EQ(5, renderer->GetMaterialCount());
    const std::vector<uint32_t> subsets(renderer->GetSubsetIndices().begin(), renderer->GetSubsetIndices().end());
    // Slots other than the one set carry their own position, so new slots 2 and 3 read 2 and 3,
    // while slot 4 holds the subset 2 that was asked for.
    EXPECT_EQ(std::vector<uint32_t>({ 0, 1, 2, 3, 2 }), subsets);
    DestroyObjectImmediate(&go);
}

// A mesh whose data scripts may not touch: every accessor logs its own message with the mesh's
// name, getters give empty arrays and setters and methods change nothing.
TEST_F(RenderingBindings, AnUnreadableMeshRefusesScriptAccessByName)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, mesh);
    mesh->Reset();
    mesh->SetName("Locked");
    const Vector3f positions[3] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
    // The vertices go in before the mesh is locked, so there is data that a refused setter could
    // have changed.
    mesh->SetVertices(positions, 3);
    mesh->SetIsReadable(false);
    MonoObject* wrapper = ScriptingObjectOfObject(mesh);
    MonoClass* klass = mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", "Mesh");
    ASSERT_NE(nullptr, klass);
    // Each getter is paired with its own message. The wording isn't derived from the method name:
    // get_colors32 reports colors.
    const struct { const char* getter; const char* message; } getters[] = {
        { "get_vertices", "Not allowed to access vertices on mesh 'Locked'" },
        { "get_normals", "Not allowed to access normals on mesh 'Locked'" },
        { "get_uv2", "Not allowed to access uv2 on mesh 'Locked'" },
        { "get_colors32", "Not allowed to access colors on mesh 'Locked'" },
        { "get_triangles", "Not allowed to access triangles on mesh 'Locked'" },
    };
    for (const auto& getter : getters)
    {
        LogCapture log;
        MonoMethod* method = mono_class_get_method_from_name(klass, getter.getter, 0);
        ASSERT_NE(nullptr, method) << getter.getter;
        MonoObject* exception = nullptr;
        MonoArray* result = (MonoArray*)mono_runtime_invoke(method, wrapper, nullptr, &exception);
        EXPECT_EQ(nullptr, exception) << getter.getter;
        // Refusal is an empty array, not null and not an exception, so script loops over the
        // result simply run zero times.
        ASSERT_NE(nullptr, result) << getter.getter;
        EXPECT_EQ(0u, mono_array_length(result)) << getter.getter;
        EXPECT_EQ(1, log.Count(getter.message)) << getter.getter;
    }
    // One capture spans both method calls below; it can be shared because their messages differ.
    LogCapture log;
    int submesh = 0;
    void* arguments[] = { &submesh };
    EXPECT_TRUE(InvokeEngineMethod("Mesh", "GetTriangles", 1, wrapper, arguments));
    EXPECT_TRUE(InvokeEngineMethod("Mesh", "RecalculateBounds", 0, wrapper, nullptr));
    EXPECT_EQ(1, log.Count("Not allowed to call GetTriangles() on mesh 'Locked'"));
    EXPECT_EQ(1, log.Count("Not allowed to call RecalculateBounds() on mesh 'Locked'"));
    // A zero-length array makes the check decisive: if the setter went through, the count would no
    // longer be 3.
    MonoArray* none = mono_array_new(mono_domain_get(), mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", "Vector3"), 0);
    void* setArguments[] = { none };
    EXPECT_TRUE(InvokeEngineMethod("Mesh", "set_vertices", 1, wrapper, setArguments));
    EXPECT_EQ(3u, mesh->GetVertexCount()) << "the setter changed nothing";
    DestroySingleObject(mesh);
}

namespace
{
// Finds the native function behind a managed name, so a test can call it without a managed method.
// The full form with namespace, class and method is needed, and an unknown name gives null.
const void* RegisteredFunction(const char* name)
{
    struct Search
    {
        const char* name;
        const void* found;
    } search = { name, nullptr };
    // The lambda captures nothing, which lets it convert to a plain function pointer; the search
    // travels through userData instead. The walk doesn't stop at a match, so if a name occurred
    // twice the last entry would count.
    ForEachRegisteredInternalCall([](const RegisteredInternalCall& call, void* userData) {
        Search* s = static_cast<Search*>(userData);
        if (strcmp(call.name, s->name) == 0)
            s->found = call.function;
    }, &search);
    return search.found;
}
} // namespace

// Registered before the managed block class exists: the block's record is read from its first
// field; null, or a holder without a record, clears the renderer's copy.
TEST_F(RenderingBindings, APropertyBlockIsCopiedAndANullOrEmptyHolderClearsIt)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // The cast from a plain pointer isn't checked, so this type has to agree with the binding's
    // real signature.
    typedef void (*SetPropertyBlock)(MonoObject*, MonoObject*);
    SetPropertyBlock set = (SetPropertyBlock)RegisteredFunction("KestoEngine.Renderer::SetPropertyBlock");
    ASSERT_NE(nullptr, set);
    Kesto::GameObject& go = CreateGameObjectWithComponents("Block Test", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    Renderer* renderer = static_cast<Renderer*>(go.QueryComponentDerivedFrom(Renderer::GetClassIDStatic()));
    ASSERT_NE(nullptr, renderer);
    MonoClass* holderClass = mono_class_from_name(ScriptingTests::GetManagedTestImage(), "KestoEngineTests", "NativeRecordStandIn");
    ASSERT_NE(nullptr, holderClass);
    // Plays the part of the managed block: an object whose m_Ptr field holds the native pointer.
    MonoObject* holder = mono_object_new(mono_domain_get(), holderClass);
    MonoClassField* field = mono_class_get_field_from_name(holderClass, "m_Ptr");
    MaterialPropertyBlock block;
    const float value = 0.5f;
    block.AddProperty(7, &value, 1, 1, 1);
    void* pointer = &block;
    // Mono copies the field's value from the given address, so the address of the pointer is
    // passed and not the pointer itself.
    mono_field_set_value(holder, field, &pointer);

    set(ScriptingObjectOfObject(renderer), holder);
    ASSERT_NE(nullptr, renderer->GetCustomProperties());
    // A different address with the same single property shows that the renderer holds its own
    // block.
    EXPECT_NE(&block, renderer->GetCustomProperties()) << "a copy";
    EXPECT_EQ(1u, renderer->GetCustomProperties()->GetPropertyCount());
    set(ScriptingObjectOfObject(renderer), nullptr);
    EXPECT_EQ(nullptr, renderer->GetCustomProperties()) << "null clears";

    set(ScriptingObjectOfObject(renderer), holder);
    // The line above has just stored a copy again, so the null record is what has to clear it, not
    // the earlier null block.
    pointer = nullptr;
    mono_field_set_value(holder, field, &pointer);
    set(ScriptingObjectOfObject(renderer), holder);
    EXPECT_EQ(nullptr, renderer->GetCustomProperties()) << "a holder without its record clears";
    DestroyObjectImmediate(&go);
}

TEST_F(RenderingBindings, ManagedGLTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // Starts from the base depth, so the depths read at the end reflect what the managed tests
    // did.
    ResetGLMatrixStacks();
    ScriptingTests::RunManagedTestClass("GLTests");
    int depths[3];
    GetGLMatrixStackDepths(depths);
    // A depth of 1 on each of the three stacks means that every push made by the managed class was
    // matched by a pop.
    EXPECT_EQ(1, depths[0]);
    EXPECT_EQ(1, depths[1]);
    EXPECT_EQ(1, depths[2]);
}

// The script's modes reach the device as its primitives; any non-zero boolean counts as true.
TEST_F(RenderingBindings, GLModesAndClearFlagsReachTheDevice)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // Booleans are declared as 32-bit integers here, which lets the test pass values wider than 0
    // and 1.
    typedef void (*Begin)(int);
    typedef void (*Clear)(int32_t, int32_t, const ColorRGBA*, float);
    Begin begin = (Begin)RegisteredFunction("KestoEngine.GL::Begin");
    Clear clear = (Clear)RegisteredFunction("KestoEngine.GL::INTERNAL_CALL_Internal_Clear");
    ASSERT_NE(nullptr, begin);
    ASSERT_NE(nullptr, clear);
    m_Device.ClearCalls();
    // Modes 1, 4, 5 and 7 are expected at the device as primitives 3, 0, 1 and 2, so the numbers
    // are mapped and not passed through.
    for (int mode : { 1, 4, 5, 7 })
        begin(mode);
    EXPECT_EQ(std::vector<std::string>({ "ImmediateBegin 3", "ImmediateBegin 0", "ImmediateBegin 1", "ImmediateBegin 2" }),
        m_Device.CallsStartingWith("ImmediateBegin"));
    const ColorRGBA red(1.0f, 0.0f, 0.0f, 1.0f);
    // The first flag alone is expected as device flags 6 and the second alone as 1. The third call
    // expects 1 again, so 0x10000 is taken as false and 0x10001 as true: a bit that high does not
    // set a flag by itself.
    clear(1, 0, &red, 0.5f);
    clear(0, 1, &red, 1.0f);
    clear(0x10000, 0x10001, &red, 1.0f);
    EXPECT_EQ(std::vector<std::string>({ "Clear 6 1 0 0 1 0.5 0", "Clear 1 1 0 0 1 1 0", "Clear 1 1 0 0 1 1 0" }),
        m_Device.CallsStartingWith("Clear"));
}

namespace
{
// Runs a static method of a managed test class without arguments; false when missing or it threw.
bool InvokeTestMethod(const char* className, const char* method)
{
    // Searches the test assembly, where InvokeEngineMethod searches the engine's. The method must
    // be static and take no arguments.
    MonoClass* klass = mono_class_from_name(ScriptingTests::GetManagedTestImage(), "KestoEngineTests", className);
    MonoMethod* found = klass != nullptr ? mono_class_get_method_from_name(klass, method, 0) : nullptr;
    if (found == nullptr)
        return false;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(found, nullptr, nullptr, &exception);
    return exception == nullptr;
}
} // namespace

TEST_F(RenderingBindings, ManagedGraphicsTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const GraphicsCaps saved = GetGraphicsCaps();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderToTexture = true;
    caps.renderTextureFormatSupported[kRTFormatARGB32] = true;
    caps.maxRenderTextureSize = 4096;
    caps.npotRenderTextureSupport = 2;
    m_Device.ClearCalls();
    // A baseline, because the device's counter keeps running across tests.
    const int callsBefore = m_Device.GetFrameStats().counters.calls;
    ScriptingTests::RunManagedTestClass("GraphicsTests");
    // The whole managed class may add exactly one counted draw, so a new counted draw in
    // GraphicsTests means changing this number too.
    EXPECT_EQ(callsBefore + 1, m_Device.GetFrameStats().counters.calls) << "the single-instance procedural draw counts";
    // Unbinds any texture the managed tests left active before the capabilities that allowed it
    // are restored.
    RenderTexture::SetActive(nullptr);
    GetGraphicsCaps() = saved;
}

// A queued draw keeps the block as it was when queued; the camera's queue holds both draws
// with their layers, shadow flags and a material ID of 0 for no material.
TEST_F(RenderingBindings, AQueuedMeshDrawCopiesItsPropertyBlock)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    Kesto::GameObject& go = CreateGameObjectWithComponents("Queue Camera", "Transform", "Camera", nullptr);
    Camera* camera = static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    ASSERT_NE(nullptr, camera);
    // The managed method queues the draws; their contents are then read natively from this
    // camera's own queue.
    ASSERT_TRUE(InvokeTestMethod("GraphicsTests", "QueueADrawOnTheQueueCamera"));
    IntermediateRenderers& queue = camera->GetIntermediateRenderers();
    ASSERT_EQ(2u, queue.size());
    ASSERT_NE(nullptr, queue[0]);
    EXPECT_EQ(5, queue[0]->GetLayer());
    EXPECT_EQ(0, queue[0]->GetMaterial(0).GetInstanceID());
    const MaterialPropertyBlock* copied = queue[0]->GetCustomProperties();
    ASSERT_NE(nullptr, copied);
    // The method goes on adding to its block after queueing, so a count of 1 proves that the draw
    // took a copy at that time.
    ASSERT_EQ(1u, copied->GetPropertyCount()) << "the adds after queueing are not in the draw";
    EXPECT_EQ(11, copied->GetProperties()[0].nameIndex);
    // Reads the value through the property's own entry, which ties name index 11 to 0.25 and not
    // just to a matching count.
    EXPECT_EQ(0.25f, copied->GetValues(copied->GetProperties()[0])[0]);
    EXPECT_EQ(6, queue[1]->GetLayer());
    // The second draw is the counterpart without a block or shadows, so neither setting may leak
    // over from the first.
    EXPECT_EQ(nullptr, queue[1]->GetCustomProperties());
    EXPECT_FALSE(queue[1]->GetCastShadows());
    DestroyObjectImmediate(&go);
}

TEST_F(RenderingBindings, ManagedQualityAndRenderSettingsTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // The managed properties act on the objects in the manager slots, so the test puts its own
    // there and restores the earlier ones at the end.
    Object* previous = GetManagerByIndex(kQualitySettings);
    QualitySettings* quality = static_cast<QualitySettings*>(
        Object::CreateByClassID(QualitySettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    ASSERT_NE(nullptr, quality);
    m_Made.push_back(quality->GetInstanceID());
    // Replaces whatever levels the new object came with by six defaults, numbered 0 to 5, so the
    // managed test starts from a fixed list.
    quality->GetLevelsForEditing().clear();
    for (int i = 0; i < 6; ++i)
        quality->GetLevelsForEditing().push_back(QualitySettings::MakeDefaultLevel(i));
    quality->SetCurrentLevel(0, false);
    SetManagerByIndex(kQualitySettings, quality);
    Object* previousSettings = GetManagerByIndex(kRenderSettings);
    Object* settings = Object::CreateByClassID(RenderSettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    ASSERT_NE(nullptr, settings);
    m_Made.push_back(settings->GetInstanceID());
    settings->Reset();
    SetManagerByIndex(kRenderSettings, settings);
    // Held by the device and not by the settings object, so swapping the manager back would not
    // undo a change to it.
    const int framesBefore = m_Device.GetMaxBufferedFrames();
    ScriptingTests::RunManagedTestClass("QualitySettingsTests");
    ScriptingTests::RunManagedTestClass("RenderSettingsTests");
    m_Device.SetMaxBufferedFrames(framesBefore);
    // Both slots are restored before the fixture ends, so they don't keep pointing at objects made
    // for this test.
    SetManagerByIndex(kQualitySettings, previous);
    SetManagerByIndex(kRenderSettings, previousSettings);
}

TEST_F(RenderingBindings, ManagedLODGroupLineTrailAndProjectorTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("LODGroupTests");
    ScriptingTests::RunManagedTestClass("LineTrailProjectorTests");
}

// A script's colour becomes bytes: each channel clamped to 0..1, times 255, plus a half.
TEST_F(RenderingBindings, LineColoursAreStoredClampedAndRounded)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    typedef void (*SetColors)(MonoObject*, const ColorRGBA*, const ColorRGBA*);
    SetColors set = (SetColors)RegisteredFunction("KestoEngine.LineRenderer::INTERNAL_CALL_SetColors");
    ASSERT_NE(nullptr, set);
    Kesto::GameObject& go = CreateGameObjectWithComponents("Line Colours", "Transform", "LineRenderer", nullptr);
    LineRenderer* line = static_cast<LineRenderer*>(go.QueryComponentExactClass(LineRenderer::GetClassIDStatic()));
    ASSERT_NE(nullptr, line);
    // Start red 1.5 clamps to 1 and gives 255.5, stored as 255. Green -0.2 clamps to 0 and gives
    // 0.5, stored as 0. Blue 0.5 gives 127.5 + 0.5 = 128. End blue 0.25 gives 63.75 + 0.5 = 64.25,
    // stored as 64.
    const ColorRGBA start(1.5f, -0.2f, 0.5f, 1.0f), end(0.0f, 1.0f, 0.25f, 0.0f);
    set(ScriptingObjectOfObject(line), &start, &end);
    const ColorRGBA32 stored = line->GetParameters().startColor;
    EXPECT_EQ(255, stored.r);
    EXPECT_EQ(0, stored.g);
    EXPECT_EQ(128, stored.b);
    EXPECT_EQ(255, stored.a);
    EXPECT_EQ(64, line->GetParameters().endColor.b);
    DestroyObjectImmediate(&go);
}

// The managed LOD element is a height and a renderer array reference: 16 bytes on this runtime.
TEST_F(RenderingBindings, TheLODElementLayoutIsReadFromTheRuntime)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const ScriptingLODLayout layout = GetScriptingLODLayout();
    // The float takes bytes 0 to 3, and the 8-byte reference is aligned to offset 8, which gives
    // 16 in total. Native code that walks the managed array depends on these offsets.
    EXPECT_EQ(16u, layout.size);
    EXPECT_EQ(0u, layout.heightOffset);
    EXPECT_EQ(sizeof(void*), layout.renderersOffset);
}

TEST_F(RenderingBindings, ManagedLightProbeLightmapAndGeometryTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    Object* previous = GetManagerByIndex(kLightmapSettings);
    LightmapSettings* settings = static_cast<LightmapSettings*>(
        Object::CreateByClassID(LightmapSettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    ASSERT_NE(nullptr, settings);
    m_Made.push_back(settings->GetInstanceID());
    settings->Reset();
    LightProbes* probes = static_cast<LightProbes*>(
        Object::CreateByClassID(LightProbes::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, probes);
    m_Made.push_back(probes->GetInstanceID());
    // Two positions and two coefficient sets: the lists run in parallel, so their lengths have to
    // agree.
    probes->GetPositionsForWriting().push_back(Vector3f(0, 0, 0));
    probes->GetPositionsForWriting().push_back(Vector3f(1, 0, 0));
    probes->GetCoefficientsForWriting().resize(2);
    // Fills 2 probes of 27 coefficients with their running number, so any mix-up is visible: i =
    // 30 lands in probe 1 at coefficient 3 with the value 30.
    for (int i = 0; i < 54; ++i)
        probes->GetCoefficientsForWriting()[size_t(i / 27)].sh[i % 27] = float(i);
    settings->SetLightProbes(probes);
    SetManagerByIndex(kLightmapSettings, settings);
    ScriptingTests::RunManagedTestClass("LightProbesTests");
    ScriptingTests::RunManagedTestClass("GeometryUtilityTests");
    // Restores the slot so later tests don't read these probes.
    SetManagerByIndex(kLightmapSettings, previous);
}

TEST_F(RenderingBindings, ManagedGUIElementAndTextMeshTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("GUIElementTests");
}

TEST_F(RenderingBindings, ManagedFontTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("FontTests");
}

// A dynamic font has every code from the space on, whatever its file holds.
TEST_F(RenderingBindings, ADynamicFontHasEveryCharacterFromTheSpaceOn)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    typedef MonoBoolean (*HasCharacter)(MonoObject*, uint16_t);
    HasCharacter has = (HasCharacter)RegisteredFunction("KestoEngine.Font::HasCharacter");
    ASSERT_NE(nullptr, has);
    Font* font = static_cast<Font*>(Object::CreateByClassID(Font::GetClassIDStatic(), 0, kMemFont, kRegisterNow));
    ASSERT_NE(nullptr, font);
    font->Reset();
    // The conversion mode is what marks the font as dynamic; no font data is loaded here, so the
    // answers can't come from a character list.
    font->m_ConvertCase = Font::kDynamicFont;
    MonoObject* wrapper = ScriptingObjectOfObject(font);
    EXPECT_TRUE(has(wrapper, 'A'));
    EXPECT_TRUE(has(wrapper, 32));
    // A code far outside Latin text, accepted like the rest.
    EXPECT_TRUE(has(wrapper, 0x4E2D));
    // 31 is the last code below the space, so together with 32 above it pins the boundary exactly.
    EXPECT_FALSE(has(wrapper, 31));
    DestroySingleObject(font);
}

// The immediate draws read the last pass by its shader's instance ID: a shader destroyed since
// the pass was set reads as no pass.
TEST_F(RenderingBindings, AnImmediateDrawAfterThePassShaderWasDestroyedLogsAndDrawsNothing)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    typedef void (*DrawNow)(MonoObject*, const Matrix4x4f*, int);
    DrawNow draw = (DrawNow)RegisteredFunction("KestoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2");
    ASSERT_NE(nullptr, draw);
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, mesh);
    mesh->Reset();
    const Vector3f positions[3] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
    mesh->SetVertices(positions, 3);
    Shader* shader = NewShader();
    const ChannelAssigns channels = VertexAndUV();
    // Records the pass directly, without a material, so the test controls which shader the pass
    // belongs to.
    RecordLastMaterialPass(shader, &channels);
    {
        // The inner scope ends this capture before the second draw, so the two message counts stay
        // separate.
        LogCapture log;
        m_Device.ClearCalls();
        draw(ScriptingObjectOfObject(mesh), &Matrix4x4f::identity, -1);
        EXPECT_EQ(0, log.Count("DrawMesh requires material.SetPass before!")) << "the pass is there";
        // A world matrix call is taken as the sign that the draw went ahead; the second half uses
        // its absence to show the opposite.
        EXPECT_GT(m_Device.CountCalls("SetWorldMatrix"), 0) << "drawn under its matrix";
    }
    // The recorded ID now leads to no object, though nobody reset the pass.
    DestroySingleObject(shader);
    LogCapture log;
    m_Device.ClearCalls();
    draw(ScriptingObjectOfObject(mesh), &Matrix4x4f::identity, -1);
    EXPECT_EQ(1, log.Count("DrawMesh requires material.SetPass before!"));
    EXPECT_EQ(0, m_Device.CountCalls("SetWorldMatrix")) << "nothing drawn";
    DestroySingleObject(mesh);
}

// Elements on the ignore-raycast layer never answer the layer's hit test.
TEST_F(RenderingBindings, TheGUILayerHitTestSkipsTheIgnoreRaycastLayer)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    typedef MonoObject* (*HitTest)(MonoObject*, const Vector3f*);
    HitTest hit = (HitTest)RegisteredFunction("KestoEngine.GUILayer::INTERNAL_CALL_HitTest");
    ASSERT_NE(nullptr, hit);
    Kesto::GameObject& cameraObject = CreateGameObjectWithComponents("GUI Camera", "Transform", "Camera", "GUILayer", nullptr);
    Kesto::GameObject& elementObject = CreateGameObjectWithComponents("GUI Box", "Transform", "GUITexture", nullptr);
    GUILayer* layer = static_cast<GUILayer*>(cameraObject.QueryComponentExactClass(GUILayer::GetClassIDStatic()));
    GUITexture* texture = static_cast<GUITexture*>(elementObject.QueryComponentExactClass(GUITexture::GetClassIDStatic()));
    ASSERT_NE(nullptr, layer);
    ASSERT_NE(nullptr, texture);
    // Spans -1000 to 3000 in both directions, far beyond the 480 x 320 window, so the point (100,
    // 100) lies inside wherever the element is anchored on screen.
    texture->GetPixelInset() = Rectf(-1000.0f, -1000.0f, 4000.0f, 4000.0f);
    ASSERT_NE(nullptr, GetGUIElementRegistry());
    // New elements wait in the registry's pending list; without this step the hit test could miss
    // the one just made.
    GetGUIElementRegistry()->ApplyPendingChanges();
    const Vector3f point(100.0f, 100.0f, 0.0f);
    // Pointers can be compared because asking for the texture's managed object twice gives the
    // same wrapper.
    EXPECT_EQ(ScriptingObjectOfObject(texture), hit(ScriptingObjectOfObject(layer), &point));
    // Layer 2 is the ignore-raycast layer. The element, its area and the point stay the same, so
    // the change from a hit to null comes from the layer alone.
    elementObject.SetLayer(2);
    EXPECT_EQ(nullptr, hit(ScriptingObjectOfObject(layer), &point));
    DestroyObjectImmediate(&elementObject);
    DestroyObjectImmediate(&cameraObject);
}
