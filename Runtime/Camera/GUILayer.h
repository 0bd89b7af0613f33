#pragma once

#include <set>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class GUIElement;

// The enabled GUI elements of the process by instance ID, with the additions and removals
// requested since the last drawing; they apply, in order, before the next drawing.
class GUIElementRegistry
{
public:
    void RequestChange(bool add, int instanceID) { m_Pending.push_back({ add, instanceID }); }
    void ApplyPendingChanges();
    const std::set<int>& GetElements() const { return m_Elements; }

private:
    struct Change
    {
        bool add;
        int instanceID;
    };
    std::set<int> m_Elements;
    dynamic_array<Change> m_Pending;
};

// Null before the GUI layer class is initialised and after its clean-up.
GUIElementRegistry* GetGUIElementRegistry();

// Marks a camera that draws the GUI elements and answers which one lies under a screen point.
class GUILayer : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(GUILayer, Behaviour, 92, false)
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

    void AddToManager() override {}
    void RemoveFromManager() override {}

    void RenderGUILayer();
    GUIElement* HitTest(const Vector2f& screenPoint);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    static void InitializeClass();
    static void CleanupClass();

private:
    Camera* GetCamera();
};

void RegisterClass_GUILayer();
