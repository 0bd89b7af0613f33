// The vertices of the particles a renderer draws for the current camera: view-space quads for
// the four quad modes (drawn with identity view and world matrices), or transformed copies of
// the cached meshes.
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Written straight into memory acquired for kQuadChannels, so the field order and the 52 bytes
    // (12 + 12 + 4 + 8 + 16) must agree with that layout. The tangent carries no direction: it
    // holds the next sheet frame's texture coordinates and the blend weight.
    struct QuadVertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
        float uv[2];
        float tangent[4];
    };
    static_assert(sizeof(QuadVertex) == 52, "a quad vertex is 52 bytes");

    // A mesh of the renderer's table can hold this many vertices in one 16-bit indexed batch.
    const int kMaxBatchVertices = 65535;
    // A soft limit, tested on what the batch already holds: at 31,000 indices a further mesh of
    // 3,000 is still accepted, and the batch closes at 34,000.
    const int kMaxBatchIndices = 32000;

    Vector3f Rotate3(const Matrix4x4f& m, const Vector3f& v) { return m.MultiplyVector3(v); }

    // Vectors too short to give a reliable direction become zero instead of being divided by a
    // tiny length.
    Vector3f NormalizeOrZero(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 1e-5f ? v / length : Vector3f::zero;
    }

    // Per-call values the per-particle loops use.
    struct FrameRecord
    {
        Matrix4x4f view;
        Matrix4x4f modelView;
        Matrix4x4f world;
        Matrix4x4f cameraToWorld;
        Vector3f cameraVelocity;
        // Together these cap a particle's size at view z: cap = z * sizeSlope + sizeIntercept. The
        // defaults give infinity, so without a current camera sizes are not limited.
        float sizeSlope = 0.0f;
        float sizeIntercept = std::numeric_limits<float>::infinity();
        int tilesX = 1, tilesY = 1;
        float tileCount = 1.0f, invTilesX = 1.0f, invTilesY = 1.0f;
        // View-space axes spanning the quad in the horizontal and vertical billboard modes.
        Vector3f axisA, axisB;
        // A corner's normal is facing plus its outward direction times cornerNormal;
        // RenderInternal derives both from one angle.
        float cornerNormal = 0.0f;
        Vector3f facing;
    };

    // Tile corners (u0, vb) of frame k; frames past the sheet address rows below it.
    void TileOf(const FrameRecord& f, uint32_t k, float& u0, float& vb)
    {
        // Rows count down from the top of the texture while v grows upward. On a 4 by 2 sheet,
        // frame 5 is column 1, row 1, giving u0 = 0.25 and vb = 0. Frame 8 falls in row 2 with vb
        // = -0.5, which a repeating texture shows as the top row.
        const uint32_t column = k % uint32_t(f.tilesX);
        const uint32_t row = k / uint32_t(f.tilesX);
        u0 = float(column) * f.invTilesX;
        vb = 1.0f - f.invTilesY - float(row) * f.invTilesY;
    }

    // Converting a negative, NaN or too large float to uint32_t is undefined, so those are caught
    // first. 4294967040 is the largest float below 2^32, and it leaves room for the k + 1 that
    // WriteQuad asks for.
    uint32_t FrameIndex(float f)
    {
        if (!(f > 0.0f))
            return 0;
        return f >= 4294967040.0f ? 4294967040u : uint32_t(f);
    }

    void WriteQuad(QuadVertex* out, const FrameRecord& f, const Vector3f corners[4], const Vector3f directions[4], ColorRGBA32 color,
        const float* sheetFrame)
    {
        // Corners run top left, top right, bottom right, bottom left; the direction arrays built
        // in FillQuads follow the same order.
        static const float kUV[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
        float uv[4][2], next[4][2];
        float blend = 0.0f;
        if (sheetFrame != nullptr)
        {
            // The sheet position is a fraction of the whole sheet. With 8 tiles, 0.3 gives frame
            // 2.4: tile 2 goes to uv, tile 3 to next, and blend is 0.4.
            const float frame = *sheetFrame * f.tileCount;
            const uint32_t k = FrameIndex(frame);
            blend = frame - float(k);
            for (int pass = 0; pass < 2; ++pass)
            {
                float u0, vb;
                TileOf(f, k + uint32_t(pass), u0, vb);
                float (*target)[2] = pass == 0 ? uv : next;
                target[0][0] = u0; target[0][1] = vb + f.invTilesY;
                target[1][0] = u0 + f.invTilesX; target[1][1] = vb + f.invTilesY;
                target[2][0] = u0 + f.invTilesX; target[2][1] = vb;
                target[3][0] = u0; target[3][1] = vb;
            }
        }
        else
        {
            // Without a sheet both coordinate sets cover the whole texture and blend stays 0, so a
            // shader that mixes the two samples gets the plain texture.
            memcpy(uv, kUV, sizeof(uv));
            memcpy(next, kUV, sizeof(next));
        }
        for (int v = 0; v < 4; ++v)
        {
            QuadVertex& q = out[v];
            q.position = corners[v];
            // Corner directions are in view space and facing is in world space, hence the rotation
            // before they are added.
            q.normal = f.facing + Rotate3(f.cameraToWorld, directions[v] * f.cornerNormal);
            q.color = color;
            q.uv[0] = uv[v][0];
            q.uv[1] = uv[v][1];
            q.tangent[0] = next[v][0];
            q.tangent[1] = next[v][1];
            q.tangent[2] = blend;
            q.tangent[3] = 0.0f;
        }
    }

    void FillQuads(QuadVertex* out, const FrameRecord& f, const ParticleSystemParticles& ps, const ParticleRenderData& data, int first,
        int count, int mode, float cameraVelocityScale, float velocityScale, float lengthScale)
    {
        for (int i = first; i < first + count; ++i)
        {
            const Vector3f p = f.modelView.MultiplyPoint3(ps.position[i]);
            const float r = ps.rotation[i];
            // View z is negative in front of the camera and so is the perspective slope, which
            // makes the cap grow with distance. With slope -1, a particle at z = -10 is limited to
            // size 10.
            const float s = std::min(data.sizes[i], p.z * f.sizeSlope + f.sizeIntercept);
            const float h = s * 0.5f;
            Vector3f corners[4], dirs[4];
            if (mode == ParticleSystemRenderer::kBillboard)
            {
                // At rotation 0 the directions are (-1, 1), (1, 1), (1, -1) and (-1, -1), so a
                // size of 2 reaches 1 unit from the centre on both axes. Positive angles turn the
                // quad clockwise on screen. These directions have length sqrt(2), which
                // cornerNormal makes up for.
                const float c = std::cos(r), sn = std::sin(r);
                dirs[0] = Vector3f(sn - c, sn + c, 0.0f);
                dirs[1] = Vector3f(sn + c, c - sn, 0.0f);
                dirs[2] = -dirs[0];
                dirs[3] = -dirs[1];
                for (int v = 0; v < 4; ++v)
                    corners[v] = p + dirs[v] * h;
            }
            else if (mode == ParticleSystemRenderer::kStretch)
            {
                // Velocities live in the particles' space, like the positions.
                const Vector3f vv = Rotate3(f.modelView, ps.velocity[i] + ps.animatedVelocity[i]) - f.cameraVelocity * cameraVelocityScale;
                // q is the tail of the streak and p its head. At very low speed there is no
                // direction to stretch along, so q stays at p and the quad has no area.
                Vector3f q = p;
                float ex = 1.0f, ey = 0.0f;
                const float speed2 = SqrMagnitude(vv);
                if (speed2 > 1e-5f)
                {
                    // The tail trails by speed * velocityScale + size * lengthScale. At speed 4,
                    // size 0.5, velocityScale 0.1 and lengthScale 2, t is 0.1 + 1 / 4 = 0.35 and
                    // the offset 1.4. The uncapped size sets the length; the capped one sets the
                    // width.
                    const float t = velocityScale + lengthScale * data.sizes[i] / std::sqrt(speed2);
                    q = p - vv * t;
                    // The x and y of the cross product of q and p, which lie at right angles to
                    // the streak as seen on screen, so the width faces the viewer. For motion
                    // straight along the line of sight they are zero and the quad collapses.
                    ex = p.z * q.y - p.y * q.z;
                    ey = p.x * q.z - p.z * q.x;
                    const float length = std::sqrt(ex * ex + ey * ey);
                    if (length != 0.0f)
                    {
                        ex /= length;
                        ey /= length;
                    }
                    else
                        ex = ey = 0.0f;
                }
                const Vector3f e(ex, ey, 0.0f);
                corners[0] = p + e * h;
                corners[1] = q + e * h;
                corners[2] = q - e * h;
                corners[3] = p - e * h;
                dirs[0] = dirs[1] = e;
                dirs[2] = dirs[3] = -e;
            }
            else
            {
                // The extra 45 degrees points the first direction at a corner instead of along an
                // axis. The second is the first turned by a quarter turn, and the other two are
                // their opposites.
                const float beta = r + 0.78539818f;
                const Vector3f d1 = f.axisA * std::cos(beta) + f.axisB * std::sin(beta);
                const Vector3f d2 = f.axisB * std::cos(beta) - f.axisA * std::sin(beta);
                dirs[0] = d1;
                dirs[1] = d2;
                dirs[2] = -d1;
                dirs[3] = -d2;
                for (int v = 0; v < 4; ++v)
                    corners[v] = p + dirs[v] * h;
            }
            // Particle arrays are indexed by i, but out starts at the current chunk, so the quad
            // position counts from first.
            WriteQuad(out + size_t(4) * (i - first), f, corners, dirs, data.colors[i], data.hasSheetFrames ? &data.sheetFrames[i] : nullptr);
        }
    }

    // Borrows pointers into the mesh's vertex data and the renderer's cached indices, so an entry
    // is valid only while both stay unchanged.
    struct MeshEntry
    {
        MeshParticleVertexSource source;
        const dynamic_array<uint16_t>* indices;
    };

    // A channel counts as missing when it has too few components or another format than asked for.
    // The result is then null with stride 0, so the caller has to test the pointer.
    template<class T>
    const uint8_t* ChannelPointer(const VertexData& data, ShaderChannel channel, int minDimension, int format, int& stride)
    {
        const ChannelInfo& info = data.GetChannel(channel);
        stride = 0;
        if (info.dimension < minDimension || info.format != format || data.GetDataPtr() == nullptr)
            return nullptr;
        stride = int(data.GetChannelStride(channel));
        return data.GetDataPtr() + data.GetStream(info.stream).offset + info.offset;
    }

    // Fills the table without gaps and ends at the first slot that cannot be drawn: with slots 0
    // and 2 usable and 1 empty, the result is 1 and slot 2 is ignored.
    int BuildMeshTable(const ParticleSystemRenderer& renderer, MeshEntry table[ParticleSystemRenderer::kMaxMeshes])
    {
        int m = 0;
        for (int k = 0; k < ParticleSystemRenderer::kMaxMeshes; ++k)
        {
            Mesh* mesh = renderer.GetCachedMesh(k);
            const dynamic_array<uint16_t>& indices = renderer.GetCachedMeshIndices(k);
            if (mesh == nullptr || indices.empty() || mesh->GetVertexData().GetDataPtr() == nullptr)
                break;
            const VertexData& data = mesh->GetVertexData();
            MeshParticleVertexSource& s = table[m].source;
            s.vertexCount = int(mesh->GetVertexCount());
            s.positions = ChannelPointer<float>(data, kShaderChannelVertex, 3, kChannelFormatFloat, s.positionStride);
            if (s.positions == nullptr)
                break;
            s.normals = ChannelPointer<float>(data, kShaderChannelNormal, 3, kChannelFormatFloat, s.normalStride);
            s.tangents = ChannelPointer<float>(data, kShaderChannelTangent, 4, kChannelFormatFloat, s.tangentStride);
            s.colors = ChannelPointer<uint8_t>(data, kShaderChannelColor, 1, kChannelFormatColor, s.colorStride);
            s.uvs = ChannelPointer<float>(data, kShaderChannelTexCoord0, 2, kChannelFormatFloat, s.uvStride);
            table[m].indices = &indices;
            ++m;
        }
        return m;
    }

    // The choice depends on the particle's seed and m alone, so a particle keeps its mesh from
    // frame to frame, and the counting and writing passes of DrawMeshParticles agree. With four
    // meshes, 0.3 falls in 0.25 to 0.5 and picks mesh 1; exactly 0.25 picks the lower one, 0. m
    // must be at least 1.
    int ChooseMesh(uint32_t randomSeed, int m)
    {
        const float u = Rand::FirstFloat(randomSeed - 1135456673u);
        const float step = 1.0f / float(m);
        for (int j = 0; j < m; ++j)
            if (float(j) * step <= u && u <= float(j + 1) * step)
                return j;
        return m - 1;
    }

    void DrawMeshParticles(const ParticleSystemRenderer& renderer, const FrameRecord& f, const ParticleSystemParticles& ps,
        const ParticleRenderData& data, int count, const ChannelAssigns& channels)
    {
        MeshEntry table[ParticleSystemRenderer::kMaxMeshes];
        const int m = BuildMeshTable(renderer, table);
        if (m == 0)
            return;
        int normalTangentMask = int(channels.GetSourceMap() & 0x22u);
        // Bit 0x20 brings bit 0x02 with it, so the mask ends up as 0, 2 or 34.
        if ((normalTangentMask & 0x20) != 0)
            normalTangentMask |= 0x02;
        const uint32_t channelMask = uint32_t(normalTangentMask) | 0x0Du;
        if (normalTangentMask != 0 && normalTangentMask != 2 && normalTangentMask != 34)
        {
            ErrorString("Invalid normalTangentMask");
            return;
        }
        GfxDevice& device = GetGfxDevice();
        DynamicVBO& vbo = device.GetDynamicVBO();
        int next = 0;
        while (next < count)
        {
            // A first pass counts the vertices and indices of as many particles as fit, because
            // the chunk is acquired with exact sizes; a second pass writes them. The inner loop
            // takes at least one particle, so next moves on even when that one is too large and
            // gets skipped.
            const int batchFirst = next;
            int vertices = 0, indices = 0;
            do
            {
                const MeshEntry& mesh = table[ChooseMesh(ps.randomSeed[next], m)];
                vertices += mesh.source.vertexCount;
                indices += int(mesh.indices->size());
                ++next;
                if (next >= count)
                    break;
                const MeshEntry& following = table[ChooseMesh(ps.randomSeed[next], m)];
                if (vertices + following.source.vertexCount > kMaxBatchVertices || indices >= kMaxBatchIndices)
                    break;
            } while (true);
            if (vertices > kMaxBatchVertices)
            {
                // A single mesh larger than one 16-bit batch cannot be drawn.
                continue;
            }
            void* vertexData = nullptr;
            void* indexData = nullptr;
            // When no chunk is available, the remaining batches are dropped for this draw.
            if (!vbo.AcquireChunk(channelMask, uint32_t(vertices), uint32_t(indices), DynamicVBO::kDrawIndexedTriangles, &vertexData, &indexData))
                return;
            uint8_t* cursor = static_cast<uint8_t*>(vertexData);
            uint16_t* indexCursor = static_cast<uint16_t*>(indexData);
            int written = 0;
            for (int i = batchFirst; i < next; ++i)
            {
                const MeshEntry& mesh = table[ChooseMesh(ps.randomSeed[i], m)];
                Vector3f axis = ps.GetUsesAxisOfRotation() ? ps.axisOfRotation[i] : Vector3f(0.0f, 1.0f, 0.0f);
                const float length = Magnitude(axis);
                // A zero or tiny axis falls back to up, since the quaternion below needs a unit
                // axis.
                axis = length > 1e-5f ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
                const float half = ps.rotation[i] * 0.5f;
                const float sh = std::sin(half);
                Matrix4x4f r;
                r.SetTR(ps.position[i], Quaternionf(axis.x * sh, axis.y * sh, axis.z * sh, std::cos(half)));
                Matrix4x4f scaled = r;
                // Elements 0 to 11 without each fourth one are the three basis columns. The
                // translation in 12 to 14 stays unscaled, so size grows the mesh around the
                // particle's position.
                for (int e = 0; e < 12; ++e)
                    if (e % 4 != 3)
                        scaled[e] *= data.sizes[i];
                // Nothing else in the loop advances cursor, so this call has to leave it at the
                // next mesh's first vertex.
                FillMeshParticleVertices(mesh.source, data.colors[i], scaled, r, normalTangentMask, cursor);
                // Indices are rebased onto the batch: after a mesh of 24 vertices, index 3 of the
                // next becomes 27. The vertex limit keeps the sum within 16 bits.
                for (uint16_t index : *mesh.indices)
                    *indexCursor++ = uint16_t(index + written);
                written += mesh.source.vertexCount;
            }
            vbo.SubmitChunk(uint32_t(vertices), uint32_t(indices));
            // Unlike the quads, these vertices are in the particles' own space, so the real view
            // and world matrices are set for the draw.
            device.SetViewMatrix(f.view.GetPtr());
            device.SetWorldMatrix(f.world.GetPtr());
            vbo.DrawChunk(channels);
        }
    }
}

void ParticleSystemRenderer::RenderInternal(ParticleSystem& system, const ChannelAssigns& channels, uint8_t* vertices, int count)
{
    GfxDevice& device = GetGfxDevice();
    FrameRecord f;
    // Copied because the quad path replaces the device's view matrix during drawing and needs this
    // one to restore it.
    f.view = Matrix4x4f(device.GetViewMatrix());
    const bool meshMode = m_RenderMode == kMesh;
    if (meshMode)
        SetUsesAxisOfRotationRecursive(system);
    // A count above the system's own means particles of sub-emitters are drawn along: 100 own and
    // a count of 140 fill a temporary set of 140. Otherwise the system's particles are used in
    // place and count becomes their number, even if a smaller one was passed.
    const int own = system.GetParticleCount();
    const bool gathered = own < count;
    ParticleSystemParticles temporary;
    ParticleSystemParticles* ps = &system.GetParticles();
    if (gathered)
    {
        if (meshMode)
            temporary.SetUsesAxisOfRotation();
        temporary.Resize(count);
        ps = &temporary;
    }
    else
        count = own;
    if (count == 0)
        return;

    Kesto::GameObject* go = system.GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    // Gathered particles may come from systems with different transforms, so they are handled in
    // world space: f.world is left as constructed and they are sorted by the view alone.
    if (!gathered && system.GetReadOnlyState().moveWithTransform && transform != nullptr)
        f.world = transform->GetLocalToWorldMatrixNoScale();
    f.modelView = f.view * f.world;
    ParticleRenderData data;
    data.colors = dynamic_array<ColorRGBA32>(kMemParticles);
    data.sizes = dynamic_array<float>(kMemParticles);
    data.sheetFrames = dynamic_array<float>(kMemParticles);
    // Left uninitialized, so one of the two branches below must fill the arrays for the whole
    // count.
    data.colors.resize_uninitialized(size_t(count));
    data.sizes.resize_uninitialized(size_t(count));
    if (gathered)
    {
        int offset = 0;
        CombineParticleBuffersRecursive(offset, temporary, data, system, true, meshMode);
        // Colours and sizes were already produced while gathering, so the sort has to move them
        // together with the particles.
        if (m_SortMode != kSortNone)
            SortParticles(f.view, temporary, m_SortMode, &data);
    }
    else
    {
        // Here sorting comes first and reorders the system's own particles. ApplyRenderModules
        // then computes the colours and sizes in the new order, so there is no render data to
        // carry along.
        if (m_SortMode != kSortNone)
            SortParticles(f.modelView, *ps, m_SortMode, nullptr);
        system.ApplyRenderModules(*ps, data, 0, count, count);
    }

    if (Camera* camera = GetRenderManager().GetCurrentCamera())
    {
        const float width = camera->GetFarPlaneWidth();
        if (camera->GetOrthographic())
        {
            f.sizeSlope = 0.0f;
            f.sizeIntercept = width * m_MaxParticleSize;
        }
        else
        {
            // The viewport's width over the distance is the same at every depth.
            f.sizeSlope = -(width * m_MaxParticleSize) / camera->GetFar();
            f.sizeIntercept = 0.0f;
        }
        f.cameraVelocity = Rotate3(f.view, camera->GetVelocity());
    }
    if (!Matrix4x4f::InvertAffine(f.view, f.cameraToWorld))
        f.cameraToWorld.SetIdentity();

    // Mesh mode returns before vertices is looked at, so a buffer passed in is not written.
    if (meshMode)
    {
        DrawMeshParticles(*this, f, *ps, data, count, channels);
        return;
    }

    system.GetNumTiles(f.tilesX, f.tilesY);
    // A tile count below 1 would divide by zero in the inverses. Gathered particles use this
    // system's tile counts as well.
    f.tilesX = std::max(f.tilesX, 1);
    f.tilesY = std::max(f.tilesY, 1);
    f.tileCount = float(f.tilesX) * float(f.tilesY);
    f.invTilesX = 1.0f / float(f.tilesX);
    f.invTilesY = 1.0f / float(f.tilesY);
    Vector3f a(-1.0f, 0.0f, 0.0f), b(0.0f, 0.0f, 1.0f);
    if (m_RenderMode == kVerticalBillboard)
    {
        // For a level camera looking along world +z, t is (0, 0, -1) and a becomes (-1, 0, 0),
        // which with b pointing up makes an upright quad. Looking straight down leaves t no x or z
        // part, so a is zero and the quad collapses to a line.
        const Vector3f t = Rotate3(f.view, Vector3f(0.0f, 0.0f, 1.0f));
        a = NormalizeOrZero(Vector3f(t.z, 0.0f, -t.x));
        b = Vector3f(0.0f, 1.0f, 0.0f);
    }
    f.axisA = Rotate3(f.view, a);
    f.axisB = Rotate3(f.view, b);
    // Maps 0 to 1 onto 0 to 90 degrees. At 0 the normals point outward to the corners, at 1 they
    // follow facing, and at 0.5 both parts weigh 0.707.
    const float phi = m_NormalDirection * 90.0f * 0.017453292f;
    // Billboard directions are sqrt(2) long and the others are built from unit vectors, so the
    // factor brings them to the same length.
    f.cornerNormal = std::cos(phi) * (m_RenderMode == kBillboard ? 0.70710677f : 1.0f);
    Vector3f facing;
    if (m_RenderMode == kBillboard || m_RenderMode == kStretch)
        facing = Rotate3(f.cameraToWorld, Vector3f(0.0f, 0.0f, 1.0f));
    else
        facing = Rotate3(f.cameraToWorld, Rotate3(f.view, NormalizeOrZero(Cross(f.axisA, f.axisB))));
    f.facing = facing * std::sin(phi);

    // The buffer must hold four vertices for each particle of the final count, which is the larger
    // of the count passed in and the system's own.
    if (vertices != nullptr)
    {
        FillQuads(reinterpret_cast<QuadVertex*>(vertices), f, *ps, data, 0, count, m_RenderMode, m_CameraVelocityScale, m_VelocityScale, m_LengthScale);
        return;
    }
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (int first = 0; first < count; first += kMaxParticlesPerChunk)
    {
        const int n = std::min(int(kMaxParticlesPerChunk), count - first);
        void* chunk = nullptr;
        void* unusedIndices = nullptr;
        if (!vbo.AcquireChunk(kQuadChannels, uint32_t(4 * n), 0, DynamicVBO::kDrawQuads, &chunk, &unusedIndices))
            return;
        FillQuads(static_cast<QuadVertex*>(chunk), f, *ps, data, first, n, m_RenderMode, m_CameraVelocityScale, m_VelocityScale, m_LengthScale);
        vbo.SubmitChunk(uint32_t(4 * n), 0);
        // The quads are already in view space, so applying the camera's view again would transform
        // them twice. The matrix is restored after each chunk for whatever draws next.
        device.SetViewMatrix(Matrix4x4f().GetPtr());
        vbo.DrawChunk(channels);
        device.SetViewMatrix(f.view.GetPtr());
    }
}
