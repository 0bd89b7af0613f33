// In one run: a foreach over the 10 states of an Animation (a new enumerator, GetStateCount and
// GetStateAtIndex at each step) against a loop over GetStateAtIndex up to GetStateCount, both
// reading each state's weight; the loop calls the two members through delegates bound to them,
// as a script inside the engine assembly would.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/ExportGenerated/Animation/AnimationBindings.h"
#include "Runtime/ExportGenerated/Animation/AnimationClipBindings.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Native code loads a small C# class, has it build an Animation with 10 clips, and times two
// managed walks over the resulting states. Setup has to run before either walk, because it fills
// the static fields (the Animation and the two delegates bound to it) that Foreach and Indexed
// read. Run invokes a managed method and returns the elapsed seconds; main warms both walks up,
// keeps the shortest of three timings for each, and prints nanoseconds per walk of the 10 states.
static const char kSource[] =
    "using System; using System.Reflection; using KestoEngine;\n"
    "public static class BenchStates {\n"
    "  static Animation s_Animation; static Func<int, AnimationState> s_At; static Func<int> s_Count;\n"
    "  public static int Setup() {\n"
    "    var go = new GameObject(\"Bench States\"); s_Animation = go.AddComponent<Animation>();\n"
    "    for (int i = 0; i < 10; i++) s_Animation.AddClip(new AnimationClip(), \"state\" + i);\n"
    "    const BindingFlags f = BindingFlags.NonPublic | BindingFlags.Instance;\n"
    "    s_At = (Func<int, AnimationState>)Delegate.CreateDelegate(typeof(Func<int, AnimationState>), s_Animation, typeof(Animation).GetMethod(\"GetStateAtIndex\", f));\n"
    "    s_Count = (Func<int>)Delegate.CreateDelegate(typeof(Func<int>), s_Animation, typeof(Animation).GetMethod(\"GetStateCount\", f));\n"
    "    return s_Count();\n"
    "  }\n"
    "  public static float Foreach(int n) { float w = 0; for (int r = 0; r < n; r++) foreach (AnimationState s in s_Animation) w += s.weight; return w; }\n"
    "  public static float Indexed(int n) { float w = 0; for (int r = 0; r < n; r++) for (int i = 0; i < s_Count(); i++) w += s_At(i).weight; return w; }\n"
    "}\n";

// A managed exception is printed to stderr and the time is returned all the same, so a caller
// learns of a failure from the result: main sees it for Setup as a null object.
static double Run(MonoMethod* method, void** arguments, MonoObject** result = nullptr)
{
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    // The methods are static, hence the null instance. Passing the address of exception makes Mono
    // hand a raised exception back here instead of treating it as unhandled.
    MonoObject* answer = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    if (result != nullptr)
        *result = answer;
    return Seconds(start);
}

int main(int argc, char** argv)
{
    int walks = argc > 1 ? atoi(argv[1]) : BenchCount(100000, 100);
    // Installation and registration come ahead of the class load, since Setup calls into the
    // Animation members as soon as it runs.
    InstallPhysicsClassImplementations();
    InstallAnimationClassImplementations();
    AddAnimationBindingsRegistration();
    AddAnimationClipBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("states", kSource, "BenchStates");
    if (klass == nullptr)
        return 1;
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* walk = mono_class_get_method_from_name(klass, "Foreach", 1);
    MonoMethod* indexed = mono_class_get_method_from_name(klass, "Indexed", 1);
    if (setup == nullptr || walk == nullptr || indexed == nullptr)
        return 1;
    MonoObject* count = nullptr;
    Run(setup, nullptr, &count);
    // Setup returns an int, which Mono delivers boxed, so it has to be unboxed before the
    // comparison.
    if (count == nullptr || *static_cast<int*>(mono_object_unbox(count)) != 10)
    {
        fprintf(stderr, "the benchmark animation does not hold 10 states\n");
        return 1;
    }
    // 1000 untimed walks let Mono compile both methods before the measured rounds.
    int warm = 1000;
    void* warmArguments[] = { &warm };
    Run(walk, warmArguments);
    Run(indexed, warmArguments);
    void* arguments[] = { &walks };
    // 1e9 seconds is above any real timing, so the first round replaces it.
    double enumerated = 1e9, looped = 1e9;
    for (int round = 0; round < 3; round++)
    {
        enumerated = std::min(enumerated, Run(walk, arguments));
        looped = std::min(looped, Run(indexed, arguments));
    }
    printf("foreach over 10 states %8.1f ns, GetStateAtIndex loop %8.1f ns, ratio %6.2f\n", enumerated * 1e9 / walks,
        looped * 1e9 / walks, enumerated / looped);
    // _Exit skips static destructors and exit handlers and need not flush stdio, so the printed
    // line is flushed by hand first.
    fflush(stdout);
    _Exit(0);
}
