/*
 * Collects the renderers a camera sees into a node list and completes their transforms.
 * CullScene() lets the scene report visible nodes through a callback, then sends
 * kOnWillRenderObject to the renderers that asked for it, and last copies the transforms. That
 * order matters because the message handlers may still move objects. The target list is held only
 * while a cull runs.
 */
#include "Runtime/Camera/CullResults.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LODGroupManager.h"

namespace
{
    bool AddVisibleNode(void* userData, const SceneNode& node, const AABB&)
    {
        CullResults& results = *static_cast<CullResults*>(userData);
        results.AddVisibleNode(node);
        return true;
    }
}

CullResults::CullResults() : m_Nodes(nullptr), m_WillRenderObjectList(kMemRenderer), m_Busy(false)
{
}

void CullResults::AddVisibleNode(const SceneNode& node)
{
    BaseRenderer* renderer = node.renderer;
    // Outside CullScene() there is no target list and the node is dropped; a node without a
    // renderer is skipped too.
    if (renderer == nullptr || m_Nodes == nullptr)
        return;
    // One-frame renderers are drawn but never told, even when the node asks for the callback.
    const bool oneFrame = renderer->GetRendererType() == kRendererIntermediate;
    if (!oneFrame && node.needsCullCallback)
        m_WillRenderObjectList.push_back(renderer);
    VisibleNode visible;
    // The boxes are placeholders until the last loop of CullScene() copies the renderer's real
    // transform info.
    visible.transformInfo.worldAABB = AABB(Vector3f::zero, Vector3f::zero);
    visible.transformInfo.localAABB = AABB(Vector3f::zero, Vector3f::zero);
    visible.renderer = renderer;
    const LODGroupManager* lods = GetLODGroupManagerPtr();
    visible.lodFade = lods != nullptr ? lods->GetLODFade(node.lodGroup, node.lodIndexMask) : 0.999f;
    m_Nodes->push_back(visible);
}

void CullResults::CullScene(SceneCullingParameters& parameters, IntermediateRenderers* cameraIntermediate, VisibleNodes& nodes)
{
    // The member list and target pointer serve one cull at a time; a nested call would overwrite
    // them, so it returns and leaves its node list untouched.
    if (m_Busy)
    {
        ErrorString("Recursive culling with the same camera is not possible");
        return;
    }
    m_Busy = true;
    m_WillRenderObjectList.clear();
    m_Nodes = &nodes;

    CullingScene* scene = GetScenePtr();
    // An empty mask skips the scene altogether, the camera's one-frame renderers included.
    if (parameters.cullingMask != 0 && scene != nullptr)
        scene->CullRenderers(parameters, &::AddVisibleNode, this, cameraIntermediate);

    // Scripts may add or remove renderers while they are told; the scene knows.
    if (!m_WillRenderObjectList.empty())
    {
        if (scene != nullptr)
            scene->SetLocked(true);
        for (BaseRenderer* renderer : m_WillRenderObjectList)
            if (Kesto::Component* component = dynamic_cast<Kesto::Component*>(renderer))
                component->SendMessage(kOnWillRenderObject);
        if (scene != nullptr)
            scene->SetLocked(false);
    }

    // The list is not cleared at the start, so entries the caller left in it are refreshed here
    // too, and their renderers must still be alive.
    for (VisibleNode& node : nodes)
    {
        BaseRenderer& renderer = *node.renderer;
        if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
            renderer.UpdateTransformInfoAndClearDirty();
        node.transformInfo = renderer.GetTransformInfo();
    }
    m_Nodes = nullptr;
    m_Busy = false;
}
