// In one run: ItemInstance.CalculateStats of an item whose definition has 20 base stats against
// one with a single base stat (rounding, merging by kind and modifier, and the sort).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/ManagedBench.h"

// The script builds two items once and loops over CalculateStats; the native side loads it against
// the game's assemblies, checks the merge result and then times both loops. Setup must run first,
// since it creates the items that Many and One read. All three methods take one int and return
// one, so a single Run serves them.
static const char kSource[] =
    "using System.Collections.Generic; using KestoEngine;\n"
    "public static class BenchItemStats {\n"
    "  static ItemInstance s_Many; static ItemInstance s_One;\n"
    "  static ItemInstance Make(int count) {\n"
    "    var def = new ItemDefinition { name = \"Bench\", slot = EquipSlot.Chest };\n"
    "    for (int i = 0; i < count; i++)\n"
    "      def.stats.Add(new InvStat { kind = (StatKind)(i % 9), modifier = (StatModifier)((i / 9) % 2), amount = 7 + i });\n"
    "    return new ItemInstance(65537, def) { quality = ItemQuality.Superior, level = 40 };\n"
    "  }\n"
    "  public static int Setup(int unused) { s_Many = Make(20); s_One = Make(1); return s_Many.CalculateStats().Count; }\n"
    "  public static int Many(int rounds) { int n = 0; for (int r = 0; r < rounds; r++) n += s_Many.CalculateStats().Count; return n; }\n"
    "  public static int One(int rounds) { int n = 0; for (int r = 0; r < rounds; r++) n += s_One.CalculateStats().Count; return n; }\n"
    "}\n";

namespace
{
// Returns -1 for an exception or a missing result, which the check on Setup can't mistake for a
// count.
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
    return *static_cast<int*>(mono_object_unbox(result));
}

// Keeps the best of five runs, so the first run's compile time of the loop method drops out.
double Time(MonoMethod* method, int rounds)
{
    double best = 1e9;
    for (int round = 0; round < 5; round++)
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
    // Held to at least 1 because Time divides by it.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const std::string managed = ManagedFolder();
    // Cuts the trailing folders off: "/x/Data/Managed" gives "/x".
    const std::string build = managed.substr(0, managed.rfind("/Data/Managed"));
    MonoClass* klass = LoadBenchClass("itemstats", kSource, "BenchItemStats",
        { managed + "/Assembly-CSharp-firstpass.dll", build + "/ManagedTests/Assembly-CSharp.dll" });
    if (klass == nullptr)
        return 1;
    auto method = [&](const char* name) { return mono_class_get_method_from_name(klass, name, 1); };
    // 20 stats over 9 kinds and two modifiers merge into 18.
    if (Run(method("Setup"), 0) != 18)
    {
        fprintf(stderr, "unexpected merged stat count\n");
        return 1;
    }
    const double many = Time(method("Many"), rounds);
    // The single-stat call is shorter, so it gets four times the rounds; Time divides by the same
    // number.
    const double one = Time(method("One"), rounds * 4);
    printf("CalculateStats: 20 base stats %8.3f us, 1 base stat %8.3f us, ratio 20/1 %6.2f\n", many * 1e6, one * 1e6, many / one);
    fflush(stdout);
    _Exit(0);
}
