#include "Classes/Kesto/DisplayManager.h"
#include "Classes/KestoAppController.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// The sample textures through the real player entry: they load with the first scene, the
// loading step uploads them, and the device records their memory under their texture IDs.

namespace
{
    unsigned long long s_LastTick = 0;
    int s_Result = -1;

    // 0 when the texture of that name is uploaded with a record of all its source levels.
    int CheckSampleTexture(const char* name, int size, int format)
    {
        dynamic_array<int32_t> ids(kMemTempAlloc);
        Object::FindAllDerivedObjects(Texture2D::GetClassIDStatic(), &ids, false);
        for (int32_t id : ids)
        {
            Texture2D* texture = static_cast<Texture2D*>(Object::FindByInstanceID(id));
            if (texture == nullptr || strcmp(texture->GetName(), name) != 0)
                continue;
            const long recorded = GetExternalAllocationSize(texture->GetTextureID());
            const long expected = long(CalculateImageMipMapSize(size, size, format));
            fprintf(stderr, "e2e: %s uploaded %d, %ld bytes recorded of %ld\n", name, texture->IsUploaded() ? 1 : 0,
                recorded, expected);
            return texture->IsUploaded() && recorded == expected ? 0 : 1;
        }
        fprintf(stderr, "e2e: %s is not loaded\n", name);
        return 1;
    }

    void RunAndCheckTheSampleTextures()
    {
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            // The first frame has run: the scene is in and the upload queue drained.
            if (s_LastTick == 2)
            {
                s_Result = CheckSampleTexture("Sample Checker", 64, kTexFormatRGBA32) |
                    CheckSampleTexture("Sample PVRTC", 32, kTexFormatPVRTC_RGBA4);
                if (s_Result == 0)
                    fprintf(stderr, "e2e: both sample textures are uploaded\n");
            }
        });
        RunSamplePlayerAndExit("e2e-textures", 4, &s_Result);
    }
}

TEST(PlayerTextureEndToEnd, BothSampleTexturesAreUploadedAfterTheFirstFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckTheSampleTextures(), ::testing::ExitedWithCode(0), "e2e: both sample textures are uploaded");
}
