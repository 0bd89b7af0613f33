#pragma once

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Math/Vector3.h"

class Transform;

// A moving cylinder that crowd agents steer around; it follows its transform and, on a rigid
// body, the body's velocity.
class NavMeshObstacle : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(NavMeshObstacle, Behaviour, 208, false)
public:
    NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshObstacle() override;

    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    uint32_t GetSupportedMessages() override { return 0x20; }
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Joins the crowd when a mesh is loaded.
    void AddToCrowd();
    void RemoveFromCrowd();
    // The crowd was emptied under the obstacle: its slot is gone.
    void ForgetCrowdIndex() { m_CrowdIndex = -1; }
    void OnTransformChanged(int flags);
    void OnDidVelocityChange(const Vector3f& velocity) { SetVelocity(velocity); }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float value);
    float GetHeight() const { return m_Height; }
    void SetHeight(float value);
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const Vector3f& velocity);
    int GetCrowdIndex() const { return m_CrowdIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }

    // (radius, height, radius) scaled by the transform's world scale.
    Vector3f GetScaledDimensions();

private:
    Transform* GetTransformPtr();
    void PushPositionAndSize();
    void PushSize();

    int m_CrowdIndex;
    int m_ManagerIndex;
    float m_Radius;
    float m_Height;
    Vector3f m_Velocity;
};

template<class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
}

void RegisterClass_NavMeshObstacle();
