#pragma once

#include "Runtime/GfxDevice/DeviceStateCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

// The device's translated state objects: the description first, then its GL enums.
struct DeviceDepthStateGLES20 : DeviceDepthState
{
    unsigned glFunc;
};
struct DeviceStencilStateGLES20 : DeviceStencilState
{
    unsigned glFuncFront, glFailFront, glDepthFailFront, glPassFront;
    unsigned glFuncBack, glFailBack, glDepthFailBack, glPassBack;
};

// One texture unit: what GL has bound, and the fixed-function stage state the generated
// programs reproduce.
struct TextureUnitStateGLES20
{
    int textureName;        // -1 unset
    int texDim;
    int colorCombiner;      // -1 unset
    int alphaCombiner;
    float envColor[4];
    int texGen;             // -1 unset
    float matrix[16];
    bool identityMatrix;
    bool projected;
    bool posForTexGen;
    bool nrmForTexGen;
    float bias;
};

// The shadow copy of the GL state the device set; -1 (or the values ResetGLStateCache gives)
// means unknown, so the next request issues its GL call.
struct GLES20StateCache
{
    int depthFunc;
    int depthWrite;
    int blending;
    int srcBlend, destBlend, srcBlendAlpha, destBlendAlpha;
    int blendOp, blendOpAlpha;
    int alphaFunc;
    float alphaValue;
    int culling;
    bool appBackfaceMode;    // the world matrix mirrors
    bool userBackfaceMode;   // reverted backfacing
    int normalization;
    int scissor;
    float offsetFactor, offsetUnits;
    int colorWriteMask;
    int activeTextureUnit;
    typedef TextureUnitStateGLES20 TextureUnit;
    TextureUnit textures[8];
    int textureCount;                 // units in use by the current combiners
    uint32_t positionTexGenUnits;     // bit u: unit u generates from positions
    uint32_t normalTexGenUnits;       // bit u: unit u generates from normals
    bool vertexColorsPresent;
    int viewport[4];
    int scissorRect[4];
    GpuProgram* activeProgram;
    const ShaderLang::PropertySheet* activeProgramProps;
    const ShaderLang::PropertySheet* lastShaderProps;   // given to the last SetShaders
    int activeGLProgram;
    unsigned enabledAttribs;

    // Fixed-function lighting and colour.
    bool lighting;
    bool separateSpecular;
    int colorMaterial;
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4];
    float ambient[4];
    float matShininess;
    float ffColor[4];
    int lightCount;
    int lightType[8];
};

struct FixedFunctionStateGLES20;
class FixedFunctionProgramCacheGLES20;
class GpuProgramParameters;
class DynamicGLES2VBO;
struct ImmediateModeGLES20;

struct UniformValueCache;

class GfxDeviceGLES20 : public GfxDevice
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool enable) override;
    bool GetInvertProjectionMatrix() const override { return false; }
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override {}
    bool GetSRGBWrite() override { return false; }
    void SetRevertBackfacing(bool enable) override;
    void SetWireframe(bool wireframe) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const float matrix[16]) override;
    void GetModelViewMatrix(float matrix[16]) const override;
    const float* GetWorldMatrix() const override { return m_World; }
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override { return m_Projection; }
    const float* GetDeviceProjectionMatrix() const override { return GetProjectionMatrix(); }
    void SetNormalizationMode(NormalizationMode mode, bool mirrored) override;
    void SetFFLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emission[4],
        float shininess) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* values) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissor == 1; }
    void GetScissorRect(int values[4]) const override;
    TextureCombinersHandle CreateTextureCombiners(int count, const ShaderLang::PassTextureStages* stages) override;
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override;
    void SetTextureCombiners(TextureCombinersHandle handle, const ShaderLang::PropertySheet* props) override;
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dim, float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap,
        int anisoLevel, bool hasMipMap, int colorSpace) override;
    void SetTextureTransform(int unit, TextureDimension dim, TexGenMode texGen, bool identity, const float matrix[16]) override;
    // Copies the block (a MaterialPropertyBlock, or null for none) for the next draw.
    void SetMaterialProperties(const void* propertyBlock) override;
    GpuProgram* CreateGpuProgram(ShaderLang::SubProgram& owner, const char* source, ShaderLang::ShaderErrors& errors,
        GpuProgramUsedProperties* usedProperties) override;
    void SetShaders(GpuProgram* const programs[kShaderTypeCount], const ShaderLang::PropertySheet* props) override;
    bool IsShaderActive(ShaderType stage) const override { return m_State.activeProgram != nullptr; }
    void DestroySubProgram(GpuProgram* program) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override { m_FogParams = fog; }
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    void* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(void* info) override {}
    void SkinOnGPU(void* info, bool lastThisFrame) override {}
    void UpdateSkinSourceData(void* info, int vertexCount, uint32_t channelMask, bool dirty) override {}
    void UpdateSkinBonePoses(void* info, int boneCount, const float* poses) override {}
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
        TextureDimension dim, int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int depthFormat,
        uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height) override;
    // Texture uploads and read-back: TextureUploadGLES20.cpp.
    void UploadTexture2D(TextureID texture, TextureDimension dim, const uint8_t* data, int dataSize, int width, int height,
        int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int lightmapFormat, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width,
        int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format,
        int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format,
        int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    uintptr_t GetNativeTexturePointer(TextureID texture) override;
    bool PresentAtFrameEnd() override { return true; }
    void BeginFrame() override;
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override;
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int texStageIndex) const override;
    bool IsNormalRequiredForTexGen(int texStageIndex) const override;
    bool IsPositionRequiredForTexGenAny() const override;
    bool IsNormalRequiredForTexGenAny() const override;
    void ReloadResources() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;

    // Device-specific operations.
    void DisableDepthTest();
    void UseGLProgram(int program);
    void SetVertexColorsPresent(bool present) { m_State.vertexColorsPresent = present; }
    unsigned GetOrCreateGLTextureName(TextureID texture);
    // Code that binds a texture behind the device's back marks the unit's cached binding unknown.
    void ForgetTextureUnit(int unit);
    // The device's own framebuffer object, made on first use.
    unsigned GetDeviceFramebuffer();
    void ResetGLStateCache();

    // The key of the current fixed-function state.
    void FillFixedFunctionState(FixedFunctionStateGLES20& key) const;
    // Generated programs, vertex and fragment shaders made so far (ReloadResources forgets them).
    void GetFixedFunctionCacheSizes(int& programs, int& vertexShaders, int& fragmentShaders) const;

    // For tests and the draw preparation.
    const GLES20StateCache& GetStateCache() const { return m_State; }
    GpuProgram* GetActiveUserProgram() const { return m_State.activeProgram; }
    int GetMatrixDirtyBits() const { return m_MatrixDirty; }

private:

    void ResetFixedFunctionState();
    ImmediateModeGLES20& GetImmediate();
    // Empties immediate mode and lets its quad index buffer go: deleted while the context lives,
    // forgotten after it was lost (its name may belong to a new buffer by now).
    void ResetImmediateMode(bool contextLost);
    void UpdateTexGenMasks(int unit);
    void UploadPerDrawBuiltins(const BuiltinShaderParamIndices& indices, UniformValueCache& cache);
    void UploadPerDrawProperties(GpuProgramParameters& params, UniformValueCache& cache);
    // Binds the texture on unit 0 for an upload, keeping the unit records in step.
    void BindTextureForUpload(TextureID texture, TextureDimension dim, unsigned name);

    GLES20StateCache m_State;
    DeviceStateCache<DeviceBlendState, GfxBlendState> m_BlendStates;
    DeviceStateCache<DeviceDepthStateGLES20, GfxDepthState> m_DepthStates;
    DeviceStateCache<DeviceStencilStateGLES20, GfxStencilState> m_StencilStates;
    DeviceStateCache<DeviceRasterState, GfxRasterState> m_RasterStates;
    const DeviceBlendState* m_CurrBlendState = nullptr;
    const DeviceDepthState* m_CurrDepthState = nullptr;
    const DeviceStencilState* m_CurrStencilState = nullptr;
    const DeviceRasterState* m_CurrRasterState = nullptr;
    int m_StencilRef = -1;
    unsigned m_Framebuffer = 0;
    unsigned m_HelperFramebuffer = 0;
    DynamicGLES2VBO* m_DynamicVBO = nullptr;
    ImmediateModeGLES20* m_Immediate = nullptr;
    float m_World[16];
    float m_Projection[16];
    mutable float m_ModelView[16];
    mutable int m_MatrixDirty = 0;   // 1 world, 2 view, 4 projection changed
    FixedFunctionProgramCacheGLES20* m_FFPrograms = nullptr;
    MaterialPropertyBlock m_PerDrawProperties; // consumed and emptied by the next draw
};

// The device for the current OpenGL ES 2.0 context: the capabilities first, then the device.
GfxDevice* CreateGfxDeviceGLES20();
// The shell's slots: the framebuffer it binds for a display, and the depth test off before its
// full-screen blit. Both reach the installed OpenGL ES 2.0 device (or its back-buffer record).
void SetDefaultFramebufferFromShell(unsigned framebuffer);
void DisableDepthTestFromShell();
