// In one run: a frame of a scroll area over 500 atlas sprites gliding against the same area at
// rest (the momentum's millisecond steps, the move and the clip shift, then every sprite's update
// and the panel's late update: the culling against the moved clip and the refill of the atlas
// batch), and UIMath.SpringStep over one second against one frame of 1/60 s (the spring steps
// once a millisecond).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Classes/ProcessEntry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Sets up a clipped panel with a grid of sprites in C# and plays its frames by hand, calling the
// private Update and LateUpdate methods through delegates. A frame puts the area back to its
// start, sets its velocity and backdates its last real time, then updates the area, the sprites
// and the panel, in that order, so the panel sees the clip already moved. Setup must come first,
// as it creates the delegates and the field handle. The spring loop needs no scene and returns its
// sum, so the results are used. main keeps the lowest of three rounds for each figure.
static const char kSource[] =
    "using System; using System.Reflection; using KestoEngine;\n"
    "public static class BenchUIScroll {\n"
    "  static UIScrollArea s_Area; static Action s_Update; static FieldInfo s_Last; static Action s_Late; static Action[] s_Widgets;\n"
    "  public static void Setup(int count) {\n"
    "    GameObject go = new GameObject(\"Bench Scroll\");\n"
    "    UIWidgetPanel panel = go.AddComponent<UIWidgetPanel>();\n"
    "    panel.clipping = UIClipMode.Soft; panel.clipArea = new Vector4(0, 0, 400, 400);\n"
    "    s_Area = go.AddComponent<UIScrollArea>();\n"
    "    var material = new Material(\"Shader \\\"Bench UI\\\" { Properties { _MainTex (\\\"Base\\\", 2D) = \\\"white\\\" { } } SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }\");\n"
    "    material.mainTexture = new Texture2D(64, 64);\n"
    "    UISpriteAtlas atlas = new GameObject(\"Bench Atlas\").AddComponent<UISpriteAtlas>(); atlas.material = material;\n"
    "    var cell = new UISpriteAtlas.Sprite(); cell.name = \"Cell\"; cell.outerRect = new Rect(0, 0, 32, 32); cell.innerRect = cell.outerRect;\n"
    "    atlas.spriteList.Add(cell);\n"
    "    MethodInfo update = typeof(UISpriteWidget).GetMethod(\"Update\", BindingFlags.Instance | BindingFlags.NonPublic);\n"
    "    s_Widgets = new Action[count];\n"
    "    GameObject items = new GameObject(\"Bench Items\"); items.transform.parent = go.transform;\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      UISpriteWidget w = UITools.CreateWidget<UISpriteWidget>(items); w.atlas = atlas; w.spriteName = \"Cell\";\n"
    "      w.transform.localPosition = new Vector3(40 * (i % 10), -40 * (i / 10), 0);\n"
    "      w.transform.localScale = new Vector3(36, 36, 1);\n"
    "      s_Widgets[i] = (Action)Delegate.CreateDelegate(typeof(Action), w, update);\n"
    "    }\n"
    "    s_Late = (Action)Delegate.CreateDelegate(typeof(Action), panel, typeof(UIWidgetPanel).GetMethod(\"LateUpdate\", BindingFlags.Instance | BindingFlags.NonPublic));\n"
    "    s_Update = (Action)Delegate.CreateDelegate(typeof(Action), s_Area, typeof(UIScrollArea).GetMethod(\"Update\", BindingFlags.Instance | BindingFlags.NonPublic));\n"
    "    s_Last = typeof(RealTimeBehaviour).GetField(\"mLastRealTime\", BindingFlags.Instance | BindingFlags.NonPublic);\n"
    "    Vector3 b = s_Area.bounds.size;\n"
    "  }\n"
    "  // Each frame hands the area 16 ms of real time; a gliding frame starts with fresh momentum.\n"
    "  public static void Frames(int frames, bool glide) {\n"
    "    for (int f = 0; f < frames; f++) {\n"
    "      s_Area.transform.localPosition = Vector3.zero;\n"
    "      s_Area.glideVelocity = glide ? new Vector3(0, 0.5f, 0) : Vector3.zero;\n"
    "      s_Last.SetValue(s_Area, Time.realtimeSinceStartup - 0.016f);\n"
    "      s_Update();\n"
    "      for (int i = 0; i < s_Widgets.Length; i++) s_Widgets[i]();\n"
    "      s_Late();\n"
    "    }\n"
    "  }\n"
    "  public static float Springs(int count, float seconds) {\n"
    "    float sum = 0;\n"
    "    for (int i = 0; i < count; i++) sum += UIMath.SpringStep(0f, 100f + i, 10f, seconds);\n"
    "    return sum;\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    // Not const, because its address is passed to Mono as a plain void pointer. It is also the
    // divisor of the frame times, so it must be at least 1.
    int frames = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    MonoClass* klass = LoadEngineBenchClass("uikit-scroll", kSource, "BenchUIScroll", true);
    if (klass == nullptr)
        return 1;
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 1);
    MonoMethod* step = mono_class_get_method_from_name(klass, "Frames", 2);
    MonoMethod* springs = mono_class_get_method_from_name(klass, "Springs", 2);
    if (setup == nullptr || step == nullptr || springs == nullptr)
        return 1;
    int count = 500;
    void* setupArguments[] = { &count };
    // Lays the sprites 10 to a row, 40 units apart: the last, number 499, goes to (360, -1960).
    // The grid is 2,000 units high against a clip of 400, so most rows are outside it and the
    // culling has both kinds of sprite to sort.
    CallBenchMethod(setup, setupArguments);
    // Steps the time manager once between Setup and the measurements. The loops below do not step
    // it again; the area gets its 16 ms through the backdated field instead.
    time->Update();

    double gliding = 1e9, resting = 1e9;
    for (int round = 0; round < 3; round++)
    {
        MonoBoolean yes = 1, no = 0;
        void* glideArguments[] = { &frames, &yes };
        void* restArguments[] = { &frames, &no };
        // Each gliding frame starts again from position zero, so the area moves by a like amount
        // each time and does not run out of content, however many frames are asked for. The
        // reflection call that sets the last time is made on both sides. No warm-up comes before
        // this, so the first round also carries Mono's compilation, which the minimum drops.
        gliding = std::min(gliding, TimeBenchCall(step, glideArguments, frames));
        resting = std::min(resting, TimeBenchCall(step, restArguments, frames));
    }

    // At 200 frames this is 2,000 springs in one call, so the entry into Mono hardly counts for a
    // step that may take well under a microsecond.
    int springCount = frames * 10;
    float second = 1.0f, frame = 1.0f / 60.0f;
    void* secondArguments[] = { &springCount, &second };
    void* frameArguments[] = { &springCount, &frame };
    double longStep = 1e9, shortStep = 1e9;
    for (int round = 0; round < 3; round++)
    {
        // The two runs differ in the duration alone: the strength is 10 and the targets are 100,
        // 101 and so on in both. At one step a millisecond, 1 s takes 1,000 steps and 1/60 s about
        // 17, so the ratio nears 60 when the steps make up most of the cost.
        longStep = std::min(longStep, TimeBenchCall(springs, secondArguments, springCount));
        shortStep = std::min(shortStep, TimeBenchCall(springs, frameArguments, springCount));
    }
    // The gliding time is divided by the resting one, so a value near 1 would mean that movement
    // adds little to the frame.
    printf("500-sprite scroll area frame with the panel: gliding %8.2f us, at rest %8.2f us, ratio %6.2f\n", gliding * 1e6, resting * 1e6, gliding / resting);
    printf("UIMath.SpringStep: 1 s %8.3f us, 1/60 s %8.3f us, ratio %6.2f\n", longStep * 1e6, shortStep * 1e6, longStep / shortStep);
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
