// The cost of an internal call on value types: Quaternion * Vector3 computed in managed code
// against a loop of the same length whose body is one round trip through a quaternion internal
// call (Quaternion.Inverse: two quaternions by reference, almost no native work), in this run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "bench/ManagedBench.h"
#include "bench/BenchSmoke.h"

// Both loops feed their result into the next step, so no step can be skipped or moved out of the
// loop. A rotation keeps the length of v, so it neither grows nor fades over millions of steps.
// Inverting a unit quaternion flips the sign of x, so q switches between two values and the sum
// cancels in pairs: -x, then +x. With an even count the second printed result is therefore close
// to 0.
static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchQuaternion {\n"
    "  public static float RotateLoop(int n) {\n"
    "    Quaternion q = Quaternion.Euler(10.0f, 20.0f, 30.0f);\n"
    "    Vector3 v = new Vector3(0.5f, -0.25f, 1.0f);\n"
    "    float sum = 0.0f;\n"
    "    for (int i = 0; i < n; i++) {\n"
    "      v = q * v;\n"
    "      sum += v.x;\n"
    "    }\n"
    "    return sum;\n"
    "  }\n"
    "  public static float InverseLoop(int n) {\n"
    "    Quaternion q = Quaternion.Euler(10.0f, 20.0f, 30.0f);\n"
    "    float sum = 0.0f;\n"
    "    for (int i = 0; i < n; i++) {\n"
    "      q = Quaternion.Inverse(q);\n"
    "      sum += q.x;\n"
    "    }\n"
    "    return sum;\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    const int count = argc > 1 ? atoi(argv[1]) : BenchCount(2000000, 2000);
    MonoClass* klass = LoadBenchClass("quaternion", kSource, "BenchQuaternion");
    MonoMethod* rotate = klass != nullptr ? mono_class_get_method_from_name(klass, "RotateLoop", 1) : nullptr;
    MonoMethod* inverse = klass != nullptr ? mono_class_get_method_from_name(klass, "InverseLoop", 1) : nullptr;
    // Covers a class that didn't load as well, because both methods are null in that case.
    if (rotate == nullptr || inverse == nullptr)
        return 1;

    MonoObject* exception = nullptr;
    int warm = 1000;
    void* warmArguments[1] = { &warm };
    // Both loops run once with 1,000 steps, so that compiling them and setting up the internal
    // call don't count in the first timed round.
    mono_runtime_invoke(rotate, nullptr, warmArguments, &exception);
    mono_runtime_invoke(inverse, nullptr, warmArguments, &exception);
    if (exception != nullptr)
    {
        fprintf(stderr, "a managed loop raised an exception\n");
        return 1;
    }

    int n = count;
    // Mono takes a value type by its address. Both loops share this array, since each has a single
    // int parameter.
    void* arguments[1] = { &n };
    double rotateTime = 1e9, inverseTime = 1e9;
    float sums[2] = { 0.0f, 0.0f };
    for (int round = 0; round < 5; round++)
    {
        // The two loops alternate in each round, and each keeps its best time, so a disturbance in
        // one round doesn't decide the result.
        auto start = std::chrono::steady_clock::now();
        MonoObject* boxed = mono_runtime_invoke(rotate, nullptr, arguments, &exception);
        rotateTime = std::min(rotateTime, Seconds(start));
        // Has to be read before boxed is reused for the second loop. It comes after the clock is
        // read, so unboxing isn't timed.
        sums[0] = *static_cast<float*>(mono_object_unbox(boxed));

        start = std::chrono::steady_clock::now();
        boxed = mono_runtime_invoke(inverse, nullptr, arguments, &exception);
        inverseTime = std::min(inverseTime, Seconds(start));
        sums[1] = *static_cast<float*>(mono_object_unbox(boxed));
    }

    printf("managed Quaternion * Vector3      %7.2f ns/iteration\n", rotateTime * 1e9 / n);
    printf("Quaternion.Inverse internal call  %7.2f ns/iteration\n", inverseTime * 1e9 / n);
    // Above 1, the round trip through the internal call costs more than the whole rotation in
    // managed code. Both times include the same loop and addition, which pulls the ratio towards
    // 1.
    printf("ratio internal call/managed rotate %6.2f\n", inverseTime / rotateTime);
    // Printing the sums makes use of both results and lets two runs with the same count be
    // compared.
    printf("results %.6g %.6g\n", sums[0], sums[1]);

    return 0;
}
