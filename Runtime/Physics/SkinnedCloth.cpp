/*
 * Couples a simulated cloth to the vertices of a skinned mesh. SetSkinnedVertices folds the
 * skinned vertices into particles through the vertex remap and gives them to the kit as constraint
 * targets; ReadBackSimulation later writes the simulated particles into the same buffer, whose
 * pointers are kept in between. LateUpdate turns the motion of the root into an external
 * acceleration and moves the blend weight, which scales how far particles may stray. The renderer
 * holds a pointer to its cloth, which Create and SetEnabled set and Cleanup, WillDestroyComponent
 * and disabling clear.
 */
#include "Runtime/Physics/SkinnedCloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"

// ApplyCoefficients casts the array to the kit's type. Only the sizes are compared here, so the
// field order has to be kept equal by hand.
static_assert(sizeof(Kesto::ClothConstrainCoefficients) == sizeof(PhysicsKit::ClothConstrainCoefficients),
    "the kit reads the engine's coefficients as they are");

namespace
{
    Vector3f LoadVector(const void* base, int stride, uint32_t index)
    {
        Vector3f v;
        // The index is widened before multiplying, and the copy by bytes puts no alignment demand
        // on an interleaved vertex buffer.
        memcpy(&v, static_cast<const uint8_t*>(base) + size_t(index) * size_t(stride), sizeof(v));
        return v;
    }

    void StoreVector(void* base, int stride, uint32_t index, const Vector3f& v)
    {
        memcpy(static_cast<uint8_t*>(base) + size_t(index) * size_t(stride), &v, sizeof(v));
    }
}

namespace Kesto
{
    // The weight starts at 0 with a target of 1, so a new cloth first sits on its skinned
    // positions and gains freedom over 0.1 s of late updates.
    SkinnedCloth::SkinnedCloth(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_BlendWeight(0), m_BlendTarget(1), m_BlendTime(0.1f), m_FirstUpdate(true), m_SkinnedPositions(nullptr),
          m_SkinnedNormals(nullptr), m_SkinnedTangents(nullptr), m_SkinnedStride(0), m_PreviousRootPosition(0, 0, 0),
          m_PreviousRootVelocity(0, 0, 0), m_WorldVelocityScale(0.5f), m_WorldAccelerationScale(1), m_Coefficients(kMemPhysics)
    {
    }

    SkinnedCloth::~SkinnedCloth()
    {
        Cleanup();
    }

    void SkinnedCloth::Reset()
    {
        Super::Reset();
        m_WorldVelocityScale = 0.5f;
        m_WorldAccelerationScale = 1;
    }

    // Looked up on each call and not cached, so callers must handle null: there may be no game
    // object or no renderer on it.
    SkinnedMeshRenderer* SkinnedCloth::FindRenderer()
    {
        Kesto::GameObject* go = GetGameObjectPtr();
        return go != nullptr ? static_cast<SkinnedMeshRenderer*>(go->QueryComponentDerivedFrom(SkinnedMeshRenderer::GetClassIDStatic()))
                             : nullptr;
    }

    Vector3f SkinnedCloth::RootPosition(SkinnedMeshRenderer& renderer)
    {
        return renderer.GetRootTransform().GetPosition();
    }

    void SkinnedCloth::AddToManager()
    {
        GetLateBehaviourManager().AddBehaviour(m_UpdateNode, -1);
    }

    void SkinnedCloth::RemoveFromManager()
    {
        BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
    }

    // Starts with Cleanup, so it also serves as a rebuild. Failures just return; a caller such as
    // SetSkinnedVertices tests m_KitCloth to learn whether there is a cloth.
    void SkinnedCloth::Create()
    {
        Cleanup();
        SkinnedMeshRenderer* renderer = FindRenderer();
        Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        if (mesh == nullptr)
            return;
        // Starting from the current root with zero velocity keeps the next LateUpdate from reading
        // an old distance as one frame's motion.
        m_PreviousRootPosition = RootPosition(*renderer);
        m_PreviousRootVelocity = Vector3f(0, 0, 0);
        renderer->SetCloth(this);
        m_Mesh = mesh;
        if (!SetupMeshData(false, true, 1))
            return;
        PhysicsManager* manager = GetPhysicsManagerPtr();
        PhysicsKit::Scene* scene = manager != nullptr ? manager->GetClothScene() : nullptr;
        if (scene == nullptr)
            return;
        PhysicsKit::ClothDesc desc;
        FillClothDesc(desc, false);
        if (desc.clothMesh == nullptr)
            return;
        desc.flags |= PhysicsKit::kClothDisableCollision;
        m_KitCloth = scene->createCloth(desc);
        if (m_KitCloth == nullptr)
        {
            // No cloth took over the mesh made for the descriptor, so it has to be released here.
            if (PhysicsKit::PhysicsSDK* sdk = GetPhysicsSDK())
                sdk->releaseClothMesh(*desc.clothMesh);
            return;
        }
        m_KitScene = scene;
        // Has to follow SetupMeshData, which settles the particle count, and createCloth, which
        // gives the coefficients a receiver.
        ApplyCoefficients();
        // Pointers from an earlier hand-over no longer match the new remap. With null positions
        // ReadBackSimulation does nothing until the next hand-over.
        m_SkinnedPositions = m_SkinnedNormals = m_SkinnedTangents = nullptr;
        m_SkinnedStride = 0;
        // A suspension that began before the rebuild has to be applied to the new kit cloth as
        // well.
        if (m_SuspendCount != 0)
            PauseSimulation();
    }

    void SkinnedCloth::Cleanup()
    {
        Super::Cleanup();
        m_SkinnedPositions = m_SkinnedNormals = m_SkinnedTangents = nullptr;
        // While its object is destroyed, the other components may already be deleted: the
        // renderer was let go of in WillDestroyComponent.
        Kesto::GameObject* go = GetGameObjectPtr();
        if (go == nullptr || go->IsDestroying())
            return;
        // The pointer is cleared only if it still names this cloth, so another cloth on the
        // renderer stays attached.
        if (SkinnedMeshRenderer* renderer = FindRenderer())
            if (renderer->GetCloth() == this)
                renderer->SetCloth(nullptr);
    }

    void SkinnedCloth::WillDestroyComponent()
    {
        Super::WillDestroyComponent();
        if (SkinnedMeshRenderer* renderer = FindRenderer())
            if (renderer->GetCloth() == this)
                renderer->SetCloth(nullptr);
    }

    void SkinnedCloth::SetCoefficients(const ClothConstrainCoefficients* coefficients, size_t count)
    {
        // Surplus input is ignored and missing input leaves the rest as it was: 4 values for 6
        // particles replace the first 4.
        const size_t n = std::min(count, m_Coefficients.size());
        std::copy(coefficients, coefficients + n, m_Coefficients.begin());
        ApplyCoefficients();
    }

    void SkinnedCloth::ApplyCoefficients()
    {
        // One entry per particle; entries added by growing get the default coefficients. Without
        // particles there is nothing to send.
        m_Coefficients.resize_initialized(m_SimulatedVertexCount, ClothConstrainCoefficients());
        if (m_KitCloth == nullptr || m_Coefficients.empty())
            return;
        const auto* kit = reinterpret_cast<const PhysicsKit::ClothConstrainCoefficients*>(m_Coefficients.data());
        if (m_BlendWeight == 1)
        {
            m_KitCloth->setConstrainCoefficients(kit, sizeof(ClothConstrainCoefficients));
            return;
        }
        dynamic_array<ClothConstrainCoefficients> faded(kMemTempAlloc);
        faded.assign(m_Coefficients.begin(), m_Coefficients.end());
        // Fading works on a copy, so the stored limits survive it. Only the distance shrinks: 0.05
        // at weight 0.5 becomes 0.025, and at weight 0 the bias alone is left.
        for (ClothConstrainCoefficients& c : faded)
            c.maxDistance *= m_BlendWeight;
        m_KitCloth->setConstrainCoefficients(reinterpret_cast<const PhysicsKit::ClothConstrainCoefficients*>(faded.data()),
            sizeof(ClothConstrainCoefficients));
    }

    void SkinnedCloth::SetSkinnedVertices(void* positions, void* normals, void* tangents, int stride)
    {
        SkinnedMeshRenderer* renderer = FindRenderer();
        if (renderer == nullptr || positions == nullptr || stride < int(sizeof(Vector3f)))
            return;
        Mesh* mesh = renderer->GetMesh();
        if (mesh == nullptr)
            return;
        // The remap has one entry per mesh vertex, so another mesh or vertex count makes it
        // useless. The count is tested again after Create, which may have failed.
        if (mesh != static_cast<Mesh*>(m_Mesh) || mesh->GetVertexCount() != m_VertexRemap.size())
        {
            Create();
            if (m_KitCloth == nullptr || mesh->GetVertexCount() != m_VertexRemap.size())
                return;
        }
        // Taken here on the main thread, because ReadBackSimulation runs on a worker and should
        // not touch the transform.
        QuaternionToMatrix(Inverse(renderer->GetRootTransform().GetRotation()), m_InverseRootRotation);
        const uint32_t count = uint32_t(m_VertexRemap.size());
        for (uint32_t i = 0; i < count; ++i)
        {
            // Where several mesh vertices share a particle, the last one written decides its
            // target. Entries beyond the particle array are skipped.
            const uint16_t s = m_VertexRemap[i];
            if (s >= m_Positions.size())
                continue;
            m_Positions[s] = LoadVector(positions, stride, i);
            if (normals != nullptr)
                m_Normals[s] = LoadVector(normals, stride, i);
        }
        if (m_KitCloth != nullptr)
        {
            // The first hand-over puts the particles themselves on the skinned pose, so they need
            // not travel there from wherever they were built or left. Later ones move only the
            // constraint targets.
            if (m_FirstUpdate)
            {
                m_FirstUpdate = false;
                m_KitCloth->setPositions(m_Positions.data(), sizeof(Vector3f));
            }
            m_KitCloth->setConstrainPositions(m_Positions.data(), sizeof(Vector3f));
            if (normals != nullptr)
                m_KitCloth->setConstrainNormals(m_Normals.data(), sizeof(Vector3f));
        }
        // Kept for ReadBackSimulation, so the caller's buffer must stay valid until that has run.
        m_SkinnedPositions = positions;
        m_SkinnedNormals = normals;
        m_SkinnedTangents = tangents;
        m_SkinnedStride = stride;
    }

    void SkinnedCloth::ReadBackSimulation()
    {
        if (m_SkinnedPositions == nullptr)
            return;
        // The rotation into the root's frame is done in place, once per particle, before the loop
        // over vertices; inside that loop a shared particle would be turned several times. It also
        // means each call needs freshly fetched results.
        const uint32_t simulated = std::min<uint32_t>(m_SimulatedVertexCount, uint32_t(m_Positions.size()));
        for (uint32_t i = 0; i < simulated; ++i)
        {
            m_Positions[i] = m_InverseRootRotation.MultiplyVector3(m_Positions[i]);
            m_Normals[i] = m_InverseRootRotation.MultiplyVector3(m_Normals[i]);
        }
        const uint32_t count = uint32_t(m_VertexRemap.size());
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint16_t s = m_VertexRemap[i];
            // Vertices without a simulated particle keep what the renderer skinned.
            if (s >= simulated)
                continue;
            StoreVector(m_SkinnedPositions, m_SkinnedStride, i, m_Positions[s]);
            if (m_SkinnedNormals != nullptr)
                StoreVector(m_SkinnedNormals, m_SkinnedStride, i, m_Normals[s]);
            // Tangents are not simulated: the skinned one is only rotated. Three floats are
            // written, so a handedness stored behind them is left alone.
            if (m_SkinnedTangents != nullptr)
                StoreVector(m_SkinnedTangents, m_SkinnedStride, i,
                    m_InverseRootRotation.MultiplyVector3(LoadVector(m_SkinnedTangents, m_SkinnedStride, i)));
        }
    }

    void SkinnedCloth::LateUpdate()
    {
        SkinnedMeshRenderer* renderer = FindRenderer();
        const float deltaTime = GetTimeManager().GetDeltaTime();
        if (m_KitCloth != nullptr && renderer != nullptr)
        {
            // Named locals fix the order of the three draws, which an argument list would leave
            // open. A draw of 0 adds the full random acceleration, 0.5 none and 1 subtracts it.
            const float hx = RandomValue();
            const float hy = RandomValue();
            const float hz = RandomValue();
            const Vector3f& e = m_ExternalAcceleration;
            const Vector3f& r = m_RandomAcceleration;
            const Vector3f random(e.x + r.x * (1 - 2 * hx), e.y + r.y * (1 - 2 * hy), e.z + r.z * (1 - 2 * hz));
            const Vector3f p = RootPosition(*renderer);
            // A frame without elapsed time gives zero velocity in place of a division by zero.
            const float k = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
            // Points against the root's motion, like the air it moves through: 0.15 along +x in
            // 0.05 s gives -3.
            const Vector3f v = (m_PreviousRootPosition - p) * k;
            m_PreviousRootPosition = p;
            // The first term grows with the square of the speed, the last with the change of
            // velocity. With the default scales, v = -3 after rest and 0.05 s frames, they are 0.5
            // * 3 * -3 = -4.5 and -(0 + 3) * 20 = -60; at a steady speed the last one vanishes.
            const Vector3f acceleration = v * (m_WorldVelocityScale * Magnitude(v)) + random -
                (m_PreviousRootVelocity - v) * (m_WorldAccelerationScale * k);
            m_PreviousRootVelocity = v;
            m_KitCloth->setExternalAcceleration(PhysicsKit::Vec3(acceleration.x, acceleration.y, acceleration.z));
        }
        if (m_BlendWeight == m_BlendTarget)
            return;
        // Zero time jumps to the target and avoids the division. Otherwise 0.05 s of a 0.1 s fade
        // moves the weight by 0.5, and the clamp stops it at the target.
        if (m_BlendTime == 0)
            m_BlendWeight = m_BlendTarget;
        else if (m_BlendWeight < m_BlendTarget)
            m_BlendWeight = std::min(m_BlendTarget, m_BlendWeight + deltaTime / m_BlendTime);
        else
            m_BlendWeight = std::max(m_BlendTarget, m_BlendWeight - deltaTime / m_BlendTime);
        ApplyCoefficients();
        // The target is tested too, so a fade-in still at 0 after a frame without elapsed time
        // does not disable the cloth.
        if (m_BlendWeight == 0 && m_BlendTarget == 0)
            SetEnabled(false);
    }

    void SkinnedCloth::SetEnabled(bool enabled)
    {
        // Enabling an enabled cloth must not restart its fade.
        if (enabled == GetEnabled())
            return;
        Super::SetEnabled(enabled);
        SkinnedMeshRenderer* renderer = FindRenderer();
        if (enabled)
        {
            // Each enabling fades in afresh, and the next hand-over places the particles on the
            // current pose.
            m_BlendWeight = 0;
            m_BlendTarget = 1;
            m_BlendTime = 0.1f;
            m_FirstUpdate = true;
            if (renderer != nullptr)
            {
                renderer->SetCloth(this);
                // Movement made while disabled must not count as one frame's velocity.
                m_PreviousRootPosition = RootPosition(*renderer);
            }
            m_PreviousRootVelocity = Vector3f(0, 0, 0);
        }
        else if (renderer != nullptr && renderer->GetCloth() == this)
            renderer->SetCloth(nullptr);
    }

    // SetEnabled goes first because it writes its own target and time, which are then replaced.
    // Fading out leaves the cloth enabled until LateUpdate brings the weight to 0. The time is for
    // the whole way from 0 to 1, so a fade from 0.5 takes half of it.
    void SkinnedCloth::SetEnabledFading(bool enabled, float interpolationTime)
    {
        if (enabled && !GetEnabled())
            SetEnabled(true);
        m_BlendTarget = enabled ? 1.0f : 0.0f;
        m_BlendTime = interpolationTime;
    }

    KESTO_IMPLEMENT_OBJECT_CLASS(SkinnedCloth)
}

using Kesto::SkinnedCloth;
KESTO_IMPLEMENT_CLASS_REGISTRATION(SkinnedCloth, nullptr, nullptr, nullptr)
