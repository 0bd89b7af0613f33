/*
 * Checks render textures against a device that records its calls, so the tests can compare what
 * was requested of it, what was logged and what the texture reports. The fixture installs
 * capabilities, device and screen before it makes a texture, and tears down with the texture
 * first. A test usually adjusts capabilities or description, calls Create or SetActive, and then
 * counts recorded calls or messages. Capabilities, device, switch, colour space and services are
 * global, so whatever a test changes must be put back for the next one.
 */
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // Makes sure the classes are registered before creating an object by id. Each lookup guards
    // one registration, since another test in the same program may have done it already, and base
    // classes go before derived ones: 0, then 27, then 84.
    RenderTexture* NewRenderTexture()
    {
        if (Object::FindClassInfo(84) == nullptr)
        {
            if (Object::FindClassInfo(0) == nullptr)
                RegisterClass_Object();
            if (Object::FindClassInfo(27) == nullptr)
                Texture::RegisterClassStatic();
            RenderTexture::RegisterClassStatic();
            Object::InitializeAllClasses();
        }
        return static_cast<RenderTexture*>(Object::CreateByClassID(84, 0, kMemTexture, kRegisterNow));
    }

    // A device that accepts render targets up to a size.
    class SizeLimitedDevice : public RecordingGfxDevice
    {
    public:
        // The limit applies to each side separately, so 5000 x 300 fails at 4096 although its area
        // is small.
        bool IsRenderTargetSizeSupported(int width, int height) const override { return width <= limit && height <= limit; }
        int limit = 4096;
    };

    // Owns one texture for each test. Tests that make further ones must destroy them themselves.
    class RenderTextureTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetGraphicsCaps();
            GraphicsCaps& caps = GetGraphicsCaps();
            // Start from a reset table and enable only what the tests need. Formats not named
            // here, such as the half-float one, stay unsupported, and the refusal cases count on
            // that.
            caps.hasRenderToTexture = caps.hasRenderToCubemap = caps.hasCubeMapTextures = true;
            caps.renderTextureFormatSupported[kRTFormatARGB32] = true;
            caps.renderTextureFormatSupported[kRTFormatDepth] = true;
            caps.maxRenderTextureSize = 4096;
            caps.npotRenderTextureSupport = 2;
            caps.hasMultiSampleRT = true;
            caps.hasStencil = true;
            // Installed before the texture is made, so its ids come from this device and not from
            // the fallback counter.
            SetGfxDevice(&device);
            // Deliberately unlike any texture size used here, so a viewport of 64 x 32 can only be
            // the back buffer's.
            screen.SetScreenSize(64, 32);
            SetScreenManager(&screen);
            texture = NewRenderTexture();
            ASSERT_NE(nullptr, texture);
        }
        void TearDown() override
        {
            // Destroyed while the device is still installed, so its surfaces and its secondary id
            // can be handed back to it.
            DestroySingleObject(texture);
            // The switch is static and would stay off for later tests if one failed midway.
            RenderTexture::SetEnabled(true);
            SetScreenManager(nullptr);
            SetGfxDevice(nullptr);
            ResetGraphicsCaps();
        }
        SizeLimitedDevice device;
        ScreenManager screen;
        RenderTexture* texture = nullptr;
    };
}

TEST_F(RenderTextureTest, StartsAsA256SquareClampedTextureWithADepthBuffer)
{
    EXPECT_EQ(256, texture->GetWidth());
    EXPECT_EQ(256, texture->GetHeight());
    EXPECT_EQ(1, texture->GetAntiAliasing());
    EXPECT_EQ(kDepthFormat24, texture->GetDepthFormat());
    EXPECT_EQ(24, texture->GetDepthBits());
    EXPECT_EQ(kTexWrapClamp, texture->GetSettings().m_WrapMode);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_NE(0u, texture->GetTextureID());
    // The two ids must differ, or a depth texture would land on the colour texture.
    EXPECT_NE(texture->GetTextureID(), texture->GetSecondaryTextureID());
    // Bit counts round up to the next format: 1 to 16 give format 1, anything above gives 2, and
    // zero or less means no depth.
    struct { int bits, format; } depths[] = { { -3, 0 }, { 0, 0 }, { 1, 1 }, { 16, 1 }, { 17, 2 }, { 32, 2 } };
    for (auto d : depths)
    {
        texture->SetDepthBits(d.bits);
        EXPECT_EQ(d.format, texture->GetDepthFormat()) << d.bits;
    }
}

// Each case must pass all the checks that come before its own in Create, so the table follows
// their order. For example, 5000 x 300 is over the limit and not a power of two, while 8192 x 8192
// is a power of two and so gets as far as the maxRenderTextureSize check.
TEST_F(RenderTextureTest, CreateRefusesWhatTheDeviceCannotMake)
{
    struct Case
    {
        const char* message;
        int width, height, dimension, format;
        void (*caps)(GraphicsCaps&);
    };
    const Case cases[] = {
        { "RenderTexture.Create failed: width & height must be larger than 0", 0, 16, kTexDim2D, 0, nullptr },
        { "RenderTexture.Create failed: cube maps must be power of two and width must match height", 64, 32, kTexDimCUBE, 0, nullptr },
        { "RenderTexture.Create failed: requested size is too large.", 5000, 300, kTexDim2D, 0, nullptr },
        { "RenderTexture.Create failed: maxRenderTextureSize is too small", 8192, 8192, kTexDim2D, 0,
            [](GraphicsCaps& c) { c.maxRenderTextureSize = 2; } },
        { "RenderTexture.Create failed: format unsupported.", 16, 16, kTexDim2D, kRTFormatARGBHalf, nullptr },
        { "RenderTexture.Create failed: non-power-of-two sizes not supported.", 300, 200, kTexDim2D, 0,
            [](GraphicsCaps& c) { c.npotRenderTextureSupport = 0; } },
        { "RenderTexture.Create failed: cubemap not supported.", 16, 16, kTexDimCUBE, kRTFormatDepth, nullptr },
        { "RenderTexture.Create failed: volume texture not supported.", 16, 16, kTexDim3D, 0, nullptr },
    };
    for (const Case& c : cases)
    {
        // Some cases change the global capabilities; restoring them keeps one case from
        // influencing the next.
        GraphicsCaps saved = GetGraphicsCaps();
        if (c.caps != nullptr)
            c.caps(GetGraphicsCaps());
        // The setters work on every pass because no earlier case ever got as far as making
        // surfaces.
        texture->SetWidth(c.width);
        texture->SetHeight(c.height);
        texture->SetDimension(c.dimension);
        texture->SetColorFormat(c.format);
        LogCapture log;
        EXPECT_FALSE(texture->Create()) << c.message;
        // Exactly one message shows that Create stops at the first failed check.
        EXPECT_EQ(1, log.Count(c.message)) << c.message;
        EXPECT_FALSE(texture->IsCreated());
        GetGraphicsCaps() = saved;
    }
    // After a failure the description may change again.
    texture->SetWidth(128);
    EXPECT_EQ(128, texture->GetWidth());
}

TEST_F(RenderTextureTest, ATooLargeTextureIsHalvedUntilTheDeviceTakesIt)
{
    // 4096 is twice this limit, so a single halving has to be enough.
    device.limit = 2048;
    texture->SetWidth(4096);
    texture->SetHeight(4096);
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(2048, texture->GetWidth());
    EXPECT_EQ(2048, texture->GetHeight());
    // Sizes are tested by asking the device, not by trial creation, so only the accepted size
    // makes a surface.
    EXPECT_EQ(1, device.CountCalls("CreateRenderColorSurface"));
}

// Nine setter calls produce seven messages: one sample count and one dimension match the stored
// values and pass silently.
TEST_F(RenderTextureTest, ACreatedTextureRefusesDescriptionChanges)
{
    ASSERT_TRUE(texture->Create());
    EXPECT_GT(RenderTexture::GetCreatedMemory(), 0);
    LogCapture log;
    texture->SetWidth(16);
    texture->SetDepthFormat(0);
    texture->SetColorFormat(kRTFormatDepth);
    texture->SetSRGBReadWrite(true);
    texture->SetAntiAliasing(1);   // the stored value: accepted silently
    // Three is not a valid count, so the message about the value appears and not the one about the
    // created texture.
    texture->SetAntiAliasing(3);
    texture->SetAntiAliasing(4);
    texture->SetDimension(kTexDim2D);
    texture->SetDimension(kTexDimCUBE);
    const std::vector<std::string> expected = {
        "Resizing of render texture that is loaded not supported!",
        "Setting depth of render texture that is loaded not supported!",
        "Changing format of render texture that is loaded not supported!",
        "Changing srgb mode of render texture that is loaded not supported!",
        "Invalid antiAliasing value (must be 1, 2, 4 or 8)",
        "Setting anti-aliasing of already created render texture is not supported!",
        "Setting dimension of already created render texture is not supported!",
    };
    // Compares the whole log in order, which also proves that the two matching calls wrote
    // nothing.
    EXPECT_EQ(expected, log.entries());
    EXPECT_EQ(256, texture->GetWidth());
    EXPECT_EQ(1, texture->GetAntiAliasing());
    EXPECT_EQ(kTexDim2D, texture->GetDimension());
    texture->Release();
    // The counter covers all render textures, so zero here also relies on other tests having
    // released theirs.
    EXPECT_EQ(0, RenderTexture::GetCreatedMemory());
    texture->SetWidth(16);
    EXPECT_EQ(16, texture->GetWidth());
}

TEST_F(RenderTextureTest, MultisamplingMakesAResolveSurfaceOnTheTexture)
{
    // With four samples and no support for multisampling directly on a texture, Create has to make
    // two colour surfaces.
    texture->SetAntiAliasing(4);
    ASSERT_TRUE(texture->Create());
    EXPECT_NE(nullptr, texture->GetResolveSurfaceHandle());
    // The recorded call begins with the texture id, so this tells the resolve surface from the
    // multisampled one, which has id 0.
    const std::string id = std::to_string(texture->GetTextureID());
    EXPECT_EQ(1, device.CountCalls("CreateRenderColorSurface 0 256 256 4")) << "the multisampled one has no texture";
    EXPECT_EQ(1, device.CountCalls(("CreateRenderColorSurface " + id + " 256 256 1").c_str()));

    // Leaving the multisampled target resolves it.
    RenderTexture::SetActive(texture);
    EXPECT_EQ(texture, RenderTexture::GetActive());
    // Drops the calls made by creating and activating, so the count below covers only the switch
    // away.
    device.ClearCalls();
    RenderTexture::SetActive(nullptr);
    // The colour surface changes to null while the previous texture still has four samples and a
    // resolve surface, which is what triggers the copy.
    EXPECT_EQ(1, device.CountCalls("ResolveColorSurface"));
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
}

TEST_F(RenderTextureTest, ActivatingSetsTheViewportAndTheSameSurfacesChangeNothing)
{
    texture->SetWidth(32);
    texture->SetHeight(16);
    RenderTexture::SetActive(texture);
    ASSERT_TRUE(texture->IsCreated()) << "activating creates";
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(32, viewport[2]);
    EXPECT_EQ(16, viewport[3]);

    // Values that no code path would set, so finding them unchanged later proves the viewport was
    // left alone.
    device.SetViewport(1, 2, 3, 4);
    RenderSurfaceHandle colors[1] = { texture->GetColorSurfaceHandle() };
    // These are exactly the surfaces already active, both non-null, so the call returns before it
    // reaches the viewport.
    EXPECT_FALSE(RenderTexture::SetActiveSurfaces(1, colors, texture->GetDepthSurfaceHandle(), texture, 32, 16, -1, 0));
    device.GetViewport(viewport);
    EXPECT_EQ(3, viewport[2]) << "the viewport stays";

    // With no hook set, the viewport comes from the screen manager's 64 x 32.
    RenderTexture::SetActive(nullptr);
    device.GetViewport(viewport);
    EXPECT_EQ(64, viewport[2]) << "the back buffer's size";
    EXPECT_EQ(32, viewport[3]);

    // Where the player names the window rectangle, the back buffer takes it.
    SetBackBufferViewportHook([](int rect[4]) { rect[0] = 5; rect[1] = 6; rect[2] = 20; rect[3] = 10; });
    RenderTexture::SetActive(texture);
    RenderTexture::SetActive(nullptr);
    // The hook is global and must be removed again. The viewport was already set on the device by
    // the line before, so reading it afterwards still works.
    SetBackBufferViewportHook(nullptr);
    device.GetViewport(viewport);
    EXPECT_EQ(5, viewport[0]);
    EXPECT_EQ(6, viewport[1]);
    EXPECT_EQ(20, viewport[2]);
    EXPECT_EQ(10, viewport[3]);
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureOrSwitchingThemOffFallsBackToTheBackBuffer)
{
    RenderTexture::SetActive(texture);
    ASSERT_EQ(texture, RenderTexture::GetActive());
    {
        // The capture lives only in this block, so messages from the later steps are not mixed
        // into its count.
        LogCapture log;
        texture->Release();
        EXPECT_EQ(1, log.Count("Releasing render texture that is set to be RenderTexture.active!"));
    }
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(texture->IsCreated());

    // A second texture shows that switching off reaches all listed textures, not just the active
    // one.
    RenderTexture* other = NewRenderTexture();
    ASSERT_TRUE(texture->Create());
    ASSERT_TRUE(other->Create());
    RenderTexture::SetActive(other);
    // The back buffer is made active before anything is released, so both textures lose their
    // surfaces without being the active target.
    RenderTexture::SetEnabled(false);
    EXPECT_FALSE(RenderTexture::IsEnabled());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_FALSE(other->IsCreated());
    EXPECT_FALSE(texture->Create()) << "nothing is made while switched off";
    // While disabled, a request for a texture becomes one for the back buffer instead of failing.
    RenderTexture::SetActive(texture);
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    // Turning the switch on does not bring surfaces back, which is why the texture is created
    // again further down.
    RenderTexture::SetEnabled(true);
    EXPECT_TRUE(RenderTexture::IsEnabled());
    GetGraphicsCaps().hasRenderToTexture = false;
    EXPECT_FALSE(RenderTexture::IsEnabled()) << "the device must render to textures too";
    GetGraphicsCaps().hasRenderToTexture = true;

    ASSERT_TRUE(other->Create());
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(other->IsCreated());
    // The fixture only destroys its own texture.
    DestroySingleObject(other);
}

TEST_F(RenderTextureTest, GrabsAreClippedToTheTexture)
{
    texture->SetWidth(16);
    texture->SetHeight(16);
    // The texture has no surfaces yet, so the grab has to create them first. The negative x is cut
    // off and the width limited to 16, while y = 2 and height 8 already fit and pass unchanged.
    texture->GrabPixels(-4, 2, 40, 8);
    EXPECT_EQ(1, device.CountCalls("GrabIntoRenderTexture 0 2 16 8"));
    EXPECT_TRUE(RenderTexture::SupportsStencil(texture));
    // The depth format can be changed only after the surfaces are gone.
    texture->Release();
    texture->SetDepthFormat(kDepthFormat16);
    EXPECT_FALSE(RenderTexture::SupportsStencil(texture));
}

// Nothing is created: the size follows from the description alone, so a target this large needs no
// device memory.
TEST_F(RenderTextureTest, MemorySizesOfLargeTargetsDoNotOverflow)
{
    texture->SetWidth(16384);
    texture->SetHeight(16384);
    texture->SetAntiAliasing(8);
    // 16384^2 x (4 colour + 4 depth) bytes x 8 samples.
    EXPECT_EQ(size_t(16384) * 16384 * 8 * 8, texture->GetRuntimeMemorySize());
}

TEST_F(RenderTextureTest, StoredDescriptionsAreClampedWhenLoaded)
{
    // Mirrors the order in which Transfer reads the fields. The two pad bytes stand for the
    // alignment after the two flags, and the members leave no gaps, so the struct can be copied as
    // raw bytes. A change to Transfer has to be repeated here.
    struct Stored
    {
        int32_t width, height, antiAliasing, depthFormat, colorFormat;
        uint8_t mipMap, sRGB, pad[2];
        int32_t filter, aniso;
        float bias;
        int32_t wrap;
    };
    // The first case has every size and format out of range; the second is a valid depth format
    // that wrongly asks for mips, with a negative sample count.
    const Stored cases[] = {
        { -5, 0, 99, 7, 1000, 1, 0, {}, 1, 1, 0.0f, 0 },
        { 48, 48, -2, 1, kRTFormatDepth, 1, 1, {}, 1, 1, 0.0f, 0 },
    };
    for (const Stored& stored : cases)
    {
        dynamic_array<uint8_t> bytes;
        const int32_t nameLength = 0;
        // Four bytes for the length of the name, which the base class reads first, followed by the
        // struct.
        bytes.resize_uninitialized(4 + sizeof(stored));
        memcpy(bytes.data(), &nameLength, 4);
        memcpy(bytes.data() + 4, &stored, sizeof(stored));
        MemoryCacheReader source(bytes);
        BinaryReadTransfer reader(0);
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        RenderTexture* loaded = NewRenderTexture();
        loaded->VirtualTransferRead(reader);
        // Reading only stores the raw values; the limits checked below are applied by this call.
        loaded->AwakeAfterLoad(2);
        // In the first case, width -5 and height 0 both become 1, 99 samples become 8, depth
        // format 7 becomes 2 and colour format 1000 becomes the default.
        EXPECT_GE(loaded->GetWidth(), 1);
        EXPECT_GE(loaded->GetHeight(), 1);
        EXPECT_GE(loaded->GetAntiAliasing(), 1);
        EXPECT_LE(loaded->GetAntiAliasing(), 8);
        EXPECT_GE(loaded->GetDepthFormat(), 0);
        EXPECT_LE(loaded->GetDepthFormat(), 2);
        EXPECT_LT(loaded->GetColorFormat(), int(GraphicsCaps::kRenderTextureFormatCount));
        if (stored.colorFormat == kRTFormatDepth)
        {
            EXPECT_FALSE(loaded->GetMipMap()) << "depth targets have no mips";
            EXPECT_EQ(kTexWrapClamp, loaded->GetSettings().m_WrapMode);
        }
        DestroySingleObject(loaded);
    }
}

// Depth buffers become textures where the device samples packed depth-stencil, except on devices
// that forbid depth textures on render textures.
TEST_F(RenderTextureTest, TheDepthBufferIsATextureUnlessTheDeviceForbidsIt)
{
    GetGraphicsCaps().hasDepthStencilTexture = true;
    // Matches only depth surfaces made on the secondary id; a plain depth buffer is recorded with
    // id 0.
    const std::string secondary = "CreateRenderDepthSurface " + std::to_string(texture->GetSecondaryTextureID());
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(1, device.CountCalls(secondary.c_str()));
    texture->Release();
    GetGraphicsCaps().noRenderTextureDepthTextures = true;
    ASSERT_TRUE(texture->Create());
    // The calls are never cleared in this test, so a count still at 1 means the second Create
    // added none on the secondary id.
    EXPECT_EQ(1, device.CountCalls(secondary.c_str()));
    EXPECT_EQ(1, device.CountCalls("CreateRenderDepthSurface 0"));

    // A depth format on a device with native depth textures: the depth surface is the texture.
    texture->Release();
    GetGraphicsCaps().hasNativeDepthTexture = true;
    texture->SetColorFormat(kRTFormatDepth);
    ASSERT_TRUE(texture->Create());
    // Now the main id is used, because for a depth format the depth surface is what shaders
    // sample.
    EXPECT_EQ(1, device.CountCalls(("CreateRenderDepthSurface " + std::to_string(texture->GetTextureID())).c_str()));
}

TEST_F(RenderTextureTest, TheVerticalTexelSizeFollowsTheRequestOnUprightTargets)
{
    // Setting the height recomputes the texel size as a positive 1/64, the magnitude both requests
    // below must keep.
    texture->SetHeight(64);
    texture->CorrectVerticalTexelSize(false);
    EXPECT_FLOAT_EQ(-1.0f / 64.0f, texture->GetTexelSizeY());
    // Going back to positive shows that the sign is set outright, not flipped on each call.
    texture->CorrectVerticalTexelSize(true);
    EXPECT_FLOAT_EQ(1.0f / 64.0f, texture->GetTexelSizeY());
}

TEST_F(RenderTextureTest, SRGBWritesOnlyInLinearRenderingIntoTheBackBufferOrAnSRGBTarget)
{
    struct Case { int colorSpace; bool toTexture, textureSRGB; int expected; };
    // The expected value is 1 only when rendering is linear and the target is either the back
    // buffer or an sRGB texture; in gamma space it is 0 even for an sRGB texture.
    const Case cases[] = {
        { kLinearColorSpace, false, false, 1 }, { kLinearColorSpace, true, false, 0 }, { kLinearColorSpace, true, true, 1 },
        { kGammaColorSpace, false, false, 0 }, { kGammaColorSpace, true, true, 0 },
    };
    for (const Case& c : cases)
    {
        SetActiveColorSpace(c.colorSpace);
        // Permitted on every pass because the texture never gets surfaces in this test.
        texture->SetSRGBReadWrite(c.textureSRGB);
        device.ClearCalls();
        RenderTexture::SetSRGBWriteForTarget(c.toTexture ? texture : nullptr);
        EXPECT_EQ(1, device.CountCalls(("SetSRGBWrite " + std::to_string(c.expected)).c_str())) << c.colorSpace;
    }
    // The colour space is global, so the fixture's teardown would not reset it.
    SetActiveColorSpace(kColorSpaceUninitialized);
}

namespace
{
    // Plain globals, because the service entry is a bare function pointer and cannot carry any
    // state of its own.
    const char* s_BoundName = nullptr;
    Texture* s_BoundTexture = nullptr;
    void RecordGlobalTexture(const char* name, Texture* texture)
    {
        // Keeps the pointer, not a copy, which is enough for the string literal passed by the
        // test.
        s_BoundName = name;
        s_BoundTexture = texture;
    }
}

// The texture binds itself to the named global texture property through the shader language's
// entry; with none installed nothing happens.
TEST_F(RenderTextureTest, SetGlobalShaderPropertyBindsThisTextureByName)
{
    // With the services reset there is no entry to call, so the first request simply has to
    // return.
    ResetGfxDeviceServices();
    texture->SetGlobalShaderProperty("_CameraDepthTexture");
    // Zero-initialised, so every entry except the one set next is null.
    GfxDeviceServices services = {};
    services.setGlobalTexture = RecordGlobalTexture;
    SetGfxDeviceServices(services);
    texture->SetGlobalShaderProperty("_CameraDepthTexture");
    EXPECT_STREQ("_CameraDepthTexture", s_BoundName);
    // The entry takes a Texture pointer, and it must be this same object.
    EXPECT_EQ(texture, s_BoundTexture);
    // The entry points into this test's code and must not remain installed for other tests.
    ResetGfxDeviceServices();
}
