/*
 * Gives newly emitted particles a start offset, a direction and, for meshes, a colour tint.
 * BindMesh links the module to its mesh, fills the vertex and triangle caches and seeds the random
 * generator. PlaceNewParticles then draws a point per particle from an analytic shape or hands
 * over to PlaceOnMesh, which reads those caches. Both routes end in Place, which writes to the
 * particle arrays. One generator serves every shape, so the number and order of draws decide what
 * a seed produces. GetProceduralBounds repeats the shape geometry and must change with it.
 */
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Math/AABBUtility.h"

ShapeModule::ShapeModule()
    : ParticleSystemModule(true), m_Type(kConeBase), m_Radius(1.0f), m_Angle(25.0f), m_Length(5.0f), m_BoxX(1.0f), m_BoxY(1.0f),
      m_BoxZ(1.0f), m_PlacementMode(kVertex), m_RandomDirection(false), m_Random(0), m_CachedMesh(nullptr),
      m_Vertices(kMemDynamicArray), m_Triangles(kMemDynamicArray), m_VertexCount(0), m_TriangleCount(0), m_TotalArea(0.0f)
{
}

ShapeModule::~ShapeModule()
{
    // The node is a member of this object, so it has to leave the mesh's user list before its
    // storage goes.
    m_MeshNode.RemoveFromList();
}

void ShapeModule::BindMesh(Object& system, const ParticleSystemReadOnlyState& roState)
{
    // The node can sit in one user list at a time, so it leaves the previous mesh before joining
    // the next.
    m_MeshNode.RemoveFromList();
    m_MeshNode.SetData(&system);
    m_CachedMesh = m_Mesh;
    if (m_CachedMesh != nullptr)
        m_CachedMesh->AddUser(m_MeshNode);
    RebuildMeshCache();
    // With a fixed non-zero seed, binding again restarts the same random sequence.
    Reseed(roState);
}

void ShapeModule::ClearMeshCache()
{
    // Only the counts and the area are reset. The arrays keep their storage for the next rebuild,
    // so their size() may exceed the valid entries and readers must go by the counts.
    m_VertexCount = 0;
    m_TriangleCount = 0;
    m_TotalArea = 0.0f;
}

void ShapeModule::RebuildMeshCache()
{
    ClearMeshCache();
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return;
    const SubMesh& sub = mesh->GetSubMeshes()[0];
    const uint32_t vertexCount = mesh->GetVertexCount();
    const uint16_t* indices = mesh->GetSubMeshIndexPointer(0);
    const size_t bufferBytes = mesh->GetIndexBuffer().size();
    const StrideIterator<Vector3f> positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    // A mesh whose first sub-mesh is not triangles, reads outside its index buffer or names a
    // vertex it does not have counts as no mesh.
    const bool knownTopology = sub.topology == kPrimitiveTriangles || sub.topology == kPrimitiveTriangleStrip;
    // The sum is done in 64 bits so that large values cannot wrap past the test. Six 16-bit
    // indices at byte 12 need a buffer of at least 24 bytes.
    const bool inBuffer = indices != nullptr && uint64_t(sub.firstByte) + uint64_t(sub.indexCount) * 2u <= bufferBytes;
    if (!knownTopology || !inBuffer || positions.IsNull())
    {
        // Dropping the pointer also makes GetProceduralBounds treat the mesh as a point at the
        // origin. The other failures keep it, so the bounds still use the sub-mesh's box.
        if (!knownTopology)
            m_CachedMesh = nullptr;
        return;
    }
    // Checking every index here lets the area loop below and PlaceOnMesh index vertices without a
    // test of their own.
    for (uint32_t i = 0; i < sub.indexCount; ++i)
        if (indices[i] >= vertexCount)
            return;
    dynamic_array<uint16_t> list(kMemTempAlloc);
    const uint16_t* triangles = indices;
    uint32_t triangleCount = sub.indexCount / 3;
    if (sub.topology == kPrimitiveTriangleStrip)
    {
        // The strip is expanded into a temporary list of three indices per triangle, so one loop
        // serves both topologies. The list must outlive that loop, because triangles points into
        // it.
        triangleCount = CountTrianglesInStrip(indices, sub.indexCount);
        list.resize_uninitialized(size_t(triangleCount) * 3);
        StripToTriangles(indices, sub.indexCount, list.data());
        triangles = list.data();
    }
    if (m_Triangles.size() < triangleCount)
        m_Triangles.resize_uninitialized(triangleCount);
    float total = 0.0f;
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        ShapeMeshTriangle& record = m_Triangles[t];
        const uint16_t* tri = triangles + size_t(t) * 3;
        record.area = TriangleArea3D(positions[tri[0]], positions[tri[1]], positions[tri[2]]);
        record.indices[0] = tri[0];
        record.indices[1] = tri[1];
        record.indices[2] = tri[2];
        total += record.area;
    }
    // Largest first lets the linear scan in ChooseTriangle usually stop early. The range ends at
    // triangleCount because older, larger meshes may have left stale records behind it.
    std::sort(m_Triangles.begin(), m_Triangles.begin() + triangleCount,
        [](const ShapeMeshTriangle& a, const ShapeMeshTriangle& b) { return a.area > b.area; });
    if (m_Vertices.size() < vertexCount)
        m_Vertices.resize_uninitialized(vertexCount);
    const StrideIterator<Vector3f> normals = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    const StrideIterator<ColorRGBA32> colors = mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        ShapeMeshVertex& record = m_Vertices[v];
        record.position = positions[v];
        // Without normals the direction is zero, and Place then gives the particle zero velocity
        // unless random direction is on. Missing colours become white, which leaves the particle's
        // colour as it was.
        record.normal = normals.IsNull() ? Vector3f::zero : normals[v];
        record.color = colors.IsNull() ? ColorRGBA32(255, 255, 255, 255) : colors[v];
    }
    // The counts are set last, so every early return above leaves them at zero and PlaceOnMesh
    // does nothing.
    m_VertexCount = int(vertexCount);
    m_TriangleCount = int(triangleCount);
    m_TotalArea = total;
}

void ShapeModule::Reseed(const ParticleSystemReadOnlyState& roState)
{
    // A seed of zero asks for an automatic one; another value makes the sequence repeatable.
    m_Random.SetSeed(roState.randomSeed != 0 ? roState.randomSeed : NextAutomaticRandomSeed());
}

void ShapeModule::CheckConsistency()
{
    m_Type = std::min(std::max(m_Type, 0), int(kShapeTypeCount) - 1);
    m_PlacementMode = std::min(std::max(m_PlacementMode, int(kVertex)), int(kTriangle));
    // The negated comparison is also true for NaN, which becomes 0; 120 becomes 90. The radius
    // below uses the same form with a floor of 0.01.
    m_Angle = !(m_Angle >= 0.0f) ? 0.0f : std::min(m_Angle, 90.0f);
    m_Radius = !(m_Radius > 0.01f) ? 0.01f : m_Radius;
    m_Length = std::max(m_Length, 0.0f);
    m_BoxX = std::max(m_BoxX, 0.0f);
    m_BoxY = std::max(m_BoxY, 0.0f);
    m_BoxZ = std::max(m_BoxZ, 0.0f);
}

namespace
{
    const float kPi = 3.14159274f;
    const float kTwoPi = 6.28318548f;

    // Maps u from 0 to 1 onto a full turn running backwards: 0 gives two pi, 0.25 gives one and a
    // half pi, 1 gives 0.
    float AngleFrom(float u) { return u * 0.0f + (1.0f - u) * kTwoPi; }

    // For z uniform in [-1, 1] and a uniform phi the points spread evenly over the unit sphere. At
    // z = 0.6 the ring radius is 0.8; the max keeps rounding from passing a negative value to
    // sqrt.
    Vector3f SpherePoint(float z, float phi)
    {
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vector3f(ring * std::cos(phi), ring * std::sin(phi), z);
    }

    Vector3f NormalizedOrZero(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 1e-5f ? v / length : Vector3f::zero;
    }
}

// Takes p and d in shape space. The offset is added to the position the particle already has,
// while the direction replaces the old one and keeps only its speed. The emitter scale stretches
// the offset but not the direction.
void ShapeModule::Place(ParticleSystemParticles& ps, int i, const Matrix4x4f& emission, const Vector3f& scale, Vector3f p, Vector3f d,
    bool randomise)
{
    if (randomise)
    {
        const float u1 = m_Random.GetFloat();
        const float u2 = m_Random.GetFloat();
        d = SpherePoint((1.0f - u1) - u1, AngleFrom(u2));
    }
    d = NormalizedOrZero(d);
    const Vector3f offset = emission.MultiplyVector3(Scale(p, scale));
    ps.position[i] = ps.position[i] + offset;
    const float speed = Magnitude(ps.velocity[i]);
    // With an old velocity of (0, 0, 5) and d = (3, 0, 4), normalised to (0.6, 0, 0.8), the vector
    // handed to the matrix is (3, 0, 4).
    ps.velocity[i] = emission.MultiplyVector3(d * speed);
    if (ps.GetUsesAxisOfRotation())
    {
        // The cross product with z shrinks as d nears the z axis. A squared length of 0.01 or
        // less, about 6 degrees for a unit d, is too short to give a steady axis, so the offset is
        // tried next and then plain y.
        Vector3f x = Cross(Vector3f(0.0f, 0.0f, 1.0f), d);
        if (SqrMagnitude(x) <= 0.01f)
            x = Cross(Vector3f(0.0f, 0.0f, 1.0f), offset);
        if (SqrMagnitude(x) <= 0.01f)
            x = Vector3f(0.0f, 1.0f, 0.0f);
        ps.axisOfRotation[i] = Normalize(x);
    }
}

void ShapeModule::PlaceNewParticles(const ParticleSystemReadOnlyState&, const ParticleSystemState& state, ParticleSystemParticles& ps,
    const Matrix4x4f& emission, int first)
{
    // Meshes take their own loop because they also tint the colour and depend on the caches.
    if (m_Type == kMesh)
    {
        PlaceOnMesh(ps, emission, state.emitterScale, first);
        return;
    }
    const float R = m_Radius;
    const float a = m_Angle / 360.0f * 2.0f * kPi;
    const float cosA = std::cos(a), sinA = std::sin(a);
    const Vector3f& scale = state.emitterScale;
    const int count = ps.GetParticleCount();
    for (int i = first; i < count; ++i)
    {
        Vector3f p, d;
        bool randomise = m_RandomDirection;
        switch (m_Type)
        {
            case kSphereVolume:
            case kHemisphereVolume:
            {
                // Separate declarators fix the order of the draws; as arguments of one call their
                // order would be unspecified and a seed could give different results between
                // compilers.
                const float u1 = m_Random.GetFloat(), u2 = m_Random.GetFloat(), u3 = m_Random.GetFloat();
                // Volume grows with the cube of the radius, so the cube root spreads points
                // evenly: u3 = 0.125 lands at half of R.
                p = SpherePoint((1.0f - u1) - u1, AngleFrom(u2)) * (R * powf(u3, 0.333333343f));
                break;
            }
            case kSphereSurface:
            case kHemisphereSurface:
            {
                const float u1 = m_Random.GetFloat(), u2 = m_Random.GetFloat();
                p = SpherePoint((1.0f - u1) - u1, AngleFrom(u2)) * R;
                break;
            }
            case kConeBase:
            case kConeBaseEdge:
            {
                float qx, qy;
                if (m_Type == kConeBase)
                {
                    const float phi = AngleFrom(m_Random.GetFloat());
                    // The square root does the same for the area of a disc: a draw of 0.75 gives
                    // rho = 0.5.
                    const float rho = std::sqrt(1.0f - m_Random.GetFloat());
                    qx = rho * std::cos(phi);
                    qy = rho * std::sin(phi);
                }
                else
                {
                    const float phi = AngleFrom(m_Random.GetFloat());
                    const Vector3f q = NormalizedOrZero(Vector3f(std::cos(phi), std::sin(phi), 0.0f));
                    qx = q.x;
                    qy = q.y;
                }
                float dx = qx, dy = qy;
                // The tilt normally follows the start point. With random direction it comes from a
                // second, independent disc point, so the particle still leaves within the cone.
                if (m_RandomDirection)
                {
                    const float phi = AngleFrom(m_Random.GetFloat());
                    const float rho = std::sqrt(1.0f - m_Random.GetFloat());
                    dx = rho * std::cos(phi);
                    dy = rho * std::sin(phi);
                }
                p = Vector3f(R * qx, R * qy, 0.0f);
                // The tilt grows from the centre to the rim. At 25 degrees, rho = 0 goes straight
                // along z, rho = 0.5 tilts about 13 degrees and rho = 1 the full 25.
                d = Vector3f(dx * sinA, dy * sinA, cosA);
                // Stops Place from replacing the direction with one from the whole sphere;
                // GetProceduralBounds relies on this for both base shapes.
                randomise = false;
                break;
            }
            case kBox:
            {
                const float u1 = m_Random.GetFloat(), u2 = m_Random.GetFloat(), u3 = m_Random.GetFloat();
                // Each axis blends between its two faces: with a width of 2, u1 = 0.25 gives x =
                // 0.5.
                p = Vector3f(u1 * (-m_BoxX * 0.5f) + (1.0f - u1) * (m_BoxX * 0.5f), u2 * (-m_BoxY * 0.5f) + (1.0f - u2) * (m_BoxY * 0.5f),
                    u3 * (-m_BoxZ * 0.5f) + (1.0f - u3) * (m_BoxZ * 0.5f));
                d = Vector3f(0.0f, 0.0f, 1.0f);
                break;
            }
            case kConeVolume:
            case kConeSurface:
            {
                const float phi = AngleFrom(m_Random.GetFloat());
                Vector3f q;
                if (m_Type == kConeVolume)
                {
                    const float rho = std::sqrt(1.0f - m_Random.GetFloat());
                    q = Vector3f(rho * std::cos(phi), rho * std::sin(phi), 0.0f);
                }
                else
                    q = NormalizedOrZero(Vector3f(std::cos(phi), std::sin(phi), 0.0f));
                const float along = m_Length * m_Random.GetFloat();
                d = Vector3f(q.x * sinA, q.y * sinA, cosA);
                // Starts on the base disc and moves along the normalised direction, so m_Length is
                // measured along the slant and not along z.
                p = Vector3f(R * q.x, R * q.y, 0.0f) + NormalizedOrZero(d) * along;
                break;
            }
            default:
                continue;
        }
        // Mirroring the lower half upwards keeps the spread even without drawing again. It must
        // come before d is taken from p.
        if (m_Type == kHemisphereVolume || m_Type == kHemisphereSurface)
            p.z = std::fabs(p.z);
        // Relies on the enum order: the four sphere and hemisphere types are 0 to 3, and their
        // particles leave straight outwards.
        if (m_Type <= kHemisphereSurface)
            d = p;
        Place(ps, i, emission, scale, p, d, randomise);
    }
}

// Picks a triangle with a chance proportional to its area. With areas 6, 3 and 1, u = 0.25 gives a
// target of 7.5; the sums run 6, 9, so the second is returned. Needs at least one cached triangle,
// which PlaceOnMesh checks first.
const ShapeMeshTriangle& ShapeModule::ChooseTriangle(float u) const
{
    const float target = (1.0f - u) * m_TotalArea;
    float sum = 0.0f;
    for (int t = 0; t < m_TriangleCount; ++t)
    {
        sum += m_Triangles[t].area;
        if (sum >= target)
            return m_Triangles[t];
    }
    // Reached when rounding leaves the sum just short of the target, since m_TotalArea was added
    // up in a different order, before the sort.
    return m_Triangles[0];
}

void ShapeModule::PlaceOnMesh(ParticleSystemParticles& ps, const Matrix4x4f& emission, const Vector3f& scale, int first)
{
    // Without a mesh (or one without vertices or triangles) the particles keep the initial
    // module's position and direction.
    if (m_CachedMesh == nullptr || m_VertexCount == 0 || m_TriangleCount == 0)
        return;
    const int count = ps.GetParticleCount();
    for (int i = first; i < count; ++i)
    {
        Vector3f p, n;
        ColorRGBA32 sampled;
        if (m_PlacementMode == kVertex)
        {
            const ShapeMeshVertex& v = m_Vertices[m_Random.Get() % uint32_t(m_VertexCount)];
            p = v.position;
            n = v.normal;
            sampled = v.color;
        }
        else
        {
            const ShapeMeshTriangle& tri = ChooseTriangle(m_Random.GetFloat());
            float a = m_Random.GetFloat();
            float b = m_Random.GetFloat();
            // The two draws cover a square, and folding its far half back gives even weights over
            // the triangle: 0.9 and 0.6 become 0.1 and 0.4, leaving c = 0.5.
            if (a + b > 1.0f)
            {
                a = 1.0f - a;
                b = 1.0f - b;
            }
            float c = 1.0f - a - b;
            if (m_PlacementMode == kEdge)
            {
                // The weight of the vertex opposite the chosen edge goes half to each of its ends.
                switch (m_Random.Get() % 3u)
                {
                    // Weights 0.2, 0.3, 0.5 become 0, 0.4, 0.6, so their sum stays 1.
                    case 0: b += a * 0.5f; c += a * 0.5f; a = 0.0f; break;
                    case 1: a += b * 0.5f; c += b * 0.5f; b = 0.0f; break;
                    default: a += c * 0.5f; b += c * 0.5f; c = 0.0f; break;
                }
            }
            const ShapeMeshVertex& v0 = m_Vertices[tri.indices[0]];
            const ShapeMeshVertex& v1 = m_Vertices[tri.indices[1]];
            const ShapeMeshVertex& v2 = m_Vertices[tri.indices[2]];
            p = v0.position * a + v1.position * b + v2.position * c;
            n = v0.normal * a + v1.normal * b + v2.normal * c;
            const auto channel = [&](int k) {
                const float value = a * (v0.color[k] / 255.0f) + b * (v1.color[k] / 255.0f) + c * (v2.color[k] / 255.0f);
                return uint8_t(std::min(std::max(value, 0.0f), 1.0f) * 255.0f + 0.5f);
            };
            sampled = ColorRGBA32(channel(0), channel(1), channel(2), channel(3));
        }
        Place(ps, i, emission, scale, p, n, m_RandomDirection);
        ColorRGBA32& color = ps.color[i];
        // Adding 1 makes 255 neutral, as 256 * c >> 8 is c, while 0 gives 0. A sampled 127 turns
        // 200 into 100.
        for (int k = 0; k < 4; ++k)
            color[k] = uint8_t(((uint32_t(sampled[k]) + 1u) * uint32_t(color[k])) >> 8);
    }
}

// Builds the box of start points, applies the scale, then widens it by the range of directions.
// The emission matrix is not applied here.
void ShapeModule::GetProceduralBounds(MinMaxAABB& bounds, const Vector3f& scale, float nearTravel, float farTravel) const
{
    const float R = m_Radius;
    const float a = m_Angle / 360.0f * 2.0f * kPi;
    const float sinA = std::sin(a), cosA = std::cos(a);
    Vector3f pMin, pMax;
    switch (m_Type)
    {
        case kSphereVolume:
        case kSphereSurface:
            pMin = Vector3f(-R, -R, -R);
            pMax = Vector3f(R, R, R);
            break;
        case kHemisphereVolume:
        case kHemisphereSurface:
            pMin = Vector3f(-R, -R, 0.0f);
            pMax = Vector3f(R, R, R);
            break;
        case kConeBase:
        case kConeBaseEdge:
            pMin = Vector3f(-R, -R, 0.0f);
            pMax = Vector3f(R, R, 0.0f);
            break;
        case kConeVolume:
        case kConeSurface:
        {
            // With R = 1, length 5 and 25 degrees, the far rim reaches about 3.11 sideways and
            // 4.53 along z.
            const float side = R + m_Length * sinA;
            pMin = Vector3f(-side, -side, 0.0f);
            pMax = Vector3f(side, side, m_Length * cosA);
            break;
        }
        case kBox:
            pMin = Vector3f(-m_BoxX, -m_BoxY, -m_BoxZ) * 0.5f;
            pMax = Vector3f(m_BoxX, m_BoxY, m_BoxZ) * 0.5f;
            break;
        default:
        {
            pMin = pMax = Vector3f::zero;
            if (m_CachedMesh != nullptr && m_CachedMesh->GetSubMeshCount() > 0)
            {
                const AABB& box = m_CachedMesh->GetSubMeshes()[0].localAABB;
                pMin = box.GetMin();
                pMax = box.GetMax();
            }
            break;
        }
    }
    pMin = Scale(pMin, scale);
    pMax = Scale(pMax, scale);
    Vector3f dMin, dMax;
    const bool cone = m_Type == kConeBase || m_Type == kConeBaseEdge || m_Type == kConeVolume || m_Type == kConeSurface;
    // Random directions reach every way, so the sign of the travel no longer matters and its
    // absolute value is used. The cone bases are left out because their random direction stays
    // inside the cone.
    if (m_RandomDirection && m_Type != kConeBase && m_Type != kConeBaseEdge)
    {
        dMin = Vector3f(-1.0f, -1.0f, -1.0f);
        dMax = Vector3f(1.0f, 1.0f, 1.0f);
        nearTravel = std::fabs(nearTravel);
        farTravel = std::fabs(farTravel);
    }
    else if (cone)
    {
        dMin = Vector3f(-sinA, -sinA, 0.0f);
        dMax = Vector3f(sinA, sinA, 1.0f);
    }
    else if (m_Type == kHemisphereVolume || m_Type == kHemisphereSurface)
    {
        dMin = Vector3f(-1.0f, -1.0f, 0.0f);
        dMax = Vector3f(1.0f, 1.0f, 1.0f);
    }
    else if (m_Type == kBox)
    {
        dMin = Vector3f::zero;
        dMax = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else
    {
        dMin = Vector3f(-1.0f, -1.0f, -1.0f);
        dMax = Vector3f(1.0f, 1.0f, 1.0f);
    }
    Vector3f outMin, outMax;
    for (int k = 0; k < 3; ++k)
    {
        const float nearLow = std::min(dMin[k] * nearTravel, dMax[k] * nearTravel);
        const float nearHigh = std::max(dMin[k] * nearTravel, dMax[k] * nearTravel);
        // Taking the start box into the minimum and maximum keeps it enclosed. For a box of depth
        // 1 and a far travel of 10, z runs from -0.5 to 10.5.
        outMin[k] = std::min(std::min(pMin[k], pMin[k] + dMin[k] * farTravel), nearLow);
        outMax[k] = std::max(std::max(pMax[k], pMax[k] + dMax[k] * farTravel), nearHigh);
    }
    bounds = MinMaxAABB(outMin, outMax);
}
