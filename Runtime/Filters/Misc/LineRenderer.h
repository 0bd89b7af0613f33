#pragma once

#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/Filters/Renderer.h"

// Draws a polyline as a camera-facing ribbon, rebuilt at each draw into the device's dynamic
// vertex buffer.
class LineRenderer : public Renderer
{
    KESTO_DECLARE_OBJECT_CLASS(LineRenderer, Renderer, 120, false)
public:
    LineRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~LineRenderer() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateSceneRegistration() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // A negative count logs "LineRenderer.SetVertexCount: Vertex count can't be set to negative
    // value!" and counts as 0.
    void SetVertexCount(int count);
    // An index out of range logs "LineRenderer.SetPosition index out of bounds!".
    void SetPosition(int index, const Vector3f& position);
    void SetUseWorldSpace(bool world);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetWidth(float start, float end);
    void SetColors(const ColorRGBA& start, const ColorRGBA& end);
    const LineParameters& GetParameters() const { return m_Parameters; }
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }

    static void InitializeClass() {}
    static void CleanupClass() {}

private:
    bool m_UseWorldSpace;
    LineParameters m_Parameters;
    dynamic_array<Vector3f> m_Positions;
};

template<class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_Positions, "m_Positions", 2048);
        transfer.Transfer(m_Parameters, "m_Parameters", 2048);
        transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
    }
}

void RegisterClass_LineRenderer();
