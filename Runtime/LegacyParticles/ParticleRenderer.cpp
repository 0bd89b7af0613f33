/*
 * Draws an emitter's particles as textured quads, built on the CPU in camera space. The scene
 * update hides the renderer while there are no particles and otherwise marks it dirty, so that
 * UpdateTransformInfo derives fresh bounds from the emitter's info. Render then sorts the
 * particles if the mode asks for it, has FillVertices write four vertices for each one, and draws
 * them under a replaced view matrix that it restores afterwards. The texture rectangles in
 * m_UVFrames are derived from the tile counts and must be rebuilt when those change; an empty
 * table means the whole texture.
 */
#include "Runtime/LegacyParticles/ParticleRenderer.h"

#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/LegacyParticles/ParticleEmitter.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
    // Distance from the centre to a corner of a unit square. A particle of size 2 reaches about
    // 1.414 from its centre at any rotation.
    const float kHalfDiagonal = 0.70710677f;

    // The sort keys shared by every legacy particle renderer (main thread only).
    dynamic_array<float>& SortKeys()
    {
        // The buffer grows to the largest particle count seen and is kept, so sorting does not
        // allocate every frame.
        static dynamic_array<float> s_Keys(kMemParticles);
        return s_Keys;
    }

    // Particle size limit at a camera-space depth.
    struct SizeLimit
    {
        float slope = 0.0f;
        // With these defaults the limit is infinite, so particles keep their full size when there
        // is no current camera.
        float intercept = std::numeric_limits<float>::infinity();
        float HalfSize(float size, float z) const
        {
            // Depth is negative in front of the camera. With a slope of -0.25 and z = -2 the limit
            // is 0.5, so a particle of size 1 gets a half size of 0.25.
            const float limit = slope * z + intercept;
            return (limit < size ? limit : size) * 0.5f;
        }
    };
}

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Super(kRendererLegacyParticle, label, mode), m_StretchParticles(kBillboard), m_LengthScale(2.0f), m_VelocityScale(0.0f),
      m_MaxParticleSize(0.25f), m_CameraVelocityScale(0.0f), m_UVFrames(kMemParticles)
{
    // Starts hidden; UpdateSceneRegistration turns rendering on once the emitter has particles.
    SetRenderable(false);
}

ParticleRenderer::~ParticleRenderer()
{
}

// Restores the constructor's values, so the two places must be changed together. The frame table
// is not rebuilt here but in AwakeAfterLoad.
void ParticleRenderer::Reset()
{
    Super::Reset();
    m_StretchParticles = kBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = UVAnimation();
    m_CameraVelocityScale = 0.0f;
}

void ParticleRenderer::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    GenerateUVFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that NaN also becomes 0.
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    if (!(m_UVAnimation.cycles > 0.0f))
        m_UVAnimation.cycles = 0.0f;
}

void ParticleRenderer::GenerateUVFrames()
{
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    // The product is made in 64 bits, because two large tile counts could overflow an int before
    // the size check.
    const int64_t count = int64_t(m_UVAnimation.xTile) * int64_t(m_UVAnimation.yTile);
    // Cleared before the early return, so a sheet that is too large or has a single tile leaves no
    // old frames behind.
    m_UVFrames.clear_dealloc();
    // A sheet too large to hold gets no frames (the whole texture).
    if (count <= 1 || count > int64_t(1) << 24)
        return;
    m_UVFrames.resize_uninitialized(size_t(count));
    const float w = 1.0f / float(m_UVAnimation.xTile), h = 1.0f / float(m_UVAnimation.yTile);
    for (int64_t i = 0; i < count; ++i)
    {
        const int64_t c = i % m_UVAnimation.xTile, r = i / m_UVAnimation.xTile;
        // Frames run left to right from the top row, while v grows upwards. In a sheet of 4 by 2
        // tiles, frame 5 is column 1 of row 1: x = 0.25, y = 0, width 0.25, height 0.5.
        m_UVFrames[size_t(i)] = Rectf(float(c) * w, 1.0f - float(r + 1) * h, w, h);
    }
}

// A real change rebuilds the table and so replaces rectangles given to SetUVFrames; setting the
// present value again leaves them alone.
void ParticleRenderer::SetUVAnimationXTile(int n)
{
    n = std::max(n, 1);
    if (n == m_UVAnimation.xTile)
        return;
    m_UVAnimation.xTile = n;
    GenerateUVFrames();
}

void ParticleRenderer::SetUVAnimationYTile(int n)
{
    n = std::max(n, 1);
    if (n == m_UVAnimation.yTile)
        return;
    m_UVAnimation.yTile = n;
    GenerateUVFrames();
}

// The cycle count does not shape the table. FillVertices reads it for each draw, so no rebuild is
// needed.
void ParticleRenderer::SetUVAnimationCycles(float c)
{
    c = std::max(c, 0.0f);
    if (c != m_UVAnimation.cycles)
        m_UVAnimation.cycles = c;
}

void ParticleRenderer::SetUVFrames(const Rectf* rects, int count)
{
    // The old table is released before the new one is copied, so rects must not point into it. A
    // null pointer or a count without frames leaves the table empty.
    m_UVFrames.clear_dealloc();
    if (rects == nullptr || count <= 0 || uint64_t(count) * sizeof(Rectf) > 0xFFFFFFFFull)
        return;
    m_UVFrames.assign(rects, rects + count);
}

// The number of frame steps in one particle life: 8 frames at 2.5 cycles give 20.
int ParticleRenderer::CalculateFrameCycleCount(int frameCount, float cycles)
{
    const float k = float(frameCount) * cycles;
    if (!(k > 0.0f))
        return 0;
    // 2147483520 is the largest float below 2 to the power 31, so the cast to int stays in range.
    return k >= 2147483520.0f ? 2147483520 : int(k);
}

// Turns the used share of a particle's life into a frame. With 8 frames and k = 16, energy 1 of 4
// means 0.75 used, step 12 and frame 4.
Rectf ParticleRenderer::ChooseFrame(const Rectf* frames, int frameCount, int k, float energy, float startEnergy)
{
    if (frameCount < 1)
        return Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    const float q = energy / startEnergy;
    // A dead particle counts as fully aged, and energy above the start value counts as new. At
    // full age the step equals k, which the modulo wraps to frame 0 when k is a multiple of the
    // frame count.
    const float t = q < 0.0f ? 1.0f : 1.0f - std::min(q, 1.0f);
    const float f = t * float(k);
    // A ratio that is not a number, and any product beyond the int range, show frame 0.
    const int64_t frame = f >= 0.0f && f < 9.2e18f ? int64_t(f) : 0;
    return frames[size_t(frame % frameCount)];
}

// Looked up on every call instead of being kept, so no pointer outlives a removed emitter. Null
// without a game object or an emitter.
ParticleEmitter* ParticleRenderer::GetEmitter()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Kesto::Component* component = go != nullptr ? go->QueryComponentDerivedFrom(ParticleEmitter::GetClassIDStatic()) : nullptr;
    return component != nullptr ? static_cast<ParticleEmitter*>(component) : nullptr;
}

void ParticleRenderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    Transform& transform = GetTransform();
    if (m_TransformDirty)
    {
        m_TransformInfo.invScale = 1.0f;
        m_TransformInfo.transformType = transform.CalculateLocalToWorldMatrix(m_TransformInfo.worldMatrix);
    }
    if (!m_BoundsDirty)
        return;
    ParticleEmitter* emitter = GetEmitter();
    // Without particles the emitter's box may be inverted or out of date, so empty boxes are
    // stored instead.
    if (emitter == nullptr || emitter->GetParticleCount() == 0)
    {
        m_TransformInfo.worldAABB = m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    const ParticleEmitterInfo& info = emitter->GetInfo();
    MinMaxAABB box(info.boundsMin, info.boundsMax);
    // The emitter's bounds cover particle positions but not the tails drawn behind them. With a
    // length scale of 2, a velocity scale of 0 and size 0.1, the tail lies 0.2 behind the particle
    // at any speed.
    if (m_StretchParticles == kStretch)
        for (const LegacyParticle& p : emitter->GetParticles())
        {
            const float speed2 = SqrMagnitude(p.velocity);
            if (speed2 > 1e-5f)
                box.Encapsulate(p.position - p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2)));
        }
    // Widens the box by the half diagonal of the largest particle, so a rotated quad at its edge
    // still fits.
    const float grow = info.maxParticleSize * kHalfDiagonal;
    const Vector3f widen(grow, grow, grow);
    const Vector3f low = box.GetMin() - widen, high = box.GetMax() + widen;
    const AABB bounds((low + high) * 0.5f, (high - low) * 0.5f);
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    // The box is in simulation space: world space, or the transform's space without scale. The
    // other box is derived through position and rotation alone, matching the unscaled matrix used
    // for the vertices.
    if (info.useWorldSpace)
    {
        m_TransformInfo.worldAABB = bounds;
        InverseTransformAABB(bounds, position, rotation, m_TransformInfo.localAABB);
    }
    else
    {
        m_TransformInfo.localAABB = bounds;
        TransformAABBByPositionRotation(bounds, position, rotation, m_TransformInfo.worldAABB);
    }
}

void ParticleRenderer::UpdateSceneRegistration()
{
    if (ParticleEmitter* emitter = GetEmitter())
    {
        const bool any = emitter->GetParticleCount() > 0;
        SetRenderable(any);
        // Particles move while the transform stands still, so the bounds have to be recomputed at
        // each update.
        if (any)
            SetTransformDirty();
    }
    else
        SetSceneUpdatePending(false);
    Super::UpdateSceneRegistration();
}

// Orders the particles from far to near, so blended quads are drawn over those behind them. The
// emitter's own array is reordered, which is why the next frame starts almost sorted.
void ParticleRenderer::SortParticles(ParticleArray& particles, const Matrix4x4f& m)
{
    const int n = int(particles.size());
    if (n < 2)
        return;
    dynamic_array<float>& keys = SortKeys();
    if (keys.size() < size_t(n))
        keys.resize_uninitialized(size_t(n));
    for (int i = 0; i < n; ++i)
    {
        const Vector3f& p = particles[size_t(i)].position;
        // This is the camera-space depth without the translation, which is the same for every
        // particle and cannot change the order.
        keys[size_t(i)] = m[2] * p.x + m[6] * p.y + m[10] * p.z;
    }
    // An exchange sort: about one pass over the almost sorted orders of consecutive frames.
    int i = 0;
    // After a swap the index steps back to check the moved particle against its new neighbour.
    // Keys 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. Equal keys are not swapped, but a reversed
    // order costs quadratic time.
    while (i < n - 1)
    {
        if (keys[size_t(i + 1)] < keys[size_t(i)])
        {
            std::swap(keys[size_t(i)], keys[size_t(i + 1)]);
            std::swap(particles[size_t(i)], particles[size_t(i + 1)]);
            i = std::max(i - 1, 0);
        }
        else
            ++i;
    }
}

// The caller provides room for four vertices per particle. The view matrix is read from the device
// here, so this must run before Render replaces it.
void ParticleRenderer::FillVertices(const ParticleArray& particles, const ParticleEmitterInfo& info, LegacyParticleVertex* vertices)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view(device.GetViewMatrix());
    Matrix4x4f m = view;
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    // For local simulation the matrix also applies the object's position and rotation. Its scale
    // is left out, so it does not change particle size or spacing.
    if (!info.useWorldSpace && transform != nullptr)
        m = view * transform->GetLocalToWorldMatrixNoScale();

    Camera* camera = GetRenderManager().GetCurrentCamera();
    Vector3f cameraVelocity = Vector3f::zero;
    SizeLimit limit;
    // The default axes span the horizontal plane and serve kHorizontalBillboard; the vertical mode
    // replaces them below.
    Vector3f right(1.0f, 0.0f, 0.0f), up(0.0f, 0.0f, 1.0f);
    if (camera != nullptr)
    {
        const float width = camera->GetFarPlaneWidth();
        if (camera->GetOrthographic())
        {
            limit.slope = 0.0f;
            // An orthographic view has the same width at every depth, so the limit is a constant
            // share of it.
            limit.intercept = width * m_MaxParticleSize;
        }
        else
        {
            // In perspective the visible width grows linearly with depth, so the limit starts at
            // zero at the camera and reaches the far plane's width times m_MaxParticleSize at the
            // far distance.
            limit.slope = -width * m_MaxParticleSize / camera->GetFar();
            limit.intercept = 0.0f;
        }
        cameraVelocity = camera->GetVelocity();
        // Particle velocities are in simulation space, so the camera's velocity must be brought
        // there before the two are subtracted.
        if (!info.useWorldSpace && transform != nullptr)
            cameraVelocity = transform->InverseTransformDirection(cameraVelocity);
        if (m_StretchParticles == kVerticalBillboard)
        {
            Transform* cameraTransform = camera->GetGameObjectPtr() != nullptr ? QueryTransform(*camera->GetGameObjectPtr()) : nullptr;
            const Vector3f f = cameraTransform != nullptr ? RotateVectorByQuat(cameraTransform->GetRotation(), Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
            const float length = std::sqrt(f.z * f.z + f.x * f.x);
            // A horizontal axis at right angles to the view direction: looking along +Z gives +X.
            // Looking straight up or down leaves no such axis, and the zero vector collapses the
            // quads.
            right = length > 1e-5f ? Vector3f(f.z, 0.0f, -f.x) / length : Vector3f::zero;
            up = Vector3f(0.0f, 1.0f, 0.0f);
        }
    }

    const int frameCount = int(m_UVFrames.size());
    const int k = CalculateFrameCycleCount(frameCount, m_UVAnimation.cycles);
    const Vector3f normal(0.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < particles.size(); ++i)
    {
        const LegacyParticle& p = particles[i];
        const Vector3f c = m.MultiplyPoint3(p.position);
        Vector3f corners[4];
        switch (m_StretchParticles)
        {
        case kBillboard:
        case kSortedBillboard:
        {
            const float h = limit.HalfSize(p.size, c.z);
            const float co = std::cos(p.rotation), si = std::sin(p.rotation);
            // The corners run top left, top right, bottom right, bottom left, in step with the
            // texture coordinates below. At rotation 0 the first is (-h, +h); at 90 degrees it has
            // turned clockwise to (+h, +h).
            corners[0] = Vector3f(c.x + h * (-co + si), c.y + h * (si + co), c.z);
            corners[1] = Vector3f(c.x + h * (co + si), c.y + h * (co - si), c.z);
            corners[2] = Vector3f(c.x + h * (co - si), c.y - h * (si + co), c.z);
            corners[3] = Vector3f(c.x - h * (co + si), c.y + h * (si - co), c.z);
            break;
        }
        case kHorizontalBillboard:
        case kVerticalBillboard:
        {
            // The size limit is taken half a diagonal farther away than the centre, since a tilted
            // quad has corners at different depths.
            const float h = limit.HalfSize(p.size, c.z - kHalfDiagonal * p.size);
            const float co = std::cos(p.rotation), si = std::sin(p.rotation);
            // The corners are built in simulation space and transformed one by one, so the quad
            // keeps its orientation instead of facing the camera.
            corners[0] = m.MultiplyPoint3(p.position + (right * (-co + si) + up * (si + co)) * h);
            corners[1] = m.MultiplyPoint3(p.position + (right * (co + si) + up * (co - si)) * h);
            corners[2] = m.MultiplyPoint3(p.position + (right * (co - si) - up * (si + co)) * h);
            corners[3] = m.MultiplyPoint3(p.position + (right * -(co + si) + up * (si - co)) * h);
            break;
        }
        case kStretch:
        case kForwardStretch:
        {
            const Vector3f v = p.velocity - cameraVelocity * m_CameraVelocityScale;
            const float speed2 = SqrMagnitude(v);
            // Scales the velocity to the streak: its length is m_VelocityScale times speed plus
            // m_LengthScale times size. With 0.1, speed 4, 2 and size 0.5 this is 0.4 + 1 = 1.4.
            // An almost still particle gets 0, which avoids the division.
            const float f = speed2 <= 1e-5f ? 0.0f : m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2);
            if (m_StretchParticles == kStretch)
            {
                const Vector3f head = c, tail = m.MultiplyPoint3(p.position - v * f), d = head - tail;
                // The x and y parts of the cross product of the view ray and the streak, so the
                // width is laid across both. It is zero when the streak points at the camera, and
                // the quad then has no area.
                Vector3f n(head.y * d.z - head.z * d.y, head.z * d.x - head.x * d.z, 0.0f);
                const float length = std::sqrt(n.x * n.x + n.y * n.y);
                if (length > 0.0f)
                    n = n / length;
                const float h = limit.HalfSize(p.size, tail.z);
                corners[0] = Vector3f(head.x + h * n.x, head.y + h * n.y, head.z);
                corners[1] = Vector3f(tail.x + h * n.x, tail.y + h * n.y, tail.z);
                corners[2] = Vector3f(tail.x - h * n.x, tail.y - h * n.y, tail.z);
                corners[3] = Vector3f(head.x - h * n.x, head.y - h * n.y, head.z);
            }
            else
            {
                const Vector3f back = c, front = m.MultiplyPoint3(p.position + v * f);
                float ex = front.x - back.x, ey = front.y - back.y;
                // A streak along the view direction has no direction on screen, so the x axis
                // stands in and the division below stays valid.
                if (ex * ex + ey * ey < 1e-5f)
                {
                    ex = 1.0f;
                    ey = 0.0f;
                }
                const float length = std::sqrt(ex * ex + ey * ey);
                ex /= length;
                ey /= length;
                const float h = limit.HalfSize(p.size, front.z);
                corners[0] = Vector3f(back.x - h * ey, back.y + h * ex, back.z);
                corners[1] = Vector3f(front.x - h * ey, front.y + h * ex, front.z);
                corners[2] = Vector3f(front.x + h * ey, front.y - h * ex, front.z);
                corners[3] = Vector3f(back.x + h * ey, back.y - h * ex, back.z);
            }
            break;
        }
        default:
            // An unknown mode still writes all four corners, as a single point, because the vertex
            // count is fixed beforehand.
            corners[0] = corners[1] = corners[2] = corners[3] = c;
            break;
        }
        const Rectf r = ChooseFrame(m_UVFrames.data(), frameCount, k, p.energy, p.startEnergy);
        const float uvs[4][2] = { { r.x, r.y + r.height }, { r.x + r.width, r.y + r.height }, { r.x + r.width, r.y }, { r.x, r.y } };
        for (int j = 0; j < 4; ++j)
        {
            LegacyParticleVertex& out = vertices[4 * i + size_t(j)];
            out.position = corners[j];
            out.normal = normal;
            out.color = p.color;
            out.u = uvs[j][0];
            out.v = uvs[j][1];
        }
    }
}

void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr || emitter->GetParticleCount() == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    ParticleArray& particles = emitter->GetParticles();
    const ParticleEmitterInfo& info = emitter->GetInfo();
    if (m_StretchParticles == kSortedBillboard)
    {
        Matrix4x4f m(device.GetViewMatrix());
        Kesto::GameObject* go = GetGameObjectPtr();
        // The same matrix that FillVertices builds, so the sorted depths agree with the drawn
        // ones.
        if (Transform* transform = !info.useWorldSpace && go != nullptr ? QueryTransform(*go) : nullptr)
            m = m * transform->GetLocalToWorldMatrixNoScale();
        SortParticles(particles, m);
    }
    const uint32_t n = uint32_t(particles.size());
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* chunk = nullptr;
    void* unusedIndices = nullptr;
    // Quads need four vertices each and no indices. If no chunk is available, the particles are
    // left out of this draw.
    if (!vbo.AcquireChunk(kVertexChannels, 4 * n, 0, DynamicVBO::kDrawQuads, &chunk, &unusedIndices))
        return;
    FillVertices(particles, info, static_cast<LegacyParticleVertex*>(chunk));
    vbo.SubmitChunk(4 * n, 0);
    const Matrix4x4f saved(device.GetViewMatrix());
    // The vertices are already in camera space; with the normal view matrix they would be
    // transformed twice.
    device.SetViewMatrix(Matrix4x4f().GetPtr());
    if (m_CustomProperties != nullptr)
        device.SetMaterialProperties(m_CustomProperties);
    vbo.DrawChunk(channels);
    // Later draws rely on the device's view matrix, so it is put back from the copy taken above.
    device.SetViewMatrix(saved.GetPtr());
}

KESTO_IMPLEMENT_OBJECT_CLASS(ParticleRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ParticleRenderer, nullptr, nullptr, nullptr)
