// links: KestoScripting
// In one run, over the game's data tables (the sample's creature and stage tables, read from
// Scripts/Game/Content/Tables): FindMokritData for each of the 75 creatures against a lookup in
// records loaded once, and LoadStageEnemies against FindStageData. The operations read their
// tables anew on every call; the resource lookup itself is answered here from memory (it is a
// table lookup in the engine), so the ratios measure the reading and parsing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include "bench/ManagedBench.h"
#include "Runtime/Mono/MonoInternalCalls.h"

static const char kSource[] =
    "using System.Collections.Generic;\n"
    "public static class BenchDataTables {\n"
    "  static Dictionary<string, MokritData> s_Loaded;\n"
    "  static string Id(int n) { return \"mk\" + n.ToString(\"D4\"); }\n"
    "  public static int Setup(int unused) {\n"
    "    s_Loaded = new Dictionary<string, MokritData>();\n"
    "    foreach (MokritData d in DataTableLoader.LoadMokritDataList()) s_Loaded[d.id] = d;\n"
    "    return s_Loaded.Count;\n"
    "  }\n"
    "  public static int FindEach(int rounds) {\n"
    "    int n = 0; for (int r = 0; r < rounds; r++) for (int i = 1; i <= 75; i++) n += DataTableLoader.FindMokritData(Id(i)).stat1; return n;\n"
    "  }\n"
    "  public static int LoadedOnce(int rounds) {\n"
    "    int n = 0; for (int r = 0; r < rounds; r++) for (int i = 1; i <= 75; i++) n += s_Loaded[Id(i)].stat1; return n;\n"
    "  }\n"
    "  public static int Enemies(int rounds) {\n"
    "    int n = 0; for (int r = 0; r < rounds; r++) n += DataTableLoader.LoadStageEnemies(\"1\").Count; return n;\n"
    "  }\n"
    "  public static int Stage(int rounds) {\n"
    "    int n = 0; for (int r = 0; r < rounds; r++) n += DataTableLoader.FindStageData(\"1\").number + 1; return n;\n"
    "  }\n"
    "}\n";

namespace
{
// Table text by resource path, with the keys "Tables/creatures", "Tables/stages" and
// "Tables/enemies".
std::map<std::string, std::string> s_Tables;
std::string s_LastPath;
// Set by main before the first script method runs, since Resources_Load creates its objects from
// it.
MonoClass* s_TextAssetClass = nullptr;

// Returns the whole file, or an empty string when it cannot be opened.
std::string ReadFile(const std::string& path)
{
    std::string text;
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            text.append(buffer, n);
        fclose(file);
    }
    return text;
}

// Resources.Load: a text asset wrapper marked alive, whose text is the table of that path.
MonoObject* Resources_Load(MonoString* path, MonoObject*)
{
    // The converted string belongs to the caller, so it is copied into s_LastPath and then
    // released with mono_free.
    char* utf8 = mono_string_to_utf8(path);
    s_LastPath = utf8;
    mono_free(utf8);
    // A path without a table gives the script a null reference.
    if (s_Tables.find(s_LastPath) == s_Tables.end())
        return nullptr;
    MonoObject* asset = mono_object_new(mono_domain_get(), s_TextAssetClass);
    MonoClass* object = mono_class_get_parent(s_TextAssetClass);
    // The value only has to be non-null; neither native function here reads it back. It is passed
    // by address because the field holds a plain pointer value, not an object reference.
    void* alive = (void*)1;
    mono_field_set_value(asset, mono_class_get_field_from_name(object, "cachedPtr"), &alive);
    return asset;
}

// The asset itself is ignored; the last loaded path decides the text. A new managed string is
// built on each call, so that conversion is part of the measured reading.
MonoString* TextAsset_GetText(MonoObject*)
{
    return mono_string_new(mono_domain_get(), s_Tables[s_LastPath].c_str());
}

// Invokes a static method that takes and returns an int. An exception or a missing result gives
// -1, which the counts returned by the C# methods do not use.
int Run(MonoMethod* method, int argument)
{
    void* arguments[] = { &argument };
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr || result == nullptr)
    {
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
        return -1;
    }
    // Mono hands back a value type boxed in an object, so the int has to be unboxed.
    return *static_cast<int*>(mono_object_unbox(result));
}

// Returns the seconds per round, the lowest of three measurements. The rounds loop runs inside the
// C# method: 2000 rounds taking 10 ms give 5 us per round.
double Time(MonoMethod* method, int rounds)
{
    double best = 1e9;
    for (int round = 0; round < 3; round++)
    {
        const auto start = std::chrono::steady_clock::now();
        Run(method, rounds);
        best = std::min(best, Seconds(start) / rounds);
    }
    return best;
}
}

int main(int argc, char** argv)
{
    // At least one round is kept, because Time divides by the count: an argument of 0 or one that
    // is not a number becomes 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const std::string managed = ManagedFolder();
    // Cuts the ending off the managed folder to get the build folder: "/b/Data/Managed" gives
    // "/b".
    const std::string build = managed.substr(0, managed.rfind("/Data/Managed"));
    const std::string game = build + "/ManagedTests/Assembly-CSharp.dll";
    const std::string tables = std::string(KESTO_SOURCE_DIR) + "/Scripts/Game/Content/Tables/";
    for (const char* name : { "creatures", "stages", "enemies" })
        s_Tables[std::string("Tables/") + name] = ReadFile(tables + name + ".txt");

    const char* temporary = getenv("TMPDIR");
    const std::string folder = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-datatables-" + std::to_string(getpid());
    const std::string dll = folder + "/BenchDataTables.dll";
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    const std::string command = "mkdir -p '" + folder + "' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + folder + "/Bench.cs'"
        + " && mcs -nologo -optimize+ -target:library -out:'" + dll + "' -r:'" + managed + "/KestoEngine.dll' -r:'" + game + "' '"
        + folder + "/Bench.cs'";
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed (the game's test assembly is %s)\n", game.c_str());
        return 1;
    }
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return 1;
    // Both functions have to be in place before Setup, whose table load already goes through them.
    RegisterInternalCall("KestoEngine.Resources::Load", (const void*)&Resources_Load);
    RegisterInternalCall("KestoEngine.TextAsset::get_text", (const void*)&TextAsset_GetText);
    MonoDomain* domain = mono_domain_get();
    MonoAssembly* engine = mono_domain_assembly_open(domain, (managed + "/KestoEngine.dll").c_str());
    // Each assembly is opened only if the one before it succeeded, and the benchmark's own comes
    // last because it refers to the others. A failure leaves assembly null, which the class check
    // below reports.
    MonoAssembly* assembly = engine != nullptr && mono_domain_assembly_open(domain, (managed + "/Assembly-CSharp-firstpass.dll").c_str()) != nullptr
            && mono_domain_assembly_open(domain, game.c_str()) != nullptr
        ? mono_domain_assembly_open(domain, dll.c_str()) : nullptr;
    // The compiled assembly has been opened by now, so the folder can go before the checks, and
    // the returns below need no cleanup.
    if (system(("rm -rf '" + folder + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", folder.c_str());
    MonoClass* klass = assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), "", "BenchDataTables") : nullptr;
    s_TextAssetClass = engine != nullptr ? mono_class_from_name(mono_assembly_get_image(engine), "KestoEngine", "TextAsset") : nullptr;
    if (klass == nullptr || s_TextAssetClass == nullptr)
    {
        fprintf(stderr, "the benchmark classes could not be loaded\n");
        return 1;
    }
    auto method = [&](const char* name) { return mono_class_get_method_from_name(klass, name, 1); };
    // The loops ask for the ids mk0001 to mk0075, so the table has to hold that many. A raised
    // exception gives -1 and stops here too.
    if (Run(method("Setup"), 0) != 75)
    {
        fprintf(stderr, "the creature table does not hold 75 creatures\n");
        return 1;
    }
    // The counts differ so that the quick operations run long enough to time. With the default of
    // 20, FindEach makes 20 passes of 75 lookups, LoadedOnce 2000 passes, and Enemies and Stage
    // 1500 calls each. Time divides by the count, so the first two figures are per pass of 75 and
    // the last two per call.
    const double find = Time(method("FindEach"), rounds);
    const double loaded = Time(method("LoadedOnce"), rounds * 100);
    const double enemies = Time(method("Enemies"), rounds * 75);
    const double stage = Time(method("Stage"), rounds * 75);
    printf("75 creature lookups: FindMokritData %8.3f ms, records loaded once %8.4f ms, ratio %8.1f\n",
        find * 1e3, loaded * 1e3, find / loaded);
    printf("stage 1: LoadStageEnemies %8.4f ms, FindStageData %8.4f ms, ratio %5.2f\n", enemies * 1e3, stage * 1e3, enemies / stage);
    // _Exit ends the process without flushing stdio or running static destructors, so the output
    // has to be flushed first.
    fflush(stdout);
    _Exit(0);
}
