// In one run: a frame of a panel of 1,000 sliced sprites (each sprite's update, then the panel's
// late update: rebuilds, the refill of the atlas material's batch and the batch settings) with
// every sprite moved against one with none changed; and the managed bytes allocated by 100
// unchanged frames. Best and median of five rounds.
// Goal: the moved frame at least 5 times the unchanged one, and 0 managed bytes for 100 unchanged frames
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Classes/ProcessEntry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/EngineBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// Compiles a C# class from a string, has it build a panel of sliced sprites and times its frame
// loop through Mono. Setup binds the non-public Update of the widgets and LateUpdate of the panel
// to delegates, and the managed Frames calls them by hand, the updates first and the panel last.
// The scene stays in managed statics between native calls, so Setup has to run before Frames or
// UnchangedBytes. The native side puts the graphics device, the class implementations and the time
// manager in place before it calls Setup.
static const char kSource[] =
    "using System; using System.Reflection; using KestoEngine;\n"
    "public static class BenchUIKit {\n"
    "  static Action s_Late; static Action[] s_Updates; static Transform[] s_Transforms; static float s_Step = 1f;\n"
    "  public static void Setup(int count) {\n"
    "    var root = new GameObject(\"Bench Root\"); UIWidgetPanel panel = root.AddComponent<UIWidgetPanel>();\n"
    "    var material = new Material(\"Shader \\\"Bench UI\\\" { Properties { _MainTex (\\\"Base\\\", 2D) = \\\"white\\\" { } } SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }\");\n"
    "    material.mainTexture = new Texture2D(64, 64);\n"
    "    UISpriteAtlas atlas = new GameObject(\"Bench Atlas\").AddComponent<UISpriteAtlas>(); atlas.material = material;\n"
    "    var frame = new UISpriteAtlas.Sprite(); frame.name = \"Frame\"; frame.outerRect = new Rect(0, 0, 32, 32); frame.innerRect = new Rect(8, 8, 16, 16);\n"
    "    atlas.spriteList.Add(frame);\n"
    "    MethodInfo update = typeof(UISpriteWidget).GetMethod(\"Update\", BindingFlags.Instance | BindingFlags.NonPublic);\n"
    "    s_Updates = new Action[count]; s_Transforms = new Transform[count];\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      UISlicedSpriteWidget w = UITools.CreateWidget<UISlicedSpriteWidget>(root); w.atlas = atlas; w.spriteName = \"Frame\";\n"
    "      w.transform.localPosition = new Vector3(i % 40 * 24, i / 40 * 24, 0); w.transform.localScale = new Vector3(20, 20, 1);\n"
    "      s_Updates[i] = (Action)Delegate.CreateDelegate(typeof(Action), w, update); s_Transforms[i] = w.transform;\n"
    "    }\n"
    "    s_Late = (Action)Delegate.CreateDelegate(typeof(Action), panel, typeof(UIWidgetPanel).GetMethod(\"LateUpdate\", BindingFlags.Instance | BindingFlags.NonPublic));\n"
    "    Frames(1, false);\n"
    "  }\n"
    "  public static void Frames(int frames, bool move) {\n"
    "    for (int f = 0; f < frames; f++) {\n"
    "      if (move) { s_Step = -s_Step; for (int i = 0; i < s_Transforms.Length; i++) { Transform t = s_Transforms[i]; Vector3 p = t.localPosition; p.x += s_Step; t.localPosition = p; } }\n"
    "      for (int i = 0; i < s_Updates.Length; i++) s_Updates[i]();\n"
    "      s_Late();\n"
    "    }\n"
    "  }\n"
    "  public static long UnchangedBytes(int frames) {\n"
    "    long before = System.GC.GetTotalMemory(false); Frames(frames, false); return System.GC.GetTotalMemory(false) - before;\n"
    "  }\n"
    "}\n";

// Gives seconds per frame. All the frames run inside one managed call, so the cost of entering the
// runtime is spread over them. count must be above zero, because the elapsed time is divided by
// it.
static double Frames(MonoMethod* frames, int count, bool move)
{
    // Mono takes value-type arguments as pointers to their storage, so the flag needs a
    // MonoBoolean variable of its own to match the managed bool.
    MonoBoolean moving = move ? 1 : 0;
    void* arguments[] = { &count, &moving };
    const auto start = std::chrono::steady_clock::now();
    CallBenchMethod(frames, arguments);
    return Seconds(start) / count;
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(20, 2);
    // The device lives on main's stack and SetGfxDevice is given its address, so it has to stay in
    // scope while the engine can draw. The pointer is cleared again before exit.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    MonoClass* klass = LoadEngineBenchClass("uikit-sliced", kSource, "BenchUIKit", true);
    if (klass == nullptr)
        return 1;
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    // The last argument is the number of parameters and must follow the signatures in kSource. A
    // name or count that doesn't match gives null, and the run ends with 1.
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 1);
    MonoMethod* run = mono_class_get_method_from_name(klass, "Frames", 2);
    MonoMethod* bytes = mono_class_get_method_from_name(klass, "UnchangedBytes", 1);
    if (setup == nullptr || run == nullptr || bytes == nullptr)
        return 1;
    // Setup places the sprites 24 units apart in rows of 40, so 1,000 of them fill 25 rows. Sprite
    // 41 lands at x = 24, y = 24.
    int count = 1000;
    void* setupArguments[] = { &count };
    CallBenchMethod(setup, setupArguments);
    // Untimed frames of both kinds keep first-call costs such as JIT compilation out of the
    // rounds. s_Step changes sign on each moved frame, so five of them shift x by -1, +1, -1, +1,
    // -1 and leave the sprites one unit to the left, without drifting further.
    Frames(run, 5, false);
    Frames(run, 5, true);

    // 1e9 seconds is far above a real frame time, so the first round replaces both values.
    double unchanged = 1e9, moved = 1e9;
    std::vector<double> ratios;
    for (int round = 0; round < BenchCount(5, 1); round++)
    {
        // The two kinds run back to back, so each round's ratio compares neighbouring measurements
        // and a slow spell of the machine tends to touch both.
        const double u = Frames(run, frames, false), m = Frames(run, frames, true);
        unchanged = std::min(unchanged, u);
        moved = std::min(moved, m);
        // Moved over unchanged, so higher is better here: 900 us against 150 us gives 6.0, which
        // meets the goal of 5.
        ratios.push_back(m / u);
    }
    int hundred = 100;
    void* byteArguments[] = { &hundred };
    // UnchangedBytes returns a C# long, which Mono hands back boxed. It is 64 bits wide, so it is
    // read through a long long pointer.
    MonoObject* allocated = CallBenchMethod(bytes, byteArguments);
    const long long allocatedBytes = allocated != nullptr ? *static_cast<long long*>(mono_object_unbox(allocated)) : -1;
    printf("1,000 sliced sprites in a panel: unchanged frame %8.1f us, all moved %8.1f us (best)\n", unchanged * 1e6, moved * 1e6);
    PrintBenchGoal("moved / unchanged frame", ratios, AtLeast(5.0));
    PrintBenchGoal("managed bytes allocated by 100 unchanged frames", double(allocatedBytes), double(allocatedBytes), 1, AtMost(0.0), "%.0f");
    // _Exit neither flushes stdio nor runs static destructors, so the printed results have to be
    // flushed by hand first.
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
