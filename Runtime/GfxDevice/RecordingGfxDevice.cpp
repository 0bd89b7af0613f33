/*
 * Turns device calls into lines of text, so that a test can check what was asked of the device and
 * in which order. Most methods only format their arguments into the call log through Record;
 * CountCalls and CallsStartingWith read it back. A few also keep state that getters or later calls
 * use, such as matrices, viewport, fog, active surfaces and the clear colour that fills
 * screenshots. The vertex buffers made here hold a reference to the device and write to the same
 * log, so the device has to outlive them.
 */
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    // Clamps to 0 to 255 and rounds to nearest: 0.25 gives 63.75 and so 64. The negated test also
    // sends NaN to 0, which lround could not convert meaningfully.
    uint8_t ToByte(float value)
    {
        if (!(value > 0.0f))
            return 0;
        if (value >= 1.0f)
            return 255;
        return uint8_t(std::lround(value * 255.0f));
    }

    // Joins the channels of all streams into one mask: a stream with mask 1 and another with mask
    // 6 are logged as 7.
    uint32_t UploadedChannelMask(const VertexUploadInfo& data)
    {
        uint32_t mask = 0;
        for (int s = 0; s < kMaxVertexStreams; ++s)
            mask |= data.streams[s].channelMask;
        return mask;
    }

    // A vertex buffer that records what it is given and drawn with on its device; its mapped
    // stream is a CPU block of its own.
    class RecordingVBO : public VBO
    {
    public:
        explicit RecordingVBO(RecordingGfxDevice& device) : m_Device(device), m_Stream(kMemVertexData) {}

        void SetVertexData(const VertexUploadInfo& data) override
        {
            // The layout is kept even when no vertex data comes with it, because MapStream takes
            // its stride and channel mask from here.
            memcpy(m_Streams, data.streams, sizeof(m_Streams));
            m_VertexCount = data.vertexCount;
            if (data.buffer != nullptr && data.streams[0].stride != 0)
            {
                // Widened before multiplying, so a large stride and count do not wrap at 32 bits.
                // A stride of 32 and 100 vertices make 3200 bytes.
                const size_t bytes = size_t(data.streams[0].stride) * data.vertexCount;
                // The bytes are copied only when the whole range lies inside the given buffer;
                // otherwise nothing is read from it.
                if (data.streams[0].offset + bytes <= data.bufferSize)
                    m_Stream.assign(data.buffer + data.streams[0].offset, data.buffer + data.streams[0].offset + bytes);
            }
            m_Device.KeepLastVertexUpload(data);
            m_Device.Record("VBO::SetVertexData %u %u %s", UploadedChannelMask(data), data.vertexCount,
                data.buffer != nullptr ? "data" : "null");
        }
        void SetIndexData(const IndexUploadInfo& data) override
        {
            // Null indices are passed on with a count of 0, so there is nothing to read behind the
            // pointer. The logged line still shows the count the caller gave.
            m_Device.KeepLastIndices(data.indices, data.indices != nullptr ? data.indexCount : 0);
            m_Device.Record("VBO::SetIndexData %u %u%s", data.indexCount, data.topologyMask, m_IndicesDynamic ? " dynamic" : "");
        }
        void DrawRange(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, GfxPrimitiveType topology,
            uint32_t firstVertex, uint32_t vertexCount) override
        {
            m_Device.Record("VBO::DrawRange %u %u %d %u %u", firstIndexByte, indexCount, int(topology), firstVertex, vertexCount);
        }
        void DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
            GfxPrimitiveType topology, uint32_t lowestVertex, uint32_t highestVertex, uint32_t vertexCount) override
        {
            // The indices are kept along with the line, since the log itself only shows their
            // count and vertex range.
            m_Device.KeepLastIndices(indices, indexCount);
            m_Device.Record("VBO::DrawWithIndices %u %d %u %u %u", indexCount, int(topology), lowestVertex, highestVertex, vertexCount);
        }
        bool MapStream(VertexStreamData& out, unsigned stream) override
        {
            // Logged before the checks, so a refused map also appears in the log.
            m_Device.Record("VBO::MapStream %u", stream);
            if (m_Device.IsMapStreamFailing() || stream >= kMaxVertexStreams)
                return false;
            // Stream 0 of the last vertex data when it had one, else a block of 12-byte vertices.
            const StreamInfo& given = m_Streams[stream];
            // Without a layout or vertices the mapping falls back to 12-byte vertices, 4096 / 12 =
            // 341 of them, which takes 4092 bytes.
            const uint32_t stride = given.stride != 0 && m_VertexCount != 0 ? given.stride : 12;
            const uint32_t count = given.stride != 0 && m_VertexCount != 0 ? m_VertexCount : 4096 / 12;
            // The block only grows here, so mapping a smaller layout keeps the larger block and
            // its contents.
            if (m_Stream.size() < size_t(stride) * count)
                m_Stream.resize_initialized(size_t(stride) * count, 0);
            out = VertexStreamData { m_Stream.data(), given.stride != 0 ? given.channelMask : 1, stride, count };
            m_IsStreamMapped[stream] = true;
            return true;
        }
        void UnmapStream(unsigned stream) override
        {
            m_Device.Record("VBO::UnmapStream %u", stream);
            // A stream number outside the range is logged but must not reach the flag array.
            if (stream < kMaxVertexStreams)
                m_IsStreamMapped[stream] = false;
        }
        // The lost and source states are asked of the device, so one switch there changes the
        // answer of all its vertex buffers at once.
        bool IsDeviceBufferLost() const override { return m_Device.AreVertexBuffersLost(); }
        bool IsUsingSourceVertices() const override { return m_Device.AreVertexBuffersUsingSource(); }
        bool IsUsingSourceIndices() const override { return m_Device.AreVertexBuffersUsingSource(); }
        void ReleaseSourceVertices() override { m_Device.Record("VBO::ReleaseSourceVertices"); }
        void SetStreamMode(unsigned stream, uint8_t mode) override
        {
            // The base class does the work; the override only adds the line.
            VBO::SetStreamMode(stream, mode);
            m_Device.Record("VBO::SetStreamMode %u %u", stream, unsigned(mode));
        }
        // Counts the CPU block alone, so it is 0 until vertex data is copied or a stream is
        // mapped.
        int GetRuntimeMemorySize() const override { return int(m_Stream.size()); }

    private:
        // Not owned; each call on the buffer writes through it.
        RecordingGfxDevice& m_Device;
        dynamic_array<uint8_t> m_Stream;
        uint32_t m_VertexCount = 0;
    };
}

// The per-frame buffer: lends a CPU block of the asked size and records the chunk drawn.
class RecordingGfxDevice::RecordingDynamicVBO : public DynamicVBO
{
public:
    explicit RecordingDynamicVBO(RecordingGfxDevice& device) : m_Device(device), m_Vertices(kMemDynamicGeometry), m_Indices(kMemDynamicGeometry) {}

    bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int mode, void** outVertices,
        void** outIndices) override
    {
        m_Device.Record("DynamicVBO::AcquireChunk %u %u %u %d", channelMask, maxVertices, maxIndices, mode);
        size_t vertexBytes = 0;
        size_t indexBytes = 0;
        // BeginChunk works out both byte counts from the mask and the maxima, so it must run
        // before the blocks are sized.
        BeginChunk(channelMask, maxVertices, maxIndices, mode, vertexBytes, indexBytes);
        m_Vertices.resize_initialized(vertexBytes, 0);
        // The count is in 16-bit indices, so 12 bytes give 6 entries. A chunk without index bytes
        // hands out a null index pointer instead of the address of an empty block.
        m_Indices.resize_initialized(indexBytes / sizeof(uint16_t), 0);
        *outVertices = m_Vertices.data();
        *outIndices = indexBytes != 0 ? m_Indices.data() : nullptr;
        return true;
    }
    void SubmitChunk(uint32_t actualVertices, uint32_t actualIndices) override
    {
        m_Device.Record("DynamicVBO::SubmitChunk %u %u", actualVertices, actualIndices);
        EndChunk(actualVertices, actualIndices);
        // Limited to what the chunk holds: submitting 10 indices from a block of 6 keeps 6, so the
        // copy source is not overrun.
        m_Device.KeepLastIndices(m_Indices.data(), actualIndices < m_Indices.size() ? actualIndices : uint32_t(m_Indices.size()));
    }
    void DrawChunk(const ChannelAssigns& channels) override
    {
        m_Device.Record("DynamicVBO::DrawChunk %u", m_LastChunkVertices);
    }
    const dynamic_array<uint8_t>& GetVertices() const { return m_Vertices; }

private:
    // Not owned; the device owns this buffer and deletes it in its destructor.
    RecordingGfxDevice& m_Device;
    dynamic_array<uint8_t> m_Vertices;
    dynamic_array<uint16_t> m_Indices;
};

// Starts as a valid device with no surfaces bound and an opaque black clear colour, so a
// screenshot taken before the first clear is black.
RecordingGfxDevice::RecordingGfxDevice(int width, int height, GfxRendererType renderer)
    : m_Calls(kMemGfxDevice), m_LastIndices(kMemGfxDevice), m_DynamicVBO(nullptr), m_Width(width), m_Height(height),
      m_ScissorEnabled(false), m_Valid(true), m_PresentAtFrameEnd(true), m_ReadBackFails(false), m_TexGenPosition(false),
      m_TexGenNormal(false), m_MapStreamFails(false), m_ActiveColor(nullptr), m_ActiveDepth(nullptr),
      m_ClearColor { 0, 0, 0, 255 }, m_PresentHook(nullptr), m_PresentUserData(nullptr)
{
    m_Renderer = renderer;
    m_UsesOpenGLTextureCoords = true;
    memcpy(m_World, kIdentity, sizeof(m_World));
    memcpy(m_View, kIdentity, sizeof(m_View));
    memcpy(m_Projection, kIdentity, sizeof(m_Projection));
    memset(m_TexCoords, 0, sizeof(m_TexCoords));
    // The viewport starts as the whole frame, while the scissor rectangle is all zero and switched
    // off.
    m_Viewport[0] = m_Viewport[1] = 0;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    memset(m_Scissor, 0, sizeof(m_Scissor));
    // Runs last, when the renderer type, the matrices and the rectangles already have their
    // values.
    OnCreate();
}

// Asking does not create the dynamic buffer; before its first use an empty static array is
// returned. Otherwise the reference is to the live block, which the next AcquireChunk resizes, so
// a test has to look before then.
const dynamic_array<uint8_t>& RecordingGfxDevice::GetLastChunkVertices() const
{
    static const dynamic_array<uint8_t> s_None;
    return m_DynamicVBO != nullptr ? m_DynamicVBO->GetVertices() : s_None;
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    // The device owns its one dynamic buffer, which GetDynamicVBO makes on first use.
    KESTO_DELETE(m_DynamicVBO, kMemGfxDevice);
}

// Takes a printf format, so each argument has to match its specifier. vsnprintf cuts a line after
// 511 characters and still terminates it.
void RecordingGfxDevice::Record(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    m_Calls.push_back(EngineString(line));
}

// Counts calls by their full name: the name must end the line or be followed by a space.
// "SetTexture" therefore counts "SetTexture 2 0 0 5 2 0" but not a line starting with
// "SetTextureParams". The size is compared before the character behind the name is read.
int RecordingGfxDevice::CountCalls(const char* name) const
{
    const size_t length = strlen(name);
    int count = 0;
    for (const EngineString& call : m_Calls)
        if (call.compare(0, length, name) == 0 && (call.size() == length || call[length] == ' '))
            ++count;
    return count;
}

// A plain prefix match, looser than CountCalls: "SetTexture" also finds SetTextureParams and
// SetTextureTransform lines. The results are copies in call order, and a prefix with arguments,
// such as "SetLight 0", narrows the search.
std::vector<std::string> RecordingGfxDevice::CallsStartingWith(const char* prefix) const
{
    const size_t length = strlen(prefix);
    std::vector<std::string> found;
    for (const EngineString& call : m_Calls)
        if (call.compare(0, length, prefix) == 0)
            found.push_back(std::string(call.c_str(), call.size()));
    return found;
}

// Puts the viewport back to the whole new frame and leaves the scissor rectangle alone. It adds no
// line to the log.
void RecordingGfxDevice::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
    m_Viewport[0] = m_Viewport[1] = 0;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}

void RecordingGfxDevice::InvalidateState() { Record("InvalidateState"); }

void RecordingGfxDevice::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    Record("Clear %u %g %g %g %g %g %d", clearFlags, color[0], color[1], color[2], color[3], depth, stencil);
    // Bit 0 of the flags selects the colour. A clear without it, such as depth alone, must leave
    // the remembered colour as it was, or later screenshots would show a colour that was never
    // applied.
    if ((clearFlags & 1) != 0)
        for (int i = 0; i < 4; ++i)
            m_ClearColor[i] = ToByte(color[i]);
}

void RecordingGfxDevice::SetInvertProjectionMatrix(bool enable) { Record("SetInvertProjectionMatrix %d", enable); }
// The four create calls go to the state caches and are not logged; only the matching set calls
// below leave a line.
const DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendState& state) { return m_States.blend.FindOrCreate(state); }
const DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthState& state) { return m_States.depth.FindOrCreate(state); }
const DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilState& state) { return m_States.stencil.FindOrCreate(state); }
const DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterState& state) { return m_States.raster.FindOrCreate(state); }
// The line holds the alpha reference but not the state, so a test that cares about the description
// has to look at the state object.
void RecordingGfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef) { Record("SetBlendState %g", alphaRef); }
void RecordingGfxDevice::SetRasterState(const DeviceRasterState* state) { Record("SetRasterState"); }
void RecordingGfxDevice::SetDepthState(const DeviceDepthState* state) { Record("SetDepthState"); }
void RecordingGfxDevice::SetStencilState(const DeviceStencilState* state, int stencilRef) { Record("SetStencilState %d", stencilRef); }
void RecordingGfxDevice::SetSRGBWrite(bool enable) { Record("SetSRGBWrite %d", enable); }
void RecordingGfxDevice::SetRevertBackfacing(bool enable) { Record("SetRevertBackfacing %d", enable); }
void RecordingGfxDevice::SetWireframe(bool wireframe) { Record("SetWireframe %d", wireframe); }

void RecordingGfxDevice::SetWorldMatrix(const float matrix[16])
{
    memcpy(m_World, matrix, sizeof(m_World));
    // Elements 12 to 14 are the translation of a column-major matrix, enough to tell most objects
    // apart in the log.
    Record("SetWorldMatrix %g %g %g", matrix[12], matrix[13], matrix[14]);
}

void RecordingGfxDevice::SetViewMatrix(const float matrix[16])
{
    memcpy(m_View, matrix, sizeof(m_View));
    // Setting the view discards the world matrix, so callers must set the view first and the world
    // after it.
    memcpy(m_World, kIdentity, sizeof(m_World));
    Record("SetViewMatrix");
}

void RecordingGfxDevice::SetProjectionMatrix(const float matrix[16])
{
    memcpy(m_Projection, matrix, sizeof(m_Projection));
    Record("SetProjectionMatrix");
}

// Computes view times world for column-major matrices, the world being applied first. With a view
// translation of 3 and a world translation of 2 along x, element 12 is 1 * 2 + 3 * 1 = 5.
void RecordingGfxDevice::GetModelViewMatrix(float matrix[16]) const
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m_View[k * 4 + row] * m_World[column * 4 + k];
            matrix[column * 4 + row] = sum;
        }
}

void RecordingGfxDevice::SetNormalizationMode(NormalizationMode mode, bool mirrored) { Record("SetNormalizationMode %d %d", int(mode), mirrored); }
void RecordingGfxDevice::SetFFLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial)
{
    Record("SetFFLighting %d %d %d", on, separateSpecular, int(colorMaterial));
}
void RecordingGfxDevice::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
    const float emission[4], float shininess)
{
    // Only the first component of each colour is logged, so colours that differ in the others give
    // the same line.
    Record("SetMaterial %g %g %g %g %g", ambient[0], diffuse[0], specular[0], emission[0], shininess);
}
void RecordingGfxDevice::SetColor(const float color[4]) { Record("SetColor %g %g %g %g", color[0], color[1], color[2], color[3]); }

void RecordingGfxDevice::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    Record("SetViewport %d %d %d %d", x, y, width, height);
}

// Copies all four values, so the caller's array needs room for four ints.
void RecordingGfxDevice::GetViewport(int* values) const { memcpy(values, m_Viewport, sizeof(m_Viewport)); }

void RecordingGfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    m_ScissorEnabled = true;
    Record("SetScissorRect %d %d %d %d", x, y, width, height);
}

// The rectangle is kept when the scissor goes off, so GetScissorRect still returns the last one
// set.
void RecordingGfxDevice::DisableScissor() { m_ScissorEnabled = false; Record("DisableScissor"); }
void RecordingGfxDevice::GetScissorRect(int values[4]) const { memcpy(values, m_Scissor, sizeof(m_Scissor)); }
TextureCombinersHandle RecordingGfxDevice::CreateTextureCombiners(int count, const ShaderLang::PassTextureStages* stages)
{
    Record("CreateTextureCombiners %d", count);
    TextureCombinersHandle handle;
    // The device's own address serves as a non-null marker for success; nothing is allocated. When
    // creation is set to fail, the handle stays as it was constructed.
    if (!m_TextureCombinersFail)
        handle.object = this;
    return handle;
}
// There is no object behind the handle to free, so clearing it is enough.
void RecordingGfxDevice::DeleteTextureCombiners(TextureCombinersHandle& handle) { handle.object = nullptr; Record("DeleteTextureCombiners"); }
void RecordingGfxDevice::SetTextureCombiners(TextureCombinersHandle handle, const ShaderLang::PropertySheet* props) { Record("SetTextureCombiners"); }
void RecordingGfxDevice::SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dim, float mipBias)
{
    Record("SetTexture %d %d %d %u %d %g", int(stage), unit, samplerUnit, texture, int(dim), mipBias);
}
void RecordingGfxDevice::SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap,
    int anisoLevel, bool hasMipMap, int colorSpace)
{
    Record("SetTextureParams %u %d %d %d %d %d %d", texture, int(dim), int(filter), int(wrap), anisoLevel, hasMipMap, colorSpace);
}
void RecordingGfxDevice::SetTextureTransform(int unit, TextureDimension dim, TexGenMode texGen, bool identity, const float matrix[16])
{
    // The line tells whether the matrix was flagged as identity, not what it contains.
    Record("SetTextureTransform %d %d %d %d", unit, int(dim), int(texGen), identity);
}
void RecordingGfxDevice::SetMaterialProperties(const void* propertyBlock) { Record("SetMaterialProperties"); }
void RecordingGfxDevice::SetShaders(GpuProgram* const programs[kShaderTypeCount], const ShaderLang::PropertySheet* props) { Record("SetShaders"); }
// Takes over the program and deletes it, so the caller's pointer is dead afterwards.
void RecordingGfxDevice::DestroySubProgram(GpuProgram* program)
{
    Record("DestroySubProgram");
    KESTO_DELETE(program, kMemShader);
}
void RecordingGfxDevice::DisableLights(int startLight) { Record("DisableLights %d", startLight); }
void RecordingGfxDevice::SetLight(int light, const GfxVertexLight& data) { Record("SetLight %d %d", light, data.type); }
void RecordingGfxDevice::SetAmbient(const float ambient[4]) { Record("SetAmbient %g %g %g %g", ambient[0], ambient[1], ambient[2], ambient[3]); }

void RecordingGfxDevice::EnableFog(const GfxFogParams& fog)
{
    // Kept as a whole besides the line, which leaves out the fog colour.
    m_FogParams = fog;
    Record("EnableFog %d %g %g %g", fog.mode, fog.start, fog.end, fog.density);
}

void RecordingGfxDevice::DisableFog()
{
    // Only the mode changes; colour, range and density keep the values of the last EnableFog.
    m_FogParams.mode = kFogDisabled;
    Record("DisableFog");
}

void RecordingGfxDevice::WaitOnCPUFence(uint32_t fence)
{
    Record("WaitOnCPUFence %u", fence);
    // The base class still handles the fence after the line is written.
    GfxDevice::WaitOnCPUFence(fence);
}

void* RecordingGfxDevice::CreateGPUSkinningInfo()
{
    Record("CreateGPUSkinningInfo");
    // Null tells the caller that this device does not skin. The attempt is in the log either way.
    return m_GPUSkinning ? KESTO_NEW(GPUSkinningInfo, kMemGfxDevice)() : nullptr;
}

void RecordingGfxDevice::DeleteGPUSkinningInfo(void* info)
{
    // The handle is untyped, so it has to be cast back to the type CreateGPUSkinningInfo allocated
    // before it is deleted.
    GPUSkinningInfo* skinning = static_cast<GPUSkinningInfo*>(info);
    KESTO_DELETE(skinning, kMemGfxDevice);
}

void RecordingGfxDevice::SkinOnGPU(void* info, bool lastThisFrame)
{
    Record("SkinOnGPU %d", lastThisFrame ? 1 : 0);
}

void RecordingGfxDevice::UpdateSkinSourceData(void* info, int vertexCount, uint32_t channelMask, bool dirty)
{
    // Marks the record as having source data and leaves its other fields alone. The channel mask
    // is logged in hexadecimal, unlike in the vertex buffer lines: a mask of 11 appears as b.
    if (info != nullptr)
        static_cast<GPUSkinningInfo*>(info)->hasSourceData = true;
    Record("UpdateSkinSourceData %d %x %d", vertexCount, channelMask, dirty ? 1 : 0);
}

void RecordingGfxDevice::UpdateSkinBonePoses(void* info, int boneCount, const float* poses)
{
    Record("UpdateSkinBonePoses %d", boneCount);
}

VBO* RecordingGfxDevice::CreateVBO()
{
    VBO* vbo = KESTO_NEW(RecordingVBO, kMemGfxDevice)(*this);
    // Listed with the base class on creation; DeleteVBO must take it off again.
    AddVBOToList(*vbo);
    Record("CreateVBO");
    return vbo;
}

void RecordingGfxDevice::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // Unlisted before the memory goes, so the list does not keep a dangling pointer. A null buffer
    // returned above leaves no line.
    RemoveVBOFromList(*vbo);
    KESTO_DELETE(vbo, kMemGfxDevice);
    Record("DeleteVBO");
}

// Made on the first request and then reused, so all callers share one buffer and its current
// chunk.
DynamicVBO& RecordingGfxDevice::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = KESTO_NEW(RecordingDynamicVBO, kMemGfxDevice)(*this);
    return *m_DynamicVBO;
}

RenderSurfaceHandle RecordingGfxDevice::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
    TextureDimension dim, int format, uint32_t createFlags)
{
    Record("CreateRenderColorSurface %u %d %d %d %d %d", texture, width, height, samples, int(dim), format);
    // The handle is a small heap record with the size and a flag that is true for colour and false
    // for depth. DestroyRenderSurface frees it.
    return KESTO_NEW(Surface, kMemGfxDevice)(Surface { width, height, true });
}

RenderSurfaceHandle RecordingGfxDevice::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
    int depthFormat, uint32_t createFlags)
{
    Record("CreateRenderDepthSurface %u %d %d %d %d", texture, width, height, samples, depthFormat);
    return KESTO_NEW(Surface, kMemGfxDevice)(Surface { width, height, false });
}

void RecordingGfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    Record("DestroyRenderSurface");
    // An active surface is unbound before its record is freed, so the device does not go on
    // pointing at it. The caller's handle is set to null through the reference as well.
    if (surface == m_ActiveColor)
        m_ActiveColor = nullptr;
    if (surface == m_ActiveDepth)
        m_ActiveDepth = nullptr;
    Surface* record = static_cast<Surface*>(surface);
    KESTO_DELETE(record, kMemGfxDevice);
    surface = nullptr;
}

void RecordingGfxDevice::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int face)
{
    // Of several colour targets only the first is remembered. A count of 0 or a null array leaves
    // no active colour surface.
    m_ActiveColor = count > 0 && colors != nullptr ? colors[0] : nullptr;
    m_ActiveDepth = depth;
    Record("SetRenderTargets %d %d", count, face);
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) { Record("ResolveColorSurface"); }
void RecordingGfxDevice::DiscardContents(RenderSurfaceHandle& surface) { Record("DiscardContents"); }

void RecordingGfxDevice::GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height)
{
    // A null handle stands for the frame buffer and reports the device's own size.
    const Surface* record = static_cast<const Surface*>(surface);
    *width = record != nullptr ? record->width : m_Width;
    *height = record != nullptr ? record->height : m_Height;
}

void RecordingGfxDevice::UploadTexture2D(TextureID texture, TextureDimension dim, const uint8_t* data, int dataSize, int width,
    int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int lightmapFormat, int colorSpace)
{
    // Only the parameters are logged; the pixels are neither read nor kept, so a test cannot check
    // their contents here.
    Record("UploadTexture2D %u %d %d %d %d %d %d %u %d %d", texture, int(dim), dataSize, width, height, format, mipCount,
        uploadFlags, skipMipLevels, colorSpace);
}
void RecordingGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
    int width, int height, int format, int colorSpace)
{
    Record("UploadTextureSubData2D %u %d %d %d %d %d", texture, mipLevel, x, y, width, height);
}
void RecordingGfxDevice::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
    int format, int mipCount, uint32_t uploadFlags, int colorSpace)
{
    Record("UploadTextureCube %u %d %d", texture, size, format);
}
void RecordingGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
    int format, int mipCount, uint32_t uploadFlags)
{
    Record("UploadTexture3D %u", texture);
}
void RecordingGfxDevice::DeleteTexture(TextureID texture) { Record("DeleteTexture %u", texture); }
void RecordingGfxDevice::SetComputeBufferData(uint32_t buffer, const void*, size_t size) { Record("SetComputeBufferData %u %zu", buffer, size); }
void RecordingGfxDevice::GetComputeBufferData(uint32_t buffer, void*, size_t size) { Record("GetComputeBufferData %u %zu", buffer, size); }

void RecordingGfxDevice::BeginFrame()
{
    m_InsideFrame = true;
    Record("BeginFrame");
}

void RecordingGfxDevice::EndFrame()
{
    m_InsideFrame = false;
    Record("EndFrame");
}

void RecordingGfxDevice::PresentFrame()
{
    // The line is written before the hook runs, so a hook that inspects the log already finds this
    // frame's entry.
    Record("PresentFrame");
    if (m_PresentHook != nullptr)
        m_PresentHook(*this, m_PresentUserData);
}

void RecordingGfxDevice::FinishRendering() { Record("FinishRendering"); }
void RecordingGfxDevice::ImmediateVertex(float x, float y, float z) { Record("ImmediateVertex %g %g %g", x, y, z); }
void RecordingGfxDevice::ImmediateNormal(float x, float y, float z) { Record("ImmediateNormal %g %g %g", x, y, z); }
void RecordingGfxDevice::ImmediateColor(float r, float g, float b, float a) { Record("ImmediateColor %g %g %g %g", r, g, b, a); }

void RecordingGfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    // Writes as many units as the device offers, at most 8. With the default capabilities
    // maxTexCoords is 1, so only unit 0 changes.
    const int units = GetGraphicsCaps().maxTexCoords < 8 ? GetGraphicsCaps().maxTexCoords : 8;
    for (int unit = 0; unit < units; ++unit)
    {
        m_TexCoords[unit][0] = x;
        m_TexCoords[unit][1] = y;
        m_TexCoords[unit][2] = z;
    }
    Record("ImmediateTexCoordAll %g %g %g", x, y, z);
}

void RecordingGfxDevice::ImmediateTexCoord(int unit, float x, float y, float z)
{
    Record("ImmediateTexCoord %d %g %g %g", unit, x, y, z);
    // The call is already logged at this point; a refused unit leaves a line but must not index
    // the coordinate array.
    if (!CheckImmediateTexCoordUnit(unit))
        return;
    m_TexCoords[unit][0] = x;
    m_TexCoords[unit][1] = y;
    m_TexCoords[unit][2] = z;
}

void RecordingGfxDevice::ImmediateBegin(GfxPrimitiveType type) { Record("ImmediateBegin %d", int(type)); }
void RecordingGfxDevice::ImmediateEnd() { Record("ImmediateEnd"); }

bool RecordingGfxDevice::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    Record("CaptureScreenshot %d %d %d %d", left, bottom, width, height);
    // The sums are 64-bit, so an offset near the int maximum cannot wrap and pass. On a 64 by 64
    // device, left 60 with width 4 fits and width 5 fails. An empty rectangle succeeds and writes
    // nothing.
    if (m_ReadBackFails || rgba32 == nullptr || width < 0 || height < 0 || left < 0 || bottom < 0 ||
        int64_t(left) + width > m_Width || int64_t(bottom) + height > m_Height)
        return false;
    const size_t pixels = size_t(width) * size_t(height);
    // Each pixel gets the colour of the last colour clear, since drawing leaves no pixels. A 4 by
    // 2 rectangle fills 8 pixels, 32 bytes.
    for (size_t i = 0; i < pixels; ++i)
        memcpy(rgba32 + i * 4, m_ClearColor, 4);
    return true;
}

bool RecordingGfxDevice::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY)
{
    Record("ReadbackImage %d %d %d %d", left, bottom, width, height);
    // Reports failure for every request and leaves the image untouched, so callers take their
    // fallback path.
    return false;
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height)
{
    Record("GrabIntoRenderTexture %d %d %d %d", x, y, width, height);
}

void RecordingGfxDevice::BeforeDrawCall(bool immediateMode) { Record("BeforeDrawCall %d", immediateMode); }

void RecordingGfxDevice::ResetFrameStats()
{
    // The base class resets the counters; the line only marks when that happened.
    GfxDevice::ResetFrameStats();
    Record("ResetFrameStats");
}

void RecordingGfxDevice::ReloadResources() { Record("ReloadResources"); }
