// In one run, over the game's data tables (the sample's creature and stage tables, read from
// Scripts/GameContent/Tables): FindMokritData for each of the 75 creatures against a lookup in
// records loaded once, and LoadStageEnemies against FindStageData. The operations read their
// tables anew on every call; the resource lookup itself is answered here from memory (it is a
// table lookup in the engine), so the ratios measure the reading and parsing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/Game/BenchTables.h"
#include "bench/EngineBench.h"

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

static int Run(MonoMethod* method, int argument)
{
    void* arguments[] = { &argument };
    return CallBenchInt(method, arguments);
}

static double Time(MonoMethod* method, int rounds)
{
    double best = 1e9;
    for (int round = 0; round < 3; round++)
    {
        void* arguments[] = { &rounds };
        best = std::min(best, TimeBenchCall(method, arguments, rounds));
    }
    return best;
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const std::string tables = KESTO_SOURCE_DIR "/Scripts/GameContent/Tables/";
    for (const char* name : { "creatures", "stages", "enemies" })
        BenchTables()[std::string("Tables/") + name] = ReadBenchFile(tables + name + ".txt");
    MonoClass* klass = LoadEngineBenchClass("datatables", kSource, "BenchDataTables", true, true);
    if (klass == nullptr || !InstallBenchTables(GetMonoManager().GetEngineImage()))
        return 1;
    auto method = [&](const char* name) { return mono_class_get_method_from_name(klass, name, 1); };
    if (Run(method("Setup"), 0) != 75)
    {
        fprintf(stderr, "the creature table does not hold 75 creatures\n");
        return 1;
    }
    const double find = Time(method("FindEach"), rounds);
    const double loaded = Time(method("LoadedOnce"), rounds * 100);
    const double enemies = Time(method("Enemies"), rounds * 75);
    const double stage = Time(method("Stage"), rounds * 75);
    printf("75 creature lookups: FindMokritData %8.3f ms, records loaded once %8.4f ms, ratio %8.1f\n",
        find * 1e3, loaded * 1e3, find / loaded);
    printf("stage 1: LoadStageEnemies %8.4f ms, FindStageData %8.4f ms, ratio %5.2f\n", enemies * 1e3, stage * 1e3, enemies / stage);
    fflush(stdout);
    _Exit(0);
}
