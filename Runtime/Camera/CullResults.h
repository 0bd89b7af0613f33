#pragma once

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Utilities/dynamic_array.h"

struct SceneCullingParameters;
class IntermediateRenderer;

// One visible renderer of a camera's last cull.
struct VisibleNode
{
    TransformInfo transformInfo;
    BaseRenderer* renderer = nullptr;
    // 0.999: not fading.
    float lodFade = 0.999f;
};

typedef dynamic_array<VisibleNode> VisibleNodes;
typedef dynamic_array<IntermediateRenderer*> IntermediateRenderers;
struct SceneNode;
class AABB;

// A camera's culling state: the node list being filled, the renderers that want
// "OnWillRenderObject" and the guard against culling into the same results twice at once.
class CullResults
{
public:
    CullResults();

    // Fills the node list with the renderers of the scene (and the camera's one-frame
    // renderers) that pass the parameters.
    void CullScene(SceneCullingParameters& parameters, IntermediateRenderers* cameraIntermediate, VisibleNodes& nodes);

    bool IsBusy() const { return m_Busy; }
    // The culling scene's callback for each visible renderer.
    void AddVisibleNode(const SceneNode& node);

private:
    VisibleNodes* m_Nodes;
    dynamic_array<BaseRenderer*> m_WillRenderObjectList;
    bool m_Busy;
};
