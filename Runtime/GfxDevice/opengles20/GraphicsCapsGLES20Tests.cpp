/*
 * Checks the capability detection against two sources: the real OpenGL ES 2.0 context of the
 * machine, and a recorder that fakes GL strings, integers and the framebuffer status. The fixture
 * makes a context current, and its Init runs the detection while it captures the console text, so
 * a test can look at the filled caps and at the printed lines. Caps, extension table, function
 * lookup and platform services are shared by the whole process, so teardown resets them and each
 * faked case starts from fresh caps. The rule tests need no context at all.
 */
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLESCallRecorder.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLExtensions.h"
#include "Platform/GL/GLMultisampleShim.h"
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "Runtime/Utilities/MemoryManager.h"
#include <memory>
#include <string>

using namespace PlatformGL;

namespace
{
    // Gives each test its own current context and reset caps. gtest runs TearDown even when an
    // ASSERT in SetUp fails, so the shared state is put back in that case too.
    class CapsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The context has to be current before Init, because the detection queries GL from its
            // first step.
            m_Context.reset(GLESContext::Create(kGLESAPI2));
            ASSERT_NE(nullptr, m_Context);
            ASSERT_TRUE(m_Context->MakeCurrent());
            ResetGraphicsCaps();
        }
        void TearDown() override
        {
            // A test may have left its own lookup installed. It has to go together with the cached
            // extension answers, or the next test would detect features from this one's fakes.
            SetGLFunctionLookup(nullptr);
            ResetGLExtensionCache();
            ResetGraphicsCaps();
            ResetGfxDevicePlatformServices();
            // The entry points were loaded for the context that is about to go, so an empty table
            // replaces them.
            g_GLESExtensions = GLESExtensionFunctions();
            // gtest calls TearDown before it destroys the fixture, so the context is no longer
            // current when m_Context deletes it.
            GLESContext::ClearCurrent();
        }
        // The caps with the console output they print.
        std::string Init()
        {
            // gtest allows one stdout capture at a time, so a test must not hold a capture of its
            // own open while it calls Init.
            testing::internal::CaptureStdout();
            InitGraphicsCapsGLES20();
            return testing::internal::GetCapturedStdout();
        }
        std::unique_ptr<GLESContext> m_Context;
    };
}

// What Mesa's software renderer reports here; a change of driver shows up in this one test.
TEST_F(CapsTest, ThisMachinesDriver)
{
    const std::string out = Init();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Only the first 8 characters are compared, so whatever the driver adds after its name may
    // change freely.
    EXPECT_EQ("llvmpipe", std::string(caps.rendererString.c_str()).substr(0, 8));
    EXPECT_EQ("Mesa/X.org", std::string(caps.vendorString.c_str()));
    EXPECT_EQ("OpenGL ES 3.2 Mesa 22.3.6", std::string(caps.versionString.c_str()));
    // The first three words of the version string, "OpenGL", "ES" and "3.2", are dropped and the
    // rest is kept.
    EXPECT_EQ("Mesa 22.3.6", std::string(caps.driverVersionString.c_str()));
    // The positions in the captured text stand for the print order: renderer, vendor, version,
    // then the extension list.
    const size_t renderer = out.find("Renderer: llvmpipe"), vendor = out.find("Vendor:   Mesa/X.org\n"),
        version = out.find("Version:  OpenGL ES 3.2 Mesa 22.3.6\n"), extensions = out.find("GL_OES_depth24");
    ASSERT_NE(std::string::npos, renderer) << out;
    EXPECT_LT(renderer, vendor);
    EXPECT_LT(vendor, version);
    EXPECT_LT(version, extensions) << "the extension string follows the three lines";

    EXPECT_EQ(8, caps.maxTexUnits) << "192 combined units clamp to 8";
    EXPECT_EQ(8, caps.maxTexImageUnits);
    EXPECT_EQ(32, caps.maxVaryingVectors);
    EXPECT_EQ(16, caps.maxVertexAttribs);
    EXPECT_EQ(16384, caps.maxTextureSize);
    EXPECT_EQ(16384, caps.maxCubeMapSize);
    EXPECT_EQ(16384, caps.maxRenderTextureSize);
    EXPECT_EQ(4, caps.maxMRTs) << "8 draw buffers clamp to 4";
    EXPECT_EQ(16, caps.maxAnisoLevel);
    EXPECT_EQ(2, caps.npotSupport);
    // The format index is streamed into the message, because a failure inside the loop would not
    // tell which one was wrong.
    for (int format : { 10, 11, 12, 34 })
        EXPECT_TRUE(caps.textureFormatSupported[format]) << format;
    for (int format : { 5, 8, 9, 30, 33, 35, 36, 37 })
        EXPECT_FALSE(caps.textureFormatSupported[format]) << format;
    for (int format : { kRTFormatARGB32, kRTFormatDepth, kRTFormatARGBHalf, kRTFormatRGB565, kRTFormatARGB4444,
             kRTFormatARGB1555, kRTFormatR8 })
        EXPECT_TRUE(caps.renderTextureFormatSupported[format]) << format;
    // Float textures exist, but an unsized float colour target is not complete here.
    for (int format : { kRTFormatShadowMap, kRTFormatARGBFloat })
        EXPECT_FALSE(caps.renderTextureFormatSupported[format]) << format;
    EXPECT_TRUE(caps.hasStencil && caps.hasTwoSidedStencil && caps.hasStencilInDepthTexture && caps.hasDepthStencilTexture);
    EXPECT_TRUE(caps.hasNativeDepthTexture && caps.hasDepth24);
    EXPECT_TRUE(caps.hasVertexArrayObject && caps.hasMapBuffer && caps.hasDiscardFramebuffer && caps.hasNVDrawBuffers);
    EXPECT_FALSE(caps.hasAppleMSAA) << "a software rasteriser stores no samples of its own";
    EXPECT_FALSE(caps.hasImgMSAA);
    EXPECT_FALSE(caps.hasMultiSampleRT);
    EXPECT_EQ(0, caps.maxAASamples);
    EXPECT_FALSE(caps.hasSRGB || caps.hasNativeShadowMap || caps.hasQCOMAlphaTest);
    EXPECT_FALSE(caps.isAdreno || caps.isMali || caps.useTileGPUAlphaRule || caps.clearAtFrameStart);
    EXPECT_FALSE(caps.hasScreenSpaceShadows || caps.hasRGBMLightmaps);
    EXPECT_EQ(30, caps.shaderCaps);
    // A separate step that Init does not run. The caps variable is a reference to the shared
    // object, so it shows what this step writes.
    FinishGraphicsCapsSetup();
    EXPECT_TRUE(caps.hasAdvancedRendering) << "the deferred path is live here";
}

namespace
{
    // The strings a case lets GL report. A null pointer stands for a glGetString call that fails;
    // the vendor is the same for all cases and set in the loop.
    struct FakeDriver
    {
        const char* renderer;
        const char* version;
        const char* extensions;
    };

    // The one entry point the lookup reports as absent; null means that every name is found. It is
    // static because the lookup is a plain function pointer and cannot carry state.
    const char* s_MissingEntry = nullptr;
    // Returns its own address as a pointer that is merely not null, enough for a check whether an
    // entry point exists. A call through it would not reach GL.
    void* LookupWithout(const char* name)
    {
        return s_MissingEntry != nullptr && strcmp(name, s_MissingEntry) == 0 ? nullptr : (void*)&LookupWithout;
    }
    int DeviceGeneration10() { return 10; }
    // Says yes to exactly these bounds, so the workaround test also pins the range the detection
    // asks for.
    bool VersionInRange(const char* lower, const char* upper) { return strcmp(lower, "4.3") == 0 && strcmp(upper, "5.0") == 0; }
}

// Branches this machine never takes, driven by a fake GL string provider and lookups.
TEST_F(CapsTest, RendererNamesVendorExtensionsAndLimitsFromAFakeDriver)
{
    // One table row: the driver to fake, what to change on top of it, and the checks on the caps
    // that result.
    struct Case
    {
        const char* name;
        FakeDriver driver;
        const char* missingEntry;
        // Optional. It runs after the strings are set and before Init, so it can add integers or a
        // framebuffer status to the recorder.
        std::function<void(GLESCallRecorder&)> fake;
        std::function<void(const GraphicsCaps&)> check;
    };
    // Shared by the first Adreno case and the PowerVR case. The list is the same and the stencil
    // result differs, so the difference comes from the renderer name.
    const char* depth = "GL_OES_packed_depth_stencil GL_OES_depth_texture";
    const Case cases[] = {
        { "Adreno: tile alpha rule, frame-start clears, high precision, no stencil in depth textures",
            { "Adreno (TM) 320", "OpenGL ES 2.0 V@14.0 AU@ (CL@)", depth }, nullptr, nullptr,
            [](const GraphicsCaps& c) {
                EXPECT_TRUE(c.isAdreno && c.adrenoFontFlag && c.useTileGPUAlphaRule && c.clearAtFrameStart && c.useClientArraysForDynamic);
                EXPECT_TRUE(c.hasStencil);
                EXPECT_FALSE(c.hasStencilInDepthTexture);
                EXPECT_FALSE(c.hasDepthStencilTexture);
                EXPECT_EQ("V@14.0 AU@ (CL@)", std::string(c.driverVersionString.c_str()));
            } },
        { "Adreno with cube-map depth textures keeps stencil in depth textures",
            { "Adreno (TM) 330", "OpenGL ES 2.0", "GL_OES_packed_depth_stencil GL_OES_depth_texture GL_OES_depth_texture_cube_map" },
            nullptr, nullptr, [](const GraphicsCaps& c) { EXPECT_TRUE(c.hasStencilInDepthTexture && c.hasDepthStencilTexture); } },
        { "PowerVR and Mali", { "PowerVR SGX 543", "WebGL 1.0", depth }, nullptr, nullptr,
            [](const GraphicsCaps& c) {
                EXPECT_TRUE(c.useTileGPUAlphaRule && c.clearAtFrameStart);
                EXPECT_FALSE(c.isAdreno || c.isMali);
                EXPECT_TRUE(c.hasStencilInDepthTexture);
                EXPECT_EQ("n/a", std::string(c.driverVersionString.c_str())) << "not an OpenGL ES version string";
            } },
        { "Mali", { "Mali-400 MP", "OpenGL ES 2.0", "" }, nullptr, nullptr,
            [](const GraphicsCaps& c) { EXPECT_TRUE(c.isMali && c.clearAtFrameStart && !c.useTileGPUAlphaRule); } },
        { "a name prefix is not the extension; the last word is",
            { "x", "OpenGL ES 2.0", "GL_EXT_sRGBx GL_NV_sRGB_formats GL_OES_depth24" }, nullptr, nullptr,
            [](const GraphicsCaps& c) { EXPECT_FALSE(c.hasSRGB); EXPECT_TRUE(c.hasDepth24); } },
        { "the vendor alpha test listed and exported", { "x", "OpenGL ES 2.0", "GL_QCOM_alpha_test" }, nullptr, nullptr,
            [](const GraphicsCaps& c) { EXPECT_TRUE(c.hasQCOMAlphaTest); } },
        { "the vendor alpha test exported but not listed", { "x", "OpenGL ES 2.0", "GL_OES_depth24" }, nullptr, nullptr,
            [](const GraphicsCaps& c) { EXPECT_FALSE(c.hasQCOMAlphaTest); } },
        { "map-buffer listed without its unmap entry point", { "x", "OpenGL ES 2.0", "GL_OES_mapbuffer GL_EXT_discard_framebuffer" },
            "glUnmapBufferOES", nullptr, [](const GraphicsCaps& c) { EXPECT_FALSE(c.hasMapBuffer); EXPECT_TRUE(c.hasDiscardFramebuffer); } },
        { "NV draw buffers without the colour attachments leave one target",
            { "x", "OpenGL ES 2.0", "GL_NV_draw_buffers" }, nullptr, nullptr, [](const GraphicsCaps& c) { EXPECT_EQ(1, c.maxMRTs); } },
        { "16 combined units give 8; the IMG sample count wins over APPLE's",
            { "x", "OpenGL ES 2.0", "GL_APPLE_framebuffer_multisample GL_IMG_multisampled_render_to_texture" }, nullptr,
            [](GLESCallRecorder& r) { r.FakeInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 16); r.FakeInteger(0x8D57, 4); r.FakeInteger(0x9135, 2); },
            [](const GraphicsCaps& c) { EXPECT_EQ(8, c.maxTexUnits); EXPECT_EQ(2, c.maxAASamples); EXPECT_TRUE(c.hasImgMSAA && c.hasMultiSampleRTImg); } },
        { "no combined units give 1", { "x", "OpenGL ES 2.0", "" }, nullptr,
            [](GLESCallRecorder& r) { r.FakeInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 0); },
            [](const GraphicsCaps& c) { EXPECT_EQ(1, c.maxTexUnits); EXPECT_EQ(1, c.maxTexCoords); } },
        { "an incomplete probe marks its format unsupported",
            { "x", "OpenGL ES 2.0", "GL_OES_texture_float GL_EXT_color_buffer_half_float GL_OES_texture_half_float" }, nullptr,
            [](GLESCallRecorder& r) { r.FakeFramebufferStatus(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT); },
            [](const GraphicsCaps& c) {
                EXPECT_FALSE(c.renderTextureFormatSupported[kRTFormatRGB565]);
                EXPECT_FALSE(c.renderTextureFormatSupported[kRTFormatARGBFloat]);
                EXPECT_FALSE(c.renderTextureFormatSupported[kRTFormatARGBHalf]) << "an incomplete half-float target is never chosen";
                // This format stays supported although the faked status is incomplete, so its
                // support does not hang on a probe.
                EXPECT_TRUE(c.renderTextureFormatSupported[kRTFormatARGB32]);
            } },
        { "no strings at all", { nullptr, nullptr, nullptr }, nullptr, nullptr,
            [](const GraphicsCaps& c) {
                // A failed query leaves readable text in the caps. The driver version is "n/a"
                // because neither a null string nor this placeholder starts like an OpenGL ES
                // version.
                EXPECT_EQ("<unknown>", std::string(c.rendererString.c_str()));
                EXPECT_EQ("<unknown>", std::string(c.versionString.c_str()));
                EXPECT_EQ("n/a", std::string(c.driverVersionString.c_str()));
                EXPECT_FALSE(c.hasStencil || c.hasAnisoFilter || c.hasVertexArrayObject);
            } },
    };
    for (const Case& c : cases)
    {
        // Without the reset, a flag left by the case before could pass for one that was detected
        // now.
        ResetGraphicsCaps();
        // Both the name and the lookup must be in place before Init, which loads the extension
        // entry points.
        s_MissingEntry = c.missingEntry;
        SetGLFunctionLookup(&LookupWithout);
        // A new recorder for each case starts without the integers and the status that an earlier
        // case faked.
        GLESCallRecorder recorder;
        recorder.FakeString(GL_RENDERER, c.driver.renderer);
        recorder.FakeString(GL_VERSION, c.driver.version);
        recorder.FakeString(GL_VENDOR, "Vendor");
        recorder.FakeString(GL_EXTENSIONS, c.driver.extensions);
        // Most cases leave the hook empty, and calling an empty std::function throws.
        if (c.fake)
            c.fake(recorder);
        const std::string out = Init();
        // Adds the case name to the failures below, since all cases share the same source lines.
        SCOPED_TRACE(c.name);
        c.check(GetGraphicsCaps());
        if (c.driver.extensions == nullptr)
            EXPECT_NE(std::string::npos, out.find("glGetString(GL_EXTENSIONS) - failure\n")) << "the line ends as the others do";
    }
    s_MissingEntry = nullptr;
}

// Both platform answers feed the flag: the device generation and the system version range.
TEST_F(CapsTest, ColorMaskWorkaroundOnTheSecondTabletGenerationBetween43And50)
{
    GfxDevicePlatformServices platform = {};
    platform.getDeviceGeneration = DeviceGeneration10;
    platform.isSystemVersionInRange = VersionInRange;
    SetGfxDevicePlatformServices(platform);
    Init();
    EXPECT_TRUE(GetGraphicsCaps().useColorMaskWorkaround);
    // The caps are not reset before the second Init, so the flag turning false shows that the
    // detection writes it on each run and does not only switch it on.
    ResetGfxDevicePlatformServices();
    Init();
    EXPECT_FALSE(GetGraphicsCaps().useColorMaskWorkaround);
}

// Needs no fixture, as both rules work on their arguments alone.
TEST(GraphicsCapsGLES20Rules, VideoMemoryAndDriverVersion)
{
    // 512 is already a power of two, so 512 / 4 = 128. Next, 700 rises to 1024, and 1024 / 4 =
    // 256.
    EXPECT_EQ(128.0f, VideoMemoryFromPhysicalMemory(512));
    EXPECT_EQ(256.0f, VideoMemoryFromPhysicalMemory(700));
    EXPECT_EQ(0.0f, VideoMemoryFromPhysicalMemory(0)) << "unknown memory";
    char buffer[64];
    EXPECT_STREQ("Apple A7 GPU - 27.10", GetDriverVersionFromGLVersion("OpenGL ES 2.0 Apple A7 GPU - 27.10", buffer, sizeof(buffer)));
    // Nothing follows the third word, which gives an empty string; "n/a" is kept for strings of
    // another form.
    EXPECT_STREQ("", GetDriverVersionFromGLVersion("OpenGL ES 3.0", buffer, sizeof(buffer)));
    EXPECT_STREQ("", GetDriverVersionFromGLVersion("OpenGL ES-CM 1.1", buffer, sizeof(buffer))) << "the words only start so";
    // The third word has to start with a digit, so "x2.0" fails the form even though more text
    // follows.
    EXPECT_STREQ("n/a", GetDriverVersionFromGLVersion("OpenGL ES x2.0 y", buffer, sizeof(buffer)));
    EXPECT_STREQ("n/a", GetDriverVersionFromGLVersion(nullptr, buffer, sizeof(buffer)));
}

// The device made for the context prints its creation line after the caps.
TEST_F(CapsTest, CreateGfxDeviceGLES20PrintsItsLineAndIsAnES2Device)
{
    // Captured here and not through Init, because creating the device runs the detection itself.
    testing::internal::CaptureStdout();
    GfxDevice* device = CreateGfxDeviceGLES20();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(kGfxRendererOpenGLES20Mobile, device->GetRenderer());
    EXPECT_TRUE(device->UsesOpenGLTextureCoords());
    EXPECT_LT(out.find("Renderer: "), out.find("Creating OpenGLES2.0 graphics device\n"));
    // Deleted inside the test body, while the context is still current; TearDown lets go of it
    // afterwards.
    KESTO_DELETE(device, kMemGfxDevice);
}
