#pragma once

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/BitField.h"

namespace Kesto { class Material; }

// Projects its material onto every renderer inside its frustum: it sits in the render manager's
// renderables at its material's queue and redraws each receiver with the material when the
// render loop reaches that queue.
class Projector : public Behaviour, public Renderable
{
    KESTO_DECLARE_OBJECT_CLASS(Projector, Behaviour, 119, false)
public:
    Projector(MemoryLabel label, ObjectCreationMode mode);
    ~Projector() override;

    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Draws the receivers of the current camera at stage 0 (not while a replacement shader draws).
    void Render(int renderStage);
    void RenderRenderable(int renderStage) override { Render(renderStage); }

    // OpenGL convention, column vectors.
    Matrix4x4f GetProjectionMatrix() const;
    // The queue the projector is drawn at: 2501 without a material, or for a material at 2000.
    int GetRenderQueue() const;

    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    PPtr<Kesto::Material> GetMaterial() const { return m_Material; }
    void SetMaterial(PPtr<Kesto::Material> material) { m_Material = material; }

    static void InitializeClass();

private:
    float m_NearClipPlane;
    float m_FarClipPlane;
    float m_FieldOfView;
    float m_AspectRatio;
    bool m_Orthographic;
    float m_OrthographicSize;
    BitField m_IgnoreLayers;
    PPtr<Kesto::Material> m_Material;
};

template<class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane");
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane");
    transfer.Transfer(m_FieldOfView, "m_FieldOfView");
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}

void RegisterClass_Projector();
