/*
 * Fills the shared GraphicsCaps with what the GLES 2 driver reports, so a GL context must be
 * current. Identification strings come first, then the extension entry points, then limits and
 * features taken from queries and extension names. Some render texture formats are settled by
 * building a small framebuffer and asking the driver whether it is complete. Rules keyed on the
 * renderer name and the platform run last and adjust flags set earlier, so the order of the steps
 * matters.
 */
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLESFunctions.h"
#include "Platform/GL/GLExtensions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2ext.h>
#include <cstring>

namespace
{
    // Enums that belong to extensions. Each is queried only after its extension was found;
    // elsewhere the driver would raise GL_INVALID_ENUM.
    const GLenum kMaxSamplesAPPLE = 0x8D57;
    const GLenum kMaxSamplesIMG = 0x9135;
    const GLenum kMaxDrawBuffersNV = 0x8824;
    const GLenum kMaxAnisotropy = 0x84FF;

    // Never returns null, so the results can go straight into strings and the version parser.
    const char* GetString(GLenum name)
    {
        const char* text = (const char*)g_GLES2.GetString(name);
        return text != nullptr && *text != '\0' ? text : "<unknown>";
    }

    // A limit, or the fallback when the query leaves the value unchanged.
    int GetInteger(GLenum name, int fallback)
    {
        GLint value = fallback;
        g_GLES2.GetIntegerv(name, &value);
        return value;
    }

    bool Has(const char* name) { return IsGLExtensionSupported(name); }

    int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

    // One probe of a render texture format: a fresh texture each time (re-specifying one texture
    // to another format can leave it incomplete on some drivers).
    struct FormatProbe
    {
        // The caller's bindings, read before the probe binds its own objects and put back by the
        // destructor. They are GLint because GetIntegerv writes that type.
        GLint previousFramebuffer = 0;
        GLint previousRenderbuffer = 0;
        // Owned by the probe: made in the constructor, shared by its tests and deleted in the
        // destructor. The probe is therefore meant to live in one scope and not to be copied.
        GLuint framebuffer = 0;
        GLuint depth = 0;

        FormatProbe()
        {
            g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
            g_GLES2.GetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
            g_GLES2.GenFramebuffers(1, &framebuffer);
            g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            g_GLES2.GenRenderbuffers(1, &depth);
            g_GLES2.BindRenderbuffer(GL_RENDERBUFFER, depth);
            // The size matches the 8 x 8 texture in Test, because GLES 2 requires attachments of
            // one framebuffer to have equal dimensions.
            g_GLES2.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
        }

        // Returns whether a colour texture of this format, together with the 16-bit depth buffer,
        // makes a complete framebuffer. It relies on the probe's framebuffer still being bound,
        // and leaves no 2D texture bound on the active unit.
        bool Test(GLenum internalFormat, GLenum format, GLenum type)
        {
            GLuint texture = 0;
            g_GLES2.GenTextures(1, &texture);
            g_GLES2.BindTexture(GL_TEXTURE_2D, texture);
            // The default minification filter uses mipmaps, and only level 0 is specified here, so
            // without this the texture would be incomplete.
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // GLES 2 requires the internal format to equal the format, which is why callers pass
            // the same enum twice. The null data only reserves storage.
            g_GLES2.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, 8, 8, 0, format, type, nullptr);
            g_GLES2.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            g_GLES2.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            // The status has to be read before the texture is detached below.
            const bool complete = g_GLES2.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            g_GLES2.BindTexture(GL_TEXTURE_2D, 0);
            g_GLES2.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            g_GLES2.DeleteTextures(1, &texture);
            return complete;
        }

        ~FormatProbe()
        {
            // This acts on the bound framebuffer, so it must come before the old one is bound
            // again. The deletions come last: deleting an object that is still bound would reset
            // its binding to 0.
            g_GLES2.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, (GLuint)previousFramebuffer);
            g_GLES2.BindRenderbuffer(GL_RENDERBUFFER, (GLuint)previousRenderbuffer);
            g_GLES2.DeleteFramebuffers(1, &framebuffer);
            g_GLES2.DeleteRenderbuffers(1, &depth);
            // A probe the driver refuses leaves an error behind; it says no more than the status.
            while (g_GLES2.GetError() != GL_NO_ERROR) {}
        }
    };
}

// Returns the part of a GL version string after the version number: "OpenGL ES 2.0 build 7" gives
// "build 7", and "OpenGL ES 2.0" gives an empty text. Fewer than three words, or words of another
// shape, give "n/a". The result points either to a literal or into buffer, so it must not outlive
// buffer.
const char* GetDriverVersionFromGLVersion(const char* version, char* buffer, int bufferSize)
{
    // Words split at blanks: "OpenGL" "ES" "<digit>..." then the rest.
    const char* words[3] = { nullptr, nullptr, nullptr };
    const char* p = version != nullptr ? version : "";
    for (int i = 0; i < 3; ++i)
    {
        while (*p == ' ')
            ++p;
        if (*p == '\0')
            return "n/a";
        words[i] = p;
        while (*p != '\0' && *p != ' ')
            ++p;
    }
    // Only the beginnings are compared, so a second word such as "ES-CM" passes too.
    if (strncmp(words[0], "OpenGL", 6) != 0 || strncmp(words[1], "ES", 2) != 0 || words[2][0] < '0' || words[2][0] > '9')
        return "n/a";
    while (*p == ' ')
        ++p;
    // A text longer than the buffer is cut to bufferSize - 1 characters.
    snprintf(buffer, size_t(bufferSize), "%s", p);
    return buffer;
}

// Estimates video memory as a quarter of physical memory, after rounding that up to a power of
// two: 900 becomes 1024 and gives 256, while 1025 becomes 2048 and gives 512. The division is on
// integers, so 1 or 2 MB gives 0, as do zero and negative input.
float VideoMemoryFromPhysicalMemory(int physicalMB)
{
    unsigned power = 1;
    while (power < (unsigned)(physicalMB > 0 ? physicalMB : 0) && power < 0x80000000u)
        power <<= 1;
    return physicalMB > 0 ? float(power / 4) : 0.0f;
}

// Returns the offset of text in the renderer string, or -1. An offset of 0 is a match, so callers
// must test for >= 0. The search is case-sensitive and needs InitGraphicsCapsIdentification to
// have stored the string.
int FindInRendererString(const char* text)
{
    const EngineString& renderer = GetGraphicsCaps().rendererString;
    const char* found = strstr(renderer.c_str(), text);
    return found != nullptr ? int(found - renderer.c_str()) : -1;
}

void InitGraphicsCapsIdentification()
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.rendererString = GetString(GL_RENDERER);
    caps.vendorString = GetString(GL_VENDOR);
    caps.versionString = GetString(GL_VERSION);
    caps.deviceVersionString = caps.versionString;
    char driver[256];
    // If the driver gave no version, the string here is "<unknown>", a single word, and the parser
    // answers "n/a".
    caps.driverVersionString = GetDriverVersionFromGLVersion(caps.versionString.c_str(), driver, sizeof(driver));
    caps.vendorID = 0;
    caps.rendererID = 0;

    PrintConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintConsole("Version:  %s\n", caps.versionString.c_str());
    // Asks the driver directly instead of through GetString, whose replacement text would hide a
    // failed query.
    const char* extensions = (const char*)g_GLES2.GetString(GL_EXTENSIONS);
    if (extensions != nullptr)
        PrintLongMessageInLines(extensions);
    else
        PrintConsole("glGetString(GL_EXTENSIONS) - failure\n");

    const GfxDeviceServices& services = GetGfxDeviceServices();
    // Unreadable physical memory keeps the default.
    const int physicalMB = services.getPhysicalMemoryMB != nullptr ? services.getPhysicalMemoryMB() : 0;
    if (physicalMB > 0)
        caps.videoMemoryMB = VideoMemoryFromPhysicalMemory(physicalMB);
}

// Identification must run before the renderer-name rules at the end, and the entry points must be
// loaded before the checks that test them for null.
void InitGraphicsCapsGLES20()
{
    GraphicsCaps& caps = GetGraphicsCaps();
    InitGraphicsCapsIdentification();
    LoadGLESExtensionFunctions(g_GLESExtensions);
    const GLESExtensionFunctions& ext = g_GLESExtensions;

    // Limits.
    caps.shaderCaps = 30;
    caps.hasVertexPrograms = caps.hasFragmentPrograms = caps.hasGLSL = true;
    caps.maxLights = 4;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInteger(kMaxAnisotropy, 1) : 1;
    // Eight is both the fallback and the ceiling: a driver that reports 32 units still gives 8,
    // and one that leaves the value alone gives 8 as well.
    const int units = Clamp(GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 8), 1, 8);
    caps.maxTexUnits = caps.maxTexCoords = caps.maxTexImageUnits = units;
    // Passing the field's present value as the fallback keeps the earlier default if the query
    // fails.
    caps.maxTextureSize = GetInteger(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    caps.maxCubeMapSize = GetInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    caps.maxRenderTextureSize = GetInteger(GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);
    caps.maxVertexAttribs = GetInteger(GL_MAX_VERTEX_ATTRIBS, 16);
    caps.maxVaryingVectors = GetInteger(GL_MAX_VARYING_VECTORS, caps.maxVaryingVectors);

    // Multisampling (read before the limits that depend on it).
    caps.hasAppleMSAA = Has("GL_APPLE_framebuffer_multisample");
    // The extension name alone is not enough: the flag also needs the entry points, so code that
    // trusts it can call them. The same pattern recurs for the other extensions with functions
    // below.
    caps.hasImgMSAA = Has("GL_IMG_multisampled_render_to_texture") && ext.RenderbufferStorageMultisampleIMG != nullptr &&
        ext.FramebufferTexture2DMultisampleIMG != nullptr;
    caps.hasMultiSampleRT = caps.hasAppleMSAA || caps.hasImgMSAA;
    caps.hasMultiSampleRTImg = caps.hasImgMSAA;
    if (caps.hasAppleMSAA)
        caps.maxAASamples = GetInteger(kMaxSamplesAPPLE, caps.maxAASamples);
    // If both extensions are present, this later query decides, with the APPLE result as its
    // fallback.
    if (caps.hasImgMSAA)
        caps.maxAASamples = GetInteger(kMaxSamplesIMG, caps.maxAASamples);

    caps.hasNVDrawBuffers = Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments") && ext.DrawBuffersNV != nullptr;
    // Without the extensions maxMRTs keeps its earlier value; with them it stays within 1 to 4.
    if (caps.hasNVDrawBuffers)
        caps.maxMRTs = Clamp(GetInteger(kMaxDrawBuffersNV, 1), 1, 4);

    // Texture sampling and blending.
    caps.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Has("GL_APPLE_texture_max_level");
    caps.hasSwappedColorBlendFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = true;
    caps.hasBlendMinMax = Has("GL_EXT_blend_minmax");
    // The conditional binds more loosely than ||, so either extension gives 2 and neither gives 1.
    caps.npotSupport = Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.npotRenderTextureSupport = caps.npotSupport;
    caps.hasCubeMapTextures = true;
    caps.has3DTextures = false;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    caps.hasRenderToMipmaps = false;

    // Texture formats.
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    caps.textureFormatSupported[5] = caps.textureFormatSupported[8] = caps.textureFormatSupported[9] = false;
    caps.textureFormatSupported[10] = s3tc || Has("GL_EXT_texture_compression_dxt1");
    caps.textureFormatSupported[11] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3");
    caps.textureFormatSupported[12] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5");
    const bool pvrtc = Has("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format)
        caps.textureFormatSupported[format] = pvrtc;
    caps.textureFormatSupported[34] = Has("GL_OES_compressed_ETC1_RGB8_texture");
    caps.textureFormatSupported[35] = caps.textureFormatSupported[36] =
        Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");
    caps.textureFormatSupported[37] = Has("GL_APPLE_texture_format_BGRA8888");

    // Depth and stencil (the depth formats below need them).
    caps.hasStencil = caps.hasStencilInDepthTexture = caps.hasTwoSidedStencil = Has("GL_OES_packed_depth_stencil");
    caps.hasNativeDepthTexture = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture");
    caps.hasDepth24 = Has("GL_OES_depth24");
    caps.hasNativeShadowMap = Has("GL_EXT_shadow_samplers");
    caps.hasNVDepthNonlinear = Has("GL_NV_depth_nonlinear");

    // Render texture formats.
    bool* rt = caps.renderTextureFormatSupported;
    const bool rg = Has("GL_EXT_texture_rg");
    rt[kRTFormatARGB32] = true;
    rt[kRTFormatARGBHalf] = Has("GL_EXT_color_buffer_half_float") && Has("GL_OES_texture_half_float");
    rt[kRTFormatR8] = rg;
    rt[kRTFormatRGHalf] = rt[kRTFormatRHalf] = rt[kRTFormatARGBHalf] && rg;
    {
        // The inner scope ends the probe's life right after the last test, so the caller's
        // framebuffer and renderbuffer are bound again before the function goes on.
        FormatProbe probe;
        rt[kRTFormatRGB565] = probe.Test(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        rt[kRTFormatARGB4444] = probe.Test(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        rt[kRTFormatARGB1555] = probe.Test(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
        // The half-float target is only chosen when it really completes.
        if (rt[kRTFormatARGBHalf])
            rt[kRTFormatARGBHalf] = probe.Test(GL_RGBA, GL_RGBA, GL_HALF_FLOAT_OES);
        // Without this extension the three float entries are not written and keep their earlier
        // values. The one- and two-channel formats also need the rg extension, which defines their
        // enums.
        if (Has("GL_OES_texture_float"))
        {
            rt[kRTFormatARGBFloat] = probe.Test(GL_RGBA, GL_RGBA, GL_FLOAT);
            if (rg)
            {
                rt[kRTFormatRFloat] = probe.Test(GL_RED_EXT, GL_RED_EXT, GL_FLOAT);
                rt[kRTFormatRGFloat] = probe.Test(GL_RG_EXT, GL_RG_EXT, GL_FLOAT);
            }
        }
    }
    rt[kRTFormatDepth] = caps.hasNativeDepthTexture;
    rt[kRTFormatShadowMap] = caps.hasNativeShadowMap;
    rt[kRTFormatA2R10G10B10] = false;
    rt[10] = false;

    // Other features.
    caps.hasHalfFloatVertices = Has("GL_OES_vertex_half_float");
    caps.hasSRGB = Has("GL_EXT_sRGB") && Has("GL_NV_sRGB_formats");
    caps.hasVertexArrayObject = Has("GL_OES_vertex_array_object") && ext.GenVertexArraysOES != nullptr &&
        ext.BindVertexArrayOES != nullptr && ext.DeleteVertexArraysOES != nullptr;
    // Mapping is offered only if unmapping is available too, since a mapped buffer must be
    // unmapped before GL can draw from it.
    caps.hasMapBuffer = Has("GL_OES_mapbuffer") && ext.MapBufferOES != nullptr && ext.UnmapBufferOES != nullptr;
    caps.hasDebugMarker = Has("GL_EXT_debug_marker") && ext.PushGroupMarkerEXT != nullptr && ext.PopGroupMarkerEXT != nullptr;
    caps.hasDiscardFramebuffer = Has("GL_EXT_discard_framebuffer") && ext.DiscardFramebufferEXT != nullptr;
    caps.hasHalfFloatLinear = Has("GL_OES_texture_half_float_linear");
    caps.hasQCOMAlphaTest = Has("GL_QCOM_alpha_test") && ext.AlphaFuncQCOM != nullptr;
    caps.hasScreenSpaceShadows = false;
    caps.hasRGBMLightmaps = false;
    caps.useIndexBuffers = true;
    caps.shadowQualityOffFlag = true;
    caps.forbidFullscreen = false;
    caps.cubemapRenderingBroken = false;

    // Renderer-name rules.
    const bool powerVR = FindInRendererString("PowerVR") >= 0;
    const bool mali = FindInRendererString("Mali") >= 0;
    const bool adreno = FindInRendererString("Adreno") >= 0;
    caps.isMali = mali;
    caps.isAdreno = caps.adrenoFontFlag = adreno;
    // This must precede the next assignment, which combines the flag. An Adreno with packed
    // depth-stencil and depth textures but no cube map depth textures keeps hasStencil, yet ends
    // with both hasStencilInDepthTexture and hasDepthStencilTexture false.
    if (adreno && !Has("GL_OES_depth_texture_cube_map"))
        caps.hasStencilInDepthTexture = false;
    caps.hasDepthStencilTexture = caps.hasStencilInDepthTexture && caps.hasNativeDepthTexture;
    // Mali is left out of this rule but included in the next one.
    caps.useTileGPUAlphaRule = powerVR || adreno;
    caps.useClientArraysForDynamic = caps.clearAtFrameStart = mali || powerVR || adreno;
    const GfxDevicePlatformServices& platform = GetGfxDevicePlatformServices();
    // Both conditions must hold; a matching system version on another device generation leaves the
    // workaround off.
    caps.useColorMaskWorkaround = platform.getDeviceGeneration() == 10 && platform.isSystemVersionInRange("4.3", "5.0");
}
