/*
 * Draws a strip through the places its object has passed. A transform change only sets a flag;
 * UpdateSceneRegistration later drops expired points and records the new one, and Render builds
 * the strip from the list. m_Points runs from newest to oldest. m_Bounds is in world space:
 * updates enlarge it, Render replaces it with the exact box, and UpdateTransformInfo passes it on.
 */
#include "Runtime/Filters/Misc/TrailRenderer.h"

#include <algorithm>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/GfxDevice/VBO.h"

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode)
    // A trail read from a file records its start position at its first update, as one made in
    // code does after its Reset: loading sends it no transform change of its own.
    : Renderer(kRendererTrail, label, mode), m_PointPending(true), m_WasVisible(false),
      m_Bounds(Vector3f::zero, Vector3f::zero), m_Time(0.0f), m_MinVertexDistance(0.0f), m_Autodestruct(false)
{
    // This pointer refers to the object's own color array, so it is valid only as long as this
    // object.
    m_Parameters.gradient = m_Colors.colors;
}

TrailRenderer::~TrailRenderer()
{
}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    for (int i = 0; i < 4; ++i)
        m_Colors.colors[i] = ColorRGBA32(255, 255, 255, 255);
    m_Colors.colors[4] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    m_PointPending = true;
    m_Points.clear();
}

void TrailRenderer::OnTransformChangedMessage()
{
    TransformChanged();
    // The position is read at the next update, so several moves in between yield at most one
    // point.
    m_PointPending = true;
}

void TrailRenderer::UpdateSceneRegistration()
{
    Renderer::UpdateSceneRegistration();
    const TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    // The oldest point is at the back, so the loop can stop at the first one still alive. With
    // m_Time at 5, a point recorded at 2 goes once the time passes 7.
    while (!m_Points.empty() && now > m_Time + m_Points.back().time)
        m_Points.pop_back();
    if (m_PointPending)
    {
        const Vector3f position = GetTransform().GetPosition();
        // Squared lengths spare a root: a minimum of 0.1 is compared as 0.01, and a move of 0.05
        // (0.0025) adds no point. An empty list takes the position whatever the distance.
        if (m_Points.empty() || SqrMagnitude(m_Points.front().position - position) > m_MinVertexDistance * m_MinVertexDistance)
            m_Points.push_front(TrailPoint { position, now });
        if (!m_Points.empty())
        {
            const float half = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
            const Vector3f extent(half, half, half);
            m_Bounds.Encapsulate(MinMaxAABB(m_Points.front().position - extent, m_Points.front().position + extent));
        }
        SetTransformDirty();
    }
    // A trail must have had two points before it can destroy its object; otherwise a new one with
    // a single point would end at once.
    if (m_Points.size() > 1)
        m_WasVisible = true;
    else if (m_Autodestruct && m_WasVisible)
    {
        if (Kesto::GameObject* go = GetGameObjectPtr())
            ScheduleDelayedDestroy(go, -100.0f);
    }
    // A further update stays requested, so that points also expire while the object stands still.
    SetSceneUpdatePending(true);
    m_PointPending = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    Transform& transform = GetTransform();
    if (m_TransformDirty)
    {
        m_TransformInfo.invScale = 1.0f;
        m_TransformInfo.transformType = transform.CalculateLocalToWorldMatrix(m_TransformInfo.worldMatrix);
    }
    // The box is refreshed even if the transform is not dirty, since m_Bounds also changes as
    // points come and go.
    m_TransformInfo.worldAABB = AABB(m_Bounds);
    InverseTransformAABB(m_TransformInfo.worldAABB, transform.GetPosition(), transform.GetRotation(), m_TransformInfo.localAABB);
}

void TrailRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    const int count = int(m_Points.size());
    if (count < 2)
        return;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    LinePointScratch scratch(count);
    Vector3f* points = scratch.Get();
    if (points == nullptr)
        return;
    int i = 0;
    for (const TrailPoint& point : m_Points)
        points[i++] = point.position;
    // The newest recorded point can lag behind by up to the minimum distance. The copy is
    // overwritten so the strip reaches the object, while m_Points keeps the recorded place.
    points[0] = GetTransform().GetPosition();

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Each point becomes two vertices, so 10 points need 20; SubmitChunk below must be given the
    // same number.
    if (!vbo.AcquireChunk(kLineChannelMask, uint32_t(count) * 2, 0, DynamicVBO::kDrawTriangleStrip, &vertices, &indices) ||
        vertices == nullptr)
        return;
    MinMaxAABB bounds;
    // The output pointers go into a copy, so m_Parameters never holds the address of a local or of
    // the chunk.
    LineParameters parameters = m_Parameters;
    parameters.outVertices = vertices;
    parameters.bounds = &bounds;
    parameters.gradient = m_Colors.colors;
    parameters.viewMatrix = camera->GetWorldToCameraMatrix();
    BuildLineStrip(parameters, points, count);
    vbo.SubmitChunk(uint32_t(count) * 2, 0);

    // The box is widened by half the larger width: widths of 1 and 0.4 add 0.5 on each side.
    const float half = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
    const Vector3f extent(half, half, half);
    bounds.m_Min -= extent;
    bounds.m_Max += extent;
    if (bounds.m_Min != m_Bounds.m_Min || bounds.m_Max != m_Bounds.m_Max)
    {
        m_Bounds = bounds;
        SetTransformDirty();
    }
    // The strip was built with the view matrix, so the camera's inverse serves as its world
    // matrix.
    device.SetWorldMatrix(camera->GetCameraToWorldMatrix().GetPtr());
    if (m_CustomProperties != nullptr)
        device.SetMaterialProperties(m_CustomProperties);
    vbo.DrawChunk(channels);
}

namespace
{
void OnTransformChanged(Object* receiver, int, MessageData&)
{
    // The cast relies on InitializeClass registering this callback under the class ID of
    // TrailRenderer.
    static_cast<TrailRenderer*>(receiver)->OnTransformChangedMessage();
}
}

void TrailRenderer::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(TrailRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TrailRenderer, &TrailRenderer::InitializeClass, nullptr, &TrailRenderer::CleanupClass)
