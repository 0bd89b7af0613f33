#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// The common base of named objects, game objects, components and most assets; adds nothing
// the player uses.
class EditorExtension : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(EditorExtension, Object, 18, false)
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    // Never overridden: callers may treat the answer as the constant false.
    virtual bool IsPrefabParent() const { return false; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

void RegisterClass_Object();
void RegisterClass_EditorExtension();
