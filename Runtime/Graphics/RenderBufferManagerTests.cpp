/*
 * Drives the pool through its public functions with a recording device and a fake camera service.
 * The fixture builds a new manager for each test, so frame counts and buffer names start afresh.
 * Destruction is observed by looking up instance IDs, as the pointers are no longer usable by
 * then.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"

namespace
{
    // The two sizes round in different directions, 320.4 to 320 and 480.6 to 481, so plain
    // truncation would be caught.
    float s_CameraRect[4] = { 0, 0, 320.4f, 480.6f };
    bool s_HasCamera = false;
    // Fills the rectangle in either case; the return value alone tells the pool whether there is a
    // camera.
    bool CameraRect(float rect[4])
    {
        for (int i = 0; i < 4; ++i)
            rect[i] = s_CameraRect[i];
        return s_HasCamera;
    }

    class RenderBufferManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Class registration outlasts a test, so it is done only when the class is not yet
            // known. Base classes are registered before RenderTexture.
            if (Object::FindClassInfo(84) == nullptr)
            {
                if (Object::FindClassInfo(0) == nullptr)
                    RegisterClass_Object();
                if (Object::FindClassInfo(27) == nullptr)
                    Texture::RegisterClassStatic();
                RenderTexture::RegisterClassStatic();
                Object::InitializeAllClasses();
            }
            ResetGraphicsCaps();
            SetGfxDevice(&device);
            // The other services stay null, among them the colour space, so a readWrite of 0 means
            // no sRGB in these tests.
            GfxDeviceServices services = {};
            services.getCurrentCameraPixelRect = &CameraRect;
            SetGfxDeviceServices(services);
            s_HasCamera = false;
            CreateRenderBufferManager();
        }
        void TearDown() override
        {
            // The manager goes first, while the device and services its textures were made with
            // are still set.
            DeleteRenderBufferManager();
            ResetGfxDeviceServices();
            SetGfxDevice(nullptr);
            ResetGraphicsCaps();
        }
        RenderBufferManager& Pool() { return GetRenderBufferManager(); }
        RecordingGfxDevice device;
    };
}

TEST_F(RenderBufferManagerTest, ReleasedBuffersComeBackForTheSameDescription)
{
    RenderTexture* first = Pool().GetTempBuffer(256, 256, 1, 0, 0, 0, 1);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("TempBuffer 1", first->GetName());
    Pool().ReleaseTempBuffer(first);
    // One collection makes the buffer one frame old, well within the limit, so the same pointer
    // must come back.
    Pool().GarbageCollectTempBuffers();
    EXPECT_EQ(first, Pool().GetTempBuffer(256, 256, 1, 0, 0, 0, 1));
    // A readWrite of 2 turns sRGB on. The name ends in 2 because the reuse above did not use up a
    // number.
    RenderTexture* other = Pool().GetTempBuffer(256, 256, 1, 0, 0, 2, 1);
    EXPECT_NE(first, other) << "sRGB differs: never shared";
    EXPECT_STREQ("TempBuffer 2", other->GetName());
    EXPECT_EQ(2u, Pool().GetTakenCount());
}

TEST_F(RenderBufferManagerTest, ABufferReleasedInFrameTenGoesWithTheCollectionReachingTwentySix)
{
    for (int i = 0; i < 10; ++i)
        Pool().GarbageCollectTempBuffers();
    ASSERT_EQ(10, Pool().GetFrameCount());
    RenderTexture* texture = Pool().GetTempBuffer(64, 64, 0, 0, 0, 0, 1);
    // Read now, because the texture cannot be asked once it is destroyed.
    const int id = texture->GetInstanceID();
    Pool().ReleaseTempBuffer(texture);
    // The entry is stamped 10. At frame 25 the difference is 15, which is not above the limit; at
    // 26 it is 16.
    while (Pool().GetFrameCount() < 25)
        Pool().GarbageCollectTempBuffers();
    EXPECT_NE(nullptr, Object::FindByInstanceID(id)) << "frame 25 keeps it";
    Pool().GarbageCollectTempBuffers();
    EXPECT_EQ(nullptr, Object::FindByInstanceID(id)) << "frame 26 destroys it";
    EXPECT_EQ(0u, Pool().GetFreeCount());
}

TEST_F(RenderBufferManagerTest, ScreenSizedRequestsTakeTheCurrentCamerasPixelSize)
{
    EXPECT_EQ(nullptr, Pool().GetTempBuffer(-1, -1, 0, 0, 0, 0, 1)) << "no current camera";
    s_HasCamera = true;
    RenderTexture* texture = Pool().GetTempBuffer(-1, -1, 0, 0, 0, 0, 1);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(320, texture->GetWidth());
    EXPECT_EQ(481, texture->GetHeight());
}

TEST_F(RenderBufferManagerTest, InvalidRequestsReturnNull)
{
    // With a camera present, the cube of size -1 must fail for being a cube, and -7 for not being
    // -1.
    s_HasCamera = true;
    struct Case { int width, height, flags, antiAliasing; };
    const Case cases[] = {
        { 100, 100, RenderBufferManager::kRBCubemap, 1 },  // not a power of two
        { 64, 32, RenderBufferManager::kRBCubemap, 1 },    // not square
        { -1, -1, RenderBufferManager::kRBCubemap, 1 },    // a cube needs its size
        { 64, 64, 0, 3 },
        { 64, 64, 0, 0 },
        { -7, 64, 0, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(nullptr, Pool().GetTempBuffer(c.width, c.height, 0, 0, uint32_t(c.flags), 0, c.antiAliasing))
            << c.width << "x" << c.height << " flags " << c.flags << " aa " << c.antiAliasing;
    // A valid cube shows that the flag itself is not what gets refused.
    EXPECT_NE(nullptr, Pool().GetTempBuffer(64, 64, 0, 0, RenderBufferManager::kRBCubemap, 0, 1));
}

TEST_F(RenderBufferManagerTest, ReleasingAForeignTextureIsAnErrorAndCleanupDestroysEverything)
{
    // Created outside the pool, so its ID is not in the taken set and the test has to destroy it
    // itself.
    RenderTexture* foreign = static_cast<RenderTexture*>(Object::CreateByClassID(84, 0, kMemTexture, kRegisterNow));
    LogCapture log;
    Pool().ReleaseTempBuffer(foreign);
    // Null is ignored without a message, which keeps the count below at 1.
    Pool().ReleaseTempBuffer(nullptr);
    EXPECT_EQ(1, log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    DestroySingleObject(foreign);

    // One buffer stays taken and one is released, so Cleanup has to empty both containers.
    RenderTexture* taken = Pool().GetTempBuffer(32, 32, 0, 0, 0, 0, 1);
    RenderTexture* free = Pool().GetTempBuffer(16, 16, 0, 0, 0, 0, 1);
    const int takenID = taken->GetInstanceID(), freeID = free->GetInstanceID();
    Pool().ReleaseTempBuffer(free);
    Pool().Cleanup();
    EXPECT_EQ(nullptr, Object::FindByInstanceID(takenID));
    EXPECT_EQ(nullptr, Object::FindByInstanceID(freeID));
    EXPECT_EQ(0u, Pool().GetTakenCount());
    EXPECT_EQ(0u, Pool().GetFreeCount());
}
