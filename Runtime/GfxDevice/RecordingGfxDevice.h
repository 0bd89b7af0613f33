/*
 * Stands in for a graphics device behind the GfxDevice interface, so engine code can run against
 * it and a test can then inspect what it asked for. Three groups of members work together:
 * switches a test sets beforehand, overrides the engine calls, and accessors a test reads
 * afterwards. The text log is the main result, and beside it the device keeps the latest matrices,
 * drawn indices, vertex upload layout and clear colour as values. Its vertex buffers share this
 * object too, reading failure flags from it and handing back what they drew or uploaded. Set a
 * switch before the engine call it should influence, and read the kept values before a later call
 * replaces them.
 */
#pragma once

#include "Runtime/GfxDevice/DeviceStateCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <string>
#include <vector>

// A device without a GPU for tests: it records every call with its values, keeps the state it is
// given, reads back the colour it was last cleared to, and can be made lost, late-presenting or
// of another renderer type.
class RecordingGfxDevice : public GfxDevice
{
public:
    // All arguments have defaults, so RecordingGfxDevice(128) is 128 wide and still 64 high. Being
    // explicit, it stops a plain integer from turning into a device where a GfxDevice reference is
    // expected.
    explicit RecordingGfxDevice(int width = 64, int height = 64, GfxRendererType renderer = kGfxRendererOpenGLES20Mobile);
    ~RecordingGfxDevice() override;

    // The calls so far, one line each ("Clear 7 0.19 0.3 0.47 1 1 0").
    const dynamic_array<EngineString>& GetCalls() const { return m_Calls; }
    // Empties the log alone; the last indices, last vertex upload, clear colour and switches stay
    // as they are. The list GetCalls refers to is this same one, so copy lines out first if they
    // are needed after the clear.
    void ClearCalls() { m_Calls.clear(); }
    int CountCalls(const char* name) const;
    // The calls whose line starts with the text, in order.
    std::vector<std::string> CallsStartingWith(const char* prefix) const;

    // m_Renderer is not among the members below: it is inherited from GfxDevice, so this changes
    // what the base class holds as the renderer type. Nothing already created is rebuilt here.
    void SetRendererType(GfxRendererType type) { m_Renderer = type; }
    // Changes just the answer of IsValidState; this call itself records nothing and releases
    // nothing. Passing true again makes the device report itself valid once more.
    void SetValidState(bool valid) { m_Valid = valid; }
    void SetPresentAtFrameEnd(bool atEnd) { m_PresentAtFrameEnd = atEnd; }
    void SetSize(int width, int height);
    void SetReadBackFails(bool fails) { m_ReadBackFails = fails; }
    // The two flags hold for the whole device and not for one texture stage: after (true, false)
    // every stage reports that it needs positions and none that it needs normals.
    void SetTexGenRequired(bool position, bool normal) { m_TexGenPosition = position; m_TexGenNormal = normal; }
    // The next stream mappings of its vertex buffers fail.
    void SetMapStreamFails(bool fails) { m_MapStreamFails = fails; }
    // Skinning objects are made (skinning on the graphics processor) while this is set.
    void SetGPUSkinningSupported(bool supported) { m_GPUSkinning = supported; }
    // Texture combiners are made (a non-null handle) unless this is set.
    void SetTextureCombinersFail(bool fails) { m_TextureCombinersFail = fails; }
    // Points at four bytes inside the device, so copy them to compare the colours of two clears.
    // Clear takes floats, while a byte has 256 steps, so compare with a tolerance after
    // converting.
    const uint8_t* GetClearColor() const { return m_ClearColor; }
    // A plain function pointer: a lambda fits only if it captures nothing, and whatever the hook
    // needs has to come through userData.
    typedef void (*PresentHook)(GfxDevice& device, void* userData);
    // Replaces any earlier hook together with its data. The pointer is kept as given, so the
    // object behind userData must outlive the time the hook is installed.
    void SetPresentHook(PresentHook hook, void* userData) { m_PresentHook = hook; m_PresentUserData = userData; }
    // The last indices a vertex buffer drew with, as it received them.
    const dynamic_array<uint16_t>& GetLastDrawnIndices() const { return m_LastIndices; }
    // The vertex bytes of the dynamic buffer's last chunk.
    const dynamic_array<uint8_t>& GetLastChunkVertices() const;
    bool IsMapStreamFailing() const { return m_MapStreamFails; }
    // Public so that helper objects such as the vertex buffers can write into the same log, which
    // keeps their calls in order with the device's own. The attribute numbers are 2 and 3 because
    // the hidden this pointer counts as argument 1; with them the compiler checks the arguments
    // against the format string.
    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Copies the indices, so the caller's array may go away afterwards. The old content is
    // replaced, not extended: after a draw with 6 indices, one with 3 leaves exactly 3, and a
    // count of 0 leaves the list empty.
    void KeepLastIndices(const uint16_t* indices, uint32_t count) { m_LastIndices.assign(indices, indices + count); }
    // The layout of the last vertex upload of its vertex buffers (the byte pointer as given).
    const VertexUploadInfo& GetLastVertexUpload() const { return m_LastVertexUpload; }
    // Copies the description but not the vertex data it points to. Compare layout fields freely
    // later, but read through the byte pointer only while the uploader's arrays still exist.
    void KeepLastVertexUpload(const VertexUploadInfo& data) { m_LastVertexUpload = data; }
    // Its vertex buffers report their device copies lost, or that they draw from the owner's arrays.
    void SetVertexBuffersLost(bool lost) { m_VertexBuffersLost = lost; }
    bool AreVertexBuffersLost() const { return m_VertexBuffersLost; }
    void SetVertexBuffersUsingSource(bool usingSource) { m_VertexBuffersUsingSource = usingSource; }
    bool AreVertexBuffersUsingSource() const { return m_VertexBuffersUsingSource; }

    void InvalidateState() override;
    // The log line lists the arguments in order. In the sample "Clear 7 0.19 0.3 0.47 1 1 0", the
    // flags are 7, the colour is 0.19 0.3 0.47 1, the depth is 1 and the stencil is 0.
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool enable) override;
    // A constant answer, whatever SetInvertProjectionMatrix was given; GetSRGBWrite, GetWireframe
    // and IsShaderActive work the same way. To test such a setting, look for its call in the log.
    bool GetInvertProjectionMatrix() const override { return false; }
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return false; }
    void SetRevertBackfacing(bool enable) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const float matrix[16]) override;
    void GetModelViewMatrix(float matrix[16]) const override;
    // The matrix getters return the device's own arrays and not copies, so keep a copy to compare
    // the values before and after a matrix change.
    const float* GetWorldMatrix() const override { return m_World; }
    const float* GetViewMatrix() const override { return m_View; }
    const float* GetProjectionMatrix() const override { return m_Projection; }
    // The same array as GetProjectionMatrix, so no conversion to a graphics API's clip space shows
    // up here and expected values can be written in the engine's own convention.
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
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    void GetScissorRect(int values[4]) const override;
    TextureCombinersHandle CreateTextureCombiners(int count, const ShaderLang::PassTextureStages* stages) override;
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override;
    void SetTextureCombiners(TextureCombinersHandle handle, const ShaderLang::PropertySheet* props) override;
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dim, float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap,
        int anisoLevel, bool hasMipMap, int colorSpace) override;
    void SetTextureTransform(int unit, TextureDimension dim, TexGenMode texGen, bool identity, const float matrix[16]) override;
    void SetMaterialProperties(const void* propertyBlock) override;
    void SetShaders(GpuProgram* const programs[kShaderTypeCount], const ShaderLang::PropertySheet* props) override;
    bool IsShaderActive(ShaderType stage) const override { return false; }
    void DestroySubProgram(GpuProgram* program) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    // Null unless SetGPUSkinningSupported(true).
    void* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(void* info) override;
    void SkinOnGPU(void* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(void* info, int vertexCount, uint32_t channelMask, bool dirty) override;
    void UpdateSkinBonePoses(void* info, int boneCount, const float* poses) override;
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
        TextureDimension dim, int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int depthFormat,
        uint32_t createFlags) override;
    // The handle comes by reference, so the caller's variable can be changed by the call; other
    // copies of the handle are not.
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    // One colour target is remembered, so index 1 and above give null even after SetRenderTargets
    // was called with a larger count.
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override { return index == 0 ? m_ActiveColor : nullptr; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return m_ActiveDepth; }
    void GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height) override;
    void UploadTexture2D(TextureID texture, TextureDimension dim, const uint8_t* data, int dataSize, int width, int height,
        int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int lightmapFormat, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width,
        int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format,
        int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format,
        int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    // Compute buffers keep no contents here; the copies are recorded with their sizes.
    void SetComputeBufferData(uint32_t buffer, const void* data, size_t size) override;
    void GetComputeBufferData(uint32_t buffer, void* dest, size_t destSize) override;
    bool PresentAtFrameEnd() override { return m_PresentAtFrameEnd; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return m_Valid; }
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
    // The stage index is ignored, which keeps this answer equal to IsPositionRequiredForTexGenAny
    // for any index; the normal queries pair up likewise.
    bool IsPositionRequiredForTexGen(int texStageIndex) const override { return m_TexGenPosition; }
    bool IsNormalRequiredForTexGen(int texStageIndex) const override { return m_TexGenNormal; }
    bool IsPositionRequiredForTexGenAny() const override { return m_TexGenPosition; }
    bool IsNormalRequiredForTexGenAny() const override { return m_TexGenNormal; }
    void ResetFrameStats() override;
    void ReloadResources() override;
    void WaitOnCPUFence(uint32_t fence) override;

    // The immediate-mode texture coordinates of each unit.
    const float* GetImmediateTexCoord(int unit) const { return m_TexCoords[unit]; }

private:
    // Holds no pixels, just a size and a colour flag, so drawing results cannot be looked up per
    // surface.
    struct Surface
    {
        int width, height;
        bool color;
    };
    // Declared without its body, which is enough for the pointer below. Functions that reach into
    // it, such as GetLastChunkVertices, need the full definition and so cannot be written inline
    // here.
    class RecordingDynamicVBO;

    dynamic_array<EngineString> m_Calls;
    DeviceStateCaches m_States;
    dynamic_array<uint16_t> m_LastIndices;
    RecordingDynamicVBO* m_DynamicVBO;
    float m_World[16];
    float m_View[16];
    float m_Projection[16];
    // Eight units of three floats. GetImmediateTexCoord does not check its argument, so the unit
    // must be 0 to 7.
    float m_TexCoords[8][3];
    int m_Viewport[4];
    int m_Scissor[4];
    int m_Width, m_Height;
    bool m_ScissorEnabled;
    // The flags without an initialiser here are indeterminate until the constructor sets them, so
    // a new one needs either a value on its declaration or a line in the constructor.
    bool m_Valid;
    bool m_PresentAtFrameEnd;
    bool m_ReadBackFails;
    bool m_TexGenPosition;
    bool m_TexGenNormal;
    bool m_MapStreamFails;
    bool m_GPUSkinning = false;
    bool m_TextureCombinersFail = false;
    bool m_VertexBuffersLost = false;
    bool m_VertexBuffersUsingSource = false;
    // Starts value-initialised, so reading it before the first upload gives defined contents.
    VertexUploadInfo m_LastVertexUpload = {};
    RenderSurfaceHandle m_ActiveColor;
    RenderSurfaceHandle m_ActiveDepth;
    uint8_t m_ClearColor[4];
    PresentHook m_PresentHook;
    void* m_PresentUserData;
};
