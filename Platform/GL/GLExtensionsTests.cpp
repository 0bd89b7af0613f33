/*
 * Tests extension-name matching, the per-API string cache and the entry-point lookup, using real
 * contexts where the code needs one. The cache, the lookup and the current context outlive a
 * single test, so the tests that change them put them back at the end. A recorder in front of the
 * GL table fakes the extension string and counts the queries for it.
 */
#include "Platform/GL/GLESCallRecorder.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLExtensions.h"
#include "Platform/GL/GLMultisampleShim.h"
#include <gtest/gtest.h>
#include <memory>

using namespace PlatformGL;

TEST(GLExtensionList, MatchesWholeWordsWithoutBlanksOnly)
{
    const char* list = "GL_EXT_sRGBfoo GL_OES_depth_texture GL_EXT_discard_framebuffer GL_OES_depth24";
    EXPECT_TRUE(ExtensionListContains(list, "GL_OES_depth24")) << "the last word, at the very end";
    EXPECT_TRUE(ExtensionListContains(list, "GL_EXT_discard_framebuffer"));
    EXPECT_FALSE(ExtensionListContains(list, "GL_EXT_sRGB")) << "a prefix of a longer name";
    EXPECT_FALSE(ExtensionListContains(list, "GL_OES_depth"));
    EXPECT_FALSE(ExtensionListContains(list, "OES_depth24"));
    EXPECT_FALSE(ExtensionListContains(list, ""));
    EXPECT_FALSE(ExtensionListContains(list, "GL_OES_depth_texture GL_EXT_discard_framebuffer")) << "a name with a blank";
    EXPECT_FALSE(ExtensionListContains(nullptr, "GL_OES_depth24"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_depth24")) << "no current context: nothing is supported";
}

TEST(GLExtensionList, TwoNamesSeparatedByOneBlank)
{
    const char* list = "GL_OES_depth24 GL_OES_texture_npot";
    // The two names with a leading or trailing blank do occur in the list as plain text or nearly
    // so, but a blank in the name is refused before the search starts.
    const struct { const char* name; bool found; } cases[] = {
        { "GL_OES_texture_npot", true }, { "GL_OES_depth24", true }, { "GL_OES_texture", false },
        { "OES_depth24", false }, { "GL_OES_depth24 ", false }, { " GL_OES_depth24", false }, { "", false },
        { nullptr, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, ExtensionListContains(list, c.name)) << (c.name ? c.name : "null");
    EXPECT_FALSE(IsGLExtensionSupported(nullptr));
    EXPECT_FALSE(IsGLExtensionSupported(""));
}

// Each API keeps its own string; loading entry points forgets both; the shell's emulated name
// counts for the context that can emulate it.
TEST(GLExtensionCache, PerAPIAndResetWhenEntryPointsLoad)
{
    std::unique_ptr<GLESContext> es2(GLESContext::Create(kGLESAPI2));
    std::unique_ptr<GLESContext> es1(GLESContext::Create(kGLESAPI1));
    ASSERT_NE(nullptr, es2);
    ASSERT_NE(nullptr, es1);
    // Starts with both strings unread, whatever earlier tests cached.
    ResetGLExtensionCache();

    ASSERT_TRUE(es2->MakeCurrent());
    EXPECT_TRUE(IsGLExtensionSupported("GL_OES_vertex_array_object"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_draw_texture"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_APPLE_framebuffer_multisample")) << "the software rasteriser stores no samples";
    {
        // The context and its cached string are the same as a line earlier. The answer changes
        // without a reset because the emulation is asked before the cache.
        ScopedMultisampleRequest request(true);
        EXPECT_TRUE(IsGLExtensionSupported("GL_APPLE_framebuffer_multisample")) << "ES 3 emulates the pair the device asks for";
        ASSERT_TRUE(es1->MakeCurrent());
        // The first ES 1.1 query fills that API's own slot; the ES 2.0 string stays cached beside
        // it.
        EXPECT_TRUE(IsGLExtensionSupported("GL_OES_draw_texture"));
        EXPECT_FALSE(IsGLExtensionSupported("GL_APPLE_framebuffer_multisample")) << "ES 1.1 has no multisampled framebuffers";
    }

    // The cached string is read once per API until the entry points are loaded again.
    ASSERT_TRUE(es2->MakeCurrent());
    {
        GLESCallRecorder recorder;
        recorder.FakeString(GL_EXTENSIONS, "GL_KESTO_made_up");
        // The real ES 2.0 string is still cached from the queries above, so the fake is not seen
        // and glGetString is not called at all.
        EXPECT_FALSE(IsGLExtensionSupported("GL_KESTO_made_up"));
        EXPECT_EQ(0, recorder.Count("glGetString"));
        GLESExtensionFunctions functions = {};
        // Loading resets the cache, so the next query goes through g_GLES2 to the recorder. The
        // fake string replaces the real one completely, which is why the vertex array extension is
        // gone too.
        LoadGLESExtensionFunctions(functions);
        EXPECT_TRUE(IsGLExtensionSupported("GL_KESTO_made_up"));
        EXPECT_FALSE(IsGLExtensionSupported("GL_OES_vertex_array_object"));
    }
    // The cache still holds the fake string after the recorder is gone, and later ES 2.0 queries
    // would be answered from it.
    ResetGLExtensionCache();
    GLESContext::ClearCurrent();
}

// The driver answers even for names it does not export, so the pointers alone say nothing; the
// APPLE pair comes from the shell's emulation.
TEST(LookupGLFunction, ShimFirstThenDriverAndInjectable)
{
    std::unique_ptr<GLESContext> es2(GLESContext::Create(kGLESAPI2));
    ASSERT_NE(nullptr, es2);
    ASSERT_TRUE(es2->MakeCurrent());
    // Comparing addresses shows that the emulation was chosen, which a non-null check could not
    // tell from a driver pointer.
    EXPECT_EQ((void*)&RenderbufferStorageMultisampleAPPLE, LookupGLFunction("glRenderbufferStorageMultisampleAPPLE"));
    EXPECT_EQ((void*)&ResolveMultisampleFramebufferAPPLE, LookupGLFunction("glResolveMultisampleFramebufferAPPLE"));
    EXPECT_NE(nullptr, LookupGLFunction("glMapBufferOES")) << "dlsym on the process finds none of the extension entry points";
    EXPECT_NE(nullptr, LookupGLFunction("glDiscardFramebufferEXT"));
    EXPECT_EQ(nullptr, LookupGLFunction(""));

    // Finds everything except one name. The value 1 is only a non-null marker: the pointers are
    // compared below and must not be called.
    SetGLFunctionLookup([](const char* name) -> void* { return strcmp(name, "glUnmapBufferOES") == 0 ? nullptr : (void*)1; });
    // A local table keeps these markers out of g_GLESExtensions, which the device calls through.
    GLESExtensionFunctions functions = {};
    LoadGLESExtensionFunctions(functions);
    EXPECT_EQ(nullptr, (void*)functions.UnmapBufferOES);
    EXPECT_NE(nullptr, (void*)functions.MapBufferOES);
    EXPECT_NE(nullptr, (void*)functions.AlphaFuncQCOM);
    // Null brings back the default lookup. Left installed, the lambda would hand its markers to
    // any later load in the process.
    SetGLFunctionLookup(nullptr);
    ResetGLExtensionCache();
    GLESContext::ClearCurrent();
}
