#pragma once

// The abstract asset that animator state machines play: keeps the objects that depend on it.
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Misc/ObjectDependentList.h"

class MessageIdentifier;

class Motion : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(Motion, NamedObject, 207, true)
public:
    Motion(MemoryLabel label, ObjectCreationMode mode);
    ~Motion() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    // Sends the message to every dependent object.
    void NotifyObjectUsers(const MessageIdentifier& message);
    ObjectDependentList& GetDependents() { return m_Dependents; }

private:
    ObjectDependentList m_Dependents;
};

void RegisterClass_Motion();
