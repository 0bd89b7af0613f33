/*
 * Exercises the texture class from stored bytes to device calls. The first tests build a
 * serialized texture by hand, read it and compare the result, or call InitTexture directly with
 * sizes and formats at the edges of what is accepted. The others run on a fixture that installs a
 * recording device, so uploads, deletions and read-backs can be checked as lines of text, in
 * order. Textures are registered objects that each test destroys itself, while device, caps and
 * global texture state are reset around each fixture test so that none leaks into the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Utilities/EngineServiceSlots.h"

namespace
{
// Registers the classes on the first call and skips that later, when class 28 is found. The object
// belongs to the caller, who must end it with DestroySingleObject.
Texture2D* NewTexture()
{
    if (Object::FindClassInfo(28) == nullptr)
    {
        RegisterClass_Object();
        Texture2D::RegisterClassStatic();
        Object::InitializeAllClasses();
    }
    return static_cast<Texture2D*>(Object::CreateByClassID(28, 0, kMemTexture, kRegisterNow));
}

// The stored form of a 2 x 2 texture named "Hero"; the sizes, format and data count may differ.
struct StoredTexture
{
    dynamic_array<uint8_t> bytes;
    // Appends bytes as they lie in memory, with no alignment of its own; the constructor has to
    // place every padding byte itself.
    void Raw(const void* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            bytes.push_back(static_cast<const uint8_t*>(data)[i]);
    }
    void Int(int32_t v) { Raw(&v, 4); }
    void Float(float v) { Raw(&v, 4); }
    void Byte(uint8_t v) { bytes.push_back(v); }

    // Writes the fields in the order in which the texture transfers them, so a change to that
    // order must be made here too. The arguments are not checked against each other, which lets a
    // test store sizes that disagree.
    StoredTexture(int32_t completeSize, int32_t dataCount, int32_t format = 4, int32_t width = 2, int32_t imageCount = 1)
    {
        Int(4);
        Raw("Hero", 4);
        Int(width); Int(2); Int(completeSize); Int(format);
        // Three flags and one padding byte, so that the next int starts at a multiple of four
        // again.
        Byte(0); Byte(1); Byte(1); Byte(0); // mip map, readable, read allowed, padding
        Int(imageCount); Int(2);
        Int(0); Int(3); Float(0.5f); Int(1); // point filtering, aniso 3, bias, clamp
        Int(0); Int(1);
        Int(dataCount);
        // Gives neighbouring bytes different values, so a shifted or shortened read shows up: byte
        // 1 is 7 and byte 15 is 105. From byte 37 on the value wraps (259 becomes 3).
        for (int32_t i = 0; i < dataCount; ++i)
            Byte(uint8_t(i * 7));
        // Fills up to a multiple of four. The fields before the data take 64 bytes, so 16 data
        // bytes end at 80 and need no padding.
        while (bytes.size() % 4)
            Byte(0);
    }
};

// Gives the reader the exact length of the array, so a shortened array really is short for the
// transfer code.
void Read(Texture2D& texture, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    texture.VirtualTransferRead(reader);
}

// A recording device with the given non-power-of-two support for each test.
class Texture2DDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        // The device is a member of the fixture and is installed by address, so it must outlive
        // its use as the current device.
        SetGfxDevice(&m_Device);
        Texture::ResetGlobalTextureState();
    }
    void TearDown() override
    {
        // Uninstalls the device before the fixture, and m_Device with it, is destroyed; otherwise
        // a dangling pointer would stay installed.
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
        Texture::ResetGlobalTextureState();
        SetActiveColorSpace(-1);
    }
    // The recorded calls that start with the prefix.
    std::vector<std::string> Calls(const char* prefix) const
    {
        // Keeps the recorded order, which lets tests tell the first upload from the second by
        // index.
        std::vector<std::string> out;
        for (const EngineString& call : m_Device.GetCalls())
            if (strncmp(call.c_str(), prefix, strlen(prefix)) == 0)
                out.push_back(call.c_str());
        return out;
    }
    // Builds the line the recording device is expected to log for an upload. Field order and
    // spacing must match its text exactly, as the tests compare whole strings.
    std::string Upload(TextureID id, int dim, int64_t size, int w, int h, int format, int mips, unsigned flags, int skip,
        int colorSpace = 0)
    {
        char line[160];
        snprintf(line, sizeof(line), "UploadTexture2D %u %d %lld %d %d %d %d %u %d %d", id, dim, (long long)size, w, h,
            format, mips, flags, skip, colorSpace);
        return line;
    }

    RecordingGfxDevice m_Device;
};
} // namespace

TEST(Texture2D, StoredLayoutReadsAndWritesBackUnchanged)
{
    // Both numbers are 16 because 2 x 2 pixels at 4 bytes each make one image of 16 bytes.
    StoredTexture stored(16, 16);
    Texture2D* texture = NewTexture();
    ASSERT_NE(nullptr, texture);
    Read(*texture, stored.bytes);
    EXPECT_STREQ("Hero", texture->GetName());
    EXPECT_EQ(2, texture->GetDataWidth());
    EXPECT_EQ(4, texture->GetTextureFormat());
    EXPECT_FALSE(texture->HasMipMap());
    EXPECT_EQ(1, texture->GetStoredColorSpace());
    EXPECT_EQ(0, texture->GetSettings().m_FilterMode);
    EXPECT_EQ(0.5f, texture->GetSettings().m_MipBias);
    ASSERT_EQ(16, texture->GetImageDataSize());
    ASSERT_NE(nullptr, texture->GetRawImageData());
    EXPECT_EQ(7 * 15, texture->GetRawImageData()[15]);

    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    texture->VirtualTransferWrite(writer);
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    // The sizes are asserted first, so that memcmp can't run past the shorter array. Equal bytes
    // show that no field was lost, reordered or padded differently on the way through.
    ASSERT_EQ(stored.bytes.size(), written.size());
    EXPECT_EQ(0, memcmp(stored.bytes.data(), written.data(), written.size()));

    TypeTree tree;
    GenerateTypeTree(*texture, tree, 0);
    const char* names[] = { "m_Name", "m_Width", "m_Height", "m_CompleteImageSize", "m_TextureFormat", "m_MipMap",
        "m_IsReadable", "m_ReadAllowed", "m_ImageCount", "m_TextureDimension", "m_TextureSettings", "m_LightmapFormat",
        "m_ColorSpace", "image data" };
    // Must stop the test on a mismatch: the loop below indexes names once per child and would run
    // past the array if the tree had more.
    ASSERT_EQ(sizeof(names) / sizeof(names[0]), tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
        EXPECT_EQ(child.m_Name, names[i++]);
    EXPECT_EQ(tree.m_Children.back().m_Type, "TypelessData");
    DestroySingleObject(texture);
}

TEST(Texture2D, StoredTexturesWhoseSizesDisagreeStayEmpty)
{
    struct Case
    {
        const char* name;
        int32_t completeSize, dataCount, format, width, imageCount;
        const char* message;
    };
    // Each row differs from a valid 2 x 2 texture of 16 bytes. In the first, complete size and
    // count agree at 20, but the pixels need just 16; in the third, two images of 16 bytes need 32
    // while 16 are stored.
    const Case cases[] = {
        { "complete size above the pixels", 20, 20, 4, 2, 1, "Texture2D image data does not match its size" },
        { "negative complete size", -4, 16, 4, 2, 1, "Texture2D image data does not match its size" },
        { "count not size x images", 16, 16, 4, 2, 2, "Texture2D image data does not match its size" },
        { "invalid format", 16, 16, 99, 2, 1, "TextureFormat is invalid!" },
        { "width past the limit", 16, 16, 4, 20000, 1, "Texture2D image data does not match its size" },
        // 2^31 bytes in one image would wrap a 32-bit product.
        { "size overflowing 32 bits", int32_t(0x40000000), 16, 4, 2, 2, "Texture2D image data does not match its size" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredTexture stored(c.completeSize, c.dataCount, c.format, c.width, c.imageCount);
        Texture2D* texture = NewTexture();
        LogCapture log;
        Read(*texture, stored.bytes);
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_EQ(nullptr, texture->GetRawImageData());
        EXPECT_EQ(0, texture->GetImageDataSize());
        // Holds even for the row that stores format 99: a refused texture still ends with a valid
        // format, so later code that looks up the format has a usable value.
        EXPECT_TRUE(IsValidTextureFormat(texture->GetTextureFormat()));
        DestroySingleObject(texture);
    }
    // A count larger than the bytes left reads nothing.
    StoredTexture truncated(16, 16);
    // Leaves the stored count at 16 with just 8 data bytes behind it, 72 bytes in all instead of
    // 80.
    truncated.bytes.resize_uninitialized(truncated.bytes.size() - 8);
    Texture2D* texture = NewTexture();
    LogCapture log;
    Read(*texture, truncated.bytes);
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    DestroySingleObject(texture);
}

TEST(Texture2D, ANewTextureIsClearedWhateverTheHeapHeld)
{
    // A texture's block written over and freed, then a texture of the same size made: its block
    // (likely the same memory) reads zero in every format, slack pixel included.
    for (int format : { kTexFormatARGB32, kTexFormatRGB24, kTexFormatAlpha8, kTexFormatDXT1 })
    {
        Texture2D* used = NewTexture();
        ASSERT_TRUE(used->InitTexture(64, 64, format, 0, 1, 0));
        // Any nonzero filler would do, since the check below counts bytes that are not zero.
        memset(used->GetRawImageData(), 0xA5, size_t(used->GetImageDataSize()));
        DestroySingleObject(used);
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->InitTexture(64, 64, format, 0, 1, 0));
        const uint8_t* data = texture->GetRawImageData();
        ASSERT_NE(nullptr, data);
        int nonZero = 0;
        // Counts over the whole block instead of testing byte by byte, so a failure gives one
        // message per format, not thousands.
        for (int i = 0; i < texture->GetImageDataSize(); ++i)
            nonZero += data[i] != 0;
        EXPECT_EQ(0, nonZero) << "format " << format;
        DestroySingleObject(texture);
    }
}

TEST(Texture2D, InitTextureChecksSizeAndFormat)
{
    Texture2D* texture = NewTexture();
    LogCapture log;
    // 10000 is the longest side accepted. DXT1 keeps this size small, as it takes half a byte per
    // pixel, 50,000,000 bytes here.
    EXPECT_TRUE(texture->InitTexture(10000, 10000, kTexFormatDXT1, 0, 1, 0));
    EXPECT_TRUE(texture->InitTexture(10000, 1, kTexFormatAlpha8, 1, 1, 0));
    // Halving 10000 with rounding down gives 5000, 2500, 1250, 625, 312, 156, 78, 39, 19, 9, 4, 2
    // and 1, which makes 14 levels with the first. The side of length 1 doesn't shorten the chain.
    EXPECT_EQ(14, texture->CountDataMipmaps());
    EXPECT_FALSE(texture->InitTexture(10001, 4, 5, 0, 1, 0));
    EXPECT_TRUE(log.Contains("Texture has out of range widht / height"));
    EXPECT_EQ(10000, texture->GetDataWidth()) << "a refused call changes nothing";
    // These values lie just outside the ranges 1 to 13 and 30 to 47, whose ends are tried below as
    // accepted formats.
    for (int format : { 0, 14, 29, 48, -1 })
        EXPECT_FALSE(texture->InitTexture(4, 4, format, 0, 1, 0)) << format;
    // One message per refused format. The call with width 10001 adds none, as its format is valid.
    EXPECT_EQ(5, log.Count("TextureFormat is invalid!"));
    for (int format : { 1, 13, 30, 47 })
        EXPECT_TRUE(texture->InitTexture(4, 4, format, 0, 1, 0)) << format;
    // Sizes whose bytes do not fit a 32-bit field are refused, each with one error, before any
    // allocation: six float images with their mip chains, two without.
    log.clear();
    // At 16 bytes per pixel one such image takes 1,600,000,000 bytes, which still fits a signed
    // 32-bit field, while two take 3,200,000,000 and don't.
    EXPECT_FALSE(texture->InitTexture(10000, 10000, kTexFormatARGBFloat, 1, 6, 0));
    EXPECT_FALSE(texture->InitTexture(10000, 10000, kTexFormatARGBFloat, 0, 2, 0));
    EXPECT_EQ(2, log.Count("Texture has out of range size: its pixel data would exceed 2 GB"));
    // Counting all entries shows that nothing else was logged, such as a failed allocation.
    EXPECT_EQ(2u, log.entries().size());
    // The 4 comes from the last accepted call in the loop above.
    EXPECT_EQ(4, texture->GetDataWidth()) << "a refused call changes nothing";
    // An empty texture (a profile without a picture makes one) is accepted and has no pixels.
    EXPECT_TRUE(texture->InitTexture(0, 0, kTexFormatARGB32, 0, 1, 0));
    ImageReference image;
    EXPECT_FALSE(texture->GetImageReference(&image, 0, 0));
    DestroySingleObject(texture);
}

TEST_F(Texture2DDeviceTest, GPUSideSizesAndTheScaledAndPaddedUploads)
{
    struct Case
    {
        const char* name;
        int npot, width, height, format, flags;
        int glWidth, glHeight, wrap, uploads;
        int mainFormat;
    };
    // Two uploads are expected where the device size differs from the image size: a scaled main
    // texture and a padded unscaled one. 100 x 60 becomes 128 x 64 and 30 x 30 becomes 32 x 32.
    // For the DXT1 row the main texture is uploaded in format 4, while the unscaled one keeps
    // DXT1.
    const Case cases[] = {
        { "restricted NPOT without mips keeps its size, clamped", 1, 100, 60, kTexFormatARGB32, 0, 100, 60, 1, 1, 5 },
        { "restricted NPOT with mips goes to powers of two", 1, 100, 60, kTexFormatARGB32, 1, 128, 64, 0, 2, 5 },
        { "DXT1 rounds to blocks, then to powers of two", 2, 30, 30, kTexFormatDXT1, 0, 32, 32, 0, 2, 4 },
        { "full NPOT support keeps any image size", 2, 100, 60, kTexFormatRGB24, 1, 100, 60, 0, 1, 3 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetGraphicsCaps().npotSupport = c.npot;
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, c.format, c.flags, 1, 0));
        EXPECT_EQ(c.glWidth, texture->GetGLWidth());
        EXPECT_EQ(c.glHeight, texture->GetGLHeight());
        EXPECT_EQ(c.wrap, texture->GetSettings().m_WrapMode);
        // The texel size follows the device size, so it is 1/128 and not 1/100 in the second row.
        EXPECT_FLOAT_EQ(1.0f / c.glWidth, texture->GetTexelSizeX());
        m_Device.ClearCalls();
        texture->UploadTexture(false);
        const std::vector<std::string> uploads = Calls("UploadTexture2D");
        ASSERT_EQ(size_t(c.uploads), uploads.size());
        // Levels are counted from the device size: 128 x 64 has 8, from 128 down to 1.
        const int mips = (c.flags & 1) ? CalculateMipMapCount3D(c.glWidth, c.glHeight, 1) : 1;
        // The byte size is also worked out from the device size and the main format, since that is
        // the data the device receives, not the pixels as stored.
        EXPECT_EQ(Upload(texture->GetTextureID(), 2,
                      CalculateMipMapsSize(c.glWidth, c.glHeight, c.mainFormat, mips), c.glWidth, c.glHeight,
                      c.mainFormat, mips, 1, 0),
            uploads[0]);
        if (c.uploads == 2)
        {
            // The second upload goes to the unscaled texture's own id and keeps the format the
            // texture was made with.
            EXPECT_EQ(Upload(texture->GetUnscaledTextureIDRaw(), 2,
                          CalculateMipMapsSize(c.glWidth, c.glHeight, c.format, mips), c.glWidth, c.glHeight, c.format,
                          mips, 1, 0),
                uploads[1]);
            EXPECT_EQ(texture->GetUnscaledTextureIDRaw(), texture->GetUnscaledTextureID());
            // A second upload sends sub-image updates to both.
            m_Device.ClearCalls();
            texture->UploadTexture(false);
            // A first upload ends in 1 0 0 (flags, skip, colour space), a repeated one in 0 0 0.
            // Searching from character 20 passes over the call's name. Index 1 is the unscaled
            // texture.
            EXPECT_NE(std::string::npos, Calls("UploadTexture2D")[1].find(" 0 0 0", 20));
        }
        else
            EXPECT_EQ(texture->GetTextureID(), texture->GetUnscaledTextureID());
        DestroySingleObject(texture);
    }
}

TEST_F(Texture2DDeviceTest, MasterTextureLimitSkipsTopLevelsAndReloadsEveryTexture)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(1024, 1024, kTexFormatRGBA32, 1, 1, 0));
    texture->UploadTexture(false);
    m_Device.ClearCalls();
    Texture::SetMasterTextureLimit(1, true);
    EXPECT_EQ(1, Texture::GetMasterTextureLimit());
    std::vector<std::string> uploads = Calls("UploadTexture2D");
    ASSERT_EQ(1u, uploads.size());
    // The byte size and the 11 levels still describe the full chain; just the last but one number,
    // the skip count, changes to 1.
    EXPECT_EQ(Upload(texture->GetTextureID(), 2, CalculateImageMipMapSize(1024, 1024, 4), 1024, 1024, 4, 11, 1, 1),
        uploads[0]);
    // The old device texture is dropped once before the new upload, as its top level no longer
    // matches.
    EXPECT_EQ(1u, Calls("DeleteTexture").size());
    // The same limit again does nothing; a limit beyond the chain keeps the last level.
    m_Device.ClearCalls();
    Texture::SetMasterTextureLimit(1, true);
    EXPECT_TRUE(m_Device.GetCalls().empty());
    // The chain has levels 0 to 10, so a limit of 20 is cut to a skip of 10 and the 1 x 1 level is
    // still uploaded.
    Texture::SetMasterTextureLimit(20, true);
    EXPECT_EQ(Upload(texture->GetTextureID(), 2, CalculateImageMipMapSize(1024, 1024, 4), 1024, 1024, 4, 11, 1, 10),
        Calls("UploadTexture2D")[0]);
    DestroySingleObject(texture);
}

TEST_F(Texture2DDeviceTest, UploadQueueHoldsItsLockOnlyForLargeBatches)
{
    // With full NPOT support a width of 1500 or 1250 keeps its size, so one upload per texture is
    // expected below instead of two.
    GetGraphicsCaps().npotSupport = 2;
    for (int bytes : { 600000, 500000 })
    {
        SCOPED_TRACE(bytes);
        Texture2D* texture = NewTexture();
        // The width is chosen to hit the byte count: 600000 / 4 / 100 is 1500, and 1500 x 100
        // pixels at 4 bytes are 600000 again.
        ASSERT_TRUE(texture->InitTexture(bytes / 4 / 100, 100, kTexFormatRGBA32, 0, 1, 0));
        texture->AwakeOnLoadingThread();
        m_Device.ClearCalls();
        Texture2D::ProcessUploadQueue();
        // 0x80000 is 524288, so the two sizes lie on either side of the limit.
        EXPECT_EQ(bytes > 0x80000, Texture2D::LastUploadBatchHeldTheQueue());
        EXPECT_EQ(1u, Calls("UploadTexture2D").size());
        DestroySingleObject(texture);
    }
    // A texture destroyed while queued is not uploaded.
    Texture2D* gone = NewTexture();
    ASSERT_TRUE(gone->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    gone->AwakeOnLoadingThread();
    // Destroyed between queueing and processing, so the queue must not be left with a pointer to
    // it.
    DestroySingleObject(gone);
    m_Device.ClearCalls();
    Texture2D::ProcessUploadQueue();
    EXPECT_TRUE(Calls("UploadTexture2D").empty());
}

TEST_F(Texture2DDeviceTest, ScriptPixelOperationsCheckTheirArguments)
{
    Texture2D* texture = NewTexture();
    texture->SetName("Sprite");
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatARGB32, 0, 1, 0));
    memset(texture->GetRawImageData(), 0, size_t(texture->GetImageDataSize()));
    LogCapture log;
    // One index past the end and one before the start, as the texture has just image 0.
    for (int image : { 1, -1 })
    {
        texture->SetPixel(image, 0, 0, ColorRGBA(1, 0, 0, 1));
        EXPECT_EQ(ColorRGBA(1, 1, 1, 1), texture->GetPixel(image, 0, 0));
    }
    EXPECT_EQ(2, log.Count("SetPixel called on an undefined image (valid values are 0 - 0"));
    EXPECT_EQ(2, log.Count("GetPixel called on an undefined image (valid values are 0 - 0"));
    EXPECT_EQ(ColorRGBA(0, 0, 0, 0), texture->GetPixel(0, 0, 0)) << "nothing was written";
    texture->SetPixel(0, 2, 3, ColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(ColorRGBA(1, 0, 0, 1), texture->GetPixel(0, 2, 3));
    ColorRGBA block[4];
    // The texture was made without mip maps, so level 1 doesn't exist.
    EXPECT_FALSE(texture->GetPixels(0, 0, 2, 2, 1, block));
    EXPECT_TRUE(log.Contains("Invalid mip level"));
    // Mip 5 doesn't exist either, yet the call succeeds, because the empty block is noticed before
    // the level is checked.
    EXPECT_TRUE(texture->GetPixels(0, 0, 0, 2, 5, block)) << "an empty block does nothing";

    // ReadPixels clips its source rectangle; the device reads 90 pixels from x 0.
    ASSERT_TRUE(texture->Resize(100, 8, kTexFormatRGB24, false));
    m_Device.ClearCalls();
    texture->ReadPixels(0, -10, 0, 100, 8, 0, 0, false, false);
    // The message doesn't end the call: the read-back below is still recorded.
    EXPECT_TRUE(log.Contains("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame."));
    ASSERT_EQ(1u, Calls("ReadbackImage").size());
    EXPECT_EQ("ReadbackImage 0 0 90 8", Calls("ReadbackImage")[0]);
    texture->ReadPixels(3, 0, 0, 4, 4, 0, 0, false, false);
    EXPECT_TRUE(log.Contains("ReadPixels called on undefined image 3 (valid values are 0 - 0"));
    EXPECT_FALSE(texture->Resize(4, 4, kTexFormatDXT5, false));
    EXPECT_TRUE(log.Contains("Can't resize to a compressed texture format"));

    // Made non-readable by a script: the pixels go with the upload and cannot come back.
    texture->Apply(false, true);
    // Apply cleared the readable flag before its upload, so the memory copy is gone once it
    // returns.
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    log.clear();
    EXPECT_EQ(ColorRGBA(1, 1, 1, 1), texture->GetPixel(0, 0, 0));
    EXPECT_TRUE(log.Contains("Texture 'Sprite' is not readable, the texture memory can not be accessed from scripts. "
                             "You can make the texture readable in the Texture Import Settings."));
    m_Device.ClearCalls();
    texture->UploadToGfxDevice();
    texture->UnloadFromGfxDevice(false);
    // With no pixels left in memory, unloading would lose the picture for good, so neither call
    // may reach the device.
    EXPECT_TRUE(m_Device.GetCalls().empty());
    EXPECT_FALSE(texture->Resize(4, 4, kTexFormatRGB24, false));
    EXPECT_TRUE(log.Contains("Texture is not readable."));
    DestroySingleObject(texture);
}

TEST_F(Texture2DDeviceTest, GetPixels32DecodesCompressedLevels)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatPVRTC_RGBA4, 1, 1, 0));
    memset(texture->GetRawImageData(), 0x5A, size_t(texture->GetImageDataSize()));
    // The second colour is a guard: level 3 of an 8 x 8 texture (8, 4, 2, 1) has a single pixel,
    // so it must stay 9.
    ColorRGBA32 colors[2] = { ColorRGBA32(1, 2, 3, 4), ColorRGBA32(9, 9, 9, 9) };
    ASSERT_TRUE(texture->GetPixels32(3, colors));
    EXPECT_NE(ColorRGBA32(1, 2, 3, 4).GetUInt32(), colors[0].GetUInt32()) << "level 3 (1 x 1) is one decoded colour";
    EXPECT_EQ(9, colors[1].r) << "exactly one colour is written";

    // A DXT1 level of 2 x 2 gives the top-left texels of its block, tightly packed.
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatDXT1, 0, 1, 0));
    // A DXT1 block covers 4 x 4 texels in 8 bytes, so even a 2 x 2 level stores a whole block.
    const uint8_t redBlock[8] = { 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0 };
    memcpy(texture->GetRawImageData(), redBlock, 8);
    // Four entries for the level and a fifth as guard. If whole decoded rows of 4 were copied, the
    // second row would overwrite it.
    ColorRGBA32 four[5];
    four[4] = ColorRGBA32(7, 7, 7, 7);
    ASSERT_TRUE(texture->GetPixels32(0, four));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ColorRGBA32(255, 0, 0, 255).GetUInt32(), four[i].GetUInt32()) << i;
    EXPECT_EQ(7, four[4].r);
    DestroySingleObject(texture);
}

TEST_F(Texture2DDeviceTest, EncodeToPNGRefusesCompressedFormats)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatDXT5, 0, 1, 0));
    LogCapture log;
    dynamic_array<uint8_t> png;
    EXPECT_FALSE(texture->EncodeToPNG(png));
    EXPECT_TRUE(log.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGB24, 0, 1, 0));
    // 4 x 4 pixels at 3 bytes each are 48 bytes, the whole image.
    memset(texture->GetRawImageData(), 0x80, 48);
    EXPECT_TRUE(texture->EncodeToPNG(png));
    ASSERT_GT(png.size(), 8u);
    // The PNG signature is 8 bytes long and starts with 0x89; a size above 8 shows that data
    // follows it.
    EXPECT_EQ(0x89, png[0]);
    DestroySingleObject(texture);
}

// After a lost context: a texture a script made unreadable uploads the pixels it kept aside (and
// keeps them for the next loss, still unreadable), one its owner rebuilds is left to the owner,
// and one that kept nothing is reported once per loss and stays without a GPU copy.
TEST_F(Texture2DDeviceTest, ALostContextRestoresUnreadableTexturesFromTheirKeptCopy)
{
    Texture2D* kept = NewTexture();
    kept->SetName("Kept");
    ASSERT_TRUE(kept->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    memset(kept->GetRawImageData(), 0x7F, 64);
    kept->Apply(false, true);
    EXPECT_EQ(nullptr, kept->GetRawImageData());
    // The kept copy has the size of the level: 4 x 4 pixels at 4 bytes are 64 bytes.
    EXPECT_EQ(64, kept->GetRestoreCopySize());

    Texture2D* owned = NewTexture();
    ASSERT_TRUE(owned->InitTexture(8, 8, kTexFormatAlpha8, 0, 1, 0));
    owned->SetIsReadable(false);
    owned->SetIsUnreloadable(true);
    // Must be set before the update, as that is when a copy would be put aside. An owner that
    // redraws the texture makes the copy needless, hence the 0 below.
    owned->SetRebuiltByOwner(true);
    owned->UpdateImageData();
    EXPECT_EQ(0, owned->GetRestoreCopySize());

    Texture2D* gone = NewTexture();
    gone->SetName("Gone");
    ASSERT_TRUE(gone->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    gone->SetIsReadable(false);
    gone->UpdateImageData();
    // Set after the update on purpose: when the pixels were let go, nothing yet marked them as
    // impossible to reload, so no copy was kept.
    gone->SetIsUnreloadable(true);

    // The second pass shows that restoring doesn't use up the kept copy. The log is new in each
    // pass, so its counts are per loss.
    for (int loss = 0; loss < 2; ++loss)
    {
        SCOPED_TRACE(loss);
        LogCapture log;
        m_Device.ClearCalls();
        Texture2D::RestoreLostTextures();
        const std::vector<std::string> uploads = Calls("UploadTexture2D");
        // Just the kept texture uploads; the one rebuilt by its owner and the one without pixels
        // must cause no call.
        ASSERT_EQ(1u, uploads.size());
        EXPECT_EQ(Upload(kept->GetTextureID(), 2, 64, 4, 4, kTexFormatRGBA32, 1, 1, 0), uploads[0]);
        EXPECT_TRUE(kept->IsUploaded());
        EXPECT_FALSE(owned->IsUploaded());
        EXPECT_FALSE(gone->IsUploaded());
        EXPECT_EQ(nullptr, kept->GetRawImageData());
        EXPECT_EQ(64, kept->GetRestoreCopySize());
        EXPECT_EQ(1, log.Count("Texture 'Gone' lived only on the graphics device: its pixels were lost with the GL context"));
        EXPECT_EQ(0, log.Count("'Kept'"));
        // The message about 'Gone' is the sole entry, so the texture left to its owner is passed
        // over silently.
        EXPECT_EQ(1u, log.entries().size());
    }
    LogCapture log;
    // Restoring leaves the texture unreadable for scripts: the kept copy serves uploads and is not
    // offered as pixel data.
    EXPECT_EQ(ColorRGBA(1, 1, 1, 1), kept->GetPixel(0, 0, 0));
    EXPECT_TRUE(log.Contains("Texture 'Kept' is not readable"));
    // New pixels replace the kept ones.
    ASSERT_TRUE(kept->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    // The old copy must go when the texture is set up anew; a later loss would otherwise bring
    // back a 4 x 4 picture in a 2 x 2 texture.
    EXPECT_EQ(0, kept->GetRestoreCopySize());
    DestroySingleObject(kept);
    DestroySingleObject(owned);
    DestroySingleObject(gone);
}
