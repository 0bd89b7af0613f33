// max_len: 20000
// A serialized file from outside (a scene, a global manager file, a shared asset file): the
// header, metadata, object table and every object's data, read through the persistent
// manager as the player reads its data folder, then awoken and used. Physics components make
// their shapes and bodies in the kit's world as they awake.
#include <set>
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
// What the player does with loaded objects first: world-space reads walk the parent chains,
// the time manager runs frames of fixed steps.
void UseLoadedObjects(const EngineString& path)
{
    std::set<int32_t> ids;
    GetPersistentManager().GetLoadedInstanceIDsAtPath(path, ids);
    for (int32_t id : ids)
    {
        Object* object = Object::FindByInstanceID(id);
        if (object == nullptr)
            continue;
        if (object->IsDerivedFrom<Transform>())
        {
            Transform& transform = static_cast<Transform&>(*object);
            transform.GetPosition();
            transform.GetRoot();
        }
        else if (object->IsDerivedFrom<Collider>())
        {
            Collider& collider = static_cast<Collider&>(*object);
            collider.GetBounds();
            RaycastHit hit;
            collider.Raycast(Ray(Vector3f(0, 10, 0), Vector3f(0, -1, 0)), 100, hit);
        }
        else if (object->IsDerivedFrom<TimeManager>())
        {
            TimeManager& time = static_cast<TimeManager&>(*object);
            for (int frame = 0; frame < 3; ++frame)
            {
                time.Update();
                while (time.StepFixedTime())
                {
                }
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallPhysicsClassImplementations();
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const EngineString path("fuzzdata.assets");
    PersistentManager& manager = GetPersistentManager();
    FuzzMemoryBlocks blocks(data, size);

    // As a level loads: every object read on the loading side, then integrated at once.
    if (!manager.LoadStreamFromMemory(path, blocks.Get(), 0, size))
        return 0;
    manager.LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, nullptr);
    manager.IntegrateAllThreadedObjects();
    UseLoadedObjects(path);
    UnloadFuzzStream(path);

    // As references are followed: each object loaded and awoken on its own, on first use.
    if (!manager.LoadStreamFromMemory(path, blocks.Get(), 0, size))
        return 0;
    dynamic_array<int32_t> localIDs(kMemTempAlloc);
    if (SerializedFile* file = manager.GetSerializedFile(path))
        file->GetAllFileIDs(localIDs);
    for (int32_t localID : localIDs)
        PPtr<Object>::FromInstanceID(manager.GetInstanceIDForPath(path, localID)).Get();
    UseLoadedObjects(path);
    UnloadFuzzStream(path);
    return 0;
}
