/*
 * Simulates a mesh as a kit cloth and prepares the result for drawing. SetupMeshData welds the
 * mesh into simulated arrays and adds separate render arrays where seams need them; FillClothDesc
 * then cooks those arrays and hands their addresses to the kit, so the setup has to come first.
 * The kit reports its vertex and index counts through pointers, and UpdateRenderMesh compares them
 * with the known counts to pick up vertices and triangles made by tearing. Setters store a value,
 * pass it to a living kit cloth and raise m_Changed, which FixedUpdate uses to wake the cloth.
 */
#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/MemoryStream.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // xorshift128, seeded as the successive words of 1812433253 * x + 1 from x = 1.
    struct ClothRandom
    {
        uint32_t x = 1, y = 0x6C078966u, z = 0x714ACB3Fu, w = 0xDBFFE6DCu;
        uint32_t Next()
        {
            const uint32_t t = x ^ (x << 11);
            x = y;
            y = z;
            z = w;
            w = w ^ (w >> 19) ^ t ^ (t >> 8);
            return w;
        }
    };
    // One sequence shared by all cloths, so what a cloth draws depends on how many draws came
    // before it.
    ClothRandom s_Random;

    const char* const kGreaterThanZero = "value must be greater than 0";
    const char* const kGreaterOrEqualZero = "value must be greater than or equal to 0";
    const char* const kAtMostOne = "value must be smaller than or equal to 1";

    // Logs and returns the nearest bound: 1.5 becomes 1 and -0.2 becomes 0. With zeroAllowed
    // false, 0 is reported as an error but still comes back as 0, so callers must test for a
    // positive value before giving it to the kit.
    float ClampUnit(float value, bool zeroAllowed)
    {
        if (zeroAllowed ? value < 0 : value <= 0)
        {
            ErrorString(zeroAllowed ? kGreaterOrEqualZero : kGreaterThanZero);
            return 0;
        }
        if (value > 1)
        {
            ErrorString(kAtMostOne);
            return 1;
        }
        return value;
    }

    PhysicsKit::Vec3 ToKit(const Vector3f& v) { return PhysicsKit::Vec3(v.x, v.y, v.z); }
}

namespace Kesto
{
    // The active pointers refer to arrays inside this same object, so a cloth must not be copied
    // or moved bytewise. They start on the simulated arrays, and SetupMeshData switches them when
    // render arrays are needed.
    Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode), m_BendingStiffness(0), m_StretchingStiffness(1), m_Damping(0), m_Thickness(0.2f), m_UseGravity(true),
          m_SelfCollision(false), m_ExternalAcceleration(0, 0, 0), m_RandomAcceleration(0, 0, 0), m_KitCloth(nullptr),
          m_KitScene(nullptr), m_SuspendCount(0), m_PausedByComponent(false), m_Changed(false), m_SimulatedVertexCount(0),
          m_KitVertexCount(0), m_RenderVertexCount(0), m_SimulatedIndexCount(0), m_KitIndexCount(0), m_RenderIndexCount(0),
          m_Positions(kMemPhysics), m_Normals(kMemPhysics), m_RenderPositions(kMemPhysics), m_RenderNormals(kMemPhysics),
          m_ActivePositions(&m_Positions), m_ActiveNormals(&m_Normals), m_Indices(kMemPhysics), m_RenderIndices(kMemPhysics),
          m_ActiveIndices(&m_Indices), m_Tangents(kMemPhysics), m_UV(kMemPhysics), m_UV2(kMemPhysics), m_Colors(kMemPhysics),
          m_ParentCount(0), m_Parents(kMemPhysics), m_VertexRemap(kMemPhysics), m_UpdateNode(this)
    {
    }

    Cloth::~Cloth()
    {
        // The kit cloth holds this object as userData, so it is released before the members go.
        // The update node then leaves its list, which would otherwise point at a destroyed cloth.
        Cleanup();
        m_UpdateNode.RemoveFromList();
    }

    float Cloth::RandomValue()
    {
        // Keeps 23 bits, which a float holds exactly, and scales them to 0 through 1 with both
        // ends possible: 0 gives 0 and 0x7FFFFF rounds to 1.
        return float(s_Random.Next() & 0x7FFFFFu) * 1.1920930e-07f;
    }

    // Puts back the starting seeds, so the same sequence begins again for all cloths.
    void Cloth::ResetRandom() { s_Random = ClothRandom(); }

    Vector3f Cloth::DrawAcceleration() const
    {
        // Drawn in separate statements to fix the order x, y, z; C++ leaves the order of
        // evaluation of function arguments open.
        const float hx = RandomValue();
        const float hy = RandomValue();
        const float hz = RandomValue();
        const Vector3f& e = m_ExternalAcceleration;
        const Vector3f& r = m_RandomAcceleration;
        // Per axis this is e + r * (1 - 2h), spread evenly around the external acceleration. With
        // e = 2 and r = 4, h = 0 gives 6, h = 0.25 gives 4, h = 0.5 gives 2 and h = 1 gives -2.
        return Vector3f(e.x + r.x * (1 - hx) - r.x * hx, e.y + r.y * (1 - hy) - r.y * hy, e.z + r.z * (1 - hz) - r.z * hz);
    }

    void Cloth::Reset()
    {
        Super::Reset();
        // Writes the fields directly, without the setters, so a living kit cloth keeps its old
        // values until ApplyToKit runs.
        m_BendingStiffness = 0;
        m_StretchingStiffness = 1;
        m_Damping = 0;
        m_Thickness = 0.2f;
        m_UseGravity = true;
        m_SelfCollision = false;
        m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0, 0, 0);
    }

    void Cloth::SetKitFlag(uint32_t flag, bool on)
    {
        if (m_KitCloth == nullptr)
            return;
        // Reads the flags back first so that only the given bit changes.
        const uint32_t flags = m_KitCloth->getFlags();
        m_KitCloth->setFlags(on ? (flags | flag) : (flags & ~flag));
    }

    void Cloth::SetBendingStiffness(float value)
    {
        // The value is clamped before the comparison, so m_Changed reflects what is really stored:
        // setting 3 while the field is already 1 logs an error but wakes nothing.
        value = ClampUnit(value, true);
        if (value != m_BendingStiffness)
            m_Changed = true;
        m_BendingStiffness = value;
        if (m_KitCloth == nullptr)
            return;
        // Zero is expressed by clearing the flag and not by sending a stiffness of 0. The
        // stiffness goes in before the flag, so bending is not switched on with an outdated
        // number.
        if (value > 0)
            m_KitCloth->setBendingStiffness(value);
        SetKitFlag(PhysicsKit::kClothBending, value > 0);
    }

    void Cloth::SetStretchingStiffness(float value)
    {
        // Zero is out of range here, unlike for bending and damping, so 0 or less is logged and
        // stored as 0.
        value = ClampUnit(value, false);
        if (value != m_StretchingStiffness)
            m_Changed = true;
        m_StretchingStiffness = value;
        // The kit takes no stiffness of 0: it keeps its last one.
        if (m_KitCloth != nullptr && value > 0)
            m_KitCloth->setStretchingStiffness(value);
    }

    void Cloth::SetDamping(float value)
    {
        value = ClampUnit(value, true);
        if (value != m_Damping)
            m_Changed = true;
        m_Damping = value;
        if (m_KitCloth == nullptr)
            return;
        // Same scheme as bending: a positive value is sent and the flag set, while 0 only clears
        // the flag.
        if (value > 0)
            m_KitCloth->setDampingCoefficient(value);
        SetKitFlag(PhysicsKit::kClothDamping, value > 0);
    }

    void Cloth::SetThickness(float value)
    {
        // Thickness has no upper bound. A value of 0 or less is logged and stored as 0, and the
        // kit then keeps its former thickness.
        if (value <= 0)
        {
            ErrorString(kGreaterThanZero);
            value = 0;
        }
        if (value != m_Thickness)
            m_Changed = true;
        m_Thickness = value;
        if (m_KitCloth != nullptr && value > 0)
        {
            m_KitCloth->setThickness(value);
            // The self-collision distance follows the thickness, as it does in FillClothDesc.
            m_KitCloth->setSelfCollisionThickness(value);
        }
    }

    void Cloth::SetUseGravity(bool value)
    {
        if (value != m_UseGravity)
            m_Changed = true;
        m_UseGravity = value;
        SetKitFlag(PhysicsKit::kClothGravity, value);
    }

    void Cloth::SetSelfCollision(bool value)
    {
        if (value != m_SelfCollision)
            m_Changed = true;
        m_SelfCollision = value;
        SetKitFlag(PhysicsKit::kClothSelfCollision, value);
    }

    void Cloth::SetExternalAcceleration(const Vector3f& value)
    {
        if (!(value == m_ExternalAcceleration))
            m_Changed = true;
        // Not sent from here: FixedUpdate combines it with the random part and sends the sum on
        // each step.
        m_ExternalAcceleration = value;
    }

    void Cloth::SetRandomAcceleration(const Vector3f& value)
    {
        if (!(value == m_RandomAcceleration))
            m_Changed = true;
        m_RandomAcceleration = value;
    }

    void Cloth::FixedUpdate()
    {
        if (m_KitCloth != nullptr)
        {
            // Sent on each step, changed or not, because the random part is drawn anew; each call
            // uses up three values of the shared sequence.
            m_KitCloth->setExternalAcceleration(ToKit(DrawAcceleration()));
            // A sleeping cloth would not show a new setting, so a change wakes it. A cloth paused
            // by PauseSimulation is left asleep, and ResumeSimulation does the waking later.
            if (m_Changed && !m_PausedByComponent)
                m_KitCloth->wakeUp(kWakeCounter);
        }
        // Cleared even when there is no kit cloth, since FillClothDesc reads the fields directly
        // for a new one.
        m_Changed = false;
    }

    void Cloth::PauseSimulation()
    {
        // A cloth already at rest is not marked as paused, so ResumeSimulation will not wake a
        // cloth that fell asleep by itself.
        if (m_KitCloth == nullptr || m_KitCloth->isSleeping())
            return;
        m_PausedByComponent = true;
        m_KitCloth->putToSleep();
    }

    void Cloth::ResumeSimulation()
    {
        if (!m_PausedByComponent)
            return;
        // Cleared before the wake, so FixedUpdate may again wake the cloth on later changes.
        m_PausedByComponent = false;
        if (m_KitCloth != nullptr)
            m_KitCloth->wakeUp(kWakeCounter);
    }

    // Runs the stored fields back through their own setters, which clamps loaded values and sends
    // them to the kit. Equal values leave m_Changed alone, but a loaded damping of 1.5 becomes 1
    // and raises it.
    void Cloth::ApplyToKit()
    {
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetExternalAcceleration(m_ExternalAcceleration);
        SetRandomAcceleration(m_RandomAcceleration);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }

    // Brings the kit in line with freshly loaded fields. An inactive object loses its kit cloth,
    // an active one with a cloth is flagged to be woken, and an active one without a cloth gets
    // one through Create.
    void Cloth::AwakeAfterLoad(int mode)
    {
        if (m_KitCloth != nullptr)
            ApplyToKit();
        Super::AwakeAfterLoad(mode);
        if (!IsActive())
            Cleanup();
        else if (m_KitCloth != nullptr)
            m_Changed = true;
        else
            Create();
        // The count starts over on each load, before the disabled state is applied, so repeated
        // loads do not build on an earlier count.
        m_SuspendCount = 0;
        if (!GetEnabled())
            SetSuspended(true);
    }

    void Cloth::SetEnabled(bool enabled)
    {
        // An unchanged state returns early, so each real switch leads to exactly one SetSuspended
        // call.
        if (enabled == GetEnabled())
            return;
        Super::SetEnabled(enabled);
        SetSuspended(!enabled);
    }

    void Cloth::Deactivate(int mode)
    {
        // The base class is deactivated before the kit cloth is released; AwakeAfterLoad creates a
        // new one when the object is active again.
        Super::Deactivate(mode);
        Cleanup();
    }

    void Cloth::AddToManager()
    {
        GetFixedBehaviourManager().AddBehaviour(m_UpdateNode, -1);
    }

    void Cloth::RemoveFromManager()
    {
        BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
    }

    void Cloth::Cleanup()
    {
        if (m_KitCloth != nullptr)
        {
            PhysicsKit::ClothMesh* mesh = m_KitCloth->getClothMesh();
            // A scene the physics module already let go took its cloths along.
            if (IsLivePhysicsScene(m_KitScene))
            {
                // The cloth goes first because it uses the mesh. The mesh pointer was fetched
                // beforehand, as a released cloth can no longer be asked for it.
                m_KitScene->releaseCloth(*m_KitCloth);
                if (mesh != nullptr && GetPhysicsSDK() != nullptr)
                    GetPhysicsSDK()->releaseClothMesh(*mesh);
            }
            m_KitCloth = nullptr;
            m_KitScene = nullptr;
            m_PausedByComponent = false;
        }
        // The counts are cleared even without a kit cloth, so nothing is reported as drawable. The
        // arrays keep their storage for the next setup.
        m_SimulatedVertexCount = m_KitVertexCount = 0;
        m_RenderVertexCount = 0;
        m_SimulatedIndexCount = m_KitIndexCount = m_RenderIndexCount = 0;
    }

    // Fills the arrays that the kit and the renderer work on, and returns false without a mesh or
    // when extraction fails. With toWorld the result is moved to world space. With keepVertexOrder
    // the seam search and the uv, colour and tangent copies are left out and the remap is kept. A
    // copies value of 2 or more reserves room for vertices and triangles added by tearing.
    bool Cloth::SetupMeshData(bool toWorld, bool keepVertexOrder, int copies)
    {
        Mesh* mesh = m_Mesh;
        if (mesh == nullptr)
            return false;
        // m_VertexRemap gives the simulated vertex for each mesh vertex; several mesh vertices
        // share one when they were welded.
        if (!CollisionMeshData::ExtractCollisionData(*mesh, m_Positions, m_Indices, m_VertexRemap))
            return false;
        m_SimulatedVertexCount = uint32_t(m_Positions.size());
        m_SimulatedIndexCount = uint32_t(m_Indices.size());
        const uint32_t meshVertices = mesh->GetVertexCount();
        const VertexData& vertexData = mesh->GetVertexData();
        const bool hasUV = vertexData.HasChannel(kShaderChannelTexCoord0);
        const bool hasUV2 = vertexData.HasChannel(kShaderChannelTexCoord1);
        const bool hasColors = vertexData.HasChannel(kShaderChannelColor);
        const bool hasNormals = vertexData.HasChannel(kShaderChannelNormal);
        const bool hasTangents = vertexData.HasChannel(kShaderChannelTangent);

        // Seams: a welded vertex whose copies differ in uv, uv2 or colour.
        dynamic_array<Vector2f> uv(kMemTempAlloc), uv2(kMemTempAlloc);
        dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
        if (hasUV)
        {
            uv.resize_uninitialized(meshVertices);
            mesh->GetUv(0, uv.data());
        }
        if (hasUV2)
        {
            uv2.resize_uninitialized(meshVertices);
            mesh->GetUv(1, uv2.data());
        }
        if (hasColors)
        {
            colors.resize_uninitialized(meshVertices);
            mesh->GetColors32(colors.data());
        }
        bool seams = false;
        if (!keepVertexOrder)
        {
            for (uint32_t i = m_SimulatedVertexCount; i < m_VertexRemap.size() && !seams; ++i)
            {
                const uint32_t j = m_VertexRemap[i];
                seams = (hasUV && !(uv[i] == uv[j])) || (hasUV2 && !(uv2[i] == uv2[j])) || (hasColors && !(colors[i] == colors[j]));
            }
            // An empty remap is the sign for UpdateRenderMesh that simulated and render numbering
            // are the same.
            if (!seams)
                m_VertexRemap.clear();
        }
        const uint32_t copiesCount = uint32_t(std::max(1, copies));
        // Tearing adds vertices in place, so the spare room must exist up front: 100 simulated
        // vertices with copies = 2 give 200 entries, of which the first 100 are in use. Values of
        // copies below 1 count as 1.
        const uint32_t capacity = std::max(std::max(m_SimulatedVertexCount, m_KitVertexCount), copiesCount * m_SimulatedVertexCount);
        m_Positions.resize_initialized(capacity, Vector3f(0, 0, 0));
        m_Normals.resize_initialized(capacity, Vector3f(0, 0, 0));
        m_Indices.resize_initialized(std::max(m_SimulatedIndexCount, copiesCount * m_SimulatedIndexCount), 0);
        if (copies < 2)
            m_Parents.clear();
        else
        {
            // Parents are kept only when copies asks for spare room. An empty array makes
            // SetMeshDataBuffers leave out the parent buffer.
            m_Parents.clear();
            m_Parents.resize_initialized(capacity, 0);
        }

        const bool separate = seams && !keepVertexOrder;
        if (!separate)
        {
            // With no separate render mesh the kit's arrays are drawn directly, and both pairs of
            // counts start equal.
            m_RenderPositions.clear();
            m_RenderNormals.clear();
            m_RenderIndices.clear();
            m_ActivePositions = &m_Positions;
            m_ActiveNormals = &m_Normals;
            m_ActiveIndices = &m_Indices;
            m_RenderVertexCount = int(m_SimulatedVertexCount);
            m_RenderIndexCount = m_SimulatedIndexCount;
        }
        else
        {
            Mesh::TemporaryIndexContainer triangles(kMemTempAlloc);
            mesh->GetTriangles(triangles);
            // The original mesh triangles come first, in mesh numbering, followed by room for torn
            // ones. With 300 mesh indices, 300 simulated ones and copies = 2 there are 600
            // entries, 300 of them counted as used.
            m_RenderIndices.resize_initialized(triangles.size() + (copiesCount - 1) * m_SimulatedIndexCount, 0);
            for (size_t i = 0; i < triangles.size(); ++i)
                m_RenderIndices[i] = uint16_t(triangles[i]);
            m_RenderIndexCount = uint32_t(triangles.size());
            // Positions and normals start as zero; UpdateRenderMesh has to run before they hold
            // anything to draw.
            m_RenderPositions.resize_initialized(meshVertices + (copiesCount - 1) * m_SimulatedVertexCount, Vector3f(0, 0, 0));
            m_RenderNormals.resize_initialized(meshVertices + (copiesCount - 1) * m_SimulatedVertexCount, Vector3f(0, 0, 0));
            m_RenderVertexCount = int(meshVertices);
            m_ActivePositions = &m_RenderPositions;
            m_ActiveNormals = &m_RenderNormals;
            m_ActiveIndices = &m_RenderIndices;
        }

        if (hasNormals)
        {
            StrideIterator<Vector3f> normal = vertexData.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
            if (separate || keepVertexOrder)
            {
                // Welded vertices write to the same slot and the last one wins, with no averaging:
                // for a remap of 0, 1, 0 simulated vertex 0 takes the normal of mesh vertex 2.
                for (uint32_t i = 0; i < m_VertexRemap.size(); ++i)
                    m_Normals[m_VertexRemap[i]] = normal[i];
            }
            else
                for (uint32_t i = 0; i < m_SimulatedVertexCount && i < meshVertices; ++i)
                    m_Normals[i] = normal[i];
        }
        else
        {
            WarningString("Cloth simulation requires normals!");
            // Zeroes the whole array, spare room included, so that no normals of an earlier mesh
            // stay behind.
            for (Vector3f& n : m_Normals)
                n = Vector3f(0, 0, 0);
        }

        if (!keepVertexOrder)
        {
            // These arrays use render numbering, so only as many entries are copied as are drawn
            // at first: all mesh vertices with a separate render mesh, otherwise the simulated
            // count.
            const uint32_t count = std::min<uint32_t>(uint32_t(m_RenderVertexCount), meshVertices);
            // A missing channel leaves its array empty, and UpdateRenderMesh skips empty arrays
            // when it copies attributes. A present one gets spare room filled with zero, or white
            // for colours, until torn vertices copy their parent's value.
            auto fill = [&](auto& out, const auto& source, bool has, auto zero) {
                out.clear();
                if (!has)
                    return;
                out.resize_initialized(capacity + (separate ? meshVertices : 0), zero);
                for (uint32_t i = 0; i < count; ++i)
                    out[i] = source[i];
            };
            fill(m_UV, uv, hasUV, Vector2f(0, 0));
            fill(m_UV2, uv2, hasUV2, Vector2f(0, 0));
            fill(m_Colors, colors, hasColors, ColorRGBA32(255, 255, 255, 255));
            m_Tangents.clear();
            if (hasTangents)
            {
                m_Tangents.resize_initialized(capacity + (separate ? meshVertices : 0), Vector4f(0, 0, 0, 0));
                StrideIterator<Vector4f> tangent = vertexData.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
                for (uint32_t i = 0; i < count; ++i)
                    m_Tangents[i] = tangent[i];
            }
        }

        if (toWorld)
        {
            Transform* transform = ComponentTransform(*this);
            if (transform != nullptr)
            {
                const Matrix4x4f world = transform->GetLocalToWorldMatrix();
                for (uint32_t i = 0; i < m_SimulatedVertexCount; ++i)
                    m_Positions[i] = world.MultiplyPoint3(m_Positions[i]);
                // Directions use the matrix without scale, so scaling the object does not stretch
                // or skew its normals.
                const Matrix4x4f rotation = transform->GetLocalToWorldMatrixNoScale();
                if (hasNormals)
                    for (uint32_t i = 0; i < m_SimulatedVertexCount; ++i)
                        m_Normals[i] = rotation.MultiplyVector3(m_Normals[i]);
                for (Vector4f& t : m_Tangents)
                {
                    Vector3f v = rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
                    const float length = Magnitude(v);
                    // Tangents in the unused spare entries are zero, and the length test keeps
                    // them so instead of dividing by 0. The w component is carried over unrotated,
                    // since it is a sign and not part of the direction.
                    v = length > 1e-05f ? v / length : Vector3f(0, 0, 0);
                    t = Vector4f(v.x, v.y, v.z, t.w);
                }
            }
            // The kit writes its own count here later. Starting at the simulated count means
            // UpdateRenderMesh sees no added vertices until tearing makes some.
            m_KitVertexCount = m_SimulatedVertexCount;
        }
        return true;
    }

    // Gives the kit the arrays' addresses along with their full size as the maximum, and pointers
    // to the members where it reports the counts in use. Resizing one of these arrays afterwards
    // can move its storage and leave the kit with an old address.
    void Cloth::SetMeshDataBuffers(PhysicsKit::MeshData& data)
    {
        data.verticesPosBegin = m_Positions.data();
        data.verticesPosByteStride = sizeof(Vector3f);
        data.verticesNormalBegin = m_Normals.empty() ? nullptr : m_Normals.data();
        data.verticesNormalByteStride = sizeof(Vector3f);
        data.maxVertices = uint32_t(m_Positions.size());
        data.numVerticesPtr = &m_KitVertexCount;
        data.indicesBegin = m_Indices.data();
        data.indicesByteStride = sizeof(uint16_t);
        data.maxIndices = uint32_t(m_Indices.size());
        data.numIndicesPtr = &m_KitIndexCount;
        data.flags = PhysicsKit::kMeshData16BitIndices;
        if (!m_Parents.empty())
        {
            data.parentIndicesBegin = m_Parents.data();
            data.parentIndicesByteStride = sizeof(uint16_t);
            data.maxParentIndices = uint32_t(m_Parents.size());
            data.numParentIndicesPtr = &m_ParentCount;
        }
    }

    // Uses the simulated counts and not the array sizes, since the arrays may hold spare entries.
    // 36 indices make 12 triangles of three 16-bit indices each. A missing SDK or a failed cook
    // logs an error and returns null.
    PhysicsKit::ClothMesh* Cloth::CookClothMesh(bool tearable)
    {
        PhysicsKit::ClothMeshDesc desc;
        desc.numVertices = m_SimulatedVertexCount;
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = m_Positions.data();
        desc.numTriangles = m_SimulatedIndexCount / 3;
        desc.triangleStrideBytes = 3 * sizeof(uint16_t);
        desc.triangles = m_Indices.data();
        desc.flags = PhysicsKit::kClothMesh16BitIndices | (tearable ? PhysicsKit::kClothMeshTearable : 0);
        MemoryStream stream(nullptr, 0);
        PhysicsKit::PhysicsSDK* sdk = GetPhysicsSDK();
        if (sdk == nullptr || !PhysicsKit::CookClothMesh(desc, stream))
        {
            ErrorString("Failed cooking cloth");
            return nullptr;
        }
        return sdk->createClothMesh(stream);
    }

    // Needs the arrays from SetupMeshData. Failed cooking shows up as a null desc.clothMesh, which
    // the caller has to check for.
    void Cloth::FillClothDesc(PhysicsKit::ClothDesc& desc, bool tearable)
    {
        SetMeshDataBuffers(desc.meshData);
        Kesto::GameObject* go = GetGameObjectPtr();
        desc.collisionGroup = uint16_t(go != nullptr ? go->GetLayer() : 0);
        desc.clothMesh = CookClothMesh(tearable);
        desc.bendingStiffness = m_BendingStiffness;
        // A stretching stiffness of 0 is not accepted by the kit, so the descriptor's own default
        // stays; thickness is handled the same way.
        desc.stretchingStiffness = m_StretchingStiffness > 0 ? m_StretchingStiffness : desc.stretchingStiffness;
        desc.dampingCoefficient = m_Damping;
        if (m_Thickness > 0)
            desc.thickness = desc.selfCollisionThickness = m_Thickness;
        desc.userData = this;
        // The four switches are cleared first, so the descriptor's defaults cannot turn on
        // something the fields have off. Bending and damping are on only for positive values,
        // matching their setters.
        uint32_t flags = desc.flags & ~(PhysicsKit::kClothBending | PhysicsKit::kClothDamping | PhysicsKit::kClothGravity |
            PhysicsKit::kClothSelfCollision);
        if (m_BendingStiffness > 0)
            flags |= PhysicsKit::kClothBending;
        if (m_Damping > 0)
            flags |= PhysicsKit::kClothDamping;
        if (m_UseGravity)
            flags |= PhysicsKit::kClothGravity;
        if (m_SelfCollision)
            flags |= PhysicsKit::kClothSelfCollision;
        desc.flags = flags;
    }

    // Each array is given with its full size, spare room included, so drawing has to go by
    // vertexCount and indexCount. The pointers hold only until the next setup resizes the arrays.
    ClothRenderMesh Cloth::GetRenderMesh() const
    {
        ClothRenderMesh mesh;
        mesh.positions = { m_ActivePositions->data(), m_ActivePositions->size() };
        mesh.normals = { m_ActiveNormals->data(), m_ActiveNormals->size() };
        mesh.indices = { m_ActiveIndices->data(), m_ActiveIndices->size() };
        mesh.uv = { m_UV.data(), m_UV.size() };
        mesh.uv2 = { m_UV2.data(), m_UV2.size() };
        mesh.colors = { m_Colors.data(), m_Colors.size() };
        mesh.tangents = { m_Tangents.data(), m_Tangents.size() };
        mesh.vertexCount = m_RenderVertexCount;
        mesh.indexCount = m_RenderIndexCount;
        mesh.steppedVertexCount = m_KitVertexCount;
        return mesh;
    }

    // Brings the render data up to date with what the kit wrote. New vertices get a render slot
    // and their parent's attributes, then positions and normals are copied by the remap, then new
    // triangles are translated to render numbering. Without a remap the kit's arrays are drawn
    // directly, so only attributes and counts need work.
    void Cloth::UpdateRenderMesh()
    {
        const bool remapped = !m_VertexRemap.empty();
        if (m_KitVertexCount > m_SimulatedVertexCount)
        {
            const uint32_t n = m_KitVertexCount - m_SimulatedVertexCount;
            // Taken before the loop because push_back lengthens the remap. With 100 simulated
            // vertices, 120 remap entries and a kit count of 103, simulated vertices 100 to 102
            // become render vertices 120 to 122.
            const uint32_t first = remapped ? uint32_t(m_VertexRemap.size()) : m_SimulatedVertexCount;
            for (uint32_t k = 0; k < n; ++k)
            {
                const uint32_t simulated = m_SimulatedVertexCount + k;
                if (remapped)
                    m_VertexRemap.push_back(uint16_t(simulated));
                // The parent in render numbering: the first mesh vertex of a welded parent.
                uint32_t parent = simulated < m_Parents.size() ? m_Parents[simulated] : simulated;
                if (remapped)
                {
                    uint32_t render = parent;
                    for (uint32_t i = 0; i < m_VertexRemap.size(); ++i)
                        if (m_VertexRemap[i] == parent)
                        {
                            render = i;
                            break;
                        }
                    parent = render;
                }
                const uint32_t to = first + k;
                auto copy = [&](auto& array) {
                    // The source must lie before the target, so a parent added earlier in this
                    // loop already has its attributes. A vertex with no recorded parent counts as
                    // its own and is not copied.
                    if (!array.empty() && to < array.size() && parent < array.size() && parent < to)
                        array[to] = array[parent];
                };
                copy(m_UV);
                copy(m_UV2);
                copy(m_Colors);
                copy(m_Tangents);
            }
            // Moves the known count up, so the next call handles only vertices added after this
            // one.
            m_SimulatedVertexCount = m_KitVertexCount;
            m_RenderVertexCount += int(n);
        }
        if (remapped)
        {
            // Limited by the shortest of the three arrays; when SetupMeshData made no render
            // arrays this is 0 and nothing is copied.
            const size_t count = std::min(m_VertexRemap.size(), std::min(m_RenderPositions.size(), m_RenderNormals.size()));
            for (size_t i = 0; i < count; ++i)
            {
                const uint16_t s = m_VertexRemap[i];
                if (s < m_Positions.size())
                {
                    m_RenderPositions[i] = m_Positions[s];
                    m_RenderNormals[i] = m_Normals[s];
                }
            }
            // Triangles made by tearing: their simulated vertices in render numbering (the
            // first render vertex of each simulated one).
            if (m_KitIndexCount > m_SimulatedIndexCount)
            {
                dynamic_array<uint16_t> firstRender(kMemTempAlloc);
                firstRender.resize_initialized(m_SimulatedVertexCount, 0xFFFF);
                // Runs backwards so that the lowest render index is written last and stays. For a
                // remap of 0, 1, 0, simulated vertex 0 ends up with render vertex 0 and not 2.
                for (size_t i = m_VertexRemap.size(); i-- > 0;)
                    if (m_VertexRemap[i] < firstRender.size())
                        firstRender[m_VertexRemap[i]] = uint16_t(i);
                const uint32_t end = std::min<uint32_t>(m_KitIndexCount, uint32_t(m_Indices.size()));
                // Works in whole triangles from the first index not seen before; an incomplete one
                // at the end is ignored.
                for (uint32_t i = m_SimulatedIndexCount; i + 3 <= end; i += 3)
                {
                    // The render array has a fixed size, so adding stops once a whole triangle no
                    // longer fits.
                    if (m_RenderIndexCount + 3 > m_RenderIndices.size())
                        break;
                    bool valid = true;
                    uint16_t corners[3];
                    for (int c = 0; c < 3; ++c)
                    {
                        const uint16_t s = m_Indices[i + c];
                        corners[c] = s < firstRender.size() ? firstRender[s] : 0xFFFF;
                        valid = valid && corners[c] != 0xFFFF;
                    }
                    // A corner without a render vertex, marked 0xFFFF, drops the entire triangle,
                    // which keeps the list in groups of three.
                    if (!valid)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        m_RenderIndices[m_RenderIndexCount++] = corners[c];
                }
            }
            // Counts skipped triangles as seen too, so they are not tried again; std::max keeps
            // the count from falling if the kit reports fewer.
            m_SimulatedIndexCount = std::max(m_SimulatedIndexCount, m_KitIndexCount);
        }
        else if (m_KitIndexCount > m_SimulatedIndexCount)
        {
            // Both numberings share one index array here, so the new triangles are already in
            // place and only the counts move.
            m_SimulatedIndexCount = m_KitIndexCount;
            m_RenderIndexCount = m_KitIndexCount;
        }
    }

    KESTO_IMPLEMENT_OBJECT_CLASS(Cloth)
}

using Kesto::Cloth;
KESTO_IMPLEMENT_CLASS_REGISTRATION(Cloth, nullptr, nullptr, nullptr)
