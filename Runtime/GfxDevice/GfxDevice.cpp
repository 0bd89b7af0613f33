/*
 * Implements the parts of the device that do not depend on a graphics API. Calls that take
 * property names look up the values and pass them on to the virtual calls a concrete device
 * provides. The rest keeps frame statistics, the list of live vertex buffers and the id counters,
 * and offers free helpers for primitive counts, depth formats, projections and reloading. Property
 * lookups, texture environment clean-up and resource reloads go through a table of service
 * functions, and an entry that is null is skipped.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <atomic>
#include <cmath>
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/StaticBatching.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Texture ids start after 10; compute buffer ids after 0.
    std::atomic<uint32_t> s_TextureIDCounter { 10 };
    std::atomic<uint32_t> s_ComputeBufferIDCounter { 0 };

    // Shared fallback of both lookups. Four zeros let the same array stand for a float or a
    // vector.
    const float kZeroVector[4] = { 0, 0, 0, 0 };

    // Never returns null: a missing service or property gives a pointer to zero, so callers
    // dereference the result directly.
    const float* LookupFloat(const ShaderLang::PropertySheet* props, const FastPropertyName& name)
    {
        const GfxDeviceServices& services = GetGfxDeviceServices();
        const float* value = services.lookupFloat != nullptr ? services.lookupFloat(props, name) : nullptr;
        return value != nullptr ? value : kZeroVector;
    }

    // As LookupFloat, but the caller may read four floats.
    const float* LookupVector(const ShaderLang::PropertySheet* props, const FastPropertyName& name)
    {
        const GfxDeviceServices& services = GetGfxDeviceServices();
        const float* value = services.lookupVector != nullptr ? services.lookupVector(props, name) : nullptr;
        return value != nullptr ? value : kZeroVector;
    }
}

GfxDevice::GfxDevice()
    : m_InsideFrame(false), m_Reserved(0), m_Renderer(0), m_UsesOpenGLTextureCoords(false),
      m_UsesHalfTexelOffset(false), m_MaxBufferedFrames(1), m_FramebufferDepthFormat(kDepthFormatNone),
      m_VBOList(nullptr)
{
    // The list pointer must already be null here, because OnCreate deletes any list it finds.
    OnCreate();
}

void GfxDevice::OnCreate()
{
    m_Stats.counters.Reset();
    m_SavedStats.counters.Reset();
    m_InsideFrame = false;
    m_Reserved = 0;
    m_FramebufferDepthFormat = kDepthFormatNone;
    // Each stage starts with the default table, whose locations are all -1, so reading a stage's
    // table is valid before a program supplies one.
    for (const BuiltinShaderParamIndices*& indices : m_BuiltinParamIndices)
        indices = &m_DefaultBuiltinParamIndices;
    // A device constructor runs this again after its own set-up: the list of the first run is
    // empty then and goes.
    if (m_VBOList != nullptr)
    {
        m_VBOList->ClearLinks();
        KESTO_DELETE(m_VBOList, kMemGfxDevice);
    }
    // The sentinel is a node without a buffer. It gives AddVBOToList a place to insert and marks
    // the end of the walk in the destructor.
    m_VBOList = KESTO_NEW(ListElement, kMemGfxDevice)();
    m_VBOList->MakeSentinel();
    GetTextureIDMap();
}

GfxDevice::~GfxDevice()
{
    if (m_VBOList != nullptr)
    {
        // Buffers still alive are detached so that their own destruction touches no freed node.
        for (ListElement* node = m_VBOList->GetNext(); node != nullptr && node != m_VBOList;)
        {
            // Read before ClearLinks, which would lose the way to the next node.
            ListElement* next = node->GetNext();
            node->ClearLinks();
            node = next;
        }
        m_VBOList->ClearLinks();
        KESTO_DELETE(m_VBOList, kMemGfxDevice);
    }
    FreeStaticBatchIndexBuffer();
    const GfxDeviceServices& services = GetGfxDeviceServices();
    for (int i = 0; i < kShaderTexEnvCount; ++i)
    {
        ShaderLang::TexEnv*& texEnv = m_BuiltinParamValues.GetTexEnvSlot(i);
        if (texEnv != nullptr && services.destroyTexEnv != nullptr)
            services.destroyTexEnv(texEnv);
        // The slot is a reference into the parameter values, so this clears the stored pointer
        // itself.
        texEnv = nullptr;
    }
}

void GfxDevice::SetMaxBufferedFrames(int frames)
{
    m_MaxBufferedFrames = frames;
}

void GfxDevice::SetBlendStateFromProperties(const DeviceBlendState* state, const FastPropertyName& alphaRef,
    const ShaderLang::PropertySheet* props)
{
    SetBlendState(state, *LookupFloat(props, alphaRef));
}

void GfxDevice::SetWorldMatrixAndType(const float matrix[16], int transformType)
{
    SetWorldMatrix(matrix);
    // The two low bits hold the normalization mode and bit 2 the mirrored flag: type 6 gives mode
    // 2, mirrored, and type 1 gives mode 1, not mirrored.
    SetNormalizationMode(NormalizationMode(transformType & 3), ((transformType >> 2) & 1) != 0);
}

void GfxDevice::SetInverseScale(float invScale)
{
    BuiltinShaderVector& scale = m_BuiltinParamValues.GetWritableInstanceVector();
    // Only w carries the inverse scale; x, y and z are cleared on every call.
    scale = BuiltinShaderVector { 0.0f, 0.0f, 0.0f, invScale };
}

void GfxDevice::SetMaterialFromProperties(const FastPropertyName& ambient, const FastPropertyName& diffuse,
    const FastPropertyName& specular, const FastPropertyName& emission, const FastPropertyName& shininess,
    const ShaderLang::PropertySheet* props)
{
    // Properties that are not found become zero, so SetMaterial always receives readable arrays.
    SetMaterial(LookupVector(props, ambient), LookupVector(props, diffuse), LookupVector(props, specular),
        LookupVector(props, emission), *LookupFloat(props, shininess));
}

void GfxDevice::SetColorFromProperties(const FastPropertyName& color, const ShaderLang::PropertySheet* props)
{
    SetColor(LookupVector(props, color));
}

GpuProgram* GfxDevice::CreateGpuProgram(ShaderLang::SubProgram&, const char*, ShaderLang::ShaderErrors&, GpuProgramUsedProperties*)
{
    return nullptr;
}

void GfxDevice::EnableFogFromProperties(FogMode mode, const FastPropertyName& start, const FastPropertyName& end,
    const FastPropertyName& density, const FastPropertyName& color, const ShaderLang::PropertySheet* props)
{
    // Collects all values first so that the device gets one complete EnableFog call. A missing
    // density, start or end arrives as 0.
    GfxFogParams fog;
    fog.mode = mode;
    const float* c = LookupVector(props, color);
    for (int i = 0; i < 4; ++i)
        fog.color[i] = c[i];
    fog.start = *LookupFloat(props, start);
    fog.end = *LookupFloat(props, end);
    fog.density = *LookupFloat(props, density);
    EnableFog(fog);
}

void GfxDevice::SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int face,
    uint32_t flags)
{
    // The base ignores the flags; a device that can use them overrides this call.
    SetRenderTargets(count, colors, depth, face);
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height) const
{
    const int maximum = GetGraphicsCaps().maxRenderTextureSize;
    // Each side is tested by itself: with a limit of 128, 128 x 128 passes and 129 x 1 does not.
    return width <= maximum && height <= maximum;
}

TextureID AllocateTextureIDFromCounter()
{
    // fetch_add returns the value before the addition, so adding 1 gives the caller the new count:
    // the counter at 10 yields 11. Being atomic, it gives two threads different ids.
    return s_TextureIDCounter.fetch_add(1) + 1;
}

TextureID GfxDevice::CreateTextureID()
{
    return AllocateTextureIDFromCounter();
}

uint32_t GfxDevice::CreateComputeBufferID()
{
    return s_ComputeBufferIDCounter.fetch_add(1) + 1;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, uintptr_t name)
{
    GetTextureIDMap().insert(texture, name);
}

void GfxDevice::ResetFrameStats()
{
    m_Stats.counters.Reset();
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.timingOn = true;
    m_Stats.frameStartTime = GetGfxTimeSinceStartup();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.timingOn = false;
    // Adds to the total, so several Begin/End pairs sum up: spans of 4 ms and 6 ms give 10 ms.
    m_Stats.frameTime += float(GetGfxTimeSinceStartup() - m_Stats.frameStartTime);
}

// Keeps one saved set, and a second call overwrites it. The timing flag and start time are left
// out, so a restore between BeginFrameStats and EndFrameStats does not disturb the running
// measurement.
void GfxDevice::SaveDrawStats()
{
    m_SavedStats.counters = m_Stats.counters;
    m_SavedStats.frameTime = m_Stats.frameTime;
    m_SavedStats.extra = m_Stats.extra;
}

void GfxDevice::RestoreDrawStats()
{
    m_Stats.counters = m_SavedStats.counters;
    m_Stats.frameTime = m_SavedStats.frameTime;
    m_Stats.extra = m_SavedStats.extra;
}

// One call stands for one finished batch: merging three meshes adds 1 to batches and 3 to
// batchedMeshes.
void GfxDevice::AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls)
{
    GfxFrameStats::Counters& c = m_Stats.counters;
    ++c.batches;
    c.batchedTriangles += batchedTris;
    c.batchedVertices += batchedVerts;
    c.batchedMeshes += batchedCalls;
}

// Units 0 to 7 are accepted. Callers must drop the coordinate when this returns false.
bool GfxDevice::CheckImmediateTexCoordUnit(int unit)
{
    if (unit >= 8 || unit < 0)
    {
        ErrorString("Invalid unit for texcoord");
        return false;
    }
    return true;
}

void GfxDevice::AddVBOToList(VBO& vbo)
{
    m_VBOList->InsertBefore(vbo);
}

void GfxDevice::RemoveVBOFromList(VBO& vbo)
{
    vbo.RemoveFromList();
}

// Counts whole primitives only and drops leftover vertices. Ten vertices make 3 triangles, 8 strip
// triangles, 5 lines or 9 strip lines.
int GetPrimitiveCount(int count, GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return count / 3;
    // A strip needs three vertices for its first triangle; the test keeps shorter ones from going
    // negative.
    case kPrimitiveTriangleStrip: return count > 2 ? count - 2 : 0;
    // Quads count as two triangles each. Dividing first drops an incomplete quad: 7 vertices give
    // 2, not 3.
    case kPrimitiveQuads: return count / 4 * 2;
    case kPrimitiveLines: return count / 2;
    case kPrimitiveLineStrip: return count > 1 ? count - 1 : 0;
    case kPrimitivePoints: return count;
    default: return 0;
    }
}

int DepthFormatFromBits(int bits)
{
    if (bits <= 0)
        return kDepthFormatNone;
    // Requests are rounded up to the next format, so 17 bits already gives the 24-bit one, and
    // larger requests such as 32 get it too.
    if (bits <= 16)
        return kDepthFormat16;
    return kDepthFormat24;
}

// The matrix is stored by columns, so entry column * 4 + 1 belongs to the y row, + 2 to z and + 3
// to w. Drawing into a texture negates the y row, which turns the image upside down. The input is
// not read after the copy, so result may be the same array.
void GetGPUProjectionMatrix(const float matrix[16], bool renderIntoTexture, float result[16])
{
    for (int i = 0; i < 16; ++i)
        result[i] = matrix[i];
    // OpenGL conventions need no change, and without a device the matrix is also returned as it
    // came.
    if (!HasGfxDevice() || GetGfxDevice().UsesOpenGLTextureCoords())
        return;
    // Clip depth -w..w becomes 0..w.
    if (renderIntoTexture)
        for (int column = 0; column < 4; ++column)
            result[column * 4 + 1] = -result[column * 4 + 1];
    // Computes z' = (z + w) / 2. With w = 2, a depth of -2 becomes 0 and a depth of 2 stays 2.
    for (int column = 0; column < 4; ++column)
        result[column * 4 + 2] = result[column * 4 + 2] * 0.5f + result[column * 4 + 3] * 0.5f;
}

// The bits combine and the steps run in a fixed order: flags 5 reloads textures, restores lost
// textures and meshes, then releases render textures, leaving shader programs alone. The restore
// steps follow the reload because they deal with what it kept.
void ReloadDeviceResources(int flags)
{
    const GfxDeviceServices& services = GetGfxDeviceServices();
    if ((flags & 4) != 0 && services.reloadAllTextures != nullptr)
        services.reloadAllTextures(true, true, false);
    // The reload keeps what it cannot read again (Texture2D's unreloadable textures), as if the
    // GPU copy had survived: after a lost context it has not.
    if ((flags & 4) != 0 && services.restoreLostTextures != nullptr)
        services.restoreLostTextures();
    if ((flags & 4) != 0 && services.restoreLostMeshes != nullptr)
        services.restoreLostMeshes();
    if ((flags & 2) != 0 && services.rebuildAllShaderPrograms != nullptr)
        services.rebuildAllShaderPrograms();
    if ((flags & 1) != 0 && services.releaseAllRenderTextures != nullptr)
        services.releaseAllRenderTextures();
}

// Texture ids start at 11 again afterwards, so ids handed out earlier can come back. The id map is
// reset with the counter so that a reused id does not find an old entry.
void ResetGfxDeviceStaticState()
{
    s_TextureIDCounter = 10;
    s_ComputeBufferIDCounter = 0;
    ResetTextureIDMap();
    ResetGraphicsCaps();
    FreeStaticBatchIndexBuffer();
}
