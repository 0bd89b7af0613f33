// A million Vector3 operations (add, dot, normalize) in managed code on the engine's
// KestoEngine.Vector3, against the same loop on the engine's C++ Vector3f in this run; and
// the collection count around the managed loop, which must not change (no allocation).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "bench/ManagedBench.h"
#include "bench/BenchSmoke.h"

// Runs one recurrence in three forms: managed on Vector3, managed on plain floats, and C++ on
// Vector3f. Each iteration takes a and axis from the one before, so the loops time a dependent
// chain and not independent operations. main invokes both managed methods once with a small count,
// then times the three forms in turn for five rounds and keeps the fastest time of each. The exit
// code carries the outcome: 1 when loading or the first calls fail, 2 when the collection count
// moved, otherwise 0.
static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchVector3 {\n"
    "  public static float Loop(int n) {\n"
    "    Vector3 a = new Vector3(0.5f, -0.25f, 1.0f);\n"
    "    Vector3 step = new Vector3(0.001f, 0.002f, -0.0005f);\n"
    "    Vector3 axis = new Vector3(0.0f, 1.0f, 0.0f);\n"
    "    float sum = 0.0f;\n"
    "    for (int i = 0; i < n; i++) {\n"
    "      a = a + step;\n"
    "      sum += Vector3.Dot(a, axis);\n"
    "      axis = Vector3.Normalize(a + axis);\n"
    "    }\n"
    "    return sum;\n"
    "  }\n"
    // The same loop on plain floats: what the JIT makes of the arithmetic alone.
    "  public static float LoopFloats(int n) {\n"
    "    float ax = 0.5f, ay = -0.25f, az = 1.0f, bx = 0.0f, by = 1.0f, bz = 0.0f, sum = 0.0f;\n"
    "    for (int i = 0; i < n; i++) {\n"
    "      ax += 0.001f; ay += 0.002f; az += -0.0005f;\n"
    "      sum += ax * bx + ay * by + az * bz;\n"
    "      float vx = ax + bx, vy = ay + by, vz = az + bz;\n"
    "      float l = (float)System.Math.Sqrt(vx * vx + vy * vy + vz * vz);\n"
    "      if (l > 1e-5f) { bx = vx / l; by = vy / l; bz = vz / l; } else { bx = 0.0f; by = 0.0f; bz = 0.0f; }\n"
    "    }\n"
    "    return sum;\n"
    "  }\n"
    "}\n";

// The same loop on the engine's native vector; Normalize mirrors the managed threshold.
static float NativeLoop(int n)
{
    // The start values and the step must stay equal to those in both managed loops, or the times
    // and sums no longer describe the same work.
    Vector3f a(0.5f, -0.25f, 1.0f);
    Vector3f step(0.001f, 0.002f, -0.0005f);
    Vector3f axis(0.0f, 1.0f, 0.0f);
    float sum = 0.0f;
    for (int i = 0; i < n; i++)
    {
        // In the first iteration a becomes (0.501, -0.248, 0.9995), the dot product with (0, 1, 0)
        // adds -0.248 to sum, and v is (0.501, 0.752, 0.9995). Its length is about 1.347, so axis
        // becomes about (0.372, 0.558, 0.742).
        a = a + step;
        sum += Dot(a, axis);
        Vector3f v = a + axis;
        float length = Magnitude(v);
        // A vector too short to normalize gives zero instead of a division by a tiny length; the
        // next dot product then adds nothing.
        axis = length > 1e-5f ? v / length : Vector3f::zero;
    }
    return sum;
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? atoi(argv[1]) : BenchCount(1000000, 1000);
    MonoClass* klass = LoadBenchClass("vector3", kSource, "BenchVector3");
    // A null class leaves both methods null, so the single test below covers a failed load as well
    // as a missing method.
    MonoMethod* loop = klass != nullptr ? mono_class_get_method_from_name(klass, "Loop", 1) : nullptr;
    MonoMethod* loopFloats = klass != nullptr ? mono_class_get_method_from_name(klass, "LoopFloats", 1) : nullptr;
    if (loop == nullptr || loopFloats == nullptr)
        return 1;

    MonoObject* exception = nullptr;
    // The first invoke of a method includes its JIT compilation; this short call of each loop
    // keeps that out of the timed rounds.
    int warm = 1000;
    // mono_runtime_invoke takes a value-type argument as a pointer to the value, hence the address
    // of the int.
    void* warmArguments[1] = { &warm };
    mono_runtime_invoke(loop, nullptr, warmArguments, &exception);
    mono_runtime_invoke(loopFloats, nullptr, warmArguments, &exception);
    if (exception != nullptr)
    {
        fprintf(stderr, "the managed loop raised an exception\n");
        return 1;
    }

    int n = count;
    void* arguments[1] = { &n };
    double managedTime = 1e9, nativeTime = 1e9, floatsTime = 1e9;
    float managedSum = 0.0f, nativeSum = 0.0f;
    // The collection count moves only once enough has been allocated to trigger a collection, so
    // the used size is read beside it to show smaller growth.
    int collectionsBefore = mono_gc_collection_count(0);
    int64_t usedBefore = mono_gc_get_used_size();
    for (int round = 0; round < 5; round++)
    {
        auto start = std::chrono::steady_clock::now();
        MonoObject* boxed = mono_runtime_invoke(loop, nullptr, arguments, &exception);
        managedTime = std::min(managedTime, Seconds(start));
        managedSum = *static_cast<float*>(mono_object_unbox(boxed));

        start = std::chrono::steady_clock::now();
        nativeSum = NativeLoop(n);
        nativeTime = std::min(nativeTime, Seconds(start));

        start = std::chrono::steady_clock::now();
        mono_runtime_invoke(loopFloats, nullptr, arguments, &exception);
        floatsTime = std::min(floatsTime, Seconds(start));
    }
    int collectionsAfter = mono_gc_collection_count(0);
    int64_t usedAfter = mono_gc_get_used_size();

    // Best seconds times 1e9 over n gives nanoseconds per iteration: 0.012 s for 1,000,000
    // iterations prints as 12.00.
    printf("managed Vector3 loop %7.2f ns/iteration (add, dot, add, normalize)\n", managedTime * 1e9 / n);
    printf("C++ Vector3f loop    %7.2f ns/iteration\n", nativeTime * 1e9 / n);
    printf("managed float loop   %7.2f ns/iteration (the same arithmetic without Vector3)\n", floatsTime * 1e9 / n);
    // The first ratio sets managed code against C++; the second stays within the JIT and shows
    // what the Vector3 type and its calls add to the bare arithmetic.
    printf("ratio managed/C++    %7.2f   managed Vector3/managed floats %.2f\n", managedTime / nativeTime, managedTime / floatsTime);
    // Each call returns one boxed float: a few bytes per call, none per iteration.
    printf("collections during %d managed iterations: %d; heap growth %lld bytes\n", 5 * n,
        collectionsAfter - collectionsBefore, (long long)(usedAfter - usedBefore));
    // Using nativeSum here keeps NativeLoop's result observable, so the compiler cannot drop the
    // loop as dead code.
    printf("results managed %.6g, C++ %.6g\n", managedSum, nativeSum);

    return collectionsAfter == collectionsBefore ? 0 : 2;
}
