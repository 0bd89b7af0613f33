#include "Runtime/Serialize/CollectPPtrs.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

int32_t IDCollectorFunctor::MapInstanceID(int32_t instanceID, int metaFlags)
{
    if ((metaFlags & kStrongPPtrMetaFlag) == 0)
        return instanceID;
    Object* object = Object::FindByInstanceID(instanceID);
    if (object == nullptr)
        return instanceID;
    if (!m_IDs.insert(instanceID).second)
        return instanceID;

    RemapTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(this);
    object->VirtualTransferRemap(transfer);
    return instanceID;
}

void CollectPPtrs(Object& object, std::set<int32_t>& ids)
{
    IDCollectorFunctor functor(ids);
    functor.MapInstanceID(object.GetInstanceID(), kStrongPPtrMetaFlag);
}
