// In one run: the member list's BuildList for a reserve slot with 75 owned creatures against 3
// (each a new list instance, the sort, the party copies, a row per creature with its icon, frame
// and count), and the collection list's first Open over a table of 75 creatures, all obtained
// (75 rows made once) against reopening the same screens (lists reloaded, rows kept). Pages are
// made before and destroyed after the timed parts; the tables come from memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "bench/Game/BenchTables.h"
#include "bench/BenchSmoke.h"
#include "bench/EngineBench.h"

// The script prepares pages in one call, runs the measured step over all of them in another and
// destroys them in a third, so the native clock covers just the middle one. Setup makes the shared
// prefabs, the game controller and an empty party with slot 3 selected, and has to run before the
// rest. The owned and obtained creatures sit on that one controller, so each prepare call replaces
// them for every page. The prepared screens wait in static lists until Drop clears them.
static const char kSource[] =
    "using System.Collections.Generic; using KestoEngine;\n"
    "public class BenchOverlay : MonoBehaviour { void FadeToClear() {} }\n"
    "public static class BenchPartyLists {\n"
    "  static UISpriteAtlas s_Atlas; static GameObject s_MemberRow, s_CollectionRow, s_List; static GameController s_Manager;\n"
    "  static List<MemberSelectScreen> s_Members = new List<MemberSelectScreen>(); static List<CollectionListScreen> s_Collections = new List<CollectionListScreen>();\n"
    "  static UISpriteAtlas.Sprite Cell(string name) { var s = new UISpriteAtlas.Sprite(); s.name = name; return s; }\n"
    "  static GameObject Child(GameObject parent, string name) { var go = new GameObject(name); go.transform.parent = parent.transform; return go; }\n"
    "  static UISpriteWidget Sprite(GameObject go, string name) { var s = go.AddComponent<UISpriteWidget>(); s.atlas = s_Atlas; s.spriteName = name; return s; }\n"
    "  static GameObject Entry(GameObject parent, string name) { var go = Child(parent, name); go.AddComponent<UIMessageOnEvent>(); Sprite(Child(go, \"Face\"), \"btn\"); return go; }\n"
    "  static List<string> Names(int count) { var names = new List<string>(); for (int i = 1; i <= count; i++) names.Add(\"mk\" + i.ToString(\"0000\")); return names; }\n"
    "  public static void Setup() {\n"
    "    ScreenMetrics.Compute(0, 640, 960, 326f);\n"
    "    s_Atlas = new GameObject(\"Atlas\").AddComponent<UISpriteAtlas>();\n"
    "    foreach (string n in new[] { \"btn\", \"btn_on\", \"num_1\", \"order_0\", \"frame_0\", \"frame_1\", \"frame_2\" }) s_Atlas.spriteList.Add(Cell(n));\n"
    "    s_MemberRow = new GameObject(\"MemberRow\"); Sprite(s_MemberRow, \"btn\"); s_MemberRow.AddComponent<UIMessageOnEvent>();\n"
    "    Sprite(Child(s_MemberRow, PartyNames.CountChild), \"num_1\");\n"
    "    s_CollectionRow = new GameObject(\"CollectionRow\"); Sprite(s_CollectionRow, \"btn\"); s_CollectionRow.AddComponent<UIMessageOnEvent>();\n"
    "    s_List = new GameObject(\"List\"); s_List.AddComponent<UIWidgetPanel>(); s_List.AddComponent<SpringPosition>().enabled = false; Child(s_List, \"Grid\");\n"
    "    s_Manager = new GameObject(\"Game\").AddComponent<GameController>(); GameController.instance = s_Manager;\n"
    "    s_Manager.partnerNames = new List<string>(); s_Manager.selectedSlot = 3;\n"
    "    var empty = new List<string>(); for (int i = 0; i < 11; i++) empty.Add(\"\");\n"
    "    s_Manager.party = new Party(empty);\n"
    "    var helper = new GameObject(\"Helper\").AddComponent<ScreenHelper>(); ScreenHelper.instance = helper;\n"
    "    helper.overlay = new GameObject(\"Overlay\"); helper.overlay.AddComponent<BenchOverlay>();\n"
    "    var frame = new GameObject(\"IconFrame\"); Sprite(frame, \"frame_0\"); helper.iconFramePrefab = frame; helper.smallIconFramePrefab = frame;\n"
    "    PrepareMembers(2, 3); BuildAll(); Drop(); PrepareCollections(2, 75); OpenCollections(); Drop();\n"
    "  }\n"
    "  // Member lists of a reserve slot, opened once, with `owned` creatures to rebuild from.\n"
    "  public static void PrepareMembers(int count, int owned) {\n"
    "    s_Manager.ownedCreatures = new CreatureCollection(Names(owned));\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      var holder = new GameObject(\"Holder\");\n"
    "      var page = Child(holder, \"MemberSelectPage\");\n"
    "      var screen = page.AddComponent<MemberSelectScreen>();\n"
    "      screen.listPrefab = s_List; screen.rowPrefab = s_MemberRow;\n"
    "      screen.backEntry = Entry(page, RoadNames.BackEntry); screen.sortEntry = Entry(page, PartyNames.SortEntry); screen.clearEntry = Entry(page, PartyNames.ClearEntry);\n"
    "      screen.sortIcon = Child(page, \"SortIcon\"); Sprite(screen.sortIcon, \"order_0\");\n"
    "      screen.confirmButton = Entry(page, RoadNames.ConfirmButton);\n"
    "      screen.Open(); MotionTween.runningTweens.Clear();\n"
    "      s_Members.Add(screen);\n"
    "    }\n"
    "  }\n"
    "  public static int BuildAll() {\n"
    "    foreach (MemberSelectScreen screen in s_Members) { screen.BuildList(); MotionTween.runningTweens.Clear(); }\n"
    "    return s_Members.Count > 0 ? s_Members[0].entries.Count - 2 : 0;\n"
    "  }\n"
    "  public static void PrepareCollections(int count, int obtained) {\n"
    "    s_Manager.obtainedCreatures = new CreatureCollection(Names(obtained));\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      var page = new GameObject(\"CollectionListPage\");\n"
    "      var clip = Child(page, \"Clip\"); clip.AddComponent<UIWidgetPanel>(); clip.AddComponent<SpringPosition>().enabled = false;\n"
    "      var screen = page.AddComponent<CollectionListScreen>();\n"
    "      screen.grid = Child(clip, \"Grid\"); screen.rowPrefab = s_CollectionRow;\n"
    "      Entry(page, RoadNames.BackEntry); screen.confirmButton = Entry(page, RoadNames.ConfirmButton);\n"
    "      s_Collections.Add(screen);\n"
    "    }\n"
    "  }\n"
    "  public static int OpenCollections() {\n"
    "    foreach (CollectionListScreen screen in s_Collections) { screen.Open(); screen.cursorEntries[screen.cursorEntries.Count - 1].name = \"Used\"; }\n"
    "    return s_Collections.Count > 0 ? s_Collections[0].cursorEntries.Count - 1 : 0;\n"
    "  }\n"
    "  public static int Drop() {\n"
    "    foreach (MemberSelectScreen screen in s_Members) { Object.DestroyImmediate(screen.listObject); Object.DestroyImmediate(screen.transform.parent.gameObject); }\n"
    "    foreach (CollectionListScreen screen in s_Collections) Object.DestroyImmediate(screen.gameObject);\n"
    "    s_Members.Clear(); s_Collections.Clear();\n"
    "    return 0;\n"
    "  }\n"
    "}\n";

namespace
{
// 75 creatures, kinds in turn.
void MakeTables()
{
    // The header fixes seven columns, and each row below must supply its values in this order.
    std::string creatures = "id,name,kind,s1,s2,s3,badge\n";
    // The ids run from mk0001 to mk0075, the same form that Names builds in the script, so every
    // owned or obtained creature has its table row.
    for (int i = 1; i <= 75; ++i)
    {
        char id[16];
        snprintf(id, sizeof(id), "mk%04d", i);
        // For i = 18 the row is mk0018,N18,0,1,1,1,false. The s1 value runs from 0 to 16 and
        // repeats, so mk0001 and mk0018 both have 1.
        creatures += std::string(id) + ",N" + std::to_string(i) + "," + std::to_string(i % 3) + "," + std::to_string(i % 17) + ",1,1,false\n";
    }
    BenchTables()["Tables/creatures"] = creatures;
    // Only the header, so the table exists but holds no fusions.
    BenchTables()["Tables/fusions"] = "id,parts,number\n";
}
}

// Seconds per call of `run` over the prepared pages; the rows the last call made.
static double Timed(MonoMethod* run, int rounds, int& rows)
{
    // One call covers all prepared pages, so the script is entered once per measurement and that
    // cost is spread over the rounds.
    const auto start = std::chrono::steady_clock::now();
    // The count comes from the first page, less the entries that are not creature rows: BuildAll
    // takes off two and OpenCollections one, so 77 member entries mean 75 rows.
    rows = CallBenchInt(run, nullptr);
    return Seconds(start) / rounds;
}

// Serves both PrepareMembers and PrepareCollections, which take a page count and then a creature
// count. The `rounds` given here must equal the one given to Timed, which divides by it.
static void Prepare(MonoMethod* prepare, int rounds, int count)
{
    void* arguments[] = { &rounds, &count };
    // Mono reads int arguments through their addresses; these point at this function's own copies.
    CallBenchMethod(prepare, arguments);
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(100, 2);
    // The text is in place before the tables are installed and before any screen asks for it.
    MakeTables();
    RecordingGfxDevice device;
    // The engine keeps using this local device until it is unset at the end of main.
    SetGfxDevice(&device);
    InstallBenchShellClasses();
    MonoClass* klass = LoadEngineBenchClass("party-lists", kSource, "BenchPartyLists", true, true);
    // The || leaves the table installation out when the class did not load, so the engine image is
    // asked for only after a successful load.
    if (klass == nullptr || !InstallBenchTables(GetMonoManager().GetEngineImage()))
        return 1;
    TimeManager* time = MakeBenchTimeManagers();
    // The script asset that the highlight pulse's AddComponent("MotionTween") finds.
    if (!RegisterBenchTweenScript())
        return 1;
    time->Update();
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* members = mono_class_get_method_from_name(klass, "PrepareMembers", 2);
    MonoMethod* build = mono_class_get_method_from_name(klass, "BuildAll", 0);
    MonoMethod* collections = mono_class_get_method_from_name(klass, "PrepareCollections", 2);
    MonoMethod* open = mono_class_get_method_from_name(klass, "OpenCollections", 0);
    MonoMethod* drop = mono_class_get_method_from_name(klass, "Drop", 0);
    // A null here means that a name or a parameter count no longer matches the script; the run
    // stops before any page is made.
    if (setup == nullptr || members == nullptr || build == nullptr || collections == nullptr || open == nullptr || drop == nullptr)
        return 1;
    // Setup ends with a small pass of both kinds, two member pages with 3 creatures and two
    // collection pages with 75, so the script code is compiled before the first timing.
    CallBenchMethod(setup, nullptr);

    // Starting values far above any real time, so the first measurement replaces them.
    double many = 1e9, few = 1e9, first = 1e9, again = 1e9;
    int rowsMany = 0, rowsFew = 0, rowsFirst = 0, rowsAgain = 0;
    // The four cases take turns within a round, so a slow spell of the machine is less likely to
    // hit just one of them, and the lowest of three is kept.
    for (int round = 0; round < 3; round++)
    {
        // Preparing also opens each member screen once, so the timed BuildList is a rebuild of an
        // existing list and not the first fill.
        Prepare(members, rounds, 75);
        many = std::min(many, Timed(build, rounds, rowsMany));
        // Needed before the next prepare: BuildAll walks every page in the static list, so
        // leftover pages would be built too while the time is still divided by `rounds`.
        CallBenchInt(drop, nullptr);
        Prepare(members, rounds, 3);
        few = std::min(few, Timed(build, rounds, rowsFew));
        CallBenchInt(drop, nullptr);
        // Collection screens are made but not opened here, which leaves the creation of the rows
        // to the first timed Open.
        Prepare(collections, rounds, 75);
        first = std::min(first, Timed(open, rounds, rowsFirst));
        // No Drop in between, since this measures the same screens a second time. Swapping the two
        // lines or dropping the pages first would turn it into another first Open.
        again = std::min(again, Timed(open, rounds, rowsAgain));
        CallBenchInt(drop, nullptr);
    }
    // Confirms that each case did the work its label claims. The last count also shows that
    // reopening did not add a second set of entries to the first 75.
    if (rowsMany != 75 || rowsFew != 3 || rowsFirst != 75 || rowsAgain != 75)
    {
        fprintf(stderr, "the lists held %d, %d, %d and %d rows, not 75, 3, 75 and 75\n", rowsMany, rowsFew, rowsFirst, rowsAgain);
        return 1;
    }
    // Times are kept in seconds and printed in microseconds, hence the factor of 1e6.
    printf("MemberSelectScreen.BuildList with 75 owned %8.1f us, with 3 owned %8.1f us, ratio 75/3 %6.2f\n",
        many * 1e6, few * 1e6, many / few);
    printf("CollectionListScreen.Open first (75 rows) %8.1f us, reopened %8.1f us, ratio first/reopened %6.2f\n",
        first * 1e6, again * 1e6, first / again);
    // Written out by hand because _Exit leaves without flushing the streams or running
    // destructors.
    fflush(stdout);
    // Unset while the device on this stack frame is still alive.
    SetGfxDevice(nullptr);
    _Exit(0);
}
