// Two managed web paths against their baselines, in one run: the multipart body of a form with
// one 1 MB file field against a plain 1 MB copy through a memory stream (the same growth from
// 1024 bytes and the same final array), and `WWW.ParseResponseHeaders` of a 20-line header block
// against a loop that splits the lines and the pairs without the status, culture and key rules.
// Best and median of five interleaved rounds.
// Goal: the multipart body at most 2 times the memory-stream copy (the header parse is printed, no goal)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "bench/EngineBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// Setup has to run first, because the four measured methods read the static fields it fills. Each
// of them takes an iteration count and returns a sum that depends on every iteration. The header
// block is a status line plus headers 1 to 19, so 20 lines. Split finds no ": " in the status
// line, nor in the empty piece after the last line break, and so stores 19 entries, whose values
// keep their trailing carriage return. ParseResponseHeaders is not public, so reflection finds it
// once and a delegate calls it, which keeps reflection out of the timed loop.
static const char kSource[] =
    "using System;\n"
    "using System.Collections.Generic;\n"
    "using System.IO;\n"
    "using System.Reflection;\n"
    "using KestoEngine;\n"
    "public class FormBench {\n"
    "  static byte[] file;\n"
    "  static WebForm form;\n"
    "  static string block;\n"
    "  static Func<string, Dictionary<string, string>> parse;\n"
    "  public static void Setup() {\n"
    "    file = new byte[1 << 20];\n"
    "    for (int i = 0; i < file.Length; i++) file[i] = (byte)(i * 7);\n"
    "    form = new WebForm();\n"
    "    form.AddFileField(\"file\", file, \"data.bin\", \"application/octet-stream\");\n"
    "    string text = \"HTTP/1.1 200 OK\\r\\n\";\n"
    "    for (int i = 1; i < 20; i++) text += \"X-Header-\" + i + \": value number \" + i + \"; more=\" + (i * 31) + \"\\r\\n\";\n"
    "    block = text;\n"
    "    MethodInfo method = typeof(WWW).GetMethod(\"ParseResponseHeaders\", BindingFlags.Static | BindingFlags.NonPublic);\n"
    "    parse = (Func<string, Dictionary<string, string>>)Delegate.CreateDelegate(typeof(Func<string, Dictionary<string, string>>), method);\n"
    "  }\n"
    "  public static long Multipart(int n) { long s = 0; for (int i = 0; i < n; i++) s += form.body.Length; return s; }\n"
    "  public static long Copy(int n) {\n"
    "    long s = 0;\n"
    "    for (int i = 0; i < n; i++) using (MemoryStream m = new MemoryStream(1024)) { m.Write(file, 0, file.Length); s += m.ToArray().Length; }\n"
    "    return s;\n"
    "  }\n"
    "  public static long Parse(int n) { long s = 0; for (int i = 0; i < n; i++) s += parse(block).Count; return s; }\n"
    "  public static long Split(int n) {\n"
    "    long s = 0;\n"
    "    for (int i = 0; i < n; i++) {\n"
    "      Dictionary<string, string> d = new Dictionary<string, string>();\n"
    "      foreach (string line in block.Split('\\n')) {\n"
    "        int at = line.IndexOf(\": \", StringComparison.Ordinal);\n"
    "        if (at >= 0) d[line.Substring(0, at)] = line.Substring(at + 2);\n"
    "      }\n"
    "      s += d.Count;\n"
    "    }\n"
    "    return s;\n"
    "  }\n"
    "}\n";

// Runs a static managed method that takes one int and returns a long, and times the whole call. On
// failure it returns false and leaves result untouched, though seconds has already been written.
static bool Invoke(MonoMethod* method, int n, long long& result, double& seconds)
{
    // The runtime expects a value-type argument as a pointer to the value, hence the address of n.
    void* arguments[1] = { &n };
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    MonoObject* boxed = mono_runtime_invoke(method, nullptr, arguments, &exception);
    // The clock is read before the checks and the unboxing, so neither counts towards the time.
    seconds = Seconds(start);
    if (exception != nullptr || boxed == nullptr)
    {
        fprintf(stderr, "%s raised an exception\n", mono_method_get_name(method));
        return false;
    }
    // A managed long is 64 bits wide and comes back boxed; the value is copied out at once, so no
    // reference to the managed object is kept.
    result = *static_cast<long long*>(mono_object_unbox(boxed));
    return true;
}

int main(int argc, char** argv)
{
    const int bodies = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    const int parses = argc > 2 ? atoi(argv[2]) : BenchCount(100000, 100);
    MonoClass* klass = LoadEngineBenchClass("webform", kSource, "FormBench");
    if (klass == nullptr)
        return 1;
    // The last argument of each lookup is the parameter count: none for Setup, one for the
    // measured methods.
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* multipart = mono_class_get_method_from_name(klass, "Multipart", 1);
    MonoMethod* copy = mono_class_get_method_from_name(klass, "Copy", 1);
    MonoMethod* parse = mono_class_get_method_from_name(klass, "Parse", 1);
    MonoMethod* split = mono_class_get_method_from_name(klass, "Split", 1);
    MonoObject* exception = nullptr;
    // This fills the static fields the measured methods read, so it must come before the warm-up.
    mono_runtime_invoke(setup, nullptr, nullptr, &exception);
    if (exception != nullptr)
    {
        fprintf(stderr, "the set-up raised an exception\n");
        return 1;
    }

    long long r[4] = {};
    double best[4] = { 1e9, 1e9, 1e9, 1e9 };
    // The order matters: 0 and 1 are the multipart pair, 2 and 3 the header pair, and the ratios
    // and printed lines below rely on these indices.
    MonoMethod* methods[4] = { multipart, copy, parse, split };
    const int counts[4] = { bodies, bodies, parses, parses };
    // Warm-up with a tenth of the count, so that JIT compilation and first-use costs fall outside
    // the timed rounds. The added 1 keeps small counts from running nothing: 200 gives 21 calls, 2
    // gives 1. The sums left in r are overwritten by the rounds.
    for (int i = 0; i < 4; ++i)
    {
        double seconds = 0.0;
        if (!Invoke(methods[i], counts[i] / 10 + 1, r[i], seconds))
            return 1;
    }
    std::vector<double> bodyRatios;
    for (int round = 0; round < 5; ++round)
    {
        double roundSeconds[4] = {};
        // All four methods run once per round, so a slow spell of the machine tends to touch both
        // sides of a ratio instead of one.
        for (int i = 0; i < 4; ++i)
        {
            double seconds = 0.0;
            if (!Invoke(methods[i], counts[i], r[i], seconds))
                return 1;
            best[i] = std::min(best[i], seconds);
            roundSeconds[i] = seconds;
        }
        // Both methods ran the same number of bodies, so the ratio of total times is also the
        // ratio per body.
        bodyRatios.push_back(roundSeconds[0] / roundSeconds[1]);
    }

    // Total seconds become microseconds per item: 0.2 s for 200 bodies prints as 1000.0.
    printf("multipart body, one 1 MB file field %9.1f us/body\n", best[0] * 1e6 / bodies);
    printf("1 MB memory-stream copy             %9.1f us/copy\n", best[1] * 1e6 / bodies);
    PrintBenchGoal("ratio body/copy", bodyRatios, AtMost(2.0));
    printf("ParseResponseHeaders, 20 lines      %9.2f us/parse\n", best[2] * 1e6 / parses);
    printf("split-lines loop, 20 lines          %9.2f us/parse\n", best[3] * 1e6 / parses);
    printf("ratio parse/split                   %9.2f\n", best[2] / best[3]);
    // A check on the work done, from the sums of the last round: the copy must show 1048576 bytes
    // per call and the split loop 19 entries.
    printf("bytes %lld and %lld, entries %lld and %lld\n", r[0] / bodies, r[1] / bodies, r[2] / parses, r[3] / parses);
    return 0;
}
