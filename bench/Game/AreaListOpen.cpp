// In one run: the area list's Open over 12 areas (a player past the last stage) against 1 area
// (a new game). Each Open builds its rows from the row prefab (instance, name, label, stars, new
// mark, own panel removed, attached to the grid), lays out the grid and highlights the cursor
// row; the pages are made before and destroyed after the timed part. The tables come from
// memory (the resource lookup is the engine's), so the ratio measures the screen's own work.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "bench/Game/BenchTables.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Times the opening of area list pages, with the number of rows set by the player's stage
// progress. The C# side keeps the pages in one static list: Prepare adds them, OpenAll opens each
// of them, and Drop reports the first page's row count, destroys them and empties the list. Timed
// calls these three in that order, with only OpenAll under the clock. Setup has to run before
// them, as it makes the row prefab, the game controller and the screen helper they use. The tables
// from MakeTables must be in place before any page opens.
static const char kSource[] =
    "using System.Collections.Generic; using KestoEngine;\n"
    "public class BenchOverlay : MonoBehaviour { void FadeToClear() {} }\n"
    "public static class BenchAreaList {\n"
    "  static GameObject s_Row; static GameController s_Manager; static List<AreaListScreen> s_Pages = new List<AreaListScreen>();\n"
    "  static UISpriteAtlas.Sprite Cell(string name) { var s = new UISpriteAtlas.Sprite(); s.name = name; return s; }\n"
    "  static GameObject Child(GameObject parent, string name) { var go = new GameObject(name); go.transform.parent = parent.transform; return go; }\n"
    "  public static void Setup() {\n"
    "    ScreenMetrics.Compute(0, 640, 960, 326f);\n"
    "    var atlas = new GameObject(\"Atlas\").AddComponent<UISpriteAtlas>();\n"
    "    atlas.spriteList.Add(Cell(\"btn\")); atlas.spriteList.Add(Cell(\"btn\" + GameNames.SelectedSpriteSuffix));\n"
    "    atlas.spriteList.Add(Cell(\"star_empty\")); atlas.spriteList.Add(Cell(RoadNames.FilledStarSprite)); atlas.spriteList.Add(Cell(\"new\"));\n"
    "    s_Row = new GameObject(\"Row\"); s_Row.AddComponent<UIWidgetPanel>(); s_Row.AddComponent<UIMessageOnEvent>();\n"
    "    var face = Child(s_Row, \"Face\").AddComponent<UISpriteWidget>(); face.atlas = atlas; face.spriteName = \"btn\";\n"
    "    Child(s_Row, \"Name\").AddComponent<UILabelWidget>();\n"
    "    var stars = Child(s_Row, RoadNames.StarHolder);\n"
    "    for (int i = 0; i < 3; i++) { var s = Child(stars, \"Star\").AddComponent<UISpriteWidget>(); s.atlas = atlas; s.spriteName = \"star_empty\"; }\n"
    "    var mark = Child(s_Row, RoadNames.NewMark).AddComponent<UISpriteWidget>(); mark.atlas = atlas; mark.spriteName = \"new\";\n"
    "    s_Manager = new GameObject(\"Game\").AddComponent<GameController>(); GameController.instance = s_Manager;\n"
    "    var helper = new GameObject(\"Helper\").AddComponent<ScreenHelper>(); ScreenHelper.instance = helper;\n"
    "    helper.overlay = new GameObject(\"Overlay\"); helper.overlay.AddComponent<BenchOverlay>();\n"
    "    Prepare(2); OpenAll(0); Drop(); Prepare(2); OpenAll(68); Drop();\n"
    "  }\n"
    "  public static void Prepare(int count) {\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      var page = new GameObject(\"AreaListPage\");\n"
    "      var scroll = Child(page, \"Scroll\"); scroll.AddComponent<UIWidgetPanel>(); scroll.AddComponent<SpringPosition>().enabled = false;\n"
    "      Child(scroll, \"Grid\").AddComponent<UIGridLayout>();\n"
    "      var back = Child(page, RoadNames.BackEntry); back.AddComponent<UIMessageOnEvent>();\n"
    "      var confirm = Child(page, RoadNames.ConfirmButton); confirm.AddComponent<UIMessageOnEvent>();\n"
    "      var screen = page.AddComponent<AreaListScreen>();\n"
    "      screen.rowPrefab = s_Row; screen.scrollPanel = scroll; screen.backEntry = back; screen.confirmButton = confirm;\n"
    "      s_Pages.Add(screen);\n"
    "    }\n"
    "  }\n"
    "  // progress 0: stage 0's area, 1 row; progress 68: stage 68's area, 12 rows.\n"
    "  public static void OpenAll(int progress) {\n"
    "    s_Manager.stageProgress = progress;\n"
    "    foreach (AreaListScreen screen in s_Pages) { screen.Open(); MotionTween.runningTweens.Clear(); }\n"
    "  }\n"
    "  public static int Drop() {\n"
    "    int rows = s_Pages.Count > 0 ? s_Pages[0].builtRows.Count : 0;\n"
    "    foreach (AreaListScreen screen in s_Pages) Object.DestroyImmediate(screen.gameObject);\n"
    "    s_Pages.Clear();\n"
    "    return rows;\n"
    "  }\n"
    "}\n";

// 12 areas; stage 0 in area 1, stage 68 in area 12.
static void MakeTables()
{
    // A header line and then one line per area, the marks cycling through 0 to 3; area 5 becomes
    // "5,Area 5,area5,1".
    std::string areas = "id,name,icon,marks\n";
    for (int i = 1; i <= 12; ++i)
        areas += std::to_string(i) + ",Area " + std::to_string(i) + ",area" + std::to_string(i) + "," + std::to_string(i % 4) + "\n";
    BenchTables()["Tables/areas"] = areas;
    // Just the two stages the benchmark uses as progress values, each tied to its area: 0 to area
    // 1 and 68 to area 12.
    BenchTables()["Tables/stages"] = "number,area,marks,experience,extra,resources\n0,1,1,10,0\n68,12,1,10,0\n";
}

// Seconds per Open, the pages made before and dropped after; the rows the last Open built.
static double Timed(MonoMethod* prepare, MonoMethod* open, MonoMethod* drop, int rounds, int progress, int& rows)
{
    // Managed calls take a pointer to each value argument, so the array holds addresses of the
    // ints rather than the ints.
    void* count[] = { &rounds };
    CallBenchMethod(prepare, count);
    void* arguments[] = { &progress };
    // A single OpenAll call opens every page Prepare made, so rounds is both the number of pages
    // and the count handed to the timer.
    const double seconds = TimeBenchCall(open, arguments, rounds);
    // Dropping the pages each time keeps the next measurement from reopening old ones, since
    // OpenAll walks the whole list.
    rows = CallBenchInt(drop, nullptr);
    return seconds;
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(100, 2);
    MakeTables();
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallBenchShellClasses();
    MonoClass* klass = LoadEngineBenchClass("area-list", kSource, "BenchAreaList", true, true);
    // The tables go into the engine image, which is available only once the class has loaded; the
    // short-circuit keeps that order.
    if (klass == nullptr || !InstallBenchTables(GetMonoManager().GetEngineImage()))
        return 1;
    TimeManager* time = MakeBenchTimeManagers();
    // The highlight pulse adds its tween by the class name.
    if (!RegisterBenchTweenScript())
        return 1;
    time->Update();
    // The last argument is the parameter count. Mono returns null when no method has both that
    // name and that count, which is checked before any is called.
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* prepare = mono_class_get_method_from_name(klass, "Prepare", 1);
    MonoMethod* open = mono_class_get_method_from_name(klass, "OpenAll", 1);
    MonoMethod* drop = mono_class_get_method_from_name(klass, "Drop", 0);
    if (setup == nullptr || prepare == nullptr || open == nullptr || drop == nullptr)
        return 1;
    // Setup also opens and drops two pages at each progress value, so first-use costs of both
    // cases fall outside the timed rounds.
    CallBenchMethod(setup, nullptr);

    // The two cases alternate within each round, so a slow drift of the machine affects both, and
    // each keeps its best of three.
    double twelve = 1e9, one = 1e9;
    int rowsTwelve = 0, rowsOne = 0;
    for (int round = 0; round < 3; round++)
    {
        twelve = std::min(twelve, Timed(prepare, open, drop, rounds, 68, rowsTwelve));
        one = std::min(one, Timed(prepare, open, drop, rounds, 0, rowsOne));
    }
    // A ratio means something only if the lists really had these sizes, so a wrong row count ends
    // the run without printing one. The counts are those of the last round.
    if (rowsTwelve != 12 || rowsOne != 1)
    {
        fprintf(stderr, "the lists held %d and %d rows, not 12 and 1\n", rowsTwelve, rowsOne);
        return 1;
    }
    // A ratio near 12 would mean the cost is almost all per row, near 1 almost all fixed; 600 us
    // against 100 us prints 6.00.
    printf("AreaListScreen.Open with 12 areas %8.1f us, with 1 area %8.1f us, ratio 12/1 %6.2f\n",
        twelve * 1e6, one * 1e6, twelve / one);
    // _Exit need not flush the standard streams, so a piped result could be lost without this.
    fflush(stdout);
    // The device is a local of main, so it is detached first. _Exit then ends the process without
    // running static destructors or exit handlers.
    SetGfxDevice(nullptr);
    _Exit(0);
}
