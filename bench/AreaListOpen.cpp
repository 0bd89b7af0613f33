// links: KestoShell
// In one run: the area list's Open over 12 areas (a player past the last stage) against 1 area
// (a new game). Each Open builds its rows from the row prefab (instance, name, label, stars, new
// mark, own panel removed, attached to the grid), lays out the grid and highlights the cursor
// row; the pages are made before and destroyed after the timed part. The tables come from
// memory (the resource lookup is the engine's), so the ratio measures the screen's own work.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include "Classes/ProcessEntry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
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

// Compiles the C# text below into a script assembly, loads it into a Mono runtime inside this
// process and times its Open calls. main fills the tables and installs the class implementations
// first, because LoadBenchClass then registers the classes and loads the assemblies; the managers
// and the MotionTween script follow, then the managed Setup. Each timing after that is Prepare,
// OpenAll and Drop in that order, sharing the managed s_Pages list. Table loads made by the
// scripts come back to Resources_Load and TextAsset_GetText, which share s_Tables and s_LastPath.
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

namespace
{
// Table text by resource path, without a file extension. A path that is not a key counts as a
// missing resource.
std::map<std::string, std::string> s_Tables;
// Path of the latest load, found or not. The wrapper object does not carry its path, so a script
// has to read one asset's text before it loads the next.
std::string s_LastPath;
// Null until LoadBenchClass has loaded the engine assembly, so no script may load a table before
// then.
MonoClass* s_TextAssetClass = nullptr;

// Resources.Load: a text asset wrapper marked alive, whose text is the table of that path.
MonoObject* Resources_Load(MonoString* path, MonoObject*)
{
    // Mono allocates this UTF-8 copy for the caller, so it is copied into the string and then
    // released with mono_free.
    char* utf8 = mono_string_to_utf8(path);
    s_LastPath = utf8;
    mono_free(utf8);
    if (s_Tables.find(s_LastPath) == s_Tables.end())
        return nullptr;
    // mono_object_new runs no constructor, so the wrapper's fields are zero until the mark is set
    // below.
    MonoObject* asset = mono_object_new(mono_domain_get(), s_TextAssetClass);
    MonoClass* object = mono_class_get_parent(s_TextAssetClass);
    // The 1 is a mark, not an address; TextAsset_GetText ignores its object and so does not follow
    // it. mono_field_set_value takes the address of the value, hence &alive.
    void* alive = (void*)1;
    mono_field_set_value(asset, mono_class_get_field_from_name(object, "cachedPtr"), &alive);
    return asset;
}

MonoString* TextAsset_GetText(MonoObject*)
{
    return mono_string_new(mono_domain_get(), s_Tables[s_LastPath].c_str());
}

// 12 areas; stage 0 in area 1, stage 68 in area 12.
void MakeTables()
{
    std::string areas = "id,name,icon,marks\n";
    // Area 5, for example, becomes the row "5,Area 5,area5,1", as 5 % 4 is 1; areas 4, 8 and 12
    // end in 0.
    for (int i = 1; i <= 12; ++i)
        areas += std::to_string(i) + ",Area " + std::to_string(i) + ",area" + std::to_string(i) + "," + std::to_string(i % 4) + "\n";
    s_Tables["Tables/areas"] = areas;
    // The two progress values passed to OpenAll are the two stages listed. Stage 68 points to area
    // 12 and stage 0 to area 1, hence the 12 rows and the 1 row that main checks for.
    s_Tables["Tables/stages"] = "number,area,marks,experience,extra,resources\n0,1,1,10,0\n68,12,1,10,0\n";
}
}

// Builds BenchScripts.dll in a temporary project folder, starts the runtime and loads the
// assemblies from there. Returns null when the compile, the runtime start or the class lookup
// fails, so main needs one test.
static MonoClass* LoadBenchClass()
{
    const std::string managed = ManagedFolder();
    const std::string game = managed + "/../../ManagedTests/Assembly-CSharp.dll";
    const char* temporary = getenv("TMPDIR");
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-area-list-" + std::to_string(getpid());
    const std::string kit = managed + "/Assembly-CSharp-firstpass.dll";
    // The steps are joined with &&, so the first failure skips the rest and gives a nonzero
    // status. The C# text travels in an environment variable and is printed with '%s', which
    // spares its quotes and backslashes from the shell. The links put the existing assemblies
    // beside the new one, in the single Managed folder.
    const std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + project + "/Bench.cs'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && ln -sf '" + kit + "' '" + project + "/Managed/Assembly-CSharp-firstpass.dll'"
        + " && ln -sf '" + game + "' '" + project + "/Managed/Assembly-CSharp.dll'"
        + " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed
        + "/KestoEngine.dll' -r:'" + kit + "' -r:'" + game + "' '" + project + "/Bench.cs'";
    // Has to come before system, whose shell inherits the environment as it is at that moment.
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
    // Both calls are bound before any benchmark script runs, so even the warm-up in Setup reads
    // the tables from s_Tables.
    RegisterInternalCall("KestoEngine.Resources::Load", (const void*)&Resources_Load);
    RegisterInternalCall("KestoEngine.TextAsset::get_text", (const void*)&TextAsset_GetText);
    InstallScriptClassImplementations();
    InstallScriptComponentHooks();
    InitializeMessageHandler();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    // The Managed folder of this project holds the links and BenchScripts.dll, so the folder is
    // set before the manager loads assemblies by name.
    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    // The order of these names fixes the indices used below: KestoEngine.dll is 0 and
    // BenchScripts.dll is 4. A name inserted between them shifts the benchmark's index.
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp-firstpass.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    const bool loaded = manager->ReloadAssembly(manager->GetAvailableAssemblies()) == MonoManager::kReloadSucceeded;
    MonoImage* image = loaded ? manager->GetAssemblyImage(4) : nullptr;
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "", "BenchAreaList") : nullptr;
    MonoImage* engine = loaded ? manager->GetAssemblyImage(0) : nullptr;
    s_TextAssetClass = engine != nullptr ? mono_class_from_name(engine, "KestoEngine", "TextAsset") : nullptr;
    // By now the assemblies have been loaded or have failed to load, so the folder goes either
    // way. A failed removal is reported but does not stop the run.
    if (system(("rm -rf '" + project + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    if (klass == nullptr || s_TextAssetClass == nullptr)
        fprintf(stderr, "the benchmark classes could not be loaded\n");
    // The class is handed out only together with TextAsset, since Resources_Load cannot make its
    // wrapper without it.
    return s_TextAssetClass != nullptr ? klass : nullptr;
}

// Invokes a static method, hence the null instance. A managed exception is caught in the out
// argument and reported by method name. A null result alone is no failure, because void methods
// give it too.
static MonoObject* Call(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    return result;
}

// Value arguments go to Mono by address, and an int result comes back boxed. Prepare and OpenAll
// return void, so they yield -1 here, which Timed ignores.
static int CallInt(MonoMethod* method, int argument)
{
    void* arguments[] = { &argument };
    MonoObject* result = Call(method, arguments);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// If Drop raises, the -1 reaches main's row check and ends the run with an error.
static int CallInt0(MonoMethod* method)
{
    MonoObject* result = Call(method, nullptr);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// Seconds per Open, the pages made before and dropped after; the rows the last Open built.
static double Timed(MonoMethod* prepare, MonoMethod* open, MonoMethod* drop, int rounds, int progress, int& rows)
{
    CallInt(prepare, rounds);
    const auto start = std::chrono::steady_clock::now();
    // One invoke opens all the pages, so the cost of entering managed code is spread over the
    // rounds instead of being added to each Open.
    CallInt(open, progress);
    const double seconds = Seconds(start) / rounds;
    // Drop reads the row count from the first page before it destroys the pages, so the count has
    // to be taken here.
    rows = CallInt0(drop);
    return seconds;
}

int main(int argc, char** argv)
{
    // The number of pages opened in each timing, not the number of repeats; those are fixed at
    // three below.
    const int rounds = argc > 1 ? atoi(argv[1]) : 100;
    MakeTables();
    // The device lives on main's stack, so it is unset again before the process ends.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    // These installs come before LoadBenchClass, which registers and initializes the classes.
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    MonoClass* klass = LoadBenchClass();
    if (klass == nullptr)
        return 1;
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    DelayedCallManager* delayed = static_cast<DelayedCallManager*>(Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, delayed);
    // The script asset that the highlight pulse's AddComponent("MotionTween") finds.
    MonoScript* tweenScript = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // Class name, namespace and assembly; together they have to match the class in the firstpass
    // assembly, or GetClass gives null below.
    tweenScript->SetNames("MotionTween", "", "Assembly-CSharp-firstpass.dll");
    tweenScript->SetName("MotionTween");
    tweenScript->AwakeAfterLoad(4);
    if (tweenScript->GetClass() == nullptr)
    {
        fprintf(stderr, "no MotionTween class in the firstpass assembly\n");
        return 1;
    }
    // Registered only once its class is known to exist, so AddComponent cannot find a script
    // without a class.
    RegisterMonoScript(*tweenScript);
    time->Update();
    // The last argument is the parameter count. Changing a signature in kSource without changing
    // it here makes the lookup return null and main return 1.
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* prepare = mono_class_get_method_from_name(klass, "Prepare", 1);
    MonoMethod* open = mono_class_get_method_from_name(klass, "OpenAll", 1);
    MonoMethod* drop = mono_class_get_method_from_name(klass, "Drop", 0);
    if (setup == nullptr || prepare == nullptr || open == nullptr || drop == nullptr)
        return 1;
    // Setup also opens and drops two pages at each progress value, so the methods on both paths
    // are compiled by the JIT before the first timing.
    Call(setup, nullptr);

    // In seconds, and far above any real timing, so the first round replaces both.
    double twelve = 1e9, one = 1e9;
    int rowsTwelve = 0, rowsOne = 0;
    // Both cases run in each round, so a slow spell of the machine is likely to touch both, and
    // the minimum drops the disturbed rounds.
    for (int round = 0; round < 3; round++)
    {
        twelve = std::min(twelve, Timed(prepare, open, drop, rounds, 68, rowsTwelve));
        one = std::min(one, Timed(prepare, open, drop, rounds, 0, rowsOne));
    }
    // With another row count the ratio would compare the wrong work, so nothing is printed as a
    // result.
    if (rowsTwelve != 12 || rowsOne != 1)
    {
        fprintf(stderr, "the lists held %d and %d rows, not 12 and 1\n", rowsTwelve, rowsOne);
        return 1;
    }
    // Seconds become microseconds. Times of 0.00012 s and 0.00003 s would print as 120.0, 30.0 and
    // a ratio of 4.00.
    printf("AreaListScreen.Open with 12 areas %8.1f us, with 1 area %8.1f us, ratio 12/1 %6.2f\n",
        twelve * 1e6, one * 1e6, twelve / one);
    // _Exit does not flush stdio, so without this the result could be lost when the output is a
    // pipe or a file.
    fflush(stdout);
    SetGfxDevice(nullptr);
    // Ends the process without static destructors or exit handlers, so the runtime and the engine
    // objects are not torn down.
    _Exit(0);
}
