/*
 * Turns a render mesh into cooked physics meshes and keeps the shared ones. Extraction gathers the
 * positions and triangles, CookMesh writes them to a stream in the kit's format, and the SDK
 * builds a kit mesh from that stream. This happens on demand through CreateMesh, or in two stages:
 * AwakeOnLoadingThread cooks into held streams, and AwakeAfterLoad later turns those into kit
 * meshes. The SDK comes from a getter that may give null, so each use of it is checked. Once the
 * source mesh changes, held data is marked stale rather than rebuilt.
 */
#include "Runtime/Filters/Mesh/CollisionMeshData.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include <algorithm>

#include "Platform/PhysicsKit/Cooking.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Filters/Mesh/MemoryStream.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/WeldVertices.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    CollisionMeshSDKGetter* s_SDKGetter = nullptr;

    void ListCollisionMeshServicesAtDefault(dynamic_array<const char*>& out)
    {
        if (s_SDKGetter == nullptr)
            out.push_back("getPhysicsSDK");
    }
    KESTO_REGISTER_HOOK_TABLE(CollisionMeshServices, ListCollisionMeshServicesAtDefault);

    const uint32_t kMirroredTransform = 4;
    const int kUsageCookConvex = 2;
    const int kUsageCookTriangles = 4;
    const int kAwakeReadFromFile = 1;
    const int kAwakeOnLoadingThread = 2;

    // The caller owns the returned stream and frees it with DeleteStream, which uses the same
    // memory label. Null means that cooking failed, and the partly written stream is already gone.
    MemoryStream* CookIntoNewStream(Mesh& mesh, bool convex)
    {
        MemoryStream* stream = KESTO_NEW(MemoryStream, kMemPhysics)(nullptr, 0);
        if (!CollisionMeshData::CookMesh(mesh, convex, Matrix4x4f::identity, 0, *stream))
        {
            KESTO_DELETE(stream, kMemPhysics);
            return nullptr;
        }
        return stream;
    }

    // The pointer is taken by reference so that the owner's member becomes null and cannot be
    // freed again. Callers pass null streams too.
    void DeleteStream(MemoryStream*& stream)
    {
        KESTO_DELETE(stream, kMemPhysics);
        stream = nullptr;
    }

    // A held stream becomes the kit mesh (replacing one held before) and goes.
    template<class KitMesh>
    void TurnIntoKitMesh(PhysicsKit::PhysicsSDK* sdk, MemoryStream*& stream, KitMesh*& mesh,
        KitMesh* (PhysicsKit::PhysicsSDK::*create)(const PhysicsKit::Stream&), void (PhysicsKit::PhysicsSDK::*release)(KitMesh&))
    {
        if (stream == nullptr)
            return;
        // Without an SDK the stream is still dropped below, while a mesh held from before stays as
        // it is.
        if (sdk != nullptr)
        {
            if (mesh != nullptr)
                (sdk->*release)(*mesh);
            mesh = (sdk->*create)(*stream);
        }
        DeleteStream(stream);
    }
}

void SetCollisionMeshSDKGetter(CollisionMeshSDKGetter* getter)
{
    s_SDKGetter = getter;
}

PhysicsKit::PhysicsSDK* GetCollisionMeshSDK()
{
    return s_SDKGetter != nullptr ? s_SDKGetter() : nullptr;
}

CollisionMeshData::~CollisionMeshData()
{
    Cleanup();
}

// Sub-meshes are appended to one triangle list and welding comes last, so vertices shared between
// sub-meshes merge too. On false the arrays may be partly filled and must not be used.
bool CollisionMeshData::ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (mesh.GetVertexData().GetDataPtr() == nullptr)
    {
        LogMessage("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible", 0, "", 0,
            kLogModeError, mesh.GetInstanceID(), 0);
        return false;
    }
    positions.resize_uninitialized(vertexCount);
    if (positions.size() != vertexCount)
        return false;
    mesh.GetVertices(positions.data());
    indices.clear();

    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& sub = mesh.GetSubMeshes()[s];
        const uint16_t* first = mesh.GetSubMeshIndexPointer(s);
        // A sub-mesh without index data counts as empty, so the null pointer is never read.
        const uint32_t count = first != nullptr ? sub.indexCount : 0;
        if (sub.topology == kPrimitiveTriangles)
        {
            const size_t at = indices.size();
            indices.resize_uninitialized(at + count);
            std::copy(first, first + count, indices.data() + at);
        }
        else if (sub.topology == kPrimitiveTriangleStrip)
        {
            const size_t at = indices.size();
            // Each strip triangle takes three list entries, so 2 triangles reserve 6. The size
            // must be settled first, because StripToTriangles writes straight into the array.
            indices.resize_uninitialized(at + size_t(CountTrianglesInStrip(first, count)) * 3);
            StripToTriangles(first, count, indices.data() + at);
        }
        else
        {
            LogMessage("Failed to extract collision data: non-triangle mesh.", 0, "", 0, kLogModeError, mesh.GetInstanceID(), 0);
            return false;
        }
    }
    WeldVertices(positions, indices);
    return true;
}

// Welded vertices are numbered by first occurrence: positions A, B, A, C give the list A, B, C and
// remap 0, 1, 0, 2, so triangle 1, 2, 3 becomes 1, 0, 2.
bool CollisionMeshData::ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
    dynamic_array<uint16_t>& remap)
{
    remap.clear();
    const uint32_t vertexCount = mesh.GetVertexCount();
    // Welded numbers are stored in 16 bits. With at most 65535 vertices the highest is 65534, so
    // the casts below lose nothing.
    if (vertexCount > 65535)
    {
        LogMessage("Failed to extract collision data: too many vertices.", 0, "", 0, kLogModeError, mesh.GetInstanceID(), 0);
        return false;
    }
    // Empty and unreadable meshes go to the other overload, which returns false for both and logs
    // the unreadable one. remap stays empty.
    if (vertexCount == 0 || mesh.GetVertexData().GetDataPtr() == nullptr)
        return ExtractCollisionData(mesh, positions, indices);
    dynamic_array<Vector3f> raw(kMemTempAlloc);
    raw.resize_uninitialized(vertexCount);
    mesh.GetVertices(raw.data());
    dynamic_array<uint16_t> rawIndices(kMemTempAlloc);
    // The triangles as the welding-free extraction gives them, then renumbered.
    if (!ExtractCollisionData(mesh, positions, rawIndices))
        return false;
    // Exact equality, so -0 and 0 meet; positions that are not numbers stay apart.
    std::unordered_map<uint64_t, std::vector<uint16_t>> buckets;
    // The key is built from the bits of the floats, and -0 and 0 compare equal but differ in bits,
    // so zeros are made alike first. Different positions may share a key; the exact comparison
    // within the bucket decides.
    auto key = [](const Vector3f& p) {
        uint32_t bits[3];
        const float values[3] = { p.x == 0 ? 0.0f : p.x, p.y == 0 ? 0.0f : p.y, p.z == 0 ? 0.0f : p.z };
        memcpy(bits, values, sizeof(bits));
        return (uint64_t(bits[0]) * 73856093u) ^ (uint64_t(bits[1]) * 19349663u) ^ (uint64_t(bits[2]) << 21);
    };
    positions.clear();
    remap.resize_uninitialized(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        const Vector3f& p = raw[i];
        std::vector<uint16_t>& bucket = buckets[key(p)];
        int found = -1;
        // A coordinate that is not a number never equals itself, so such a vertex finds no match
        // and gets an entry of its own.
        for (uint16_t candidate : bucket)
            if (positions[candidate].x == p.x && positions[candidate].y == p.y && positions[candidate].z == p.z)
            {
                found = candidate;
                break;
            }
        if (found < 0)
        {
            found = int(positions.size());
            bucket.push_back(uint16_t(found));
            positions.push_back(p);
        }
        remap[i] = uint16_t(found);
    }
    // Re-extract the unwelded triangles: the first extraction welded them already.
    indices.clear();
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& sub = mesh.GetSubMeshes()[s];
        const uint16_t* first = mesh.GetSubMeshIndexPointer(s);
        const uint32_t count = first != nullptr ? sub.indexCount : 0;
        dynamic_array<uint16_t> list(kMemTempAlloc);
        if (sub.topology == kPrimitiveTriangles)
            list.assign(first, first + count);
        else
        {
            list.resize_uninitialized(size_t(CountTrianglesInStrip(first, count)) * 3);
            StripToTriangles(first, count, list.data());
        }
        for (uint16_t index : list)
        {
            // remap has one entry for each mesh vertex, so a larger index would read past it. All
            // three outputs are emptied, so no half-built result is left behind.
            if (index >= vertexCount)
            {
                LogMessage("Failed to extract collision data: an index past the vertices.", 0, "", 0, kLogModeError,
                    mesh.GetInstanceID(), 0);
                positions.clear();
                indices.clear();
                remap.clear();
                return false;
            }
            indices.push_back(remap[index]);
        }
    }
    return true;
}

// Extraction must succeed even for a convex mesh, so a mesh with non-triangle sub-meshes cannot be
// cooked either way. A lone triangle 0, 1, 2 is passed on as 0, 1, 2, 0, 1, 2, giving numTriangles
// 2.
bool CollisionMeshData::CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t flags, PhysicsKit::Stream& stream)
{
    dynamic_array<Vector3f> positions(kMemDynamicArray);
    dynamic_array<uint16_t> indices(kMemDynamicArray);
    if (!ExtractCollisionData(mesh, positions, indices))
        return false;
    if (flags != 0)
        for (Vector3f& p : positions)
            p = matrix.MultiplyPoint3(p);
    // The kit gets at least two triangles.
    if (indices.size() == 3)
        for (int i = 0; i < 3; ++i)
            indices.push_back(uint16_t(indices[i]));

    // The hull is computed from the points alone; the triangle list is not handed over.
    if (convex)
    {
        PhysicsKit::ConvexMeshDesc desc;
        desc.numVertices = uint32_t(positions.size());
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = positions.data();
        desc.flags = PhysicsKit::kConvexComputeHull;
        return PhysicsKit::CookConvexMesh(desc, stream);
    }
    PhysicsKit::TriangleMeshDesc desc;
    desc.numVertices = uint32_t(positions.size());
    desc.numTriangles = uint32_t(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    // The description only points into the local arrays, so they must stay alive and unchanged
    // until the cooking call returns.
    desc.points = positions.data();
    desc.triangles = indices.data();
    desc.flags = PhysicsKit::kMesh16BitIndices;
    // The flags are bits that combine: 5, a uniform scale that is also mirrored, has bit 4 set and
    // flips, while 1 does not.
    if ((flags & kMirroredTransform) != 0)
        desc.flags |= PhysicsKit::kMeshFlipNormals;
    desc.heightFieldVerticalAxis = 255;
    desc.heightFieldVerticalExtent = 0;
    desc.convexEdgeThreshold = 0.001f;
    return PhysicsKit::CookTriangleMesh(desc, stream);
}

// The stream lives only for this call, so the kit mesh has to be created before returning. The
// caller takes over the result and must release it through the SDK.
PhysicsKit::CookedMesh* CollisionMeshData::CreateMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t flags)
{
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, matrix, flags, stream))
        return nullptr;
    PhysicsKit::PhysicsSDK* sdk = GetCollisionMeshSDK();
    if (sdk == nullptr)
        return nullptr;
    if (convex)
        return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

PhysicsKit::TriangleMesh* CollisionMeshData::GetSharedTriangleMesh(Mesh& mesh)
{
    if (m_TriangleMesh == nullptr)
        m_TriangleMesh = static_cast<PhysicsKit::TriangleMesh*>(CreateMesh(mesh, false, Matrix4x4f::identity, 0));
    // The downcast is valid because convex is false, which makes CreateMesh return what
    // createTriangleMesh built. A held mesh is returned even when it is stale, so callers have to
    // ask IsStale themselves.
    return m_TriangleMesh;
}

PhysicsKit::ConvexMesh* CollisionMeshData::GetSharedConvexMesh(Mesh& mesh)
{
    if (m_ConvexMesh == nullptr)
        m_ConvexMesh = static_cast<PhysicsKit::ConvexMesh*>(CreateMesh(mesh, true, Matrix4x4f::identity, 0));
    return m_ConvexMesh;
}

void CollisionMeshData::MarkStale()
{
    // With no kit mesh held there is nothing out of date: a later request cooks from the changed
    // mesh.
    if (m_TriangleMesh != nullptr || m_ConvexMesh != nullptr)
        m_Stale = true;
}

// A usage value of 6 cooks both kinds. An earlier stream is deleted before its replacement is
// stored, so repeated calls do not leak, and a failed cook leaves null, which the main-thread step
// skips.
void CollisionMeshData::AwakeOnLoadingThread(Mesh& mesh)
{
    const int usage = mesh.GetMeshUsageFlags();
    if ((usage & kUsageCookTriangles) != 0)
    {
        DeleteStream(m_TriangleStream);
        m_TriangleStream = CookIntoNewStream(mesh, false);
    }
    if ((usage & kUsageCookConvex) != 0)
    {
        DeleteStream(m_ConvexStream);
        m_ConvexStream = CookIntoNewStream(mesh, true);
    }
}

void CollisionMeshData::AwakeAfterLoad(int mode)
{
    // This is worked out before the streams are converted. Mode 3 (read from file, on the loading
    // thread) converts without marking anything stale; mode 0 marks held data stale and stops
    // there.
    const bool holds = m_TriangleMesh != nullptr || m_ConvexMesh != nullptr || HoldsCookedStreams();
    if (holds && (mode & kAwakeReadFromFile) == 0)
        m_Stale = true;
    if ((mode & kAwakeOnLoadingThread) == 0)
        return;
    PhysicsKit::PhysicsSDK* sdk = GetCollisionMeshSDK();
    TurnIntoKitMesh(sdk, m_TriangleStream, m_TriangleMesh, &PhysicsKit::PhysicsSDK::createTriangleMesh,
        &PhysicsKit::PhysicsSDK::releaseTriangleMesh);
    TurnIntoKitMesh(sdk, m_ConvexStream, m_ConvexMesh, &PhysicsKit::PhysicsSDK::createConvexMesh,
        &PhysicsKit::PhysicsSDK::releaseConvexMesh);
}

void CollisionMeshData::Cleanup()
{
    // Without an SDK there is nothing left to release: the kit frees its meshes with the SDK.
    if (PhysicsKit::PhysicsSDK* sdk = GetCollisionMeshSDK())
    {
        if (m_TriangleMesh != nullptr)
            sdk->releaseTriangleMesh(*m_TriangleMesh);
        if (m_ConvexMesh != nullptr)
            sdk->releaseConvexMesh(*m_ConvexMesh);
    }
    // The pointers are cleared even when no SDK was there to release the meshes, so a second
    // Cleanup, such as the destructor's, does not release them again.
    m_TriangleMesh = nullptr;
    m_ConvexMesh = nullptr;
    DeleteStream(m_TriangleStream);
    DeleteStream(m_ConvexStream);
}
