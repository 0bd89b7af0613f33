/*
 * Draws a material over the renderers that lie inside a projector's frustum. Adding the object
 * registers it with the render manager at a queue taken from its material. Render later builds
 * matrices from the clip planes and transform, stores them in a ReceiverContext and culls the
 * scene against the projector's own planes. The cull calls RenderReceiver, so receivers are drawn
 * while the cull runs, and the device's view and world matrices are put back afterwards.
 */
#include "Runtime/Camera/Projector.h"

#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Lives on Render's stack and passes through the cull as an untyped pointer, so it must be
// complete before CullRenderers is called.
struct ReceiverContext
{
    Matrix4x4f projector;
    Matrix4x4f distance;
    Matrix4x4f clip;
    Plane frustum[kPlaneFrustumCount];
    Kesto::Material* material;
    Shader* shader;
    int passCount;
};

Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, z));
    return m;
}

Matrix4x4f Translate(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// The material slot is drawn unless its shader's active subshader asks to ignore projectors.
bool SlotReceivesProjection(BaseRenderer& renderer, int slot)
{
    // A slot with no material, shader or parsed shader counts as receiving, since nothing there
    // can ask to be left out.
    Kesto::Material* material = renderer.GetMaterial(slot);
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    ShaderLang::IntShader* parsed = shader != nullptr ? shader->GetShaderLangShader() : nullptr;
    return parsed == nullptr || !parsed->GetIgnoreProjector();
}

bool RenderReceiver(void* userData, const SceneNode& node, const AABB& bounds)
{
    const ReceiverContext& context = *static_cast<const ReceiverContext*>(userData);
    BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !IntersectAABBFrustum(bounds, context.frustum))
        return false;
    // The world matrix read below goes into the shader matrices, so pending changes are applied
    // first.
    if (renderer->IsTransformDirty() || renderer->IsBoundsDirty())
        renderer->UpdateTransformInfoAndClearDirty();
    const TransformInfo& info = renderer->GetTransformInfo();
    WriteBuiltinMatrix("_Projector", context.projector * info.worldMatrix);
    WriteBuiltinMatrix("_ProjectorDistance", context.distance * info.worldMatrix);
    WriteBuiltinMatrix("_ProjectorClip", context.clip * info.worldMatrix);
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrixAndType(info.worldMatrix.GetPtr(), info.transformType);
    for (int pass = 0; pass < context.passCount; ++pass)
    {
        // The pass is set once and shared by the slots; their own materials only decide whether
        // they take part.
        const ChannelAssigns* channels = context.material->SetPassWithShader(pass, context.shader, 0);
        if (channels == nullptr)
            continue;
        for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            if (SlotReceivesProjection(*renderer, slot))
                renderer->Render(renderer->GetSubsetIndex(slot), *channels);
    }
    // Receiving a projection does not make a renderer visible.
    return false;
}
}

Projector::Projector(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_NearClipPlane(0.1f), m_FarClipPlane(100.0f), m_FieldOfView(60.0f), m_AspectRatio(1.0f),
      m_Orthographic(false), m_OrthographicSize(10.0f), m_Material()
{
    m_IgnoreLayers.m_Bits = 0;
}

Projector::~Projector()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveRenderable(this);
}

void Projector::Reset()
{
    Super::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
}

void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    // Orthographic planes may be negative or reversed but must differ, because GetProjectionMatrix
    // divides by their difference. Near 5 and far 5 give far 5.01; near 5 and far 4.995 give 4.99,
    // which keeps the reversed order.
    if (m_Orthographic)
    {
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < 0.01f)
            m_FarClipPlane = m_FarClipPlane - m_NearClipPlane >= 0.0f ? m_NearClipPlane + 0.01f : m_NearClipPlane - 0.01f;
    }
    else
    {
        // Perspective needs a positive near plane with far beyond it: 0 and 0 become 0.01 and
        // 0.02.
        if (m_NearClipPlane < 0.01f)
            m_NearClipPlane = 0.01f;
        if (m_FarClipPlane < m_NearClipPlane + 0.01f)
            m_FarClipPlane = m_NearClipPlane + 0.01f;
    }
    // Zero becomes 1e-8 and a tiny negative becomes -1e-8, which keeps 1/w and 1/h finite in the
    // orthographic matrix.
    for (float* value : { &m_FieldOfView, &m_AspectRatio, &m_OrthographicSize })
        if (std::fabs(*value) < 1e-8f)
            *value = *value < 0.0f ? -1e-8f : 1e-8f;
}

int Projector::GetRenderQueue() const
{
    Kesto::Material* material = m_Material;
    if (material == nullptr)
        return 2501;
    const int queue = material->GetActualRenderQueue();
    return queue == 2000 ? 2501 : queue;
}

void Projector::AddToManager()
{
    RenderManager& manager = GetRenderManager();
    // Removing first keeps a repeated call from registering the projector twice.
    manager.RemoveRenderable(this);
    manager.AddRenderable(this, GetRenderQueue());
}

void Projector::RemoveFromManager()
{
    GetRenderManager().RemoveRenderable(this);
}

Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f m;
    if (!m_Orthographic)
    {
        m.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
        return m;
    }
    // The size is half the height: with size 10 and aspect 1, x = 10 maps to 1. The view looks
    // down -z, so z = -near gives -1 and z = -far gives 1.
    const float h = m_OrthographicSize;
    const float w = h * m_AspectRatio;
    const float n = m_NearClipPlane;
    const float f = m_FarClipPlane;
    memset(m.m_Data, 0, sizeof(m.m_Data));
    m.Get(0, 0) = 1.0f / w;
    m.Get(1, 1) = 1.0f / h;
    m.Get(2, 2) = -2.0f / (f - n);
    m.Get(2, 3) = -(f + n) / (f - n);
    m.Get(3, 3) = 1.0f;
    return m;
}

void Projector::Render(int renderStage)
{
    Kesto::Material* material = m_Material;
    if (material == nullptr || renderStage != 0)
        return;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    CullingScene* scene = GetScenePtr();
    if (camera == nullptr || transform == nullptr || scene == nullptr || (camera->GetCullingMask() & go->GetLayerMask()) == 0)
        return;

    const Matrix4x4f projection = GetProjectionMatrix();
    const Matrix4x4f worldToLocal = transform->GetWorldToLocalMatrixNoScale();
    // Copies z into x, so the two depth matrices below deliver their result in the first
    // component.
    Matrix4x4f copyZ;
    copyZ.SetIdentity();
    copyZ.Get(0, 0) = 0.0f;
    copyZ.Get(0, 2) = 1.0f;
    ReceiverContext context;
    // Halving x and y and adding half of w moves -1..1 to 0..1 after the divide by w. The z flip
    // turns the transform's +z forward into the -z that the projection expects.
    context.projector = Translate(0.5f, 0.5f, 0.0f) * projection * Scale(1, 1, -1) * Scale(0.5f, 0.5f, 1.0f) * worldToLocal;
    const float invFar = 1.0f / m_FarClipPlane;
    // Depth as a fraction of the far plane: 50 with far 100 gives 0.5.
    context.distance = copyZ * Scale(invFar, invFar, invFar) * worldToLocal;
    const float invRange = 1.0f / (m_FarClipPlane - m_NearClipPlane);
    // Depth across the clip range: 0 at the near plane, 1 at the far plane.
    context.clip = copyZ * Scale(invRange, invRange, invRange) * Translate(-m_NearClipPlane, -m_NearClipPlane, -m_NearClipPlane) * worldToLocal;
    context.material = material;
    context.shader = material->GetShader();
    ShaderLang::IntShader* parsed = context.shader != nullptr ? context.shader->GetShaderLangShader() : nullptr;
    // Counted on subshader 0, the one RenderReceiver draws with; without a parsed shader the count
    // is 0 and no receiver is drawn.
    context.passCount = parsed != nullptr && !parsed->GetSubShaders().empty() ? int(parsed->GetSubShader(0).GetPassCount()) : 0;
    ExtractProjectionPlanes(projection * Scale(1, 1, -1) * worldToLocal, context.frustum);

    GfxDevice& device = GetGfxDevice();
    float savedView[16], savedWorld[16];
    // Copied by value because RenderReceiver overwrites the device's world matrix.
    memcpy(savedView, device.GetViewMatrix(), sizeof(savedView));
    memcpy(savedWorld, device.GetWorldMatrix(), sizeof(savedWorld));

    SceneCullingParameters params;
    camera->CalculateCullingParameters(params, camera->GetUseOcclusionCulling());
    for (int i = 0; i < kPlaneFrustumCount; ++i)
        params.cullingPlanes[i] = context.frustum[i];
    params.cullingPlaneCount = kPlaneFrustumCount;
    // A set bit removes its layer from the receivers: the value 4 leaves out layer 2.
    params.cullingMask = ~m_IgnoreLayers.m_Bits;
    params.layerCull = kLayerCullNone;
    scene->CullRenderers(params, &RenderReceiver, &context, &camera->GetIntermediateRenderers());

    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void Projector::InitializeClass()
{
    RegisterBuiltinNameConversions("Projector");
}

KESTO_IMPLEMENT_OBJECT_CLASS(Projector)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Projector, &Projector::InitializeClass, nullptr, nullptr)
