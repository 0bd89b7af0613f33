// In one run, on two saves of the game held in memory: the debug presets' save (11 party names,
// 117 owned, 75 obtained, 25 partners, 20 counters) and one of 200,000 owned entries (1.8 MB, every
// creature in turn). For each: SaveData.Read (decipher, decode, then every member checked against
// the creature and stage tables) against decoding alone (decipher, UTF-8, JSON); and the
// manager's start on it (the read, then the party and the two collections built) for the large
// save against the small one. The sample's tables are answered from memory. The ratios: best and
// median of nine rounds.
// Goal: the read with its checks at most 1.2 times decoding alone, for both saves
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Classes/ProcessEntry.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"
#include "bench/Game/BenchTables.h"
#include "bench/EngineBench.h"

static const char kSource[] =
    "using System.Collections;\n"
    "using System.Collections.Generic;\n"
    "public static class BenchSaveRead {\n"
    "  static byte[][] s_Saves = new byte[2][];\n"
    "  static byte[] Encipher(List<string> owned) {\n"
    "    var root = new Hashtable();\n"
    "    root[SaveData.PartyKey] = SaveData.partyNames; root[SaveData.OwnedKey] = owned;\n"
    "    root[SaveData.ObtainedKey] = SaveData.obtainedNames; root[SaveData.PartnersKey] = SaveData.partnerNames;\n"
    "    var counters = new Dictionary<string, int>();\n"
    "    for (int i = 0; i < 20; i++) counters[SaveData.ownedNames[3 * i]] = i % 5;\n"
    "    root[SaveData.DeparturesKey] = counters;\n"
    "    root[SaveData.MusicVolumeKey] = 0.5f; root[SaveData.EffectVolumeKey] = 1f; root[SaveData.VoiceVolumeKey] = 0.75f;\n"
    "    root[SaveData.LevelKey] = 8; root[SaveData.ExperienceKey] = 73938; root[SaveData.StageProgressKey] = 2;\n"
    "    return SaveFileStore.Encrypt(SaveData.EncodeText(JsonCodec.Encode(root)));\n"
    "  }\n"
    "  public static int Setup(int which, int many) {\n"
    "    SaveData.FillPartyPreset(); SaveData.FillOwnedPreset(); SaveData.FillObtainedPreset(); SaveData.FillPartnerPreset();\n"
    "    s_Saves[0] = Encipher(SaveData.ownedNames);\n"
    "    var owned = new List<string>();\n"
    "    for (int i = 0; i < many; i++) owned.Add(\"mk\" + (i % 75 + 1).ToString(\"D4\"));\n"
    "    s_Saves[1] = Encipher(owned);\n"
    "    return s_Saves[which].Length;\n"
    "  }\n"
    "  public static int Decode(int count, bool large) {\n"
    "    int n = 0; byte[] save = s_Saves[large ? 1 : 0];\n"
    "    for (int i = 0; i < count; i++) n += ((Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(save)))).Count;\n"
    "    return n;\n"
    "  }\n"
    "  public static int Read(int count, bool large) {\n"
    "    int n = 0; byte[] save = s_Saves[large ? 1 : 0];\n"
    "    for (int i = 0; i < count; i++) { SaveData.Read(save, null); n += SaveData.ownedNames.Count; }\n"
    "    return n;\n"
    "  }\n"
    "  public static int Start(int count, bool large) {\n"
    "    int n = 0; byte[] save = s_Saves[large ? 1 : 0];\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      SaveData.Read(save, null);\n"
    "      n += new Party(SaveData.partyNames).GetAll().Count;\n"
    "      n += new CreatureCollection(SaveData.ownedNames).Creatures.Count + new CreatureCollection(SaveData.obtainedNames).Creatures.Count;\n"
    "    }\n"
    "    return n;\n"
    "  }\n"
    "}\n";

// Seconds per call of the two methods, timed in turns (each round one, then the other) so that
// a busy machine weighs on both alike; the best of the rounds for each, and each round's b / a.
static std::vector<double> Pair(MonoMethod* a, MonoMethod* b, int count, bool large, double& bestA, double& bestB)
{
    bestA = bestB = 1e9;
    std::vector<double> ratios;
    for (int round = 0, rounds = BenchCount(9, 1); round < rounds; round++)
    {
        MonoBoolean flag = large ? 1 : 0;
        void* arguments[] = { &count, &flag };
        const double x = TimeBenchCall(a, arguments, count), y = TimeBenchCall(b, arguments, count);
        bestA = std::min(bestA, x);
        bestB = std::min(bestB, y);
        ratios.push_back(y / x);
    }
    return ratios;
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : BenchCount(40, 1);
    // The large save's owned entries (a smoke run makes a small one).
    int many = BenchCount(200000, 2000);
    const std::string tables = KESTO_SOURCE_DIR "/Scripts/GameContent/Tables/";
    for (const char* name : { "creatures", "stages", "levels" })
        BenchTables()[std::string("Tables/") + name] = ReadBenchFile(tables + name + ".txt");
    // The game's limits come from a class whose first use asks the device and the screen.
    AddShellInternalCallRegistrations();
    MonoClass* klass = LoadEngineBenchClass("saveread", kSource, "BenchSaveRead", true, true);
    if (klass == nullptr || !InstallBenchTables(GetMonoManager().GetEngineImage()))
        return 1;
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 2);
    MonoMethod* decode = mono_class_get_method_from_name(klass, "Decode", 2);
    MonoMethod* read = mono_class_get_method_from_name(klass, "Read", 2);
    MonoMethod* start = mono_class_get_method_from_name(klass, "Start", 2);
    int which = 0;
    void* setupSmall[] = { &which, &many };
    const int smallBytes = CallBenchInt(setup, setupSmall);
    which = 1;
    void* setupLarge[] = { &which, &many };
    const int largeBytes = CallBenchInt(setup, setupLarge);
    if (smallBytes <= 0 || largeBytes <= 0 || decode == nullptr || read == nullptr || start == nullptr)
    {
        fprintf(stderr, "the saves could not be made\n");
        return 1;
    }
    double decodeSmall, readSmall, decodeLarge, readLarge, startSmall, startLarge;
    const std::vector<double> smallRatios = Pair(decode, read, rounds, false, decodeSmall, readSmall);
    const int largeRounds = std::max(1, rounds / 20);
    const std::vector<double> largeRatios = Pair(decode, read, largeRounds, true, decodeLarge, readLarge);
    Pair(start, start, largeRounds, true, startLarge, startLarge);
    double unused;
    Pair(start, start, rounds, false, startSmall, unused);
    printf("presets' save (%d bytes): decode %8.3f ms, read with checks %8.3f ms (best)\n", smallBytes, decodeSmall * 1e3, readSmall * 1e3);
    PrintBenchGoal("presets' save, read / decode", smallRatios, AtMost(1.2));
    printf("%d owned (%d bytes): decode %8.3f ms, read with checks %8.3f ms (best)\n", many, largeBytes, decodeLarge * 1e3, readLarge * 1e3);
    PrintBenchGoal("large save, read / decode", largeRatios, AtMost(1.2));
    printf("start (read, party, collections): presets %8.3f ms, %d owned %8.3f ms\n", startSmall * 1e3, many, startLarge * 1e3);
    fflush(stdout);
    _Exit(0);
}
