#include "Runtime/Camera/Halo.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/HaloManager.h"

Halo::Halo(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Color(128, 128, 128, 255), m_Size(5.0f), m_Handle(0)
{
}

void Halo::Reset()
{
    Super::Reset();
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    GetHaloMaterial();
    if ((mode & 1) == 0)
        UpdateHalo();
}

void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManagerPtr();
    if (manager == nullptr)
        return;
    m_Handle = manager->AddHalo();
    UpdateHalo();
}

void Halo::RemoveFromManager()
{
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->DeleteHalo(m_Handle);
    m_Handle = 0;
}

void Halo::UpdateHalo()
{
    if (m_Handle == 0)
        return;
    HaloManager* manager = GetHaloManagerPtr();
    Kesto::GameObject* go = GetGameObjectPtr();
    if (manager == nullptr || go == nullptr)
        return;
    Transform* transform = QueryTransform(*go);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
    manager->UpdateHalo(m_Handle, position, m_Color, m_Size, int(go->GetLayerMask()));
}

void Halo::OnTransformChanged(MessageData&)
{
    UpdateHalo();
}

void Halo::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &MemberMessageCallback<Halo, &Halo::OnTransformChanged>, 0);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Halo)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Halo, &Halo::InitializeClass, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(HaloLayer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(HaloLayer, nullptr, nullptr, nullptr)
