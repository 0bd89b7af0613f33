/*
 * Queues draws that share channel assignments and renderer type, then hands each run to a batch
 * callback. Draws that cannot be batched go straight to the device. A change of channels or type
 * flushes the queue, and the caller must flush once more after the last add. Until then the queued
 * renderers and the channels must stay alive, since only pointers to them are kept.
 */
#include "Runtime/Camera/BatchRenderer.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"

namespace
{
    enum { kParticleRenderModeMesh = 4 };

    void RenderOne(const BatchRendererEntry& entry, const ChannelAssigns& channels)
    {
        GetGfxDevice().SetWorldMatrixAndType(entry.worldMatrix.m_Data, entry.transformType);
        entry.renderer->Render(entry.subsetIndex, channels);
    }
}

BatchRenderer::BatchRenderer() : m_BatchInstances(kMemRenderer), m_ActiveChannels(nullptr), m_ActiveType(kRendererUnknown)
{
    m_BatchInstances.reserve(128);
}

void BatchRenderer::Add(BaseRenderer* renderer, int subsetIndex, const ChannelAssigns* channels, const Matrix4x4f& worldMatrix,
    int transformType)
{
    if (renderer == nullptr || channels == nullptr)
        return;
    const RendererType type = renderer->GetRendererType();
    // Channels are compared by address, so equal bindings in two objects still split a run.
    if (channels != m_ActiveChannels || type != m_ActiveType)
        Flush();
    // Set after the flush, which resets both fields.
    m_ActiveChannels = channels;
    m_ActiveType = uint8_t(type);

    GfxDevice& device = GetGfxDevice();
    const GfxDeviceServices& services = GetGfxDeviceServices();
    bool batchable = !device.IsPositionRequiredForTexGenAny() && !device.IsNormalRequiredForTexGenAny() &&
        (channels->GetTargetMap() & (1u << kVertexCompVertex)) != 0;
    if (type == kRendererParticleSystem)
    {
        // Without the callback the mode counts as 0, which leaves particles batchable.
        const int mode = services.particleRenderMode != nullptr ? services.particleRenderMode(*renderer) : 0;
        batchable = batchable && mode != kParticleRenderModeMesh;
    }
    else if (type != kRendererMesh)
        batchable = false;

    BatchRendererEntry entry = { worldMatrix, renderer, subsetIndex, transformType };
    if (batchable)
        m_BatchInstances.push_back(entry);
    else
        RenderOne(entry, *channels);
}

void BatchRenderer::Flush()
{
    const size_t count = m_BatchInstances.size();
    if (count == 0)
    {
        // Draws made at once set the active state without queuing anything, so it is reset here
        // too.
        m_ActiveChannels = nullptr;
        m_ActiveType = kRendererUnknown;
        return;
    }
    // Not null here, because Add rejects null channels and sets this field before it queues an
    // entry.
    const ChannelAssigns& channels = *m_ActiveChannels;
    const GfxDeviceServices& services = GetGfxDeviceServices();
    if (count == 1)
        RenderOne(m_BatchInstances[0], channels);
    else
    {
        // A run holds one renderer type, so a single callback can serve all of it.
        auto batch = m_ActiveType == kRendererParticleSystem ? services.particleRenderBatch : services.meshRenderBatch;
        if (batch != nullptr)
            batch(m_BatchInstances.data(), int(count), channels);
        else
            for (const BatchRendererEntry& entry : m_BatchInstances)
                RenderOne(entry, channels);
    }
    m_BatchInstances.clear();
    m_ActiveChannels = nullptr;
    m_ActiveType = kRendererUnknown;
}
