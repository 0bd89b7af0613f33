#pragma once

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"

class Camera;
namespace Kesto { class Material; }

// A camera's own sky material, drawn instead of the render settings' one. Only read by the
// camera.
class Skybox : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(Skybox, Behaviour, 45, false)
public:
    Skybox(MemoryLabel label, ObjectCreationMode mode);

    void AddToManager() override {}
    void RemoveFromManager() override {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_CustomSkybox, "m_CustomSkybox");
    }

    void SetMaterial(Kesto::Material* material);
    // Null when unset or missing.
    Kesto::Material* GetMaterial() const;

private:
    PPtr<Kesto::Material> m_CustomSkybox;
};

// Draws the sky cube around the camera at the far end of the depth range: six faces with one
// pass each for a six-pass shader, else the whole cube with every pass, looked up by direction.
void RenderSkybox(Kesto::Material* material, Camera& camera);

void RegisterClass_Skybox();
