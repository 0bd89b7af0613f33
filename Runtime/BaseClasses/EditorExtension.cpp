/*
 * Registers the root Object class under ID 0 and EditorExtension, both without any optional
 * callbacks.
 */
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

KESTO_IMPLEMENT_OBJECT_CLASS(EditorExtension)
KESTO_IMPLEMENT_CLASS_REGISTRATION(EditorExtension, nullptr, nullptr, nullptr)

void RegisterClass_Object()
{
    RegisterClassCallbacks(0, &Object::RegisterClassStatic, nullptr, nullptr, nullptr);
}
