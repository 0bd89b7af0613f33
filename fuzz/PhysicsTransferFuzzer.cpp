// max_len: 4096
// The stored data of a physics manager, a physic material, a box, sphere, capsule or raycast
// collider, a rigid body or a constant force (the first byte picks which; with its high bit set,
// one of the joints, a character controller, a mesh collider or a wheel collider) read into a live object with the physics kit up,
// awoken and written back. Sizes, poses and counts from the bytes may be anything.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
    const int kClasses[8] = { PhysicsManager::GetClassIDStatic(), PhysicMaterial::GetClassIDStatic(),
        BoxCollider::GetClassIDStatic(), SphereCollider::GetClassIDStatic(), CapsuleCollider::GetClassIDStatic(),
        Rigidbody::GetClassIDStatic(), RaycastCollider::GetClassIDStatic(), ConstantForce::GetClassIDStatic() };
    const int kJointClasses[8] = { Kesto::HingeJoint::GetClassIDStatic(), Kesto::FixedJoint::GetClassIDStatic(),
        Kesto::SpringJoint::GetClassIDStatic(), Kesto::CharacterJoint::GetClassIDStatic(),
        Kesto::ConfigurableJoint::GetClassIDStatic(), CharacterController::GetClassIDStatic(), MeshCollider::GetClassIDStatic(),
        WheelCollider::GetClassIDStatic() };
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
    const int classID = (data[0] & 0x80) ? kJointClasses[(data[0] & 0x7f) % 8] : kClasses[data[0] % 8];
    Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    ReadAwakeAndWriteBack(*object, data + 1, size - 1, [](Object& read) {
        if (PhysicsManager* manager = dynamic_cast<PhysicsManager*>(&read))
        {
            manager->ApplyLayerCollisionMatrix();
            manager->GetIgnoreLayerCollision(31, 0);
        }
    });
    DestroySingleObject(object);
    return 0;
}
