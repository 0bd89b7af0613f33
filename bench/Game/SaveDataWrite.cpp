// In one run, on the game's save of the debug presets (11 party names, 117 owned, 75 obtained,
// 25 partners, 20 counters): the save's write (JSON, cipher, a flushed temporary file renamed
// over the save) against a raw write of as many bytes to a file; and decoding the save's JSON
// text against encoding its tree. The player's internal calls are registered; the data folder is
// a temporary one.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Classes/ProcessEntry.h"
#include "bench/ManagedBench.h"
#include "bench/BenchSmoke.h"

// Measures from C# how long the game's save takes to write and to code, and prints the figures
// from C++. The main function points the data folders at a temporary place, loads the class below
// and calls Measure five times. Each call fills the presets, times four loops in turn and returns
// five doubles: the seconds of save writes, raw writes, decodes and encodes, then the file's size
// in bytes. The lowest time of each loop is kept and divided by its repeat count to give the
// printed cost of one operation.
static const char kSource[] =
    "using System.Collections.Generic;\n"
    "using System.Diagnostics;\n"
    "using System.IO;\n"
    "public static class BenchSave {\n"
    "  // Seconds of: save writes, raw writes, decodes, encodes; then the file's size.\n"
    "  public static double[] Measure(int writes, int codings) {\n"
    "    GameSettings.saveName = \"bench-save\";\n"
    "    SaveData.FillPartyPreset(); SaveData.FillOwnedPreset(); SaveData.FillObtainedPreset(); SaveData.FillPartnerPreset();\n"
    "    SaveData.departureCounters = new Dictionary<string, int>();\n"
    "    for (int i = 0; i < 20; i++) SaveData.departureCounters[SaveData.ownedNames[3 * i]] = i % 5;\n"
    "    SaveData.musicVolume = 0.5f; SaveData.effectVolume = 1f; SaveData.voiceVolume = 0.75f;\n"
    "    SaveData.Write(8, 73938, 69);\n"
    "    byte[] file = SaveFileStore.ReadFile(SaveData.SaveName, StorageFolder.Persistent);\n"
    "    string raw = SaveFileStore.GetFilePath(\"bench-raw\", StorageFolder.Persistent);\n"
    "    var result = new double[5];\n"
    "    var watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < writes; i++) SaveData.Write(8, 73938, 69);\n"
    "    result[0] = watch.Elapsed.TotalSeconds;\n"
    "    watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < writes; i++) File.WriteAllBytes(raw, file);\n"
    "    result[1] = watch.Elapsed.TotalSeconds;\n"
    "    string text = SaveData.DecodeText(SaveFileStore.Decrypt(file));\n"
    "    object tree = JsonCodec.Decode(text);\n"
    "    watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < codings; i++) JsonCodec.Decode(text);\n"
    "    result[2] = watch.Elapsed.TotalSeconds;\n"
    "    watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < codings; i++) JsonCodec.Encode(tree);\n"
    "    result[3] = watch.Elapsed.TotalSeconds;\n"
    "    result[4] = file.Length;\n"
    "    SaveFileStore.DeleteFile(SaveData.SaveName, StorageFolder.Persistent);\n"
    "    File.Delete(raw);\n"
    "    return result;\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    const int writes = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    const int codings = argc > 2 ? atoi(argv[2]) : BenchCount(2000, 2);
    const std::string managed = ManagedFolder();
    // The build folder is what stands before "/Data/Managed": "/b/Data/Managed" gives "/b", under
    // which ManagedTests is looked for below.
    const std::string build = managed.substr(0, managed.rfind("/Data/Managed"));
    const char* temporary = getenv("TMPDIR");
    // The process id in the name keeps two runs at the same time out of each other's files.
    const std::string folder = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-save-" + std::to_string(getpid());
    // Both variables are set before the script class is loaded and run. The last argument 1
    // replaces values already in the environment, so the bench's save stays out of the user's own
    // folders.
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    if (system(("mkdir -p '" + folder + "'").c_str()) != 0)
        return 1;
    AddShellInternalCallRegistrations();
    MonoClass* klass = LoadBenchClass("save-scripts", kSource, "BenchSave",
        { managed + "/Assembly-CSharp-firstpass.dll", build + "/ManagedTests/Assembly-CSharp.dll" });
    // The 2 is the parameter count of Measure. A class that failed to load also ends as a null
    // method, so one test covers both cases.
    MonoMethod* measure = klass != nullptr ? mono_class_get_method_from_name(klass, "Measure", 2) : nullptr;
    if (measure == nullptr)
    {
        fprintf(stderr, "the benchmark class BenchSave could not be loaded\n");
        return 1;
    }
    // Mono takes value arguments as pointers to them, and a void* cannot point at the const
    // originals, hence the copies.
    int writeCount = writes, codingCount = codings;
    void* arguments[] = { &writeCount, &codingCount };
    double best[4] = { 1e9, 1e9, 1e9, 1e9 };
    double bytes = 0;
    for (int round = 0; round < 5; round++)
    {
        MonoObject* exception = nullptr;
        MonoObject* measured = mono_runtime_invoke(measure, nullptr, arguments, &exception);
        if (measured == nullptr || exception != nullptr)
        {
            fprintf(stderr, "BenchSave.Measure failed\n");
            return 1;
        }
        // The managed double[] holds its elements side by side, so the address of element 0 reads
        // as a plain C array of five.
        const double* seconds = reinterpret_cast<const double*>(mono_array_addr_with_size(reinterpret_cast<MonoArray*>(measured), sizeof(double), 0));
        // Each minimum is taken on its own, so the two sides of a printed ratio may come from
        // different rounds.
        for (int i = 0; i < 4; i++)
            best[i] = std::min(best[i], seconds[i]);
        bytes = seconds[4];
    }
    if (system(("rm -rf '" + folder + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", folder.c_str());
    printf("save file                              %8.0f bytes\n", bytes);
    // Total seconds become microseconds for one write: 0.05 s over 200 writes gives 250 us.
    printf("SaveData write (JSON, cipher, file)    %8.1f us\n", best[0] * 1e6 / writes);
    printf("raw write of as many bytes             %8.1f us\n", best[1] * 1e6 / writes);
    // Both loops ran the same number of times, so the counts cancel and the totals can be divided
    // directly.
    printf("ratio save/raw                         %8.2f\n", best[0] / best[1]);
    printf("Decode of the save's text              %8.1f us\n", best[2] * 1e6 / codings);
    printf("Encode of its tree                     %8.1f us\n", best[3] * 1e6 / codings);
    printf("ratio decode/encode                    %8.2f\n", best[2] / best[3]);
    return 0;
}
