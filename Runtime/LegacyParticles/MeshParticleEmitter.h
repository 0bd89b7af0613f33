/*
 * Declares the emitter that starts particles on a mesh, together with its settings and their
 * serialization. InitParticles is the entry point; it fills a Surface once and passes it to the
 * helper for the chosen mode. Systematic mode takes precedence over triangle interpolation, and
 * with both off random vertices are used. The serialized fields are settings, while the vertex
 * cursor is running state that starts at 0 in each new object.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/LegacyParticles/ParticleEmitter.h"

class Mesh;

// Emits from the vertices or the triangle surfaces of a mesh, optionally pushing the particles
// out along the surface normals.
class MeshParticleEmitter : public ParticleEmitter
{
    KESTO_DECLARE_OBJECT_CLASS(MeshParticleEmitter, ParticleEmitter, 87, false)
public:
    MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, int firstNew) override;

    // What one particle is placed from: the mesh's vertices and normals in emitter space.
    struct Surface
    {
        // Borrowed pointers: both stay null without a usable mesh, and normals also when the mesh
        // has none. The Surface must not outlive the arrays behind them.
        const Vector3f* positions = nullptr;
        const Vector3f* normals = nullptr;
        // Applied to a point before the emitter rotation.
        Matrix4x4f scale;
        // Already includes the emitter rotation, so a normal passed through it must not be rotated
        // again.
        Matrix3x3f normalMatrix;
    };
    void InitParticleAtVertex(LegacyParticle& p, const Surface& surface, const Vector3f& point, const Vector3f* normal,
        const Vector3f& velocity, const Matrix3x3f& rotation, float dt, bool energyDrawn);
    void InitParticleOnTriangles(LegacyParticle& p, const Surface& surface, const uint16_t* indices, int triangleCount,
        const Vector3f& velocity, const Matrix3x3f& rotation, float dt);
    // False, with the particle left all-zero, when the strip has no usable triangle.
    bool InitParticleOnStrip(LegacyParticle& p, const Surface& surface, const uint16_t* indices, int indexCount, const Vector3f& velocity,
        const Matrix3x3f& rotation, float dt);

    // Leaves the vertex cursor as it is; InitParticles wraps it if the new mesh is too small for
    // it.
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    bool GetInterpolateTriangles() const { return m_InterpolateTriangles; }
    void SetInterpolateTriangles(bool v) { m_InterpolateTriangles = v; }
    bool GetSystematic() const { return m_Systematic; }
    void SetSystematic(bool v) { m_Systematic = v; }
    void SetNormalVelocity(float minimum, float maximum) { m_MinNormalVelocity = minimum; m_MaxNormalVelocity = maximum; }
    int GetVertexCursor() const { return m_VertexCursor; }

private:
    bool m_InterpolateTriangles;
    bool m_Systematic;
    // Bounds of the random speed along the normal, added to the emitter's velocity.
    float m_MinNormalVelocity;
    float m_MaxNormalVelocity;
    PPtr<Mesh> m_Mesh;
    // Next vertex to use in systematic mode.
    int m_VertexCursor;
};

template<class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored fields, so moving one changes the data
    // layout.
    Super::Transfer(transfer);
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    // Pads after the two bools so that the floats start on an aligned position.
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void RegisterClass_MeshParticleEmitter();
