/*
 * Connects script calls on Mesh, MeshFilter and CombineInstance to the native objects. A call
 * arrives with the managed wrapper, which is first turned into the native mesh or filter. Array
 * data then crosses as blocks of fixed-size elements, so the managed and native layouts must agree
 * byte for byte. Several paths first ask whether the mesh is readable and log a refusal. The
 * functions are found by name through one table, which a registration callback hands over; that
 * callback is added to the start-up's registrations at most once.
 */
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"

#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

// Mesh_CombineMeshes views the managed array's elements directly as this struct, so it must have
// no copy or destructor logic that a plain copy of bytes would skip.
static_assert(std::is_trivially_copyable<ScriptingCombineInstance>::value, "CombineInstance is copied as bytes");
// Both bone weight calls move whole arrays with this size per element, so 10 weights are 320
// bytes. A field added to the native record alone would shift every record after the first; the
// assertion stops the build instead.
static_assert(sizeof(BoneInfluence) == 32, "BoneWeight crosses as 32 bytes");

namespace
{
// Turns the managed wrapper into its native mesh. The result can be null, so the calls below test
// it before touching the mesh.
Mesh* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Mesh>(self);
}

// Scripts may read and write the mesh's data only while it is readable; otherwise the access is
// logged with the mesh's name.
bool CanAccess(Mesh& mesh, const char* what)
{
    // The test comes before the formatting, so a readable mesh never pays for building the
    // message.
    if (mesh.GetIsReadable())
        return true;
    // A refusal is logged and reported as false, not thrown. The caller picks the fallback:
    // setters return without a change, getters hand back an empty array.
    ErrorStringWithInstanceID(FormatString("Not allowed to access %s on mesh '%s'", what, mesh.GetName()).c_str(), mesh.GetInstanceID());
    return false;
}

// The same test as CanAccess, worded for a method instead of a property: the name given here gets
// its parentheses from the format string, so pass it without them.
bool CanCall(Mesh& mesh, const char* method)
{
    if (mesh.GetIsReadable())
        return true;
    ErrorStringWithInstanceID(FormatString("Not allowed to call %s() on mesh '%s'", method, mesh.GetName()).c_str(), mesh.GetInstanceID());
    return false;
}

// An array of length zero that still has the right element type, so a script can read its Length
// or loop over it without a null test.
MonoArray* EmptyArray(ScriptingClassPtr elementClass)
{
    return CreateValueArray(elementClass, nullptr, 0, 0);
}

// One channel copied out of the interleaved vertex data by its stream's stride. Channels stored in
// another format than floats, or whose element would not fit its stream, give an empty array.
MonoArray* ChannelArray(const Mesh& mesh, ShaderChannel channel, ScriptingClassPtr elementClass, size_t elementSize)
{
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    // A dimension of 0 counts as a channel the mesh does not have. The format test matters because
    // the elements are copied as bytes, with no conversion to float.
    if (info.dimension == 0 || info.format != kChannelFormatFloat || data.GetDataPtr() == nullptr)
        return EmptyArray(elementClass);
    const StreamInfo& stream = data.GetStream(info.stream);
    const size_t count = mesh.GetVertexCount();
    // One past the last byte that the copy will read. The last vertex adds only its element, not a
    // whole stride: with 3 vertices, a stride of 24, 12-byte elements and both offsets 0, the end
    // is 2 * 24 + 12 = 60, not 72. Without vertices only the offsets remain.
    const size_t end = size_t(stream.offset) + size_t(info.offset) + (count == 0 ? 0 : (count - 1) * stream.stride + elementSize);
    // The first test keeps an element inside its own vertex record: 12 bytes at offset 12 just fit
    // a stride of 24, at offset 16 they do not. The second keeps the whole walk inside the vertex
    // buffer.
    if (info.offset + elementSize > stream.stride || end > data.GetDataSize())
        return EmptyArray(elementClass);
    // Allocated only after the layout has passed the tests, so the loop below needs no further
    // bounds checks.
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, count);
    if (array == nullptr)
        return nullptr;
    // The stream's offset leads to its first vertex, the channel's offset to the element within
    // that vertex.
    const uint8_t* source = data.GetDataPtr() + stream.offset + info.offset;
    uint8_t* target = reinterpret_cast<uint8_t*>(mono_array_addr_with_size(array, int(elementSize), 0));
    // The target is packed while the source is strided. With 12-byte elements and a stride of 24,
    // vertex 2 is read at byte 48 and written at byte 24.
    for (size_t i = 0; i < count; ++i)
        memcpy(target + i * elementSize, source + i * stream.stride, elementSize);
    return array;
}

// A typed view of a managed value array, without a copy: the pointer leads into the array itself
// and is meant for use within the current call. T must have the exact layout of the managed
// element, since its size is what the array is read by.
template<class T>
const T* Elements(MonoArray* array, uint32_t* count)
{
    size_t length = 0;
    const void* elements = ValueArrayElements(array, sizeof(T), &length);
    *count = uint32_t(length);
    return static_cast<const T*>(elements);
}

// Indices are held unsigned here but reach scripts as int. Both are 4 bytes wide, so the bits are
// copied unchanged.
MonoArray* IndexArray(const Mesh::TemporaryIndexContainer& indices)
{
    return CreateValueArray(mono_get_int32_class(), indices.data(), indices.size(), sizeof(uint32_t));
}

void Mesh_Internal_Create(MonoObject* self)
{
    // The wrapper already exists when this runs; the new native mesh is attached to it. When
    // creation fails nothing is attached, and later calls on that wrapper have no mesh to work on.
    if (Mesh* mesh = CreateObjectFromCode<Mesh>(4, kMemBaseObject))
        AttachScriptingObject(self, mesh);
}

void Mesh_Clear(MonoObject* self, ScriptingBool keepVertexLayout)
{
    if (Mesh* mesh = Self(self))
        mesh->Clear(ScriptingBoolToBool(keepVertexLayout));
}

// A missing mesh reads as not readable. The table registers this function for get_canAccess as
// well, so the two properties cannot differ.
MonoBoolean Mesh_get_isReadable(MonoObject* self)
{
    Mesh* mesh = Self(self);
    return mesh != nullptr && mesh->GetIsReadable() ? 1 : 0;
}

// Writes one getter for a float channel. Its two failures look different to the script: no native
// mesh gives null, while an unreadable mesh gives an empty array of the right element class plus a
// logged error. The element type sets the number of bytes copied per vertex, so it must match the
// managed class named beside it.
#define KESTO_MESH_CHANNEL_GETTER(member, what, channel, klass, className, type) \
    MonoArray* Mesh_get_##member(MonoObject* self) \
    { \
        Mesh* mesh = Self(self); \
        if (mesh == nullptr) \
            return nullptr; \
        if (!CanAccess(*mesh, what)) \
            return EmptyArray(EngineValueClass(GetCommonScriptingClasses().klass, className)); \
        return ChannelArray(*mesh, channel, EngineValueClass(GetCommonScriptingClasses().klass, className), sizeof(type)); \
    }
// Each line produces a function called Mesh_get_ plus the first argument, which the table at the
// end refers to. Renaming a member here therefore means changing its entry there.
KESTO_MESH_CHANNEL_GETTER(vertices, "vertices", kShaderChannelVertex, vector3, "Vector3", Vector3f)
KESTO_MESH_CHANNEL_GETTER(normals, "normals", kShaderChannelNormal, vector3, "Vector3", Vector3f)
KESTO_MESH_CHANNEL_GETTER(tangents, "tangents", kShaderChannelTangent, vector4, "Vector4", Vector4f)
KESTO_MESH_CHANNEL_GETTER(uv, "uv", kShaderChannelTexCoord0, vector2, "Vector2", Vector2f)
KESTO_MESH_CHANNEL_GETTER(uv2, "uv2", kShaderChannelTexCoord1, vector2, "Vector2", Vector2f)
#undef KESTO_MESH_CHANNEL_GETTER

void Mesh_set_vertices(MonoObject* self, MonoArray* values)
{
    // The null test stands first because CanAccess takes a reference. The same guard opens the
    // other channel setters.
    Mesh* mesh = Self(self);
    if (mesh == nullptr || !CanAccess(*mesh, "vertices"))
        return;
    uint32_t count = 0;
    const Vector3f* elements = Elements<Vector3f>(values, &count);
    // The element count goes along with the pointer, and whether it suits the mesh is for
    // SetVertices to decide; nothing is compared here.
    mesh->SetVertices(elements, count);
}

void Mesh_set_normals(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr || !CanAccess(*mesh, "normals"))
        return;
    uint32_t count = 0;
    const Vector3f* elements = Elements<Vector3f>(values, &count);
    mesh->SetNormals(elements, count);
}

void Mesh_set_tangents(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr || !CanAccess(*mesh, "tangents"))
        return;
    uint32_t count = 0;
    const Vector4f* elements = Elements<Vector4f>(values, &count);
    mesh->SetTangents(elements, count);
}

// Shared body of the two UV setters. The set number picks the channel, and the text is the
// property name that a refusal is logged under.
void SetUvSet(MonoObject* self, MonoArray* values, int set, const char* what)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr || !CanAccess(*mesh, what))
        return;
    uint32_t count = 0;
    const Vector2f* elements = Elements<Vector2f>(values, &count);
    mesh->SetUv(set, elements, count);
}

void Mesh_set_uv(MonoObject* self, MonoArray* values) { SetUvSet(self, values, 0, "uv"); }
void Mesh_set_uv2(MonoObject* self, MonoArray* values) { SetUvSet(self, values, 1, "uv2"); }

MonoArray* Mesh_get_colors(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    ScriptingClassPtr klass = EngineValueClass(GetCommonScriptingClasses().color, "Color");
    // Refusal and a mesh without colours give the same empty array, but only the refusal is
    // logged, by CanAccess.
    if (!CanAccess(*mesh, "colors") || !mesh->GetVertexData().HasChannel(kShaderChannelColor))
        return EmptyArray(klass);
    MonoArray* array = mono_array_new(mono_domain_get(), klass, mesh->GetVertexCount());
    // Colours do not go through ChannelArray, which takes float channels only. The same channel is
    // offered as ColorRGBA and as ColorRGBA32, so the mesh writes the requested form itself,
    // straight into the new array, which has to hold one element per vertex.
    if (array != nullptr && mesh->GetVertexCount() != 0)
        mesh->GetColors(reinterpret_cast<ColorRGBA*>(mono_array_addr_with_size(array, sizeof(ColorRGBA), 0)));
    return array;
}

MonoArray* Mesh_get_colors32(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    ScriptingClassPtr klass = EngineValueClass(GetCommonScriptingClasses().color32, "Color32");
    // The message says "colors" here too, since both properties stand for the one colour channel.
    if (!CanAccess(*mesh, "colors") || !mesh->GetVertexData().HasChannel(kShaderChannelColor))
        return EmptyArray(klass);
    MonoArray* array = mono_array_new(mono_domain_get(), klass, mesh->GetVertexCount());
    // With no vertices there is no first element to point at, so the empty array is returned as it
    // was made.
    if (array != nullptr && mesh->GetVertexCount() != 0)
        mesh->GetColors32(reinterpret_cast<ColorRGBA32*>(mono_array_addr_with_size(array, sizeof(ColorRGBA32), 0)));
    return array;
}

void Mesh_set_colors(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr || !CanAccess(*mesh, "colors"))
        return;
    uint32_t count = 0;
    const ColorRGBA* elements = Elements<ColorRGBA>(values, &count);
    mesh->SetColors(elements, count);
}

void Mesh_set_colors32(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr || !CanAccess(*mesh, "colors"))
        return;
    uint32_t count = 0;
    const ColorRGBA32* elements = Elements<ColorRGBA32>(values, &count);
    // Byte colours have their own entry into the mesh and are not widened to floats on the way.
    mesh->SetColors32(elements, count);
}

// The box is returned through the pointer. Without a native mesh nothing is written, and the
// caller's box keeps the value it had.
void Mesh_INTERNAL_get_bounds(MonoObject* self, AABB* bounds)
{
    if (Mesh* mesh = Self(self))
        *bounds = mesh->GetLocalAABB();
}

void Mesh_INTERNAL_set_bounds(MonoObject* self, const AABB* bounds)
{
    if (Mesh* mesh = Self(self))
        mesh->SetBounds(*bounds);
}

// Needs a readable mesh, unlike the plain reading and setting of the bounds above.
void Mesh_RecalculateBounds(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh != nullptr && CanCall(*mesh, "RecalculateBounds"))
        mesh->RecalculateBounds();
}

void Mesh_RecalculateNormals(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh != nullptr && CanCall(*mesh, "RecalculateNormals"))
        mesh->RecalculateNormals();
}

void Mesh_Optimize(MonoObject* self)
{
    Self(self);
}

MonoArray* Mesh_get_triangles(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    // Stays empty when access is refused, so the script then receives an array of length 0 and not
    // null. GetTriangles and GetIndices below work the same way.
    Mesh::TemporaryIndexContainer indices(kMemTempAlloc);
    if (CanAccess(*mesh, "triangles"))
        mesh->GetTriangles(indices);
    return IndexArray(indices);
}

void Mesh_set_triangles(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr || !CanAccess(*mesh, "triangles"))
        return;
    uint32_t count = 0;
    const int32_t* elements = Elements<int32_t>(values, &count);
    // The count goes down to one before the list is stored, because this property stands for the
    // whole mesh: the triangles land in sub-mesh 0 and any further sub-meshes are dropped.
    // Mesh_SetTriangles replaces a single sub-mesh and leaves the count alone.
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(elements, count, 0, kPrimitiveTriangles, kMarkCollisionStale);
}

MonoArray* Mesh_GetTriangles(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    Mesh::TemporaryIndexContainer indices(kMemTempAlloc);
    if (CanCall(*mesh, "GetTriangles"))
        mesh->GetSubMeshTriangles(indices, uint32_t(subMesh));
    return IndexArray(indices);
}

void Mesh_SetTriangles(MonoObject* self, MonoArray* values, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr || !CanCall(*mesh, "SetTriangles"))
        return;
    uint32_t count = 0;
    const int32_t* elements = Elements<int32_t>(values, &count);
    mesh->SetTriangles(elements, count, uint32_t(subMesh), kPrimitiveTriangles, kMarkCollisionStale);
}

MonoArray* Mesh_GetIndices(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    Mesh::TemporaryIndexContainer indices(kMemTempAlloc);
    if (CanCall(*mesh, "GetIndices"))
        mesh->GetIndices(indices, uint32_t(subMesh));
    return IndexArray(indices);
}

// Unlike the triangle calls, the topology comes from the script and is passed on as a plain
// number.
void Mesh_SetIndices(MonoObject* self, MonoArray* values, int topology, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr || !CanCall(*mesh, "SetIndices"))
        return;
    uint32_t count = 0;
    const int32_t* elements = Elements<int32_t>(values, &count);
    mesh->SetIndices(elements, count, uint32_t(subMesh), topology);
}

int Mesh_GetTopology(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return 0;
    // The sign is tested before the conversion to unsigned. With 2 sub-meshes, 0 and 1 pass, while
    // 2 and -1 are logged and give 0.
    if (subMesh < 0 || uint32_t(subMesh) >= mesh->GetSubMeshCount())
    {
        ErrorStringWithInstanceID("Failed getting topology. Submesh index is out of bounds.", mesh->GetInstanceID());
        return 0;
    }
    return mesh->GetSubMeshes()[subMesh].topology;
}

int Mesh_get_vertexCount(MonoObject* self)
{
    Mesh* mesh = Self(self);
    return mesh != nullptr ? int(mesh->GetVertexCount()) : 0;
}

int Mesh_get_subMeshCount(MonoObject* self)
{
    Mesh* mesh = Self(self);
    return mesh != nullptr ? int(mesh->GetSubMeshCount()) : 0;
}

void Mesh_set_subMeshCount(MonoObject* self, int count)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return;
    // Must come before the conversion below, which would turn -1 into a request for 4294967295
    // sub-meshes.
    if (count < 0)
    {
        ErrorStringWithInstanceID("subMeshCount can't be set to negative value", mesh->GetInstanceID());
        return;
    }
    mesh->SetSubMeshCount(uint32_t(count));
}

void Mesh_SetTriangleStrip(MonoObject* self, MonoArray* values, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return;
    uint32_t count = 0;
    const int32_t* elements = Elements<int32_t>(values, &count);
    // The mesh is given a triangle list, never the strip itself. A strip of 5 indices describes at
    // most 3 triangles, so up to 9 indices come out.
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    // An empty strip skips the expansion and stores an empty list for the sub-mesh.
    if (count != 0)
        AppendStripAsTriangles(reinterpret_cast<const uint32_t*>(elements), count, triangles);
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), uint32_t(subMesh), kPrimitiveTriangles, kMarkCollisionStale);
}

MonoArray* Mesh_GetTriangleStrip(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    Mesh::TemporaryIndexContainer triangles(kMemTempAlloc);
    mesh->GetSubMeshTriangles(triangles, uint32_t(subMesh));
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    // The strip is built anew from the stored triangles, so it need not equal the one a script
    // once set. When no strip can be made, whatever was written so far is thrown away and the
    // script gets an empty array.
    if (!Stripify(triangles.data(), uint32_t(triangles.size()), strip))
        strip.clear();
    return IndexArray(strip);
}

void Mesh_CombineMeshes(MonoObject* self, MonoArray* combine, ScriptingBool mergeSubMeshes, ScriptingBool useMatrices)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return;
    uint32_t count = 0;
    const ScriptingCombineInstance* elements = Elements<ScriptingCombineInstance>(combine, &count);
    // The records are rebuilt in the native form, one for one and in the same order. Meshes are
    // named by instance ID, as the script's struct holds no object reference.
    CombineInstances inputs(kMemTempAlloc);
    inputs.resize_initialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        inputs[i].mesh = PPtr<Mesh>::FromInstanceID(elements[i].meshInstanceID);
        inputs[i].subMeshIndex = elements[i].subMeshIndex;
        inputs[i].transform = elements[i].transform;
    }
    // Matrices were copied whether or not they are wanted; this last flag decides if they count.
    CombineMeshes(inputs, *mesh, ScriptingBoolToBool(mergeSubMeshes), ScriptingBoolToBool(useMatrices));
}

MonoArray* Mesh_get_boneWeights(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    // The whole skin is copied into the new array, so a script that edits it changes nothing until
    // it assigns the array back.
    const dynamic_array<BoneInfluence>& skin = mesh->GetSkin();
    return CreateValueArray(EngineValueClass(GetCommonScriptingClasses().boneWeight, "BoneWeight"), skin.data(), skin.size(), sizeof(BoneInfluence));
}

void Mesh_set_boneWeights(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return;
    // Managed arrays keep 8-byte alignment; the records are copied out before use.
    size_t count = 0;
    const void* elements = ValueArrayElements(values, sizeof(BoneInfluence), &count);
    dynamic_array<BoneInfluence> weights(kMemTempAlloc);
    // Left uninitialized because the copy below fills every byte; the count guards the copy when
    // there is nothing to read.
    weights.resize_uninitialized(count);
    if (count != 0)
        memcpy(static_cast<void*>(weights.data()), elements, count * sizeof(BoneInfluence));
    mesh->SetBoneWeights(weights.data(), uint32_t(count));
}

MonoArray* Mesh_get_bindposes(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    const dynamic_array<Matrix4x4f>& poses = mesh->GetBindPose();
    return CreateValueArray(EngineValueClass(GetCommonScriptingClasses().matrix4x4, "Matrix4x4"), poses.data(), poses.size(), sizeof(Matrix4x4f));
}

void Mesh_set_bindposes(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return;
    uint32_t count = 0;
    const Matrix4x4f* elements = Elements<Matrix4x4f>(values, &count);
    mesh->SetBindPoses(elements, count);
}

void Mesh_MarkDynamic(MonoObject* self)
{
    Mesh* mesh = Self(self);
    // An unreadable mesh is passed over in silence here; no error is logged as CanCall would do.
    if (mesh != nullptr && mesh->GetIsReadable())
        mesh->MarkDynamic();
}

MeshFilter* Filter(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<MeshFilter>(self);
}

MonoObject* MeshFilter_get_mesh(MonoObject* self)
{
    MeshFilter* filter = Filter(self);
    // Asks the filter for its instantiated mesh, whereas get_sharedMesh returns the shared one.
    // Both setters end in SetSharedMesh.
    return filter != nullptr ? ScriptingObjectOfObject(filter->GetInstantiatedMesh()) : nullptr;
}

void MeshFilter_set_mesh(MonoObject* self, MonoObject* mesh)
{
    if (MeshFilter* filter = Filter(self))
        filter->SetSharedMesh(ScriptingObjectToObject<Mesh>(mesh));
}

MonoObject* MeshFilter_get_sharedMesh(MonoObject* self)
{
    MeshFilter* filter = Filter(self);
    if (filter == nullptr)
        return nullptr;
    Mesh* mesh = filter->GetSharedMesh();
    return ScriptingObjectOfObject(mesh);
}

// The stored instance ID is taken as it is, also for a mesh destroyed since.
void MeshFilter_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    if (MeshFilter* filter = Filter(self))
        filter->SetSharedMesh(PPtr<Mesh>::FromInstanceID(GetInstanceIDOfScriptingObject(mesh)));
}

// An instance call of the record: its address comes first.
MonoObject* CombineInstance_InternalGetMesh(const void*, int instanceID)
{
    // An ID of 0 stands for no mesh and is answered without a lookup.
    if (instanceID == 0)
        return nullptr;
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(instanceID);
    return ScriptingObjectOfObject(mesh);
}

bool RegisterMeshBindings()
{
    // Each key is the managed class and method, and must match the managed declaration exactly.
    // The casts to void pointers remove the signatures, so the compiler cannot notice a wrong
    // parameter list: change a function and its managed declaration together.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Mesh::Internal_Create", (const void*)&Mesh_Internal_Create },
        { "KestoEngine.Mesh::Clear", (const void*)&Mesh_Clear },
        { "KestoEngine.Mesh::get_isReadable", (const void*)&Mesh_get_isReadable },
        { "KestoEngine.Mesh::get_canAccess", (const void*)&Mesh_get_isReadable },
        { "KestoEngine.Mesh::get_vertices", (const void*)&Mesh_get_vertices },
        { "KestoEngine.Mesh::set_vertices", (const void*)&Mesh_set_vertices },
        { "KestoEngine.Mesh::get_normals", (const void*)&Mesh_get_normals },
        { "KestoEngine.Mesh::set_normals", (const void*)&Mesh_set_normals },
        { "KestoEngine.Mesh::get_tangents", (const void*)&Mesh_get_tangents },
        { "KestoEngine.Mesh::set_tangents", (const void*)&Mesh_set_tangents },
        { "KestoEngine.Mesh::get_uv", (const void*)&Mesh_get_uv },
        { "KestoEngine.Mesh::set_uv", (const void*)&Mesh_set_uv },
        { "KestoEngine.Mesh::get_uv2", (const void*)&Mesh_get_uv2 },
        { "KestoEngine.Mesh::set_uv2", (const void*)&Mesh_set_uv2 },
        { "KestoEngine.Mesh::get_colors", (const void*)&Mesh_get_colors },
        { "KestoEngine.Mesh::set_colors", (const void*)&Mesh_set_colors },
        { "KestoEngine.Mesh::get_colors32", (const void*)&Mesh_get_colors32 },
        { "KestoEngine.Mesh::set_colors32", (const void*)&Mesh_set_colors32 },
        { "KestoEngine.Mesh::INTERNAL_get_bounds", (const void*)&Mesh_INTERNAL_get_bounds },
        { "KestoEngine.Mesh::INTERNAL_set_bounds", (const void*)&Mesh_INTERNAL_set_bounds },
        { "KestoEngine.Mesh::RecalculateBounds", (const void*)&Mesh_RecalculateBounds },
        { "KestoEngine.Mesh::RecalculateNormals", (const void*)&Mesh_RecalculateNormals },
        { "KestoEngine.Mesh::Optimize", (const void*)&Mesh_Optimize },
        { "KestoEngine.Mesh::get_triangles", (const void*)&Mesh_get_triangles },
        { "KestoEngine.Mesh::set_triangles", (const void*)&Mesh_set_triangles },
        { "KestoEngine.Mesh::GetTriangles", (const void*)&Mesh_GetTriangles },
        { "KestoEngine.Mesh::SetTriangles", (const void*)&Mesh_SetTriangles },
        { "KestoEngine.Mesh::GetIndices", (const void*)&Mesh_GetIndices },
        { "KestoEngine.Mesh::SetIndices", (const void*)&Mesh_SetIndices },
        { "KestoEngine.Mesh::GetTopology", (const void*)&Mesh_GetTopology },
        { "KestoEngine.Mesh::get_vertexCount", (const void*)&Mesh_get_vertexCount },
        { "KestoEngine.Mesh::get_subMeshCount", (const void*)&Mesh_get_subMeshCount },
        { "KestoEngine.Mesh::set_subMeshCount", (const void*)&Mesh_set_subMeshCount },
        { "KestoEngine.Mesh::SetTriangleStrip", (const void*)&Mesh_SetTriangleStrip },
        { "KestoEngine.Mesh::GetTriangleStrip", (const void*)&Mesh_GetTriangleStrip },
        { "KestoEngine.Mesh::CombineMeshes", (const void*)&Mesh_CombineMeshes },
        { "KestoEngine.Mesh::get_boneWeights", (const void*)&Mesh_get_boneWeights },
        { "KestoEngine.Mesh::set_boneWeights", (const void*)&Mesh_set_boneWeights },
        { "KestoEngine.Mesh::get_bindposes", (const void*)&Mesh_get_bindposes },
        { "KestoEngine.Mesh::set_bindposes", (const void*)&Mesh_set_bindposes },
        { "KestoEngine.Mesh::MarkDynamic", (const void*)&Mesh_MarkDynamic },
        { "KestoEngine.MeshFilter::get_mesh", (const void*)&MeshFilter_get_mesh },
        { "KestoEngine.MeshFilter::set_mesh", (const void*)&MeshFilter_set_mesh },
        { "KestoEngine.MeshFilter::get_sharedMesh", (const void*)&MeshFilter_get_sharedMesh },
        { "KestoEngine.MeshFilter::set_sharedMesh", (const void*)&MeshFilter_set_sharedMesh },
        { "KestoEngine.CombineInstance::InternalGetMesh", (const void*)&CombineInstance_InternalGetMesh },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddMeshBindingsRegistration()
{
    // Lives across calls, so a second call adds nothing and the table is not registered twice.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterMeshBindings);
    }
}
