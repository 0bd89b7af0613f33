// In one run: a frame of the UI kit's panel work (every widget's Rebuild, then the quads of the
// changed ones appended and uploaded to one draw batch) over 1,000 unchanged widgets against the
// same 1,000 widgets all moved; and the managed bytes allocated by 100 unchanged frames. The
// kit's code reads the screen's and the camera's sizes: their calls are registered as in the
// player. Prints best and median of five rounds.
// Goal: the moved frame at least 5 times the unchanged one, and 0 managed bytes for 100 unchanged frames
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/ExportGenerated/Rendering/CameraBindings.h"
#include "Runtime/ExportGenerated/Rendering/MaterialBindings.h"
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"
#include "Runtime/ExportGenerated/Rendering/RendererBindings.h"
#include "Runtime/ExportGenerated/Rendering/ShaderBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/iPhone/ScreenBindings.h"
#include "bench/BenchGoal.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Plays the panel's part in C#: asks each widget to rebuild, and if one or more changed, appends
// the quads of all widgets to shared lists and uploads them as one batch. Setup must run before
// the timed frames, since it fills the static arrays and does the first build and upload. Frames
// without movement then stop after the rebuild checks, and this is what main compares with moved
// frames. The lists are cleared after each upload, so they are empty at the start of the next
// frame.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class BenchQuad : UIWidget {\n"
    "  public override void FillQuads(UIList<Vector3> v, UIList<Vector2> uv, UIList<Color32> c) {\n"
    "    v.Add(new Vector3(0, 0, 0)); v.Add(new Vector3(1, 0, 0)); v.Add(new Vector3(1, -1, 0)); v.Add(new Vector3(0, -1, 0));\n"
    "    Color32 tint = color; for (int i = 0; i < 4; i++) { uv.Add(Vector2.zero); c.Add(tint); }\n"
    "  }\n"
    "}\n"
    "public static class BenchUIKit {\n"
    "  static UIWidgetPanel s_Panel; static BenchQuad[] s_Widgets; static Transform[] s_Transforms; static UIDrawBatch s_Batch;\n"
    "  static UIList<Vector3> s_Verts = new UIList<Vector3>(); static UIList<Vector2> s_UVs = new UIList<Vector2>();\n"
    "  static UIList<Color32> s_Colors = new UIList<Color32>(); static float s_Step = 1f;\n"
    "  public static void Setup(int count) {\n"
    "    var root = new GameObject(\"Bench Root\"); s_Panel = root.AddComponent<UIWidgetPanel>();\n"
    "    var material = new Material(\"Shader \\\"Bench UI\\\" { SubShader { Pass { } } }\");\n"
    "    s_Widgets = new BenchQuad[count]; s_Transforms = new Transform[count];\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      BenchQuad w = UITools.CreateWidget<BenchQuad>(root); w.material = material;\n"
    "      w.transform.localPosition = new Vector3(i % 40 * 10, i / 40 * 10, 0); w.transform.localScale = new Vector3(8, 8, 1);\n"
    "      s_Widgets[i] = w; s_Transforms[i] = w.transform;\n"
    "    }\n"
    "    s_Batch = new GameObject(\"Bench Batch\").AddComponent<UIDrawBatch>(); s_Batch.material = material;\n"
    "    Frames(1, false);\n"
    "  }\n"
    "  public static int Frames(int frames, bool move) {\n"
    "    int uploads = 0;\n"
    "    for (int f = 0; f < frames; f++) {\n"
    "      if (move) { s_Step = -s_Step; for (int i = 0; i < s_Transforms.Length; i++) { Transform t = s_Transforms[i]; Vector3 p = t.localPosition; p.x += s_Step; t.localPosition = p; } }\n"
    "      bool changed = false;\n"
    "      for (int i = 0; i < s_Widgets.Length; i++) if (s_Widgets[i].Rebuild(s_Panel, true)) changed = true;\n"
    "      if (!changed) continue;\n"
    "      for (int i = 0; i < s_Widgets.Length; i++) s_Widgets[i].AppendTo(s_Verts, s_UVs, s_Colors, null, null);\n"
    "      s_Batch.Upload(s_Verts, null, null, s_UVs, s_Colors); s_Verts.Clear(); s_UVs.Clear(); s_Colors.Clear(); uploads++;\n"
    "    }\n"
    "    return uploads;\n"
    "  }\n"
    "  public static long UnchangedBytes(int frames) {\n"
    "    long before = System.GC.GetTotalMemory(false); Frames(frames, false); return System.GC.GetTotalMemory(false) - before;\n"
    "  }\n"
    "}\n";

// Times one managed call of count frames and returns the average in seconds. The upload count that
// the C# method returns is not used here. count must be at least 1, as it is the divisor.
static double Frames(MonoMethod* frames, int count, bool move)
{
    MonoBoolean moving = move ? 1 : 0;
    void* arguments[] = { &count, &moving };
    const auto start = std::chrono::steady_clock::now();
    CallBenchMethod(frames, arguments);
    return Seconds(start) / count;
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(50, 2);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    // Mono resolves an engine call when it is first needed, so C# code that comes to use another
    // set of bindings needs that set registered here as well, before the script class is loaded.
    AddShaderBindingsRegistration();
    AddMaterialBindingsRegistration();
    AddMeshBindingsRegistration();
    AddRendererBindingsRegistration();
    AddScreenBindingsRegistration();
    AddCameraBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("uikit", kSource, "BenchUIKit", true);
    if (klass == nullptr)
        return 1;
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 1);
    MonoMethod* run = mono_class_get_method_from_name(klass, "Frames", 2);
    MonoMethod* bytes = mono_class_get_method_from_name(klass, "UnchangedBytes", 1);
    if (setup == nullptr || run == nullptr || bytes == nullptr)
        return 1;
    int count = 1000;
    void* setupArguments[] = { &count };
    // Places the widgets 40 to a row, 10 units apart: widget 41 goes to (10, 10), and 1,000
    // widgets make 25 rows. Setup ends with one frame without movement, in which the new widgets
    // get their first build; otherwise that work would fall into the first frames counted as
    // unchanged.
    CallBenchMethod(setup, setupArguments);
    // Five untimed frames of each kind compile both paths and let the quad lists grow to 4,000
    // vertices, four for each widget.
    Frames(run, 5, false);
    Frames(run, 5, true);

    std::vector<double> unchanged, moved, ratio;
    for (int round = 0; round < BenchCount(5, 1); round++)
    {
        // A moved frame rebuilds its widgets before it ends, so no change is carried over from the
        // previous round into this run. Values are stored in microseconds from here on.
        unchanged.push_back(Frames(run, frames, false) * 1e6);
        // The step changes sign before each move: a widget at x = 10 goes to 9, then back to 10.
        // The widgets therefore change in each frame but never wander, however many frames are
        // run.
        moved.push_back(Frames(run, frames, true) * 1e6);
        // Both times come from the same round, so a slow spell of the machine tends to affect them
        // alike: 100 us moved against 10 us unchanged gives 10.
        ratio.push_back(moved.back() / unchanged.back());
    }
    int hundred = 100;
    void* byteArguments[] = { &hundred };
    // Takes the difference of the managed heap's size before and after 100 frames, without forcing
    // a collection. Running it last means that compilation and the growth of the lists are over
    // and do not count as allocations of an unchanged frame.
    MonoObject* allocated = CallBenchMethod(bytes, byteArguments);
    const long long allocatedBytes = allocated != nullptr ? *static_cast<long long*>(mono_object_unbox(allocated)) : -1;
    // Lower is better for both times, so kAtMost picks the best for the moved frame too, though
    // the goal for the ratio is a minimum.
    const BenchRoundFigures u = FiguresOfRounds(unchanged, BenchGoalKind::kAtMost);
    const BenchRoundFigures m = FiguresOfRounds(moved, BenchGoalKind::kAtMost);
    printf("1,000 widgets: unchanged frame %.1f us best, %.1f us median; moved frame (rebuild and upload) %.1f us best, %.1f us median\n",
        u.best, u.median, m.best, m.median);
    PrintBenchGoal("moved / unchanged frame", ratio, AtLeast(5.0));
    // There is one measurement and no rounds, so the same figure goes in twice, with a count of 1.
    // The format prints whole bytes.
    PrintBenchGoal("managed bytes allocated by 100 unchanged frames", double(allocatedBytes), double(allocatedBytes), 1, AtMost(0.0), "%.0f");
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
