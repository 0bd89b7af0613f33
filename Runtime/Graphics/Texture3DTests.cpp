/*
 * Checks volume textures through creation, pixel access, upload and serialization. Objects come
 * from NewVolume, which registers the needed classes on first use, and each test destroys what it
 * creates. Stored builds a serialized texture by hand and Read feeds it through the binary reader,
 * so the tests can hand over descriptions that contradict their data. The upload test swaps in a
 * global device and changes the global capabilities, and must put both back.
 */
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
    // Registration runs once per process, guarded by class ID 117, and goes from the base classes
    // to the derived one before the classes are initialized. The caller owns the result and ends
    // it with DestroySingleObject.
    Texture3D* NewVolume()
    {
        if (Object::FindClassInfo(117) == nullptr)
        {
            if (Object::FindClassInfo(0) == nullptr)
                RegisterClass_Object();
            if (Object::FindClassInfo(27) == nullptr)
                Texture::RegisterClassStatic();
            Texture3D::RegisterClassStatic();
            Object::InitializeAllClasses();
        }
        return static_cast<Texture3D*>(Object::CreateByClassID(117, 0, kMemTexture, kRegisterNow));
    }

    // Only deserializes. AwakeAfterLoad is not called, so no upload follows.
    void Read(Texture3D& texture, const dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer reader(0);
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        texture.VirtualTransferRead(reader);
    }

    // The stored form: empty name, sides, format, mip flag, data size, settings, the bytes.
    dynamic_array<uint8_t> Stored(int32_t w, int32_t h, int32_t d, int32_t format, bool mip, uint32_t dataSize, int32_t count)
    {
        dynamic_array<uint8_t> bytes;
        auto put = [&](const void* data, size_t size) {
            const size_t at = bytes.size();
            bytes.resize_uninitialized(at + size);
            memcpy(bytes.data() + at, data, size);
        };
        const int32_t zero = 0;
        put(&zero, 4);
        put(&w, 4);
        put(&h, 4);
        put(&d, 4);
        put(&format, 4);
        // The flag byte and three zero bytes stand for the alignment that Transfer does after the
        // mip flag.
        const uint8_t flags[4] = { uint8_t(mip), 0, 0, 0 };
        put(flags, 4);
        put(&dataSize, 4);
        const int32_t settings[4] = { 1, 1, 0, 1 };
        put(settings, 16);
        put(&count, 4);
        for (int32_t i = 0; i < count; ++i)
        {
            // Gives each byte a value that depends on its position, so byte 3 holds 9.
            const uint8_t value = uint8_t(i * 3);
            put(&value, 1);
        }
        // The fields before the payload take 48 bytes, so 8 payload bytes need no padding, while 7
        // get one byte to reach 56.
        while (bytes.size() % 4)
            put(&zero, 1);
        return bytes;
    }
}

TEST(Texture3D, InitTextureChecksItsLimitsWithTheirTexts)
{
    Texture3D* volume = NewVolume();
    // Each case passes the checks that come before the one it aims at: 2048 is a power of two, so
    // it gets as far as the range check. Messages are compared letter for letter.
    struct Case { int w, h, d, format; const char* message; };
    const Case cases[] = {
        { 4, 3, 4, kTexFormatAlpha8, "Texture3D has non-power of two size" },
        { 4, 4, 4, kTexFormatDXT1, "Invalid texture foramt for Texture3D" },
        { 4, 4, 4, 0, "Invalid texture foramt for Texture3D" },
        { 2048, 2, 2, kTexFormatAlpha8, "Texture3D has out of range widht / height / depth" },
    };
    // Gives the refused calls something to preserve: 8 voxels of 4 bytes, the 32 expected in the
    // loop.
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatARGB32, false));
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(volume->InitTexture(c.w, c.h, c.d, c.format, false)) << c.message;
        EXPECT_EQ(1, log.Count(c.message)) << c.message;
        EXPECT_EQ(32, volume->GetDataSize()) << "a refused creation keeps the old data";
    }
    ASSERT_TRUE(volume->InitTexture(4, 4, 16, kTexFormatAlpha8, false));
    EXPECT_EQ(256, volume->GetDataSize());
    EXPECT_EQ(256u, volume->GetRuntimeMemorySize());
    // One divided by a width of 4, which a float holds exactly, so plain equality works.
    EXPECT_EQ(0.25f, volume->GetTexelSizeX());
    ASSERT_TRUE(volume->InitTexture(4, 4, 16, kTexFormatAlpha8, true));
    // 4x4x16 + 2x2x8 + 1x1x4 + 1x1x2 + 1x1x1
    EXPECT_EQ(256 + 32 + 4 + 2 + 1, volume->GetDataSize());
    EXPECT_EQ(5, volume->CountMipmaps());
    EXPECT_EQ(3, volume->GetDimension());
    // The largest volume's size needs more than 32 bits.
    EXPECT_EQ(int64_t(1024) * 1024 * 1024 * 16, Texture3D::ComputeDataSize(1024, 1024, 1024, kTexFormatARGBFloat, false));
    DestroySingleObject(volume);
}

TEST(Texture3D, PixelsAreOneImageOfTheLevelsSlicesStacked)
{
    Texture3D* volume = NewVolume();
    // Sides of 2 give two levels, 2x2x2 and 1x1x1, so mip 2 is the first invalid one.
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatRGBA32, true));
    ColorRGBA colors[8];
    for (int i = 0; i < 8; ++i)
        colors[i] = ColorRGBA(i / 7.0f, 0.0f, 1.0f, 1.0f);
    volume->SetPixels(8, colors, 0);
    ColorRGBA back[8];
    ASSERT_TRUE(volume->GetPixels(back, 0));
    // Eight-bit channels round the colours, so the values may differ by up to one step.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(colors[i].r, back[i].r, 1.0f / 255.0f) << i;
    // Voxel 7 starts at byte 28, and its red is 7 / 7, stored as 255.
    EXPECT_EQ(255, volume->GetData()[7 * 4]) << "the last voxel of level 0";
    // The first slice scaled into an image: its first and last texels.
    Image slice(2, 2, kTexFormatRGBA32);
    ASSERT_TRUE(volume->ExtractImage(slice));
    EXPECT_EQ(0, slice.GetImageData()[0]);
    // Texel 3 ends the first slice; its red is 3 / 7 * 255, about 109.3, which rounds to 109.
    EXPECT_EQ(int(3 / 7.0f * 255 + 0.5f), slice.GetImageData()[3 * 4]);
    ColorRGBA one;
    // Level 1 has a single voxel, so one colour fills it.
    volume->SetPixels(1, &one, 1);

    LogCapture log;
    // One call goes above the range and the next below it, once through each method, which gives
    // the two messages counted.
    EXPECT_FALSE(volume->GetPixels(back, 2));
    volume->SetPixels(1, &one, -1);
    EXPECT_EQ(2, log.Count("Invalid mip level"));
    EXPECT_TRUE(volume->GetPixels(nullptr, 0)) << "no colours: nothing to do";
    // Created but never given a size, so it has no block. The missing data is reported before the
    // mip level is looked at.
    Texture3D* empty = NewVolume();
    EXPECT_FALSE(empty->GetPixels(back, 0));
    EXPECT_EQ(1, log.Count("Texture has no data"));
    DestroySingleObject(empty);
    DestroySingleObject(volume);
}

TEST(Texture3D, NeverUploadsWithoutVolumeTexturesAndKeepsItsData)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    GetGraphicsCaps().has3DTextures = false;
    Texture3D* volume = NewVolume();
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    // Without the capability the upload returns before it reaches the device, so nothing is
    // recorded.
    volume->UpdateImageData(false);
    EXPECT_FALSE(volume->IsUploaded());
    EXPECT_EQ(0, device.CountCalls("UploadTexture3D"));
    GetGraphicsCaps().has3DTextures = true;
    // Asking for a mip rebuild is harmless here: the volume has no chain, so only the upload
    // happens.
    volume->UpdateImageData(true);
    EXPECT_TRUE(volume->IsUploaded());
    EXPECT_NE(nullptr, volume->GetData()) << "the system copy stays";
    // Destroyed while the device is still set, so the device copy is deleted through it. The
    // device is a local object and must be unset before it leaves scope.
    DestroySingleObject(volume);
    ResetGraphicsCaps();
    SetGfxDevice(nullptr);
}

TEST(Texture3D, StoredDataMustMatchItsDescription)
{
    {
        Texture3D* volume = NewVolume();
        Read(*volume, Stored(2, 2, 2, kTexFormatAlpha8, false, 8, 8));
        EXPECT_EQ(8, volume->GetDataSize());
        EXPECT_EQ(2, volume->GetDepth());
        EXPECT_EQ(9, volume->GetData()[3]);
        dynamic_array<uint8_t> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        volume->VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        // Compares lengths only; both are 48 + 8 = 56 bytes.
        EXPECT_EQ(Stored(2, 2, 2, kTexFormatAlpha8, false, 8, 8).size(), written.size());
        DestroySingleObject(volume);
    }
    struct Case { int32_t w, h, d, format; bool mip; uint32_t dataSize; int32_t count; };
    // The 3x2x2 row has matching sizes of 12, so only the check of its sides can refuse it. The
    // compressed and negative rows have no computable size at all.
    const Case bad[] = {
        { 2, 2, 2, kTexFormatAlpha8, false, 8, 7 },       // fewer bytes than stated
        { 2, 2, 2, kTexFormatAlpha8, true, 8, 8 },        // the mip chain needs more
        { 3, 2, 2, kTexFormatAlpha8, false, 12, 12 },     // not a power of two
        { 2, 2, 2, kTexFormatDXT1, false, 8, 8 },         // compressed
        { 4096, 1, 1, kTexFormatAlpha8, false, 4096, 8 }, // beyond the range
        { -2, 2, 2, kTexFormatAlpha8, false, 8, 8 },
    };
    for (const Case& c : bad)
    {
        // A new volume for each row, so the empty state cannot be left over from the row before.
        Texture3D* volume = NewVolume();
        LogCapture log;
        Read(*volume, Stored(c.w, c.h, c.d, c.format, c.mip, c.dataSize, c.count));
        EXPECT_EQ(0, volume->GetDataSize()) << c.w << " " << c.count;
        EXPECT_EQ(nullptr, volume->GetData());
        EXPECT_EQ(1, log.Count("Texture3D data size does not match its description"));
        DestroySingleObject(volume);
    }
}
