#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

class BaseRenderer;
class ChannelAssigns;

struct BatchRendererEntry
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer;
    int subsetIndex;
    int transformType;
};

// Gathers consecutive batchable subsets of a render loop and draws them as one batch.
class BatchRenderer
{
public:
    BatchRenderer();

    void Add(BaseRenderer* renderer, int subsetIndex, const ChannelAssigns* channels, const Matrix4x4f& worldMatrix,
        int transformType);
    void Flush();

    size_t GetEntryCount() const { return m_BatchInstances.size(); }

private:
    dynamic_array<BatchRendererEntry> m_BatchInstances;
    const ChannelAssigns* m_ActiveChannels;
    uint8_t m_ActiveType;
};
