// In one run: Physics.Raycast from managed code through its binding against
// PhysicsManager::Raycast called from C++, the same rays onto 100 boxes; one RaycastAll
// through a column of 100 boxes against 100 Physics.Raycast calls, one onto each box; the
// shorter Physics.Raycast(Ray, out hit) and SphereCast(Ray, r) through their overload chains
// against their full forms, the same rays; and foreach over an engine-made Collision of 20
// contacts against an index loop over its contacts. Each pair: best of five rounds, and for the
// contacts the best and median of their ratios.
// Goal: the foreach over a Collision's contacts at most 23 times the index loop
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ExportGenerated/Physics/PhysicsBindings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsMessages.h"
#include "Runtime/Physics/ScriptCollision.h"
#include "bench/EngineBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
const int kBoxes = 100;

const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchPhysics {\n"
    // Rays straight down onto the boxes of the grid, one box after the other.
    "  public static int Rays(int n) { int hits = 0; RaycastHit hit;\n"
    "    for (int i = 0; i < n; i++) { int b = i % 100;\n"
    "      if (Physics.Raycast(new Vector3(b % 10 * 3, 10, b / 10 * 3), Vector3.down, out hit, float.PositiveInfinity, 1)) hits++; }\n"
    "    return hits; }\n"
    // The column of 100 boxes along +x at z = 100: all of them in one call, or one at a time.
    "  public static int All(int n) { int hits = 0;\n"
    "    for (int i = 0; i < n; i++) hits += Physics.RaycastAll(new Vector3(-10, 0, 100), Vector3.right, float.PositiveInfinity, 2).Length;\n"
    "    return hits; }\n"
    "  public static int OneByOne(int n) { int hits = 0; RaycastHit hit;\n"
    "    for (int i = 0; i < n; i++) for (int b = 0; b < 100; b++)\n"
    "      if (Physics.Raycast(new Vector3(b * 3, 10, 100), Vector3.down, out hit, float.PositiveInfinity, 2)) hits++;\n"
    "    return hits; }\n"
    // The grid's rays as rays: the shorter forms and the full forms they end in.
    "  static Ray GridRay(int i) { int b = i % 100; return new Ray(new Vector3(b % 10 * 3, 10, b / 10 * 3), Vector3.down); }\n"
    "  public static int RayShort(int n) { int hits = 0; RaycastHit hit;\n"
    "    for (int i = 0; i < n; i++) if (Physics.Raycast(GridRay(i), out hit)) hits++;\n"
    "    return hits; }\n"
    "  public static int RayFull(int n) { int hits = 0; RaycastHit hit;\n"
    "    for (int i = 0; i < n; i++) { Ray r = GridRay(i);\n"
    "      if (Physics.Raycast(r.origin, r.direction, out hit, float.PositiveInfinity, -5)) hits++; }\n"
    "    return hits; }\n"
    "  public static int SphereShort(int n) { int hits = 0;\n"
    "    for (int i = 0; i < n; i++) if (Physics.SphereCast(GridRay(i), 0.25f)) hits++;\n"
    "    return hits; }\n"
    "  public static int SphereFull(int n) { int hits = 0;\n"
    "    for (int i = 0; i < n; i++) if (Physics.SphereCast(GridRay(i), 0.25f, float.PositiveInfinity, -5)) hits++;\n"
    "    return hits; }\n"
    // A collision's contacts, n times over: enumerated, or indexed in its array.
    "  public static int Enumerated(Collision c, int n) { int count = 0;\n"
    "    for (int i = 0; i < n; i++) foreach (ContactPoint p in c) if (p.point.x >= 0) count++;\n"
    "    return count; }\n"
    "  public static int Indexed(Collision c, int n) { int count = 0;\n"
    "    for (int i = 0; i < n; i++) { ContactPoint[] contacts = c.contacts;\n"
    "      for (int j = 0; j < contacts.Length; j++) if (contacts[j].point.x >= 0) count++; }\n"
    "    return count; }\n"
    "}\n";

double Run(MonoMethod* method, int count, int* result, MonoObject* object = nullptr)
{
    void* countOnly[] = { &count };
    void* objectAndCount[] = { object, &count };
    void** arguments = object != nullptr ? objectAndCount : countOnly;
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    MonoObject* boxed = mono_runtime_invoke(method, nullptr, arguments, &exception);
    const double seconds = Seconds(start);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    *result = boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1;
    return seconds;
}

// The fastest of five runs of each method, alternating (each round's ratio into ratios when
// given); false when a result is not expected.
bool Compare(MonoMethod* a, MonoMethod* b, int count, int expected, double& first, double& second, MonoObject* object = nullptr,
    std::vector<double>* ratios = nullptr)
{
    int resultA = 0, resultB = 0;
    Run(a, count / 10 + 1, &resultA, object);
    Run(b, count / 10 + 1, &resultB, object);
    first = second = 1e9;
    for (int round = 0; round < 5; ++round)
    {
        const double x = Run(a, count, &resultA, object), y = Run(b, count, &resultB, object);
        first = std::min(first, x);
        second = std::min(second, y);
        if (ratios != nullptr)
            ratios->push_back(x / y);
    }
    if (resultA != expected || resultB != expected)
    {
        fprintf(stderr, "%s and %s gave %d and %d, not %d\n", mono_method_get_name(a), mono_method_get_name(b), resultA, resultB, expected);
        return false;
    }
    return true;
}

void NewBox(const Vector3f& position, int layer)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Bench Box", "Transform", "BoxCollider", nullptr);
    go.SetLayer(layer);
    static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()))->SetPosition(position);
}
} // namespace

int main(int argc, char** argv)
{
    const int rays = argc > 1 ? atoi(argv[1]) : BenchCount(200000, 200);
    InstallPhysicsClassImplementations();
    AddPhysicsBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("physics", kSource, "BenchPhysics");
    if (klass == nullptr)
        return 1;
    InstallComponentRequirementHooks();
    PhysicsManager* manager = static_cast<PhysicsManager*>(Object::CreateByClassID(PhysicsManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kPhysicsManager, manager);
    manager->Reset();
    manager->AwakeAfterLoad(0);
    // The grid on layer 0, the column on layer 1.
    for (int b = 0; b < kBoxes; ++b)
        NewBox(Vector3f(float(b % 10 * 3), 0, float(b / 10 * 3)), 0);
    for (int b = 0; b < kBoxes; ++b)
        NewBox(Vector3f(float(b * 3), 0, 100), 1);

    MonoMethod* managedRays = mono_class_get_method_from_name(klass, "Rays", 1);
    MonoMethod* all = mono_class_get_method_from_name(klass, "All", 1);
    MonoMethod* oneByOne = mono_class_get_method_from_name(klass, "OneByOne", 1);
    if (managedRays == nullptr || all == nullptr || oneByOne == nullptr)
        return 1;
    int hits = 0;
    Run(managedRays, 1000, &hits);
    Run(all, 10, &hits);
    Run(oneByOne, 10, &hits);

    double managed = 1e9, native = 1e9;
    int managedHits = 0, nativeHits = 0;
    for (int round = 0; round < 3; ++round)
    {
        managed = std::min(managed, Run(managedRays, rays, &managedHits));
        const auto start = std::chrono::steady_clock::now();
        nativeHits = 0;
        RaycastHit hit;
        for (int i = 0; i < rays; ++i)
        {
            const int b = i % kBoxes;
            if (manager->Raycast(Ray(Vector3f(float(b % 10 * 3), 10, float(b / 10 * 3)), Vector3f(0, -1, 0)),
                    std::numeric_limits<float>::infinity(), hit, 1u))
                ++nativeHits;
        }
        native = std::min(native, Seconds(start));
    }
    if (managedHits != rays || nativeHits != rays)
        fprintf(stderr, "the rays missed: %d and %d of %d\n", managedHits, nativeHits, rays);
    printf("Physics.Raycast through the binding %8.1f ns, PhysicsManager::Raycast %8.1f ns, ratio %6.2f\n", managed * 1e9 / rays,
        native * 1e9 / rays, managed / native);
    fflush(stdout);

    const int sweeps = std::max(1, rays / 200);
    double whole = 1e9, single = 1e9;
    int wholeHits = 0, singleHits = 0;
    for (int round = 0; round < 3; ++round)
    {
        whole = std::min(whole, Run(all, sweeps, &wholeHits));
        single = std::min(single, Run(oneByOne, sweeps, &singleHits));
    }
    if (wholeHits != sweeps * kBoxes || singleHits != sweeps * kBoxes)
        fprintf(stderr, "the column was not hit whole: %d and %d of %d\n", wholeHits, singleHits, sweeps * kBoxes);
    printf("RaycastAll of 100 hits %8.1f us, 100 Physics.Raycast calls %8.1f us, ratio %6.2f\n", whole * 1e6 / sweeps,
        single * 1e6 / sweeps, whole / single);
    fflush(stdout);

    MonoMethod* rayShort = mono_class_get_method_from_name(klass, "RayShort", 1);
    MonoMethod* rayFull = mono_class_get_method_from_name(klass, "RayFull", 1);
    MonoMethod* sphereShort = mono_class_get_method_from_name(klass, "SphereShort", 1);
    MonoMethod* sphereFull = mono_class_get_method_from_name(klass, "SphereFull", 1);
    MonoMethod* enumerated = mono_class_get_method_from_name(klass, "Enumerated", 2);
    MonoMethod* indexed = mono_class_get_method_from_name(klass, "Indexed", 2);
    if (rayShort == nullptr || rayFull == nullptr || sphereShort == nullptr || sphereFull == nullptr || enumerated == nullptr ||
        indexed == nullptr)
    {
        fprintf(stderr, "the benchmark's query and contact methods are missing\n");
        return 1;
    }
    double shorter = 0, full = 0;
    if (Compare(rayShort, rayFull, rays, rays, shorter, full))
        printf("Physics.Raycast(Ray, out hit) %8.1f ns, its full form %8.1f ns, ratio %6.2f\n", shorter * 1e9 / rays, full * 1e9 / rays,
            shorter / full);
    const int spheres = std::max(1, rays / 4);
    if (Compare(sphereShort, sphereFull, spheres, spheres, shorter, full))
        printf("Physics.SphereCast(Ray, r) %8.1f ns, its full form %8.1f ns, ratio %6.2f\n", shorter * 1e9 / spheres, full * 1e9 / spheres,
            shorter / full);
    fflush(stdout);

    // A collision message's record as the engine makes it, 20 contacts on the +x side.
    const int kContacts = 20;
    Collision record = {};
    record.contacts = dynamic_array<ContactRecord>(kMemTempAlloc);
    for (int c = 0; c < kContacts; ++c)
        record.contacts.push_back({ nullptr, nullptr, Vector3f(float(c), 0, 0), Vector3f(0, 1, 0) });
    MonoObject* collision = static_cast<MonoObject*>(CreateScriptCollision(record));
    if (collision == nullptr)
    {
        fprintf(stderr, "the engine made no Collision\n");
        return 1;
    }
    const uint32_t handle = mono_gchandle_new(collision, true);
    const int walks = std::max(1, rays / 10);
    double walked = 0, looped = 0;
    std::vector<double> contactRatios;
    if (Compare(enumerated, indexed, walks, walks * kContacts, walked, looped, collision, &contactRatios))
    {
        printf("foreach over a Collision of 20 contacts %8.1f ns, an index loop over its contacts %8.1f ns (best)\n", walked * 1e9 / walks,
            looped * 1e9 / walks);
        PrintBenchGoal("foreach over the contacts / index loop", contactRatios, AtMost(23.0));
    }
    mono_gchandle_free(handle);
    fflush(stdout);
    _Exit(0);
}
