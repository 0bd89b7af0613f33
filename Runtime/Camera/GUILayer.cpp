/*
 * Draws the registered GUI elements over a camera's image and finds the topmost one under a screen
 * point. Requested additions and removals wait in one registry shared by the layers;
 * RenderGUILayer applies them before it draws, while HitTest applies none and so answers from the
 * set as the last applied changes left it. Both turn instance IDs into elements on the spot,
 * filter them by the camera's culling mask and order them by local z.
 */
#include "Runtime/Camera/GUILayer.h"

#include <algorithm>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/RenderManager.h"

namespace
{
    GUIElementRegistry* s_Registry = nullptr;

    // The element of an instance ID, loading it when needed; null when it is gone.
    GUIElement* ResolveElement(int instanceID)
    {
        Object* object = Object::FindByInstanceID(instanceID);
        if (object == nullptr)
            object = Object::LoadByInstanceID(instanceID);
        // The ID may belong to an object of another class, so the class is tested before the cast.
        return object != nullptr && object->IsDerivedFrom(GUIElement::GetClassIDStatic()) ? static_cast<GUIElement*>(object) : nullptr;
    }

    float LocalZ(GUIElement& element)
    {
        // The z is local, so a parent's depth does not count; an element without a transform is
        // ordered as z 0.
        Kesto::GameObject* go = element.GetGameObjectPtr();
        Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
        return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
    }

    uint32_t LayerMaskOf(GUIElement& element)
    {
        Kesto::GameObject* go = element.GetGameObjectPtr();
        // A mask of 0 shares no bit with a culling mask, so an element without a game object is
        // neither drawn nor hit.
        return go != nullptr ? go->GetLayerMask() : 0;
    }
}

void GUIElementRegistry::ApplyPendingChanges()
{
    // Order matters when one ID occurs twice: add 7, remove 7 leaves it out, remove 7, add 7
    // leaves it in.
    for (const Change& change : m_Pending)
    {
        if (change.add)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_Pending.clear();
}

GUIElementRegistry* GetGUIElementRegistry()
{
    return s_Registry;
}

void GUILayer::InitializeClass()
{
    if (s_Registry == nullptr)
        s_Registry = KESTO_NEW(GUIElementRegistry, kMemRenderer)();
}

void GUILayer::CleanupClass()
{
    KESTO_DELETE(s_Registry, kMemRenderer);
}

Camera* GUILayer::GetCamera()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return go != nullptr ? static_cast<Camera*>(go->QueryComponentDerivedFrom(Camera::GetClassIDStatic())) : nullptr;
}

void GUILayer::RenderGUILayer()
{
    Camera* camera = GetCamera();
    if (s_Registry == nullptr || camera == nullptr)
        return;
    // Must come before the empty test, or a first element that is still queued would be missed in
    // this drawing.
    s_Registry->ApplyPendingChanges();
    if (s_Registry->GetElements().empty())
        return;

    struct Entry
    {
        GUIElement* element;
        // Read once per element, so the sort compares fixed values.
        float z;
    };
    dynamic_array<Entry> elements(kMemTempAlloc);
    elements.reserve(s_Registry->GetElements().size());
    for (int instanceID : s_Registry->GetElements())
        if (GUIElement* element = ResolveElement(instanceID))
            elements.push_back({ element, LocalZ(*element) });
    // Larger z draws later, on top.
    std::sort(elements.begin(), elements.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });

    const Rectf cameraRect = camera->GetScreenViewportRect(true);
    const uint32_t mask = camera->GetCullingMask();
    for (const Entry& entry : elements)
        if ((LayerMaskOf(*entry.element) & mask) != 0)
            entry.element->RenderGUIElement(cameraRect);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    Camera* camera = GetCamera();
    if (s_Registry == nullptr || camera == nullptr)
        return nullptr;
    const Vector3f v = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, 0));
    // The negated form also rejects NaN coordinates; exactly 1 is already outside.
    if (!(v.x >= 0 && v.x < 1 && v.y >= 0 && v.y < 1))
        return nullptr;
    const Rectf cameraRect = camera->GetScreenViewportRect(true);
    const Rectf& window = GetRenderManager().GetWindowRect();
    // Viewport fractions become window pixels: 0.25 in a window 800 wide gives 200.
    const Vector2f p(v.x * window.width, v.y * window.height);
    // The ignore-raycast layer never answers a hit test.
    const uint32_t mask = camera->GetCullingMask() & ~(1u << 2);

    GUIElement* result = nullptr;
    float topZ = 0.0f;
    for (int instanceID : s_Registry->GetElements())
    {
        GUIElement* element = ResolveElement(instanceID);
        if (element == nullptr || (LayerMaskOf(*element) & mask) == 0 || !element->HitTest(p, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // With equal z the first one found stays, which is the lowest instance ID because the set
        // iterates in ascending order.
        if (result == nullptr || z > topZ)
        {
            result = element;
            topZ = z;
        }
    }
    return result;
}

KESTO_IMPLEMENT_OBJECT_CLASS(GUILayer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(GUILayer, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass)
