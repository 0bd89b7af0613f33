// The most frequent engine-object calls of scripts, each against the plain managed operation it
// stands in for, in one run: `obj == null` and `if (obj)` against a reference comparison,
// `component.transform` against a managed field read, and `transform.position` get and set
// against a managed Vector3 field. Best and median of five interleaved rounds of each ratio.
// Goal: obj == null and if (obj) at most 8 times a reference comparison
// Goal: component.transform at most 15 times a field read
// Goal: transform.position get at most 5 times, and set at most 8 times, a Vector3 field
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "bench/EngineBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// Each method takes a target and a count, the shape Run relies on, and returns or stores something
// in each step so that the loop has a result. The baselines read their field through h in every
// step instead of keeping it in a local. The casts to object make the comparison a plain reference
// one; otherwise the cost of the engine's own null test would be added to component.transform and
// to its baseline.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class CoreCalls {\n"
    "  public object plain; public Transform cached; public Vector3 value;\n"
    "  public static int EqualsNull(GameObject o, int n) { int c = 0; for (int i = 0; i < n; i++) if (o == null) c++; else c += 2; return c; }\n"
    "  public static int ToBool(GameObject o, int n) { int c = 0; for (int i = 0; i < n; i++) if (o) c += 2; else c++; return c; }\n"
    "  public static int ReferenceNull(CoreCalls h, int n) { int c = 0; for (int i = 0; i < n; i++) if (h.plain == null) c++; else c += 2; return c; }\n"
    "  public static int ComponentTransform(Component o, int n) { int c = 0; for (int i = 0; i < n; i++) if ((object)o.transform != null) c++; return c; }\n"
    "  public static int FieldTransform(CoreCalls h, int n) { int c = 0; for (int i = 0; i < n; i++) if ((object)h.cached != null) c++; return c; }\n"
    "  public static float GetPosition(Transform t, int n) { float s = 0; for (int i = 0; i < n; i++) s += t.position.x; return s; }\n"
    "  public static float GetField(CoreCalls h, int n) { float s = 0; for (int i = 0; i < n; i++) s += h.value.x; return s; }\n"
    "  public static void SetPosition(Transform t, int n) { Vector3 v = new Vector3(1, 2, 3); for (int i = 0; i < n; i++) { v.x = i; t.position = v; } }\n"
    "  public static void SetField(CoreCalls h, int n) { Vector3 v = new Vector3(1, 2, 3); for (int i = 0; i < n; i++) { v.x = i; h.value = v; } }\n"
    "}\n";

namespace
{
// Set once by main before the first Run, which looks its methods up here.
MonoClass* s_Class = nullptr;

// Times one invocation of a static method that loops count times, so the cost of entering managed
// code is spread over the whole loop. The lookup is done before the clock starts.
double Run(const char* name, MonoObject* target, int count)
{
    MonoMethod* method = mono_class_get_method_from_name(s_Class, name, 2);
    // Mono takes a reference argument as the object itself and a value type as a pointer to it,
    // hence target against &count.
    void* arguments[] = { target, &count };
    MonoObject* exception = nullptr;
    auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    const double seconds = Seconds(start);
    // The exception is only reported. The time is still returned, so after this message the
    // figures of that method mean nothing.
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", name);
    return seconds;
}
}

int main(int argc, char** argv)
{
    const int calls = argc > 1 ? atoi(argv[1]) : BenchCount(2000000, 2000);
    s_Class = LoadEngineBenchClass("corecalls", kSource, "CoreCalls");
    if (s_Class == nullptr)
        return 1;

    // The component names end with a null pointer, which closes the variable argument list.
    Kesto::GameObject& gameObject = CreateGameObjectWithComponents("Bench", "Transform", nullptr);
    MonoObject* wrapper = ScriptingObjectOfObject(&gameObject);
    // This wrapper serves as the Component of ComponentTransform and as the Transform of
    // GetPosition and SetPosition, and it is stored in the holder's field.
    MonoObject* transform = ScriptingObjectOfObject(gameObject.QueryComponentExactClass(4));
    MonoObject* holder = mono_object_new(mono_domain_get(), s_Class);
    if (wrapper == nullptr || transform == nullptr || holder == nullptr)
        return 1;
    // A pinned handle: the holder is used from C++ across many invocations, and the collector must
    // neither free nor move it in the meantime.
    uint32_t pin = mono_gchandle_new(holder, true);
    // With the field set, FieldTransform finds a non-null reference in every step and takes the
    // same branch as ComponentTransform. The field plain is left null, which is what ReferenceNull
    // compares.
    mono_field_set_value(holder, mono_class_get_field_from_name(s_Class, "cached"), transform);

    struct Pair
    {
        const char* label;
        const char* call;
        MonoObject* callTarget;
        const char* baseline;
        double goal;
        // Start values in seconds, far above a real round, so the first measurement replaces them.
        double callTime = 1e9, baselineTime = 1e9;
        // One entry a round, for the best and the median that are judged against the goal.
        std::vector<double> ratios {};
    };
    Pair pairs[] = {
        { "obj == null        / reference == null", "EqualsNull", wrapper, "ReferenceNull", 8 },
        { "if (obj)           / reference == null", "ToBool", wrapper, "ReferenceNull", 8 },
        { "component.transform / field read       ", "ComponentTransform", transform, "FieldTransform", 15 },
        { "transform.position get / Vector3 field ", "GetPosition", transform, "GetField", 5 },
        { "transform.position set / Vector3 field ", "SetPosition", transform, "SetField", 8 },
    };
    for (Pair& pair : pairs)
    {
        // Runs each method once with a small count, so that its compilation isn't part of a timed
        // round.
        Run(pair.call, pair.callTarget, 1000);
        Run(pair.baseline, holder, 1000);
    }
    // Five rounds, interleaved.
    for (int round = 0; round < 5; round++)
        for (Pair& pair : pairs)
        {
            // Call and baseline run back to back, so a slow phase of the machine tends to hit both
            // and largely cancels out in their ratio.
            const double call = Run(pair.call, pair.callTarget, calls), baseline = Run(pair.baseline, holder, calls);
            pair.callTime = std::min(pair.callTime, call);
            pair.baselineTime = std::min(pair.baselineTime, baseline);
            // The ratio is taken within the round. Dividing the two best times instead could
            // combine figures from different rounds.
            pair.ratios.push_back(call / baseline);
        }
    for (const Pair& pair : pairs)
    {
        // The times are for whole loops: 0.02 s over 2,000,000 calls prints as 10 ns.
        printf("%s  %7.2f ns / %7.2f ns (best)\n", pair.label, pair.callTime * 1e9 / calls, pair.baselineTime * 1e9 / calls);
        PrintBenchGoal(pair.label, pair.ratios, AtMost(pair.goal));
    }
    // Freed only after the last Run, since the baselines use the holder until then.
    mono_gchandle_free(pin);
    return 0;
}
