/*
 * Runs PackTextureAtlas on small filled textures and checks the atlas size, format, mips and
 * pixels along with the normalised rects it reports, then exercises AtlasPackNode on its own. The
 * fixture resets the global graphics caps around every test, sets a maximum texture size and keeps
 * one atlas that successive packs within a test re-create. Sources are made through the fixture so
 * that it can destroy them afterwards. Fill bytes tell the sources apart, which lets a test look
 * up a rect and see whose pixels landed there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TexturePacking.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
    // A width of 0 gives a live texture object that never had InitTexture called, which serves
    // both as the blank atlas and as an empty source. The caller has to destroy the result.
    Texture2D* NewTexture(int width, int height, int format, bool mipmaps, uint8_t fill)
    {
        // Registration is global to the process, so it happens only when class 28 is not known
        // yet. Object is registered ahead of Texture2D, and both before InitializeAllClasses.
        if (Object::FindClassInfo(28) == nullptr)
        {
            RegisterClass_Object();
            Texture2D::RegisterClassStatic();
            Object::InitializeAllClasses();
        }
        Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(28, 0, kMemTexture, kRegisterNow));
        // The memset depends on InitTexture succeeding; a zero width or a failed init skips it.
        // Every byte gets the same value, so a test can read any channel without caring about
        // channel order.
        if (width > 0 && texture->InitTexture(width, height, format, mipmaps ? 1 : 0, 1, 0))
            memset(texture->GetRawImageData(), fill, size_t(texture->GetImageDataSize()));
        return texture;
    }

    // Uses the tolerant float comparison because rects are normalised by the atlas size.
    void ExpectRect(const Rectf& expected, const Rectf& actual)
    {
        EXPECT_FLOAT_EQ(expected.x, actual.x);
        EXPECT_FLOAT_EQ(expected.y, actual.y);
        EXPECT_FLOAT_EQ(expected.width, actual.width);
        EXPECT_FLOAT_EQ(expected.height, actual.height);
    }

    class TexturePackingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetGraphicsCaps();
            // Set after the reset, so the limit does not depend on what an earlier test left in
            // the global caps.
            GetGraphicsCaps().maxTextureSize = 4096;
            m_Atlas = NewTexture(0, 0, 0, false, 0);
        }
        void TearDown() override
        {
            // Each created source is listed once here. A test may repeat a pointer in its input
            // array, as textures[5] does, without it being destroyed twice.
            for (Texture2D* t : m_Owned)
                DestroySingleObject(t);
            DestroySingleObject(m_Atlas);
            ResetGraphicsCaps();
        }
        // The fixture keeps ownership of the returned texture until TearDown, so tests can pass
        // the pointer around freely.
        Texture2D* Source(int width, int height, int format, bool mipmaps = false, uint8_t fill = 0x40)
        {
            m_Owned.push_back(NewTexture(width, height, format, mipmaps, fill));
            return m_Owned.back();
        }
        Texture2D* m_Atlas = nullptr;
        std::vector<Texture2D*> m_Owned;
    };
}

TEST_F(TexturePackingTest, FourSquaresFillTheQuartersAndRepeatsShareARect)
{
    Texture2D* textures[6] = { Source(64, 64, kTexFormatARGB32, false, 1), Source(64, 64, kTexFormatARGB32, false, 2),
        Source(64, 64, kTexFormatARGB32, false, 3), Source(64, 64, kTexFormatARGB32, false, 4), nullptr, nullptr };
    // The same pointer again rather than an equal texture: slot 5 must report slot 1's rect and
    // take no extra space, otherwise five 64 x 64 squares could not fit in 128 x 128.
    textures[5] = textures[1];
    Rectf rects[6];
    ASSERT_TRUE(PackTextureAtlas(m_Atlas, 1024, 6, textures, rects, 0, false, false));
    EXPECT_EQ(128, m_Atlas->GetDataWidth());
    EXPECT_EQ(128, m_Atlas->GetDataHeight());
    EXPECT_EQ(kTexFormatARGB32, m_Atlas->GetTextureFormat());
    ExpectRect(Rectf(0, 0, 0.5f, 0.5f), rects[0]);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(0.5f, rects[i].width) << i;
        EXPECT_FLOAT_EQ(0.5f, rects[i].height) << i;
        // Each quarter holds its own texture's bytes.
        const int x = int(rects[i].x * 128) + 10, y = int(rects[i].y * 128) + 10;
        // The sample lies ten texels inside the quarter. For a rect at x 0.5, y 0 it is texel (74,
        // 10), at byte (10 * 128 + 74) * 4 = 5416, and source i was filled with i + 1.
        EXPECT_EQ(i + 1, m_Atlas->GetRawImageData()[(y * 128 + x) * 4]) << i;
    }
    // A null source keeps its index in the output and gets an all-zero rect, so rects stay
    // parallel to the input array.
    ExpectRect(Rectf(0, 0, 0, 0), rects[4]);
    ExpectRect(rects[1], rects[5]);
}

TEST_F(TexturePackingTest, AtlasKindAndSizesFollowTheSources)
{
    // Two sources, A and B, and the atlas format and mip state expected from combining them.
    struct Case
    {
        const char* name;
        int formatA, formatB;
        bool mipsA, mipsB;
        int atlasFormat;
        bool atlasMips;
    };
    const Case cases[] = {
        { "DXT1 and DXT5 give DXT5", kTexFormatDXT1, kTexFormatDXT5, false, false, kTexFormatDXT5, false },
        { "two DXT1 stay DXT1", kTexFormatDXT1, kTexFormatDXT1, true, true, kTexFormatDXT1, true },
        { "DXT1 and RGBA32 give ARGB32", kTexFormatDXT1, kTexFormatRGBA32, false, false, kTexFormatARGB32, false },
        { "mixed mip settings give ARGB32 with mips", kTexFormatDXT1, kTexFormatDXT1, true, false, kTexFormatARGB32, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The atlas is reused from row to row, so each row also shows that a pack replaces the
        // format and mips left by the row before.
        Texture2D* textures[2] = { Source(32, 32, c.formatA, c.mipsA), Source(32, 32, c.formatB, c.mipsB) };
        Rectf rects[2];
        ASSERT_TRUE(PackTextureAtlas(m_Atlas, 1024, 2, textures, rects, 0, false, false));
        EXPECT_EQ(c.atlasFormat, m_Atlas->GetTextureFormat());
        EXPECT_EQ(c.atlasMips, m_Atlas->HasMipMap());
    }
    // A DXT1 block converted into a DXT5 atlas gets an opaque alpha block.
    Texture2D* dxt1 = Source(4, 4, kTexFormatDXT1, false, 0);
    Texture2D* dxt5 = Source(4, 4, kTexFormatDXT5, false, 0);
    Texture2D* pair[2] = { dxt1, dxt5 };
    Rectf rects[2];
    ASSERT_TRUE(PackTextureAtlas(m_Atlas, 1024, 2, pair, rects, 0, false, false));
    ASSERT_EQ(kTexFormatDXT5, m_Atlas->GetTextureFormat());
    const int x = int(rects[0].x * m_Atlas->GetDataWidth()), y = int(rects[0].y * m_Atlas->GetDataHeight());
    // DXT5 stores each 4 x 4 block in 16 bytes, with width / 4 blocks to a row. In an atlas 8
    // texels wide, texel (0, 4) is in block 8 * 1 / 4 + 0 = 2, at byte 32.
    const uint8_t* block = m_Atlas->GetRawImageData() + 16 * ((m_Atlas->GetDataWidth() * (y / 4)) / 4 + x / 4);
    // The first byte of a DXT5 block is an alpha endpoint. Both sources are filled with 0, so 255
    // can only come from the conversion and not from copied bytes.
    EXPECT_EQ(255, block[0]);

    // A 1024-wide source with a maximum of 256 is halved twice into an uncompressed atlas.
    Texture2D* wide[1] = { Source(1024, 16, kTexFormatDXT1) };
    Rectf wideRect;
    ASSERT_TRUE(PackTextureAtlas(m_Atlas, 256, 1, wide, &wideRect, 0, false, false));
    EXPECT_EQ(256, m_Atlas->GetDataWidth());
    EXPECT_EQ(kTexFormatARGB32, m_Atlas->GetTextureFormat());
    // After halving 1024 to 512 to 256, the source spans the whole atlas width, 256 / 256.
    EXPECT_FLOAT_EQ(1.0f, wideRect.width);
}

TEST_F(TexturePackingTest, PaddingLimitsAndEmptySources)
{
    // 30 x 30 with padding 2: the 32 x 32 root takes it without a split.
    Texture2D* one[1] = { Source(30, 30, kTexFormatARGB32) };
    Rectf rect;
    ASSERT_TRUE(PackTextureAtlas(m_Atlas, 1024, 1, one, &rect, 2, false, false));
    EXPECT_EQ(32, m_Atlas->GetDataWidth());
    // The rect covers the pixels without the padding: 30 / 32 = 0.9375.
    ExpectRect(Rectf(0, 0, 0.9375f, 0.9375f), rect);

    // A limit that is not a power of two: sides grow no further than the limit.
    Texture2D* many[3] = { Source(60, 60, kTexFormatARGB32), Source(60, 60, kTexFormatARGB32),
        Source(60, 60, kTexFormatARGB32) };
    Rectf rects[3];
    // Three 60 x 60 squares need 10800 texels and a 100 x 100 atlas has 10000, so they cannot all
    // fit at full size.
    ASSERT_TRUE(PackTextureAtlas(m_Atlas, 100, 3, many, rects, 0, false, false));
    EXPECT_LE(m_Atlas->GetDataWidth(), 100);
    EXPECT_LE(m_Atlas->GetDataHeight(), 100);
    for (const Rectf& r : rects)
        EXPECT_LE(r.x + r.width, 1.0001f);

    // Zero-size sources are left out; with nothing else the atlas is not re-created.
    Texture2D* empty[2] = { Source(0, 0, 0), nullptr };
    // The rects start as ones so that the zeros expected below prove the packer wrote them.
    Rectf emptyRects[2] = { Rectf(1, 1, 1, 1), Rectf(1, 1, 1, 1) };
    const int widthBefore = m_Atlas->GetDataWidth();
    EXPECT_TRUE(PackTextureAtlas(m_Atlas, 1024, 2, empty, emptyRects, 0, false, false));
    ExpectRect(Rectf(0, 0, 0, 0), emptyRects[0]);
    ExpectRect(Rectf(0, 0, 0, 0), emptyRects[1]);
    EXPECT_EQ(widthBefore, m_Atlas->GetDataWidth());

    // A compressed source without pixels is reported and skipped.
    Texture2D* unreadable = Source(0, 0, 0);
    ASSERT_TRUE(unreadable->InitTexture(8, 8, kTexFormatDXT1, 0, 1, 1234)); // over a native texture: no pixels
    unreadable->SetName("Locked");
    Texture2D* pair[2] = { unreadable, Source(8, 8, kTexFormatDXT1) };
    LogCapture log;
    // Skipping one source is not a failure: the pack still returns true and the log is the only
    // sign of it.
    EXPECT_TRUE(PackTextureAtlas(m_Atlas, 1024, 2, pair, rects, 0, false, false));
    EXPECT_TRUE(log.Contains("Could not read texture data for texture 'Locked'."));
}

// Drives the packing tree directly. Placing 16 x 32 in a 64 x 32 root leaves 48 free texels across
// and none down, so the next rect starts at x = 16.
TEST(AtlasPackNode, InsertSplitsAlongTheLargerRemainder)
{
    AtlasPackNode root;
    root.rect = Rectf(0, 0, 64, 32);
    AtlasPackNode* first = root.Insert(16, 32, 0, false);
    ASSERT_NE(nullptr, first);
    EXPECT_FLOAT_EQ(0, first->rect.x);
    EXPECT_FLOAT_EQ(16, first->rect.width);
    AtlasPackNode* second = root.Insert(16, 16, 0, false);
    ASSERT_NE(nullptr, second);
    EXPECT_FLOAT_EQ(16, second->rect.x);
    EXPECT_EQ(nullptr, root.Insert(64, 64, 0, false)) << "too large";
    // Compressed atlases keep every step on 4-texel blocks.
    AtlasPackNode aligned;
    aligned.rect = Rectf(0, 0, 32, 32);
    // A width of 6 is rounded up to 8, the next multiple of 4, so the second insert starts at x =
    // 8; without alignment it would start at 6 and straddle a block.
    ASSERT_NE(nullptr, aligned.Insert(6, 32, 0, true));
    AtlasPackNode* next = aligned.Insert(6, 32, 0, true);
    ASSERT_NE(nullptr, next);
    EXPECT_FLOAT_EQ(8, next->rect.x);
}
