#include "Runtime/Physics/InteractiveCloth.h"

#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const char* const kGreaterThanZero = "value must be greater than 0";
    const char* const kGreaterOrEqualZero = "value must be greater than or equal to 0";
    const char* const kAtMostOne = "value must be smaller than or equal to 1";

    float AtLeastZero(float value)
    {
        if (value < 0)
        {
            ErrorString(kGreaterOrEqualZero);
            return 0;
        }
        return value;
    }

    float WithinUnit(float value)
    {
        if (value < 0)
        {
            ErrorString(kGreaterOrEqualZero);
            return 0;
        }
        if (value > 1)
        {
            ErrorString(kAtMostOne);
            return 1;
        }
        return value;
    }
}

namespace Kesto
{
    InteractiveCloth::InteractiveCloth(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_Friction(0.5f), m_Density(1), m_Pressure(0), m_CollisionResponse(0), m_TearFactor(0),
          m_AttachmentTearFactor(0.5f), m_AttachmentResponse(0.2f), m_AttachedColliders(kMemPhysics), m_Torn(false), m_BuiltMesh(0)
    {
    }

    InteractiveCloth::~InteractiveCloth() {}

    InteractiveCloth* InteractiveCloth::FindOnGameObject(Kesto::GameObject& go)
    {
        return static_cast<InteractiveCloth*>(go.QueryComponentDerivedFrom(InteractiveCloth::GetClassIDStatic()));
    }

    void InteractiveCloth::Reset()
    {
        Super::Reset();
        m_Friction = 0.5f;
        m_Density = 1;
        m_Pressure = 0;
        m_CollisionResponse = 0;
        m_TearFactor = 0;
        m_AttachmentTearFactor = 0.5f;
        m_AttachmentResponse = 0.2f;
    }

    void InteractiveCloth::SetFriction(float value)
    {
        value = WithinUnit(value);
        if (value != m_Friction)
            m_Changed = true;
        m_Friction = value;
        if (m_KitCloth != nullptr)
            m_KitCloth->setFriction(value);
    }

    void InteractiveCloth::SetDensity(float value)
    {
        if (value <= 0)
        {
            ErrorString(kGreaterThanZero);
            value = 0;
        }
        if (value != m_Density)
            m_Changed = true;
        m_Density = value;
        // The kit fixes the density at creation.
        if (m_KitCloth != nullptr && m_Density != m_KitCloth->getDensity())
            Create();
    }

    void InteractiveCloth::SetPressure(float value)
    {
        value = AtLeastZero(value);
        if (value != m_Pressure)
            m_Changed = true;
        m_Pressure = value;
        if (m_KitCloth == nullptr)
            return;
        if (value > 0 && !m_Torn)
        {
            m_KitCloth->setPressure(value);
            SetKitFlag(PhysicsKit::kClothPressure, true);
        }
        else
            SetKitFlag(PhysicsKit::kClothPressure, false);
    }

    void InteractiveCloth::SetCollisionResponse(float value)
    {
        value = AtLeastZero(value);
        if (value != m_CollisionResponse)
            m_Changed = true;
        m_CollisionResponse = value;
        if (m_KitCloth == nullptr)
            return;
        if (value > 0)
            m_KitCloth->setCollisionResponseCoefficient(value);
        SetKitFlag(PhysicsKit::kClothCollisionTwoWay, value > 0);
    }

    void InteractiveCloth::SetTearFactor(float value)
    {
        value = AtLeastZero(value);
        if (value != m_TearFactor)
            m_Changed = true;
        m_TearFactor = value;
        if (m_KitCloth == nullptr)
            return;
        const bool tearing = (m_KitCloth->getFlags() & PhysicsKit::kClothTearable) != 0;
        if ((value > 0) != tearing)
            Create();
        else if (value > 0)
            m_KitCloth->setTearFactor(value + 1);
    }

    void InteractiveCloth::SetAttachmentTearFactor(float value)
    {
        value = AtLeastZero(value);
        if (value != m_AttachmentTearFactor)
            m_Changed = true;
        m_AttachmentTearFactor = value;
        if (m_KitCloth != nullptr && value > 0)
            m_KitCloth->setAttachmentTearFactor(value + 1);
    }

    void InteractiveCloth::SetAttachmentResponse(float value)
    {
        value = WithinUnit(value);
        if (value != m_AttachmentResponse)
            m_Changed = true;
        m_AttachmentResponse = value;
        if (m_KitCloth != nullptr)
            m_KitCloth->setAttachmentResponseCoefficient(value);
    }

    void InteractiveCloth::SetMesh(PPtr<Mesh> mesh)
    {
        if (mesh.GetInstanceID() == m_BuiltMesh)
            return;
        m_Mesh = mesh;
        Create();
    }

    void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWayInteraction)
    {
        if (collider == nullptr)
            return;
        PhysicsKit::Shape* shape = collider->CreateShapeIfNeeded();
        if (shape == nullptr || m_KitCloth == nullptr)
            return;
        m_KitCloth->attachToShape(shape, (twoWayInteraction ? PhysicsKit::kClothAttachmentTwoWay : 0) |
            (tearable ? PhysicsKit::kClothAttachmentTearable : 0));
        m_Changed = true;
    }

    void InteractiveCloth::DetachFromCollider(Collider* collider)
    {
        if (collider == nullptr || m_KitCloth == nullptr)
            return;
        Kesto::GameObject* go = collider->GetGameObjectPtr();
        if (go == nullptr || !go->IsActive())
            return;
        m_KitCloth->detachFromShape(collider->GetShape());
        m_Changed = true;
    }

    void InteractiveCloth::AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int mode)
    {
        if (m_KitCloth == nullptr)
            return;
        if (!m_PausedByComponent)
            m_KitCloth->wakeUp(kWakeCounter);
        m_KitCloth->addDirectedForceAtPos(PhysicsKit::Vec3(position.x, position.y, position.z),
            PhysicsKit::Vec3(force.x, force.y, force.z), radius, PhysicsKit::ForceMode(mode));
    }

    void InteractiveCloth::Create()
    {
        Cleanup();
        m_BuiltMesh = m_Mesh.GetInstanceID();
        Mesh* mesh = m_Mesh;
        if (mesh == nullptr)
            return;
        m_Torn = false;
        if (!SetupMeshData(true, false, m_TearFactor > 0 ? 2 : 1))
            return;
        PhysicsKit::Scene* scene = GetDynamicsScene();
        if (scene == nullptr)
            return;
        PhysicsKit::ClothDesc desc;
        FillClothDesc(desc, true);
        if (desc.clothMesh == nullptr)
            return;
        desc.density = m_Density > 0 ? m_Density : desc.density;
        desc.pressure = m_Pressure;
        desc.friction = m_Friction;
        if (m_TearFactor > 0)
            desc.tearFactor = m_TearFactor + 1;
        desc.collisionResponseCoefficient = m_CollisionResponse;
        desc.attachmentTearFactor = m_AttachmentTearFactor + 1;
        desc.attachmentResponseCoefficient = m_AttachmentResponse;
        uint32_t flags = desc.flags & ~(PhysicsKit::kClothPressure | PhysicsKit::kClothCollisionTwoWay | PhysicsKit::kClothTearable);
        if (m_Pressure > 0)
            flags |= PhysicsKit::kClothPressure;
        if (m_CollisionResponse > 0)
            flags |= PhysicsKit::kClothCollisionTwoWay;
        if (m_TearFactor > 0)
            flags |= PhysicsKit::kClothTearable;
        desc.flags = flags;
        m_KitCloth = scene->createCloth(desc);
        if (m_KitCloth == nullptr)
        {
            if (PhysicsKit::PhysicsSDK* sdk = GetPhysicsSDK())
                sdk->releaseClothMesh(*desc.clothMesh);
            return;
        }
        m_KitScene = scene;
        for (const ClothAttachment& attachment : m_AttachedColliders)
            if (Collider* collider = attachment.m_Collider)
                AttachToCollider(collider, attachment.m_Tearable, attachment.m_TwoWayInteraction);
        // A cloth suspended before the rebuild stays asleep.
        if (m_SuspendCount != 0)
            PauseSimulation();
    }

    void InteractiveCloth::AwakeAfterLoad(int mode)
    {
        if (m_KitCloth != nullptr)
        {
            if (m_Mesh.GetInstanceID() != m_BuiltMesh)
                Create();
            SetFriction(m_Friction);
            SetPressure(m_Pressure);
            SetCollisionResponse(m_CollisionResponse);
            SetAttachmentTearFactor(m_AttachmentTearFactor);
            SetAttachmentResponse(m_AttachmentResponse);
            SetTearFactor(m_TearFactor);
            SetDensity(m_Density);
        }
        Super::AwakeAfterLoad(mode);
    }

    void InteractiveCloth::CheckTearing()
    {
        if (m_KitCloth == nullptr || m_KitVertexCount <= m_SimulatedVertexCount)
            return;
        m_Torn = true;
        SetKitFlag(PhysicsKit::kClothPressure, false);
    }

    void InteractiveCloth::FixedUpdate()
    {
        Super::FixedUpdate();
        CheckTearing();
    }

    void InteractiveCloth::UpdateRenderMesh()
    {
        CheckTearing();
        Super::UpdateRenderMesh();
    }

    void InteractiveCloth::PauseSimulation()
    {
        Super::PauseSimulation();
        SetKitFlag(PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision, true);
    }

    void InteractiveCloth::ResumeSimulation()
    {
        Super::ResumeSimulation();
        SetKitFlag(PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision, false);
    }

    KESTO_IMPLEMENT_OBJECT_CLASS(InteractiveCloth)
}

using Kesto::InteractiveCloth;
KESTO_IMPLEMENT_CLASS_REGISTRATION(InteractiveCloth, nullptr, nullptr, nullptr)
