/*
 * Draws for the engine through the fixed-function OpenGL ES 1.1 pipeline, with texture combiners,
 * matrices and lights in place of shaders. State descriptions become cached objects holding GL
 * enums, and the matching setters take those pointers back. Requests are weighed against a shadow
 * copy of the GL state, so a repeated value need not reach GL. The shadow is right only while
 * every GL change is recorded in it; after foreign GL calls InvalidateState has to run before
 * drawing goes on. Immediate-mode vertices gather on the CPU between begin and end, then go out as
 * a batch.
 */
#pragma once

#include "Runtime/GfxDevice/DeviceStateCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/dynamic_array.h"

// The translated state objects: the description first, then the GL enums.
struct DeviceBlendStateGLES : DeviceBlendState
{
    // The device hands these objects out as base pointers, so reaching this field takes a
    // downcast, which is valid only for objects this device created.
    unsigned glAlphaFunc;
};
struct DeviceDepthStateGLES : DeviceDepthState
{
    unsigned glFunc;
};
struct DeviceStencilStateGLES : DeviceStencilState
{
    // Within a face the three operations follow the argument order of glStencilOp: stencil fail,
    // depth fail, pass.
    unsigned glFuncFront, glFailFront, glDepthFailFront, glPassFront;
    unsigned glFuncBack, glFailBack, glDepthFailBack, glPassBack;
};

// What GL has on one texture unit.
struct TextureUnitStateGLES
{
    // Zero cannot be the marker, because GL uses name 0 for the default texture and binding it is
    // a real request.
    int texture;            // GL name, -1 unknown
    int colorCombiner;      // -1 unknown
    int alphaCombiner;
    int texGen;             // TexGenMode, -1 unknown
    float matrix[16];
    float mipBias;
    bool identity;
    bool identityLoaded;    // the unit's GL texture matrix is the identity
    bool enabled;           // GL_TEXTURE_2D on
    // OpenGL ES 1.1 has no core glTexGen, so generated coordinates can be made by feeding
    // positions or normals to the unit as texture coordinates. The vertex data must then supply
    // them even if nothing else asks for them.
    bool needsPositions;
    bool needsNormals;

    void Reset();
};

// The shadow copy of the GL state; each entry holds the value last sent or a marker no real
// value equals, so the next request sends it.
struct GLESStateShadow
{
    // On/off entries are ints because a bool has no room for an unknown value: a wrong guess would
    // match the first request and suppress a GL call that is needed.
    int depthFunc, depthWrite;
    int blending, srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha;
    int alphaFunc;
    // Comes with each SetBlendState call, not from the state object. glAlphaFunc takes function
    // and reference together, so a change in either means sending both.
    float alphaRef;
    int culling;
    bool normalizationFlip, backfaceFlip;
    // IsScissorEnabled compares scissor with 1, so an unknown value reads as off.
    int normalization, scissor, lighting;
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmission[4], ambient[4];
    float shininess;
    int colorMaterial;
    float offsetFactor, offsetUnits;
    int colorMask;
    float color[4];
    // GL texture binds, environment and texture matrix calls act on the active unit. If this
    // number is wrong, they change one unit while the shadow records another.
    int activeUnit;
    // Eight entries, matching the eight coordinate pairs of an immediate vertex; unit numbers must
    // stay within 0 to 7.
    TextureUnitStateGLES units[8];
    // Summaries of the units' needsPositions and needsNormals. They must change together with
    // those flags, since the "Any" queries test these masks against zero without looking at the
    // units.
    uint32_t positionTexGenMask, normalTexGenMask;
    int lightEnabled[8];
    float lightQuadAtten[8];
    float lightSpotAngle[8];
    // Position, colour and unit 0 give bits 1, 2 and 5: 2 + 4 + 32 = 38. Unit 7 lands on bit 12.
    uint32_t clientArrays;  // target bits (1 position, 2 colour, 3 normal, 5 + u unit u)
};

// One vertex of immediate mode: 92 bytes.
struct ImmediateVertexGLES
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    // Unit u starts at byte 28 + 8u. With two floats per unit, the z given to ImmediateTexCoord
    // has no place here.
    float texCoords[8][2];
};
// 12 + 12 + 4 + 64 bytes, with no padding as no member needs more than 4-byte alignment. The size
// is also the stride between vertices in the array, so a new member changes the stride and perhaps
// the offsets.
static_assert(sizeof(ImmediateVertexGLES) == 92, "the immediate vertex is 92 bytes");

// A forward declaration is enough for the pointer member; code that deletes the object needs the
// full definition for its destructor to run.
class DynamicGLESVBO;
#include "Runtime/GfxDevice/opengles11/RenderSurfaceGLES.h"
struct RenderSurfaceGLES;

class GfxDeviceGLES : public GfxDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // Needed after code outside the device has touched GL: the shadow would still match the old
    // values and the calls that restore them would be skipped.
    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    // The request is dropped and the getter answers false whatever was set.
    void SetInvertProjectionMatrix(bool) override {}
    bool GetInvertProjectionMatrix() const override { return false; }
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    // The reference value is separate from the state object, so the same pointer with a new
    // stencilRef is still a change; m_StencilRef remembers the last one.
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetRevertBackfacing(bool enable) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    // GL has one modelview matrix, the product of view and world, so a change to either outdates
    // it. The two are stored apart so that both can be read back.
    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const float matrix[16]) override;
    void GetModelViewMatrix(float matrix[16]) const override;
    // Points into the device: the contents change with the next SetWorldMatrix, so copy them to
    // keep them. The view and projection getters work the same way.
    const float* GetWorldMatrix() const override { return m_World; }
    const float* GetViewMatrix() const override { return m_View; }
    const float* GetProjectionMatrix() const override { return m_Projection; }
    // The same matrix as GetProjectionMatrix, with no conversion to another clip space.
    const float* GetDeviceProjectionMatrix() const override { return m_Projection; }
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
    void ResetTextureCombinersCache() override;
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dim, float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap,
        int anisoLevel, bool hasMipMap, int colorSpace) override;
    void SetTextureTransform(int unit, TextureDimension dim, TexGenMode texGen, bool identity, const float matrix[16]) override;
    void SetMaterialProperties(const void*) override {}
    void SetShaders(GpuProgram* const programs[kShaderTypeCount], const ShaderLang::PropertySheet* props) override;
    bool IsShaderActive(ShaderType) const override { return false; }
    GpuProgram* CreateGpuProgram(ShaderLang::SubProgram& owner, const char* source, ShaderLang::ShaderErrors& errors,
        GpuProgramUsedProperties* usedProperties) override;
    void DestroySubProgram(GpuProgram* program) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    // Null means there is no GPU skinning object, which is why the other skinning calls have empty
    // bodies.
    void* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(void*) override {}
    void SkinOnGPU(void*, bool) override {}
    void UpdateSkinSourceData(void*, int, uint32_t, bool) override {}
    void UpdateSkinBonePoses(void*, int, const float*) override {}
    // Render surfaces and textures: RenderSurfaceGLES.cpp and TextureUploadGLES.cpp.
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
        TextureDimension dim, int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int depthFormat,
        uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int face) override;
    void ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle&) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height) override;
    void UploadTexture2D(TextureID texture, TextureDimension dim, const uint8_t* data, int dataSize, int width, int height,
        int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int lightmapFormat, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width,
        int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID, const uint8_t*, int, int, int, int, int, uint32_t, int) override;
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t) override;
    void DeleteTexture(TextureID texture) override;
    uintptr_t GetNativeTexturePointer(TextureID texture) override;
    bool PresentAtFrameEnd() override { return true; }
    // The flag is inherited from the base class; beginning and ending a frame issue no GL calls
    // here.
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override;
    // Comes last for a vertex: normal, colour and texture coordinates go into m_CurrentVertex
    // first, and the position completes it.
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
    bool IsPositionRequiredForTexGen(int unit) const override;
    bool IsNormalRequiredForTexGen(int unit) const override;
    bool IsPositionRequiredForTexGenAny() const override { return m_State.positionTexGenMask != 0; }
    bool IsNormalRequiredForTexGenAny() const override { return m_State.normalTexGenMask != 0; }
    void ReloadResources() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override { return GetDefaultRTFormat(); }

    // Device-specific operations.
    // Switches the depth test off and forgets the depth state, so the next SetDepthState applies.
    void DisableDepthTest();
    void ActivateTextureUnit(int unit);
    unsigned GetOrCreateGLTextureName(TextureID texture);
    // Client arrays: the enabled ones follow the wanted target bits.
    void SetupClientArrays(const ChannelAssigns& channels, const void* const pointers[kShaderChannelCount],
        const int strides[kShaderChannelCount], const int components[kShaderChannelCount],
        const unsigned types[kShaderChannelCount], uint32_t missingChannels);
    void DisableAllClientArrays();
    uint32_t GetClientArrayMask() const { return m_State.clientArrays; }
    // Changes the record without calling GL. The caller must already have switched the arrays to
    // match, or later setup will leave a needed array off or a stale one on.
    void SetClientArrayMask(uint32_t mask) { m_State.clientArrays = mask; }
    // The framebuffer the main display draws into (the shell's, once it set one).
    unsigned GetDefaultFramebuffer();
    const GLESStateShadow& GetStateShadow() const { return m_State; }
    const DeviceBlendState* GetCurrentBlendState() const { return m_CurrBlendState; }
    const DeviceDepthState* GetCurrentDepthState() const { return m_CurrDepthState; }
    bool ActiveTargetAcceptsColor() const;
    // Clears just the pointer, so the next SetBlendState cannot be taken for a repeat. The
    // shadow's blend values stay, unlike after a full invalidation.
    void ForgetBlendState() { m_CurrBlendState = nullptr; }

private:
    void ApplyFrontFace();
    // Receives the shadow entry but no unit number, while glTexEnv works on the active unit; that
    // unit must be the one the entry describes.
    void ApplyColorWord(TextureUnitStateGLES& unit, uint32_t word);
    void ApplyAlphaWord(TextureUnitStateGLES& unit, uint32_t word);
    void DisableUnitsFrom(int first);
    void DrawImmediateBatch();
    bool SwitchRenderTargets(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int mipLevel);
    unsigned GetRenderTextureFramebuffer();
    // Uploads and parameter changes need a bound texture, and a bind replaces what the unit had,
    // so the shadow of unit 0 has to follow.
    void BindTextureOnUnit0(TextureID texture);

    GLESStateShadow m_State;
    GfxFogParams m_FogShadow;
    DeviceStateCache<DeviceBlendStateGLES, GfxBlendState> m_BlendStates;
    DeviceStateCache<DeviceDepthStateGLES, GfxDepthState> m_DepthStates;
    DeviceStateCache<DeviceStencilStateGLES, GfxStencilState> m_StencilStates;
    DeviceStateCache<DeviceRasterState, GfxRasterState> m_RasterStates;
    // The current-state pointers are borrowed from the caches above; null means no state is known
    // to be applied.
    const DeviceBlendState* m_CurrBlendState = nullptr;
    const DeviceDepthState* m_CurrDepthState = nullptr;
    const DeviceStencilState* m_CurrStencilState = nullptr;
    const DeviceRasterState* m_CurrRasterState = nullptr;
    // Stencil references are not negative, so -1 differs from any real request.
    int m_StencilRef = -1;
    float m_World[16], m_View[16], m_Projection[16];
    int m_Viewport[4] = { 0, 0, 0, 0 };
    int m_Scissor[4] = { 0, 0, 0, 0 };
    // Addresses, not contents: a property sheet edited in place still looks the same, so
    // ResetTextureCombinersCache is needed to force the combiners to be applied again.
    const void* m_LastCombiners = nullptr;
    const ShaderLang::PropertySheet* m_LastCombinerProps = nullptr;
    dynamic_array<ImmediateVertexGLES> m_ImmediateVertices;
    ImmediateVertexGLES m_CurrentVertex;
    int m_ImmediatePrimitive = 0;
    // OpenGL ES has no quad primitive, so each quad becomes two triangles with six indices over
    // four vertices. 256 quads give 1536 indices reaching vertices 0 to 1023, so a larger batch
    // has to be split.
    uint16_t m_QuadIndices[256 * 6];
    DynamicGLESVBO* m_DynamicVBO = nullptr;
    // Zero means not created yet, as GL does not generate 0 as a framebuffer name.
    unsigned m_RenderTextureFramebuffer = 0;
    // Plain pointers to the bound surfaces: a surface being destroyed must not remain here, or the
    // next target switch would compare against or use freed memory.
    RenderSurfaceGLES* m_CurrentColor = nullptr;
    RenderSurfaceGLES* m_CurrentDepth = nullptr;
    // Part of the target's identity: the same surface at another mip level is a different
    // attachment and needs a switch.
    int m_CurrentMipLevel = 0;
};

// The device for the current OpenGL ES 1.1 context: the capabilities first, then the device.
GfxDevice* CreateGfxDeviceGLES();
// The installed OpenGL ES 1.1 device, or null.
GfxDeviceGLES* GetInstalledGfxDeviceGLES();
// Fills GraphicsCaps from the current OpenGL ES 1.1 context.
void InitGraphicsCapsGLES();
