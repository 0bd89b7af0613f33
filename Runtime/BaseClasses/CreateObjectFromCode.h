#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// A new engine object of class T made by code: allocated with the label, given a run-time
// instance ID, reset to its defaults and awoken with the mode (4: created from code). Null when
// the class is not registered.
template<class T>
T* CreateObjectFromCode(int awakeMode = 4, MemoryLabel label = kMemBaseObject)
{
    Object* created = Object::CreateByClassID(T::GetClassIDStatic(), 0, label, kRegisterNow);
    if (created == nullptr)
        return nullptr;
    if (!created->IsDerivedFrom(T::GetClassIDStatic()))
    {
        DestroySingleObject(created);
        return nullptr;
    }
    created->Reset();
    created->AwakeAfterLoad(awakeMode);
    return static_cast<T*>(created);
}
