#pragma once

#include "Runtime/Physics/Cloth.h"

#include "Runtime/Physics/Collider.h"

namespace Kesto
{
    // A collider the interactive cloth is attached to when it is built.
    struct ClothAttachment
    {
        PPtr<Collider> m_Collider;
        bool m_TwoWayInteraction = false;
        bool m_Tearable = false;

        static const char* GetTypeString() { return "ClothAttachment"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_Collider, "m_Collider");
            if constexpr (TransferFunction::IsRemapPPtrTransfer())
                return;
            transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
            transfer.Transfer(m_Tearable, "m_Tearable");
        }
    };

    // The free cloth: a mesh's particles in world space, simulated in the main scene with the
    // rigid bodies; it collides, may be pressurised, tears and hangs from colliders.
    class InteractiveCloth : public Cloth
    {
        KESTO_DECLARE_OBJECT_CLASS(InteractiveCloth, Kesto::Cloth, 160, false)
    public:
        InteractiveCloth(MemoryLabel label, ObjectCreationMode mode);
        ~InteractiveCloth() override;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);

        void AwakeAfterLoad(int mode) override;
        void Reset() override;
        void FixedUpdate() override;
        void UpdateRenderMesh() override;
        void PauseSimulation() override;
        void ResumeSimulation() override;
        void Create() override;

        void SetFriction(float value);
        float GetFriction() const { return m_Friction; }
        void SetDensity(float value);
        float GetDensity() const { return m_Density; }
        void SetPressure(float value);
        float GetPressure() const { return m_Pressure; }
        void SetCollisionResponse(float value);
        float GetCollisionResponse() const { return m_CollisionResponse; }
        void SetTearFactor(float value);
        float GetTearFactor() const { return m_TearFactor; }
        void SetAttachmentTearFactor(float value);
        float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
        void SetAttachmentResponse(float value);
        float GetAttachmentResponse() const { return m_AttachmentResponse; }
        void SetMesh(PPtr<Mesh> mesh);
        PPtr<Mesh> GetMesh() const { return m_Mesh; }
        bool GetIsTeared() const { return m_Torn; }

        dynamic_array<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }
        void AttachToCollider(Collider* collider, bool tearable, bool twoWayInteraction);
        void DetachFromCollider(Collider* collider);
        void AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int mode);

        // The renderer's lookup of the cloth on its game object.
        static InteractiveCloth* FindOnGameObject(Kesto::GameObject& go);

    private:
        // Vertices split by the kit since the build: the cloth is torn and loses its pressure.
        void CheckTearing();

        float m_Friction;
        float m_Density;
        float m_Pressure;
        float m_CollisionResponse;
        float m_TearFactor;
        float m_AttachmentTearFactor;
        float m_AttachmentResponse;
        dynamic_array<ClothAttachment> m_AttachedColliders;
        bool m_Torn;
        int m_BuiltMesh;
    };

    template<class TransferFunction>
    void InteractiveCloth::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Mesh, "m_Mesh");
        if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        {
            transfer.Transfer(m_Friction, "m_Friction");
            transfer.Transfer(m_Density, "m_Density");
            transfer.Transfer(m_Pressure, "m_Pressure");
            transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
            transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
            transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
            transfer.Transfer(m_TearFactor, "m_TearFactor");
        }
        transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
    }
}

void RegisterClass_InteractiveCloth();
