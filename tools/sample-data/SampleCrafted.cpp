/*
 * Writes a folder of scene data whose objects are irregular on purpose: transforms that are each
 * other's parent, a component entry without its object, and counts that disagree with the data
 * behind them. WriteSampleCraftedScene changes the settings already in mainData and appends new
 * objects to it, numbered from nextLocalID. Irregularities that objects can hold are set on them
 * directly, while the rest are patched into the serialized bytes just before writing. The resource
 * file is written before mainData is serialized, and the built-in resources come last. A failed
 * step returns false and leaves files already written in place.
 */
#include "tools/sample-data/SampleCrafted.h"

#include <cstdio>
#include <cstring>
#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/NavMesh/Library/NavMeshBlobWriter.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tools/data-common/BuiltinShaders.h"
#include "tools/data-common/BuiltinResources.h"
#include "tools/sample-data/SampleFonts.h"

namespace
{
    // The class ID must match exactly, so an object of a derived class is passed over. The first
    // match in the list is returned.
    template<class T>
    T* Find(std::vector<ObjectToWrite>& objects)
    {
        for (const ObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->GetClassID() == T::GetClassIDStatic())
                return static_cast<T*>(entry.object);
        return nullptr;
    }

    // The game object must have been created with a Transform, as the ones passed in here are,
    // because the lookup result is dereferenced directly.
    Transform& TransformOf(Kesto::GameObject& go)
    {
        return *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
    }

    // For a game object with ID n and its first component left out, n + 1 stays unused and the
    // second component is stored as n + 2.
    void AddGameObject(Kesto::GameObject& go, int32_t& localID, std::vector<ObjectToWrite>& objects, const Object* left = nullptr)
    {
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
        {
            // A component left out still takes its local ID: the game object names it.
            if (&go.GetComponentAtIndex(i) != left)
                objects.push_back({ &go.GetComponentAtIndex(i), localID });
            ++localID;
        }
    }

    // Seven vertices whose normals all point away: their signs take no bits.
    Mesh* MakeSignsMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        mesh->Reset();
        mesh->SetName("Crafted Signs");
        // The count of 7 is tied to WriteSampleCraftedScene, which looks for words equal to 7 in
        // the stored mesh. A different count here needs the same change there.
        Vector3f positions[7], normals[7];
        for (int v = 0; v < 7; ++v)
        {
            positions[v] = Vector3f(float(v), float(v % 2), 0);
            // x grows from 0 to 0.6 while z stays -1 before normalizing, so the normals differ but
            // z is negative in all seven.
            normals[v] = Normalize(Vector3f(0.1f * float(v), 0.2f, -1.0f));
        }
        mesh->SetVertices(positions, 7);
        mesh->SetNormals(normals, 7);
        const uint16_t indices[6] = { 0, 1, 2, 2, 1, 3 };
        mesh->SetTriangles(indices, 6, 0, kPrimitiveTriangles, kIndicesAre16Bit);
        mesh->RecalculateBounds();
        mesh->SetMeshCompression(2);
        return mesh;
    }

    // 250 gates naming the same 200,000 entries of the hidden table.
    std::vector<uint8_t> OverlappingGates()
    {
        using namespace OcclusionKit;
        const std::vector<ObjectRecord> objects = { { 0, Box{ { -1, -1, -1 }, { 1, 1, 1 } } }, { 1, Box{ { -1, -1, 4 }, { 1, 1, 6 } } } };
        GateRecord gate;
        gate.userIndex = 2;
        gate.viewBox = Box{ { -100, -100, -100 }, { 100, 100, 2 } };
        // Encloses the second object's box, and the view box ends at z = 2, short of where this
        // one begins at z = 3.
        gate.hiddenBox = Box{ { -2, -2, 3 }, { 2, 2, 7 } };
        gate.hiddenObjects.assign(200000, 1);
        // Written with a single gate so that the writer lays out the header, the records and the
        // hidden table. The further gates are then spliced in as bytes.
        const std::vector<uint8_t> one = WriteVisibilityData(objects, { gate });
        const size_t gateAt = kHeaderSize + objects.size() * kObjectRecordSize;
        std::vector<uint8_t> bytes(one.begin(), one.begin() + gateAt);
        const uint32_t gateCount = 250;
        // A copied record keeps the table range of the original, so the table is stored once
        // although the gates together refer to 250 times 200,000, or 50 million, entries.
        for (uint32_t g = 0; g < gateCount; ++g)
            bytes.insert(bytes.end(), one.begin() + gateAt, one.begin() + gateAt + kGateRecordSize);
        // The hidden table follows the gate records, so it is taken from just behind the single
        // original record.
        bytes.insert(bytes.end(), one.begin() + gateAt + kGateRecordSize, one.end());
        const uint32_t total = uint32_t(bytes.size());
        // The header still describes the data with one gate. The total size and the gate count are
        // overwritten to match the spliced bytes, which is why the size is taken after the last
        // insert.
        memcpy(&bytes[8], &total, 4);
        memcpy(&bytes[16], &gateCount, 4);
        return bytes;
    }

    // One bit of the path ID of a game object's component entry flipped (entries follow the
    // count: class ID, file ID, path ID); false when the entry does not name the expected ID.
    bool FlipComponentEntry(SerializedFileObject& gameObject, int entry, int32_t expectedPathID)
    {
        // Skips the 4-byte count, the 12-byte entries before this one, and the class and file IDs.
        // Entry 2 has its path ID at 4 + 24 + 8 = 36.
        const size_t at = 4 + size_t(entry) * 12 + 8;
        int32_t pathID = 0;
        if (gameObject.data.size() < at + 4)
            return false;
        memcpy(&pathID, &gameObject.data[at], 4);
        // Comparing first shows that the offset really points at the wanted entry; on a mismatch
        // the data is left unchanged.
        if (pathID != expectedPathID)
            return false;
        // Flipping bit 20 raises an ID below 1,048,576 by exactly that amount.
        pathID ^= 1 << 20;
        memcpy(&gameObject.data[at], &pathID, 4);
        return true;
    }

    // Every 4-byte word of the object's data equal to from becomes to.
    void ReplaceWord(SerializedFileObject& object, uint32_t from, uint32_t to)
    {
        // Moves in steps of four from the start, so a match that straddles two words is not seen,
        // and a remainder shorter than four bytes is left alone.
        for (size_t i = 0; i + 4 <= object.data.size(); i += 4)
        {
            uint32_t word;
            memcpy(&word, &object.data[i], 4);
            if (word == from)
                memcpy(&object.data[i], &to, 4);
        }
    }
}

bool WriteSampleCraftedScene(const std::string& folder, std::vector<ObjectToWrite>& mainData,
    int32_t nextLocalID)
{
    // These four must already be in mainData, because they are changed in place rather than
    // created here.
    MonoManager* scripting = Find<MonoManager>(mainData);
    BuildSettings* build = Find<BuildSettings>(mainData);
    SceneSettings* sceneSettings = Find<SceneSettings>(mainData);
    NavMeshSettings* navigation = Find<NavMeshSettings>(mainData);
    if (scripting == nullptr || build == nullptr || sceneSettings == nullptr || navigation == nullptr)
    {
        fprintf(stderr, "KestoSampleData: the crafted scene needs the scripting, build, scene and navigation settings\n");
        return false;
    }
    build->levels.clear();
    build->levels.push_back(EngineString("Assets/Scenes/Crafted.kesto"));
    build->usesOnMouseEvents = false;
    // Has to come before the scene's own script is inserted further down, or that registration
    // would be lost as well.
    scripting->GetScripts().clear();

    // A resource loaded on demand by the scene's script: two transforms each other's father
    // and child, in the shared-assets file.
    ResourceManager* resources = Find<ResourceManager>(mainData);
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (resources == nullptr || script == nullptr || behaviour == nullptr)
        return false;
    std::vector<ObjectToWrite> shared;
    // The resource file numbers its objects apart from mainData: the first game object and its
    // Transform take 2 and 3, the second pair 4 and 5.
    int32_t sharedLocalID = 2;
    Kesto::GameObject& resourceA = CreateGameObjectWithComponents("Crafted Resource A", "Transform", nullptr);
    Kesto::GameObject& resourceB = CreateGameObjectWithComponents("Crafted Resource B", "Transform", nullptr);
    // Both the parent pointers and the child lists are linked, so a walk up or down from either
    // transform comes back to where it began.
    TransformOf(resourceA).GetParentPtrInternal().SetPointer(&TransformOf(resourceB));
    TransformOf(resourceB).GetParentPtrInternal().SetPointer(&TransformOf(resourceA));
    TransformOf(resourceA).GetChildrenInternal().push_back(LazyTransformPPtr(&TransformOf(resourceB)));
    TransformOf(resourceB).GetChildrenInternal().push_back(LazyTransformPPtr(&TransformOf(resourceA)));
    AddGameObject(resourceA, sharedLocalID, shared);
    AddGameObject(resourceB, sharedLocalID, shared);
    // The path under which a script can ask for the pair; naming the first game object is enough
    // to reach the second through its Transform.
    resources->AddResource(EngineString("crafted/loop"), PPtr<Object>(&resourceA));
    script->Reset();
    script->SetName("SampleCraftedLoads");
    script->SetNames(EngineString("SampleCraftedLoads"), EngineString(""), EngineString("KestoSampleScripts.dll"));
    scripting->GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));
    mainData.push_back({ script, nextLocalID++ });
    Kesto::GameObject& loader = CreateGameObjectWithComponents("Crafted Loads", "Transform", nullptr);
    behaviour->Reset();
    loader.AddComponentInternal(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(script));
    AddGameObject(loader, nextLocalID, mainData);

    Kesto::GameObject& cameraObject = CreateGameObjectWithComponents("Crafted Camera", "Transform", "Camera", nullptr);
    TransformOf(cameraObject).SetPosition(Vector3f(0, 0, -10));
    AddGameObject(cameraObject, nextLocalID, mainData);

    // An audio listener whose game object's entry of its filter names, one bit flipped, nothing.
    Kesto::GameObject& listener = CreateGameObjectWithComponents("Crafted Listener", "Transform", "AudioListener", "AudioLowPassFilter", nullptr);
    // Kept before AddGameObject moves the counter. The Transform, listener and filter follow at +
    // 1, + 2 and + 3, which is how the filter's entry is checked later.
    const int32_t listenerLocalID = nextLocalID;
    AddGameObject(listener, nextLocalID, mainData);

    // Two transforms each other's father and child.
    Kesto::GameObject& loopA = CreateGameObjectWithComponents("Crafted Loop A", "Transform", nullptr);
    Kesto::GameObject& loopB = CreateGameObjectWithComponents("Crafted Loop B", "Transform", nullptr);
    Transform& a = TransformOf(loopA);
    Transform& b = TransformOf(loopB);
    a.GetParentPtrInternal().SetPointer(&b);
    b.GetParentPtrInternal().SetPointer(&a);
    a.GetChildrenInternal().push_back(LazyTransformPPtr(&b));
    b.GetChildrenInternal().push_back(LazyTransformPPtr(&a));
    AddGameObject(loopA, nextLocalID, mainData);
    AddGameObject(loopB, nextLocalID, mainData);

    // A renderer whose game object's transform is not stored.
    Kesto::GameObject& dangling = CreateGameObjectWithComponents("Crafted Dangling", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    // The Transform's ID is used up but nothing is stored under it, so the game object's first
    // component entry leads to no object in the file.
    AddGameObject(dangling, nextLocalID, mainData, &TransformOf(dangling));

    Kesto::GameObject& particles = CreateGameObjectWithComponents("Crafted Particles", "Transform", "ParticleSystem", nullptr);
    if (ParticleSystem* system = static_cast<ParticleSystem*>(particles.QueryComponentExactClass(ParticleSystem::GetClassIDStatic())))
    {
        system->GetReadOnlyState().looping = true;
        // Still finite as a float, whose largest value is about 3.4e38, but its square is not.
        system->GetReadOnlyState().speed = 1e30f;
    }
    AddGameObject(particles, nextLocalID, mainData);

    Mesh* signs = MakeSignsMesh();
    // Remembered so that the mesh can be found again among the serialized objects, where its bytes
    // are patched.
    const int32_t signsLocalID = nextLocalID++;
    mainData.push_back({ signs, signsLocalID });

    const std::vector<uint8_t> gates = OverlappingGates();
    sceneSettings->SetPVSData(gates.data(), gates.size());

    NavMesh* navMesh = static_cast<NavMesh*>(Object::CreateByClassID(NavMesh::GetClassIDStatic(), 0, kMemNavigation, kRegisterNow));
    navMesh->Reset();
    navMesh->SetName("Crafted NavMesh");
    const dtTiledMeshParams params = { { 0.0f, 0.0f, 0.0f }, 10.0f, 10.0f, 1 << 20, 4 };
    NavMeshBlobWriter writer(params);
    writer.Write(navMesh->GetMeshData());
    const int32_t tiles = 1; // a record the 40 bytes do not hold
    // No tile was given to the writer, so the count is placed straight into the finished bytes at
    // offset 8 and announces a tile where the data ends.
    memcpy(navMesh->GetMeshData().data() + 8, &tiles, 4);
    mainData.push_back({ navMesh, nextLocalID++ });
    navigation->SetNavMesh(navMesh);

    // Takes mainData as well, so it runs before that list is serialized. Its result is kept for
    // the last write.
    std::vector<ObjectToWrite> builtin = MakeBuiltinShaders(mainData);
    // The resource's file first: the resource manager's references to it become external ones.
    if (!WriteSerializedFile(folder + "/resources.assets",
            MakeSerializedFileOfObjects(GetPersistentManager(), "resources.assets", shared)))
    {
        fprintf(stderr, "KestoSampleData: cannot write %s/resources.assets\n", folder.c_str());
        return false;
    }
    // From here on changes go to the serialized bytes of each object, found by local ID; later
    // changes to the objects themselves would not reach the file.
    SerializedFileContents file = MakeSerializedFileOfObjects(GetPersistentManager(), "mainData", mainData);
    for (SerializedFileObject& object : file.objects)
    {
        if (object.localID == signsLocalID)
            ReplaceWord(object, 7, 0x80000000u);
        // Entry 2 is the filter, counting from the Transform as 0. If it does not hold the
        // expected ID, the function stops before mainData is written.
        if (object.localID == listenerLocalID && !FlipComponentEntry(object, 2, listenerLocalID + 3))
        {
            fprintf(stderr, "KestoSampleData: the crafted listener's filter entry is not where it was written\n");
            return false;
        }
    }
    const std::string path = folder + "/mainData";
    // None of the objects made above go into the shared-assets file, so it is written from default
    // contents, and only once mainData has been written.
    if (!WriteSerializedFile(path, file) || !WriteSerializedFile(folder + "/sharedassets0.assets", SerializedFileContents()))
    {
        fprintf(stderr, "KestoSampleData: cannot write %s\n", path.c_str());
        return false;
    }
    return WriteBuiltinResources(folder, builtin);
}
