/*
 * Gives the process one capability record that starts out with modest values, such as 256-pixel
 * textures and one render target, until a device fills in better ones. Callers share that single
 * object by reference, and a reset overwrites it in place.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstring>

// Members with an initialiser in the class, such as hasFixedFunction, are left out of this list
// and take their value from there.
GraphicsCaps::GraphicsCaps()
    : vendorID(0), rendererID(0), shaderCaps(5), videoMemoryMB(16.0f), maxLights(8), maxAnisoLevel(1),
      maxTexUnits(1), maxTexCoords(1), maxTexImageUnits(1), maxTextureSize(256), maxCubeMapSize(64),
      maxRenderTextureSize(128), maxMRTs(1), hasAnisoFilter(false), hasMipLevelBias(false), hasMipMaxLevel(false),
      shaderPassFlag(true), hasVertexPrograms(false), hasFragmentPrograms(false), hasMultiSampleRT(false),
      hasMultiSampleRTImg(false), hasSwappedColorBlendFactors(false), hasSeparateAlphaBlend(false),
      hasBlendSubtract(false), hasBlendMinMax(false), hasRenderToMipmaps(false), hasCubeMapTextures(false),
      has3DTextures(false), npotSupport(0), npotRenderTextureSupport(0), hasSRGB(false), hasComputeShaders(false),
      hasInstancing(false), hasRenderToTexture(false), hasRenderToCubemap(false), hasRenderTo3DTexture(false),
      hasStencil(false), hasStencilInDepthTexture(false), hasNativeDepthTexture(false), hasDepthStencilTexture(false),
      hasNativeShadowMap(false), hasScreenSpaceShadows(true), clearAtFrameStart(false), hasTwoSidedStencil(false),
      hasRGBMLightmaps(true), hasHalfFloatVertices(false), meshBufferFlag(false), adrenoFontFlag(false),
      renderTexturePassFlag(true), hasAdvancedRendering(false), maxVertexAttribs(0), maxVaryingVectors(0),
      maxAASamples(0), hasGLSL(false), useTileGPUAlphaRule(false), useClientArraysForDynamic(false),
      useIndexBuffers(false), hasDepth24(false), hasVertexArrayObject(false), hasMapBuffer(false),
      hasDebugMarker(false), hasDiscardFramebuffer(false), hasHalfFloatLinear(false), hasAppleMSAA(false),
      hasImgMSAA(false), useColorMaskWorkaround(false), isMali(false), isAdreno(false), hasNVDepthNonlinear(false),
      hasNVDrawBuffers(false), hasQCOMAlphaTest(false), forbidFullscreen(false), shadowQualityOffFlag(false),
      cubemapRenderingBroken(false), noRenderTextureDepthTextures(false), noTangentDynamicBatching(false),
      noCubemapRenderTextureMipmaps(false), noVolumeRenderTextureMipmaps(false), noSpotNativeShadowMaps(false)
{
    // The arrays are cleared as a whole first, so a format not switched on below reads as
    // unsupported.
    memset(textureFormatSupported, 0, sizeof(textureFormatSupported));
    // The bound is inclusive: formats 0 to 13 are on and 14 to 47 stay off.
    for (int format = 0; format <= 13; ++format)
        textureFormatSupported[format] = true;
    memset(renderTextureFormatSupported, 0, sizeof(renderTextureFormatSupported));
    // Slots 7 and 9 are kRTFormatDefault and kRTFormatDefaultHDR.
    renderTextureFormatSupported[7] = true;
    renderTextureFormatSupported[9] = true;
}

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps;
    return caps;
}

void ResetGraphicsCaps()
{
    // Assigning over the object keeps references handed out earlier valid; they see the defaults
    // from now on.
    GetGraphicsCaps() = GraphicsCaps();
}
