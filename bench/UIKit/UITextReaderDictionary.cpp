// In one run: the UI kit's language-file reader (UITextReader.ReadDictionary, line by line over
// the bytes) on a 10,000-line file against decoding the whole file at once and splitting it into
// lines and entries with the class library.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/ManagedBench.h"

// Compiles a C# class with two parsers for the same generated language file and compares their
// speed. Setup builds the file once as UTF-8 bytes in a static, so it has to run first; Reader and
// Baseline then parse those bytes afresh in each round and return the sum of their entry counts.
// The native side divides times and sums by the rounds, and it uses the sums to check that both
// parsers found the same number of entries. That check also decides the exit code.
static const char kSource[] =
    "using System; using System.Collections.Generic; using System.Text;\n"
    "public static class BenchTextReader {\n"
    "  static byte[] s_File; static readonly char[] s_Lines = { '\\r', '\\n' }; static readonly char[] s_Equals = { '=' };\n"
    "  public static int Setup(int lines) {\n"
    "    var text = new StringBuilder();\n"
    "    for (int i = 0; i < lines; i++) {\n"
    "      if (i % 50 == 0) { text.Append(\"// section \").Append(i).Append(\"\\r\\n\"); continue; }\n"
    "      text.Append(\"menu.entry.\").Append(i).Append(\" = Entry number \").Append(i).Append(\" of the menu, \\u00e9t\\u00e9 = summer\\\\nsecond line\\r\\n\");\n"
    "    }\n"
    "    s_File = Encoding.UTF8.GetBytes(text.ToString()); return s_File.Length;\n"
    "  }\n"
    "  public static int Reader(int rounds) {\n"
    "    int n = 0; for (int r = 0; r < rounds; r++) n += new UITextReader(s_File).ReadDictionary().Count; return n;\n"
    "  }\n"
    "  public static int Baseline(int rounds) {\n"
    "    int n = 0;\n"
    "    for (int r = 0; r < rounds; r++) {\n"
    "      string[] lines = Encoding.UTF8.GetString(s_File).Split(s_Lines, StringSplitOptions.RemoveEmptyEntries);\n"
    "      var dict = new Dictionary<string, string>(StringComparer.Ordinal);\n"
    "      foreach (string line in lines) {\n"
    "        if (line.StartsWith(\"//\", StringComparison.Ordinal)) continue;\n"
    "        string[] split = line.Split(s_Equals, 2, StringSplitOptions.RemoveEmptyEntries);\n"
    "        if (split.Length != 2) continue;\n"
    "        dict[split[0].Trim()] = split[1].Trim().Replace(\"\\\\n\", \"\\n\");\n"
    "      }\n"
    "      n += dict.Count;\n"
    "    }\n"
    "    return n;\n"
    "  }\n"
    "}\n";

// The source compiled against the engine and the UI kit, both loaded into a started runtime.
static MonoClass* LoadTextReaderBenchClass()
{
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    // The process id in the name keeps runs that go on at the same time out of each other's
    // folder.
    const std::string folder = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-textreader-" + std::to_string(getpid());
    const std::string kit = managed + "/Assembly-CSharp-firstpass.dll";
    const std::string dll = folder + "/BenchTextReader.dll";
    // The source reaches the shell through an environment variable and printf '%s', so the quotes,
    // backslashes and percent signs in the C# text need no escaping. The && chain stops at the
    // first step that fails, which makes the exit status nonzero.
    const std::string command = "mkdir -p '" + folder + "' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + folder + "/Bench.cs'"
        + " && mcs -nologo -optimize+ -target:library -out:'" + dll + "' -r:'" + managed + "/KestoEngine.dll' -r:'" + kit + "' '"
        + folder + "/Bench.cs'";
    // This has to come before system, since the shell inherits the environment as it is at that
    // moment. The 1 replaces a value that is already set.
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return nullptr;
    }
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    MonoAssembly* assembly = nullptr;
    // The engine and the kit are opened before the benchmark assembly that refers to them, as they
    // lie in a different folder from it. If either can't be opened, assembly stays null and the
    // failure is reported below.
    if (mono_domain_assembly_open(domain, (managed + "/KestoEngine.dll").c_str()) != nullptr &&
        mono_domain_assembly_open(domain, kit.c_str()) != nullptr)
        assembly = mono_domain_assembly_open(domain, dll.c_str());
    MonoClass* klass = assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), "", "BenchTextReader") : nullptr;
    // The folder goes once the class has been looked up, found or not. A failed removal is
    // reported but doesn't fail the run.
    if (system(("rm -rf '" + folder + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", folder.c_str());
    if (klass == nullptr)
        fprintf(stderr, "the benchmark class BenchTextReader could not be loaded\n");
    return klass;
}

// Calls a static method that takes one int and returns one. Mono stores a managed exception in the
// last argument instead of letting it reach native code; that case, like a null result, gives -1.
// The unboxing relies on the method returning int, as the three in kSource do.
static int Run(MonoMethod* method, int argument)
{
    void* arguments[] = { &argument };
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr || result == nullptr)
    {
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
        return -1;
    }
    return *static_cast<int*>(mono_object_unbox(result));
}

// Returns seconds per round and passes the entry count out through entries. That count is the sum
// over all the rounds, not the size of one dictionary.
static double Time(MonoMethod* method, int rounds, int& entries)
{
    const auto start = std::chrono::steady_clock::now();
    entries = Run(method, rounds);
    return Seconds(start) / rounds;
}

int main(int argc, char** argv)
{
    // The lower bound of 1 covers zero, negative and non-numeric arguments, so the divisions by
    // rounds stay valid.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    MonoClass* klass = LoadTextReaderBenchClass();
    if (klass == nullptr)
        return 1;
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 1);
    MonoMethod* reader = mono_class_get_method_from_name(klass, "Reader", 1);
    MonoMethod* baseline = mono_class_get_method_from_name(klass, "Baseline", 1);
    if (setup == nullptr || reader == nullptr || baseline == nullptr)
        return 1;
    // One line in 50 is a section comment, so 10,000 lines hold 200 comments and 9,800 entries
    // with distinct keys. The text of an entry contains a second equals sign, which a parser must
    // leave in the value.
    const int bytes = Run(setup, 10000);
    int readerEntries = 0, baselineEntries = 0;
    // Two untimed rounds of each parser get JIT compilation out of the way. The counts they store
    // are overwritten by the timed calls.
    Time(reader, 2, readerEntries);
    Time(baseline, 2, baselineEntries);
    double readerTime = 1e9, baselineTime = 1e9;
    for (int round = 0; round < 3; round++)
    {
        // Both parsers get the same number of rounds, so the sums left after the loop can be
        // compared directly: 20 rounds of 9,800 entries give 196,000 each.
        readerTime = std::min(readerTime, Time(reader, rounds, readerEntries));
        baselineTime = std::min(baselineTime, Time(baseline, rounds, baselineEntries));
    }
    // Only the number of entries is compared, not keys or values. The sums are divided by rounds
    // to show the size of one dictionary.
    if (readerEntries != baselineEntries)
        fprintf(stderr, "the two readings differ: %d against %d entries\n", readerEntries / rounds, baselineEntries / rounds);
    // A ratio below 1 means that ReadDictionary was the faster: 4 ms against 8 ms prints 0.50.
    printf("10,000-line language file (%d bytes, %d entries): ReadDictionary %8.2f ms, decode and split %8.2f ms, ratio %5.2f\n",
        bytes, readerEntries / rounds, readerTime * 1e3, baselineTime * 1e3, readerTime / baselineTime);
    // _Exit leaves stdio buffers unwritten, so the result line is flushed first.
    fflush(stdout);
    _Exit(readerEntries == baselineEntries ? 0 : 1);
}
