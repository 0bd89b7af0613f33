/*
 * Checks whole-word extension matching, then takes a headless context and device through caps,
 * clearing, read-back and presenting, once for ES 1.1 and once for ES 2.0. The device sits in an
 * inner block so that it is destroyed while its context is still current, which its destructor
 * needs to release the framebuffer. The expected extensions and sample counts depend on the
 * installed driver.
 */
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESDevice.h"
#include "Platform/GL/GLExtensions.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace PlatformGL;

TEST(GLExtensionList, MatchesWholeWordsOnly)
{
    const char* list = "GL_OES_depth24 GL_OES_depth_texture GL_EXT_discard_framebuffer";
    EXPECT_TRUE(ExtensionListContains(list, "GL_OES_depth24"));
    EXPECT_TRUE(ExtensionListContains(list, "GL_EXT_discard_framebuffer"));
    EXPECT_FALSE(ExtensionListContains(list, "GL_OES_depth"));
    EXPECT_FALSE(ExtensionListContains(list, "OES_depth24"));
    EXPECT_FALSE(ExtensionListContains(list, ""));
    EXPECT_FALSE(ExtensionListContains(nullptr, "GL_OES_depth24"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_depth24")) << "no current context: nothing is supported";
}

namespace
{
    int s_Presents = 0;
    // Adds the int behind the user data instead of 1, so the sum also proves that the pointer
    // reached the hook.
    void CountPresent(GLESDevice&, void* data) { s_Presents += *(int*)data; }
}

class GLESDeviceTest : public ::testing::TestWithParam<int> {};

TEST_P(GLESDeviceTest, HeadlessContextClearsReadsBackAndReportsCaps)
{
    std::unique_ptr<GLESContext> context(GLESContext::Create(GetParam()));
    ASSERT_NE(nullptr, context) << "surfaceless EGL must give an OpenGL ES context";
    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_EQ(context.get(), GLESContext::GetCurrent());
    // The cache is keyed by API and not by context, so a string read in an earlier test could
    // otherwise answer for this one.
    ResetGLExtensionCache();
    {
        GLESDevice device(*context);
        const GLESCaps& caps = device.GetCaps();
        EXPECT_NE(std::string::npos, caps.version.find("OpenGL ES")) << caps.version;
        EXPECT_FALSE(caps.renderer.empty());
        EXPECT_GE(caps.maxTextureSize, 2048);
        if (GetParam() == kGLESAPI2)
        {
            EXPECT_TRUE(IsGLExtensionSupported("GL_EXT_discard_framebuffer"));
            EXPECT_EQ(2, caps.npotTextures);
            EXPECT_EQ(4, caps.maxSamples);
        }
        else
        {
            EXPECT_TRUE(IsGLExtensionSupported("GL_OES_framebuffer_object"));
            EXPECT_EQ(0, caps.maxSamples);
        }
        EXPECT_FALSE(IsGLExtensionSupported("GL_APPLE_framebuffer_multisample"));

        EXPECT_FALSE(device.CreateFramebuffer(0, 10));
        ASSERT_TRUE(device.CreateFramebuffer(64, 32));
        // Alpha is cleared to 0, so the 255 expected below can only come from ReadPixels forcing
        // it.
        const float color[4] = { 1.0f, 0.0f, 0.0f, 0.0f };
        device.Clear(kGLESClearColor | kGLESClearDepth | kGLESClearStencil, color, 1.0f, 0);
        std::vector<unsigned char> pixels;
        ASSERT_TRUE(device.ReadPixels(pixels));
        ASSERT_EQ(64u * 32u * 4u, pixels.size());
        EXPECT_EQ(255, pixels[0]);
        EXPECT_EQ(0, pixels[1]);
        EXPECT_EQ(255, pixels[3]) << "alpha is forced opaque";

        int weight = 2;
        s_Presents = 0;
        // No hook is installed yet, so this raises only the present count. The second call adds
        // the weight of 2, which leaves both s_Presents and the count at 2.
        device.PresentFrame();
        device.SetPresentHook(CountPresent, &weight);
        device.PresentFrame();
        EXPECT_EQ(2, s_Presents);
        EXPECT_EQ(2u, device.GetPresentCount());
        device.FinishRendering();
    }
    GLESContext::ClearCurrent();
    EXPECT_EQ(nullptr, GLESContext::GetCurrent());
    // 3 is neither API value, so Create returns null before it touches EGL.
    EXPECT_EQ(nullptr, GLESContext::Create(3));
}

INSTANTIATE_TEST_SUITE_P(BothAPIs, GLESDeviceTest, ::testing::Values((int)kGLESAPI1, (int)kGLESAPI2));
