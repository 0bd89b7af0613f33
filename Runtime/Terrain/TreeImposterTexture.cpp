/*
 * Draws each tree prototype into its slot of one texture with a hidden camera turned like the
 * viewing camera. The constructor lays out the slots from the prototypes' aspect ratios at that
 * moment; UpdateImposters later clears the texture and draws the slots through RenderPrototype.
 * Slot i belongs to run-time prototype i, and the layout is not redone when prototypes change.
 * Without support the constructor stops before making a camera or texture, and UpdateImposters
 * then returns at once.
 */
#include "Runtime/Terrain/TreeImposterTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DrawMesh.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    const float kPi = 3.14159265358979f;
    const float kTwoPi = 6.28318530717959f;
    const float kRerenderAngle = 0.0017453292f;

    float WrapAngle(float d)
    {
        // Brings the difference into -pi..pi, so that 359.95 and 0.02 degrees count as 0.07 apart
        // and not as nearly a full turn.
        d = d - std::floor(d / kTwoPi) * kTwoPi;
        return d > kPi ? d - kTwoPi : d;
    }

    Transform* TransformOf(Kesto::GameObject* go)
    {
        return go != nullptr ? static_cast<Transform*>(go->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
    }
}

bool AreTreeImpostersSupported()
{
    return RenderTexture::IsEnabled() && GetGraphicsCaps().hasVertexPrograms;
}

int TreeImposterTexture::LayoutSlots(const dynamic_array<float>& aspects, dynamic_array<Rectf>& areas)
{
    float S = 0;
    for (float aspect : aspects)
        S += float(kHeight) * std::min(aspect, 1.0f) + 1;
    const int w = int(S + 0.5f);
    int P = 1;
    while (P < w && P < (1 << 30))
        P <<= 1;
    // Takes the nearer power of two, the larger on a tie. Aspects 0.38 and 1 need 98.28 + 257, so
    // w is 355: 256 is 99 away and 512 is 157, and 256 wins.
    int width = (w - P / 2 < P - w) ? P / 2 : P;
    // An empty list yields a width of 0, which is raised to 1 to keep the division below valid.
    width = std::max(1, std::min(width, int(kMaxWidth)));
    areas.clear();
    const float c = 1.0f / float(width);
    float offset = 0;
    for (float aspect : aspects)
    {
        // Slots are shares of S, so they scale with whatever width was chosen. One texel is then
        // cut from each side to hold neighbouring pictures apart.
        const float e = S > 0 ? float(kHeight) * std::min(aspect, 1.0f) / S : 0.0f;
        areas.push_back(Rectf(offset + c, 0, e - 2 * c, 1));
        offset += e;
    }
    return width;
}

// Infinite angles mean nothing has been drawn yet, which lets the first UpdateImposters get past
// its angle test.
TreeImposterTexture::TreeImposterTexture(TreeDatabase& database)
    : m_Database(&database), m_Areas(kMemTerrain), m_Supported(AreTreeImpostersSupported()),
      m_AngleX(std::numeric_limits<float>::infinity()), m_AngleY(std::numeric_limits<float>::infinity()), m_RenderCount(0)
{
    m_CameraToWorld.SetIdentity();
    if (!m_Supported)
        return;
    dynamic_array<float> aspects(kMemTempAlloc);
    for (const TreeDatabase::Prototype* prototype : database.GetRuntimePrototypes())
        aspects.push_back(prototype->treeAspectRatio);
    const int width = LayoutSlots(aspects, m_Areas);

    RenderTexture* texture = static_cast<RenderTexture*>(Object::CreateByClassID(RenderTexture::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    if (texture != nullptr)
    {
        texture->Reset();
        texture->SetHideFlags(4);
        texture->SetWidth(width);
        texture->SetHeight(kHeight);
        texture->SetColorFormat(0);
        texture->SetDepthFormat(1);
        texture->SetName("Tree Imposter Texture");
        // A device that cannot render into mip levels would sample the missing levels as black.
        texture->SetMipMap(GetGraphicsCaps().hasRenderToMipmaps);
        texture->SetMipMapBias(-1);
        texture->AwakeAfterLoad(4);
        m_Texture.Set(texture);
    }
    Kesto::GameObject& go = CreateGameObjectWithHideFlags("Imposter Camera", true, 13, "Camera", nullptr);
    m_CameraObject.Set(&go);
    if (Camera* camera = GetCamera())
    {
        camera->SetTargetTexture(texture);
        camera->SetClearFlags(2);
        camera->SetBackgroundColor(ColorRGBA(0.2f, 0.2f, 0.2f, 0));
        camera->SetOrthographic(true);
        // The camera draws no scene objects itself; it supplies target, clearing and matrices, and
        // RenderPrototype draws the trees by hand.
        camera->SetCullingMask(0);
        camera->SetEnabled(false);
    }
}

TreeImposterTexture::~TreeImposterTexture()
{
    if (Kesto::GameObject* go = m_CameraObject.Get())
        DestroyObjectImmediate(go);
    m_CameraObject.Set(nullptr);
    m_Texture.Destroy();
}

RenderTexture* TreeImposterTexture::GetTexture() const
{
    return m_Texture.Get();
}

Camera* TreeImposterTexture::GetCamera() const
{
    Kesto::GameObject* go = m_CameraObject.Get();
    return go != nullptr ? static_cast<Camera*>(go->QueryComponentExactClass(Camera::GetClassIDStatic())) : nullptr;
}

void TreeImposterTexture::Invalidate()
{
    m_AngleX = m_AngleY = std::numeric_limits<float>::infinity();
}

void TreeImposterTexture::UpdateImposters(Camera& viewing)
{
    Camera* camera = GetCamera();
    RenderTexture* texture = m_Texture.Get();
    Transform* viewingTransform = TransformOf(viewing.GetGameObjectPtr());
    Transform* transform = TransformOf(m_CameraObject.Get());
    if (camera == nullptr || texture == nullptr || viewingTransform == nullptr || transform == nullptr)
        return;
    const Vector3f e = QuaternionToEuler(viewingTransform->GetRotation());
    // The comparison is with the angles last drawn, not last seen, so slow turning adds up to a
    // redraw. A texture that is not created is redrawn whatever the angles.
    if (texture->IsCreated() && std::isfinite(m_AngleX) && std::isfinite(m_AngleY) &&
        std::fabs(WrapAngle(e.x - m_AngleX)) < kRerenderAngle && std::fabs(WrapAngle(e.y - m_AngleY)) < kRerenderAngle)
        return;
    if (!texture->IsCreated())
        texture->Create();
    m_AngleX = e.x;
    m_AngleY = e.y;
    // Roll is dropped, which keeps the trees upright in their slots. The stored angles are in
    // radians and this call takes degrees.
    transform->SetLocalEulerAngles(Vector3f(e.x * 180 / kPi, e.y * 180 / kPi, 0));
    // Read after the turn and before RenderPrototype moves the camera, so its rotation fits every
    // slot while its position fits none in particular.
    m_CameraToWorld = camera->GetCameraToWorldMatrix();

    Camera* previous = GetRenderManager().GetCurrentCamera();
    // RenderPrototype leaves behind a slot's viewport and other clear flags, so both are set back
    // for the pass over the whole texture.
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    camera->SetClearFlags(2);
    camera->RenderFromScript(kRenderFlagSetRenderTarget | kRenderFlagDontRestoreRenderState, nullptr, EngineString());
    ++m_RenderCount;
    const dynamic_array<TreeDatabase::Prototype*>& prototypes = m_Database->GetRuntimePrototypes();
    for (size_t i = 0; i < prototypes.size() && i < m_Areas.size(); ++i)
        RenderPrototype(m_Areas[i], *prototypes[i]);
    // The caller may be in the middle of drawing with another camera, which has to be current
    // again.
    if (previous != nullptr)
        previous->SetupCurrent();
    else
        GetRenderManager().SetCurrentCamera(nullptr);
}

void TreeImposterTexture::RenderPrototype(const Rectf& area, const TreeDatabase::Prototype& p)
{
    Mesh* mesh = p.mesh;
    Camera* camera = GetCamera();
    Transform* transform = TransformOf(m_CameraObject.Get());
    if (p.billboardMaterials.empty() || mesh == nullptr || camera == nullptr || transform == nullptr)
        return;
    const float H = p.treeHeight, W = p.treeWidth;
    // The middle of the mesh box: top 9 and height 10 give y 4. The camera then backs away along
    // its view by 2 * (H + W), which puts the whole tree in front of it.
    transform->SetPosition(Vector3f(0, p.treeVisibleHeight - H / 2, 0));
    transform->SetPosition(transform->GetPosition() + transform->TransformDirection(Vector3f(0, 0, -2 * (H + W))));
    camera->SetClearFlags(4);
    camera->SetNormalizedViewportRect(area);
    camera->SetAspect(std::min(p.treeAspectRatio, 1.0f));
    // Half the larger side, with the aspect capped at 1, fits either shape: H 10 and W 3.8 show
    // 3.8 by 10, H 10 and W 20 show 20 by 20.
    camera->SetOrthographicSize(std::max(H, W) / 2);
    camera->RenderFromScript(kRenderFlagSetRenderTarget | kRenderFlagDontRestoreRenderState, nullptr, EngineString());

    const FastPropertyName color = ShaderPropertyID("_Color");
    const FastPropertyName halfOverCutoff = ShaderPropertyID("_HalfOverCutoff");
    const FastPropertyName bend = ShaderPropertyID("_TerrainEngineBendTree");
    Matrix4x4f identity;
    identity.SetIdentity();
    for (size_t i = 0; i < p.billboardMaterials.size(); ++i)
    {
        Kesto::Material* material = p.billboardMaterials[i].Get();
        if (material == nullptr)
            continue;
        material->SetColor(color, p.materialColors[i]);
        material->SetFloat(halfOverCutoff, p.inverseAlphaCutoff[i]);
        material->SetMatrix(bend, identity);
        // A renderer may list more materials than the mesh has sub-meshes; the surplus has nothing
        // to draw.
        if (i >= mesh->GetSubMeshCount())
            continue;
        const int passes = material->GetPassCount();
        for (int pass = 0; pass < passes; ++pass)
        {
            if (!CheckShouldRenderPass(pass, *material))
                continue;
            if (const ChannelAssigns* channels = material->SetPass(pass))
                DrawMeshWithMatrix(*channels, *mesh, identity, int(i), 0);
        }
    }
}

void TreeImposterTexture::ViewAngleFactors(float pitch, float& out1, float& out2)
{
    // Before the first update the pitch counts as level.
    float deg = std::isfinite(pitch) ? pitch * 180 / kPi : 0.0f;
    // A pitch of 350 degrees becomes -10, so that the size of the angle can be compared with 40
    // below.
    if (deg > 90)
        deg -= 360;
    out1 = 1 - std::cos(deg * kPi / 180);
    const float a = std::fabs(deg);
    // A smooth rise between 40 and 90 degrees: 65 gives t 0.5 and a result of 0.5.
    const float t = std::clamp((a - 40) / 50, 0.0f, 1.0f);
    out2 = a < 40 ? 0.0f : t * t * (3 - 2 * t);
    // The floor holds until shortly before 50 degrees, where the curve itself gives 0.104.
    out2 = std::max(out2, 0.1f);
}
