/*
 * Fills the global GraphicsCaps for the fixed-function OpenGL ES 1.1 device. Most values come from
 * extension names, integer limits and the renderer string, while vertex arrays, DXT textures and
 * the smaller render formats are also tried out, since a listed extension does not prove that it
 * works. A GL context must be current and both function tables loaded, because the trials create
 * real GL objects and delete them again. GL errors are a shared queue, so the trials empty it to
 * keep their failures away from later checks.
 */
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLES1Functions.h"
#include "Platform/GL/GLExtensions.h"

namespace
{
    bool Has(const char* name) { return IsGLExtensionSupported(name); }

    int GetInteger(GLenum name, int fallback)
    {
        // Starts as the fallback because GL leaves the variable untouched when it rejects the
        // name, so a failed query returns the fallback. The GL error from it stays pending.
        GLint value = fallback;
        g_GLES2.GetIntegerv(name, &value);
        return value;
    }

    // A colour format renders when a framebuffer with it and a 16-bit depth buffer completes.
    struct RenderFormatProbe
    {
        GLint previousFramebuffer = 0, previousRenderbuffer = 0;
        GLuint framebuffer = 0, depth = 0, texture = 0;

        RenderFormatProbe()
        {
            g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previousFramebuffer);
            g_GLES2.GetIntegerv(GL_RENDERBUFFER_BINDING_OES, &previousRenderbuffer);
            g_GLES1.GenFramebuffersOES(1, &framebuffer);
            g_GLES1.BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
            g_GLES1.GenRenderbuffersOES(1, &depth);
            g_GLES1.BindRenderbufferOES(GL_RENDERBUFFER_OES, depth);
            // The same 8x8 as the texture in Test, since this framebuffer extension demands equal
            // sizes from all attachments.
            g_GLES1.RenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, 8, 8);
            g_GLES2.GenTextures(1, &texture);
        }

        bool Test(GLenum format, GLenum type)
        {
            g_GLES2.BindTexture(GL_TEXTURE_2D, texture);
            // The default minification filter expects mip maps, and this texture has level 0
            // alone, so it would count as incomplete.
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // ES 1.1 wants the internal format equal to the pixel format, hence the same value
            // twice. The null pointer allocates storage without uploading; each Test redefines the
            // one texture this way.
            g_GLES2.TexImage2D(GL_TEXTURE_2D, 0, GLint(format), 8, 8, 0, format, type, nullptr);
            g_GLES1.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
            g_GLES1.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, depth);
            const bool complete = g_GLES1.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
            g_GLES2.BindTexture(GL_TEXTURE_2D, 0);
            return complete;
        }

        ~RenderFormatProbe()
        {
            // The attachments are released while the probe's framebuffer is still bound, since
            // these calls act on the bound one.
            g_GLES1.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
            g_GLES1.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
            // The earlier bindings return before the deletes, because deleting a bound object
            // makes GL fall back to binding 0.
            g_GLES1.BindFramebufferOES(GL_FRAMEBUFFER_OES, GLuint(previousFramebuffer));
            g_GLES1.BindRenderbufferOES(GL_RENDERBUFFER_OES, GLuint(previousRenderbuffer));
            g_GLES1.DeleteFramebuffersOES(1, &framebuffer);
            g_GLES1.DeleteRenderbuffersOES(1, &depth);
            g_GLES2.DeleteTextures(1, &texture);
            // A format the driver refuses may leave errors behind; they are emptied here so that
            // they are not blamed on later calls.
            while (g_GLES2.GetError() != GL_NO_ERROR) {}
        }
    };

    // Some drivers list S3TC and then refuse its uploads: one DXT1 block decides.
    // Mesa lists vertex array objects for this API and then refuses every call with
    // GL_INVALID_OPERATION: one generated array decides.
    bool MakesVertexArrays()
    {
        // An error left by an earlier query, for example an unknown limit, would otherwise read as
        // a failure of this trial.
        while (g_GLES2.GetError() != GL_NO_ERROR) {}
        GLuint array = 0;
        g_GLES1.GenVertexArraysOES(1, &array);
        // Asks for both signs of success: no error, and a name that differs from the 0 it started
        // with.
        const bool made = g_GLES2.GetError() == GL_NO_ERROR && array != 0;
        if (array != 0)
            g_GLES1.DeleteVertexArraysOES(1, &array);
        while (g_GLES2.GetError() != GL_NO_ERROR) {}
        return made;
    }

    // Uploads a single 4x4 block, which is 8 bytes in DXT1, and takes the absence of a GL error as
    // the answer. The texture binding found on entry is put back before the trial texture is
    // deleted.
    bool AcceptsDXTUpload()
    {
        while (g_GLES2.GetError() != GL_NO_ERROR) {}
        GLint previous = 0;
        g_GLES2.GetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        GLuint texture = 0;
        g_GLES2.GenTextures(1, &texture);
        g_GLES2.BindTexture(GL_TEXTURE_2D, texture);
        static const uint8_t kBlock[8] = { 0xFF, 0xFF, 0, 0, 0, 0, 0, 0 };
        g_GLES2.CompressedTexImage2D(GL_TEXTURE_2D, 0, 0x83F0, 4, 4, 0, sizeof(kBlock), kBlock);
        const bool accepted = g_GLES2.GetError() == GL_NO_ERROR;
        g_GLES2.BindTexture(GL_TEXTURE_2D, GLuint(previous));
        g_GLES2.DeleteTextures(1, &texture);
        while (g_GLES2.GetError() != GL_NO_ERROR) {}
        return accepted;
    }
}

void InitGraphicsCapsGLES()
{
    GraphicsCaps& caps = GetGraphicsCaps();
    InitGraphicsCapsIdentification();

    caps.shaderCaps = 6;
    caps.hasVertexPrograms = caps.hasFragmentPrograms = caps.hasGLSL = false;
    caps.maxLights = 8;
    caps.maxTexCoords = 2;
    caps.maxTexImageUnits = 0;
    caps.maxCubeMapSize = 0;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    // Without the extension the limit is not queried, as its name would be an invalid enum; 1
    // means no anisotropy.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;
    const int units = GetInteger(GL_MAX_TEXTURE_UNITS, 2);
    // Keeps the unit count within 1 to 8: a reported 0 becomes 1 and 16 becomes 8.
    caps.maxTexUnits = units < 1 ? 1 : units > 8 ? 8 : units;
    caps.maxTextureSize = GetInteger(GL_MAX_TEXTURE_SIZE, 1024);
    caps.maxRenderTextureSize = GetInteger(GL_MAX_RENDERBUFFER_SIZE_OES, 1024);
    caps.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Has("GL_APPLE_texture_max_level");
    // The || operators bind tighter than ?:, so this is a ladder: 2 for full support of
    // non-power-of-two sizes, 1 for the limited extensions, 0 for neither.
    caps.npotSupport = Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two") ? 2
        : Has("GL_APPLE_texture_2D_limited_npot") || Has("GL_IMG_texture_npot") ? 1 : 0;
    caps.npotRenderTextureSupport = caps.npotSupport;
    caps.hasRenderToTexture = Has("GL_OES_framebuffer_object");
    // The order matters: the trial calls entry points that belong to the extension, so it runs
    // only when the extension is listed.
    caps.hasVertexArrayObject = Has("GL_OES_vertex_array_object") && MakesVertexArrays();
    caps.hasDepth24 = Has("GL_OES_depth24");
    caps.isPowerVR = FindInRendererString("PowerVR") >= 0;
    caps.isMali = FindInRendererString("Mali") >= 0;
    caps.isAdreno = FindInRendererString("Adreno") >= 0;

    caps.textureFormatSupported[5] = false;
    caps.textureFormatSupported[8] = caps.textureFormatSupported[9] = false;
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    // Either extension is enough to try the DXT1 upload, and its result governs all three formats.
    // With just the dxt1 extension, 10 can be supported while 11 and 12 stay off, as they also
    // need s3tc.
    const bool dxt = (s3tc || Has("GL_EXT_texture_compression_dxt1")) && AcceptsDXTUpload();
    caps.textureFormatSupported[10] = dxt;
    caps.textureFormatSupported[11] = caps.textureFormatSupported[12] = dxt && s3tc;
    const bool pvrtc = Has("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format)
        caps.textureFormatSupported[format] = pvrtc;
    caps.textureFormatSupported[34] = Has("GL_OES_compressed_ETC1_RGB8_texture");
    // No ATC upload format on this device: they always decompress.
    caps.textureFormatSupported[35] = caps.textureFormatSupported[36] = false;
    caps.textureFormatSupported[37] = Has("GL_EXT_texture_format_BGRA8888") || Has("GL_APPLE_texture_format_BGRA8888");

    bool* rt = caps.renderTextureFormatSupported;
    // Clears the whole table first, so without framebuffer objects no format counts as renderable.
    for (int i = 0; i < GraphicsCaps::kRenderTextureFormatCount; ++i)
        rt[i] = false;
    if (caps.hasRenderToTexture)
    {
        // Taken as given once framebuffer objects exist; the three 16-bit formats below have to
        // pass the probe.
        rt[kRTFormatARGB32] = true;
        // Created inside this block because it calls framebuffer functions straight away. It is
        // destroyed at the closing brace, which restores the bindings.
        RenderFormatProbe probe;
        rt[kRTFormatRGB565] = probe.Test(GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        rt[kRTFormatARGB4444] = probe.Test(GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        rt[kRTFormatARGB1555] = probe.Test(GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    }
    caps.hasSwappedColorBlendFactors = true;
    caps.hasCubeMapTextures = caps.has3DTextures = false;
    caps.hasNativeShadowMap = caps.hasSeparateAlphaBlend = caps.hasMultiSampleRT = false;
    caps.hasRenderToMipmaps = caps.hasRenderToCubemap = caps.hasTwoSidedStencil = false;
    caps.hasNativeDepthTexture = caps.hasStencilInDepthTexture = caps.hasDepthStencilTexture = false;
}
