#pragma once

#include <cstdint>

class ChannelAssigns;

// Renderer kinds as each renderer stores them.
enum RendererType
{
    kRendererUnknown = 0, kRendererMesh = 1, kRendererSkinnedMesh = 2, kRendererCloth = 3,
    kRendererLegacyParticle = 5, kRendererTrail = 6, kRendererLine = 7, kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};

// The renderer record that culling and the render loops see. Only what the device's batch
// collector uses is here so far.
class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type) : m_RendererType(uint8_t(type)) {}
    virtual ~BaseRenderer() {}

    // Draws one subset with the current pass.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;

    RendererType GetRendererType() const { return RendererType(m_RendererType); }

protected:
    uint8_t m_RendererType;
};
