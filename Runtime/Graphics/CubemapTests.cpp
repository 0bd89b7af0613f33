/*
 * Tests the cubemap's size checks, its upload through a recording device and the seam smoothing,
 * the last both on bare float arrays and through a Cubemap object. NewCubemap supplies objects
 * after registering the classes they need, and Faces supplies the arrays. Tests that touch the
 * global device or capabilities put them back at the end, since later tests share them.
 */
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    // Registers the class chain base first, ids 0, 27, 28 and then 89, skipping those already
    // present, because tests in one process share the registry. The caller destroys the returned
    // object.
    Cubemap* NewCubemap()
    {
        if (Object::FindClassInfo(89) == nullptr)
        {
            if (Object::FindClassInfo(0) == nullptr)
                RegisterClass_Object();
            if (Object::FindClassInfo(27) == nullptr)
                Texture::RegisterClassStatic();
            if (Object::FindClassInfo(28) == nullptr)
                Texture2D::RegisterClassStatic();
            Cubemap::RegisterClassStatic();
            Object::InitializeAllClasses();
        }
        return static_cast<Cubemap*>(Object::CreateByClassID(89, 0, kMemTexture, kRegisterNow));
    }

    // Six one-channel faces in one block, filled from a function of face and position. The face
    // pointers point into storage, so a copy of this struct would still refer to the original's
    // memory.
    struct Faces
    {
        std::vector<float> storage;
        float* faces[6];
        Faces(int size, float (*value)(int face, int x, int y))
            : storage(size_t(6 * size * size))
        {
            for (int f = 0; f < 6; ++f)
            {
                faces[f] = storage.data() + f * size * size;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        faces[f][y * size + x] = value(f, x, y);
            }
        }
    };
}

TEST(Cubemap, InitChecksTheFacesAndMakesSixImages)
{
    Cubemap* cube = NewCubemap();
    LogCapture log;
    // Each bad size trips one check only: 64 x 32 has two valid sides that differ, and 48 x 48 is
    // square but not a power of two.
    EXPECT_FALSE(cube->InitCubemap(64, 32, kTexFormatARGB32, false));
    EXPECT_EQ(1, log.Count("Cubemap faces must be square"));
    EXPECT_FALSE(cube->InitCubemap(48, 48, kTexFormatARGB32, false));
    EXPECT_EQ(1, log.Count("Texture has non-power of two size"));
    ASSERT_TRUE(cube->InitCubemap(4, 4, kTexFormatARGB32, true));
    EXPECT_EQ(6, cube->GetImageCount());
    EXPECT_EQ(kTexDimCUBE, cube->GetDimension());
    DestroySingleObject(cube);
}

TEST(Cubemap, UploadsSixFacesAsOneClampedCubeTexture)
{
    // Lives on this test's stack, so the global device pointer must be cleared before the test
    // ends.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    GetGraphicsCaps().hasCubeMapTextures = true;
    Cubemap* cube = NewCubemap();
    ASSERT_TRUE(cube->InitCubemap(4, 4, kTexFormatARGB32, false));
    cube->UploadTexture(true);
    EXPECT_EQ(1, device.CountCalls("UploadTextureCube"));
    EXPECT_EQ(kTexWrapClamp, cube->GetWrapMode());
    GetGraphicsCaps().hasCubeMapTextures = false;
    cube->UploadTexture(true);
    EXPECT_EQ(1, device.CountCalls("UploadTextureCube")) << "no cube maps on the device: nothing";

    // Faces that are not six squares (as stored data may name them) are refused, not read past.
    GetGraphicsCaps().hasCubeMapTextures = true;
    // The qualified call goes round InitCubemap's checks and leaves an 8 x 4 texture with two
    // images, a state InitCubemap would refuse.
    ASSERT_TRUE(cube->Texture2D::InitTexture(8, 4, kTexFormatARGB32, 0, 2, 0));
    LogCapture log;
    cube->UploadTexture(true);
    EXPECT_EQ(1, log.Count("GetGLWidth() != GetGLHeight() || m_ImageCount != 6"));
    EXPECT_EQ(1, device.CountCalls("UploadTextureCube"));
    DestroySingleObject(cube);
    // Restores the global capabilities and device for the tests that follow.
    ResetGraphicsCaps();
    SetGfxDevice(nullptr);
}

TEST(Cubemap, SmoothingAveragesCornersAndPullsEdgesTogether)
{
    // Size 1: the six values become their mean.
    Faces one(1, [](int f, int, int) { return float(f); });
    // The values 0 to 5 add up to 15, and 15 / 6 = 2.5.
    SmoothCubemapFaces(one.faces, 1, 1, 4);
    for (float* f : one.faces)
        EXPECT_FLOAT_EQ(2.5f, f[0]);

    // Size 2: every texel is a corner; each cube corner's three texels share their mean.
    Faces two(2, [](int f, int x, int y) { return float(f * 4 + y * 2 + x); });
    SmoothCubemapFaces(two.faces, 2, 1, 4);
    // Cube corner 7: face 0 (0,0) = 0, face 2 (s-1,s-1) = 11, face 4 (s-1,0) = 17.
    const float corner7 = (0.0f + 11.0f + 17.0f) * 0.33333334f;
    EXPECT_FLOAT_EQ(corner7, two.faces[0][0]);
    EXPECT_FLOAT_EQ(corner7, two.faces[2][3]);
    EXPECT_FLOAT_EQ(corner7, two.faces[4][1]);

    // Size 8, face 0 bright and the rest dark: the shared edges meet halfway, the texels next to
    // them move part of the way, the rest stays.
    Faces eight(8, [](int f, int, int) { return f == 0 ? 1.0f : 0.0f; });
    SmoothCubemapFaces(eight.faces, 8, 1, 2);
    // Row 3 lies outside the two-texel bands along the top and bottom, so the left seam alone
    // affects it: (1 + 0) / 2 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, eight.faces[0][3 * 8 + 0]) << "face 0's left column meets face 4's right column";
    EXPECT_FLOAT_EQ(0.5f, eight.faces[4][3 * 8 + 7]);
    // n = 2: the texel one in gets w(1) = 3(1/2)^2 - 2(1/2)^3 = 0.5 of the way to the edge value.
    EXPECT_FLOAT_EQ(0.75f, eight.faces[0][3 * 8 + 1]);
    // The mirror case on the dark face: 0 + 0.5 * (0.5 - 0) = 0.25.
    EXPECT_FLOAT_EQ(0.25f, eight.faces[4][3 * 8 + 6]);
    EXPECT_FLOAT_EQ(1.0f, eight.faces[0][3 * 8 + 3]) << "two texels in: beyond the region";
    // Face 1 shares no edge with face 0, so both sides of its left seam are 0 and blending changes
    // nothing.
    EXPECT_FLOAT_EQ(0.0f, eight.faces[1][3 * 8 + 1]) << "faces away from face 0 keep their inside";
}

TEST(Cubemap, SmoothEdgesNeedsAMipChainAndAnImageFormat)
{
    Cubemap* cube = NewCubemap();
    ASSERT_TRUE(cube->InitCubemap(4, 4, kTexFormatRGBA32, false));
    cube->SmoothEdges(2);   // no mip chain: nothing, no message
    // Initialises the same object again, now with mip levels, so the call gets past the early
    // return and reaches the compressed format.
    ASSERT_TRUE(cube->InitCubemap(4, 4, kTexFormatDXT1, true));
    LogCapture log;
    cube->SmoothEdges(2);
    // One message, not one for each face or level, because the first face that can't be written
    // ends the call.
    EXPECT_EQ(1, log.Count("Can't draw into cubemap"));
    DestroySingleObject(cube);
}
