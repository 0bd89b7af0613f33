// In one run: one GUILayout frame (its layout event and its repaint) of a window holding 50
// labels and 10 text fields, against the same controls drawn with GUI at fixed rects in a GUI
// window; and the managed bytes one steady frame of each allocates. The styles have fixed sizes
// and no font is loaded here, so neither side measures or draws text (the GUI reports the
// missing font once).
// Goal: printed (no goal).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/iPhone/InputBindings.h"
#include "Runtime/iPhone/iPhoneBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "bench/IMGUI/GUIBench.h"
#include "bench/BenchSmoke.h"

// The layout classes are the engine's own: the script reaches them through methods emitted with
// visibility checks skipped, built once.
static const char kSource[] =
    "using System;\n"
    "using KestoEngine;\n"
    "public class Entries : MonoBehaviour {\n"
    "  public static int mode; public static long frameBytes; static long s_Start;\n"
    "  static string[] s_Labels = new string[50], s_Texts = new string[10];\n"
    "  static GUIStyle s_Label, s_Field, s_Window;\n"
    "  static GUI.WindowFunction s_Layout = LayoutContents, s_Fixed = FixedContents;\n"
    "  static void Init() {\n"
    "    if (s_Label != null) return;\n"
    "    for (int i = 0; i < 50; i++) s_Labels[i] = \"label \" + i;\n"
    "    for (int i = 0; i < 10; i++) s_Texts[i] = \"text \" + i;\n"
    "    s_Label = new GUIStyle(); s_Label.fixedWidth = 360; s_Label.fixedHeight = 14;\n"
    "    s_Field = new GUIStyle(); s_Field.fixedWidth = 360; s_Field.fixedHeight = 20;\n"
    "    s_Window = new GUIStyle();\n"
    "  }\n"
    "  static void LayoutContents(int id) {\n"
    "    for (int i = 0; i < 50; i++) {\n"
    "      GUILayout.Label(s_Labels[i], s_Label);\n"
    "      if (i % 5 == 4) s_Texts[i / 5] = GUILayout.TextField(s_Texts[i / 5], s_Field);\n"
    "    }\n"
    "    End();\n"
    "  }\n"
    "  static void FixedContents(int id) {\n"
    "    float y = 0;\n"
    "    for (int i = 0; i < 50; i++) {\n"
    "      GUI.Label(new Rect(0, y, 360, 14), s_Labels[i], s_Label); y += 14;\n"
    "      if (i % 5 == 4) { s_Texts[i / 5] = GUI.TextField(new Rect(0, y, 360, 20), s_Texts[i / 5], s_Field); y += 20; }\n"
    "    }\n"
    "    End();\n"
    "  }\n"
    "  static void End() {\n"
    "    if (Event.current.type == EventType.Repaint) frameBytes = GC.GetAllocatedBytesForCurrentThread() - s_Start;\n"
    "  }\n"
    "  void OnGUI() {\n"
    "    Init();\n"
    "    if (Event.current.type == EventType.Layout) s_Start = GC.GetAllocatedBytesForCurrentThread();\n"
    "    Rect r = new Rect(10, 10, 400, 1000);\n"
    "    if (mode == 0) GUILayout.Window(1, r, s_Layout, \"\", s_Window);\n"
    "    else GUI.Window(1, r, s_Fixed, \"\", s_Window);\n"
    "  }\n"
    "}\n";

namespace
{
MonoClassField* Field(MonoClass* klass, const char* name, MonoVTable** vtable)
{
    *vtable = mono_class_vtable(mono_domain_get(), klass);
    return mono_class_get_field_from_name(klass, name);
}

template <typename T>
T GetStatic(MonoClass* klass, const char* name)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* field = Field(klass, name, &vtable);
    T value = T();
    mono_field_static_get_value(vtable, field, &value);
    return value;
}

double Frames(MonoClass* klass, int mode, int frames, int64_t* bytes)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* field = Field(klass, "mode", &vtable);
    int32_t value = mode;
    mono_field_static_set_value(vtable, field, &value);
    GUIManager& gui = GetGUIManager();
    for (int f = 0; f < 20; f++)
        gui.Repaint();
    double best = 1e9;
    for (int round = 0; round < 5; round++)
    {
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            gui.Repaint();
        best = std::min(best, Seconds(start));
    }
    *bytes = GetStatic<int64_t>(klass, "frameBytes");
    return best;
}
}

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    AddInputBindingsRegistration();
    AddInternalCallRegistration(RegisterKeyboardBindings);
    MonoClass* klass = LoadGUIBench("guitextentry", kSource, "Entries");
    if (klass == nullptr)
        return 1;
    int64_t layoutBytes = 0, fixedBytes = 0;
    const double layout = Frames(klass, 0, frames, &layoutBytes);
    const double fixedRects = Frames(klass, 1, frames, &fixedBytes);
    printf("GUILayout window, 50 labels and 10 text fields  %9.1f us a frame\n", layout * 1e6 / frames);
    printf("GUI window, the same controls at fixed rects    %9.1f us a frame\n", fixedRects * 1e6 / frames);
    printf("ratio layout/fixed                              %9.2f  (printed, no goal)\n", fixedRects > 0 ? layout / fixedRects : 0.0);
    printf("bytes allocated per GUILayout frame             %9lld\n", (long long)layoutBytes);
    printf("bytes allocated per fixed-rect frame            %9lld\n", (long long)fixedBytes);
    CleanupGUIManager();
    return 0;
}
