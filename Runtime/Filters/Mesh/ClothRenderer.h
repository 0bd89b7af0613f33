#pragma once

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/AABB.h"

class ClothDeformer;
class VBO;

// Draws the simulated mesh of the interactive cloth on its game object: the cloth's world-space
// vertices are copied into its own vertex buffer after each simulation step that wrote new
// data, and drawn with the identity world matrix.
class ClothRenderer : public Renderer
{
    KESTO_DECLARE_OBJECT_CLASS(ClothRenderer, Renderer, 161, false)
public:
    ClothRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ClothRenderer() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void Reset() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    void UpdateFromCloth();
    void UpdateBounds();
    void UploadVertices(uint32_t wantedChannels);

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    uint32_t GetUploadedChannels() const { return m_UploadedChannels; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }
    VBO* GetVertexBuffer() const { return m_VBO; }

    // How the renderer finds the interactive cloth of its game object; set by the physics
    // components. Without it no cloth is found and nothing is drawn.
    typedef ClothDeformer* (*FindClothFunction)(Kesto::GameObject& go);
    static void SetFindClothFunction(FindClothFunction find);
    ClothDeformer* FindCloth();

    static void InitializeClass() {}
    static void CleanupClass() {}

private:
    VBO* m_VBO;
    uint32_t m_UploadedChannels;
    AABB m_ClothBounds;
    bool m_PauseWhenNotVisible;
    bool m_PausedByRenderer;
    bool m_ClothBoundsDirty;
};

template<class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}

void RegisterClass_ClothRenderer();
