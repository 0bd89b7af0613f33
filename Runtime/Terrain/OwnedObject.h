#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// An object that a terrain part makes and destroys, and that the engine may destroy before it
// (the object teardown at shutdown): kept with its instance ID, so that a destroyed object is
// never reached through the stale pointer.
template<class T>
class OwnedObject
{
public:
    // Null once the object is gone. An object without an instance ID yet is only ours.
    T* Get() const
    {
        if (m_Object == nullptr)
            return nullptr;
        if (m_InstanceID == 0)
            return m_Object->GetInstanceID() == 0 ? m_Object : nullptr;
        return Object::FindByInstanceID(m_InstanceID) == m_Object ? m_Object : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Set(T* object)
    {
        m_Object = object;
        m_InstanceID = object != nullptr ? object->GetInstanceID() : 0;
    }
    // After the object got its instance ID.
    void Refresh() { m_InstanceID = m_Object != nullptr ? m_Object->GetInstanceID() : 0; }

    // Destroys the object when it still lives, then forgets it.
    void Destroy()
    {
        if (T* object = Get())
        {
            if (object->GetInstanceID() != 0)
                DestroySingleObject(object);
            else
                DeleteObjectNoUnregister(object);
        }
        m_Object = nullptr;
        m_InstanceID = 0;
    }

private:
    T* m_Object = nullptr;
    int32_t m_InstanceID = 0;
};
