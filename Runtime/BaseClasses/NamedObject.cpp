#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

NamedObject::~NamedObject() {}

void NamedObject::SetName(const char* name)
{
    if (m_Name.Equals(name))
        return;
    m_Name.Assign(name, GetMemoryLabel());
}

KESTO_IMPLEMENT_OBJECT_CLASS(NamedObject)
KESTO_IMPLEMENT_CLASS_REGISTRATION(NamedObject, nullptr, nullptr, nullptr)
