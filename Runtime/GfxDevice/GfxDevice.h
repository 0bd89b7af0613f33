#pragma once

#include <cstdint>
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class VBO;
class DynamicVBO;
struct VertexUploadInfo;
struct IndexUploadInfo;
class GpuProgram;
struct GpuProgramUsedProperties;
struct SkinMeshInfo;
struct FastPropertyName;
struct ImageReference;
namespace ShaderLang
{
    class PropertySheet;
    class TexEnv;
    struct PassTextureStages;
    class ShaderErrors;
    class SubProgram;
}
class ListElement;
class RenderTexture;

// Texture combiners made by a device for one pass; null when the device cannot express them.
struct TextureCombinersHandle
{
    void* object = nullptr;
    bool IsValid() const { return object != nullptr; }
};

// The one abstraction through which the engine renders. Operations marked "base" below have a
// base implementation; the rest every device provides.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();

    // Destruction and state reset.
    virtual void InvalidateState() = 0;
    virtual void SetMaxBufferedFrames(int frames);                                           // base
    // flags: bit 0 colour, bit 1 depth, bit 2 stencil.
    virtual void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool enable) = 0;
    virtual bool GetInvertProjectionMatrix() const = 0;

    // Render-state objects: created once per distinct description, set by pointer.
    virtual const DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual const DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual const DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual const DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    virtual void SetBlendStateFromProperties(const DeviceBlendState* state, const FastPropertyName& alphaRef,
        const ShaderLang::PropertySheet* props);                                              // base
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetRevertBackfacing(bool enable) = 0;
    virtual void SetWireframe(bool wireframe) = 0;
    virtual bool GetWireframe() const = 0;

    // Transforms.
    virtual void SetWorldMatrixAndType(const float matrix[16], int transformType);           // base
    virtual void SetWorldMatrix(const float matrix[16]) = 0;
    virtual void SetViewMatrix(const float matrix[16]) = 0;
    virtual void SetProjectionMatrix(const float matrix[16]) = 0;
    virtual void GetModelViewMatrix(float matrix[16]) const = 0;
    virtual const float* GetWorldMatrix() const = 0;
    virtual const float* GetViewMatrix() const = 0;
    virtual const float* GetProjectionMatrix() const = 0;
    virtual const float* GetDeviceProjectionMatrix() const = 0;
    virtual void SetInverseScale(float invScale);                                             // base
    virtual void SetNormalizationMode(NormalizationMode mode, bool mirrored) = 0;

    // Fixed-function lighting and colour.
    virtual void SetFFLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial) = 0;
    virtual void SetMaterialFromProperties(const FastPropertyName& ambient, const FastPropertyName& diffuse,
        const FastPropertyName& specular, const FastPropertyName& emission, const FastPropertyName& shininess,
        const ShaderLang::PropertySheet* props);                                              // base
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
        const float emission[4], float shininess) = 0;
    virtual void SetColorFromProperties(const FastPropertyName& color, const ShaderLang::PropertySheet* props); // base
    virtual void SetColor(const float color[4]) = 0;

    // Viewport and scissor.
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int* values) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int values[4]) const = 0;

    // Texture combiners, textures, material properties and programs.
    virtual TextureCombinersHandle CreateTextureCombiners(int count, const ShaderLang::PassTextureStages* stages) = 0;
    virtual void DeleteTextureCombiners(TextureCombinersHandle& handle) = 0;
    virtual void SetTextureCombiners(TextureCombinersHandle handle, const ShaderLang::PropertySheet* props) = 0;
    virtual void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dim, float mipBias) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap,
        int anisoLevel, bool hasMipMap, int colorSpace) = 0;
    virtual void SetTextureTransform(int unit, TextureDimension dim, TexGenMode texGen, bool identity, const float matrix[16]) = 0;
    virtual void SetMaterialProperties(const void* propertyBlock) = 0;
    // The program of a pass's text for this device; the base makes none.
    virtual GpuProgram* CreateGpuProgram(ShaderLang::SubProgram& owner, const char* source, ShaderLang::ShaderErrors& errors,
        GpuProgramUsedProperties* usedProperties);                                             // base
    virtual void SetShaders(GpuProgram* const programs[kShaderTypeCount], const ShaderLang::PropertySheet* props) = 0;
    virtual bool IsShaderActive(ShaderType stage) const = 0;
    virtual void DestroySubProgram(GpuProgram* program) = 0;

    // Lights and fog.
    virtual void DisableLights(int startLight) = 0;
    virtual void SetLight(int light, const GfxVertexLight& data) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;
    virtual void EnableFogFromProperties(FogMode mode, const FastPropertyName& start, const FastPropertyName& end,
        const FastPropertyName& density, const FastPropertyName& color, const ShaderLang::PropertySheet* props); // base
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;

    // Vertex buffers, skinning and batching.
    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    virtual DynamicVBO& GetDynamicVBO() = 0;
    virtual void BeginSkinning(int maxSkinCount);                                             // base
    virtual bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo);                                // base
    virtual void EndSkinning();                                                               // base
    virtual bool BeginStaticBatching(const ChannelAssigns& channels, GfxPrimitiveType topology); // base
    // Returns the meshes in the batch, or -1 (logged) when the mesh does not fit.
    virtual int StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndexByte,
        uint32_t indexCount);                                                                 // base
    virtual bool EndStaticBatching(VBO& vbo, const float matrix[16], int transformType, int channelMask); // base
    // A chunk of the dynamic buffer for the totals, one packed vertex of the available channels.
    virtual bool BeginDynamicBatching(const ChannelAssigns& channels, uint32_t availableChannels, uint32_t vertexTotal,
        uint32_t indexTotal, GfxPrimitiveType topology);                                      // base
    // Appends one sub-mesh, its vertices moved to world space; -1 (logged) when it does not fit.
    virtual int DynamicBatchMesh(const float matrix[16], const VertexUploadInfo& vertices, uint32_t firstVertex,
        uint32_t vertexCount, const IndexUploadInfo& indices, uint32_t firstIndexByte, uint32_t indexCount); // base
    virtual bool EndDynamicBatching(int transformType);                                       // base
    virtual void AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls);       // base
    virtual void* CreateGPUSkinningInfo() = 0;
    virtual void DeleteGPUSkinningInfo(void* info) = 0;
    virtual void SkinOnGPU(void* info, bool lastThisFrame) = 0;
    virtual void UpdateSkinSourceData(void* info, int vertexCount, uint32_t channelMask, bool dirty) = 0;
    virtual void UpdateSkinBonePoses(void* info, int boneCount, const float* poses) = 0;

    // Render surfaces.
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
        TextureDimension dim, int format, uint32_t createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
        int depthFormat, uint32_t createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int face) = 0;
    virtual void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int face,
        uint32_t flags);                                                                      // base
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;
    virtual void BeforeGrabIntoTexture() {}                                                   // base
    virtual void MarkSurfaceRestoreExpected(RenderSurfaceHandle surface) {}                   // base
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    virtual void GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height) = 0;
    virtual bool IsRenderTargetSizeSupported(int width, int height) const;                    // base
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags) {}

    // Textures.
    virtual TextureID CreateTextureID();                                                      // base
    virtual void FreeTextureID(TextureID texture) {}                                          // base
    virtual uintptr_t NativeTextureToName(uintptr_t nativeTexture) { return nativeTexture; }  // base
    virtual void RegisterNativeTexture(TextureID texture, uintptr_t name);                    // base
    virtual void UploadTexture2D(TextureID texture, TextureDimension dim, const uint8_t* data, int dataSize, int width,
        int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int lightmapFormat,
        int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
        int width, int height, int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
        int format, int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    // Identifiers of compute buffers, from 1.
    uint32_t CreateComputeBufferID();
    void FreeComputeBufferID(uint32_t id) {}

    // Frames.
    virtual bool PresentAtFrameEnd() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual bool IsValidState() = 0;
    virtual void FinishRendering() = 0;
    // CPU fences order main-thread changes after the skinning jobs queued before the fence:
    // waiting on one that the running skinning pass holds waits for its jobs.
    virtual void InsertCPUFence();                                                            // base
    virtual uint32_t GetNextCPUFence();                                                       // base
    virtual void WaitOnCPUFence(uint32_t fence);                                              // base

    // Immediate mode and read-back.
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    // Unit 8 or more: "Invalid unit for texcoord" and nothing changes.
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(GfxPrimitiveType type) = 0;
    virtual void ImmediateEnd() = 0;
    // width x height RGBA8 pixels of the current target, bottom row first.
    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) = 0;
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) = 0;
    // Every draw path calls it right before the draw call.
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual bool IsPositionRequiredForTexGen(int texStageIndex) const = 0;
    virtual bool IsNormalRequiredForTexGen(int texStageIndex) const = 0;
    virtual bool IsPositionRequiredForTexGenAny() const = 0;
    virtual bool IsNormalRequiredForTexGenAny() const = 0;

    // Statistics, resources and unsupported features.
    virtual void ResetFrameStats();                                                           // base
    virtual void BeginFrameStats();                                                           // base
    virtual void EndFrameStats();                                                             // base
    virtual void SaveDrawStats();                                                             // base
    virtual void RestoreDrawStats();                                                          // base
    virtual void ReloadResources() = 0;
    virtual int GetDefaultRTFormat() const { return kRTFormatARGB32; }                        // base
    virtual int GetDefaultHDRRTFormat() const { return kRTFormatARGBHalf; }                   // base
    virtual uintptr_t GetNativeTexturePointer(TextureID texture) { return 0; }                // base
    virtual void IssuePluginEvent(int eventID) {}                                             // base
    // Compute and procedural drawing are unsupported on these devices.
    virtual void SetComputeBufferData(uint32_t buffer, const void* data, size_t size) {}
    virtual void GetComputeBufferData(uint32_t buffer, void* dest, size_t destSize) {}
    virtual void CopyComputeBufferCount(uint32_t source, uint32_t destination, uint32_t offset) {}
    virtual void SetRandomWriteTargetTexture(int index, TextureID texture) {}
    virtual void SetRandomWriteTargetBuffer(int index, uint32_t buffer) {}
    virtual void ClearRandomWriteTargets() {}
    virtual uint32_t CreateComputeProgram(const uint8_t* code, size_t codeSize) { return 0; }
    virtual void DestroyComputeProgram(uint32_t& program) {}
    virtual void CreateComputeConstantBuffers(unsigned count, const uint32_t* sizes, uint32_t* outBuffers) {}
    virtual void DestroyComputeConstantBuffers(unsigned count, uint32_t* buffers) {}
    virtual void CreateComputeBuffer(uint32_t id, size_t count, size_t stride, uint32_t flags) {}
    virtual void DestroyComputeBuffer(uint32_t handle) {}
    virtual void UpdateComputeConstantBuffers(unsigned count, uint32_t* buffers, uint32_t dirtyMask, size_t dataSize,
        const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int* bindPoints) {}
    virtual void UpdateComputeResources(unsigned texCount, const TextureID* textures, const int* texBindPoints,
        unsigned samplerCount, const unsigned* samplers, unsigned inBufferCount, const uint32_t* inBuffers,
        const int* inBufferBindPoints, unsigned outBufferCount, const uint32_t* outBuffers, const TextureID* outTextures,
        const uint32_t* outBufferBindPoints) {}
    virtual void DispatchComputeProgram(uint32_t program, int threadsX, int threadsY, int threadsZ) {}
    virtual void DrawProcedural(GfxPrimitiveType topology, int vertexCount, int instanceCount) {}
    virtual void DrawProceduralIndirect(GfxPrimitiveType topology, uint32_t bufferHandle, uint32_t argsOffset) {}
    virtual void ResetTextureCombinersCache() {}                                              // base

    // Non-virtual state of the base.
    GfxRendererType GetRenderer() const { return GfxRendererType(m_Renderer); }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    // The render texture being drawn into; null for the back buffer.
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    int GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }
    DepthBufferFormat GetFramebufferDepthFormat() const { return DepthBufferFormat(m_FramebufferDepthFormat); }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamIndices& GetDefaultBuiltinParamIndices() const { return m_DefaultBuiltinParamIndices; }
    const BuiltinShaderParamIndices* GetBuiltinParamIndices(int stage) const { return m_BuiltinParamIndices[stage]; }
    GfxFrameStats& GetFrameStats() { return m_Stats; }
    const GfxFrameStats& GetFrameStats() const { return m_Stats; }
    const GfxFrameStats& GetSavedFrameStats() const { return m_SavedStats; }
    // Live vertex buffers, through their list nodes.
    ListElement& GetVBOList() { return *m_VBOList; }
    static uint32_t GetStaticBatchIndexCapacity() { return kStaticBatchIndexCapacity; }

    enum { kStaticBatchIndexCapacity = 49152 };
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

protected:
    // Run by the base constructor and again by device constructors after their own set-up.
    void OnCreate();
    // Logs "Invalid unit for texcoord" for unit 8 or more.
    static bool CheckImmediateTexCoordUnit(int unit);
    // Links and unlinks a device vertex buffer.
    void AddVBOToList(VBO& vbo);
    void RemoveVBOFromList(VBO& vbo);

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxFrameStats m_Stats;
    GfxFrameStats m_SavedStats;
    bool m_InsideFrame;
    int m_Reserved;
    const BuiltinShaderParamIndices* m_BuiltinParamIndices[kShaderTypeCount];
    BuiltinShaderParamIndices m_DefaultBuiltinParamIndices;
    int m_Renderer;
    bool m_UsesOpenGLTextureCoords;
    bool m_UsesHalfTexelOffset;
    int m_MaxBufferedFrames;
    int m_FramebufferDepthFormat;
    ListElement* m_VBOList;
    RenderTexture* m_ActiveRenderTexture = nullptr;
};

// The installed device. GetGfxDevice requires one; the others may be asked at any time.
GfxDevice& GetGfxDevice();
GfxDevice& GetRealGfxDevice();
GfxDevice* GetCurrentGfxDevice();
bool HasGfxDevice();
void SetGfxDevice(GfxDevice* device);

// Creates the platform's device, installs it and completes the capabilities; false when the
// platform made no device.
bool CreateGfxDevice();
// Sets the capabilities derived from the ones the device filled (GraphicsCaps::ComputeDerivedCaps
// on the process-wide record).
void FinishGraphicsCapsSetup();

// The platform's device entry: makes the GL context and the device for its API, or null.
typedef GfxDevice* (*PlatformGfxDeviceFactory)();
void SetPlatformGfxDeviceFactory(PlatformGfxDeviceFactory factory);

// The next id of the process-wide texture counter (the base CreateTextureID): 11 first.
TextureID AllocateTextureIDFromCounter();

// Depth buffer format of a bit count: 0 or less none, up to 16 16-bit, more 24-bit.
int DepthFormatFromBits(int bits);
// The projection as the device's clip space wants it.
void GetGPUProjectionMatrix(const float matrix[16], bool renderIntoTexture, float result[16]);
// Recreates device resources: bit 2 textures (and the meshes read again from their files), bit 1
// shader programs, bit 0 render textures.
void ReloadDeviceResources(int flags);

// Process-wide state of the device base, back to its start (tests).
void ResetGfxDeviceStaticState();
