/*
 * Checks the graphics device base class, its statistics, frame scope, resource lists and
 * capability flags, plus the free functions that create and install a device. Most tests use a
 * recording device that logs the calls it gets; they clear the log, act, and compare the strings
 * that follow. The current device, the service hooks, the capabilities and the active colour space
 * are global, so a test that changes them has to put them back before the next one runs. The
 * fixture does part of this in its teardown, and the plain tests do it by hand. Hooks are lambdas
 * without captures, which is why the values they read or write are static.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceFrameScope.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"

namespace
{
    // Converts the log to standard strings so that a whole call sequence can be compared with one
    // vector. The comparison is exact: an extra call, a missing call or a changed order fails it.
    std::vector<std::string> Calls(const RecordingGfxDevice& device)
    {
        std::vector<std::string> calls;
        for (const EngineString& call : device.GetCalls())
            calls.push_back(ToStdString(call));
        return calls;
    }

    class GfxDeviceBaseTest : public ::testing::Test
    {
    protected:
        void SetUp() override { SetGfxDevice(&m_Device); }
        void TearDown() override
        {
            // Runs before the fixture's members are destroyed, so the global device pointer is
            // cleared while m_Device still exists. The two resets undo any hooks or capability
            // values a test has set.
            SetGfxDevice(nullptr);
            ResetGfxDeviceServices();
            ResetGraphicsCaps();
        }
        RecordingGfxDevice m_Device { 32, 16 };
    };

    // A device with 0..1 clip depth, for the projection conversion.
    class DirectClipDevice : public RecordingGfxDevice
    {
    public:
        // This flag is what makes GetGPUProjectionMatrix convert the matrix; the recording device
        // leaves it alone, and there the matrix passes through unchanged.
        DirectClipDevice() { m_UsesOpenGLTextureCoords = false; }
    };
}

TEST_F(GfxDeviceBaseTest, ConstructionGivesTheBaseDefaults)
{
    EXPECT_EQ(kFogUnknown, m_Device.GetFogParams().mode);
    const GfxFrameStats& stats = m_Device.GetFrameStats();
    const int further[8] = { stats.screenWidth, stats.screenHeight, stats.screenBytes, stats.renderTextureBytes,
        stats.textureBytes, stats.usedTextureCount, stats.maxStaticBatchIndices, stats.reserved };
    const int expected[8] = { 64, 64, 4, 4, 4, 0, 49152, 0 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], further[i]) << "further field " << i;
    EXPECT_EQ(0, stats.counters.calls);
    EXPECT_FALSE(m_Device.IsInsideFrame());
    // Compares addresses, not contents: until something else is set, every stage refers to the one
    // default table inside the device.
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        EXPECT_EQ(&m_Device.GetDefaultBuiltinParamIndices(), m_Device.GetBuiltinParamIndices(stage));
    for (const BuiltinShaderParamIndices::MatrixParamData& m : m_Device.GetDefaultBuiltinParamIndices().mat)
    {
        EXPECT_EQ(-1, m.gpuIndex);
        EXPECT_EQ(0, m.rows + m.cols);
    }
    EXPECT_EQ(-1, m_Device.GetDefaultBuiltinParamIndices().vec[0].gpuIndex);
    // The list is a ring closed by its head element, so an empty list is a head whose next element
    // is itself.
    ListElement& list = m_Device.GetVBOList();
    EXPECT_EQ(&list, list.GetNext()) << "an empty vertex-buffer list";

    BuiltinShaderParamValues& values = m_Device.GetBuiltinParamValues();
    // Only the x component is checked: 1 for lights 0 to 3 and 0 for lights 4 to 7.
    for (int light = 0; light < 8; ++light)
        EXPECT_EQ(light < 4 ? 1.0f : 0.0f, values.GetVector(kShaderVecLightPosition0 + light).x) << light;
    EXPECT_EQ(0.0f, values.GetVector(0).x);
    EXPECT_EQ(0.0f, values.GetMatrix(3).m[0]);
    EXPECT_EQ(kDepthFormatNone, m_Device.GetFramebufferDepthFormat());
}

TEST_F(GfxDeviceBaseTest, TransformsStatesAndRenderTargetsFollowTheirBaseRules)
{
    // The translation sits in elements 12 to 14, and those are the 5 6 7 that the recorded matrix
    // call shows.
    float matrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1 };
    m_Device.ClearCalls();
    // Both transform flags go in as one combined value. The matrix has to be recorded first and
    // the normalization mode derived from the flags second.
    m_Device.SetWorldMatrixAndType(matrix, kTransformNonUniformScale | kTransformOddNegativeScale);
    EXPECT_EQ((std::vector<std::string> { "SetWorldMatrix 5 6 7", "SetNormalizationMode 2 1" }), Calls(m_Device));

    // The inverse scale lands in w of the instance vector, while x, y and z stay zero.
    m_Device.SetInverseScale(0.25f);
    const BuiltinShaderVector& scale = m_Device.GetBuiltinParamValues().GetInstanceVector();
    EXPECT_EQ(0.0f, scale.x + scale.y + scale.z);
    EXPECT_EQ(0.25f, scale.w);

    // Equal descriptions share one object; the padding byte does not tell them apart.
    GfxStencilState a, b;
    // State objects are compared by pointer, so this passes only if the second request finds the
    // object made by the first.
    EXPECT_EQ(m_Device.CreateStencilState(a), m_Device.CreateStencilState(b));
    GfxBlendState blend;
    blend.dstBlend = kBlendOneMinusSrcAlpha;
    EXPECT_NE(m_Device.CreateBlendState(GfxBlendState()), m_Device.CreateBlendState(blend));
    EXPECT_EQ(m_Device.CreateBlendState(blend), m_Device.CreateBlendState(blend));
    EXPECT_EQ(15u, GfxBlendState().renderTargetWriteMask);

    // The limit is inclusive and applies to width and height separately: 128 by 128 fits, but 129
    // in either direction is refused even when the other side is small.
    GetGraphicsCaps().maxRenderTextureSize = 128;
    EXPECT_TRUE(m_Device.IsRenderTargetSizeSupported(128, 128));
    EXPECT_FALSE(m_Device.IsRenderTargetSizeSupported(129, 16));
    EXPECT_FALSE(m_Device.IsRenderTargetSizeSupported(16, 129));

    m_Device.ClearCalls();
    m_Device.SetRenderTargetsWithFlags(1, nullptr, nullptr, 3, 0xFF);
    EXPECT_EQ((std::vector<std::string> { "SetRenderTargets 1 3" }), Calls(m_Device)) << "the flags are dropped";
}

TEST_F(GfxDeviceBaseTest, ImmediateTexCoordOfAnInvalidUnitIsRefused)
{
    // Unit 3 is set before the log capture starts. The value 9 is used only with the refused units
    // 8 and -1, so finding it in any of the units 0 to 7 would mean a bad index had written into
    // the array.
    m_Device.ImmediateTexCoord(3, 1.0f, 2.0f, 3.0f);
    LogCapture log;
    m_Device.ImmediateTexCoord(8, 9.0f, 9.0f, 9.0f);
    m_Device.ImmediateTexCoord(-1, 9.0f, 9.0f, 9.0f);
    EXPECT_EQ(2, log.Count("Invalid unit for texcoord"));
    EXPECT_EQ(2.0f, m_Device.GetImmediateTexCoord(3)[1]);
    for (int unit = 0; unit < 8; ++unit)
        EXPECT_NE(9.0f, m_Device.GetImmediateTexCoord(unit)[0]) << unit;
}

TEST_F(GfxDeviceBaseTest, SavedStatisticsComeBackAndResetKeepsTheFurtherFields)
{
    // A reference to the device's live statistics, so the save, reset and restore calls below show
    // up through it.
    GfxFrameStats& stats = m_Device.GetFrameStats();
    stats.counters.calls = 5;
    // This is 2 to the power 32, whose low 32 bits are all zero. A copy that kept only 32 bits
    // would bring back 0.
    stats.counters.drawTicks = 0x100000000ull;
    stats.counters.unused[3] = 9;
    stats.frameTime = 2.5f;
    stats.extra = 3;
    m_Device.SaveDrawStats();
    m_Device.ResetFrameStats();
    EXPECT_EQ(0, stats.counters.calls);
    EXPECT_EQ(0u, stats.counters.drawTicks);
    EXPECT_EQ(0, stats.counters.unused[3]) << "all 24 counter words";
    EXPECT_EQ(2.5f, stats.frameTime) << "reset zeroes the counters only";
    // The reset leaves these two fields alone, so they are cleared by hand; otherwise their old
    // values would pass the checks below without any restore.
    stats.frameTime = 0.0f;
    stats.extra = 0;
    m_Device.RestoreDrawStats();
    EXPECT_EQ(5, stats.counters.calls);
    EXPECT_EQ(0x100000000ull, stats.counters.drawTicks) << "the 64-bit tick sum survives whole";
    EXPECT_EQ(9, stats.counters.unused[3]);
    EXPECT_EQ(2.5f, stats.frameTime);
    EXPECT_EQ(3, stats.extra);
    EXPECT_EQ(49152, stats.maxStaticBatchIndices);

    // Timing: the services' clock gives the start and the elapsed time.
    static double s_Now = 10.0;
    // The clock hook returns s_Now, so moving it from 10.0 to 10.5 between begin and end must give
    // a frame time of 0.5.
    GfxDeviceServices services = {};
    services.getTimeSinceStartup = [] { return s_Now; };
    SetGfxDeviceServices(services);
    stats.frameTime = 0.0f;
    m_Device.BeginFrameStats();
    EXPECT_TRUE(stats.timingOn);
    EXPECT_EQ(10.0, stats.frameStartTime);
    s_Now = 10.5;
    m_Device.EndFrameStats();
    EXPECT_FALSE(stats.timingOn);
    EXPECT_FLOAT_EQ(0.5f, stats.frameTime);

    // One call counts as one batch; its arguments are triangles, vertices and meshes, in that
    // order.
    m_Device.AddBatchingStats(12, 30, 4);
    EXPECT_EQ(1, stats.counters.batches);
    EXPECT_EQ(12, stats.counters.batchedTriangles);
    EXPECT_EQ(30, stats.counters.batchedVertices);
    EXPECT_EQ(4, stats.counters.batchedMeshes);
}

// A scope opens a frame only when none is open, and its destructor closes only a frame the scope
// opened. A nested scope therefore cannot end the outer frame early.
TEST_F(GfxDeviceBaseTest, FrameScopeBeginsAndEndsOnlyAFrameOfItsOwn)
{
    m_Device.ClearCalls();
    {
        // The inner braces matter: the destructor has to run, and record EndFrame, before the log
        // is compared.
        GfxDeviceFrameScope scope;
        EXPECT_TRUE(scope.IsValid());
        EXPECT_TRUE(m_Device.IsInsideFrame());
    }
    EXPECT_EQ((std::vector<std::string> { "BeginFrame", "EndFrame" }), Calls(m_Device));

    m_Device.BeginFrame();
    // The device is marked invalid while a frame is already open. The scope below still reports
    // valid and records no call, because it relies on the open frame.
    m_Device.SetValidState(false);
    m_Device.ClearCalls();
    {
        GfxDeviceFrameScope scope;
        EXPECT_TRUE(scope.IsValid()) << "inside the player's frame the scope asks nothing";
    }
    EXPECT_TRUE(Calls(m_Device).empty());
    // Closes the outer frame, so the next scope has to begin its own and then sees the invalid
    // device.
    m_Device.EndFrame();
    {
        GfxDeviceFrameScope scope;
        EXPECT_FALSE(scope.IsValid()) << "the frame it began found the device lost";
    }
}

TEST_F(GfxDeviceBaseTest, ConversionsForTheScriptBindings)
{
    // Covers both sides of each boundary: zero or fewer bits give format 0, 1 to 16 give 1, and 17
    // or more give 2.
    const struct { int bits, format; } depths[] = { { -3, 0 }, { 0, 0 }, { 1, 1 }, { 16, 1 }, { 17, 2 }, { 24, 2 }, { 32, 2 } };
    for (const auto& c : depths)
        EXPECT_EQ(c.format, DepthFormatFromBits(c.bits)) << c.bits;

    float projection[16];
    // Sixteen different values, so an element that is moved or swapped is noticed.
    for (int i = 0; i < 16; ++i)
        projection[i] = float(i + 1);
    float result[16];
    for (bool intoTexture : { false, true })
    {
        GetGPUProjectionMatrix(projection, intoTexture, result);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(projection[i], result[i]) << "OpenGL clip conventions: unchanged";
    }

    // Each column is converted by itself. Column 0 goes in as 1, 2, 3, 4 and comes out as 1, -2,
    // 3.5, 4, since 3 * 0.5 + 4 * 0.5 is 3.5. These halves are exact in floating point, so plain
    // equality works.
    DirectClipDevice direct;
    SetGfxDevice(&direct);
    GetGPUProjectionMatrix(projection, true, result);
    for (int column = 0; column < 4; ++column)
    {
        const float* in = projection + column * 4;
        const float* out = result + column * 4;
        EXPECT_EQ(in[0], out[0]);
        EXPECT_EQ(-in[1], out[1]) << "second row negated into a texture";
        EXPECT_EQ(in[2] * 0.5f + in[3] * 0.5f, out[2]) << "depth -w..w becomes 0..w";
        EXPECT_EQ(in[3], out[3]);
    }
    // When not rendering into a texture, the second row keeps its sign.
    GetGPUProjectionMatrix(projection, false, result);
    EXPECT_EQ(projection[1], result[1]);
    // The local device is about to go out of scope, so the fixture's device is made current again
    // first.
    SetGfxDevice(&m_Device);
}

TEST_F(GfxDeviceBaseTest, ReloadDeviceResourcesRunsTexturesShadersThenRenderTextures)
{
    static std::string s_Order;
    s_Order.clear();
    GfxDeviceServices services = {};
    // Each argument becomes one letter, or a dash when false, so "uU-" means unload and upload
    // without force.
    services.reloadAllTextures = [](bool unload, bool upload, bool force) {
        s_Order += std::string("textures(") + (unload ? "u" : "-") + (upload ? "U" : "-") + (force ? "f" : "-") + ") ";
    };
    services.rebuildAllShaderPrograms = [] { s_Order += "shaders "; };
    services.releaseAllRenderTextures = [] { s_Order += "rendertextures "; };
    SetGfxDeviceServices(services);
    // Bit 4 selects textures, bit 2 shaders and bit 1 render textures. The order of work is fixed
    // whatever the flags: 5, which is 4 + 1, skips the shaders but still does textures before
    // render textures.
    const struct { int flags; const char* order; } cases[] = {
        { 7, "textures(uU-) shaders rendertextures " },
        { 1, "rendertextures " },
        { 2, "shaders " },
        { 5, "textures(uU-) rendertextures " },
        { 0, "" },
    };
    for (const auto& c : cases)
    {
        s_Order.clear();
        ReloadDeviceResources(c.flags);
        EXPECT_EQ(c.order, s_Order) << c.flags;
    }
}

TEST_F(GfxDeviceBaseTest, VertexBuffersAreListedWhileTheyLive)
{
    // New buffers join at the end, so walking from the head gives creation order.
    VBO* first = m_Device.CreateVBO();
    VBO* second = m_Device.CreateVBO();
    ListElement& list = m_Device.GetVBOList();
    EXPECT_EQ(first, list.GetNext());
    EXPECT_EQ(second, list.GetNext()->GetNext());
    // Deleting a buffer unlinks it and joins its neighbours: the second buffer becomes the first
    // entry, and its next element is the head again.
    m_Device.DeleteVBO(first);
    EXPECT_EQ(second, list.GetNext());
    EXPECT_EQ(&list, second->GetNext());
    m_Device.DeleteVBO(second);
    EXPECT_EQ(&list, list.GetNext());
}

TEST_F(GfxDeviceBaseTest, NativeTexturesGoIntoTheTextureIDMap)
{
    const TextureID id = m_Device.CreateTextureID();
    EXPECT_EQ(id + 1, m_Device.CreateTextureID()) << "ids count up by one";
    // Only a lower bound, because the counter is shared by the process and earlier tests may have
    // taken ids.
    EXPECT_GT(id, 10u);
    m_Device.RegisterNativeTexture(id, 77);
    uintptr_t name = 0;
    ASSERT_TRUE(GetTextureIDMap().find(id, name));
    EXPECT_EQ(77u, name);
    m_Device.RegisterNativeTexture(id, 78);
    ASSERT_TRUE(GetTextureIDMap().find(id, name));
    EXPECT_EQ(78u, name) << "an existing pair is replaced";
    // Returns false when the key is already present, whereas registering a texture again
    // overwrites its name.
    EXPECT_FALSE(GetTextureIDMap().insert_new(id, 79));
    GetTextureIDMap().erase(id);
    EXPECT_FALSE(GetTextureIDMap().find(id, name));
    EXPECT_FALSE(GetTextureIDMap().find(0xFFFFFFFFu, name)) << "the empty key is never a texture";
    // The map keeps two key values for itself, so a texture stored under one of them cannot be
    // found afterwards.
    GetTextureIDMap().insert(0xFFFFFFFEu, 5);
    EXPECT_FALSE(GetTextureIDMap().find(0xFFFFFFFEu, name)) << "nor the deleted key";
    EXPECT_EQ(42u, m_Device.NativeTextureToName(42));
    const uint32_t buffer = m_Device.CreateComputeBufferID();
    EXPECT_EQ(buffer + 1, m_Device.CreateComputeBufferID());
}

TEST(GpuMemory, ADuplicateKeyAddsNothingAndUnregisteringSubtractsTheRecordedSize)
{
    // The total is shared by the process, so the checks measure changes from this starting value.
    const size_t before = GetRegisteredGpuMemory();
    const uintptr_t key = 0xC0000000u | 1234u;
    LogCapture log;
    RegisterGpuMemory(key, 4096, nullptr, "a.cpp", 1);
    EXPECT_EQ(before + 4096, GetRegisteredGpuMemory());
    // The size differs from the first on purpose. Adding or replacing would change the total, and
    // the later unregister has to take off the recorded 4096, not 100.
    RegisterGpuMemory(key, 100, nullptr, "b.cpp", 2);
    EXPECT_EQ(1, log.Count("already registered"));
    EXPECT_EQ(before + 4096, GetRegisteredGpuMemory()) << "the first record stays and nothing is added";
    UnregisterGpuMemory(key, "c.cpp", 3);
    EXPECT_EQ(before, GetRegisteredGpuMemory());
    // The key is already gone. Subtracting its size a second time would push the total below the
    // starting value.
    UnregisterGpuMemory(key, "c.cpp", 4);
    UnregisterGpuMemory(0, "c.cpp", 5);
    EXPECT_EQ(before, GetRegisteredGpuMemory()) << "unknown keys and 0 change nothing";
}

TEST(GfxDeviceIDs, TheFirstTextureIDOfAProcessIs11AndTheFirstComputeBufferID1)
{
    // A fresh process: the counters are process-wide.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test binary again for the child, so its counters start
    // untouched. A failed expectation in the child would not reach the parent, so the result
    // travels as the exit code. The last id, 13, shows that AllocateTextureIDFromCounter continues
    // the device's texture sequence, while compute buffers count separately from 1.
    EXPECT_EXIT({
        RecordingGfxDevice device;
        const bool ok = device.CreateTextureID() == 11 && device.CreateTextureID() == 12 &&
            device.CreateComputeBufferID() == 1 && AllocateTextureIDFromCounter() == 13;
        _exit(ok ? 0 : 1);
    }, ::testing::ExitedWithCode(0), "");
}

TEST(CreateGfxDevice, InstallsThePlatformDeviceCompletesTheCapsAndAppliesTheColourSpace)
{
    static RecordingGfxDevice* s_Made = nullptr;
    static int s_ColorSpace = -1;
    GfxDeviceServices services = {};
    services.getPlayerSettingsColorSpace = [] { return s_ColorSpace; };
    // Enough for the advanced rendering check, which fails below 450.
    services.getPhysicalMemoryMB = [] { return 512; };
    SetGfxDeviceServices(services);

    // No context of a known API: no device.
    SetPlatformGfxDeviceFactory([]() -> GfxDevice* { return nullptr; });
    // When the factory returns null, creation reports failure and no device is installed.
    EXPECT_FALSE(CreateGfxDevice());
    EXPECT_FALSE(HasGfxDevice());

    // The factory fills in the raw capabilities but not hasAdvancedRendering. Finding that flag
    // set afterwards shows that CreateGfxDevice derived it after calling the factory.
    SetPlatformGfxDeviceFactory([]() -> GfxDevice* {
        s_Made = new RecordingGfxDevice();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.shaderCaps = 30;
        caps.hasRenderToTexture = caps.hasStencilInDepthTexture = caps.hasTwoSidedStencil = true;
        caps.renderTextureFormatSupported[kRTFormatDepth] = true;
        return s_Made;
    });
    // Linear, setting 1, takes effect only with sRGB support and otherwise falls back to gamma.
    // Setting 0 gives gamma, and -1 leaves the colour space uninitialized.
    const struct { bool sRGB; int settings; int active; } cases[] = {
        { false, 1, kGammaColorSpace }, { true, 1, kLinearColorSpace }, { true, 0, kGammaColorSpace },
        { true, -1, kColorSpaceUninitialized },
    };
    for (const auto& c : cases)
    {
        // Without this, the last case would start with the gamma value left by the one before it.
        SetActiveColorSpace(kColorSpaceUninitialized);
        GetGraphicsCaps().hasSRGB = c.sRGB;
        s_ColorSpace = c.settings;
        ASSERT_TRUE(CreateGfxDevice());
        EXPECT_EQ(s_Made, &GetGfxDevice());
        EXPECT_EQ(s_Made, &GetRealGfxDevice());
        EXPECT_EQ(s_Made, GetCurrentGfxDevice());
        EXPECT_TRUE(GetGraphicsCaps().hasAdvancedRendering);
        EXPECT_EQ(c.active, GetActiveColorSpace()) << c.sRGB << " " << c.settings;
        // The test owns the device, so it is uninstalled before being deleted; the global pointer
        // would otherwise refer to freed memory.
        SetGfxDevice(nullptr);
        delete s_Made;
    }
    SetPlatformGfxDeviceFactory(nullptr);
    SetActiveColorSpace(kColorSpaceUninitialized);
    ResetGfxDeviceServices();
    ResetGraphicsCaps();
}

TEST(GraphicsCaps, ComputeDerivedCapsNeedsEveryCapabilityAndEnoughMemory)
{
    static int s_Memory = 0;
    GfxDeviceServices services = {};
    services.getPhysicalMemoryMB = [] { return s_Memory; };
    SetGfxDeviceServices(services);
    // The first two rows pass; each later row changes one input to a failing value, so a failure
    // points at one condition. Memory of 0 means unknown and does not count against the device,
    // and the limit is inclusive: 450 passes, 449 does not.
    const struct { const char* name; int shader; bool rt, depth, stencilDepth, twoSided; int memory; bool advanced; } cases[] = {
        { "all, memory unknown", 30, true, true, true, true, 0, true },
        { "all, 450 MB", 30, true, true, true, true, 450, true },
        { "449 MB", 30, true, true, true, true, 449, false },
        { "shader level 20", 20, true, true, true, true, 0, false },
        { "no render to texture", 30, false, true, true, true, 0, false },
        { "no depth format", 30, true, false, true, true, 0, false },
        { "no stencil in depth", 30, true, true, false, true, 0, false },
        { "one-sided stencil", 30, true, true, true, false, 0, false },
    };
    for (const auto& c : cases)
    {
        // Clears what the previous row set, including the derived flag.
        ResetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.shaderCaps = c.shader;
        caps.hasRenderToTexture = c.rt;
        caps.renderTextureFormatSupported[kRTFormatDepth] = c.depth;
        caps.hasStencilInDepthTexture = c.stencilDepth;
        caps.hasTwoSidedStencil = c.twoSided;
        s_Memory = c.memory;
        caps.ComputeDerivedCaps();
        EXPECT_EQ(c.advanced, caps.hasAdvancedRendering) << c.name;
        // The device start-up's name for the same computation.
        caps.hasAdvancedRendering = !c.advanced;
        // The flag has just been set to the wrong value, so the check passes only if this call
        // computes it again.
        FinishGraphicsCapsSetup();
        EXPECT_EQ(c.advanced, caps.hasAdvancedRendering) << c.name;
    }
    ResetGraphicsCaps();
    ResetGfxDeviceServices();
}

// Covers the reverse of the usual order, with the device destroyed while one of its buffers is
// alive. The device has to unlink the buffer as it goes, because the list head is part of the
// device.
TEST(GfxDeviceLifetime, ABufferOutlivingItsDeviceIsDetached)
{
    RecordingGfxDevice* device = new RecordingGfxDevice();
    VBO* vbo = device->CreateVBO();
    delete device;
    EXPECT_FALSE(vbo->IsInList());
    KESTO_DELETE(vbo, kMemGfxDevice);  // touches no freed list node
}
