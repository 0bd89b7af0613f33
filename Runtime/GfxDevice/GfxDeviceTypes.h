#pragma once

#include <cstdint>
#include <cstring>

// The records and enumerations passed through the graphics device interface.

typedef uint32_t TextureID;          // 0: no texture
typedef void* RenderSurfaceHandle;   // a device colour or depth surface; null for none

enum CompareFunction
{
    kFuncDisabled = 0, kFuncNever, kFuncLess, kFuncEqual, kFuncLEqual, kFuncGreater, kFuncNotEqual,
    kFuncGEqual, kFuncAlways,
};

enum BlendMode
{
    kBlendZero = 0, kBlendOne, kBlendDstColor, kBlendSrcColor, kBlendOneMinusDstColor, kBlendSrcAlpha,
    kBlendOneMinusSrcColor, kBlendDstAlpha, kBlendOneMinusDstAlpha, kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
};

enum BlendOp { kBlendOpAdd = 0, kBlendOpSub, kBlendOpRevSub, kBlendOpMin, kBlendOpMax };

enum StencilOp
{
    kStencilOpKeep = 0, kStencilOpZero, kStencilOpReplace, kStencilOpIncrSat, kStencilOpDecrSat,
    kStencilOpInvert, kStencilOpIncrWrap, kStencilOpDecrWrap,
};

enum CullMode { kCullOff = 0, kCullFront, kCullBack };

enum TextureDimension
{
    kTexDimNone = 0, kTexDimDeprecated1D = 1, kTexDim2D = 2, kTexDim3D = 3, kTexDimCUBE = 4, kTexDimAny = 5,
};

enum TextureFilterMode { kTexFilterNearest = 0, kTexFilterBilinear, kTexFilterTrilinear };
enum TextureWrapMode { kTexWrapRepeat = 0, kTexWrapClamp };

enum TexGenMode
{
    kTexGenUnknown = -1, kTexGenDisabled = 0, kTexGenSphereMap, kTexGenObject, kTexGenEyeLinear,
    kTexGenCubeReflect, kTexGenCubeNormal,
};

enum FogMode { kFogUnknown = -1, kFogDisabled = 0, kFogLinear, kFogExp, kFogExp2 };

enum NormalizationMode { kNormalizationDisabled = 0, kNormalizationScale, kNormalizationFull };

enum ColorMaterialMode { kColorMatDisabled = 0, kColorMatEmission, kColorMatAmbientAndDiffuse };

enum LightType { kLightSpot = 0, kLightDirectional, kLightPoint };

// Topologies come from stored meshes too, so any int is a valid (possibly unknown) value.
enum GfxPrimitiveType : int
{
    kPrimitiveTriangles = 0, kPrimitiveTriangleStrip = 1, kPrimitiveQuads, kPrimitiveLines,
    kPrimitiveLineStrip, kPrimitivePoints,
};

enum GfxRendererType { kGfxRendererOpenGLES = 7, kGfxRendererOpenGLES20Mobile = 8, kGfxRendererOpenGLES20Desktop = 10 };

// The transform type bits the device reads (the values of the Transform's TransformType, which
// owns the name): bits 0-1 the normalization mode the world matrix needs; bit 2 it mirrors.
enum
{
    kTransformNoScale = 0, kTransformUniformScale = 1, kTransformNonUniformScale = 2, kTransformOddNegativeScale = 4,
};

// Stages are numbered as the passes' program slots: slot 0 stays empty, 1 is the vertex program,
// 2 the fragment program, 3..5 the geometry, hull and domain programs.
enum ShaderType { kShaderVertex = 1, kShaderFragment = 2, kShaderTypeCount = 6 };

enum RenderTextureFormat
{
    kRTFormatARGB32 = 0, kRTFormatDepth = 1, kRTFormatARGBHalf = 2, kRTFormatShadowMap = 3, kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5, kRTFormatARGB1555 = 6, kRTFormatDefault = 7, kRTFormatA2R10G10B10 = 8,
    kRTFormatDefaultHDR = 9, kRTFormatARGBFloat = 11, kRTFormatRGFloat = 12, kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14, kRTFormatRHalf = 15, kRTFormatR8 = 16,
};

enum DepthBufferFormat { kDepthFormatNone = 0, kDepthFormat16 = 1, kDepthFormat24 = 2 };

// Render-state descriptions are compared byte-wise: each constructor zeroes the whole record,
// padding included, before it sets the fields.
struct GfxBlendState
{
    uint32_t srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha;
    uint32_t blendOp, blendOpAlpha;
    uint32_t renderTargetWriteMask;
    uint32_t alphaTest;
    uint32_t alphaToMask;

    GfxBlendState()
    {
        memset(this, 0, sizeof(*this));
        srcBlend = srcBlendAlpha = kBlendOne;
        dstBlend = dstBlendAlpha = kBlendZero;
        blendOp = blendOpAlpha = kBlendOpAdd;
        renderTargetWriteMask = 15;
        alphaTest = kFuncDisabled;
    }
};

struct GfxDepthState
{
    uint32_t depthWrite;   // a bool
    uint32_t depthFunc;    // CompareFunction

    GfxDepthState()
    {
        memset(this, 0, sizeof(*this));
        depthWrite = 1;
        depthFunc = kFuncLess;
    }
};

struct GfxStencilState
{
    uint8_t stencilEnable;
    uint8_t readMask;
    uint8_t writeMask;
    uint8_t padding;
    uint32_t stencilFuncFront, stencilPassOpFront, stencilFailOpFront, stencilZFailOpFront;
    uint32_t stencilFuncBack, stencilPassOpBack, stencilFailOpBack, stencilZFailOpBack;

    GfxStencilState()
    {
        memset(this, 0, sizeof(*this));
        readMask = writeMask = 255;
        stencilFuncFront = stencilFuncBack = kFuncAlways;
        stencilPassOpFront = stencilFailOpFront = stencilZFailOpFront = kStencilOpKeep;
        stencilPassOpBack = stencilFailOpBack = stencilZFailOpBack = kStencilOpKeep;
    }
};

struct GfxRasterState
{
    uint32_t cullMode;
    float depthBias;
    float slopeScaledDepthBias;

    GfxRasterState()
    {
        memset(this, 0, sizeof(*this));
        cullMode = kCullBack;
    }
};

// The device-owned state objects; each starts with a copy of its description.
struct DeviceBlendState { GfxBlendState sourceState; };
struct DeviceDepthState { GfxDepthState sourceState; };
struct DeviceStencilState { GfxStencilState sourceState; };
struct DeviceRasterState { GfxRasterState sourceState; };

struct GfxVertexLight
{
    float position[4];
    float spotDirection[4];
    float color[4];
    float range;
    float quadAtten;
    float spotAngle;   // degrees; 0 or less: no spot
    int32_t type;      // LightType

    GfxVertexLight() { memset(this, 0, sizeof(*this)); }
};

struct GfxFogParams
{
    int32_t mode;      // FogMode
    float color[4];
    float start;
    float end;
    float density;

    GfxFogParams() { memset(this, 0, sizeof(*this)); mode = kFogUnknown; }
};

// The draw counters of one frame. The 24 counter words hold two 64-bit tick sums, so the record
// is reset and copied by member.
// What a device that skins on the graphics processor keeps per skinned renderer. Devices without
// such skinning make none.
class VBO;
struct GPUSkinningInfo
{
    bool hasSourceData = false;
    int vertexCount = 0;
    uint32_t channelMask = 0;
    int stride = 0;
    VBO* destinationVBO = nullptr;
    int bonesPerVertex = 0;
};

struct GfxFrameStats
{
    struct Counters
    {
        int32_t renderTargetChanges;
        int32_t vboUploads, vboUploadBytes;
        int32_t ibUploads, ibUploadBytes;
        int32_t calls;
        int32_t triangles;
        int32_t primitives;
        int32_t vertices;
        int32_t batches;
        int32_t batchedMeshes;
        int32_t batchedTriangles;
        int32_t batchedVertices;
        uint64_t drawTicks;
        uint64_t batchTicks;
        // Of the batches: drawn from a combined mesh's buffer, and moved to world space on the CPU.
        int32_t staticBatches;
        int32_t dynamicBatches;
        int32_t shadowCasters;
        int32_t unused[4];

        Counters() { Reset(); }
        void Reset() { memset(this, 0, sizeof(*this)); }
    };

    Counters counters;
    int32_t screenWidth, screenHeight;
    int32_t screenBytes, renderTextureBytes, textureBytes;
    int32_t usedTextureCount;
    int32_t maxStaticBatchIndices;
    int32_t reserved;
    double frameStartTime;
    float frameTime;
    int32_t extra;
    bool timingOn;

    GfxFrameStats()
        : screenWidth(64), screenHeight(64), screenBytes(4), renderTextureBytes(4), textureBytes(4),
          usedTextureCount(0), maxStaticBatchIndices(49152), reserved(0), frameStartTime(0.0), frameTime(0.0f),
          extra(0), timingOn(false)
    {
    }
};

// Primitives drawn by an index (or vertex) count of a topology.
int GetPrimitiveCount(int count, GfxPrimitiveType topology);
