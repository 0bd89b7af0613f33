#pragma once

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Physics/Cloth.h"

class SkinnedMeshRenderer;

namespace Kesto
{
    // How far a skinned cloth particle may leave its skinned position, and the sphere it is kept
    // out of (files and the kit take the 16 bytes as they are).
    struct ClothConstrainCoefficients
    {
        float maxDistance = 0.05f;
        float maxDistanceBias = 0;
        float collisionSphereRadius = 0.5f;
        float collisionSphereDistance = 0;

        static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(maxDistance, "maxDistance");
            transfer.Transfer(maxDistanceBias, "maxDistanceBias");
            transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
            transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
        }
    };
    static_assert(sizeof(ClothConstrainCoefficients) == 16, "constraint coefficients are copied as 16-byte blocks");

    // Part of a skinned mesh that behaves like cloth: the renderer hands over its skinned
    // vertices every frame, the particles are held within their limits around them, and the
    // simulated result goes back into the renderer's buffer. Lives in a cloth scene of the pool,
    // stepped on the job workers before rendering.
    class SkinnedCloth : public Cloth
    {
        KESTO_DECLARE_OBJECT_CLASS(SkinnedCloth, Kesto::Cloth, 163, false)
    public:
        SkinnedCloth(MemoryLabel label, ObjectCreationMode mode);
        ~SkinnedCloth() override;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);

        void Reset() override;
        void LateUpdate() override;
        void SetEnabled(bool enabled) override;
        void AddToManager() override;
        void RemoveFromManager() override;
        void Create() override;
        void Cleanup() override;
        void WillDestroyComponent() override;

        // Main thread, once per frame after the renderer skinned its vertices (normals and
        // tangents may be null).
        void SetSkinnedVertices(void* positions, void* normals, void* tangents, int stride) override;
        // On a worker, after the cloth's scene fetched its results.
        void ReadBackSimulation();

        const dynamic_array<ClothConstrainCoefficients>& GetCoefficients() const { return m_Coefficients; }
        // Copies as many as the cloth holds.
        void SetCoefficients(const ClothConstrainCoefficients* coefficients, size_t count);
        void ApplyCoefficients();
        void SetWorldVelocityScale(float value) { m_WorldVelocityScale = value; }
        float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
        void SetWorldAccelerationScale(float value) { m_WorldAccelerationScale = value; }
        float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
        void SetEnabledFading(bool enabled, float interpolationTime);
        float GetBlendWeight() const { return m_BlendWeight; }
        bool IsFirstUpdate() const { return m_FirstUpdate; }

    private:
        SkinnedMeshRenderer* FindRenderer();
        Vector3f RootPosition(SkinnedMeshRenderer& renderer);

        float m_BlendWeight;
        float m_BlendTarget;
        float m_BlendTime;
        bool m_FirstUpdate;
        void* m_SkinnedPositions;
        void* m_SkinnedNormals;
        void* m_SkinnedTangents;
        Matrix3x3f m_InverseRootRotation;
        int m_SkinnedStride;
        Vector3f m_PreviousRootPosition;
        Vector3f m_PreviousRootVelocity;
        float m_WorldVelocityScale;
        float m_WorldAccelerationScale;
        dynamic_array<ClothConstrainCoefficients> m_Coefficients;
    };

    template<class TransferFunction>
    void SkinnedCloth::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
            return;
        transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
        transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
        transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
    }
}

void RegisterClass_SkinnedCloth();
