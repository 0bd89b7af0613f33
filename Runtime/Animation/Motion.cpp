/*
 * Keeps a list of dependent objects for a motion asset, passes messages on to them and empties the
 * list when the motion is destroyed.
 */
#include "Runtime/Animation/Motion.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"

Motion::Motion(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Dependents(this, kMemDynamicArray)
{
}

Motion::~Motion()
{
    m_Dependents.Clear();
}

void Motion::NotifyObjectUsers(const MessageIdentifier& message)
{
    m_Dependents.NotifyAll(message);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Motion)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Motion, nullptr, nullptr, nullptr)
