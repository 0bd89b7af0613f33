/*
 * Declares a renderer whose geometry is a history of timed world positions, together with the
 * gradient that colours it. Its per-frame work hangs on the UpdateSceneRegistration override,
 * which the base class calls when it flushes the pending list; a trail has to mark itself pending
 * again to be called at the next flush. The settings are serialised through Transfer, while the
 * recorded points, their bounds and the pending flag exist only at run time.
 */
#pragma once

#include <deque>
#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/Filters/Renderer.h"

// Five colours from head to tail.
struct TrailGradient
{
    ColorRGBA32 colors[5];

    static const char* GetTypeString() { return "Gradient"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The bracketed index is part of the literal name, so stored gradients are found only
        // while these strings stay unchanged; colors[3] goes with "m_Color[3]".
        static const char* const kNames[5] = { "m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]" };
        for (int i = 0; i < 5; ++i)
            transfer.Transfer(colors[i], kNames[i]);
    }
};

// Leaves a fading ribbon behind its moving object: world positions recorded once the object has
// moved far enough, forgotten after m_Time seconds, drawn with a five-colour gradient.
class TrailRenderer : public Renderer
{
    KESTO_DECLARE_OBJECT_CLASS(TrailRenderer, Renderer, 96, false)
public:
    struct TrailPoint
    {
        Vector3f position;
        float time;
    };

    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~TrailRenderer() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void UpdateTransformInfo() override;
    // The per-frame update: expiry, recording, auto-destruct.
    void UpdateSceneRegistration() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void OnTransformChangedMessage();

    // Newest first.
    const std::deque<TrailPoint>& GetPoints() const { return m_Points; }
    const MinMaxAABB& GetBounds() const { return m_Bounds; }
    float GetTime() const { return m_Time; }
    // Only stores the value: nothing is clamped, and points already recorded are not dropped here.
    void SetTime(float time) { m_Time = time; }
    float GetStartWidth() const { return m_Parameters.startWidth; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetStartWidth(float width) { m_Parameters.startWidth = width; }
    void SetEndWidth(float width) { m_Parameters.endWidth = width; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool on) { m_Autodestruct = on; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    // Points into the trail itself: indices 0 to 4 are valid, and a write changes the gradient
    // directly.
    ColorRGBA32* GetColors() { return m_Colors.colors; }
    bool WasVisible() const { return m_WasVisible; }

    static void InitializeClass();
    static void CleanupClass() {}

private:
    bool m_PointPending;
    bool m_WasVisible;
    std::deque<TrailPoint> m_Points;
    MinMaxAABB m_Bounds;
    TrailGradient m_Colors;
    LineParameters m_Parameters;
    float m_Time;
    float m_MinVertexDistance;
    bool m_Autodestruct;
};

template<class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The fields below hold no object references, so a pass that only remaps references has
    // nothing to do beyond the base class.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_Time, "m_Time", 2048);
        transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", 2048);
        transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", 2048);
        transfer.Transfer(m_Colors, "m_Colors", 2048);
        transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
        transfer.Transfer(m_Autodestruct, "m_Autodestruct");
        // m_Autodestruct must be read before this test, which relies on the loaded value.
        if (transfer.IsReading() && !m_Autodestruct)
            m_WasVisible = false;
    }
}

void RegisterClass_TrailRenderer();
