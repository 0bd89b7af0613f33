// In one run: a code scanner frame (its Update) with two touches on the screen against one with
// none, and the creature viewer's Build of a creature with a model (loaded, scaled, its idle clip
// cross-faded) against one without (the 640 x 640 picture from the creature atlas). The stages
// and models Build makes are dropped after the timed part; the model comes from memory (the
// resource lookup is the engine's), so the ratios measure the scripts' own work.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/iPhone/TouchInput.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Builds a small scene in C# for the code scanner and the creature viewer, then times each in two
// variants from C++. Setup makes the objects that both scripts look up; Frames, Build and Drop
// then work on those shared statics, so Setup has to run first. On the C++ side SetTouches fills
// the touch table before scanner frames, and Resources_Load decides whether a Build finds a model.
// The counts returned by Frames and Build tell main whether the intended variant really ran before
// any time is printed.
static const char kSource[] =
    "using System.Collections.Generic; using KestoEngine;\n"
    "public class BenchOverlay : MonoBehaviour { void FadeToClear() {} void FadeToWhite() {} void FadeToBlack() {} }\n"
    "public static class BenchViewer {\n"
    "  public static GameObject model;\n"
    "  static GameObject s_Stage, s_Effect, s_Picker, s_Slider, s_Back; static CreatureViewerScreen s_Screen; static CodeScanner s_Scanner;\n"
    "  static List<GameObject> s_Made = new List<GameObject>();\n"
    "  static UISpriteAtlas.Sprite Cell(string name) { var s = new UISpriteAtlas.Sprite(); s.name = name; return s; }\n"
    "  static GameObject Child(GameObject parent, string name) { var go = new GameObject(name); go.transform.parent = parent.transform; return go; }\n"
    "  public static void Setup() { try { SetupAll(); } catch (System.Exception e) { System.Console.Error.WriteLine(e.ToString()); throw; } }\n"
    "  static void SetupAll() {\n"
    "    ScreenMetrics.Compute(0, 640, 960, 326f);\n"
    "    // A sound manager that never wakes: no sources, no clips, every play returns at once.\n"
    "    GameController.instance = new GameObject(\"Game\").AddComponent<GameController>();\n"
    "    var soundObject = new GameObject(\"Sound\"); soundObject.SetActive(false); SoundManager.instance = soundObject.AddComponent<SoundManager>();\n"
    "    var helper = new GameObject(\"Helper\").AddComponent<ScreenHelper>(); ScreenHelper.instance = helper;\n"
    "    helper.overlay = new GameObject(\"Overlay\"); helper.overlay.AddComponent<BenchOverlay>();\n"
    "    var creatures = new GameObject(ScreenHelper.AtlasNames[0]).AddComponent<UISpriteAtlas>(); creatures.spriteList.Add(Cell(\"mk0003\" + ScreenHelper.PictureSuffix));\n"
    "    var page = new GameObject(ViewerScene.PageName); var content = new GameObject(\"Content\"); page.transform.parent = content.transform;\n"
    "    s_Screen = page.AddComponent<CreatureViewerScreen>();\n"
    "    s_Stage = new GameObject(\"Stage\"); Child(s_Stage, CreatureViewerScreen.PlatformName); Child(s_Stage, CreatureViewerScreen.TintChildName);\n"
    "    s_Effect = new GameObject(\"Effect\");\n"
    "    s_Picker = Child(page, CreatureViewerScreen.PickerName); s_Picker.AddComponent<UIDropDownList>();\n"
    "    s_Slider = Child(page, CreatureViewerScreen.SliderName); s_Slider.SetActive(false); s_Slider.AddComponent<UISliderControl>().fillTarget = Child(s_Slider, \"Fill\").transform; s_Slider.SetActive(true);\n"
    "    s_Back = Child(page, RoadNames.BackEntry); s_Back.AddComponent<UIMessageOnEvent>();\n"
    "    model = new GameObject(\"Model\"); model.AddComponent<MeshFilter>(); model.AddComponent<MeshRenderer>();\n"
    "    var clip = new AnimationClip(); clip.SetCurve(\"\", typeof(Transform), \"localPosition.x\", AnimationCurve.CreateLinear(0, 0, 1, 0));\n"
    "    model.AddComponent<Animation>().AddClip(clip, ModelReaction.IdleClip); model.SetActive(false);\n"
    "    var panel = new GameObject(CodeScanner.PanelName).AddComponent<CodeScanPanel>();\n"
    "    panel.numberObject = new GameObject(\"Number\"); panel.numberObject.AddComponent<UISpriteWidget>();\n"
    "    var rig = new GameObject(\"Scanner\"); rig.SetActive(false); s_Scanner = rig.AddComponent<CodeScanner>(); rig.SetActive(true);\n"
    "    s_Scanner.tapMarkers = new GameObject[5]; for (int i = 0; i < 5; i++) s_Scanner.tapMarkers[i] = new GameObject(\"Marker\" + i);\n"
    "    s_Scanner.panelObject = panel.gameObject; s_Scanner.screenWidth = 640f; s_Scanner.screenHeight = 960f; s_Scanner.dpi = 326f;\n"
    "    s_Scanner.ComputeLayout(); s_Scanner.accepting = true;\n"
    "    Frames(2); Build(2, 1); Build(2, 0); Drop();\n"
    "  }\n"
    "  // The scanner's Update, as the frame sends it.\n"
    "  public static int Frames(int rounds) {\n"
    "    for (int i = 0; i < rounds; i++) s_Scanner.SendMessage(\"Update\");\n"
    "    return s_Scanner.touchCount;\n"
    "  }\n"
    "  // Builds of the creature with a model (mkM) or without one (mk0003).\n"
    "  public static int Build(int rounds, int withModel) {\n"
    "    int pictures = 0;\n"
    "    for (int i = 0; i < rounds; i++) {\n"
    "      // What one Build hides, which the next finds by name.\n"
    "      s_Picker.SetActive(true); s_Slider.SetActive(true); s_Back.SetActive(true);\n"
    "      s_Screen.stagePrefab = s_Stage; s_Screen.effectPrefab = s_Effect;\n"
    "      s_Screen.creatureName = withModel != 0 ? \"mkM\" : \"mk0003\";\n"
    "      s_Screen.Build();\n"
    "      s_Made.Add(s_Screen.stagePrefab); s_Made.Add(s_Screen.effectPrefab);\n"
    "      if (s_Screen.IsPictureModel) pictures++;\n"
    "    }\n"
    "    return pictures;\n"
    "  }\n"
    "  public static int Drop() {\n"
    "    s_Screen.StopAllCoroutines(); MotionTween.runningTweens.Clear();\n"
    "    foreach (GameObject go in s_Made) Object.DestroyImmediate(go);\n"
    "    int n = s_Made.Count; s_Made.Clear(); return n;\n"
    "  }\n"
    "}\n";

namespace
{
// Null until main stores the loaded class. Resources_Load reads the model through it and answers
// null before then.
MonoClass* s_BenchClass = nullptr;

// Resources.Load: the bench's model for the model path, nothing for any other.
MonoObject* Resources_Load(MonoString* path, MonoObject*)
{
    // Mono allocates this UTF-8 copy for the caller, so it is copied into the string and released
    // with mono_free.
    char* utf8 = mono_string_to_utf8(path);
    const std::string name = utf8;
    mono_free(utf8);
    // The path for mkM is the one that gets a model. A Build of mk0003 gets null here and so falls
    // to the atlas picture, which is the other variant being timed.
    if (name != "ViewerModels/mkM" || s_BenchClass == nullptr)
        return nullptr;
    // The static field is read at each call because Setup creates the model only after this
    // function has been registered.
    MonoObject* model = nullptr;
    MonoClassField* field = mono_class_get_field_from_name(s_BenchClass, "model");
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), s_BenchClass), field, &model);
    return model;
}

// Fingers on a 640 x 960 view of one point a pixel, handed to the touch table as the view does.
Platform::View s_View(Platform::ViewRect { 0, 0, 640.0f, 960.0f });
// The touch table is given pointers to these, so they live as long as the program and are reused
// by each SetTouches call.
Platform::Touch s_Fingers[2];

// The same 640 x 960 that s_View has and that Setup gives to the scanner, so a finger's position
// means the same place to all three.
void ScreenSize(int& w, int& h)
{
    w = 640;
    h = 960;
}

// Two fingers held in the grid (not began: the frame reads both, no tap is taken), or none.
void SetTouches(bool two)
{
    // Both fingers go into the changed list in either case, so that lifting them is reported too;
    // the other list holds just the fingers still down.
    std::vector<Platform::Touch*> changed, all;
    for (int i = 0; i < 2; ++i)
    {
        Platform::Touch& t = s_Fingers[i];
        // Previous and current positions are equal, so the fingers do not move. They lie at x 300
        // and 310, both at y 480, the middle of the screen's height.
        t.x = t.previousX = 300.0f + 10.0f * i;
        t.y = t.previousY = 480.0f;
        t.phase = two ? kTouchStationary : kTouchEnded;
        t.tapCount = 1;
        t.view = &s_View;
        t.timestamp = 10.0;
        changed.push_back(&t);
        if (two)
            all.push_back(&t);
    }
    UpdateTouches(changed, all);
    AgeTouches();
    // Lifted fingers are aged once more than held ones so that the frames timed next count none;
    // main rejects the run if they still do.
    if (!two)
        AgeTouches();
}
}

// The bench's class, compiled against the game's assemblies and the script dialect's; the model
// lookup bound over the engine's.
static MonoClass* LoadBench()
{
    const std::string managed = ManagedFolder();
    const std::string tests = ManagedTestsFolder();
    // The first-pass and language assemblies come from the managed folder, the two script
    // assemblies from the tests folder.
    const std::vector<BenchAssembly> assemblies = {
        { "Assembly-CSharp-firstpass.dll", managed + "/Assembly-CSharp-firstpass.dll", false },
        { "KestoScript.Lang.dll", managed + "/KestoScript.Lang.dll", false },
        { "Assembly-CSharp.dll", tests + "/Assembly-CSharp.dll", true },
        { "Assembly-KestoScript.dll", tests + "/Assembly-KestoScript.dll", false },
    };
    MonoClass* klass = LoadEngineBenchClass("viewer", kSource, "BenchViewer", assemblies);
    // Registered after the load so that this function, and not the engine's own, is the one that
    // Resources.Load reaches.
    if (klass != nullptr)
        RegisterInternalCall("KestoEngine.Resources::Load", (const void*)&Resources_Load);
    return klass;
}

// Invokes a static method of the bench class and returns its int. A raised exception gives -1, and
// a method without a result, such as Setup, gives 0. As the methods themselves return counts, a
// negative value can only mean failure.
static int Call(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
        return -1;
    }
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : 0;
}

// Seconds per scanner frame with or without the two fingers; the touches the last frame read.
static double TimedFrames(MonoMethod* frames, int rounds, bool two, int& touches)
{
    // The touches are set before the clock starts, so filling the table is not part of the frame
    // time.
    SetTouches(two);
    void* arguments[] = { &rounds };
    const auto start = std::chrono::steady_clock::now();
    // The loop over the rounds runs inside the managed method, so the cost of one invoke is spread
    // over all of them.
    touches = Call(frames, arguments);
    return Seconds(start) / rounds;
}

// Seconds per Build with or without a model, the stages dropped after; how many were pictures.
static double TimedBuilds(MonoMethod* build, MonoMethod* drop, int rounds, int withModel, int& pictures)
{
    // Pointers to the two ints, in the order of the parameters of Build.
    void* arguments[] = { &rounds, &withModel };
    const auto start = std::chrono::steady_clock::now();
    // If Build raises, this becomes -1, which matches neither count that main accepts.
    pictures = Call(build, arguments);
    const double seconds = Seconds(start) / rounds;
    // Each Build records a stage and an effect, so 200 rounds leave 400 objects to destroy. Drop
    // also stops the screen's coroutines and clears the running tweens, so that the next batch
    // does not start with leftovers of this one. It runs after the seconds are taken.
    Call(drop, nullptr);
    return seconds;
}

int main(int argc, char** argv)
{
    // The number of Builds in each timed batch; the scanner gets ten times as many frames.
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    // Lives on the stack of main, so the global device pointer must be cleared before it goes
    // away.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallBenchShellClasses();
    InstallAnimationClassImplementations();
    s_BenchClass = LoadBench();
    if (s_BenchClass == nullptr)
        return 1;
    SetTouchScreenSizeFunction(ScreenSize);
    InitTouches();
    TimeManager* time = MakeBenchTimeManagers();
    InputManager* input = static_cast<InputManager*>(Object::CreateByClassID(InputManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kInputManager, input);
    // The script asset that the picture's idle pulse's AddComponent("MotionTween") finds.
    if (!RegisterBenchTweenScript())
        return 1;
    time->Update();
    // The last argument of each lookup is the method's parameter count, and a change to a C#
    // signature has to be repeated here or the lookup gives null.
    MonoMethod* setup = mono_class_get_method_from_name(s_BenchClass, "Setup", 0);
    MonoMethod* frames = mono_class_get_method_from_name(s_BenchClass, "Frames", 1);
    MonoMethod* build = mono_class_get_method_from_name(s_BenchClass, "Build", 2);
    MonoMethod* drop = mono_class_get_method_from_name(s_BenchClass, "Drop", 0);
    if (setup == nullptr || frames == nullptr || build == nullptr || drop == nullptr)
        return 1;
    // Besides making the scene, Setup runs two frames, two Builds of each kind and a Drop, so
    // first-use costs fall outside the timed batches. It prints the exception's text itself before
    // passing it on, which is why nothing more is printed here.
    if (Call(setup, nullptr) < 0)
        return 1;

    double twoTouches = 1e9, noTouches = 1e9, withModel = 1e9, withPicture = 1e9;
    int touchesTwo = -1, touchesNone = -1, picturesModel = -1, picturesPicture = -1;
    // The four cases take turns within a round, so a slow spell of the machine is less likely to
    // fall on one case alone. The lowest time of three is kept for each.
    for (int round = 0; round < 3; round++)
    {
        // With the default 200 this is 2000 frames a batch; TimedFrames divides by the same
        // number, so the figure is still for one frame.
        twoTouches = std::min(twoTouches, TimedFrames(frames, rounds * 10, true, touchesTwo));
        noTouches = std::min(noTouches, TimedFrames(frames, rounds * 10, false, touchesNone));
        withModel = std::min(withModel, TimedBuilds(build, drop, rounds, 1, picturesModel));
        withPicture = std::min(withPicture, TimedBuilds(build, drop, rounds, 0, picturesPicture));
    }
    // With 200 rounds the counts must be 2, 0, 0 and 200. Anything else, including the -1 of a
    // failed call, means that a case did not take its intended path and its time would say
    // nothing. The counts are those of the last round.
    if (touchesTwo != 2 || touchesNone != 0 || picturesModel != 0 || picturesPicture != rounds)
    {
        fprintf(stderr, "the frames read %d and %d touches, the builds made %d and %d pictures\n", touchesTwo, touchesNone,
            picturesModel, picturesPicture);
        return 1;
    }
    printf("CodeScanner frame with two touches %8.2f us, with none %8.2f us, ratio %6.2f\n",
        twoTouches * 1e6, noTouches * 1e6, twoTouches / noTouches);
    printf("CreatureViewerScreen.Build with the model %8.1f us, with the picture %8.1f us, ratio %6.2f\n",
        withModel * 1e6, withPicture * 1e6, withModel / withPicture);
    // The exit below does not flush the standard streams, so output still buffered would be lost
    // without this.
    fflush(stdout);
    SetGfxDevice(nullptr);
    // Ends the process at once, without running static destructors or the destructor of the local
    // device.
    _Exit(0);
}
