// links: KestoShell KestoPhysics KestoAudio
// In one run: a frame with 12 live tap markers against a frame with none, and the frames of the
// result panel's count-up (a gain of 500 over two levels) at speed 1 against speed 0. The
// game's tables are answered from the sample's files in the source tree.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include "Classes/ProcessEntry.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"

// Compiles the C# text below, loads it into a Mono runtime and runs game frames by hand from main.
// The frame lambda in main moves a simulated clock, which drives the scripts, while the steady
// clock measures what each frame costs. main first times frames with the markers switched on and
// off, then starts result panels at both speeds and runs frames until Counting reports the end.
// Markers, the current panel and the game controller stay alive on the managed side between calls,
// so the calls depend on their order.
static const char kSource[] =
    "using System.Collections; using System.Collections.Generic; using KestoEngine;\n"
    "public static class BenchBattle {\n"
    "  static List<GameObject> s_Markers = new List<GameObject>();\n"
    "  static ResultPanel s_Panel;\n"
    "  public static int Markers(int count) {\n"
    "    TapGrid grid = new GameObject(\"Grid\").AddComponent<TapGrid>();\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      GameObject m = new GameObject(\"Marker\"); m.AddComponent<BoxCollider>(); m.AddComponent<UIMessageOnEvent>();\n"
    "      foreach (string name in new[] { TapMarker.FrameChildName, TapMarker.MarkChildName }) {\n"
    "        GameObject c = new GameObject(name); c.transform.parent = m.transform; c.AddComponent<UISpriteWidget>(); c.AddComponent<UISpriteFrameAnimation>();\n"
    "      }\n"
    "      Hashtable t = new Hashtable(); t[\"kind\"] = i % 5; t[\"variant\"] = i % 4; t[\"place\"] = i % 12; t[\"moves\"] = false;\n"
    "      t[\"endCell\"] = 0; t[\"moveValue\"] = 0f; t[\"lifetime\"] = 1e9f;\n"
    "      m.AddComponent<TapMarker>().Init(t, grid); s_Markers.Add(m);\n"
    "    }\n"
    "    return s_Markers.Count;\n"
    "  }\n"
    "  public static int ShowMarkers(int on) { foreach (GameObject m in s_Markers) m.SetActive(on != 0); return 0; }\n"
    "  static GameObject Label(GameObject p, string n) { GameObject g = new GameObject(n); g.transform.parent = p.transform; g.AddComponent<UILabelWidget>(); return g; }\n"
    "  static GameObject Child(GameObject p, string n) { GameObject g = new GameObject(n); g.transform.parent = p.transform; return g; }\n"
    "  // A fresh panel on a manager at level 1: the count starts at once.\n"
    "  public static int StartCount(int speed) {\n"
    "    GameController manager = GameController.instance;\n"
    "    if (manager == null) {\n"
    "      GameSettings.saveName = \"bench-battle-\" + System.Diagnostics.Process.GetCurrentProcess().Id;\n"
    "      manager = new GameObject(\"Game\").AddComponent<GameController>(); manager.enabled = false; GameController.instance = manager;\n"
    "      var names = new List<string>(); for (int i = 0; i < 11; i++) names.Add(\"\");\n"
    "      manager.party = new Party(names); manager.ownedCreatures = new CreatureCollection(new List<string>());\n"
    "      manager.obtainedCreatures = new CreatureCollection(new List<string>()); manager.partnerNames = new List<string>();\n"
    "      manager.departureCounters = new Dictionary<string, int>();\n"
    "      new GameObject(\"Sound\").AddComponent<SoundManager>();\n"
    "    }\n"
    "    manager.level = 1; manager.experience = 0;\n"
    "    GameObject root = new GameObject(\"Root\"); GameObject holder = Child(root, \"Holder\"); GameObject go = Child(holder, \"Result\");\n"
    "    ResultPanel p = go.AddComponent<ResultPanel>();\n"
    "    p.debugLabel = Label(go, \"Debug\"); p.gauge = Child(go, \"Gauge\"); p.experienceLabel = Label(go, \"E\"); p.titleLabel = Label(go, \"T\");\n"
    "    p.toNextLabel = Label(go, \"N\"); p.dropIconParent = Child(go, \"D\"); p.noDropObject = Child(go, \"ND\"); p.departureIconParent = Child(go, \"P\");\n"
    "    p.noDepartureObject = Child(go, \"NP\"); p.victoryPanelA = Child(go, \"A\"); p.victoryPanelB = Child(go, \"B\");\n"
    "    p.nextButton = Child(go, \"Next\"); p.nextButton.AddComponent<UIMessageOnEvent>(); p.headerSprite = Child(go, \"H\");\n"
    "    GameObject window = new GameObject(\"Window\"); GameObject inner = Child(window, \"Inner\"); LevelUpPopup popup = inner.AddComponent<LevelUpPopup>();\n"
    "    popup.levelLabelA = Label(inner, \"LA\"); popup.levelLabelB = Label(inner, \"LB\"); popup.okButton = Child(inner, \"OK\"); popup.okButton.AddComponent<UIMessageOnEvent>();\n"
    "    p.levelUpPrefab = window;\n"
    "    p.ShowVictory(500, \"0\"); p.speed = speed; s_Panel = p;\n"
    "    return 0;\n"
    "  }\n"
    "  // The count's saves go to a file of this run's own, removed at the end.\n"
    "  public static int Cleanup(int unused) { SaveFileStore.DeleteFile(GameSettings.saveName, StorageFolder.Persistent); return 0; }\n"
    "  // 1 while the count runs; a level-up window is closed at once.\n"
    "  public static int Counting(int unused) {\n"
    "    if (s_Panel.popupOpen) foreach (LevelUpPopup w in Object.FindObjectsOfType(typeof(LevelUpPopup))) if (w.owner == s_Panel) w.OnOkClicked();\n"
    "    return s_Panel.state == (int)ResultPanelState.Finished ? 0 : 1;\n"
    "  }\n"
    "}\n";

namespace
{
// Filled by main before the first script call. The path is the key, such as "Tables/levels".
std::map<std::string, std::string> s_Tables;
// Set by each load, even one that finds nothing. TextAsset_GetText answers for this path, so the
// text has to be read before another load.
std::string s_LastPath;
// Set by main after LoadBenchClass; Resources_Load needs it to make a wrapper.
MonoClass* s_TextAssetClass = nullptr;
// Simulated time in seconds. Just the frame lambda in main moves it, so game time does not depend
// on how fast the machine is.
double s_Now = 0.0;
double Clock() { return s_Now; }

// Returns the whole file as text, or an empty string when it cannot be opened. main stores the
// result either way, so the path then still counts as found, with empty text.
std::string ReadFile(const std::string& path)
{
    std::string text;
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        // fread returns 0 at the end or on an error, which ends the loop. The count is passed on
        // because the buffer has no terminating zero.
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            text.append(buffer, n);
        fclose(file);
    }
    return text;
}

// Tables from memory; every other resource is missing.
MonoObject* Resources_Load(MonoString* path, MonoObject*)
{
    char* utf8 = mono_string_to_utf8(path);
    s_LastPath = utf8;
    mono_free(utf8);
    // A null here is what the scripts see for sprites, sounds and other resources outside the
    // table map.
    if (s_Tables.find(s_LastPath) == s_Tables.end())
        return nullptr;
    MonoObject* asset = mono_object_new(mono_domain_get(), s_TextAssetClass);
    MonoClass* object = mono_class_get_parent(s_TextAssetClass);
    // A nonzero mark in place of a native pointer, so the wrapper does not count as a destroyed
    // object. The text getter does not use it.
    void* alive = (void*)1;
    mono_field_set_value(asset, mono_class_get_field_from_name(object, "cachedPtr"), &alive);
    return asset;
}

MonoString* TextAsset_GetText(MonoObject*)
{
    return mono_string_new(mono_domain_get(), s_Tables[s_LastPath].c_str());
}

// Compiles and loads the scripts and also hands back the engine's image, from which main takes
// TextAsset. On an early return the out argument is left untouched, so the caller has to set it to
// null beforehand.
MonoClass* LoadBenchClass(MonoImage** engineImage)
{
    const std::string managed = ManagedFolder();
    const std::string game = managed + "/../../ManagedTests/Assembly-CSharp.dll";
    const char* temporary = getenv("TMPDIR");
    // The process id keeps parallel runs apart; /tmp is used when TMPDIR is not set.
    const std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-battle-helpers-" + std::to_string(getpid());
    const std::string kit = managed + "/Assembly-CSharp-firstpass.dll";
    // A chain of && steps: write the source, link the three existing assemblies, compile against
    // them. A failure in any step skips the rest, so a nonzero status covers mkdir and ln as well
    // as mcs.
    const std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + project + "/Bench.cs'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && ln -sf '" + kit + "' '" + project + "/Managed/Assembly-CSharp-firstpass.dll'"
        + " && ln -sf '" + game + "' '" + project + "/Managed/Assembly-CSharp.dll'"
        + " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed
        + "/KestoEngine.dll' -r:'" + kit + "' -r:'" + game + "' '" + project + "/Bench.cs'";
    // The shell started by system inherits this variable and writes it to Bench.cs, so the C# text
    // needs no shell escaping.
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
    RegisterInternalCall("KestoEngine.Resources::Load", (const void*)&Resources_Load);
    RegisterInternalCall("KestoEngine.TextAsset::get_text", (const void*)&TextAsset_GetText);
    // The script implementations and hooks go in before the classes are registered and
    // initialized, and the message tables are built once the classes exist.
    InstallScriptClassImplementations();
    InstallScriptComponentHooks();
    InitializeMessageHandler();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    // Set before the reload, so that the assembly names below lead to the project's Managed
    // folder.
    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    // Position in this list is the image index: 0 is the engine, 4 the benchmark. New names belong
    // at the end unless both indices below are changed.
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp-firstpass.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    const bool loaded = manager->ReloadAssembly(manager->GetAvailableAssemblies()) == MonoManager::kReloadSucceeded;
    MonoImage* image = loaded ? manager->GetAssemblyImage(4) : nullptr;
    *engineImage = loaded ? manager->GetAssemblyImage(0) : nullptr;
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "", "BenchBattle") : nullptr;
    // Runs whether or not the load worked, so the temporary folder is removed in both cases.
    if (system(("rm -rf '" + project + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    if (klass == nullptr)
        fprintf(stderr, "the benchmark class BenchBattle could not be loaded\n");
    return klass;
}

// Calls a static method of the benchmark class that takes one int and returns one. Even Cleanup
// and ShowMarkers return an int, so a null result here always means failure. -1 is free as the
// error value, since the methods return a count, 0 or 1.
int Call(MonoClass* klass, const char* name, int argument)
{
    MonoMethod* method = mono_class_get_method_from_name(klass, name, 1);
    // Mono takes value arguments by address, so the array holds a pointer to the local copy.
    void* arguments[] = { &argument };
    MonoObject* exception = nullptr;
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    if (method == nullptr || exception != nullptr || result == nullptr)
    {
        fprintf(stderr, "BenchBattle.%s failed\n", name);
        return -1;
    }
    return *static_cast<int*>(mono_object_unbox(result));
}
}

int main(int argc, char** argv)
{
    // At least 1, because the frame times are divided by it; an argument that is not a number
    // gives 0 and becomes 1.
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const std::string tables = std::string(KESTO_SOURCE_DIR) + "/Scripts/Game/Content/Tables/";
    for (const char* name : { "creatures", "levels", "leveltitles" })
        s_Tables[std::string("Tables/") + name] = ReadFile(tables + name + ".txt");
    // Stage 0 drops nothing here: the count-up alone is measured.
    s_Tables["Tables/drops"] = "stage,id1,chance1,id2,chance2,id3,chance3\n0,mk0020,0,mk0008,0,mk0009,0\n";
    // Stays on main's stack for the whole run and is unset before the exit.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    // These installs have to precede LoadBenchClass, which registers and initializes the classes.
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallPhysicsClassImplementations();
    InstallAudioClassImplementations();
    MonoImage* engine = nullptr;
    MonoClass* klass = LoadBenchClass(&engine);
    // Looked up before the first script call, because the scripts' table loads need it.
    s_TextAssetClass = engine != nullptr ? mono_class_from_name(engine, "KestoEngine", "TextAsset") : nullptr;
    if (klass == nullptr || s_TextAssetClass == nullptr)
        return 1;
    // Installed before the TimeManager is created, so that it takes its times from s_Now from the
    // start.
    TimeManager::SetRealTimeFunction(&Clock);
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, calls);
    // One game frame. The clock moves first, so that the time update sees a step of 1/30 s; the
    // delayed calls for start-up run before the behaviours and those for the dynamic frame rate
    // after them.
    auto frame = [&] {
        s_Now += 1.0 / 30.0;
        time->Update();
        calls->Update(DelayedCallManager::kRunStartupFrame);
        GetBehaviourManager().Update();
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    };
    frame();
    // The sound manager looks for its copies by its tag.
    RegisterDefaultTagsAndLayers();
    // Has to be in place before StartCount adds the SoundManager component.
    RegisterTag(kFirstUserTag, "SoundManager");

    // The markers get a lifetime of 1e9 s. The default 300 frames are 10 s of game time, so the
    // five rounds take about 100 s and no marker runs out during the test.
    if (Call(klass, "Markers", 12) != 12)
        return 1;
    double live = 1e9, none = 1e9;
    for (int round = 0; round < 5; round++)
    {
        // The frame after each switch is left out of the timing, so the cost of turning the
        // markers on or off does not count as a normal frame.
        Call(klass, "ShowMarkers", 1);
        frame();
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        // The minimum over the rounds keeps the run least disturbed by other work on the machine.
        live = std::min(live, Seconds(start) / frames);
        Call(klass, "ShowMarkers", 0);
        frame();
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        none = std::min(none, Seconds(start) / frames);
    }

    // Indexed by speed: [0] and [1] hold the best time per frame and the number of frames. The
    // markers were left hidden by the last round above, so they do not add to these frames.
    double count[2] = { 1e9, 1e9 };
    int countFrames[2] = { 0, 0 };
    for (int round = 0; round < 3; round++)
    {
        for (int speed = 0; speed < 2; speed++)
        {
            // The clock starts before StartCount, so building the panel is part of the time and is
            // spread over the frames of the count.
            auto start = std::chrono::steady_clock::now();
            Call(klass, "StartCount", speed);
            int n = 0;
            // Counting also closes an open level-up window, without which the count could not go
            // on. It returns 0 at the end and Call gives -1 on failure; both leave the loop. The
            // limit of 100000 frames stops a count that does not finish.
            while (Call(klass, "Counting", 0) == 1 && n < 100000)
            {
                frame();
                n++;
            }
            // The divisor is at least 1, so a count that ends before its first frame does not
            // divide by zero.
            count[speed] = std::min(count[speed], Seconds(start) / std::max(n, 1));
            // Comes from the last round, while the time beside it is the best of the three.
            countFrames[speed] = n;
        }
    }
    // Deletes the save file, whose name the first StartCount made from the process id. It has to
    // be called explicitly, as _Exit runs no clean-up.
    Call(klass, "Cleanup", 0);
    printf("a frame with 12 live markers %8.1f us, with none %8.1f us, ratio %6.2f\n", live * 1e6, none * 1e6, live / none);
    // The ratio is speed 1 over speed 0 per frame, not per whole count; the frame counts are
    // printed so the totals can be worked out.
    printf("a count-up frame at speed 1 %8.1f us (%d frames), at speed 0 %8.1f us (%d frames), ratio %6.2f\n",
        count[1] * 1e6, countFrames[1], count[0] * 1e6, countFrames[0], count[1] / count[0]);
    // _Exit leaves buffered output unwritten, so the results are flushed here.
    fflush(stdout);
    SetGfxDevice(nullptr);
    // Leaves without destructors or exit handlers, so the runtime and the objects still alive are
    // not shut down one by one.
    _Exit(0);
}
