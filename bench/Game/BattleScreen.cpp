// In one run: a battle frame in Playing with the markers at the turn's limit against a frame
// while a beaten enemy goes down, and the battle screen's Open for a stage of five enemies
// against a stage of one. The creature table is the sample's; the stages are the bench's own.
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

// Runs a C# script inside the engine and times the battle screen from C++ by stepping frames. The
// script keeps its objects in static fields, so its methods depend on order: Setup once, then
// Build for a new page, then Open, and only then State, Markers and Beat, which act on the page
// built last. Main first fills the in-memory tables that the script's loader reads, then times
// Open on two stages, then frames of a third stage before and after its first enemy is beaten.
// Times are kept as the best over several rounds.
static const char kSource[] =
    "using System.Collections; using System.Collections.Generic; using KestoEngine;\n"
    "public static class BenchBattleScreen {\n"
    "  static GameObject s_Outer; static GameObject s_Prefabs; static GameObject s_Page; static BattleScreen s_Screen;\n"
    "  static GameObject Child(GameObject p, string n) { GameObject g = new GameObject(n); if (p != null) g.transform.parent = p.transform; return g; }\n"
    "  static GameObject Sprite(GameObject p, string n) { GameObject g = Child(p, n); g.AddComponent<UISpriteWidget>(); return g; }\n"
    "  static GameObject Label(GameObject p, string n) { GameObject g = Child(p, n); g.AddComponent<UILabelWidget>(); return g; }\n"
    "  static GameObject Click(GameObject p, string n) { GameObject g = Child(p, n); g.AddComponent<UIMessageOnEvent>(); return g; }\n"
    "  // The game around the page: manager with the starter, sound, screen helper, atlases, prefabs.\n"
    "  public static int Setup(int unused) {\n"
    "    GameSettings.saveName = \"bench-battle-screen-\" + System.Diagnostics.Process.GetCurrentProcess().Id;\n"
    "    GameController manager = new GameObject(\"Game\").AddComponent<GameController>(); manager.enabled = false; GameController.instance = manager;\n"
    "    var names = new List<string>(); for (int i = 0; i < 11; i++) names.Add(\"\");\n"
    "    manager.party = new Party(names); manager.party.SetSlotByName(0, \"mk0001\");\n"
    "    manager.ownedCreatures = new CreatureCollection(new List<string>()); manager.obtainedCreatures = new CreatureCollection(new List<string>());\n"
    "    manager.partnerNames = new List<string>(); manager.departureCounters = new Dictionary<string, int>(); manager.level = 1;\n"
    "    new GameObject(\"Sound\").AddComponent<SoundManager>();\n"
    "    ScreenHelper helper = new GameObject(\"Helper\").AddComponent<ScreenHelper>(); helper.enabled = false; ScreenHelper.instance = helper;\n"
    "    helper.overlay = new GameObject(\"Overlay\"); helper.iconFramePrefab = Sprite(null, \"IconFrame\"); helper.smallIconFramePrefab = Sprite(null, \"SmallIconFrame\");\n"
    "    foreach (string atlas in ScreenHelper.AtlasNames) new GameObject(atlas).AddComponent<UISpriteAtlas>();\n"
    "    ScreenMetrics.Compute(0, 640, 960, 326f);\n"
    "    s_Outer = new GameObject(\"LayoutB\");\n"
    "    GameObject content = Child(s_Outer, \"Content\");\n"
    "    MotionTweenEvent shake = content.AddComponent<MotionTweenEvent>(); shake.eventName = BattleNames.ShakeEvent; shake.playOnStart = false;\n"
    "    Label(s_Outer, BattleNames.DefeatLabel);\n"
    "    s_Prefabs = new GameObject(\"Prefabs\"); s_Prefabs.SetActive(false);\n"
    "    return 0;\n"
    "  }\n"
    "  // A fresh page with every part; the last one and its clones go first.\n"
    "  public static int Build(int unused) {\n"
    "    if (s_Page != null) Object.DestroyImmediate(s_Page);\n"
    "    s_Page = Child(s_Outer.transform.Find(\"Content\").gameObject, BattleScene.BattlePage);\n"
    "    BattleScreen s = s_Page.AddComponent<BattleScreen>(); s_Screen = s;\n"
    "    s.battleHud = Child(s_Page, \"Hud\"); s.partyPanel = Child(s_Page, \"Party\"); s.waveIndicator = Child(s_Page, \"Wave\"); Sprite(s.waveIndicator, \"W\");\n"
    "    for (int i = 0; i < 3; i++) { GameObject b = Sprite(s.partyPanel, BattleNames.MemberButtonPrefix + i); b.AddComponent<UIMessageOnEvent>(); Sprite(s.partyPanel, b.name + BattleNames.GlowSuffix); }\n"
    "    for (int j = 0; j < 8; j++) Sprite(s.partyPanel, BattleNames.ReserveIconPrefix + j);\n"
    "    s.stageIconRoot = Child(s_Page, \"Icons\");\n"
    "    for (int i = 1; i <= 4; i++) Sprite(s.stageIconRoot, BattleNames.ProgressIconText + i);\n"
    "    Sprite(s.stageIconRoot, BattleNames.BossIcon); Sprite(s.stageIconRoot, BattleNames.BossPicture);\n"
    "    Child(s_Page, BattleNames.PartyBarAnchor);\n"
    "    s.bossWarning = Child(s_Page, \"Warning\"); s.hitLabelPrefab = Label(s_Prefabs, \"HitLabel\");\n"
    "    s.numberPrefab = Child(s_Prefabs, \"Number\"); FigureCounter counter = s.numberPrefab.AddComponent<FigureCounter>();\n"
    "    for (int i = 0; i < 3; i++) counter.figureSlots.Add(Sprite(s.numberPrefab, \"F\" + i));\n"
    "    s.enemyBar = Sprite(s_Page, \"EnemyBar\"); s.enemyBar.transform.localScale = new Vector3(400f, 20f, 1f);\n"
    "    s.partyBar = Sprite(s.partyPanel, \"PartyBar\"); s.partyBar.transform.localScale = new Vector3(500f, 20f, 1f);\n"
    "    s.timerLabel = Label(s_Page, \"Timer\"); s.timerGauge = Sprite(s_Page, \"TimerGauge\"); s.timerGauge.AddComponent<UIScaleTween>().enabled = false;\n"
    "    s.pauseButton = Sprite(s_Page, \"Pause\"); s.pauseButton.AddComponent<UIButtonControl>(); s.pauseButton.AddComponent<UIMessageOnEvent>();\n"
    "    s.startBanner = Child(s_Page, \"Banner\"); Sprite(s.startBanner, BattleNames.BannerFrame); Sprite(s.startBanner, BattleNames.BannerText);\n"
    "    s.partyDebugLabel = Label(s_Page, \"PD\"); s.enemyDebugLabel = Label(s_Page, \"ED\"); s.ratingDebugLabel = Label(s_Page, \"RD\");\n"
    "    s.gaugePrefab = Child(s_Prefabs, \"Gauge\"); Sprite(s.gaugePrefab, BattleNames.GaugeBar).AddComponent<UIColorTween>().enabled = false;\n"
    "    Sprite(s.gaugePrefab, BattleNames.GaugeFrame); Sprite(s.gaugePrefab, BattleNames.GaugeMark);\n"
    "    GameObject marker = Child(s_Prefabs, \"Marker\"); marker.tag = TapMarker.Tag; marker.AddComponent<BoxCollider>(); marker.AddComponent<UIMessageOnEvent>();\n"
    "    foreach (string n in new[] { TapMarker.FrameChildName, TapMarker.MarkChildName }) Sprite(marker, n).AddComponent<UISpriteFrameAnimation>();\n"
    "    marker.AddComponent<TapMarker>(); s.markerPrefab = marker;\n"
    "    for (int i = 0; i < 4; i++) s.hitEffectPrefabs[i] = Child(s_Prefabs, \"Hit\" + i);\n"
    "    s.healEffectPrefab = Child(s_Prefabs, \"Heal\"); for (int i = 0; i < 3; i++) s.chargeEffectPrefabs[i] = Child(s_Prefabs, \"Charge\" + i);\n"
    "    s.partyFrame = Child(s_Prefabs, \"Frame\"); s.appearEffect = Child(s_Prefabs, \"Appear\"); s.defeatEffect = Child(s_Prefabs, \"Defeat\");\n"
    "    s.spareEffect = Child(s_Prefabs, \"Spare\"); s.specialEffect = Child(s_Prefabs, \"Special\");\n"
    "    s.gridHolder = Child(s_Prefabs, \"Grid\"); s.gridHolder.AddComponent<TapGrid>();\n"
    "    s.resultPanel = Child(s_Prefabs, \"Result\"); s.fusionPanel = Child(s_Prefabs, \"Fusions\");\n"
    "    s.pauseDialog = Child(s_Prefabs, \"Dialog\"); Click(s.pauseDialog, BattleNames.DialogButtonA); Label(s.pauseDialog, BattleNames.DialogTitle);\n"
    "    Click(s.pauseDialog, BattleNames.DialogButtonB).AddComponent<UILabelWidget>(); Click(s.pauseDialog, BattleNames.DialogButtonC).AddComponent<UILabelWidget>();\n"
    "    return 0;\n"
    "  }\n"
    "  public static int Open(int stage) { s_Screen.Open(stage.ToString()); return 0; }\n"
    "  public static int State(int unused) { return (int)s_Screen.state; }\n"
    "  public static int Markers(int unused) { return GameObject.FindGameObjectsWithTag(TapMarker.Tag).Length; }\n"
    "  public static int Beat(int unused) { s_Screen.EnemyRecord().baseValue = 0; return 0; }\n"
    "}\n";

// Returns 1 when the set-up fails or the beaten enemy does not reach the expected state; a full
// run leaves through _Exit with 0.
int main(int argc, char** argv)
{
    // The count divides the measured time further down, so it is held at 1 or more: atoi gives 0
    // for text that is not a number, and that becomes 1.
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 120;
    const std::string tables = KESTO_SOURCE_DIR "/Scripts/GameContent/Tables/";
    BenchTables()["Tables/creatures"] = ReadBenchFile(tables + "creatures.txt");
    // The numbers 1, 2 and 5 are the keys that tie the tables together: each has a row here, in
    // enemies and in markerodds, and Open gets the same number as text. A new stage needs a row in
    // all three.
    BenchTables()["Tables/stages"] = "number,area,marks,experience,extra,resources\n1,1,0,10,0\n2,1,0,10,0\n5,1,0,10,0\n";
    // Long turns of six markers on every cell that never time out; strong enemies.
    const std::string enemy = "mk0010:100000:1:0:100000:tb";
    // One entry plus four more joined with "#" makes the five enemies of stage 5, in the same form
    // as the two written out for stage 2.
    std::string five = enemy;
    for (int i = 0; i < 4; i++)
        five += "#" + enemy;
    BenchTables()["Tables/enemies"] = "stage,enemies\n1," + enemy + "\n2," + enemy + "#" + enemy + "\n5," + five + "\n";
    // The key tb is the last field of the enemy entry above, so a rename has to be made in both
    // places.
    BenchTables()["Tables/turns"] = "key,maxMarkers,firstCell,lastCell,lifetime,moving,minEnd,maxEnd,moveValue\ntb,6,0,11,100000,false,0,0,0\n";
    BenchTables()["Tables/markerodds"] = "stage,o1,o2,o3,o4,o5,o6,o7,o8\n1,100,0,0,0,0,0,0,0\n2,100,0,0,0,0,0,0,0\n5,100,0,0,0,0,0,0,0\n";
    // The device lives on main's stack and the engine is handed only its address, so it has to be
    // detached before main is done with it.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallBenchShellClasses();
    InstallPhysicsClassImplementations();
    InstallAudioClassImplementations();
    // The result is tested first in the condition below, so with no class the run ends before the
    // tables are bound or the scripts registered. The binding also has to come before Setup and
    // Open, which run game code that reads tables.
    MonoClass* klass = LoadEngineBenchClass("battle-screen", kSource, "BenchBattleScreen", true, true);
    // Script assets for the classes the screen and the screen helper add by name.
    if (klass == nullptr || !InstallBenchTables(GetMonoManager().GetEngineImage()) || !RegisterBenchScript("NamedValueHolder", "", "Assembly-CSharp.dll")
        || !RegisterBenchTweenScript())
        return 1;
    BenchFrames clock;
    auto frame = [&] { clock.Step(); };
    frame();
    RegisterDefaultTagsAndLayers();
    RegisterTag(kFirstUserTag, "SoundManager");
    // Build puts the marker tag on its prefab and Markers counts objects by that tag, so the tags
    // are registered before either runs.
    RegisterTag(kFirstUserTag + 1, "TapMarker");
    // Runs once for the whole program: every later Build hangs its page under the Content object
    // made here.
    if (CallBenchStaticInt(klass, "Setup", 0) != 0)
        return 1;

    // Open: the best of several builds of each stage.
    double open[2] = { 1e9, 1e9 };
    // The order fixes what the results mean: open[0] is the stage of one enemy and open[1] the
    // stage of five, as the last line of output expects.
    const int stages[2] = { 1, 5 };
    // Both stages are opened in each round, so a slow spell of the machine does not fall on one of
    // them alone.
    for (int round = 0; round < 5; round++)
        for (int k = 0; k < 2; k++)
        {
            // Build and the frame after it stay outside the clock, so that the time covers Open
            // and not the making of the page.
            CallBenchStaticInt(klass, "Build", 0);
            frame();
            auto start = std::chrono::steady_clock::now();
            CallBenchStaticInt(klass, "Open", stages[k]);
            open[k] = std::min(open[k], Seconds(start));
            // Steps the opened page once, untimed, before the next Build destroys it.
            frame();
        }

    // A two-enemy stage: into its first turn, the markers up to the limit, then the first enemy beaten.
    double playing = 1e9, down = 1e9;
    // Keeps the count of the last round, which is the one printed.
    int markers = 0;
    for (int round = 0; round < 3; round++)
    {
        // A new page for each round, since the one before was left with a beaten enemy.
        CallBenchStaticInt(klass, "Build", 0);
        frame();
        CallBenchStaticInt(klass, "Open", 2);
        // Steps until the screen reports state 4, the one timed as Playing, and gives up after
        // 1000 frames so that a screen that never gets there cannot hang the run.
        for (int n = 0; n < 1000 && CallBenchStaticInt(klass, "State", 0) != 4; n++)
            frame();
        // Lets the markers come up before the clock starts, so the timed frames do not include the
        // filling of the turn.
        for (int n = 0; n < 30; n++)
            frame();
        markers = CallBenchStaticInt(klass, "Markers", 0);
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        // The mean over one round's frames, then the lowest mean of the three rounds.
        playing = std::min(playing, Seconds(start) / frames);
        // Sets the first enemy's value to 0 from outside; the screen acts on it in the frame that
        // follows, which is left out of both timings.
        CallBenchStaticInt(klass, "Beat", 0);
        frame();
        // Without this check the next loop could time ordinary frames and report them as the enemy
        // going down.
        if (CallBenchStaticInt(klass, "State", 0) != 7)
        {
            fprintf(stderr, "the beaten enemy did not go down\n");
            return 1;
        }
        // The down sequence lasts 5.2 s: 150 frames stay inside it.
        start = std::chrono::steady_clock::now();
        // A fixed count, not the one from the command line: a larger number would run past the end
        // of the sequence and mix in other frames.
        for (int f = 0; f < 150; f++)
            frame();
        down = std::min(down, Seconds(start) / 150);
    }
    // Seconds times 1e6 gives microseconds, so 0.00025 prints as 250.0. A ratio above 1 means the
    // frame with markers costs more.
    printf("a Playing frame with %d markers %8.1f us, an EnemyDown frame %8.1f us, ratio %6.2f\n", markers, playing * 1e6, down * 1e6, playing / down);
    printf("Open of five enemies %8.1f us, of one %8.1f us, ratio %6.2f\n", open[1] * 1e6, open[0] * 1e6, open[1] / open[0]);
    // _Exit does not flush stdio, so without this the results could be lost when the output goes
    // to a pipe or a file.
    fflush(stdout);
    SetGfxDevice(nullptr);
    // Ends the process at once, with no destructors of locals or statics and no atexit handlers
    // run.
    _Exit(0);
}
