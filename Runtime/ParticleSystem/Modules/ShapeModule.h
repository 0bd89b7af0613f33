#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;
class MinMaxAABB;
class Matrix4x4f;
class Object;
class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

// What the mesh shape keeps of its mesh: every vertex, and every triangle with its area.
struct ShapeMeshVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};
struct ShapeMeshTriangle
{
    float area;
    uint16_t indices[3];
};

// Where in the emitter new particles start and in which direction they leave.
class ShapeModule : public ParticleSystemModule
{
public:
    enum ShapeType
    {
        kSphereVolume = 0, kSphereSurface, kHemisphereVolume, kHemisphereSurface, kConeBase, kBox, kMesh, kConeBaseEdge,
        kConeVolume, kConeSurface, kShapeTypeCount
    };
    enum PlacementMode { kVertex = 0, kEdge, kTriangle };

    ShapeModule();
    ~ShapeModule() override;
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    // Start positions and directions of particles [first, count) under the emission matrix, scaled
    // by the emitter's scale; the speed the initial module gave stays.
    void PlaceNewParticles(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
        const Matrix4x4f& emission, int first);
    void Reseed(const ParticleSystemReadOnlyState& roState);
    // The box of start positions moved by the start directions over the near and far travel
    // (smallest and largest start speed times the longest lifetime); replaces the given box.
    void GetProceduralBounds(MinMaxAABB& bounds, const Vector3f& scale, float nearTravel, float farTravel) const;

    // The mesh shape's mesh: joined as one of the mesh's users on behalf of the system, read
    // into the caches; its change and delete messages come back through the system.
    void BindMesh(Object& system, const ParticleSystemReadOnlyState& roState);
    void RebuildMeshCache();
    void ForgetMesh() { m_CachedMesh = nullptr; }
    void SetMesh(const PPtr<Mesh>& mesh) { m_Mesh = mesh; }
    const PPtr<Mesh>& GetMesh() const { return m_Mesh; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    int GetPlacementMode() const { return m_PlacementMode; }
    void SetPlacementMode(int mode) { m_PlacementMode = mode; }
    const dynamic_array<ShapeMeshVertex>& GetVertexCache() const { return m_Vertices; }
    const dynamic_array<ShapeMeshTriangle>& GetTriangleCache() const { return m_Triangles; }
    int GetCachedVertexCount() const { return m_VertexCount; }
    int GetCachedTriangleCount() const { return m_TriangleCount; }
    float GetTotalArea() const { return m_TotalArea; }
    void SetBox(float x, float y, float z)
    {
        m_BoxX = x;
        m_BoxY = y;
        m_BoxZ = z;
    }
    void SetLength(float length) { m_Length = length; }
    void SetRandomDirection(bool random) { m_RandomDirection = random; }
    void CheckConsistency();

    int GetShapeType() const { return m_Type; }
    void SetShapeType(int type) { m_Type = type; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    void SetAngle(float angle) { m_Angle = angle; }
    float GetAngle() const { return m_Angle; }
    float GetLength() const { return m_Length; }
    Rand& GetRandom() { return m_Random; }

    static const char* GetTypeString() { return "ShapeModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Type, "type");
        transfer.Transfer(m_Radius, "radius");
        transfer.Transfer(m_Angle, "angle");
        transfer.Transfer(m_Length, "length");
        transfer.Transfer(m_BoxX, "boxX");
        transfer.Transfer(m_BoxY, "boxY");
        transfer.Transfer(m_BoxZ, "boxZ");
        transfer.Transfer(m_PlacementMode, "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(m_RandomDirection, "randomDirection");
        transfer.Align();
    }

private:
    void Place(ParticleSystemParticles& ps, int i, const Matrix4x4f& emission, const Vector3f& scale, Vector3f p, Vector3f d, bool randomise);
    void PlaceOnMesh(ParticleSystemParticles& ps, const Matrix4x4f& emission, const Vector3f& scale, int first);
    const ShapeMeshTriangle& ChooseTriangle(float u) const;
    void ClearMeshCache();

    int m_Type;
    float m_Radius;
    float m_Angle;
    float m_Length;
    float m_BoxX;
    float m_BoxY;
    float m_BoxZ;
    int m_PlacementMode;
    PPtr<Mesh> m_Mesh;
    bool m_RandomDirection;
    Rand m_Random;
    Mesh* m_CachedMesh;
    ListNode<Object> m_MeshNode;
    dynamic_array<ShapeMeshVertex> m_Vertices;
    dynamic_array<ShapeMeshTriangle> m_Triangles;
    int m_VertexCount;
    int m_TriangleCount;
    float m_TotalArea;
};
