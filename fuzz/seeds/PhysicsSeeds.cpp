#include "fuzz/seeds/PhysicsSeeds.h"

#include <cmath>
#include <cstring>
#include <string>
#include "fuzz/seeds/SeedWriting.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"

namespace
{
// The floats at the end of an object's stored data overwritten.
void SetStoredTail(TestSerializedFile& file, size_t object, size_t fromEnd, const std::vector<float>& values)
{
    std::vector<uint8_t>& data = file.objects[object].data;
    memcpy(&data[data.size() - fromEnd], values.data(), values.size() * sizeof(float));
}

// A static floor with a material, a falling box with a body, a collider and a constant force,
// a sphere, a capsule lying along X and a ray hanging from a body.
TestSerializedFile PhysicsSceneFile(const char* path)
{
    PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::CreateByClassID(PhysicMaterial::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    material->Reset();
    material->AwakeAfterLoad(0);
    Kesto::GameObject& floor = CreateGameObjectWithComponents("Floor", "Transform", "BoxCollider", nullptr);
    TransformOf(floor).SetPosition(Vector3f(0, -0.5f, 0));
    ComponentOf<BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
    ComponentOf<BoxCollider>(floor).SetMaterial(PPtr<PhysicMaterial>(material));
    Kesto::GameObject& box = CreateGameObjectWithComponents("Box", "Transform", "Rigidbody", "BoxCollider", "ConstantForce", nullptr);
    TransformOf(box).SetPosition(Vector3f(0, 0.55f, 0));
    ComponentOf<ConstantForce>(box).SetForce(Vector3f(0, 5, 0));
    ComponentOf<ConstantForce>(box).SetRelativeTorque(Vector3f(1, 0, 0));
    Kesto::GameObject& sphere = CreateGameObjectWithComponents("Sphere", "Transform", "SphereCollider", nullptr);
    TransformOf(sphere).SetPosition(Vector3f(2, 1, 0));
    Kesto::GameObject& capsule = CreateGameObjectWithComponents("Capsule", "Transform", "CapsuleCollider", nullptr);
    TransformOf(capsule).SetPosition(Vector3f(-2, 1, 0));
    ComponentOf<CapsuleCollider>(capsule).SetDirection(0);
    Kesto::GameObject& ray = CreateGameObjectWithComponents("Ray", "Transform", "RaycastCollider", nullptr);
    TransformOf(ray).SetParent(&TransformOf(box));
    ComponentOf<RaycastCollider>(ray).SetLength(2);
    TestSerializedFile file = Store(path, { { material, 1 },
        { &floor, 2 }, { &TransformOf(floor), 3 }, { &ComponentOf<BoxCollider>(floor), 4 },
        { &box, 5 }, { &TransformOf(box), 6 }, { &ComponentOf<Rigidbody>(box), 7 }, { &ComponentOf<BoxCollider>(box), 8 },
        { &ComponentOf<ConstantForce>(box), 9 },
        { &sphere, 10 }, { &TransformOf(sphere), 11 }, { &ComponentOf<SphereCollider>(sphere), 12 },
        { &capsule, 13 }, { &TransformOf(capsule), 14 }, { &ComponentOf<CapsuleCollider>(capsule), 15 },
        { &ray, 16 }, { &TransformOf(ray), 17 }, { &ComponentOf<RaycastCollider>(ray), 18 } });
    for (Kesto::GameObject* root : { &floor, &box, &sphere, &capsule })
        DestroyGameObjectHierarchy(*root);
    DestroySingleObject(material);
    return file;
}

// A box held by a fixed joint, a hinged, a sprung, a character-jointed and a configurable body
// chained to it, and a character controller.
TestSerializedFile JointSceneFile(const char* path)
{
    Kesto::GameObject& held = CreateGameObjectWithComponents("Held", "Transform", "Rigidbody", "BoxCollider", "FixedJoint", nullptr);
    ComponentOf<Kesto::FixedJoint>(held).SetBreakForce(1);
    Kesto::GameObject& door = CreateGameObjectWithComponents("Door", "Transform", "Rigidbody", "HingeJoint", nullptr);
    TransformOf(door).SetPosition(Vector3f(1, 0, 0));
    JointLimits limits;
    limits.min = -400;
    limits.max = 30;
    ComponentOf<Kesto::HingeJoint>(door).SetLimits(limits);
    ComponentOf<Kesto::HingeJoint>(door).SetUseLimits(true);
    ComponentOf<Kesto::HingeJoint>(door).SetConnectedBody(&ComponentOf<Rigidbody>(held));
    Kesto::GameObject& weight = CreateGameObjectWithComponents("Weight", "Transform", "Rigidbody", "SpringJoint", nullptr);
    ComponentOf<Kesto::SpringJoint>(weight).SetConnectedBody(&ComponentOf<Rigidbody>(door));
    Kesto::GameObject& arm = CreateGameObjectWithComponents("Arm", "Transform", "Rigidbody", "CharacterJoint", nullptr);
    ComponentOf<Kesto::CharacterJoint>(arm).Reset();
    Kesto::GameObject& slider = CreateGameObjectWithComponents("Slider", "Transform", "Rigidbody", "ConfigurableJoint", nullptr);
    ComponentOf<Kesto::ConfigurableJoint>(slider).Reset();
    ComponentOf<Kesto::ConfigurableJoint>(slider).SetMotion(0, 1);
    Kesto::GameObject& walker = CreateGameObjectWithComponents("Walker", "Transform", "CharacterController", nullptr);
    ComponentOf<CharacterController>(walker).Reset();
    TestSerializedFile file = Store(path, { { &held, 1 }, { &TransformOf(held), 2 }, { &ComponentOf<Rigidbody>(held), 3 },
        { &ComponentOf<BoxCollider>(held), 4 }, { &ComponentOf<Kesto::FixedJoint>(held), 5 },
        { &door, 6 }, { &TransformOf(door), 7 }, { &ComponentOf<Rigidbody>(door), 8 }, { &ComponentOf<Kesto::HingeJoint>(door), 9 },
        { &weight, 10 }, { &TransformOf(weight), 11 }, { &ComponentOf<Rigidbody>(weight), 12 },
        { &ComponentOf<Kesto::SpringJoint>(weight), 13 },
        { &arm, 14 }, { &TransformOf(arm), 15 }, { &ComponentOf<Rigidbody>(arm), 16 }, { &ComponentOf<Kesto::CharacterJoint>(arm), 17 },
        { &slider, 18 }, { &TransformOf(slider), 19 }, { &ComponentOf<Rigidbody>(slider), 20 },
        { &ComponentOf<Kesto::ConfigurableJoint>(slider), 21 },
        { &walker, 22 }, { &TransformOf(walker), 23 }, { &ComponentOf<CharacterController>(walker), 24 } });
    for (Kesto::GameObject* root : { &held, &door, &weight, &arm, &slider, &walker })
        DestroyGameObjectHierarchy(*root);
    return file;
}
}

void JointSeeds()
{
    const char* target = "SerializedFileFuzzer";
    const TestSerializedFile scene = JointSceneFile("seed.assets");
    const std::vector<uint8_t> good = BuildTestSerializedFile(scene);
    Put(target, "joint-scene", good);
    Put(target, "joint-scene-cut", Cut(good, good.size() * 2 / 3));
    Put(target, "joint-scene-damaged", Damage(good, 90, 0x7F));
    // The transfer target: the selector's high bit picks the joints and the controller.
    const char* transfer = "PhysicsTransferFuzzer";
    const struct { const char* name; size_t object; uint8_t selector; } stored[] = {
        { "hinge-joint", 8, 0x80 }, { "fixed-joint", 4, 0x81 }, { "spring-joint", 12, 0x82 }, { "character-joint", 16, 0x83 },
        { "configurable-joint", 20, 0x84 }, { "character-controller", 23, 0x85 } };
    const float nan = std::nanf(""), inf = INFINITY;
    for (const auto& entry : stored)
    {
        const std::vector<uint8_t> bytes = WithLead(entry.selector, scene.objects[entry.object].data);
        Put(transfer, entry.name, bytes);
        std::vector<uint8_t> bad = bytes;
        const float values[2] = { nan, -inf };
        memcpy(&bad[bad.size() - 8], values, 8);
        Put(transfer, std::string(entry.name) + "-non-finite", bad);
        Put(transfer, std::string(entry.name) + "-cut", Cut(bytes, bytes.size() / 2));
    }
}

void PhysicsSeeds()
{
    const char* target = "SerializedFileFuzzer";
    const TestSerializedFile scene = PhysicsSceneFile("seed.assets");
    const std::vector<uint8_t> good = BuildTestSerializedFile(scene);
    Put(target, "physics-scene", good);
    Put(target, "physics-scene-cut", Cut(good, good.size() * 3 / 4));
    Put(target, "physics-scene-damaged", Damage(good, 60, 0x7F));
    const float nan = std::nanf(""), inf = INFINITY;
    TestSerializedFile variant = scene;
    SetStoredTail(variant, 3, 24, { nan, 1, 1, 0, inf, 0 });  // the floor's size and centre
    SetStoredTail(variant, 8, 48, { inf, 0, 0, 0, nan, 0, 0, 0, 0, 0, 0, -inf });  // the constant force
    SetStoredTail(variant, 17, 4, { nan });  // the ray's length
    Put(target, "physics-scene-non-finite", BuildTestSerializedFile(variant));
    variant = scene;
    SetStoredTail(variant, 14, 12, { -1e30f, 7, 0 });  // a capsule centre far away, beyond the world
    SetStoredTail(variant, 17, 4, { -3e38f });
    Put(target, "physics-scene-huge", BuildTestSerializedFile(variant));

    // The transfer target: a selector byte, then one object's stored data.
    const char* transfer = "PhysicsTransferFuzzer";
    const struct { const char* name; size_t object; uint8_t selector; } stored[] = {
        { "raycast-collider", 17, 6 }, { "constant-force", 8, 7 } };
    for (const auto& entry : stored)
    {
        const std::vector<uint8_t>& data = scene.objects[entry.object].data;
        std::vector<uint8_t> bytes = WithLead(entry.selector, data);
        Put(transfer, entry.name, bytes);
        std::vector<uint8_t> bad = bytes;
        const float values[2] = { nan, -inf };
        memcpy(&bad[bad.size() - 8], values, 8);
        Put(transfer, std::string(entry.name) + "-non-finite", bad);
        Put(transfer, std::string(entry.name) + "-cut", Cut(bytes, bytes.size() - 5));
    }
}
