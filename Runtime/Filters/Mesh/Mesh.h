#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SkinningKernels.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class IntermediateRenderer;
class MessageIdentifier;
class VBO;

// One index range of a mesh: indexCount 16-bit indices from byte firstByte of the index buffer.
struct SubMesh
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = 0;     // GfxPrimitiveType
    uint32_t firstVertex = 0; // smallest index used
    uint32_t vertexCount = 0; // largest index used - smallest + 1
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

struct MeshBlendShape
{
    EngineString name;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    Vector3f aabbMinDelta = Vector3f(0, 0, 0);
    Vector3f aabbMaxDelta = Vector3f(0, 0, 0);
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    // No padding after the two flags: the next element follows at once.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(aabbMinDelta, "aabbMinDelta");
        transfer.Transfer(aabbMaxDelta, "aabbMaxDelta");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
    }
};

struct MeshBlendShapeVertex
{
    Vector3f vertex = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f tangent = Vector3f(0, 0, 0);
    int32_t index = 0;

    static const char* GetTypeString() { return "MeshBlendShapeVertex"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex");
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.Transfer(index, "index");
    }
};

typedef BoneInfluence2 TwoBoneInfluence;

// Flags of Mesh::SetTriangles.
enum
{
    kIndicesAre16Bit = 1,    // the indices are 16-bit; otherwise signed 32-bit
    kMarkCollisionStale = 4, // the cooked physics data no longer matches
    kResizeOnly = 8,         // only size the sub-mesh's range: indices are neither read nor tested
    kWholeMeshRange = 16,    // sub-mesh 0 spans every vertex and takes the mesh's box
};
static_assert(sizeof(Vector3f) == 12, "Vector3f is read in bulk");
static_assert(sizeof(BoneInfluence) == 32, "BoneInfluence is read in bulk");
static_assert(sizeof(TwoBoneInfluence) == 16, "TwoBoneInfluence is read in bulk");

// The shared geometry asset: a vertex block, 16-bit indices split into sub-meshes, bounds,
// optional skin and blend shapes, and the device buffer built from them. Components that use a
// mesh link a node into its users list and receive its change messages.
class Mesh : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(Mesh, NamedObject, 43, false)
public:
    typedef dynamic_array<uint8_t> IndexContainer;
    typedef dynamic_array<SubMesh> SubMeshContainer;

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    bool ReleaseDeviceResources() override;
    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override {}
    bool IsKeptOutOfDependencyWalk() const override { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Blocks until the worker jobs that read this mesh are done; every change calls it first.
    void WaitForReaders();
    // A worker job that reads the mesh stores its device fence here.
    void SetReaderFence(uint32_t fence)
    {
        m_ReaderFence = fence;
        m_ReaderFencePending = true;
    }
    void NotifyUsers(const MessageIdentifier& message);
    // Event 0: the device data is gone (one-frame renderers drop the mesh); 1: bounds changed.
    void NotifyOneFrameUsers(int event);
    void AddUser(ListNode<Object>& node) { m_Users.push_back(node); }
    void AddOneFrameUser(ListNode<IntermediateRenderer>& node) { m_OneFrameUsers.push_back(node); }

    const VertexStreamsLayout& GetStreamsLayout() const;
    const VertexChannelsLayout& GetChannelsLayout() const;
    // Brings the vertex block to the count, channels and layouts; returns the channels added.
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channels, const VertexStreamsLayout& streams,
        const VertexChannelsLayout& channelsLayout);
    uint32_t ResizeVerticesWithDefaultLayouts(uint32_t vertexCount, uint32_t channels);
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    void SetChannelsDirty(uint32_t channels, bool indices);
    void ConvertColorsToDeviceOrder();

    // Device buffers.
    // The buffer for drawing with the channels, brought up to date; null without indices.
    VBO* GetDrawBuffer(uint32_t wantedChannels);
    void UpdateDrawBuffer(uint32_t channels);
    // Fills a caller's buffer; false without indices.
    bool UploadToBuffer(uint32_t channels, VBO& vbo);
    void GetVertexUploadInfo(VertexUploadInfo& out, uint32_t channels);
    void GetIndexUploadInfo(IndexUploadInfo& out) const;
    // Adds an opaque white colour channel when the channels ask for colours the mesh lacks.
    void FillMissingColorsWhite(uint32_t channels);
    void MarkDynamic() { m_IsDynamic = true; }

    // Vertex channels. The setters do nothing on a stream-compressed mesh; a null or empty
    // array removes the channel, and any other count than the vertex count is refused.
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    // index 0: uv, 1: uv2.
    void SetUv(int index, const Vector2f* uvs, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    void SetColors(const ColorRGBA* colors, uint32_t count);
    // Each copies GetVertexCount() values; an absent channel writes nothing.
    void GetVertices(Vector3f* out) const;
    void GetUv(int index, Vector2f* out) const;
    void GetColors32(ColorRGBA32* out) const;
    void GetColors(ColorRGBA* out) const;
    // Defaults in vertices [firstVertex, firstVertex + count) of the channels: zero positions,
    // normals, uv and tangents, white colours, uv2 copied from uv where there is one.
    void FillDefaultVertexValues(uint32_t firstVertex, uint32_t count, uint32_t channels);

    // Indices and sub-meshes.
    typedef dynamic_array<uint32_t> TemporaryIndexContainer;
    // The sub-mesh's first index; null without indices or for a sub-mesh out of range.
    const uint16_t* GetSubMeshIndexPointer(uint32_t subMesh) const;
    void SetSubMeshCount(uint32_t count);
    // Sets one sub-mesh's indices (see the flags above); false, logged, when refused.
    bool SetTriangles(const void* indices, uint32_t count, uint32_t subMesh, int topology, uint32_t flags);
    bool SetIndices(const int32_t* indices, uint32_t count, uint32_t subMesh, int topology);
    // Every sub-mesh as triangles: quads split, strips turned into lists.
    void GetTriangles(TemporaryIndexContainer& out) const;
    void GetSubMeshTriangles(TemporaryIndexContainer& out, uint32_t subMesh) const;
    void AppendTriangles(TemporaryIndexContainer& out, uint32_t subMesh) const;
    // The stored indices of one sub-mesh, whatever its topology.
    void GetIndices(TemporaryIndexContainer& out, uint32_t subMesh) const;
    // Triangle number index of GetTriangles; false past the last whole triangle.
    bool GetTriangle(uint32_t index, uint32_t* outIndices) const;
    int GetPrimitiveCount() const;
    // Every given index (with null: every index of the buffer) is below limit.
    bool AreIndicesBelow(uint32_t limit, const uint16_t* indices = nullptr, uint32_t count = 0) const;

    // Bounds.
    void RecalculateBounds();
    void ComputeBounds();
    void ComputeSubMeshBounds(uint32_t subMesh);
    void ComputeSubMeshVertexRange(uint32_t subMesh);
    void SetBounds(const AABB& aabb);

    void RecalculateNormals();
    // Removes vertices (the channels stay when asked), sub-meshes, indices, blend shapes and
    // skin; the bounds and bind poses stay.
    void Clear(bool keepVertexLayout);
    // Becomes a copy of source with positions transformed by the matrix and normals and
    // tangents by its inverse transpose (normalised); the box is copied unchanged.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // Skin.
    bool SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    void SetBindPoses(const Matrix4x4f* matrices, uint32_t count);
    // The vertex layout follows a skin or blend shapes changed directly.
    void RefreshVertexLayout();
    // 4: the BoneInfluence records, 2: TwoBoneInfluence, 1: one bone index each; else null.
    const void* GetBoneWeights(int bonesPerVertex);
    int32_t GetMaxBoneIndex();
    // One box per bind pose of the vertices each bone moves.
    const dynamic_array<MinMaxAABB>& GetBoneBoxes();

    // Physics.
    void AwakeOnLoadingThread() override;
    CollisionMeshData& GetCollisionMeshData() { return m_CollisionData; }
    PhysicsKit::TriangleMesh* GetCookedTriangleMesh() { return m_CollisionData.GetSharedTriangleMesh(*this); }
    PhysicsKit::ConvexMesh* GetCookedConvexMesh() { return m_CollisionData.GetSharedConvexMesh(*this); }

    // Data access.
    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    IndexContainer& GetIndexBuffer() { return m_IndexBuffer; }
    const IndexContainer& GetIndexBuffer() const { return m_IndexBuffer; }
    SubMeshContainer& GetSubMeshes() { return m_SubMeshes; }
    const SubMeshContainer& GetSubMeshes() const { return m_SubMeshes; }
    uint32_t GetSubMeshCount() const { return uint32_t(m_SubMeshes.size()); }
    dynamic_array<BoneInfluence>& GetSkin() { return m_Skin; }
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_Skin; }
    dynamic_array<Matrix4x4f>& GetBindPose() { return m_BindPose; }
    const dynamic_array<Matrix4x4f>& GetBindPose() const { return m_BindPose; }
    dynamic_array<MeshBlendShape>& GetShapes() { return m_Shapes; }
    dynamic_array<MeshBlendShapeVertex>& GetShapeVertices() { return m_ShapeVertices; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void SetLocalAABB(const AABB& box) { m_LocalAABB = box; }
    VBO* GetSharedVBO() const { return m_VBO; }
    uint32_t GetUploadedChannels() const { return m_UploadedChannels; }
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }

    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    uint8_t GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(uint8_t compression) { m_StreamCompression = compression; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    uint32_t GetMeshID() const { return m_MeshID; }
    int32_t GetOwner() const { return m_Owner; }
    void SetOwner(int32_t ownerInstanceID) { m_Owner = ownerInstanceID; }
    bool IsDynamic() const { return m_IsDynamic; }
    bool AreColorsInDeviceOrder() const { return m_ColorsInDeviceOrder; }
    void SetColorsInDeviceOrder(bool deviceOrder) { m_ColorsInDeviceOrder = deviceOrder; }
    // Whether the upload let the vertex or index copies go that only the stored file still
    // holds (a lost GL context takes the buffers' copies: the mesh is read again from its file).
    bool LeftItsDataInItsFile() const { return m_LeftItsDataInItsFile; }

private:
    // Stored arrays that do not fit the vertex block or the index buffer are dropped.
    void CheckLoadedData();
    void DeleteDrawBuffer();
    void SetIndexData(uint32_t subMesh, uint32_t count, const void* indices, int topology, uint32_t flags);
    // Copies a vertex setter's values into channel c, adding it; false when refused.
    bool SetChannel(ShaderChannel channel, const char* name, const void* values, uint32_t count, size_t valueSize);
    void ClearSkinCaches();
    void SendBoundsChanged();

    VertexData m_VertexData;
    uint8_t m_MeshCompression;
    uint8_t m_StreamCompression;
    bool m_IsReadable;
    bool m_KeepVertices;
    bool m_KeepIndices;
    bool m_LeftItsDataInItsFile = false;
    uint32_t m_MeshID;
    int32_t m_MeshUsageFlags;
    IndexContainer m_IndexBuffer;
    SubMeshContainer m_SubMeshes;
    dynamic_array<Matrix4x4f> m_BindPose;
    dynamic_array<MeshBlendShape> m_Shapes;
    dynamic_array<MeshBlendShapeVertex> m_ShapeVertices;
    dynamic_array<MinMaxAABB> m_BoneBoxes;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<TwoBoneInfluence> m_TwoBoneSkin;
    dynamic_array<int32_t> m_OneBoneSkin;
    int32_t m_MaxBoneIndex;
    AABB m_LocalAABB;
    CollisionMeshData m_CollisionData;
    List<Object> m_Users;
    List<IntermediateRenderer> m_OneFrameUsers;
    uint32_t m_ReaderFence;
    bool m_ReaderFencePending;
    int32_t m_Owner;
    VBO* m_VBO;
    uint32_t m_UploadedChannels;
    bool m_VerticesDirty;
    bool m_IndicesDirty;
    bool m_IsDynamic;
    bool m_ColorsInDeviceOrder;
};

// The copy of a mesh that a component owns: the mesh itself when it already is that copy, a
// serialized copy named "<name> Instance" when the mesh has vertices, else a reset mesh named
// after the owner (a new one when mesh is null).
Mesh* InstantiateMeshForOwner(Mesh* mesh, Object* owner);

void RegisterClass_Mesh();
// The mesh class replaces the registry's empty entry (before the classes register).
void InstallMeshClassImplementation();
