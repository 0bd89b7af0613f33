/*
 * Places newly emitted particles on a mesh. InitParticles prepares the emitter's matrices, checks
 * the mesh and copies its vertices once per call, then places each new particle on the next vertex
 * in turn, on a random vertex, or at a random point of a random triangle. The triangle and strip
 * paths pick a point and finish in InitParticleAtVertex, as the vertex paths do directly. All
 * paths draw from one shared random generator, so adding, removing or reordering draws changes the
 * particles that follow.
 */
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"

#include <cmath>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"

namespace
{
    enum { kTopologyTriangles = 0, kTopologyStrip = 1 };

    // True when two corners share an index, so the triangle has no area. It looks back from its
    // last index, so k must be at least 2.
    bool IsDegenerate(const uint16_t* indices, int k)
    {
        const uint16_t a = indices[k - 2], b = indices[k - 1], c = indices[k];
        return a == b || b == c || a == c;
    }

    // Draws weights that sum to 1, for a point spread evenly over a triangle. Pairs beyond the
    // diagonal are folded back inside: 0.7 and 0.6 sum to 1.3, so they become 0.3 and 0.4, and c
    // is 0.3. Without the fold c would be negative and the point would lie outside.
    void Barycentric(Rand& rand, float& a, float& b, float& c)
    {
        a = rand.GetFloat();
        b = rand.GetFloat();
        if (a + b > 1.0f)
        {
            a = 1.0f - a;
            b = 1.0f - b;
        }
        c = 1.0f - a - b;
    }
}

MeshParticleEmitter::MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_InterpolateTriangles(false), m_Systematic(false), m_MinNormalVelocity(0.0f), m_MaxNormalVelocity(0.0f),
      m_VertexCursor(0)
{
}

// Restores the settings only; the mesh reference and the vertex cursor keep their values.
void MeshParticleEmitter::Reset()
{
    Super::Reset();
    m_InterpolateTriangles = false;
    m_Systematic = false;
    m_MinNormalVelocity = 0.0f;
    m_MaxNormalVelocity = 0.0f;
}

// Shared last step of every placement. Pass energyDrawn as true when the caller has already drawn
// the energy, or it would be drawn a second time and the random sequence would shift. The mesh
// offset is added to the position, so it has to follow InitParticlePathPoint.
void MeshParticleEmitter::InitParticleAtVertex(LegacyParticle& p, const Surface& surface, const Vector3f& point, const Vector3f* normal,
    const Vector3f& velocity, const Matrix3x3f& rotation, float dt, bool energyDrawn)
{
    Rand& rand = GetLegacyRandomGenerator(kMeshParticleEmitterRandom);
    if (!energyDrawn)
        InitParticleEnergy(rand, p, dt);
    InitParticlePathPoint(rand, p, velocity, dt);
    p.position += rotation.MultiplyVector3(surface.scale.MultiplyPoint3(point));
    Vector3f n = normal != nullptr ? surface.normalMatrix.MultiplyVector3(*normal) : Vector3f::zero;
    const float n2 = Dot(n, n);
    // A missing normal or a zeroed normal matrix gives length 0. Skipping the division then keeps
    // NaN out of the velocity, and the particle simply gets no push along the normal.
    if (n2 != 0.0f)
        n = n / std::sqrt(n2);
    p.velocity = velocity + n * RangedRandom(rand, m_MinNormalVelocity, m_MaxNormalVelocity);
    InitParticleRandomVelocity(rand, p, rotation);
    InitParticleSpin(rand, p);
    InitParticleLook(rand, p);
}

// Needs triangleCount of at least 1. The energy is drawn before the triangle and the weights,
// hence the true passed on at the end.
void MeshParticleEmitter::InitParticleOnTriangles(LegacyParticle& p, const Surface& surface, const uint16_t* indices, int triangleCount,
    const Vector3f& velocity, const Matrix3x3f& rotation, float dt)
{
    Rand& rand = GetLegacyRandomGenerator(kMeshParticleEmitterRandom);
    InitParticleEnergy(rand, p, dt);
    const uint32_t t = RandomIndex(rand, uint32_t(triangleCount));
    // Each triangle owns three consecutive indices: t = 2 reads entries 6, 7 and 8.
    const uint16_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
    float a, b, c;
    Barycentric(rand, a, b, c);
    const Vector3f point = surface.positions[i0] * a + surface.positions[i1] * b + surface.positions[i2] * c;
    Vector3f normal;
    // The blended normal is generally not of unit length; InitParticleAtVertex normalizes it after
    // the transform.
    if (surface.normals != nullptr)
        normal = surface.normals[i0] * a + surface.normals[i1] * b + surface.normals[i2] * c;
    InitParticleAtVertex(p, surface, point, surface.normals != nullptr ? &normal : nullptr, velocity, rotation, dt, true);
}

// Needs indexCount of at least 3. A strip of 5 indices holds 3 triangles, named here by their last
// index k = 2, 3 or 4. Winding plays no part, because only a point and the stored normals are
// blended.
bool MeshParticleEmitter::InitParticleOnStrip(LegacyParticle& p, const Surface& surface, const uint16_t* indices, int indexCount,
    const Vector3f& velocity, const Matrix3x3f& rotation, float dt)
{
    Rand& rand = GetLegacyRandomGenerator(kMeshParticleEmitterRandom);
    InitParticleEnergy(rand, p, dt);
    const uint32_t triangles = uint32_t(indexCount - 2);
    int k = 2 + int(RandomIndex(rand, triangles));
    if (IsDegenerate(indices, k))
    {
        // A second draw, then the next usable triangle from there; the strip's triangles are
        // each tried at most once more, so a strip of degenerate triangles ends the search.
        k = 2 + int(RandomIndex(rand, triangles));
        int tried = 0;
        while (tried < int(triangles) && IsDegenerate(indices, k))
        {
            ++tried;
            k = k + 1 < indexCount ? k + 1 : 2;
        }
        if (tried == int(triangles))
        {
            // The energy was already written above, so the particle is cleared again to leave no
            // half-initialized one behind.
            p = LegacyParticle{};
            return false;
        }
    }
    float a, b, c;
    Barycentric(rand, a, b, c);
    const uint16_t i0 = indices[k - 2], i1 = indices[k - 1], i2 = indices[k];
    const Vector3f point = surface.positions[i0] * a + surface.positions[i1] * b + surface.positions[i2] * c;
    Vector3f normal;
    if (surface.normals != nullptr)
        normal = surface.normals[i0] * a + surface.normals[i1] * b + surface.normals[i2] * c;
    InitParticleAtVertex(p, surface, point, surface.normals != nullptr ? &normal : nullptr, velocity, rotation, dt, true);
    return true;
}

void MeshParticleEmitter::InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, int firstNew)
{
    const float dt = FrameDeltaTime();
    // A negative firstNew counts as 0, so the conversion to an unsigned index cannot wrap to a
    // huge value.
    const size_t first = size_t(std::max(firstNew, 0));
    Rand& rand = GetLegacyRandomGenerator(kMeshParticleEmitterRandom);

    Surface surface;
    Kesto::GameObject* go = GetGameObjectPtr();
    if (Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr)
    {
        // The world matrix with the world rotation taken out and no translation: scale and skew.
        Matrix3x3f inverseRotation;
        QuaternionToMatrix(transform->GetRotation(), inverseRotation);
        // The transpose of a pure rotation is its inverse.
        inverseRotation.Transpose();
        Matrix3x3f scale = inverseRotation * Matrix3x3f(transform->GetLocalToWorldMatrix());
        surface.scale.SetIdentity();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                surface.scale.Get(r, c) = scale.Get(r, c);
        // Normals need the inverse transpose to stay perpendicular to the surface under uneven
        // scale. If the inversion fails, the zero matrix turns every normal into zero, which
        // switches off the push along it.
        surface.normalMatrix = rotation;
        surface.normalMatrix *= scale;
        if (!surface.normalMatrix.InvertTranspose())
            surface.normalMatrix.SetZero();
    }

    // A usable mesh: a first sub-mesh with indices inside the index buffer and every index
    // below the vertex count, and positions.
    Mesh* mesh = m_Mesh;
    const uint16_t* indices = nullptr;
    int indexCount = 0, topology = 0;
    uint32_t vertexCount = 0;
    dynamic_array<Vector3f> positions(kMemTempAlloc), normals(kMemTempAlloc);
    if (mesh != nullptr && mesh->GetSubMeshCount() > 0 && mesh->GetSubMeshes()[0].indexCount != 0 && mesh->GetVertexCount() > 0 &&
        mesh->GetVertexData().HasChannel(kShaderChannelVertex))
    {
        const SubMesh& sub = mesh->GetSubMeshes()[0];
        const uint16_t* pointer = mesh->GetSubMeshIndexPointer(0);
        // Summed in 64 bits so that a large offset or count cannot wrap past the size check. For
        // example, firstByte 12 with 6 two-byte indices ends at 24.
        const uint64_t end = uint64_t(sub.firstByte) + uint64_t(sub.indexCount) * 2u;
        vertexCount = mesh->GetVertexCount();
        bool valid = pointer != nullptr && end <= uint64_t(mesh->GetIndexBuffer().size());
        // The vertex arrays are later read through these indices unchecked, so one index out of
        // range rejects the whole mesh.
        for (uint32_t i = 0; valid && i < sub.indexCount; ++i)
            valid = pointer[i] < vertexCount;
        if (valid)
        {
            indices = pointer;
            indexCount = int(sub.indexCount);
            topology = sub.topology;
            // The surface only borrows these arrays, so they must live, without being resized,
            // until the loop below is done.
            positions.resize_uninitialized(vertexCount);
            mesh->GetVertices(positions.data());
            surface.positions = positions.data();
            if (mesh->GetVertexData().HasChannel(kShaderChannelNormal))
            {
                normals.resize_uninitialized(vertexCount);
                StrideIterator<Vector3f> it = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
                for (uint32_t v = 0; v < vertexCount; ++v, ++it)
                    normals[v] = *it;
                surface.normals = normals.data();
            }
        }
    }

    for (size_t i = first; i < particles.size(); ++i)
    {
        LegacyParticle& p = particles[i];
        // Without a usable mesh the particles still start, at the emitter's own origin and without
        // a normal.
        if (indices == nullptr)
            InitParticleAtVertex(p, surface, Vector3f::zero, nullptr, velocity, rotation, dt, false);
        else if (m_Systematic)
        {
            // The cursor carries over between calls, and the mesh may have fewer vertices by now.
            // With 4 vertices a cursor of 3 uses vertex 3 and moves on to 0.
            if (m_VertexCursor < 0 || uint32_t(m_VertexCursor) >= vertexCount)
                m_VertexCursor = 0;
            const int v = m_VertexCursor;
            m_VertexCursor = uint32_t(m_VertexCursor + 1) >= vertexCount ? 0 : m_VertexCursor + 1;
            InitParticleAtVertex(p, surface, positions[size_t(v)], surface.normals != nullptr ? &normals[size_t(v)] : nullptr, velocity,
                rotation, dt, false);
        }
        else if (m_InterpolateTriangles)
        {
            // Fewer than three indices hold no triangle: the new particles stay all-zero.
            if (indexCount < 3)
                break;
            // The division drops an incomplete last triangle: 8 indices give 2 triangles.
            if (topology == kTopologyTriangles)
                InitParticleOnTriangles(p, surface, indices, indexCount / 3, velocity, rotation, dt);
            else if (topology == kTopologyStrip)
            {
                // Failure means that every triangle of the strip is degenerate, so the remaining
                // particles would fail too.
                if (!InitParticleOnStrip(p, surface, indices, indexCount, velocity, rotation, dt))
                    break;
            }
            else
                break;
        }
        else
        {
            // Picks from all vertices of the mesh, not just those that the first sub-mesh refers
            // to.
            const uint32_t v = RandomIndex(rand, vertexCount);
            InitParticleAtVertex(p, surface, positions[v], surface.normals != nullptr ? &normals[v] : nullptr, velocity, rotation, dt, false);
        }
        // Reached only by particles that were placed; the breaks above skip it, so all-zero
        // particles do not stretch the bounds.
        m_Info.Encapsulate(p.position);
    }
}

KESTO_IMPLEMENT_OBJECT_CLASS(MeshParticleEmitter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(MeshParticleEmitter, nullptr, nullptr, nullptr)
