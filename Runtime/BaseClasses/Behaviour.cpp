/*
 * Decides when a component joins and leaves its managers. Enabling, awaking and deactivating all
 * end in UpdateEnabledState, which compares the wanted state with m_IsAdded and calls the
 * subclass's add or remove only on a change. Class initialization creates the managers and cleanup
 * destroys them.
 */
#include "Runtime/BaseClasses/Behaviour.h"

#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

// Starts enabled but not added; joining waits for the first update with an active game object.
Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Enabled(1), m_IsAdded(false)
{
}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled)
{
    if (GetEnabled() == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    Kesto::GameObject* gameObject = GetGameObjectPtr();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    bool should = active && GetEnabled();
    if (should == m_IsAdded)
        return;
    // The flag changes first so a re-entrant call sees the new state.
    m_IsAdded = should;
    if (should)
        AddToManager();
    else
        RemoveFromManager();
}

void Behaviour::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    Kesto::GameObject* gameObject = GetGameObjectPtr();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // Leaves m_Enabled alone, so a later awake can add it again.
    UpdateEnabledState(false);
}

namespace
{
void InitializeBehaviourClass()
{
    CreateBehaviourManagers();
}

void CleanupBehaviourClass()
{
    DestroyBehaviourManagers();
}
} // namespace

KESTO_IMPLEMENT_OBJECT_CLASS(Behaviour)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Behaviour, &InitializeBehaviourClass, nullptr, &CleanupBehaviourClass)
