#pragma once

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

// A screen-space element (text or texture) drawn by the GUI layers on top of what a camera
// rendered. Enabled elements are listed in the GUI element registry.
class GUIElement : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(GUIElement, Behaviour, 133, true)
public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;

    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // Left and bottom edges are inside, right and top edges outside.
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

void RegisterClass_GUIElement();
