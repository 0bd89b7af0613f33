// In one run: the help page's Open with a body 2,000 units high (16 scroll stops) against one 100
// units high (none), the pages made before and dropped after the timed part; and a debug
// read-out frame drawn (debug mode on: the heap read, the text built, the layout area, vertical
// group, flexible spaces and label) against one not drawn (debug mode off), inside real GUI
// passes of the GUI manager. The help table and the picture are resources in memory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Classes/ProcessEntry.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/TextAsset.h"
#include "bench/IMGUI/GUIBench.h"
#include "bench/BenchSmoke.h"

// A script compiled from this string holds the scene work, and the native code drives it by
// calling its static methods and setting its static fields by name. Setup fills the resource
// manager through AddText and AddResource, then warms up the page code. TimedOpen runs Prepare,
// OpenAll and Drop in that order and times only OpenAll. TimedHud sets fields that OnGUI reads in
// the next repaint and reads back the seconds it added. In the help table the doubly escaped \\n
// reaches the text as a backslash and an n, so a long body still fills a single table line.
static const char kSource[] =
    "using System.Collections.Generic; using System.Diagnostics; using System.Runtime.CompilerServices; using KestoEngine;\n"
    "public class BenchPages : MonoBehaviour {\n"
    "  [MethodImpl(MethodImplOptions.InternalCall)] public static extern void AddText(string path, string text);\n"
    "  [MethodImpl(MethodImplOptions.InternalCall)] public static extern void AddResource(string path, Object target);\n"
    "  public static int rounds; public static bool drawn; public static double seconds; public static int gaveUp;\n"
    "  static List<HelpPageScreen> s_Pages = new List<HelpPageScreen>(); static GameController s_Manager; static DebugHud s_Hud; static GUISkin s_Skin;\n"
    "  static GameObject Child(GameObject parent, string name) { var go = new GameObject(name); go.transform.parent = parent.transform; return go; }\n"
    "  public static void Setup() {\n"
    "    ScreenMetrics.Compute(0, 640, 960, 326f);\n"
    "    string shortBody = \"\", longBody = \"\";\n"
    "    for (int i = 0; i < 5; i++) shortBody += \"A line of the help text\\\\n\";\n"
    "    for (int i = 0; i < 100; i++) longBody += \"A line of the help text\\\\n\";\n"
    "    AddText(\"Tables/help\", \"picture,title,body\\n0,Short,\" + shortBody + \"\\n1,Long,\" + longBody + \"\\n\");\n"
    "    for (int i = 0; i < 2; i++) { var picture = new GameObject(\"Picture\" + i); picture.SetActive(false); AddResource(PageNames.PicturePrefix + i, picture); }\n"
    "    s_Manager = new GameObject(\"Game\").AddComponent<GameController>(); GameController.instance = s_Manager;\n"
    "    s_Hud = new GameObject(\"Hud\").AddComponent<DebugHud>();\n"
    "    // Their own GUI messages stay out: the frames are drawn from this behaviour's.\n"
    "    s_Manager.enabled = false; s_Hud.enabled = false;\n"
    "    Prepare(2, 100f); OpenAll(\"0\"); Drop(); Prepare(2, 2000f); OpenAll(\"1\"); Drop();\n"
    "  }\n"
    "  // Without a font a label measures one unit: the body's height is its scale.\n"
    "  public static void Prepare(int count, float height) {\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      var page = new GameObject(\"HelpTopicPage\");\n"
    "      var scroll = Child(page, PageNames.ScrollPanel); scroll.AddComponent<UIWidgetPanel>(); scroll.AddComponent<SpringPosition>().enabled = false;\n"
    "      var body = Child(Child(scroll, \"Content\"), \"Body\"); body.AddComponent<UILabelWidget>(); body.transform.localScale = new Vector3(560f, height, 1f);\n"
    "      var title = Child(page, \"Title\"); title.AddComponent<UILabelWidget>();\n"
    "      var back = Child(page, RoadNames.BackEntry); back.AddComponent<UIMessageOnEvent>();\n"
    "      var confirm = Child(page, RoadNames.ConfirmButton); confirm.AddComponent<UIMessageOnEvent>();\n"
    "      var screen = page.AddComponent<HelpPageScreen>(); screen.titleLabel = title; screen.bodyLabel = body; screen.confirmButton = confirm;\n"
    "      s_Pages.Add(screen);\n"
    "    }\n"
    "  }\n"
    "  // Each page is found by name: a page is named apart before the next opens.\n"
    "  public static void OpenAll(string key) {\n"
    "    int n = 0;\n"
    "    foreach (HelpPageScreen screen in s_Pages) {\n"
    "      screen.transform.Find(PageNames.ScrollPanel).name = PageNames.ScrollPanel;\n"
    "      screen.Open(key); MotionTween.runningTweens.Clear();\n"
    "      screen.scrollPanel.name = \"Opened\"; screen.transform.Find(RoadNames.BackEntry).name = \"OpenedBack\"; n++;\n"
    "    }\n"
    "  }\n"
    "  public static int Drop() {\n"
    "    int stops = s_Pages.Count > 0 ? s_Pages[0].cursorEntries.Count - 1 : -1;\n"
    "    foreach (HelpPageScreen screen in s_Pages) Object.DestroyImmediate(screen.gameObject);\n"
    "    s_Pages.Clear();\n"
    "    return stops;\n"
    "  }\n"
    "  void OnGUI() {\n"
    "    if (rounds == 0) return;\n"
    "    if (s_Skin == null) s_Skin = ScriptableObject.CreateInstance<GUISkin>();\n"
    "    GUI.skin = s_Skin; s_Manager.debugMode = drawn;\n"
    "    var watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < rounds; i++) { s_Hud.CountFrame(); s_Hud.Draw(); }\n"
    "    seconds += watch.Elapsed.TotalSeconds;\n"
    "  }\n"
    "}\n";

namespace
{
// Null until the first Resources() call; both internal calls add to this one manager.
ResourceManager* s_Resources = nullptr;

// Creates the manager on first use and sets it as the engine's resource manager, so lookups by
// path reach what was added here. The first call comes from the AddText in Setup, after the bench
// class has loaded.
ResourceManager& Resources()
{
    if (s_Resources == nullptr)
    {
        s_Resources = static_cast<ResourceManager*>(Object::CreateByClassID(ResourceManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        SetManagerByIndex(kResourceManager, s_Resources);
    }
    return *s_Resources;
}

// Returns a UTF-8 copy with only A to Z lowered: "Tables/help" becomes "tables/help". Bytes
// outside that range stay as they are, so multi-byte characters are not broken.
std::string Lower(MonoString* text)
{
    char* utf8 = mono_string_to_utf8(text);
    std::string path = utf8;
    // Mono hands this buffer to the caller to free, which is possible here because the string
    // above already holds its own copy.
    mono_free(utf8);
    for (char& c : path)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return path;
}

// Runs when the script calls BenchPages.AddText. It wraps the text in a new TextAsset and adds it
// under the lowered path, which also becomes the asset's name.
void AddText(MonoString* path, MonoString* text)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    asset->Reset();
    asset->SetName(Lower(path).c_str());
    char* utf8 = mono_string_to_utf8(text);
    asset->SetScriptUnchecked(EngineString(utf8));
    mono_free(utf8);
    Resources().AddResource(EngineString(Lower(path).c_str()), PPtr<Object>(asset));
}

// Adds an object that the script already made, so nothing is created here. Setup passes the two
// inactive pictures, whose paths end in 0 and 1 to match the picture column of the help table.
void AddResource(MonoString* path, MonoObject* managed)
{
    // A managed reference with no native object behind it gives null, and then nothing is added.
    Object* object = ScriptingObjectToObject<Object>(managed);
    if (object != nullptr)
        Resources().AddResource(EngineString(Lower(path).c_str()), PPtr<Object>(object));
}

// Each name must match the class and the extern method declared in kSource. The && stops at the
// first failure, so the caller gets true only when both calls are bound.
bool RegisterBenchCalls()
{
    return RegisterInternalCall("BenchPages::AddText", (const void*)&AddText) &&
        RegisterInternalCall("BenchPages::AddResource", (const void*)&AddResource);
}

// Mono needs both the field and the class's vtable in this domain to reach a static field, hence
// the second result through the out parameter.
MonoClassField* Field(MonoClass* klass, const char* name, MonoVTable** vtable)
{
    *vtable = mono_class_vtable(mono_domain_get(), klass);
    return mono_class_get_field_from_name(klass, name);
}

// Mono copies raw bytes into the field, so T must have the size of the C# type: double for double,
// MonoBoolean for bool, int32_t for int.
template <typename T>
void SetStatic(MonoClass* klass, const char* name, T value)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* field = Field(klass, name, &vtable);
    mono_field_static_set_value(vtable, field, &value);
}

// The counterpart of SetStatic, with the same rule for T: Mono writes as many bytes as the field
// has into the local value.
template <typename T>
T GetStatic(MonoClass* klass, const char* name)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* field = Field(klass, name, &vtable);
    T value = T();
    mono_field_static_get_value(vtable, field, &value);
    return value;
}

// Unboxes the int a static method returns, or gives -1 when there is no result object. Drop also
// returns -1 by itself when no page was prepared.
int CallInt(MonoClass* klass, const char* name, int count, void** arguments)
{
    MonoObject* result = CallBenchStatic(klass, name, count, arguments);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// Seconds per Open, the pages made before and dropped after; the stops the last Open made.
double TimedOpen(MonoClass* klass, int rounds, float height, const char* key, int& stops)
{
    // Value types go to Mono by address. The first argument is the page count, so each of the
    // `rounds` pages is opened once in the timed call.
    void* prepare[] = { &rounds, &height };
    CallBenchStatic(klass, "Prepare", 2, prepare);
    // A string is a reference type, so the object itself goes into the array and not its address.
    // It is made before the clock starts.
    void* open[] = { mono_string_new(mono_domain_get(), key) };
    const auto start = std::chrono::steady_clock::now();
    CallBenchStatic(klass, "OpenAll", 1, open);
    // The time also holds the renaming and tween clearing that OpenAll does for each page, equally
    // for both heights.
    const double seconds = Seconds(start) / rounds;
    // Drop reads the count from the first page before destroying it, and takes one off the cursor
    // entries: 17 entries mean 16 stops.
    stops = CallInt(klass, "Drop", 0, nullptr);
    return seconds;
}

// Seconds per read-out frame over one GUI repaint of that many frames.
double TimedHud(MonoClass* klass, GUIManager& gui, int rounds, bool drawn)
{
    // OnGUI adds to this field and never resets it, so it must start from zero for each
    // measurement.
    SetStatic<double>(klass, "seconds", 0.0);
    SetStatic<MonoBoolean>(klass, "drawn", drawn ? 1 : 0);
    // This is the switch: OnGUI returns at once while rounds is 0, so it is set last, after the
    // other two fields.
    SetStatic<int32_t>(klass, "rounds", rounds);
    gui.Repaint();
    // Switched off again, so that a later repaint outside a measurement draws no read-out frames.
    SetStatic<int32_t>(klass, "rounds", 0);
    return GetStatic<double>(klass, "seconds") / rounds;
}
}

int main(int argc, char** argv)
{
    // An argument of 0 prepares no pages; Drop then returns -1 and the stop check below ends the
    // run.
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(100, 2);
    AddShellInternalCallRegistrations();
    // Setup calls the two extern methods, so they have to be bound before it runs.
    AddInternalCallRegistration(RegisterBenchCalls);
    MonoClass* klass = LoadGUIBench("help-hud", kSource, "BenchPages", true, true);
    if (klass == nullptr)
        return 1;
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    // The script assets that the highlight pulse's AddComponent("MotionTween") finds, and the one
    // the bench's GUI skin is made from (a skin of default styles).
    if (!RegisterBenchTweenScript() || !RegisterBenchScript("GUISkin", "KestoEngine", "KestoEngine.dll"))
        return 1;
    time->Update();
    if (CallBenchStatic(klass, "Setup", 0, nullptr) == nullptr && GetStatic<int32_t>(klass, "gaveUp") != 0)
        return 1;

    double longOpen = 1e9, shortOpen = 1e9;
    int longStops = 0, shortStops = 0;
    // Both heights are measured in every round and the lowest time of three is kept, which drops
    // one-off delays.
    for (int round = 0; round < 3; round++)
    {
        longOpen = std::min(longOpen, TimedOpen(klass, rounds, 2000.0f, "1", longStops));
        shortOpen = std::min(shortOpen, TimedOpen(klass, rounds, 100.0f, "0", shortStops));
    }
    // The ratio means something only if the tall body really made its stops and the short one made
    // none.
    if (longStops != 16 || shortStops != 0)
    {
        fprintf(stderr, "the pages made %d and %d stops, not 16 and 0\n", longStops, shortStops);
        return 1;
    }

    GUIManager& gui = GetGUIManager();
    // The rounds field is still 0 here, so these repaints warm up the GUI manager without drawing
    // the read-out.
    for (int f = 0; f < 10; f++)
        gui.Repaint();
    // A read-out frame gets ten times the count of an Open: 100 rounds give 1,000 frames in one
    // repaint.
    const int frames = rounds * 10;
    double drawnFrame = 1e9, plainFrame = 1e9;
    for (int round = 0; round < 3; round++)
    {
        drawnFrame = std::min(drawnFrame, TimedHud(klass, gui, frames, true));
        plainFrame = std::min(plainFrame, TimedHud(klass, gui, frames, false));
    }
    printf("HelpPageScreen.Open, 2,000-unit text %8.1f us, 100-unit text %8.1f us, ratio %6.2f\n",
        longOpen * 1e6, shortOpen * 1e6, longOpen / shortOpen);
    printf("DebugHud frame drawn %8.2f us, not drawn %8.2f us, ratio %6.2f\n",
        drawnFrame * 1e6, plainFrame * 1e6, drawnFrame / plainFrame);
    // _Exit does not flush the standard streams, so the results must be written out first.
    fflush(stdout);
    CleanupGUIManager();
    _Exit(0);
}
