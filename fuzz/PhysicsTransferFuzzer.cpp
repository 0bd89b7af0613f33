// links: KestoShell
// sources: fuzz/FuzzSupport.cpp
// max_len: 4096
// The stored data of a physics manager, a physic material, a box, sphere or capsule collider or
// a rigid body (the first byte picks which) read into a live object with the physics kit up,
// awoken and written back. Sizes, poses and counts from the bytes may be anything.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    const int kClasses[6] = { PhysicsManager::GetClassIDStatic(), PhysicMaterial::GetClassIDStatic(),
        BoxCollider::GetClassIDStatic(), SphereCollider::GetClassIDStatic(), CapsuleCollider::GetClassIDStatic(),
        Rigidbody::GetClassIDStatic() };
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallPhysicsClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Object* object = Object::CreateByClassID(kClasses[data[0] % 6], 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object->VirtualTransferRead(transfer);
    object->AwakeAfterLoad(1);
    if (PhysicsManager* manager = dynamic_cast<PhysicsManager*>(object))
    {
        manager->ApplyLayerCollisionMatrix();
        manager->GetIgnoreLayerCollision(31, 0);
    }
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    object->VirtualTransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    DestroySingleObject(object);
    return 0;
}
