/*
 * Tests the shared video texture code against a recording device, which logs its calls as strings
 * that the tests compare by prefix. The fixture gives each test a new texture and freshly reset
 * capabilities. The cases cover sizing and padding, textures without a buffer, the shared list
 * behind the player steps, refused sizes and the conversion tables. Frame decoding is replaced by
 * a counter, so a test that wants pixels writes them into the buffer itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
    // A video texture whose update counts its calls.
    class CountingVideoTexture : public BaseVideoTexture
    {
        KESTO_DECLARE_OBJECT_CLASS(CountingVideoTexture, BaseVideoTexture, 158, false)
    public:
        CountingVideoTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}
        void Update() override { ++updates; }
        // What a subclass that allows it does.
        void MakeUnreadable() { m_IsReadable = false; }
        int updates = 0;
    };
    KESTO_IMPLEMENT_OBJECT_CLASS(CountingVideoTexture)

    CountingVideoTexture* NewVideoTexture()
    {
        // Class registration lasts for the whole process while this helper runs for each texture,
        // so it is done only the first time.
        if (Object::FindClassInfo(CountingVideoTexture::GetClassIDStatic()) == nullptr)
        {
            RegisterClass_Object();
            CountingVideoTexture::RegisterClassStatic();
            Object::InitializeAllClasses();
        }
        return static_cast<CountingVideoTexture*>(Object::AllocateInstanceID(
            CountingVideoTexture::Produce(kMemTexture, kRegisterNow)));
    }

    class BaseVideoTextureTest : public ::testing::Test
    {
    protected:
        // The device is installed before the texture is made, and the calls logged during creation
        // are dropped so that tests see only their own.
        void SetUp() override
        {
            ResetGraphicsCaps();
            SetGfxDevice(&m_Device);
            m_Texture = NewVideoTexture();
            m_Device.ClearCalls();
        }
        void TearDown() override
        {
            // The texture goes while the device is still installed, because its destructor deletes
            // the device texture. The device is then detached, since it is a member of the fixture
            // and dies with it.
            if (m_Texture != nullptr)
                DestroySingleObject(m_Texture);
            SetGfxDevice(nullptr);
            ResetGraphicsCaps();
        }
        std::vector<std::string> Calls(const char* prefix) const { return m_Device.CallsStartingWith(prefix); }
        std::string Id() const { return std::to_string(m_Texture->GetTextureID()); }

        RecordingGfxDevice m_Device;
        CountingVideoTexture* m_Texture = nullptr;
    };
}

TEST_F(BaseVideoTextureTest, SizesFollowTheDevicesNonPowerOfTwoSupport)
{
    struct Case { int npot; int textureW, textureH, paddedW, paddedH; float uvX, uvY; };
    // With full support the texture matches the video and has no padding. Without it, 640 x 480
    // rounds up to 1024 x 512, the padded area is 641 x 481, and the UV scale is 640 / 1024 =
    // 0.625 by 480 / 512 = 0.9375.
    const Case cases[] = {
        { 2, 640, 480, 640, 480, 1.0f, 1.0f },
        { 0, 1024, 512, 641, 481, 0.625f, 0.9375f },
    };
    // Both cases size the same texture, so the second also checks that a new size replaces the
    // earlier buffer.
    for (const Case& c : cases)
    {
        GetGraphicsCaps().npotSupport = c.npot;
        m_Device.ClearCalls();
        m_Texture->InitVideoMemory(640, 480);
        EXPECT_EQ(640, m_Texture->GetDataWidth());
        EXPECT_EQ(c.textureW, m_Texture->GetGLWidth());
        EXPECT_EQ(c.textureH, m_Texture->GetGLHeight());
        EXPECT_EQ(c.paddedW, m_Texture->GetPaddedWidth());
        EXPECT_EQ(c.paddedH, m_Texture->GetPaddedHeight());
        EXPECT_FLOAT_EQ(c.uvX, m_Texture->GetUVScaleX());
        EXPECT_FLOAT_EQ(c.uvY, m_Texture->GetUVScaleY());
        EXPECT_EQ(size_t(c.textureW) * c.textureH * 4, m_Texture->GetRuntimeMemorySize());
        EXPECT_TRUE(m_Texture->DidUpdateThisFrame());
        // The whole texture starts as 255 words in ARGB32, one level, then bilinear and clamped.
        const std::string size = std::to_string(c.textureW) + " " + std::to_string(c.textureH);
        EXPECT_EQ(std::vector<std::string>({ "UploadTexture2D " + Id() + " 2 " +
                      std::to_string(c.textureW * c.textureH * 4) + " " + size + " 5 1 1 0 0" }),
            Calls("UploadTexture2D"));
        EXPECT_EQ(std::vector<std::string>({ "SetTextureParams " + Id() + " 2 1 1 1 0 0" }), Calls("SetTextureParams"));
        ASSERT_NE(nullptr, m_Texture->GetImageBuffer());
        // The last padded pixel shows that the fill covers the padding and not just the video
        // area.
        EXPECT_EQ(255u, m_Texture->GetImageBuffer()[c.paddedW * c.paddedH - 1]);
    }
}

TEST_F(BaseVideoTextureTest, ThePaddingRepeatsTheLastVideoColumnAndRowBeforeTheUpload)
{
    GetGraphicsCaps().npotSupport = 0;
    m_Texture->InitVideoMemory(3, 2);  // texture 4 x 2: one padding column, no padding row
    ASSERT_EQ(4, m_Texture->GetPaddedWidth());
    ASSERT_EQ(2, m_Texture->GetPaddedHeight());
    m_Texture->InitVideoMemory(3, 3);  // texture 4 x 4: padding column and row
    ASSERT_EQ(4, m_Texture->GetPaddedWidth());
    ASSERT_EQ(4, m_Texture->GetPaddedHeight());
    uint32_t* pixels = m_Texture->GetImageBuffer();
    // Each pixel gets its own value, 1 to 3, 11 to 13 and 21 to 23 by row, so a copy from the
    // wrong place would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            pixels[y * 4 + x] = uint32_t(10 * y + x + 1);
    m_Device.ClearCalls();
    m_Texture->UploadTextureData();
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(pixels[y * 4 + 2], pixels[y * 4 + 3]) << "row " << y;
    // Running to x = 3 includes the corner, which must hold 23 like the last video pixel. It would
    // keep an old value if the column pass stopped at the video's height.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixels[2 * 4 + x], pixels[3 * 4 + x]) << "column " << x;
    EXPECT_EQ(std::vector<std::string>({ "UploadTextureSubData2D " + Id() + " 0 0 0 4 4" }), Calls("UploadTextureSubData2D"));

    // The video area comes out as it was written.
    uint32_t out[9] = {};
    // The target rows are 12 bytes and the buffer's are 16, so out[8] is 23 only if the blit steps
    // over the padding column.
    ImageReference image(3, 3, 12, kTexFormatARGB32, out);
    ASSERT_TRUE(m_Texture->ExtractImage(image));
    EXPECT_EQ(1u, out[0]);
    EXPECT_EQ(23u, out[8]);
}

TEST_F(BaseVideoTextureTest, ANonReadableTextureKeepsNoBufferButCountsAsUpdated)
{
    m_Texture->SetReadable(false);
    EXPECT_TRUE(m_Texture->IsReadable()) << "the base only accepts switching readability on";
    // SetReadable(false) is refused by the base, so the flag is set directly to reach the path
    // without a buffer.
    m_Texture->MakeUnreadable();
    m_Texture->InitVideoMemory(8, 8);
    EXPECT_EQ(nullptr, m_Texture->GetImageBuffer());
    EXPECT_TRUE(Calls("UploadTexture2D").empty());
    EXPECT_EQ(1u, Calls("SetTextureParams").size());
    // The texture is not playing, so this step only clears the flag; the upload below is then the
    // one thing that can set it.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(m_Texture->DidUpdateThisFrame());
    m_Texture->UploadTextureData();
    EXPECT_TRUE(m_Texture->DidUpdateThisFrame());
    EXPECT_TRUE(Calls("UploadTextureSubData2D").empty());
    uint32_t out[4];
    ImageReference image(2, 2, 8, kTexFormatARGB32, out);
    EXPECT_FALSE(m_Texture->ExtractImage(image));
    m_Texture->SetReadable(true);
    EXPECT_TRUE(m_Texture->IsReadable());
}

TEST_F(BaseVideoTextureTest, ThePlayerStepsReachEveryVideoTexture)
{
    CountingVideoTexture* second = NewVideoTexture();
    m_Texture->Play();
    second->Play();
    second->Pause();
    m_Texture->InitVideoMemory(4, 4);
    ASSERT_TRUE(m_Texture->DidUpdateThisFrame());
    // Update here only counts and uploads nothing, so the flag that InitVideoMemory set stays
    // cleared after this step.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(1, m_Texture->updates);
    EXPECT_EQ(0, second->updates) << "a paused texture takes no frame";
    EXPECT_FALSE(m_Texture->DidUpdateThisFrame()) << "the flag clears each frame";
    BaseVideoTexture::PauseVideoTextures();
    EXPECT_FALSE(m_Texture->IsPlaying());
    m_Texture->Play();
    BaseVideoTexture::StopVideoTextures();
    EXPECT_FALSE(m_Texture->IsPlaying());
    // Stopping ended playback, so the count stays at 1 until Play is called again.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(1, m_Texture->updates);

    // Destroyed textures leave the list and take their device texture with them.
    const std::string id = std::to_string(second->GetTextureID());
    m_Device.ClearCalls();
    // The id was read beforehand because the pointer is dead after this call. The fixture destroys
    // only m_Texture, so the second texture has to be destroyed here.
    DestroySingleObject(second);
    EXPECT_EQ(std::vector<std::string>({ "DeleteTexture " + id }), Calls("DeleteTexture"));
    m_Texture->Play();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(2, m_Texture->updates);
}

TEST_F(BaseVideoTextureTest, SizesPastThirtyBitsAreRefused)
{
    LogCapture log;
    // 40000 x 40000 is 1.6 billion pixels, above the limit of 2^30 (about 1.07 billion). Rounded
    // up to 65536 x 65536 it is larger still, so the size is refused whatever the device supports.
    m_Texture->InitVideoMemory(40000, 40000);
    EXPECT_EQ(1, log.Count("integer overflow in multiplication"));
    EXPECT_EQ(nullptr, m_Texture->GetImageBuffer());
    EXPECT_TRUE(Calls("UploadTexture2D").empty());
    // An upload after a refusal must find no buffer and leave the device alone.
    m_Texture->UploadTextureData();
    EXPECT_TRUE(Calls("UploadTextureSubData2D").empty());
}

TEST_F(BaseVideoTextureTest, ConversionTables)
{
    EXPECT_EQ((409 * 200 - 52224) >> 8, BaseVideoTexture::GetRedFromVTable()[200]);
    EXPECT_EQ(-204, BaseVideoTexture::GetRedFromVTable()[0]) << "arithmetic shift keeps the sign";
    EXPECT_EQ((298 * 16 - 4768) >> 8, BaseVideoTexture::GetLumaTable()[16]);
    // This entry is 65660 >> 8 = 256, already past a byte before any luma is added, which is why
    // results go through the clamp table.
    EXPECT_EQ((516 * 255 - 65920) >> 8, BaseVideoTexture::GetBlueFromUTable()[255]);
    // With the pointer moved by 384, valid indexes run from -384 to 639; the checks touch both
    // ends and the values next to the byte range.
    const uint8_t* clamp = BaseVideoTexture::GetClampTable() + 384;
    EXPECT_EQ(0, clamp[-384]);
    EXPECT_EQ(0, clamp[-1]);
    EXPECT_EQ(128, clamp[128]);
    EXPECT_EQ(255, clamp[256]);
    EXPECT_EQ(255, clamp[639]);
}
