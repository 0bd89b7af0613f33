// In one run: a repaint of 200 GUI.Button calls against 200 GUIStyle.Draw calls by control ID
// on the same rectangles with the same style (one behaviour, the GUI manager's passes), and the
// managed bytes a steady pass of labels, boxes and buttons allocates.
// Goal: a steady pass allocates 0 managed bytes (the repaint ratio is printed, no goal)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "bench/IMGUI/GUIBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// Measures the repaints of a single behaviour whose OnGUI chooses its controls by the static field
// mode. main has Repaints set that field and drive the GUI manager, then reads the byte count back
// through GetAllocated. The script ignores every event but Repaint and overwrites allocated in
// each one, so the field describes the latest repaint of the latest mode. Rectangles form a grid
// of 10 columns: control 37 sits at x = 10 + 7 * 60 = 430, y = 10 + 3 * 22 = 76.
static const char kSource[] =
    "using System;\n"
    "using KestoEngine;\n"
    "public class Controls : MonoBehaviour {\n"
    "  public static int mode; public static long allocated;\n"
    "  static GUIStyle s_Style = new GUIStyle(); static GUIContent s_Content = new GUIContent(\"OK\");\n"
    "  void OnGUI() {\n"
    "    if (Event.current.type != EventType.Repaint) return;\n"
    "    long before = GC.GetAllocatedBytesForCurrentThread();\n"
    "    for (int i = 0; i < 200; i++) {\n"
    "      Rect r = new Rect(10 + (i % 10) * 60, 10 + (i / 10) * 22, 56, 20);\n"
    "      if (mode == 0) GUI.Button(r, s_Content, s_Style);\n"
    "      else if (mode == 1) s_Style.Draw(r, s_Content, GUIUtility.GetControlID(FocusType.Passive));\n"
    "      else { GUI.Label(r, \"label\", s_Style); GUI.Box(r, \"box\", s_Style); GUI.Button(r, \"button\", s_Style); }\n"
    "    }\n"
    "    allocated = GC.GetAllocatedBytesForCurrentThread() - before;\n"
    "  }\n"
    "}\n";

namespace
{
// The runtime copies as many bytes as the field holds, so the int32_t must match the script's int.
// Statics belong to a class within a domain, which is why the vtable is needed.
void SetStatic(MonoClass* klass, const char* name, int32_t value)
{
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, name), &value);
}

// Reads a C# long, so the receiving variable has to be 64 bits wide.
int64_t GetAllocated(MonoClass* klass)
{
    int64_t value = -1;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, "allocated"), &value);
    return value;
}

// Returns the seconds of the fastest of five rounds, each of the given number of frames; callers
// divide by frames.
double Repaints(MonoClass* klass, int mode, int frames)
{
    SetStatic(klass, "mode", mode);
    GUIManager& gui = GetGUIManager();
    // Untimed repaints let the branch for the new mode be compiled before the clock starts.
    for (int f = 0; f < 10; f++)
        gui.Repaint();
    double best = 1e9;
    for (int round = 0; round < 5; round++)
    {
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            gui.Repaint();
        best = std::min(best, Seconds(start));
    }
    return best;
}
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    MonoClass* klass = LoadGUIBench("guicontrols", kSource, "Controls");
    if (klass == nullptr)
        return 1;

    const double buttons = Repaints(klass, 0, frames);
    const double draws = Repaints(klass, 1, frames);
    // Run for its allocations alone, so the time is dropped. It must be the last mode before
    // GetAllocated: after 10 warm-up and 5 * 10 further repaints, the field holds the bytes of the
    // final one.
    Repaints(klass, 2, 10);
    printf("repaint of 200 GUI.Button        %9.1f us\n", buttons * 1e6 / frames);
    printf("repaint of 200 GUIStyle.Draw     %9.1f us\n", draws * 1e6 / frames);
    printf("ratio buttons/draws              %9.2f  (printed, no goal)\n", buttons / draws);
    const double allocated = double(GetAllocated(klass));
    PrintBenchGoal("bytes allocated per steady pass", allocated, allocated, 1, AtMost(0.0), "%.0f");
    CleanupGUIManager();
    return 0;
}
