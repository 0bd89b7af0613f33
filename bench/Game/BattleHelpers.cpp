// In one run: a frame with 12 live tap markers against a frame with none, and the frames of the
// result panel's count-up (a gain of 500 over two levels) at speed 1 against speed 0. The
// game's tables are answered from the sample's files in the source tree.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "bench/Game/BenchTables.h"
#include "bench/EngineBench.h"

// Steps engine frames over a scene built in C# and compares two pairs of cases. The markers are
// made once and switched on and off as a group, so both cases run on the same objects. For the
// count-up, StartCount builds a fresh result panel and stores it in s_Panel, and Counting is
// polled between frames until that panel reaches its finished state. The game controller is made
// by the first StartCount and reused, with level and experience put back each time so every count
// starts from the same point.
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

int main(int argc, char** argv)
{
    // The frame count is a divisor below, so it is kept at 1 or more even when the argument is not
    // a number.
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const std::string tables = KESTO_SOURCE_DIR "/Scripts/GameContent/Tables/";
    // The key is the table's resource path without an extension: "levels" is read from levels.txt
    // and stored as "Tables/levels".
    for (const char* name : { "creatures", "levels", "leveltitles" })
        BenchTables()[std::string("Tables/") + name] = ReadBenchFile(tables + name + ".txt");
    // Stage 0 drops nothing here: the count-up alone is measured.
    BenchTables()["Tables/drops"] = "stage,id1,chance1,id2,chance2,id3,chance3\n0,mk0020,0,mk0008,0,mk0009,0\n";
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallBenchShellClasses();
    // The script adds box colliders and a sound manager, so the physics and audio classes are
    // installed before it is loaded.
    InstallPhysicsClassImplementations();
    InstallAudioClassImplementations();
    MonoClass* klass = LoadEngineBenchClass("battle-helpers", kSource, "BenchBattle", true, true);
    if (klass == nullptr || !InstallBenchTables(GetMonoManager().GetEngineImage()))
        return 1;
    BenchFrames clock;
    auto frame = [&] { clock.Step(); };
    // One step before any game object of the benchmark exists.
    frame();
    // The sound manager looks for its copies by its tag.
    RegisterDefaultTagsAndLayers();
    // Takes the first user slot once the default tags are in, and has to precede the first
    // StartCount, which creates the sound manager.
    RegisterTag(kFirstUserTag, "SoundManager");

    // Called once only, as the managed list would grow with a second call. Kinds, variants and
    // places cycle with the index: marker 7 gets kind 2, variant 3 and place 7. None of them
    // moves, and their lifetime is set to 1e9.
    if (CallBenchStaticInt(klass, "Markers", 12) != 12)
        return 1;
    double live = 1e9, none = 1e9;
    for (int round = 0; round < 5; round++)
    {
        // Switching the same markers on and off in every round lets both cases share any drift of
        // the machine.
        CallBenchStaticInt(klass, "ShowMarkers", 1);
        // This frame is left out of the timing, so work caused by the switch itself does not count
        // towards the steady frames.
        frame();
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        live = std::min(live, Seconds(start) / frames);
        // Hides the markers without destroying them, so the next round can show them again.
        CallBenchStaticInt(klass, "ShowMarkers", 0);
        frame();
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        none = std::min(none, Seconds(start) / frames);
    }

    // Indexed by speed: element 0 is the count at speed 0, element 1 at speed 1.
    double count[2] = { 1e9, 1e9 };
    int countFrames[2] = { 0, 0 };
    for (int round = 0; round < 3; round++)
    {
        for (int speed = 0; speed < 2; speed++)
        {
            // The clock starts before the panel is built, so that cost is spread over the frames
            // of the count. For example, 5 ms of building over 100 frames adds 50 us to each.
            auto start = std::chrono::steady_clock::now();
            CallBenchStaticInt(klass, "StartCount", speed);
            int n = 0;
            // Each poll also confirms an open level-up window, but only one owned by the current
            // panel, so panels from earlier rounds are left alone. The limit of 100000 frames ends
            // the loop if the panel never finishes.
            while (CallBenchStaticInt(klass, "Counting", 0) == 1 && n < 100000)
            {
                frame();
                n++;
            }
            // A count that is over before its first frame leaves n at 0, and the max avoids
            // dividing by it.
            count[speed] = std::min(count[speed], Seconds(start) / std::max(n, 1));
            // Overwritten every round, so the printed frame count is the last round's while the
            // time is the best round's.
            countFrames[speed] = n;
        }
    }
    // Deletes the save file, whose name carries the process ID. It must run before _Exit, which
    // skips any later clean-up.
    CallBenchStaticInt(klass, "Cleanup", 0);
    printf("a frame with 12 live markers %8.1f us, with none %8.1f us, ratio %6.2f\n", live * 1e6, none * 1e6, live / none);
    // Speed 1 is printed first, so the indices run 1 then 0, and the ratio is speed 1 over speed
    // 0.
    printf("a count-up frame at speed 1 %8.1f us (%d frames), at speed 0 %8.1f us (%d frames), ratio %6.2f\n",
        count[1] * 1e6, countFrames[1], count[0] * 1e6, countFrames[0], count[1] / count[0]);
    // Flushed by hand because _Exit may drop buffered output.
    fflush(stdout);
    // Detached while the device, a local of main, is still alive.
    SetGfxDevice(nullptr);
    _Exit(0);
}
