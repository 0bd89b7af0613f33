// In one run: a frame of 200 real-time behaviours each taking its real-time step against 200
// behaviours each reading Time.deltaTime, and a hover over 100 hover tints (each starting its
// colour tween) against 100 direct colour tween starts.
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
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Compiles a small C# scene at start, then times its static methods from C++ through Mono. Setup
// creates the behaviours, tints and widgets and keeps them in static arrays, so it must run before
// Steps or Hovers. main calls both through Timed and keeps the lowest of three rounds for each
// side. The Step methods are held as delegates and called directly, so both kinds of behaviour pay
// the same call cost, and BenchWidget fills no quads, which keeps geometry out of the tween
// figures.
static const char kSource[] =
    "using System; using System.Reflection; using KestoEngine;\n"
    "public class BenchRealTimeStep : RealTimeBehaviour { public float total; public void Step() { total += AdvanceRealTime(); } }\n"
    "public class BenchScaledStep : MonoBehaviour { public float total; public void Step() { total += Time.deltaTime; } }\n"
    "public class BenchWidget : UIWidget {\n"
    "  public override void FillQuads(UIList<Vector3> v, UIList<Vector2> uv, UIList<Color32> c) { }\n"
    "}\n"
    "public static class BenchUIControls {\n"
    "  static Action[] s_Real; static Action[] s_Scaled; static UIHoverTint[] s_Tints; static GameObject[] s_Direct;\n"
    "  static bool s_Over;\n"
    "  static readonly Color Hover = new Color(0.6f, 1f, 0.2f, 1f); static readonly Color Rest = Color.white;\n"
    "  public static void Setup(int steps, int tints) {\n"
    "    s_Real = new Action[steps]; s_Scaled = new Action[steps];\n"
    "    for (int i = 0; i < steps; i++) {\n"
    "      s_Real[i] = new GameObject(\"Real\").AddComponent<BenchRealTimeStep>().Step;\n"
    "      s_Scaled[i] = new GameObject(\"Scaled\").AddComponent<BenchScaledStep>().Step;\n"
    "    }\n"
    "    s_Tints = new UIHoverTint[tints]; s_Direct = new GameObject[tints];\n"
    "    for (int i = 0; i < tints; i++) {\n"
    "      GameObject a = new GameObject(\"Tinted\"); a.AddComponent<BenchWidget>(); s_Tints[i] = a.AddComponent<UIHoverTint>();\n"
    "      GameObject b = new GameObject(\"Direct\"); b.AddComponent<BenchWidget>(); s_Direct[i] = b;\n"
    "    }\n"
    "    Hovers(2, true); Hovers(2, false);\n"
    "  }\n"
    "  public static void Steps(int frames, bool real) {\n"
    "    Action[] steps = real ? s_Real : s_Scaled;\n"
    "    for (int f = 0; f < frames; f++) for (int i = 0; i < steps.Length; i++) steps[i]();\n"
    "  }\n"
    "  // Each round flips the hover: over, then away, as the event camera reports it.\n"
    "  public static void Hovers(int rounds, bool throughTints) {\n"
    "    for (int r = 0; r < rounds; r++) {\n"
    "      s_Over = !s_Over;\n"
    "      if (throughTints) { for (int i = 0; i < s_Tints.Length; i++) s_Tints[i].OnUiHover(s_Over); }\n"
    "      else { Color c = s_Over ? Hover : Rest; for (int i = 0; i < s_Direct.Length; i++) UIColorTween.StartOn(s_Direct[i], 0.2f, c); }\n"
    "    }\n"
    "  }\n"
    "}\n";

// Runs the managed method once for count frames or rounds and returns the average in seconds. The
// single crossing into Mono is spread over them, so with 200 frames each carries a 200th of it.
// count must be at least 1, as it divides the elapsed time.
static double Timed(MonoMethod* method, int count, bool flag)
{
    MonoBoolean value = flag ? 1 : 0;
    void* arguments[] = { &count, &value };
    const auto start = std::chrono::steady_clock::now();
    CallBenchMethod(method, arguments);
    return Seconds(start) / count;
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    MonoClass* klass = LoadEngineBenchClass("uikit-controls", kSource, "BenchUIControls", true);
    if (klass == nullptr)
        return 1;
    // The scaled steps read Time.deltaTime, so a time manager has to be in its slot before Steps
    // runs. main does not step it between frames.
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 2);
    MonoMethod* steps = mono_class_get_method_from_name(klass, "Steps", 2);
    MonoMethod* hovers = mono_class_get_method_from_name(klass, "Hovers", 2);
    // The lookup goes by name and parameter count, so renaming a C# method or changing its
    // parameters without changing these lines ends the program here with 1.
    if (setup == nullptr || steps == nullptr || hovers == nullptr)
        return 1;
    int stepCount = 200, tintCount = 100;
    void* setupArguments[] = { &stepCount, &tintCount };
    CallBenchMethod(setup, setupArguments);
    // Untimed runs of both step paths, so that Mono's compilation on the first call falls outside
    // the rounds. Setup has done the same for the hovers, with two rounds on each side, an even
    // number that leaves s_Over false.
    Timed(steps, 20, true);
    Timed(steps, 20, false);

    double real = 1e9, scaled = 1e9, tinted = 1e9, direct = 1e9;
    for (int round = 0; round < 3; round++)
    {
        real = std::min(real, Timed(steps, frames, true));
        scaled = std::min(scaled, Timed(steps, frames, false));
        // Both hover runs flip the one s_Over. An even count brings it back to false, so tints and
        // direct tweens each begin with over; with 3 rounds the tints would get over, away, over
        // and the direct side away, over, away.
        tinted = std::min(tinted, Timed(hovers, frames, true));
        direct = std::min(direct, Timed(hovers, frames, false));
    }
    printf("200 behaviours a frame: real-time steps %8.1f us, Time.deltaTime %8.1f us, ratio %6.2f\n",
        real * 1e6, scaled * 1e6, real / scaled);
    printf("a hover over 100 hover tints %8.1f us, 100 direct colour tween starts %8.1f us, ratio %6.2f\n",
        tinted * 1e6, direct * 1e6, tinted / direct);
    // _Exit skips the exit handlers and need not write out buffered output, so the flush has to
    // come first.
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
