/*
 * Connects flare components to the FlareManager. A LensFlare gets a handle in AddToManager, and
 * from then on UpdateFlare pushes its whole state whenever a setter, a load or a transform change
 * calls it. A FlareLayer instead registers the camera on its own game object.
 */
#include "Runtime/Camera/LensFlare.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"

LensFlare::LensFlare(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Color(1, 1, 1, 0), m_Brightness(1.0f), m_IgnoreLayers(6), m_Handle(-1), m_Directional(false)
{
}

void LensFlare::Reset()
{
    // The handle isn't reset: it records the registration with the manager, not a user setting.
    Super::Reset();
    m_Color = ColorRGBA(1, 1, 1, 0);
    m_Brightness = 1.0f;
    m_IgnoreLayers = BitField(6);
    m_Directional = false;
}

void LensFlare::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Skips the push when the lowest mode bit is set.
    if ((mode & 1) == 0)
        UpdateFlare();
}

void LensFlare::AddToManager()
{
    m_Handle = FlareManager::Get().AddFlare();
    // The new handle has no data from this component yet, so the current state is sent at once.
    UpdateFlare();
}

void LensFlare::RemoveFromManager()
{
    FlareManager::Get().DeleteFlare(m_Handle);
    // Marks the component as unregistered, so later setter calls change just the members.
    m_Handle = -1;
}

void LensFlare::UpdateFlare()
{
    // Lets setters and loading run before registration; AddToManager sends the values later.
    if (m_Handle == -1)
        return;
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    if (transform == nullptr)
        return;
    // A directional flare passes its world forward axis in place of a position; the flag sent
    // along tells the manager which one it gets.
    const Vector3f position = m_Directional ? transform->TransformDirection(Vector3f(0, 0, 1)) : transform->GetPosition();
    Flare* flare = m_Flare.Get();
    // Without a flare asset the ID is 0; the entry is still updated.
    FlareManager::Get().UpdateFlare(m_Handle, flare != nullptr ? flare->GetInstanceID() : 0, position, m_Directional, m_Brightness,
        m_Color, go->GetLayerMask(), m_IgnoreLayers.m_Bits);
}

void LensFlare::SetBrightness(float brightness)
{
    m_Brightness = brightness;
    UpdateFlare();
}

void LensFlare::SetColor(const ColorRGBA& color)
{
    m_Color = color;
    UpdateFlare();
}

void LensFlare::SetFlare(PPtr<Flare> flare)
{
    m_Flare = flare;
    UpdateFlare();
}

void LensFlare::OnTransformChanged(MessageData&)
{
    UpdateFlare();
}

void LensFlare::InitializeClass()
{
    // Without this registration a moving object would leave its flare at the old position.
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &MemberMessageCallback<LensFlare, &LensFlare::OnTransformChanged>, 0);
}

namespace
{
    Camera* CameraOf(Kesto::Component& component)
    {
        Kesto::GameObject* go = component.GetGameObjectPtr();
        // Null without a game object or without a component of exactly the Camera class; both
        // callers then do nothing.
        return go != nullptr ? static_cast<Camera*>(go->QueryComponentExactClass(Camera::GetClassIDStatic())) : nullptr;
    }
}

void FlareLayer::AddToManager()
{
    if (Camera* camera = CameraOf(*this))
        FlareManager::Get().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = CameraOf(*this))
        FlareManager::Get().RemoveCamera(*camera);
}

KESTO_IMPLEMENT_OBJECT_CLASS(LensFlare)
KESTO_IMPLEMENT_CLASS_REGISTRATION(LensFlare, &LensFlare::InitializeClass, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(FlareLayer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(FlareLayer, nullptr, nullptr, nullptr)
