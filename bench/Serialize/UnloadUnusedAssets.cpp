// Generates 100,000 objects (scene game objects with transforms and renderers, chains of
// materials, file-backed textures kept out of the walk, and unreferenced run-time assets), then
// runs UnloadUnusedAssets over them. The baseline is one plain walk of the instance-id map that
// touches every object. Prints the ratio (collection time / walk time).
// Usage: bench_UnloadUnusedAssets [object count, a multiple of 10].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "bench/BenchSmoke.h"

namespace
{
// Stands for both the materials and the unreferenced assets. Generate points m_First at a texture
// and m_Second at the next material of the chain. Transfer names both references, because a walk
// that finds references through the transfer can't see one that is left out.
class BenchAsset : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(BenchAsset, Object, 16, false)
public:
    BenchAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_First, "m_First");
        transfer.Transfer(m_Second, "m_Second");
    }
    PPtr<Object> m_First;
    PPtr<Object> m_Second;
};

// In the texture class's place: marked, never walked.
class BenchTexture : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(BenchTexture, Object, 28, false)
public:
    BenchTexture(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

// Links a game object to the head of a material chain. Its single reference is passed on in
// Transfer, after the base class has transferred its own data.
class BenchRenderer : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(BenchRenderer, Kesto::Component, 19, false)
public:
    BenchRenderer(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Material, "m_Material");
    }
    PPtr<Object> m_Material;
};

KESTO_IMPLEMENT_OBJECT_CLASS(BenchAsset)
KESTO_IMPLEMENT_CLASS_REGISTRATION(BenchAsset, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(BenchTexture)
KESTO_IMPLEMENT_CLASS_REGISTRATION(BenchTexture, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(BenchRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(BenchRenderer, nullptr, nullptr, nullptr)

template<class T>
T* New(int32_t instanceID = 0)
{
    // The cast is unchecked. It holds because the class id asked for is T's own, so T has to be
    // registered before the first call.
    return static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), instanceID, kMemBaseObject, kRegisterNow));
}

// Keeps plain pointers to the game objects of one round, so that Teardown can destroy them. The
// vector owns nothing: letting a Scene go out of scope frees no object.
struct Scene
{
    std::vector<Object*> roots;
};

// count / 10 game objects with a transform and a renderer each; 3 x that many materials in
// chains of three; as many file-backed textures; count / 10 unreferenced assets.
void Generate(int count, Scene& scene)
{
    // Ten objects belong to each game object: itself, its transform, its renderer, three
    // materials, three textures and one unreferenced asset. For 100,000 that is 10,000 game
    // objects, 30,000 materials, 30,000 textures and 10,000 loose assets.
    const int gameObjects = count / 10;
    const int materials = 3 * gameObjects;
    std::vector<BenchAsset*> material(materials);
    for (int i = 0; i < materials; ++i)
    {
        material[i] = New<BenchAsset>();
        // Textures get explicit ids 2, 4, 6 and so on, the same ones in every round, so those of
        // one round have to be gone before the next round generates its own.
        BenchTexture* texture = New<BenchTexture>(2 * (i + 1));
        texture->SetIsPersistent(true);
        material[i]->m_First = PPtr<Object>(texture);
    }
    // Links material i to material i + gameObjects. With 10,000 game objects, material 0 points to
    // 10,000, which points to 20,000, where the chain ends. The loop stops before the last third,
    // whose m_Second stays unset.
    for (int i = 0; i + gameObjects < materials; ++i)
        material[i]->m_Second = PPtr<Object>(material[i + gameObjects]);
    for (int i = 0; i < gameObjects; ++i)
    {
        Kesto::GameObject& gameObject = CreateGameObjectWithComponents("", "Transform", nullptr);
        BenchRenderer* renderer = New<BenchRenderer>();
        gameObject.AddComponentInternal(renderer);
        // Only the first third of the materials is referenced by renderers. The other two thirds
        // can be reached through m_Second alone, so the collection has to follow whole chains to
        // keep them.
        renderer->m_Material = PPtr<Object>(material[i]);
        scene.roots.push_back(&gameObject);
    }
    // Nothing keeps a pointer to these assets, so they are what the timed collection is expected
    // to free.
    for (int i = 0; i < count / 10; ++i)
        New<BenchAsset>();
}

// Destroying the game objects removes the renderers' references, which leaves the material chains
// without a user in the scene. The collection that follows is therefore the one that clears
// materials and textures, and it runs outside the timed part.
void Teardown(Scene& scene)
{
    for (Object* root : scene.roots)
        DestroyObjectImmediate(root);
    scene.roots.clear();
    UnloadUnusedAssets();
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}
} // namespace

int main(int argc, char** argv)
{
    int count = argc > 1 ? atoi(argv[1]) : BenchCount(100000, 100);
    // Rounds down to a multiple of ten with a minimum of ten: 12345 becomes 12340, and 7 or a
    // negative count becomes 10. The shares in Generate and the check at the end rely on this.
    count = std::max(10, count - count % 10);
    // BenchTexture takes class id 28 through this call, made ahead of RegisterAllClasses. That is
    // why it is missing from the classes registered by hand below.
    InstallEngineClassImplementation(28, &RegisterClass_BenchTexture, &BenchTexture::RegisterClassStatic);
    RegisterAllClasses();
    RegisterClass_BenchAsset();
    RegisterClass_BenchRenderer();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();

    double bestWalk = 1e9, bestCollect = 1e9;
    int live = 0, freed = 0;
    for (int round = 0; round < 3; ++round)
    {
        Scene scene;
        Generate(count, scene);
        // With no array given, only the number of objects is used. It is taken before the
        // collection, so that the difference afterwards tells how many were freed.
        live = Object::FindAllDerivedObjects(0, nullptr, false);

        // Baseline: one walk of the map, touching each object.
        auto walkStart = std::chrono::steady_clock::now();
        // The array is filled inside the timed part, so the baseline covers collecting the
        // pointers as well as reading each object.
        dynamic_array<Object*> all(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(0, &all, false);
        // The sum forces a read from each object, and the test on it after the clock stops keeps
        // the loop from being optimised away.
        uint64_t sum = 0;
        for (Object* object : all)
            sum += uint64_t(object->GetClassID()) + uint64_t(object->GetHideFlags());
        auto walkEnd = std::chrono::steady_clock::now();
        if (sum == 0)
            printf("empty map\n");
        bestWalk = std::min(bestWalk, Seconds(walkStart, walkEnd));

        auto collectStart = std::chrono::steady_clock::now();
        UnloadUnusedAssets();
        auto collectEnd = std::chrono::steady_clock::now();
        bestCollect = std::min(bestCollect, Seconds(collectStart, collectEnd));
        freed = live - Object::FindAllDerivedObjects(0, nullptr, false);

        Teardown(scene);
    }

    printf("objects: %d (freed by each collection: %d)\n", live, freed);
    printf("plain walk of the instance map: %.3f ms\n", bestWalk * 1e3);
    printf("UnloadUnusedAssets:             %.3f ms\n", bestCollect * 1e3);
    printf("ratio (UnloadUnusedAssets / walk): %.1f\n", bestCollect / bestWalk);
    // The exit code checks the last round: exactly the loose assets must be gone. For 100,000
    // objects that means 10,000 freed; a larger number would mean that something still referenced
    // was lost, and gives 1.
    return freed == count / 10 ? 0 : 1;
}
