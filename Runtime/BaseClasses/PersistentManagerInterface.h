#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/LocalSerializedObjectIdentifier.h"

class Object;

// What the object model asks of the persistent manager (the serialized-file layer). The layer
// fills the slot when it is created; while the slot is empty nothing is loadable: loads give
// null, conversions give null references and making objects non-persistent does nothing.
class PersistentManagerInterface
{
public:
    virtual ~PersistentManagerInterface() {}
    // The live object for the id, loading it from its file when needed; null when it cannot be had.
    virtual Object* LoadObject(int32_t instanceID) = 0;
    // The same for callers off the main thread.
    virtual Object* ReadObjectThreaded(int32_t instanceID) = 0;
    virtual bool IsObjectAvailable(int32_t instanceID) = 0;
    // Detaches an object from its file before it is deleted (mode 1 also marks it destroyed there).
    virtual void MakeObjectNonPersistent(int32_t instanceID, int mode) = 0;
    virtual void InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& identifier) = 0;
    virtual void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID) = 0;
};

PersistentManagerInterface* GetPersistentManagerInterface();
void SetPersistentManagerInterface(PersistentManagerInterface* manager);
