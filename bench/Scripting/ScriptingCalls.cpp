// Costs of crossing into and out of managed code, each against a baseline measured here:
// an internal call against a P/Invoke of the same native function and against a direct C++
// call; a prepared invocation against a raw mono_runtime_invoke; the short-ASCII string
// conversion against the UTF-8 one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "bench/BenchSmoke.h"

// Compiles a static C# class whose loops call the C library's abs in three ways, then times those
// loops beside native loops that invoke managed code and convert strings. The loops over native
// calls run inside managed code, so one runtime invoke covers a whole round and its own cost
// hardly counts. The registration of the internal calls is handed over before the runtime starts,
// and the assembly is then opened directly by path. Results go into sums so that the work stays
// observable.
static const char kSource[] =
    "using System.Runtime.CompilerServices;\n"
    "using System.Runtime.InteropServices;\n"
    "public static class BenchCalls {\n"
    "  [MethodImpl(MethodImplOptions.InternalCall)] public static extern int InternalAbs(int v);\n"
    "  [MethodImpl(MethodImplOptions.InternalCall)] public static extern int RawInternalAbs(int v);\n"
    "  public static int LoopRawInternal(int n) { int s = 0; for (int i = 0; i < n; i++) s += RawInternalAbs(-i); return s; }\n"
    "  [DllImport(\"libc.so.6\", EntryPoint = \"abs\")] public static extern int PInvokeAbs(int v);\n"
    "  public static int LoopInternal(int n) { int s = 0; for (int i = 0; i < n; i++) s += InternalAbs(-i); return s; }\n"
    "  public static int LoopPInvoke(int n) { int s = 0; for (int i = 0; i < n; i++) s += PInvokeAbs(-i); return s; }\n"
    "  public static int Identity(int v) { return v; }\n"
    "}\n";

// Takes the current time itself, so the call marks the end of the measured stretch. The steady
// clock does not jump when the system time is changed.
static double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// KESTO_BUILD_DIR takes precedence. Otherwise the folder is found from the running program:
// /build/bench/tool gives /build/bench/../Data/Managed.
static std::string ManagedFolder()
{
    if (const char* build = getenv("KESTO_BUILD_DIR"))
        return std::string(build) + "/Data/Managed";
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // failure returns -1 and gives an empty path.
    std::string path(self, n > 0 ? (size_t)n : 0);
    return path.substr(0, path.rfind('/')) + "/../Data/Managed";
}

// The one native function all three calls reach: the C library's abs.
static int (*volatile s_Abs)(int) = static_cast<int (*)(int)>(&abs);

int main(int argc, char** argv)
{
    const int calls = argc > 1 ? atoi(argv[1]) : BenchCount(2000000, 2000);
    const char* temporary = getenv("TMPDIR");
    std::string folder = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-scripting-" + std::to_string(getpid());
    std::string source = folder + "/BenchCalls.cs";
    std::string dll = folder + "/Managed/BenchCalls.dll";
    // Unlike a script derived from an engine class, this source needs just the system libraries,
    // so mcs gets no extra reference.
    std::string command = "mkdir -p '" + folder + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + source + "' && mcs -nologo -target:library -out:'" + dll + "' '" + source + "'";
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return 1;
    }

    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(ManagedFolder().c_str()));
    // The lambda captures nothing; s_Abs is static. It reports success only if both registrations
    // succeed, and the second is skipped when the first fails.
    AddInternalCallRegistration([] {
        // The text has to match the class and method declared in the C# source, as that is how the
        // runtime ties the extern method to its native function.
        return RegisterInternalCall("BenchCalls::InternalAbs", (const void*)s_Abs)
            && RegisterRawInternalCall("BenchCalls::RawInternalAbs", (const void*)s_Abs);
    });
    if (!StartScriptingRuntime(directories, directories[0]))
        return 1;
    MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), dll.c_str());
    // Guards against an assembly that did not open, so one null test below covers both a missing
    // file and a missing class.
    MonoClass* klass = assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), "", "BenchCalls") : nullptr;
    if (klass == nullptr)
        return 1;
    // The last argument is the parameter count; the loops and Identity take one int.
    MonoMethod* loopInternal = mono_class_get_method_from_name(klass, "LoopInternal", 1);
    MonoMethod* loopPInvoke = mono_class_get_method_from_name(klass, "LoopPInvoke", 1);
    MonoMethod* loopRawInternal = mono_class_get_method_from_name(klass, "LoopRawInternal", 1);
    MonoMethod* identity = mono_class_get_method_from_name(klass, "Identity", 1);
    MonoObject* exception = nullptr;

    // Warm up the JIT.
    int warm = 10;
    void* warmArguments[1] = { &warm };
    // Ten iterations go through the real call path, so the loops and the wrappers around their
    // native calls are compiled before the first timed round.
    mono_runtime_invoke(loopInternal, nullptr, warmArguments, &exception);
    mono_runtime_invoke(loopPInvoke, nullptr, warmArguments, &exception);
    mono_runtime_invoke(loopRawInternal, nullptr, warmArguments, &exception);

    // The runtime takes an int argument by address, so the count needs a variable that lives
    // through all the rounds.
    int count = calls;
    void* loopArguments[1] = { &count };
    // Invocations and conversions run fewer times than the plain calls: 2,000,000 calls give
    // 200,000 invocations and 400,000 conversions. Each result has to be divided by its own count.
    const int invokes = calls / 10;
    const int conversions = calls / 5;
    ScriptingMethodFactory_Mono factory;
    ScriptingMethodPtr method = factory.Produce(identity);
    // 29 ASCII characters, so both conversions produce text of the same length.
    MonoString* name = mono_string_new(mono_domain_get(), "OnCollisionEnterWithSomething");
    size_t total = 0;
    int sum = 0;

    // Best of three rounds of each, the rounds interleaved.
    double internalCall = 1e9, rawInternal = 1e9, pinvoke = 1e9, direct = 1e9, prepared = 1e9, raw = 1e9, shortAscii = 1e9, utf8 = 1e9;
    for (int round = 0; round < 3; round++)
    {
        auto start = std::chrono::steady_clock::now();
        mono_runtime_invoke(loopInternal, nullptr, loopArguments, &exception);
        internalCall = std::min(internalCall, Seconds(start));
        start = std::chrono::steady_clock::now();
        mono_runtime_invoke(loopRawInternal, nullptr, loopArguments, &exception);
        rawInternal = std::min(rawInternal, Seconds(start));
        start = std::chrono::steady_clock::now();
        mono_runtime_invoke(loopPInvoke, nullptr, loopArguments, &exception);
        pinvoke = std::min(pinvoke, Seconds(start));
        start = std::chrono::steady_clock::now();
        // s_Abs is a volatile pointer, so the compiler has to load it and make the call on each
        // pass instead of folding abs into the loop.
        for (int i = 0; i < calls; i++)
            sum += s_Abs(-i);
        direct = std::min(direct, Seconds(start));

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < invokes; i++)
        {
            // Built anew for each call, so the price includes preparing the argument, as it does
            // in the raw loop below.
            ScriptingInvocation invocation(method);
            invocation.arguments.AddInt(i);
            invocation.InvokeSimple();
        }
        prepared = std::min(prepared, Seconds(start));
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < invokes; i++)
        {
            void* arguments[1] = { &i };
            // Identity returns an int, which the runtime boxes into a new object, so this figure
            // includes an allocation per call.
            mono_runtime_invoke(identity, nullptr, arguments, &exception);
        }
        raw = std::min(raw, Seconds(start));

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < conversions; i++)
            total += ScriptingStringToStdString(name).size();
        shortAscii = std::min(shortAscii, Seconds(start));
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < conversions; i++)
        {
            // The runtime allocates this buffer and the caller has to free it with mono_free.
            // Copying it to an EngineString and freeing it belong to the timed cost, since the
            // other conversion also ends in a string object.
            char* text = mono_string_to_utf8(name);
            total += EngineString(text).size();
            mono_free(text);
        }
        utf8 = std::min(utf8, Seconds(start));
    }
    // Gives back what Produce returned, after the last invocation that uses it.
    factory.Release(method);

    printf("internal call     %7.2f ns/call   ratio internal/P-Invoke %.2f   internal/direct %.2f\n",
        internalCall * 1e9 / calls, internalCall / pinvoke, internalCall / direct);
    printf("raw internal call %7.2f ns/call   ratio raw/P-Invoke      %.2f   raw/direct      %.2f\n",
        rawInternal * 1e9 / calls, rawInternal / pinvoke, rawInternal / direct);
    printf("P/Invoke          %7.2f ns/call\n", pinvoke * 1e9 / calls);
    printf("direct C++ call   %7.2f ns/call\n", direct * 1e9 / calls);
    printf("prepared invoke   %7.2f ns/call\n", prepared * 1e9 / invokes);
    // Scaled by invokes, not calls. A ratio below 1 means that the prepared invocation was the
    // quicker one.
    printf("raw runtime invoke%7.2f ns/call   ratio prepared/raw      %.2f\n", raw * 1e9 / invokes, prepared / raw);
    printf("short ASCII string%7.2f ns/conv\n", shortAscii * 1e9 / conversions);
    printf("UTF-8 string      %7.2f ns/conv   ratio ascii/utf-8       %.2f\n", utf8 * 1e9 / conversions, shortAscii / utf8);
    // Uses both sums so that the compiler cannot drop the loops that feed them. After a single
    // conversion total is above zero, so nothing is printed.
    if (sum == 42 && total == 0)
        printf("\n");

    system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
