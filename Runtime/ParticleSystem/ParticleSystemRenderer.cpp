/*
 * Draws a particle system together with the systems below it in the transform tree. A descendant
 * with a renderer of its own ends the walk there, along with everything under it. Counting,
 * bounds, axis set-up and merging must all keep to that rule, because the counts decide how much
 * buffer space the merged particles get. Drawing waits for the particle jobs, counts, and then
 * hands over to RenderInternal, either for one renderer or for a run of renderers sharing a vertex
 * chunk. The bounding box is kept in the transform's space without scale and is turned into world
 * space on demand.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
    // Sort keys from positions and ages far out of range stay within int (NaN gives 0).
    int32_t ToSortKey(float value)
    {
        // NaN is the one value that differs from itself.
        if (!(value == value))
            return 0;
        // This is the largest float below 2 to the 31st; clamping comes first because converting a
        // float outside the range of int is undefined.
        if (value >= 2147483520.0f)
            return INT32_MAX;
        if (value <= -2147483648.0f)
            return INT32_MIN;
        return int32_t(value);
    }

    // The particle's slot before sorting, paired with its key. After the sort, entry j names the
    // particle that belongs in slot j.
    struct SortEntry
    {
        int index;
        int32_t key;
    };

    ParticleSystem* SystemOf(Kesto::GameObject& go)
    {
        return static_cast<ParticleSystem*>(go.QueryComponentDerivedFrom(ParticleSystem::GetClassIDStatic()));
    }

    bool HasOwnRenderer(ParticleSystem& system)
    {
        Kesto::GameObject* go = system.GetGameObjectPtr();
        return go != nullptr && go->QueryComponentDerivedFrom(ParticleSystemRenderer::GetClassIDStatic()) != nullptr;
    }

    // The systems of the children of a system's transform, in child order.
    template<class Visit>
    void ForEachChildSystem(ParticleSystem& system, Visit visit)
    {
        Kesto::GameObject* go = system.GetGameObjectPtr();
        Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
        if (transform == nullptr)
            return;
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            Kesto::GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
            if (ParticleSystem* childSystem = childObject != nullptr ? SystemOf(*childObject) : nullptr)
                visit(*childSystem);
        }
    }

    // A mesh index array whose every index names a vertex of the mesh.
    bool CopyTriangleList(const Mesh& mesh, dynamic_array<uint16_t>& out)
    {
        out.clear();
        const SubMesh& sub = mesh.GetSubMeshes()[0];
        const Mesh::IndexContainer& buffer = mesh.GetIndexBuffer();
        // Summed in 64 bits so a large offset and count cannot wrap round and pass the test. An
        // odd offset is refused because the data is read as 16-bit values.
        const uint64_t end = uint64_t(sub.firstByte) + uint64_t(sub.indexCount) * sizeof(uint16_t);
        if (end > buffer.size() || (sub.firstByte & 1u) != 0)
            return false;
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(buffer.data() + sub.firstByte);
        const uint32_t vertexCount = mesh.GetVertexCount();
        // Indices are checked before any strip is expanded, so the triangles written below name
        // only existing vertices.
        for (uint32_t i = 0; i < sub.indexCount; ++i)
            if (indices[i] >= vertexCount)
                return false;
        if (sub.topology == kPrimitiveTriangles)
        {
            out.assign(indices, indices + sub.indexCount);
            return true;
        }
        if (sub.topology == kPrimitiveTriangleStrip)
        {
            out.resize_uninitialized(size_t(CountTrianglesInStrip(indices, sub.indexCount)) * 3);
            StripToTriangles(indices, sub.indexCount, out.data());
            return true;
        }
        // Other topologies succeed with an empty list: the mesh keeps its slot but contributes no
        // triangles.
        return true;
    }
}

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Super(kRendererParticleSystem, label, mode), m_RenderMode(kBillboard), m_SortMode(kSortNone), m_MaxParticleSize(0.5f),
      m_CameraVelocityScale(0.0f), m_VelocityScale(0.0f), m_LengthScale(2.0f), m_SortingFudge(0.0f), m_NormalDirection(1.0f),
      m_CachedMeshes{}, m_LocalAABB(Vector3f::zero, Vector3f::zero)
{
    for (dynamic_array<uint16_t>& indices : m_CachedMeshIndices)
        indices = dynamic_array<uint16_t>(kMemParticles);
    // Stays off until UpdateSceneRegistration finds a particle system on the same game object.
    SetRenderable(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
}

// Restores the same values as the constructor, so a changed default has to be changed in both
// places.
void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_RenderMode = kBillboard;
    m_SortMode = kSortNone;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_LocalAABB = AABB(Vector3f::zero, Vector3f::zero);
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written so that NaN fails the comparison and becomes 0, as negative sizes do. The next line
    // treats NaN the same way and also caps at 1.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    m_NormalDirection = !(m_NormalDirection >= 0.0f) ? 0.0f : std::min(m_NormalDirection, 1.0f);
}

void ParticleSystemRenderer::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // The cached meshes and index lists are derived from m_Meshes, so they are built anew after
    // each load.
    UpdateCachedMesh();
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return go != nullptr ? SystemOf(*go) : nullptr;
}

// The system on the same game object culls itself while unseen, when its settings allow.
void ParticleSystemRenderer::BecameVisible()
{
    Super::BecameVisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->RendererBecameVisible();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->RendererBecameInvisible();
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_TransformInfo.localAABB = m_LocalAABB;
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    // The base class goes first; its local box is then replaced by the particles' box, from which
    // the world box is computed.
    Super::UpdateTransformInfo();
    // The particles' box lives in the transform's space without scale.
    m_TransformInfo.localAABB = m_LocalAABB;
    GetWorldAABB(m_TransformInfo.worldAABB);
}

// Applies position and rotation only, in keeping with a box held without scale. Without a game
// object there is no transform, and the local box is returned as it stands.
void ParticleSystemRenderer::GetWorldAABB(AABB& out)
{
    if (GetGameObjectPtr() == nullptr)
    {
        out = m_LocalAABB;
        return;
    }
    Transform& transform = GetTransform();
    TransformAABBByPositionRotation(m_LocalAABB, transform.GetPosition(), transform.GetRotation(), out);
}

void ParticleSystemRenderer::SetLocalAABB(const AABB& aabb)
{
    m_LocalAABB = aabb;
    // The scene takes over the new box only with its next update, so one is requested here.
    SetSceneUpdatePending(true);
}

void ParticleSystemRenderer::UpdateSceneRegistration()
{
    if (GetParticleSystem() != nullptr)
    {
        SetRenderable(true);
        SetTransformDirty();
    }
    else
        SetSceneUpdatePending(false);
    Super::UpdateSceneRegistration();
}

// Gathers the usable meshes at the front of the cache: if slot 0 is empty and slots 1 and 2 are
// good, they land in 0 and 1. The index list always moves with its mesh.
void ParticleSystemRenderer::UpdateCachedMesh()
{
    int kept = 0;
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        // kept never exceeds j, so clearing slot j cannot wipe out a mesh stored in an earlier
        // round.
        m_CachedMeshes[j] = nullptr;
        Mesh* mesh = m_Meshes[j];
        if (mesh == nullptr)
            continue;
        // CopyTriangleList reads only the first submesh, so a mesh with none or several is left
        // out.
        if (mesh->GetSubMeshCount() != 1)
        {
            m_CachedMeshIndices[j].clear();
            continue;
        }
        // A mesh with an index past its vertices could never be drawn safely.
        dynamic_array<uint16_t> indices(kMemParticles);
        if (!CopyTriangleList(*mesh, indices))
        {
            m_CachedMeshIndices[j].clear();
            continue;
        }
        m_CachedMeshes[kept] = mesh;
        m_CachedMeshIndices[kept] = indices;
        ++kept;
    }
}

// The total must match what CombineParticleBuffersRecursive later appends, so both walk the tree
// by the same rule.
int ParticleSystemRenderer::CountParticlesRecursive(ParticleSystem& system, bool isRoot)
{
    if (!isRoot && HasOwnRenderer(system))
        return 0;
    int count = system.GetParticleCount();
    ForEachChildSystem(system, [&](ParticleSystem& child) { count += CountParticlesRecursive(child, false); });
    return count;
}

void ParticleSystemRenderer::CombineBoundsRecursive(ParticleSystem& system, MinMaxAABB& bounds, bool isRoot)
{
    if (!isRoot && HasOwnRenderer(system))
        return;
    const MinMaxAABB& own = system.GetState().minMaxAABB;
    AABB box(own.GetCenter(), own.GetExtent());
    // A system that does not move with its transform has its box in world space; it is brought
    // into this renderer's space, again without scale.
    if (!system.GetReadOnlyState().moveWithTransform && GetGameObjectPtr() != nullptr)
    {
        Transform& transform = GetTransform();
        AABB local;
        InverseTransformAABB(box, transform.GetPosition(), transform.GetRotation(), local);
        box = local;
    }
    // The root sets the box and the children only enlarge it, so the root has to come first;
    // whatever bounds held before is discarded.
    if (isRoot)
        bounds = MinMaxAABB(box.GetMin(), box.GetMax());
    else
    {
        bounds.Encapsulate(box.GetMin());
        bounds.Encapsulate(box.GetMax());
    }
    ForEachChildSystem(system, [&](ParticleSystem& child) { CombineBoundsRecursive(child, bounds, false); });
}

// Switches on the axis array in both the live and the staging particles of each system drawn here;
// sets that already have it are left alone.
void ParticleSystemRenderer::SetUsesAxisOfRotationRecursive(ParticleSystem& system)
{
    if (!system.GetParticles().GetUsesAxisOfRotation())
        system.GetParticles().SetUsesAxisOfRotation();
    if (!system.GetStagingParticles().GetUsesAxisOfRotation())
        system.GetStagingParticles().SetUsesAxisOfRotation();
    ForEachChildSystem(system, [&](ParticleSystem& child) {
        if (!HasOwnRenderer(child))
            SetUsesAxisOfRotationRecursive(child);
    });
}

// Appends each system's particles at offset and then those of its children: with 10 in the root
// and 5 in a child, they take slots 0 to 9 and 10 to 14. Local particles are brought into world
// space on the way, so the merged set shares one space.
void ParticleSystemRenderer::CombineParticleBuffersRecursive(int& offset, ParticleSystemParticles& target, ParticleRenderData& data,
    ParticleSystem& system, bool isRoot, bool withAxis)
{
    if (!isRoot && HasOwnRenderer(system))
        return;
    const ParticleSystemParticles& own = system.GetParticles();
    const int count = own.GetParticleCount();
    target.AppendFrom(own, offset, withAxis, false);
    if (system.GetReadOnlyState().moveWithTransform)
    {
        Kesto::GameObject* go = system.GetGameObjectPtr();
        Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
        const Matrix4x4f m = transform != nullptr ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f();
        for (int i = offset; i < offset + count; ++i)
        {
            // Positions are moved as points, with translation; velocities and axes only turn, as
            // vectors.
            target.position[i] = m.MultiplyPoint3(target.position[i]);
            target.velocity[i] = m.MultiplyVector3(target.velocity[i]);
            target.animatedVelocity[i] = m.MultiplyVector3(target.animatedVelocity[i]);
            if (withAxis && target.GetUsesAxisOfRotation())
                target.axisOfRotation[i] = m.MultiplyVector3(target.axisOfRotation[i]);
        }
    }
    // Runs on just this system's range, since its children may have other settings, and before
    // offset moves past it.
    system.ApplyRenderModules(target, data, offset, offset + count, int(data.colors.size()));
    offset += count;
    ForEachChildSystem(system, [&](ParticleSystem& child) { CombineParticleBuffersRecursive(offset, target, data, child, false, withAxis); });
}

// Sorts by an integer key, smallest first, and reorders whole particles in place. Modes outside
// the range, or fewer than two particles, change nothing. When data is given, its colours, sizes
// and sheet frames must already be filled, as they move along with the particles.
void ParticleSystemRenderer::SortParticles(const Matrix4x4f& matrix, ParticleSystemParticles& ps, int sortMode, ParticleRenderData* data)
{
    const int n = ps.GetParticleCount();
    if (n < 2 || sortMode < kSortDistance || sortMode > kSortYoungestInFront)
        return;
    dynamic_array<SortEntry> entries(kMemParticles);
    entries.resize_uninitialized(size_t(n));
    // With columns stored one after another, these elements are the matrix's third row, so the dot
    // product is the depth without the translation. That part is equal for all particles and does
    // not affect the order.
    const Vector3f d(matrix[2], matrix[6], matrix[10]);
    for (int i = 0; i < n; ++i)
    {
        float key;
        // Scaling keeps small differences once the key is cut to an integer: 0.0001 units apart
        // becomes 4. Beyond about 53687 units the key is clamped, and such particles compare
        // equal.
        if (sortMode == kSortDistance)
            key = Dot(ps.position[i], d) * 40000.0f;
        else if (sortMode == kSortOldestInFront)
            key = (ps.startLifetime[i] - ps.lifetime[i]) * 40000.0f;
        else
            key = (ps.startLifetime[i] - ps.lifetime[i]) * -40000.0f;
        entries[i] = { i, ToSortKey(key) };
    }
    // Not a stable sort, so particles with equal keys may end up in any order.
    std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
    // Follow the permutation's cycles, swapping whole particles.
    dynamic_array<uint8_t> done(size_t(n), 0, kMemParticles);
    // If slots 0, 1, 2 should receive particles 2, 0, 1, then A B C becomes C B A after swapping 0
    // with 2, and C A B after swapping 2 with 1. The next source is slot 0, where the cycle began,
    // so it ends without another swap.
    for (int i = 0; i < n; ++i)
    {
        if (done[i])
            continue;
        int j = i;
        for (;;)
        {
            done[j] = 1;
            const int next = entries[j].index;
            if (next == i)
                break;
            ps.SwapParticles(j, next);
            if (data != nullptr)
            {
                std::swap(data->colors[j], data->colors[next]);
                std::swap(data->sizes[j], data->sizes[next]);
                if (data->hasSheetFrames)
                    std::swap(data->sheetFrames[j], data->sheetFrames[next]);
            }
            j = next;
        }
    }
}

// Counts first so that an empty system costs no drawing. The null pointer stands where DrawGroup
// passes a place in its shared chunk.
void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleSystem::SyncJobs();
    ParticleSystem* system = GetParticleSystem();
    if (system == nullptr)
        return;
    const int count = CountParticlesRecursive(*system, true);
    if (count == 0)
        return;
    RenderInternal(*system, channels, nullptr, count);
}

namespace
{
    // system may be null, but then count is 0, which is why entries without particles are skipped
    // before the pointer is used.
    struct GroupEntry
    {
        ParticleSystemRenderer* renderer;
        ParticleSystem* system;
        int count;
    };

    // Writes the quads of several renderers into one chunk and draws them with a single call.
    // total must be the sum of the entries' counts, since it sizes the chunk.
    void DrawGroup(const GroupEntry* entries, int entryCount, int total, const ChannelAssigns& channels)
    {
        // RenderMultiple keeps its runs within the limit, so this case is a single renderer too
        // large to share; it is drawn without the shared chunk.
        if (total > ParticleSystemRenderer::kMaxParticlesPerChunk)
        {
            for (int i = 0; i < entryCount; ++i)
                if (entries[i].count > 0)
                    entries[i].renderer->RenderInternal(*entries[i].system, channels, nullptr, entries[i].count);
            return;
        }
        GfxDevice& device = GetGfxDevice();
        // Copied before anything is drawn, because the view matrix is replaced for the draw call
        // and must be put back for whatever follows.
        const Matrix4x4f savedView(device.GetViewMatrix());
        DynamicVBO& vbo = device.GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.AcquireChunk(ParticleSystemRenderer::kQuadChannels, uint32_t(4 * total), 0, DynamicVBO::kDrawQuads, &vertices, &indices))
            return;
        const uint32_t stride = DynamicVBO::GetChunkStride(ParticleSystemRenderer::kQuadChannels);
        int written = 0;
        for (int i = 0; i < entryCount; ++i)
        {
            if (entries[i].count == 0)
                continue;
            // Each particle takes four vertices, so after 3 particles the next renderer starts at
            // vertex 12.
            entries[i].renderer->RenderInternal(*entries[i].system, channels, static_cast<uint8_t*>(vertices) + size_t(4 * written) * stride, entries[i].count);
            written += entries[i].count;
        }
        vbo.SubmitChunk(uint32_t(4 * total), 0);
        device.SetViewMatrix(Matrix4x4f().GetPtr());
        vbo.DrawChunk(channels);
        // Each quad counts as two triangles and four vertices; a lone renderer saved no draw call
        // and is not counted.
        if (entryCount > 1)
            device.AddBatchingStats(2 * total, 4 * total, entryCount);
        device.SetViewMatrix(savedView.GetPtr());
    }
}

// Collects neighbouring entries into runs that fit one chunk, keeping their order. If the limit
// were 100, counts of 60, 30 and 20 would give a run of 90 and then one of 20.
void ParticleSystemRenderer::RenderMultiple(const BatchRendererEntry* entries, int count, const ChannelAssigns& channels)
{
    ParticleSystem::SyncJobs();
    dynamic_array<GroupEntry> run(kMemParticles);
    int total = 0;
    for (int i = 0; i < count;)
    {
        ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(static_cast<Renderer*>(entries[i].renderer));
        ParticleSystem* system = renderer->GetParticleSystem();
        const int n = system != nullptr ? renderer->CountParticlesRecursive(*system, true) : 0;
        // The 64-bit sum keeps a very large count from wrapping and seeming to fit.
        if (total + int64_t(n) <= kMaxParticlesPerChunk)
        {
            run.push_back({ renderer, system, n });
            total += n;
            ++i;
            continue;
        }
        if (total > 0)
        {
            DrawGroup(run.data(), int(run.size()), total, channels);
            run.clear();
            total = 0;
            // i is not advanced: the entry that did not fit is tried again with an empty run.
            continue;
        }
        // Reached only with nothing collected, so this entry exceeds the limit by itself.
        const GroupEntry alone = { renderer, system, n };
        DrawGroup(&alone, 1, n, channels);
        ++i;
    }
    // Draws the last run, which no further entry pushed out; a run of empty systems alone is
    // skipped.
    if (total > 0)
        DrawGroup(run.data(), int(run.size()), total, channels);
}

KESTO_IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ParticleSystemRenderer, nullptr, nullptr, nullptr)
