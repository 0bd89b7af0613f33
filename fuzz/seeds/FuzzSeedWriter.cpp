// Writes the seed corpora of the fuzz targets with the engine's own writers: a few valid inputs
// per target and a few cut or damaged ones. Usage: FuzzSeedWriter <corpus folder>
// (the script-field target writes its own seeds, see tools/fuzz --seeds).
#include "fuzz/seeds/LightingSeeds.h"
#include "Runtime/Camera/LightingClasses.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include "fuzz/FuzzSupport.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "fuzz/seeds/AnimationSeeds.h"
#include "fuzz/seeds/AnimatorControllerSeeds.h"
#include "fuzz/seeds/AnimatorSeeds.h"
#include "fuzz/seeds/AvatarSeeds.h"
#include "fuzz/seeds/OcclusionSeeds.h"
#include "fuzz/seeds/MeshSeeds.h"
#include "Platform/PhysicsKit/Cooking.h"
#include "Runtime/Filters/Mesh/MemoryStream.h"
#include "fuzz/seeds/RendererSeeds.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "fuzz/seeds/ProceduralPackageSeeds.h"
#include "fuzz/seeds/ProceduralMaterialSeeds.h"
#include "Runtime/Shaders/Substance/SubstanceInstall.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/Handshake.h"
#include "Platform/NetworkKit/NatPunchthrough.h"
#include "Platform/NetworkKit/NatTypeDetection.h"
#include "Platform/NetworkKit/TableClient.h"
#include "fuzz/seeds/NavMeshSeeds.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Platform/Shell/PropertyList.h"
#include "Runtime/Network/StatePacker.h"
#include "Platform/Shell/UserDefaults.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/LegacyParticlesInstall.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
std::string s_Root;

void Put(const char* target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string folder = s_Root + "/" + target;
    mkdir(folder.c_str(), 0755);
    WriteTestBytesToFile(folder + "/" + name, bytes);
}

void PutText(const char* target, const std::string& name, const std::string& text)
{
    Put(target, name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t size)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
}

// Every few bytes after the header overwritten: counts, sizes and links go wild.
std::vector<uint8_t> Damage(std::vector<uint8_t> bytes, size_t from, uint8_t value)
{
    for (size_t i = from; i < bytes.size(); i += 29)
        bytes[i] = value;
    return bytes;
}

std::vector<uint8_t> WithLead(uint8_t lead, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out(1, lead);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// Writes live objects into a serialized file description and lets them go.
TestSerializedFile Store(const char* path, const std::vector<TestObjectToWrite>& objects)
{
    TestSerializedFile file = MakeTestSerializedFileFromObjects(GetPersistentManager(), path, objects);
    GetPersistentManager().RemoveObjectsFromPath(path);
    return file;
}

Transform& TransformOf(Kesto::GameObject& go)
{
    return *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
}

// A root with two children, one with a child of its own.
TestSerializedFile HierarchyFile(const char* path)
{
    Kesto::GameObject& root = CreateGameObjectWithComponents("Root", "Transform", nullptr);
    Kesto::GameObject& a = CreateGameObjectWithComponents("A", "Transform", nullptr);
    Kesto::GameObject& b = CreateGameObjectWithComponents("B", "Transform", nullptr);
    Kesto::GameObject& c = CreateGameObjectWithComponents("C", "Transform", nullptr);
    TransformOf(a).SetParent(&TransformOf(root));
    TransformOf(b).SetParent(&TransformOf(root));
    TransformOf(c).SetParent(&TransformOf(a));
    TransformOf(c).SetLocalPosition(Vector3f(1, 2, 3));
    TestSerializedFile file = Store(path, { { &root, 1 }, { &TransformOf(root), 2 }, { &a, 3 }, { &TransformOf(a), 4 },
        { &b, 5 }, { &TransformOf(b), 6 }, { &c, 7 }, { &TransformOf(c), 8 } });
    DestroyGameObjectHierarchy(root);
    return file;
}

// The stored parent of transform k (of a file written by HierarchyFile) made to name local ID p:
// the link is the last field of a transform's data.
void SetStoredParent(TestSerializedFile& file, size_t object, int32_t pathID)
{
    std::vector<uint8_t>& data = file.objects[object].data;
    memcpy(&data[data.size() - 4], &pathID, 4);
}

void SerializedFileSeeds()
{
    const char* target = "SerializedFileFuzzer";
    TestSerializedFile hierarchy = HierarchyFile("seed.assets");
    const std::vector<uint8_t> good = BuildTestSerializedFile(hierarchy);
    Put(target, "hierarchy", good);
    Put(target, "hierarchy-cut-19", Cut(good, 19));
    Put(target, "hierarchy-cut-half", Cut(good, good.size() / 2));
    Put(target, "hierarchy-damaged", Damage(good, 24, 0xFF));
    Put(target, "hierarchy-damaged-counts", Damage(good, 40, 0x7F));

    TestSerializedFile variant = hierarchy;
    variant.bigEndian = true;
    Put(target, "hierarchy-big-endian", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.longIDFlag = 1;
    Put(target, "hierarchy-long-ids", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.typeTreeFlag = 1;
    Put(target, "hierarchy-type-tree-flag", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.objects[3].byteSize = 0x7FFFFFF0;
    Put(target, "object-beyond-the-file", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.objectCount = 0x7FFFFFFF;
    Put(target, "huge-object-count", BuildTestSerializedFile(variant));
    variant = hierarchy;
    variant.version = 8;
    Put(target, "version-8", BuildTestSerializedFile(variant));

    // Stored hierarchy loops: two transforms each other's parent, a transform its own parent,
    // a child list naming the parent.
    variant = hierarchy;
    SetStoredParent(variant, 1, 4); // the root's parent is A, whose parent is the root
    Put(target, "transform-parent-loop", BuildTestSerializedFile(variant));
    variant = hierarchy;
    SetStoredParent(variant, 3, 4);
    Put(target, "transform-own-parent", BuildTestSerializedFile(variant));

    // The root's transform entry (a game object's entries follow its count: class ID, file ID,
    // path ID) flipped to name nothing, another object's transform, a game object, or null.
    for (const auto& [name, pathID] : { std::make_pair("component-entry-flipped", 2 ^ (1 << 20)), std::make_pair("component-entry-foreign", 4),
             std::make_pair("component-entry-not-a-component", 3), std::make_pair("component-entry-null", 0) })
    {
        variant = hierarchy;
        memcpy(&variant.objects[0].data[4 + 8], &pathID, 4);
        Put(target, name, BuildTestSerializedFile(variant));
    }

    // Time settings that would keep the fixed-step loop running.
    const float nan = std::nanf("");
    const float cases[][3] = { { 0.02f, 0.33f, 1.0f }, { 0.0f, 0.33f, 1.0f }, { -1.0f, 0.33f, 1.0f }, { nan, nan, 1.0f },
        { 0.0001f, 1e30f, 1e30f }, { 0.02f, 0.33f, nan } };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
        TestSerializedFile file = Store("seed.assets", { { time, 1 } });
        DestroySingleObject(time);
        std::vector<uint8_t>& data = file.objects[0].data;
        memcpy(&data[data.size() - 12], cases[i], 12);
        Put(target, "time-manager-" + std::to_string(i), BuildTestSerializedFile(file));
    }

    // One default object of every class that can be made: each class's transfer.
    dynamic_array<int> classes(kMemTempAlloc);
    Object::FindAllDerivedClasses(0, &classes, true);
    TestSerializedFile all;
    for (int classID : classes)
    {
        if (classID == 114 || classID == 115)
            continue; // scripts need their runtime (the script-field target)
        Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow);
        if (object == nullptr)
            continue;
        TestSerializedFile file = Store("seed.assets", { { object, 1 } });
        DestroySingleObject(object);
        TestSerializedObject entry = file.objects[0];
        entry.localID = int64_t(all.objects.size()) + 1;
        all.objects.push_back(entry);
        Put(target, "class-" + std::to_string(classID), BuildTestSerializedFile(file));
    }
    Put(target, "every-class", BuildTestSerializedFile(all));
}

// The floats at the end of an object's stored data overwritten.
void SetStoredTail(TestSerializedFile& file, size_t object, size_t fromEnd, const std::vector<float>& values)
{
    std::vector<uint8_t>& data = file.objects[object].data;
    memcpy(&data[data.size() - fromEnd], values.data(), values.size() * sizeof(float));
}

template<class T>
T& ComponentOf(Kesto::GameObject& go)
{
    return *static_cast<T*>(go.QueryComponentDerivedFrom(T::GetClassIDStatic()));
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

// Player settings as "mainData" holds them first: a plain name, one a folder cannot hold, and
// the settings cut short.
void StoredProductNameSeeds()
{
    const char* target = "StoredProductNameFuzzer";
    for (const char* name : { "Kesto Game Sample", "../evil/\x01name" })
    {
        PlayerSettings* settings = static_cast<PlayerSettings*>(Object::CreateByClassID(PlayerSettings::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        settings->productName = name;
        TestSerializedFile file = Store("mainData", { { settings, 1 } });
        DestroySingleObject(settings);
        Put(target, name[0] == '.' ? "unsafe-name" : "plain-name", BuildTestSerializedFile(file));
        if (name[0] != '.')
        {
            file.objects[0].data.resize(30);
            Put(target, "settings-cut-short", BuildTestSerializedFile(file));
        }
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

// The navigation transfer target: a selector byte, then a mesh asset's or the layers' stored data.
std::vector<uint8_t> StoredData(Object& object)
{
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(written.begin(), written.end());
}

// The terrain target: a selector byte (modulo 3: terrain data, terrain collider, wind zone), then the stored data.
void TerrainSeeds()
{
    const char* target = "TerrainDataFuzzer";
    TerrainData* terrain = static_cast<TerrainData*>(Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
    terrain->Reset();
    terrain->GetHeightmap().SetResolution(0);
    terrain->GetHeightmap().SetSize(Vector3f(32, 10, 32));
    std::vector<float> heights(33 * 33);
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = float((i * 37) % 101) / 100.0f;
    terrain->GetHeightmap().SetHeights(0, 0, 33, 33, heights.data(), false);
    terrain->GetSplatDatabase().SetAlphamapResolution(16);
    terrain->GetSplatDatabase().SetBaseMapResolution(16);
    dynamic_array<SplatPrototype> splats;
    splats.push_back(SplatPrototype());
    splats.push_back(SplatPrototype());
    splats[1].tileSize = Vector2f(0, 0);
    terrain->GetSplatDatabase().SetSplatPrototypes(splats);
    TreeInstance tree;
    tree.index = 5;
    terrain->GetTreeDatabase().GetInstances().push_back(tree);
    terrain->GetTreeDatabase().GetTreePrototypes().push_back(TreePrototype());
    terrain->GetDetailDatabase().GetDetailPrototypes().push_back(DetailPrototype());
    const std::vector<uint8_t> stored = StoredData(*terrain);
    Put(target, "terrain", WithLead(0, stored));
    Put(target, "terrain-cut", WithLead(0, Cut(stored, stored.size() / 2)));
    Put(target, "terrain-damaged", WithLead(0, Damage(stored, stored.size() - 200, 0x7F)));
    // The heightmap's last fields: width, height, levels and the scale, set out of step.
    std::vector<uint8_t> grid = stored;
    const int32_t bad[3] = { 65, 33, 7 };
    memcpy(&grid[grid.size() - 24], bad, sizeof(bad));
    Put(target, "terrain-wrong-grid", WithLead(0, grid));
    std::vector<uint8_t> scale = stored;
    const float values[3] = { std::nanf(""), INFINITY, 0 };
    memcpy(&scale[scale.size() - 12], values, sizeof(values));
    Put(target, "terrain-non-finite-scale", WithLead(0, scale));

    Kesto::GameObject& go = CreateGameObjectWithComponents("Terrain", "Transform", "TerrainCollider", nullptr);
    TerrainCollider* collider = static_cast<TerrainCollider*>(go.QueryComponentExactClass(TerrainCollider::GetClassIDStatic()));
    collider->SetTerrainData(PPtr<TerrainData>(terrain));
    Put(target, "terrain-collider", WithLead(1, StoredData(*collider)));
    DestroyObjectImmediate(&go);
    WindZone* zone = static_cast<WindZone*>(Object::CreateByClassID(WindZone::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    zone->SetMode(3);
    zone->SetRadius(0);
    const std::vector<uint8_t> wind = StoredData(*zone);
    Put(target, "wind-zone-radial", WithLead(2, wind));
    Put(target, "wind-zone-cut", WithLead(2, Cut(wind, wind.size() - 6)));
    DestroySingleObject(zone);
    // The alpha maps are assets of their own.
    for (int i = 0; i < terrain->GetSplatDatabase().GetAlphamapTextureCount(); ++i)
        DestroySingleObject(terrain->GetSplatDatabase().GetAlphamapTexture(i));
    DestroySingleObject(terrain);
}

void NavigationTransferSeeds()
{
    const char* target = "NavigationTransferFuzzer";
    NavMesh* mesh = static_cast<NavMesh*>(Object::CreateByClassID(NavMesh::GetClassIDStatic(), 0, kMemNavigation, kRegisterNow));
    mesh->Reset();
    NavMeshTileWriter tile = GridTile(0, 0, 4, 2, 1.0f, 0.0f, 0.0f, "##.#####");
    const float from[3] = { 1.5f, 0, 0.5f }, to[3] = { 3.5f, 0, 0.5f };
    tile.AddOffMeshLink(from, to, 0.5f, true);
    WriteBlob(mesh->GetMeshData(), { &tile });
    HeightmapData terrain;
    terrain.position = Vector3f(0, 0, 0);
    mesh->GetHeightmaps().push_back(terrain);
    const std::vector<uint8_t> stored = WithLead(0, StoredData(*mesh));
    Put(target, "mesh", stored);
    Put(target, "mesh-cut", Cut(stored, stored.size() * 2 / 3));
    Put(target, "mesh-damaged", Damage(stored, 40, 0xFF));
    DestroySingleObject(mesh);
    NavMeshLayers* layers = static_cast<NavMeshLayers*>(Object::CreateByClassID(NavMeshLayers::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    layers->Reset();
    Put(target, "layers", WithLead(1, StoredData(*layers)));
    DestroySingleObject(layers);
}

// A bundle whose "Assets/Prefab.prefab" is a game object with a transform, a child and a
// component that was never stored (it loads as missing).
// craft, when given, changes the prefab's and the child's stored links before the file is written.
TestSerializedFile BundleFile(const char* path, bool missingComponent, void (*craft)(Transform& prefab, Transform& child) = nullptr)
{
    Kesto::GameObject& prefab = CreateGameObjectWithComponents("Prefab", "Transform", nullptr);
    Kesto::GameObject& child = CreateGameObjectWithComponents("Child", "Transform", nullptr);
    TransformOf(child).SetParent(&TransformOf(prefab));
    if (craft != nullptr)
        craft(TransformOf(prefab), TransformOf(child));
    Object* lost = nullptr;
    if (missingComponent)
    {
        lost = Object::CreateByClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
        Kesto::GameObject::ComponentPair pair;
        pair.classID = Transform::GetClassIDStatic();
        pair.component.SetPointer(static_cast<Kesto::Component*>(lost));
        prefab.GetComponentContainerInternal().push_back(pair);
    }
    Object* text = Object::CreateByClassID(49, 0, kMemBaseObject, kRegisterNow); // a text asset
    AssetBundle* bundle = static_cast<AssetBundle*>(Object::CreateByClassID(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    AssetInfo info;
    info.preloadIndex = 0;
    info.preloadSize = 4;
    info.asset = PPtr<Object>(&prefab);
    bundle->m_PreloadTable.push_back(PPtr<Object>(&prefab));
    bundle->m_PreloadTable.push_back(PPtr<Object>(&TransformOf(prefab)));
    bundle->m_PreloadTable.push_back(PPtr<Object>(&child));
    bundle->m_PreloadTable.push_back(PPtr<Object>(&TransformOf(child)));
    bundle->m_Container.insert(AssetBundle::Container::value_type("assets/prefab.prefab", info));
    AssetInfo textInfo;
    textInfo.asset = PPtr<Object>(text);
    bundle->m_Container.insert(AssetBundle::Container::value_type("assets/notes.txt", textInfo));
    bundle->m_MainAsset = info;
    bundle->m_RuntimeCompatibility = 1;
    TestSerializedFile file = Store(path, { { bundle, 1 }, { &prefab, 2 }, { &TransformOf(prefab), 3 }, { &child, 4 },
        { &TransformOf(child), 5 }, { text, 6 } });
    if (lost != nullptr)
    {
        prefab.GetComponentContainerInternal().pop_back();
        DestroySingleObject(lost);
    }
    if (craft != nullptr)
    {
        // Plain links again, so that the live copies can go.
        TransformOf(prefab).GetParentPtrInternal().SetPointer(nullptr);
        TransformOf(child).GetParentPtrInternal().SetPointer(nullptr);
        TransformOf(prefab).GetChildrenInternal().clear();
        TransformOf(child).GetChildrenInternal().clear();
        TransformOf(child).SetParent(&TransformOf(prefab));
    }
    DestroyGameObjectHierarchy(prefab);
    DestroySingleObject(text);
    DestroySingleObject(bundle);
    return file;
}

void BundleSeeds()
{
    const std::vector<uint8_t> plain = BuildTestSerializedFile(BundleFile("CAB-fuzz", false));
    const std::vector<uint8_t> missing = BuildTestSerializedFile(BundleFile("CAB-fuzz", true));
    Put("AssetBundleFuzzer", "prefab", plain);
    Put("AssetBundleFuzzer", "prefab-missing-component", missing);
    Put("AssetBundleFuzzer", "prefab-cut", Cut(plain, plain.size() * 2 / 3));
    Put("AssetBundleFuzzer", "prefab-damaged", Damage(plain, 30, 0xFF));
    // Stored hierarchy links that loop or disagree, loaded from the bundle.
    struct Shape { const char* name; void (*craft)(Transform& prefab, Transform& child); };
    const Shape shapes[] = {
        { "hierarchy-root-parent-is-its-child", [](Transform& p, Transform& c) { p.GetParentPtrInternal().SetPointer(&c); } },
        { "hierarchy-two-loop", [](Transform& p, Transform& c) {
             p.GetParentPtrInternal().SetPointer(&c);
             c.GetChildrenInternal().push_back(LazyTransformPPtr(&p)); } },
        { "hierarchy-self-parent", [](Transform&, Transform& c) { c.GetParentPtrInternal().SetPointer(&c); } },
        { "hierarchy-self-child", [](Transform&, Transform& c) { c.GetChildrenInternal().push_back(LazyTransformPPtr(&c)); } },
        { "hierarchy-child-listed-twice", [](Transform& p, Transform& c) { p.GetChildrenInternal().push_back(LazyTransformPPtr(&c)); } },
        { "hierarchy-parent-omits-child", [](Transform& p, Transform&) { p.GetChildrenInternal().clear(); } },
    };
    for (const Shape& shape : shapes)
        Put("AssetBundleFuzzer", shape.name, BuildTestSerializedFile(BundleFile("CAB-fuzz", false, shape.craft)));

    WebBundleOptions compressed;
    compressed.compressed = true;
    compressed.lzmaPreset = 0;
    WebBundleOptions unknownSize = compressed;
    unknownSize.unknownLzmaSize = true;
    WebBundleOptions levels;
    levels.levelFileCounts = { 1, 2 };
    const Bytes hierarchy = BuildTestSerializedFile(HierarchyFile("CAB-level"));
    const std::vector<WebBundleFile> files = { { "CAB-fuzz", plain } };
    const std::vector<WebBundleFile> two = { { "CAB-fuzz", missing }, { "CAB-level", hierarchy } };
    const Bytes raw = BuildWebBundle(files);
    const Bytes packed = BuildWebBundle(files, compressed);
    Put("WebStreamFuzzer", "raw", WithLead(0, raw));
    Put("WebStreamFuzzer", "raw-two-levels", WithLead(7, BuildWebBundle(two, levels)));
    Put("WebStreamFuzzer", "lzma", WithLead(1, packed));
    Put("WebStreamFuzzer", "lzma-unknown-size", WithLead(2, BuildWebBundle(two, unknownSize)));
    Put("WebStreamFuzzer", "lzma-cut", WithLead(3, Cut(packed, packed.size() / 2)));
    Put("WebStreamFuzzer", "lzma-damaged", WithLead(4, Damage(packed, 60, 0x00)));
    Put("WebStreamFuzzer", "raw-cut-header", WithLead(5, Cut(raw, 30)));

    Put("BundleFileFuzzer", "raw", raw);
    Put("BundleFileFuzzer", "raw-missing-component", BuildWebBundle({ { "CAB-fuzz", missing } }));
    Put("BundleFileFuzzer", "raw-cut", Cut(raw, raw.size() - 9));
    Put("BundleFileFuzzer", "raw-damaged", Damage(raw, 8, 0xFF));
    Put("BundleFileFuzzer", "lzma", packed);
}

void CacheSeeds()
{
    const EngineString folder((FuzzTempFolder() + "/seed-cache").c_str());
    CreateDirectoryRecursive(folder);
    WriteCachedFolderInfo(folder, { "CAB-level", "CAB-shared" }, 1700000000);
    EngineString folderInfo;
    ReadStringFromFile(&folderInfo, folder + "/__info");
    SetCacheRootOverride(EngineString((FuzzTempFolder() + "/seed-root").c_str()));
    Cache cache;
    cache.Open("Shared", false);
    cache.GetFolder(true);
    cache.WriteInfo(true);
    EngineString cacheInfo;
    ReadStringFromFile(&cacheInfo, cache.GetFolder(false) + "/__info");
    auto both = [](const EngineString& first, const EngineString& second) {
        std::vector<uint8_t> bytes(1, uint8_t(first.size() * 255 / std::max<size_t>(1, first.size() + second.size())));
        bytes.insert(bytes.end(), first.begin(), first.end());
        bytes.insert(bytes.end(), second.begin(), second.end());
        return bytes;
    };
    Put("CacheInfoFuzzer", "both", both(folderInfo, cacheInfo));
    Put("CacheInfoFuzzer", "folder-info-only", both(folderInfo, EngineString()));
    Put("CacheInfoFuzzer", "bad-names", both(EngineString("-1\n0\n3\n../x\n__info\n/abs\n"), cacheInfo));
    Put("CacheInfoFuzzer", "huge-count", both(EngineString("-1\n99\n99999999999\nCAB-level\n"), EngineString("9223372036854775807\n1\n")));
    Put("CacheInfoFuzzer", "cut", both(EngineString(folderInfo.substr(0, folderInfo.size() / 2)), EngineString(cacheInfo.substr(0, 3))));
}

void HTTPSeeds()
{
    const char* target = "HTTPResponseFuzzer";
    PutText(target, "ok", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello");
    PutText(target, "no-length", "HTTP/1.1 200 OK\r\nX-A: 1\r\nX-B:2\r\n\r\nbody until the connection closes");
    PutText(target, "chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n");
    PutText(target, "short-body", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nshort");
    PutText(target, "not-found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    PutText(target, "continue", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok");
    PutText(target, "bad-status", "HTTP/1.1 abc\r\n\r\n");
    PutText(target, "folded-and-empty-headers", "HTTP/1.0 200 OK\r\n: empty\r\nName:\r\n  folded\r\nA: b: c\r\n\r\nx");
    PutText(target, "gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd");
    WebBundleOptions options;
    const Bytes bundle = BuildWebBundle({ { "CAB-fuzz", PatternBytes(200, 1) } }, options);
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bundle.size()) + "\r\n\r\n";
    std::vector<uint8_t> withBundle(head.begin(), head.end());
    withBundle.insert(withBundle.end(), bundle.begin(), bundle.end());
    Put(target, "web-bundle-body", withBundle);
}

void ShellSeeds()
{
    using Platform::PlatformValue;
    PlatformValue list = PlatformValue::MakeArray({ PlatformValue::String(""), PlatformValue::MakeDictionary(), PlatformValue::Float(1.5f) });
    PlatformValue root = PlatformValue::MakeDictionary({
        { "name", PlatformValue::String("Kesto & <player>") },
        { "count", PlatformValue::Int64(-9007199254740993LL) },
        { "scale", PlatformValue::Double(0.1) },
        { "on", PlatformValue::Bool(true) },
        { "off", PlatformValue::Bool(false) },
        { "blob", PlatformValue::Data({ 0, 1, 2, 250, 255 }) },
        { "when", PlatformValue::Date(123456.5) },
        { "list", list },
    });
    const std::string text = Platform::WritePropertyList(root);
    PutText("PropertyListFuzzer", "every-type", text);
    PutText("PropertyListFuzzer", "cut", text.substr(0, text.size() / 2));
    PutText("PropertyListFuzzer", "deep", std::string(200, '<') + "array>");
    PutText("PropertyListFuzzer", "entities", "<plist><string>&lt;&#65;&#x42;&bogus;&#99999999;</string></plist>");

    const std::string path = FuzzTempFolder() + "/seed.plist";
    {
        Platform::UserDefaults defaults(path);
        defaults.SetInteger("score", 12);
        defaults.SetFloat("volume", 0.5f);
        defaults.SetString("player", "name with \xC3\xA9");
        defaults.SetBool("sound", true);
        defaults.Synchronize();
    }
    EngineString stored;
    ReadStringFromFile(&stored, EngineString(path.c_str()));
    PutText("UserDefaultsFuzzer", "preferences", std::string(stored.c_str(), stored.size()));
    PutText("UserDefaultsFuzzer", "cut", std::string(stored.c_str(), stored.size() / 3));
    PutText("UserDefaultsFuzzer", "not-a-dictionary", "<plist><array><integer>1</integer></array></plist>");
}
void NavMeshSeed(const char* name, const uint8_t* bytes, size_t size)
{
    Put("NavMeshBlobFuzzer", name, std::vector<uint8_t>(bytes, bytes + size));
}
} // namespace

// Network messages (a role byte first) and state streams, written with the kit's bit streams.
void NetworkSeeds()
{
    using NetworkKit::BitStream;
    const auto bytesOf = [](uint8_t lead, const BitStream& stream) {
        std::vector<uint8_t> bytes(1, lead);
        bytes.insert(bytes.end(), stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        return bytes;
    };
    BitStream init;
    init.WriteUInt8(131);
    init.WriteInt32(1);
    Put("NetworkMessageFuzzer", "client-init", bytesOf(1, init));
    BitStream reply;
    reply.WriteUInt8(129);
    for (int32_t field : { 1, 0, 1, 50, 2 })
        reply.WriteInt32(field);
    reply.WriteUInt32(1);
    reply.WriteUInt32(2);
    Put("NetworkMessageFuzzer", "init-reply", bytesOf(0, reply));
    std::vector<uint8_t> cut = bytesOf(0, reply);
    cut.resize(cut.size() - 5);
    Put("NetworkMessageFuzzer", "init-reply-cut", cut);
    BitStream stamped;
    stamped.WriteUInt8(27);
    stamped.WriteUInt64(123456);
    stamped.WriteUInt8(127);
    NetworkViewID::Allocated(5).Write(stamped);
    Put("NetworkMessageFuzzer", "timestamped-state", bytesOf(1, stamped));
    BitStream call;
    call.WriteUInt8(11);
    call.WriteString("__RPCReceiveViewIDBatch", 255);
    call.WriteUInt32(32);
    call.WriteUInt32(3);
    Put("NetworkMessageFuzzer", "call", bytesOf(0, call));
    // Relayed to the server behind a proxy (role 3): a client's init with the server's password.
    for (const char* password : { "FuzzGate", "wrong" })
    {
        BitStream relayed;
        relayed.WriteUInt8(135);
        NetworkKit::SystemAddress source;
        NetworkKit::SystemAddress::FromDotted("10.0.0.9", 5000, source);
        relayed.WriteAddress(source);
        relayed.WriteUInt8(131);
        relayed.WriteInt32(1);
        relayed.WriteInt32(1);
        relayed.WriteBit(true);
        relayed.WriteInt32(int32_t(strlen(password)));
        relayed.WriteBytes(password, strlen(password));
        Put("NetworkMessageFuzzer", std::string("relayed-init-") + password, bytesOf(3, relayed));
    }
    for (uint8_t id : { 15, 19, 20, 23, 28, 74 })
        Put("NetworkMessageFuzzer", "kit-" + std::to_string(id), { 1, id, 1 });
    // Instantiations from the client the proxy relays (registered by the relayed init): the
    // server's own view ID replayed, a pose that is not a number, a rotation of length 0.
    const float nan = std::nanf("");
    const struct
    {
        const char* name;
        float pose[7];
        NetworkViewID id;
    } instantiations[] = {
        { "relayed-instantiate-servers-id", { 0, 0, 0, 0, 0, 0, 1 }, NetworkViewID::Allocated(1) },
        { "relayed-instantiate-nan-pose", { nan, 0, 1e38f, 0, 0, 0, 1 }, NetworkViewID::Allocated(60) },
        { "relayed-instantiate-zero-rotation", { 0, 0, 0, 0, 0, 0, 0 }, NetworkViewID::Allocated(60) },
    };
    for (const auto& instantiation : instantiations)
    {
        BitStream relayed;
        relayed.WriteUInt8(135);
        NetworkKit::SystemAddress source;
        NetworkKit::SystemAddress::FromDotted("10.0.0.9", 5000, source);
        relayed.WriteAddress(source);
        BitStream payload;
        payload.WriteInt32(0);
        for (uint32_t word : { 1u, 2u, 3u, 4u })
            payload.WriteUInt32(word);
        payload.WriteUInt8(255);
        for (float value : instantiation.pose)
            payload.WriteFloat(value);
        payload.WriteInt32(1);
        instantiation.id.Write(payload);
        relayed.WriteUInt8(11);
        relayed.WriteString("__RPCNetworkInstantiate", 255);
        relayed.WriteUInt32(uint32_t(payload.GetNumberOfBitsUsed()));
        relayed.WriteStreamBits(payload, payload.GetNumberOfBitsUsed());
        Put("NetworkMessageFuzzer", instantiation.name, bytesOf(3, relayed));
    }

    BitStream state;
    StatePacker packer(state, nullptr, 0, nullptr, false);
    bool b = true;
    int8_t c = 3;
    int16_t sh = -2;
    int32_t i = 77;
    float f = 1.5f, v[3] = { 1, 2, 3 }, q[4] = { 0, 0, 0, 1 };
    NetworkViewID id = NetworkViewID::Scene(2, 40);
    std::string text = "seed";
    std::vector<uint8_t> bytes = { 1, 2, 3 };
    packer.SerializeBool(b);
    packer.SerializeChar(c);
    packer.SerializeShort(sh);
    packer.SerializeInt(i);
    packer.SerializeFloat(f, 0);
    packer.SerializeVector3(v, 0);
    packer.SerializeQuaternion(q, 0);
    packer.SerializeViewID(id);
    packer.SerializeString(text);
    packer.SerializeBytes(bytes);
    Put("NetworkMessageFuzzer", "state-plain", bytesOf(0, state));
    Put("StatePackerFuzzer", "plain", bytesOf(0, state));
    // Handshake seeds lead with the mode byte of the target: 0 a control message, 1 a sealed
    // packet, 2 a run of counters, 3 a plug-in's message or datagram.
    NetworkKit::HandshakeMessage hello;
    hello.kind = NetworkKit::kHandshakeHello;
    hello.identity = 0x1122334455667788ull;
    hello.nonce[0] = 9;
    NetworkKit::SystemAddress::FromDotted("127.0.0.1", 4000, hello.peerAddress);
    hello.time = 12345;
    const auto handshake = [&](const std::string& name, const NetworkKit::HandshakeMessage& message, size_t cut) {
        BitStream out;
        message.Write(out);
        Put("NetworkHandshakeFuzzer", name, bytesOf(0, out));
        if (cut > 0)
        {
            std::vector<uint8_t> shorter = bytesOf(0, out);
            shorter.resize(shorter.size() - cut);
            Put("NetworkHandshakeFuzzer", name + "-cut", shorter);
        }
    };
    handshake("hello", hello, 10);
    NetworkKit::HandshakeMessage auth = hello;
    auth.kind = NetworkKit::kHandshakeAuth;
    handshake("auth", auth, 0);
    NetworkKit::HandshakeMessage securedHello = hello;
    securedHello.secured = true;
    securedHello.publicKey[0] = 0x5A;
    handshake("hello-secured", securedHello, 8);
    NetworkKit::HandshakeMessage passwordHello = securedHello;
    passwordHello.passwordRequired = true;
    passwordHello.salt[0] = 0x33;
    handshake("hello-password", passwordHello, 4);
    NetworkKit::HandshakeMessage securedAuth = securedHello;
    securedAuth.kind = NetworkKit::kHandshakeAuth;
    handshake("auth-secured", securedAuth, 0);
    NetworkKit::HandshakeMessage proof;
    proof.kind = NetworkKit::kHandshakeProof;
    proof.proof[0] = 0x77;
    handshake("proof", proof, 1);
    NetworkKit::HandshakeMessage reject;
    reject.kind = NetworkKit::kHandshakeReject;
    reject.reason = 23;
    handshake("reject", reject, 0);
    NetworkKit::HandshakeMessage accept;
    accept.kind = NetworkKit::kHandshakeAccept;
    handshake("accept", accept, 0);
    accept.hasProof = true;
    accept.proof[31] = 0x11;
    handshake("accept-proof", accept, 2);

    std::vector<uint8_t> sealed = { 1, 0, 0, 0, 0, 0, 0, 0, 0, 5 };
    sealed.resize(sealed.size() + 16 + 8, 0xAB);
    Put("NetworkHandshakeFuzzer", "sealed", sealed);
    Put("NetworkHandshakeFuzzer", "counters", { 2, 1, 0, 9, 1, 0, 3, 1, 0, 9, 0, 0, 1, 0, 0, 1, 1, 0, 200, 1, 0, 5 });
    BitStream route;
    route.WriteUInt8(NetworkKit::kIDPunchthroughRoute);
    route.WriteAddress(hello.peerAddress);
    route.WriteUInt64(42);
    route.WriteBit(true);
    Put("NetworkHandshakeFuzzer", "route", bytesOf(3, route));
    BitStream probeRequest;
    probeRequest.WriteUInt8(NetworkKit::kIDNatProbeRequest);
    probeRequest.WriteUInt16(4001);
    probeRequest.WriteUInt64(7);
    Put("NetworkHandshakeFuzzer", "probe-request", bytesOf(3, probeRequest));
    Put("NetworkHandshakeFuzzer", "punch", { 3, 'K', 'P', 'C', 'H', 0, 0, 0, 0, 0, 0, 0, 42 });
    Put("NetworkHandshakeFuzzer", "probe", { 3, 'K', 'P', 'R', 'B', 1, 0, 0, 0, 0, 0, 0, 0, 7 });
    Put("NetworkHandshakeFuzzer", "connect-request", { 3, 0x8F, 0xFF, 0, 0, 0x82, 0xFF, 0, 1 });

    std::vector<uint8_t> half = bytesOf(9, state);
    half.resize(half.size() / 2);
    Put("StatePackerFuzzer", "cut", half);
}

// Host-list answers (a message byte first: 0 picks 78, 4 the identifier, 5 a redirect, 6 a text),
// written with the kit's table writer.
void HostListTableSeeds()
{
    using namespace NetworkKit;
    const auto column = [](const char* name, uint8_t type) {
        TableCell cell;
        cell.column = name;
        cell.type = type;
        return cell;
    };
    Table table;
    table.name = "KestoSample";
    table.columns = { column("Row identifier", kCellNumber), column("System address", kCellText), column("Last update", kCellNumber),
        column("Version", kCellNumber), column("NAT", kCellNumber), column("Game name", kCellText), column("Connected players", kCellNumber),
        column("Player limit", kCellNumber), column("Password protected", kCellNumber), column("IP address", kCellBytes),
        column("Port", kCellNumber), column("Comment", kCellText), column("Identity", kCellText) };
    TableRow good;
    good.identifier = 1;
    good.cells = table.columns;
    for (TableCell& cell : good.cells)
        cell.present = true;
    good.cells[5].text = "Sample Game";
    good.cells[9].bytes.assign(32, 0);
    memcpy(good.cells[9].bytes.data(), "10.0.0.7", 8);
    good.cells[10].number = 4000;
    good.cells[12].text = "77";
    TableRow odd = good;
    odd.cells[9].bytes.assign(20, 0);
    TableRow unnamed = good;
    unnamed.cells[5].present = false;
    const auto answer = [&](const std::vector<TableRow>& rows) {
        Table t = table;
        t.rows = rows;
        BitStream out;
        out.WriteUInt8(0);
        WriteTable(out, t);
        return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
    };
    Put("HostListTableFuzzer", "one-host", answer({ good }));
    Put("HostListTableFuzzer", "three-hosts-one-malformed", answer({ good, odd, unnamed }));
    const std::vector<uint8_t> one = answer({ good });
    Put("HostListTableFuzzer", "one-host-cut", Cut(one, one.size() * 2 / 3));
    Put("HostListTableFuzzer", "identifier", { 4, 0, 0, 0, 17 });
    Put("HostListTableFuzzer", "text", { 6, 0, 0, 0, 5, 'h', 'e', 'l', 'l', 'o' });
    Put("HostListTableFuzzer", "text-negative", { 6, 0xFF, 0xFF, 0xFF, 0xFF });
    Put("HostListTableFuzzer", "redirect", { 5, 0x80, 0xFF, 0xFF, 0xFE, 0x0F, 0xA0, 0x80, 0xFF, 0xFF, 0xFE, 0x0F, 0xA1 });
}

// The particle target: the 16-bit length of a system's stored data, that data, then its
// renderer's: defaults, busy settings in each render mode, and cut or damaged variants.
// Cooked streams with the kit's own cooking: a square and a cube as triangles, the cube's hull,
// and damaged forms (cut short, counts past the bytes, an index past the points).
std::vector<uint8_t> Cooked(bool convex, const float (*points)[3], uint32_t pointCount, const uint32_t* triangles, uint32_t triangleCount)
{
    MemoryStream stream(nullptr, 0);
    bool cooked;
    if (convex)
    {
        PhysicsKit::ConvexMeshDesc desc;
        desc.numVertices = pointCount;
        desc.points = points;
        desc.flags = PhysicsKit::kConvexComputeHull;
        cooked = PhysicsKit::CookConvexMesh(desc, stream);
    }
    else
    {
        PhysicsKit::TriangleMeshDesc desc;
        desc.numVertices = pointCount;
        desc.numTriangles = triangleCount;
        desc.points = points;
        desc.triangles = triangles;
        cooked = PhysicsKit::CookTriangleMesh(desc, stream);
    }
    if (!cooked)
        return {};
    return WithLead(convex ? 1 : 0, std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetWritePosition()));
}

void CookedMeshSeeds()
{
    const float square[4][3] = { { -5, 0, -5 }, { 5, 0, -5 }, { 5, 0, 5 }, { -5, 0, 5 } };
    const uint32_t squareTriangles[6] = { 0, 2, 1, 0, 3, 2 };
    const float cube[8][3] = { { -0.5f, -0.5f, -0.5f }, { 0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, -0.5f },
        { -0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, { -0.5f, 0.5f, 0.5f } };
    const uint32_t cubeTriangles[36] = { 0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3,
        1, 2, 6, 1, 6, 5 };
    const char* target = "CookedMeshStreamFuzzer";
    const std::vector<uint8_t> squareStream = Cooked(false, square, 4, squareTriangles, 2);
    Put(target, "triangle-square", squareStream);
    Put(target, "triangle-cube", Cooked(false, cube, 8, cubeTriangles, 12));
    Put(target, "convex-cube", Cooked(true, cube, 8, nullptr, 0));
    if (squareStream.size() < 70)
        return;
    Put(target, "triangle-cut", Cut(squareStream, squareStream.size() - 5));
    std::vector<uint8_t> huge = Cut(squareStream, 21);
    const uint32_t counts[2] = { PhysicsKit::kMaxCookedVertices, PhysicsKit::kMaxCookedTriangles };
    memcpy(huge.data() + 9, counts, sizeof(counts));
    Put(target, "huge-counts", huge);
    std::vector<uint8_t> pastPoints = squareStream;
    pastPoints[1 + 20 + 48] = 9;
    Put(target, "index-past-points", pastPoints);
}

void ClothSeeds()
{
    // The cooked stream target: bit 1 of the lead picks a cloth mesh.
    const float sheet[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, { 1, 0, 1 } };
    const uint16_t sheetTriangles[6] = { 0, 2, 1, 1, 2, 3 };
    PhysicsKit::ClothMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    desc.points = sheet;
    desc.triangles = sheetTriangles;
    desc.triangleStrideBytes = 6;
    desc.flags = PhysicsKit::kClothMesh16BitIndices | PhysicsKit::kClothMeshTearable;
    MemoryStream stream(nullptr, 0);
    if (PhysicsKit::CookClothMesh(desc, stream))
    {
        const std::vector<uint8_t> cooked = WithLead(2, std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetWritePosition()));
        Put("CookedMeshStreamFuzzer", "cloth-sheet", cooked);
        Put("CookedMeshStreamFuzzer", "cloth-sheet-cut", Cut(cooked, cooked.size() - 5));
        std::vector<uint8_t> pastPoints = cooked;
        pastPoints[1 + 20 + 48] = 9;
        Put("CookedMeshStreamFuzzer", "cloth-index-past-points", pastPoints);
    }
    // The transfer target: lead 0 an interactive cloth, 1 a skinned cloth.
    const char* transfer = "ClothTransferFuzzer";
    Kesto::InteractiveCloth* interactive = static_cast<Kesto::InteractiveCloth*>(
        Object::CreateByClassID(Kesto::InteractiveCloth::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    Kesto::SkinnedCloth* skinned = static_cast<Kesto::SkinnedCloth*>(
        Object::CreateByClassID(Kesto::SkinnedCloth::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (interactive == nullptr || skinned == nullptr)
        return;
    interactive->Reset();
    interactive->SetTearFactor(0.5f);
    interactive->SetPressure(1);
    interactive->SetRandomAcceleration(Vector3f(1, 0, 0));
    interactive->GetAttachedColliders().push_back(Kesto::ClothAttachment());
    skinned->Reset();
    const std::vector<uint8_t> cloth = WithLead(0, StoredData(*interactive));
    Put(transfer, "interactive-cloth", cloth);
    Put(transfer, "interactive-cloth-cut", Cut(cloth, cloth.size() / 2));
    std::vector<uint8_t> bad = cloth;
    const float nan = std::nanf(""), inf = INFINITY;
    if (bad.size() > 40)
    {
        memcpy(&bad[8], &nan, 4);
        memcpy(&bad[20], &inf, 4);
    }
    Put(transfer, "interactive-cloth-non-finite", bad);
    std::vector<uint8_t> coefficients = WithLead(1, StoredData(*skinned));
    // A coefficient count far past the bytes.
    const uint32_t many = 0x40000000u;
    if (coefficients.size() >= 4)
        memcpy(&coefficients[coefficients.size() - 4], &many, 4);
    Put(transfer, "skinned-cloth", WithLead(1, StoredData(*skinned)));
    Put(transfer, "skinned-cloth-huge-count", coefficients);
    DestroySingleObject(interactive);
    DestroySingleObject(skinned);
}

void ParticleSeeds()
{
    const auto seed = [](ParticleSystem& system, ParticleSystemRenderer& renderer) {
        const std::vector<uint8_t> own = StoredData(system);
        const std::vector<uint8_t> drawn = StoredData(renderer);
        std::vector<uint8_t> bytes = { uint8_t(own.size()), uint8_t(own.size() >> 8) };
        bytes.insert(bytes.end(), own.begin(), own.end());
        bytes.insert(bytes.end(), drawn.begin(), drawn.end());
        bytes.push_back(12);
        return bytes;
    };
    Kesto::GameObject& go = CreateGameObjectWithComponents("Seed Particles", "Transform", "ParticleSystem", nullptr);
    ParticleSystem& system = *static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    ParticleSystemRenderer& renderer = *static_cast<ParticleSystemRenderer*>(go.QueryComponentExactClass(ParticleSystemRenderer::GetClassIDStatic()));
    Put("ParticleSystemFuzzer", "defaults", seed(system, renderer));
    system.GetReadOnlyState().moveWithTransform = false;
    system.GetEmissionModule().GetRate().SetScalar(400.0f);
    system.GetEmissionModule().SetBurst(0, 0.0f, 50);
    system.GetEmissionModule().SetBurstsInUse(4);
    system.GetInitialModule().GetSizeCurve().SetMode(kMinMaxTwoScalars);
    system.GetInitialModule().GetColor().SetMode(kGradientTwoGradients);
    system.GetInitialModule().SetGravityModifier(1.0f);
    system.GetUVModule().SetEnabled(true);
    system.GetUVModule().SetNumTiles(4, 4);
    system.GetCollisionModule().SetEnabled(true);
    system.GetCollisionModule().SetCollisionType(CollisionModule::kWorld);
    system.GetShapeModule().SetShapeType(ShapeModule::kConeVolume);
    system.GetShapeModule().SetRandomDirection(true);
    system.GetRotationModule().SetEnabled(true);
    system.GetSizeModule().SetEnabled(true);
    system.GetColorModule().SetEnabled(true);
    system.GetColorModule().GetGradient().SetMode(kGradientTwoGradients);
    system.GetVelocityModule().SetEnabled(true);
    system.GetForceModule().SetEnabled(true);
    system.GetForceModule().SetRandomizePerFrame(true);
    system.GetClampVelocityModule().SetEnabled(true);
    system.GetClampVelocityModule().SetSeparateAxis(true);
    system.GetSizeBySpeedModule().SetEnabled(true);
    system.GetRotationBySpeedModule().SetEnabled(true);
    system.GetColorBySpeedModule().SetEnabled(true);
    for (int mode = 0; mode <= ParticleSystemRenderer::kMesh; ++mode)
    {
        renderer.SetRenderMode(mode);
        renderer.SetSortMode(mode % 4);
        Put("ParticleSystemFuzzer", "busy-mode" + std::to_string(mode), seed(system, renderer));
    }
    const std::vector<uint8_t> busy = seed(system, renderer);
    Put("ParticleSystemFuzzer", "busy-cut", Cut(busy, busy.size() / 2));
    Put("ParticleSystemFuzzer", "busy-damaged", Damage(busy, 40, 0xFF));

    // Every module on, the wind and the sub-emitters too, the system naming itself in every
    // sub-emitter slot (the target resolves the references it reads to the system).
    renderer.SetRenderMode(ParticleSystemRenderer::kBillboard);
    system.GetExternalForcesModule().SetEnabled(true);
    system.GetSubModule().SetEnabled(true);
    for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
        system.GetSubModule().GetSlot(slot) = PPtr<ParticleSystem>(&system);
    Put("ParticleSystemFuzzer", "every-module-own-sub-emitter", seed(system, renderer));
    // The mesh shape in each placement, on the target's mesh.
    system.GetSubModule().SetEnabled(false);
    system.GetShapeModule().SetShapeType(ShapeModule::kMesh);
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    system.GetShapeModule().SetMesh(PPtr<Mesh>(mesh));
    static const char* const kPlacements[] = { "mesh-vertex", "mesh-edge", "mesh-triangle" };
    for (int placement = 0; placement < 3; ++placement)
    {
        system.GetShapeModule().SetPlacementMode(placement);
        Put("ParticleSystemFuzzer", kPlacements[placement], seed(system, renderer));
    }
    // A prewarmed local system, able to use the procedural update, with a lifetime at its
    // largest, and one with counts far past their ranges.
    ParticleSystem& plain = system;
    plain.GetShapeModule().SetShapeType(ShapeModule::kSphereVolume);
    plain.GetReadOnlyState().moveWithTransform = true;
    plain.GetReadOnlyState().prewarm = true;
    plain.GetExternalForcesModule().SetEnabled(false);
    plain.GetCollisionModule().SetEnabled(false);
    plain.GetClampVelocityModule().SetEnabled(false);
    plain.GetRotationBySpeedModule().SetEnabled(false);
    plain.GetForceModule().SetRandomizePerFrame(false);
    plain.GetInitialModule().GetLifeTimeCurve().SetScalar(1e8f);
    Put("ParticleSystemFuzzer", "prewarm-longest-life", seed(plain, renderer));
    plain.GetEmissionModule().GetRate().SetScalar(1e30f);
    plain.GetUVModule().SetNumTiles(1 << 30, 1 << 30);
    plain.GetUVModule().SetCycles(1e30f);
    plain.GetInitialModule().SetMaxNumParticles(5000);
    Put("ParticleSystemFuzzer", "counts-past-their-ranges", seed(plain, renderer));
    // Playback speeds no update can step: huge (the carried time would never shrink), denormal
    // (a step cap divided by it overflows) on a prewarm, and a long prewarm of many particles.
    plain.GetEmissionModule().GetRate().SetScalar(400.0f);
    plain.GetUVModule().SetNumTiles(4, 4);
    plain.GetUVModule().SetCycles(1.0f);
    plain.GetReadOnlyState().looping = true;
    plain.GetReadOnlyState().speed = 1e30f;
    Put("ParticleSystemFuzzer", "runaway-speed", seed(plain, renderer));
    plain.GetReadOnlyState().speed = 1e-40f;
    Put("ParticleSystemFuzzer", "denormal-speed-prewarm", seed(plain, renderer));
    plain.GetReadOnlyState().speed = 1.0f;
    plain.GetInitialModule().SetMaxNumParticles(100000);
    plain.GetEmissionModule().GetRate().SetScalar(1e6f);
    plain.GetInitialModule().GetLifeTimeCurve().SetScalar(200.0f);
    Put("ParticleSystemFuzzer", "prewarm-many-particles", seed(plain, renderer));
    DestroyObjectImmediate(mesh);
    DestroyObjectImmediate(&go);
}

// The legacy particle target: five 16-bit lengths (emitter, animator, renderer, collider,
// collision module), the five stored parts, then the emission count, whose lowest bit picks the
// mesh emitter.
void LegacyParticleSeeds()
{
    const auto module = [](CollisionModule& collision) {
        dynamic_array<uint8_t> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        collision.Transfer(writer);
        writer.GetCachedWriter().CompleteWriting();
        return std::vector<uint8_t>(written.begin(), written.end());
    };
    const auto seed = [](std::initializer_list<std::vector<uint8_t>> parts, uint8_t last) {
        std::vector<uint8_t> bytes;
        for (const std::vector<uint8_t>& part : parts)
        {
            bytes.push_back(uint8_t(part.size()));
            bytes.push_back(uint8_t(part.size() >> 8));
        }
        for (const std::vector<uint8_t>& part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
        bytes.push_back(last);
        return bytes;
    };
    Kesto::GameObject& go = CreateGameObjectWithComponents("Seed Legacy Particles", "Transform", "EllipsoidParticleEmitter", "MeshParticleEmitter",
        "ParticleAnimator", "ParticleRenderer", "WorldParticleCollider", "ParticleSystem", nullptr);
    EllipsoidParticleEmitter& ellipsoid = *static_cast<EllipsoidParticleEmitter*>(go.QueryComponentExactClass(EllipsoidParticleEmitter::GetClassIDStatic()));
    MeshParticleEmitter& mesh = *static_cast<MeshParticleEmitter*>(go.QueryComponentExactClass(MeshParticleEmitter::GetClassIDStatic()));
    ParticleAnimator& animator = *static_cast<ParticleAnimator*>(go.QueryComponentExactClass(ParticleAnimator::GetClassIDStatic()));
    ParticleRenderer& renderer = *static_cast<ParticleRenderer*>(go.QueryComponentExactClass(ParticleRenderer::GetClassIDStatic()));
    WorldParticleCollider& collider = *static_cast<WorldParticleCollider*>(go.QueryComponentExactClass(WorldParticleCollider::GetClassIDStatic()));
    ParticleSystem& system = *static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    CollisionModule& collision = system.GetCollisionModule();
    Put("LegacyParticlesFuzzer", "defaults",
        seed({ StoredData(ellipsoid), StoredData(animator), StoredData(renderer), StoredData(collider), module(collision) }, 20));
    // Busy: random velocities and spins, growing and forced particles, a sorted 2 x 2 sheet, a
    // collider sending messages, planes and world collision with the cache.
    ellipsoid.SetRndVelocity(Vector3f(1, 2, 3));
    ellipsoid.SetTangentVelocity(Vector3f(1, 1, 1));
    ellipsoid.SetRndRotation(true);
    ellipsoid.SetUseWorldSpace(false);
    animator.SetSizeGrow(1.0f);
    animator.SetRndForce(Vector3f(1, 1, 1));
    animator.SetWorldRotationAxis(Vector3f(0, 3, 0));
    animator.SetAutodestruct(true);
    collider.SetSendCollisionMessage(true);
    collision.SetEnabled(true);
    collision.GetPlane(0) = PPtr<Transform>(QueryTransform(go));
    for (int mode = 0; mode <= ParticleRenderer::kVerticalBillboard + 1; ++mode)
    {
        renderer.SetRenderMode(mode);
        renderer.SetUVAnimationXTile(2);
        renderer.SetUVAnimationYTile(2);
        collision.SetCollisionType(mode % 2);
        collision.SetQuality(mode % 3);
        Put("LegacyParticlesFuzzer", "busy-mode" + std::to_string(mode),
            seed({ StoredData(ellipsoid), StoredData(animator), StoredData(renderer), StoredData(collider), module(collision) }, uint8_t(40 + 2 * mode)));
    }
    // The mesh emitter on the target's mesh, on vertices, systematically and on surfaces.
    Mesh* target = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    mesh.SetMesh(PPtr<Mesh>(target));
    const bool settings[3][2] = { { false, false }, { true, false }, { false, true } };
    static const char* const kNames[3] = { "mesh-vertex", "mesh-systematic", "mesh-surface" };
    for (int i = 0; i < 3; ++i)
    {
        mesh.SetSystematic(settings[i][0]);
        mesh.SetInterpolateTriangles(settings[i][1]);
        mesh.SetNormalVelocity(0.5f, 2.0f);
        Put("LegacyParticlesFuzzer", kNames[i],
            seed({ StoredData(mesh), StoredData(animator), StoredData(renderer), StoredData(collider), module(collision) }, uint8_t(31 + 2 * i)));
    }
    const std::vector<uint8_t> busy = seed({ StoredData(ellipsoid), StoredData(animator), StoredData(renderer), StoredData(collider), module(collision) }, 60);
    Put("LegacyParticlesFuzzer", "busy-cut", Cut(busy, busy.size() / 2));
    Put("LegacyParticlesFuzzer", "busy-damaged", Damage(busy, 12, 0xFF));
    DestroyObjectImmediate(target);
    DestroyObjectImmediate(&go);
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: FuzzSeedWriter <corpus folder>\n");
        return 2;
    }
    s_Root = argv[1];
    mkdir(s_Root.c_str(), 0755);
    InstallPhysicsClassImplementations();
    InstallTerrainClassImplementations();
    InstallNavMeshClassImplementations();
    InstallSubstanceClassImplementations();
    InstallAnimationClassImplementations();
    InstallLightingClassImplementations();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallParticleSystemClassImplementations();
    InstallLegacyParticleClassImplementations();
    StartFuzzEngine();
    SerializedFileSeeds();
    StoredProductNameSeeds();
    PhysicsSeeds();
    JointSeeds();
    BundleSeeds();
    CacheSeeds();
    HTTPSeeds();
    ShellSeeds();
    ProceduralPackageSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) {
        Put("ProceduralPackageFuzzer", name, bytes);
    });
    NetworkSeeds();
    HostListTableSeeds();
    WriteNavMeshSeeds(&NavMeshSeed);
    NavigationTransferSeeds();
    TerrainSeeds();
    ProceduralMaterialSeeds(&Put);
    AnimationSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("AnimationClipFuzzer", name, bytes); });
    AnimatorControllerSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("AnimatorControllerFuzzer", name, bytes); });
    AvatarSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("AvatarFuzzer", name, bytes); });
    AnimatorSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("AnimatorFuzzer", name, bytes); });
    OcclusionSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("VisibilityDataFuzzer", name, bytes); });
    LightingSeeds(&Put);
    ParticleSeeds();
    LegacyParticleSeeds();
    MeshSeeds(&Put);
    CookedMeshSeeds();
    ClothSeeds();
    SkinnedLineTrailSeeds(&Put);
    printf("seeds written to %s\n", s_Root.c_str());
    return 0;
}
