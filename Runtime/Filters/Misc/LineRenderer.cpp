/*
 * Keeps a list of positions and turns it into a ribbon at each draw. Changes to the positions, the
 * widths or the space mark the transform dirty, and UpdateTransformInfo later boxes the positions
 * in local and world space. Render brings the positions to world space, has BuildLineStrip fill a
 * dynamic vertex chunk, then submits and draws it; that order must hold. Fewer than two positions
 * make no line, which both the renderable flag and Render check.
 */
#include "Runtime/Filters/Misc/LineRenderer.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LogAssert.h"

LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererLine, label, mode), m_UseWorldSpace(false), m_Positions(kMemRenderer)
{
}

LineRenderer::~LineRenderer()
{
}

void LineRenderer::Reset()
{
    // The constructor leaves world space off and the list empty; it is Reset that gives a new line
    // world space and a visible white segment one unit along z.
    Renderer::Reset();
    m_UseWorldSpace = true;
    m_Positions.clear();
    m_Positions.push_back(Vector3f(0, 0, 0));
    m_Positions.push_back(Vector3f(0, 0, 1));
    m_Parameters.startColor = ColorRGBA32(0xFFFFFFFFu);
    m_Parameters.endColor = ColorRGBA32(0xFFFFFFFFu);
    SetRenderable(true);
}

void LineRenderer::AwakeAfterLoad(int mode)
{
    Renderer::AwakeAfterLoad(mode);
    // Loading fills m_Positions without going through SetVertexCount, so the renderable flag has
    // to be worked out again here.
    SetRenderable(m_Positions.size() >= 2);
    if ((mode & 1) == 0)
        SetTransformDirty();
}

void LineRenderer::SetVertexCount(int count)
{
    if (count < 0)
    {
        LogMessage("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!", 0, "", 0, kLogModeError,
            GetInstanceID(), 0);
        // The call goes on after the message, so a negative count empties the line and stops it
        // being renderable.
        count = 0;
    }
    SetSceneUpdatePending(true);
    m_Positions.resize_initialized(size_t(count), Vector3f(0, 0, 0));
    SetRenderable(m_Positions.size() >= 2);
    SetTransformDirty();
}

void LineRenderer::SetPosition(int index, const Vector3f& position)
{
    SetSceneUpdatePending(true);
    if (index < 0 || index >= int(m_Positions.size()))
        LogMessage("LineRenderer.SetPosition index out of bounds!", 0, "", 0, kLogModeError, GetInstanceID(), 0);
    else
        m_Positions[size_t(index)] = position;
    SetTransformDirty();
}

void LineRenderer::SetUseWorldSpace(bool world)
{
    m_UseWorldSpace = world;
    SetSceneUpdatePending(true);
    SetTransformDirty();
}

void LineRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    SetTransformDirty();
}

void LineRenderer::SetColors(const ColorRGBA& start, const ColorRGBA& end)
{
    // Colours have no part in the bounds, so nothing is marked dirty; the next Render simply reads
    // them.
    m_Parameters.startColor = ColorRGBA32(start);
    m_Parameters.endColor = ColorRGBA32(end);
}

void LineRenderer::UpdateSceneRegistration()
{
    Renderer::UpdateSceneRegistration();
    if (IsBoundsDirty())
        SetTransformDirty();
}

void LineRenderer::UpdateTransformInfo()
{
    Transform& transform = GetTransform();
    if (m_TransformDirty)
    {
        m_TransformInfo.invScale = 1.0f;
        m_TransformInfo.transformType = transform.CalculateLocalToWorldMatrix(m_TransformInfo.worldMatrix);
    }
    if (!m_BoundsDirty)
        return;
    MinMaxAABB box;
    for (const Vector3f& p : m_Positions)
        box.Encapsulate(p);
    // With no positions nothing has grown the box, so a zero-sized one at the origin takes its
    // place before it is converted.
    if (m_Positions.empty())
        box = MinMaxAABB(Vector3f::zero, Vector3f::zero);
    // The box is built in the space the positions are given in, and the other box is derived from
    // it. A local line around y = 0 on an object at y = 5 gets a world box centred on y = 5.
    if (!m_UseWorldSpace)
    {
        m_TransformInfo.localAABB = AABB(box);
        TransformAABB(m_TransformInfo.localAABB, transform.GetLocalToWorldMatrix(), m_TransformInfo.worldAABB);
    }
    else
    {
        m_TransformInfo.worldAABB = AABB(box);
        TransformAABB(m_TransformInfo.worldAABB, transform.CalculateWorldToLocalMatrix(), m_TransformInfo.localAABB);
    }
}

void LineRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    const int count = int(m_Positions.size());
    if (count < 2)
        return;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    LinePointScratch scratch(count);
    Vector3f* points = scratch.Get();
    if (points == nullptr)
        return;
    // BuildLineStrip applies the world-to-camera matrix, so both branches must leave world-space
    // points in the scratch array.
    if (m_UseWorldSpace)
        memcpy(points, m_Positions.data(), size_t(count) * sizeof(Vector3f));
    else
    {
        Transform& transform = GetTransform();
        for (int i = 0; i < count; ++i)
            points[i] = transform.TransformPoint(m_Positions[size_t(i)]);
    }
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.AcquireChunk(kLineChannelMask, uint32_t(count) * 2, 0, DynamicVBO::kDrawTriangleStrip, &vertices, &indices) ||
        vertices == nullptr)
        return;
    MinMaxAABB bounds(Vector3f::zero, Vector3f::zero);
    // The pointers set below last for this draw alone, so they go into a copy and m_Parameters
    // never keeps them.
    LineParameters parameters = m_Parameters;
    parameters.outVertices = vertices;
    parameters.bounds = &bounds;
    parameters.gradient = nullptr;
    parameters.viewMatrix = camera->GetWorldToCameraMatrix();
    BuildLineStrip(parameters, points, count);
    vbo.SubmitChunk(uint32_t(count) * 2, 0);
    // The vertices are in camera space already, so the camera-to-world matrix serves as their
    // world matrix and takes them back to where the line lies.
    device.SetWorldMatrix(camera->GetCameraToWorldMatrix().GetPtr());
    if (m_CustomProperties != nullptr)
        device.SetMaterialProperties(m_CustomProperties);
    vbo.DrawChunk(channels);
}

KESTO_IMPLEMENT_OBJECT_CLASS(LineRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(LineRenderer, &LineRenderer::InitializeClass, nullptr, &LineRenderer::CleanupClass)
