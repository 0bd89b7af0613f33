/*
 * Asks the registry to add or remove a GUI element by instance ID, doing nothing without a
 * registry, and hit-tests its screen rectangle.
 */
#include "Runtime/Camera/GUIElement.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/GUILayer.h"

void GUIElement::AddToManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->RequestChange(true, GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->RequestChange(false, GetInstanceID());
}

// The far edges are excluded, so a point on the border between two adjoining elements hits one.
bool GUIElement::HitTest(const Vector2f& p, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

KESTO_IMPLEMENT_OBJECT_CLASS(GUIElement)
KESTO_IMPLEMENT_CLASS_REGISTRATION(GUIElement, nullptr, nullptr, nullptr)
