// Matrix4x4 * Matrix4x4 in managed code against the same product on the engine's Matrix4x4f
// in C++, in this run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "bench/ManagedBench.h"
#include "bench/BenchSmoke.h"

// Each step multiplies by a rotation-like matrix and renormalizes nothing; the factors stay
// bounded because the step matrix is orthogonal.
static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchMatrix {\n"
    "  public static float Loop(int n) {\n"
    "    Matrix4x4 step = Matrix4x4.TRS(new Vector3(0.001f, 0.0f, 0.0f), Quaternion.Euler(0.5f, 1.0f, 1.5f), Vector3.one);\n"
    "    Matrix4x4 m = Matrix4x4.identity;\n"
    "    float sum = 0.0f;\n"
    "    for (int i = 0; i < n; i++) {\n"
    "      m = m * step;\n"
    "      sum += m.m03;\n"
    "    }\n"
    "    return sum;\n"
    "  }\n"
    "}\n";

// Repeats the managed Loop step by step with the same inputs. Each product needs the one before
// it, so the steps can't overlap freely, and the returned sum gives the loop a result that is
// used.
static float NativeLoop(int n)
{
    Matrix4x4f step;
    // Quaternion.Euler takes degrees while this side works in radians, hence the factor pi / 180:
    // 0.5 degrees become about 0.0087.
    step.SetTRS(Vector3f(0.001f, 0.0f, 0.0f), EulerToQuaternion(Vector3f(0.5f, 1.0f, 1.5f) * 0.0174532924f), Vector3f::one);
    Matrix4x4f m = Matrix4x4f::identity;
    float sum = 0.0f;
    for (int i = 0; i < n; i++)
    {
        m = m * step;
        // Row 0, column 3, the element called m03 in the script.
        sum += m.Get(0, 3);
    }
    return sum;
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? atoi(argv[1]) : BenchCount(1000000, 1000);
    MonoClass* klass = LoadBenchClass("matrix", kSource, "BenchMatrix");
    // A class that failed to load leaves the method null too, so one test below covers both cases.
    MonoMethod* loop = klass != nullptr ? mono_class_get_method_from_name(klass, "Loop", 1) : nullptr;
    if (loop == nullptr)
        return 1;

    MonoObject* exception = nullptr;
    // A first short call has the loop compiled before the timed rounds, and shows early whether it
    // raises an exception.
    int warm = 1000;
    void* warmArguments[1] = { &warm };
    mono_runtime_invoke(loop, nullptr, warmArguments, &exception);
    if (exception != nullptr)
    {
        fprintf(stderr, "the managed loop raised an exception\n");
        return 1;
    }

    int n = count;
    void* arguments[1] = { &n };
    // The start values are far above a real round, so the first measurement replaces them.
    double managedTime = 1e9, nativeTime = 1e9;
    float managedSum = 0.0f, nativeSum = 0.0f;
    for (int round = 0; round < 5; round++)
    {
        auto start = std::chrono::steady_clock::now();
        // The float comes back boxed. It is unboxed after the clock is read, so that isn't part of
        // the time.
        MonoObject* boxed = mono_runtime_invoke(loop, nullptr, arguments, &exception);
        managedTime = std::min(managedTime, Seconds(start));
        managedSum = *static_cast<float*>(mono_object_unbox(boxed));

        start = std::chrono::steady_clock::now();
        // Runs right after the managed loop in each round, so both meet similar machine
        // conditions.
        nativeSum = NativeLoop(n);
        nativeTime = std::min(nativeTime, Seconds(start));
    }

    printf("managed Matrix4x4 * Matrix4x4 %7.2f ns/product\n", managedTime * 1e9 / n);
    printf("C++ Matrix4x4f * Matrix4x4f   %7.2f ns/product\n", nativeTime * 1e9 / n);
    printf("ratio managed/C++             %7.2f\n", managedTime / nativeTime);
    // The sums show that both loops computed the same thing. They may differ in the last digits,
    // since the two sides needn't round alike.
    printf("results managed %.6g, C++ %.6g\n", managedSum, nativeSum);

    return 0;
}
