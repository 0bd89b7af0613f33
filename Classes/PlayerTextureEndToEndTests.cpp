#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

// The sample textures through the real player entry: they load with the first scene, the
// loading step uploads them, and the device records their memory under their texture IDs.

namespace
{
    // "" when the texture of that name is uploaded with a record of all its source levels.
    std::string CheckSampleTexture(const char* name, int size, int format)
    {
        Texture2D* texture = FindLoadedObject<Texture2D>(name);
        if (texture == nullptr)
            return std::string(name) + " is not loaded";
        const long recorded = GetExternalAllocationSize(texture->GetTextureID());
        const long expected = long(CalculateImageMipMapSize(size, size, format));
        fprintf(stderr, "e2e: %s uploaded %d, %ld bytes recorded of %ld\n", name, texture->IsUploaded() ? 1 : 0, recorded,
            expected);
        if (!texture->IsUploaded() || recorded != expected)
            return std::string(name) + " is not uploaded with a record of all its levels";
        return "";
    }

    // The first frame has run: the scene is in and the upload queue drained.
    std::string CheckTheSampleTextures()
    {
        const std::string checker = CheckSampleTexture("Sample Checker", 64, kTexFormatRGBA32);
        const std::string pvrtc = CheckSampleTexture("Sample PVRTC", 32, kTexFormatPVRTC_RGBA4);
        return !checker.empty() ? checker : pvrtc;
    }

    void RunAndCheckTheSampleTextures()
    {
        RunCheckedSamplePlayer({ .name = "e2e-textures", .frames = 4, .steps = { { 2, &CheckTheSampleTextures } },
            .passLine = "e2e: both sample textures are uploaded" });
    }
}

TEST(PlayerTextureEndToEnd, BothSampleTexturesAreUploadedAfterTheFirstFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckTheSampleTextures(), ::testing::ExitedWithCode(0), "e2e: both sample textures are uploaded");
}
