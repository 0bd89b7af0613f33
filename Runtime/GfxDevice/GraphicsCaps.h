#pragma once

#include "Runtime/Utilities/EngineString.h"

// The capabilities of the graphics device: one process-wide record with its defaults until a
// device fills what it knows at creation.
struct GraphicsCaps
{
    // Render-texture formats 0 to 20, as scripts may ask them.
    enum { kTextureFormatCount = 48, kRenderTextureFormatCount = 21 };

    GraphicsCaps();

    // The capabilities derived from the ones a device filled (the advanced rendering path:
    // shader level 30, depth render textures, stencil in depth, two-sided stencil, and a
    // physical memory of at least 450 MB or unknown). Run once after the device is made.
    void ComputeDerivedCaps();

    EngineString rendererString;
    EngineString vendorString;
    EngineString versionString;
    EngineString deviceVersionString;   // the version shown to scripts
    EngineString driverVersionString;
    int vendorID;
    int rendererID;
    int shaderCaps;                     // tested against 20 and 30
    float videoMemoryMB;
    int maxLights;
    int maxAnisoLevel;
    int maxTexUnits;
    int maxTexCoords;
    int maxTexImageUnits;
    int maxTextureSize;
    int maxCubeMapSize;
    int maxRenderTextureSize;
    int maxMRTs;
    bool hasAnisoFilter;
    bool hasMipLevelBias;
    bool hasMipMaxLevel;
    bool shaderPassFlag;
    bool hasVertexPrograms;
    bool hasFragmentPrograms;
    bool hasMultiSampleRT;
    bool hasMultiSampleRTImg;
    bool hasSwappedColorBlendFactors;
    bool hasSeparateAlphaBlend;
    bool hasBlendSubtract;
    bool hasBlendMinMax;
    bool hasRenderToMipmaps;
    bool textureFormatSupported[kTextureFormatCount];
    bool renderTextureFormatSupported[kRenderTextureFormatCount];
    bool hasCubeMapTextures;
    bool has3DTextures;
    int npotSupport;                    // 0 none, 1 restricted, 2 full
    int npotRenderTextureSupport;
    bool hasSRGB;
    bool hasComputeShaders;
    bool hasInstancing;
    bool hasRenderToTexture;
    bool hasRenderToCubemap;
    bool hasRenderTo3DTexture;
    bool hasStencil;
    bool hasStencilInDepthTexture;
    bool hasNativeDepthTexture;
    bool hasDepthStencilTexture;
    bool hasNativeShadowMap;
    bool hasScreenSpaceShadows;
    bool clearAtFrameStart;
    bool hasTwoSidedStencil;
    bool hasRGBMLightmaps;
    bool hasHalfFloatVertices;
    bool meshBufferFlag;
    bool adrenoFontFlag;
    bool renderTexturePassFlag;
    bool hasAdvancedRendering;
    int maxVertexAttribs;
    int maxVaryingVectors;
    int maxAASamples;
    bool hasGLSL;
    bool useTileGPUAlphaRule;
    bool useClientArraysForDynamic;
    bool useIndexBuffers;
    bool hasDepth24;
    bool hasVertexArrayObject;
    bool hasMapBuffer;
    bool hasDebugMarker;
    bool hasDiscardFramebuffer;
    bool hasHalfFloatLinear;
    bool hasAppleMSAA;
    bool hasImgMSAA;
    bool useColorMaskWorkaround;
    bool isMali;
    bool isAdreno;
    bool isPowerVR = false;
    bool hasNVDepthNonlinear;
    bool hasNVDrawBuffers;
    bool hasQCOMAlphaTest;
    bool forbidFullscreen;
    bool shadowQualityOffFlag;
    bool cubemapRenderingBroken;
    bool noRenderTextureDepthTextures;
    bool noTangentDynamicBatching;
    bool noCubemapRenderTextureMipmaps;
    bool noVolumeRenderTextureMipmaps;
    bool noSpotNativeShadowMaps;
    // Soft shadows are not offered, and native shadow maps are not filtered.
    bool noSoftShadows = false;
    bool noShadowMapFiltering = false;
    // A fixed-function pipeline, real or made of generated programs.
    bool hasFixedFunction = true;
    // Meshes may keep half-float and byte channels; when clear they always use float channels.
    bool hasCompressedVertexChannels = false;
    // Vertex colours go to the device in its own byte order (meshes convert their colour channel).
    bool needsDeviceVertexColorOrder = false;

    // The flag of a render-texture format; false outside the table.
    bool SupportsRenderTextureFormat(int format) const
    {
        return format >= 0 && format < kRenderTextureFormatCount && renderTextureFormatSupported[format];
    }
};

GraphicsCaps& GetGraphicsCaps();
// Back to the defaults (tests).
void ResetGraphicsCaps();
