/*
 * Finds what lies under the mouse for the scripts' mouse events. The installed callback reads the
 * mouse position and passes it to FindMouseTargets, which clears the four results and visits the
 * on-screen cameras, then the off-screen ones. Each visit may overwrite what earlier cameras
 * found, so the last hit wins. GUI and physics results are kept separately, and one can change
 * without the other.
 */
#include "Classes/MouseEventTargets.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/SendMouseEventsBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
    void VisitCamera(Camera& camera, float x, float y, bool skipRenderTextureCameras, Object* found[4])
    {
        if (skipRenderTextureCameras && camera.GetTargetTexture() != nullptr)
            return;
        const Rectf pixels = camera.GetScreenViewportRect();
        // The far edges are excluded: a viewport from 0 with width 240 holds 239 but not 240, so
        // adjoining viewports do not share a point.
        if (!(x >= pixels.x && x < pixels.x + pixels.width && y >= pixels.y && y < pixels.y + pixels.height))
            return;

        Kesto::GameObject* go = camera.GetGameObjectPtr();
        Kesto::Component* layer = go != nullptr ? go->QueryComponentDerivedFrom(GUILayer::GetClassIDStatic()) : nullptr;
        if (layer != nullptr)
            if (GUIElement* element = static_cast<GUILayer*>(layer)->HitTest(Vector2f(x, y)))
            {
                found[0] = element->GetGameObjectPtr();
                found[1] = &camera;
            }
        // The GUI hit above is kept even with an empty event mask. Such a camera casts no ray and
        // also hides no physics target found earlier.
        if (camera.GetEventMask() == 0)
            return;

        const float distance = camera.GetFar();
        PhysicsManager* physics = GetPhysicsManagerPtr();
        if (distance > 0.0f && physics != nullptr)
        {
            RaycastHit hit;
            if (physics->Raycast(camera.ScreenPointToRay(Vector2f(x, y)), distance, hit, MouseRaycastMask(camera)) &&
                hit.collider != nullptr)
            {
                Rigidbody* body = hit.collider->GetAttachedRigidbody();
                // A collider that belongs to a rigidbody reports the body's game object, which may
                // be a parent of the collider's own.
                Kesto::GameObject* target = body != nullptr ? body->GetGameObjectPtr() : hit.collider->GetGameObjectPtr();
                // A collider without a game object is no target.
                found[2] = target;
                found[3] = target != nullptr ? &camera : nullptr;
                return;
            }
        }
        // A camera that fills its colour buffer hides the physics targets seen below it.
        if (camera.GetClearFlags() == 1 || camera.GetClearFlags() == 2)
            found[2] = found[3] = nullptr;
    }

    void VisitList(const RenderManager::CameraContainer& cameras, float x, float y, bool skip, Object* found[4])
    {
        for (const PPtr<Camera>& entry : cameras)
            if (Camera* camera = entry.Get())
                VisitCamera(*camera, x, y, skip, found);
    }

    void FindTargetsUnderTheMouse(int skipRenderTextureCameras, Object* found[4])
    {
        InputManager* input = GetInputManagerPtr();
        if (input == nullptr)
            return;
        const Vector3f mouse = input->GetMousePosition();
        FindMouseTargets(mouse.x, mouse.y, skipRenderTextureCameras != 0, found);
    }
}

uint32_t MouseRaycastMask(const Camera& camera)
{
    // With culling 0x0F and event 0xFF the common bits are 0x0F, and removing bit 2 (value 4)
    // leaves 0x0B.
    return camera.GetCullingMask() & camera.GetEventMask() & ~4u;
}

void FindMouseTargets(float x, float y, bool skipRenderTextureCameras, Object* found[4])
{
    // Cleared first, so the caller reads nulls even when there is no render manager.
    found[0] = found[1] = found[2] = found[3] = nullptr;
    RenderManager* renderManager = GetRenderManagerPtr();
    if (renderManager == nullptr)
        return;
    VisitList(renderManager->GetOnscreenCameras(), x, y, skipRenderTextureCameras, found);
    VisitList(renderManager->GetOffscreenCameras(), x, y, skipRenderTextureCameras, found);
}

void InstallMouseEventTargets()
{
    MouseEventSources sources;
    sources.findTargets = &FindTargetsUnderTheMouse;
    SetMouseEventSources(sources);
}
