#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"

// The transform of a component's game object; null when it has none.
inline Transform* ComponentTransform(Kesto::Component& component)
{
    Kesto::GameObject* go = component.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
}
