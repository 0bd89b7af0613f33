/*
 * Declares a graphics device that satisfies the whole engine interface while doing work for only a
 * few of its calls. Most overrides are empty or answer a neutral value such as false or null, so
 * engine code can run its usual frame without asking which device it has. What is stored falls
 * into transforms, viewport, scissor, fog and state caches, and it can be read back even where it
 * has no effect on the picture.
 */
#pragma once

#include "Runtime/GfxDevice/DeviceStateCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace PlatformGL { class GLESDevice; }

// The engine's device over the main display's OpenGL ES device until the full OpenGL ES devices
// exist: it clears, reads back and presents the display's framebuffer, keeps the transform,
// viewport, scissor and render-state objects it is given, and draws nothing else (it has no
// vertex buffers, programs, textures or render surfaces).
class ShellGfxDevice : public GfxDevice
{
public:
    // Reads the driver's capabilities straight away, so the OpenGL ES device must be ready to
    // report them.
    explicit ShellGfxDevice(PlatformGL::GLESDevice& device);
    ~ShellGfxDevice() override;

    // Empty because no call here is skipped on the strength of remembered state, so there is
    // nothing to forget.
    void InvalidateState() override {}
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool enable) override {}
    // Stays false even after SetInvertProjectionMatrix(true), since that request is dropped.
    bool GetInvertProjectionMatrix() const override { return false; }
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    // The setters for blend, raster, depth and stencil state accept the objects made above and
    // ignore them.
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override {}
    void SetRasterState(const DeviceRasterState* state) override {}
    void SetDepthState(const DeviceDepthState* state) override {}
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override {}
    void SetSRGBWrite(bool enable) override {}
    // Answers false whatever SetSRGBWrite was given.
    bool GetSRGBWrite() override { return false; }
    void SetRevertBackfacing(bool enable) override {}
    void SetWireframe(bool wireframe) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const float matrix[16]) override;
    // Also resets the world matrix to identity.
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const float matrix[16]) override;
    void GetModelViewMatrix(float matrix[16]) const override;
    // The matrix getters return pointers to the members themselves, not copies, so the values
    // behind them change with the next matching Set call and the pointers end with the device.
    const float* GetWorldMatrix() const override { return m_World; }
    const float* GetViewMatrix() const override { return m_View; }
    const float* GetProjectionMatrix() const override { return m_Projection; }
    // The same matrix as GetProjectionMatrix: no conversion for the device is made.
    const float* GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetNormalizationMode(NormalizationMode mode, bool mirrored) override {}
    void SetFFLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial) override {}
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emission[4],
        float shininess) override {}
    void SetColor(const float color[4]) override {}
    void SetViewport(int x, int y, int width, int height) override;
    // Writes four ints, x, y, width and height, so the caller's array must have room for them.
    void GetViewport(int* values) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    void GetScissorRect(int values[4]) const override;
    // Gives a default handle without looking at the stages; deleting it only clears the handle's
    // object pointer, as nothing was allocated.
    TextureCombinersHandle CreateTextureCombiners(int count, const ShaderLang::PassTextureStages* stages) override { return TextureCombinersHandle(); }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override { handle.object = nullptr; }
    void SetTextureCombiners(TextureCombinersHandle handle, const ShaderLang::PropertySheet* props) override {}
    // Texture bindings and their parameters are dropped, so no texture ID given here is checked or
    // remembered.
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dim, float mipBias) override {}
    void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap,
        int anisoLevel, bool hasMipMap, int colorSpace) override {}
    void SetTextureTransform(int unit, TextureDimension dim, TexGenMode texGen, bool identity, const float matrix[16]) override {}
    void SetMaterialProperties(const void* propertyBlock) override {}
    void SetShaders(GpuProgram* const programs[kShaderTypeCount], const ShaderLang::PropertySheet* props) override {}
    // Answers false for every stage, in keeping with SetShaders ignoring its programs.
    bool IsShaderActive(ShaderType stage) const override { return false; }
    void DestroySubProgram(GpuProgram* program) override {}
    void DisableLights(int startLight) override {}
    void SetLight(int light, const GfxVertexLight& data) override {}
    void SetAmbient(const float ambient[4]) override {}
    // Fog is recorded in the base class's parameters, though nothing in this class applies it.
    void EnableFog(const GfxFogParams& fog) override { m_FogParams = fog; }
    // Changes the mode alone; the other fog values stay as last set.
    void DisableFog() override { m_FogParams.mode = kFogDisabled; }
    // Reports an error and returns null, so callers must be ready to go on without a buffer.
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    // Returns a usable object whose chunks are all refused, so callers need no null check but must
    // test the result of AcquireChunk.
    DynamicVBO& GetDynamicVBO() override;
    // Null tells the caller that no skinning data was made here; the functions below accept that
    // pointer and ignore it.
    void* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(void* info) override {}
    void SkinOnGPU(void* info, bool lastThisFrame) override {}
    void UpdateSkinSourceData(void* info, int vertexCount, uint32_t channelMask, bool dirty) override {}
    void UpdateSkinBonePoses(void* info, int boneCount, const float* poses) override {}
    // Surface creation, for colour and depth alike, answers null, and the getters for the active
    // surfaces do the same.
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
        TextureDimension dim, int format, uint32_t createFlags) override { return nullptr; }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int depthFormat,
        uint32_t createFlags) override { return nullptr; }
    // Nothing to free, but the caller's handle is nulled so that it isn't used again.
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override { surface = nullptr; }
    // Ignored, so Clear and CaptureScreenshot keep working on the display's framebuffer after a
    // target was set.
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int face) override {}
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override {}
    void DiscardContents(RenderSurfaceHandle& surface) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override { return nullptr; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return nullptr; }
    void GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height) override;
    // 2D and cube uploads are dropped without a message, whereas the 3D upload below reports an
    // error.
    void UploadTexture2D(TextureID texture, TextureDimension dim, const uint8_t* data, int dataSize, int width, int height,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) override {}
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width,
        int height, int format, int colorSpace) override {}
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format,
        int mipCount, uint32_t uploadFlags, int colorSpace) override {}
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format,
        int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override {}
    // Tells the engine to present when the frame ends; PresentFrame then passes that on to the
    // display's device.
    bool PresentAtFrameEnd() override { return true; }
    // The pair only keeps the base class's flag up to date; no work on the display starts or ends
    // with it.
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override;
    // Answers true without asking the driver, so a lost context isn't detected through this call.
    bool IsValidState() override { return true; }
    void FinishRendering() override;
    void ImmediateVertex(float x, float y, float z) override {}
    void ImmediateNormal(float x, float y, float z) override {}
    void ImmediateColor(float r, float g, float b, float a) override {}
    void ImmediateTexCoordAll(float x, float y, float z) override {}
    // The only immediate-mode call that does anything: the unit is checked, then the coordinates
    // are dropped.
    void ImmediateTexCoord(int unit, float x, float y, float z) override { CheckImmediateTexCoordUnit(unit); }
    void ImmediateBegin(GfxPrimitiveType type) override {}
    void ImmediateEnd() override {}
    // The working way to read pixels back; ReadbackImage below answers false and leaves its image
    // untouched.
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override {}
    void BeforeDrawCall(bool immediateMode) override {}
    // These four answer false because no texture coordinates are generated here, so no vertex
    // position or normal is needed for them.
    bool IsPositionRequiredForTexGen(int texStageIndex) const override { return false; }
    bool IsNormalRequiredForTexGen(int texStageIndex) const override { return false; }
    bool IsPositionRequiredForTexGenAny() const override { return false; }
    bool IsNormalRequiredForTexGenAny() const override { return false; }
    void ReloadResources() override {}

private:
    // Declared only, which keeps the class inside the source file; the member below can therefore
    // be no more than a pointer.
    class NoDynamicVBO;

    // Not owned.
    PlatformGL::GLESDevice& m_Device;
    // Holds the state objects handed out by the create functions, so pointers to them should not
    // be used once this device is gone.
    DeviceStateCaches m_States;
    // Null until GetDynamicVBO is first called.
    NoDynamicVBO* m_DynamicVBO;
    // The three matrices start as identity and are stored by columns.
    float m_World[16];
    float m_View[16];
    float m_Projection[16];
    // x, y, width, height; a width and height of 0 together mean that no viewport is set yet.
    int m_Viewport[4];
    // Same order as the viewport; zeros until the first SetScissorRect.
    int m_Scissor[4];
    // Kept apart from the rectangle so that turning the scissor off doesn't lose it.
    bool m_ScissorEnabled;
};
