// In one run, over a bitmap font of the UI kit: wrapping a 2,000-character text into a
// 300-pixel label and printing it, against measuring it alone; and, on a 500-character label,
// a colour change (which keeps the layout) against a text change, each with the label's fill.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Classes/ProcessEntry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Builds a bitmap font and a label in C#, then times four managed loops over them from C++. Setup
// must run first: it makes the glyphs, the label and the texts that the loops share through static
// fields. Words draws from fixed seeds, so the texts are the same in each run. The three quad
// lists are reused too, and are cleared before each fill because the quads are appended to them.
// Time runs one loop and returns seconds for one pass, of which main keeps the lowest of three.
static const char kSource[] =
    "using System; using System.Text; using KestoEngine;\n"
    "public static class BenchText {\n"
    "  static UITextFont s_Font; static UILabelWidget s_Label; static string s_Long, s_MidA, s_MidB;\n"
    "  static UIList<Vector3> s_V = new UIList<Vector3>(); static UIList<Vector2> s_U = new UIList<Vector2>(); static UIList<Color32> s_C = new UIList<Color32>();\n"
    "  static string Words(int length, int seed) { var sb = new StringBuilder(); var r = new System.Random(seed);\n"
    "    while (sb.Length < length) { int w = 2 + r.Next(8); for (int i = 0; i < w && sb.Length < length; i++) sb.Append((char)('a' + r.Next(26))); if (sb.Length < length) sb.Append(' '); }\n"
    "    return sb.ToString(); }\n"
    "  public static void Setup() {\n"
    "    var material = new Material(\"Shader \\\"Bench UI\\\" { Properties { _MainTex (\\\"Base\\\", 2D) = \\\"white\\\" { } } SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }\");\n"
    "    material.mainTexture = new Texture2D(128, 128);\n"
    "    s_Font = new GameObject(\"Bench Font\").AddComponent<UITextFont>(); BMGlyphTable data = s_Font.glyphData;\n"
    "    data.charSize = 10; data.texWidth = 128; data.texHeight = 128;\n"
    "    for (char c = 'a'; c <= 'z'; c++) { BMGlyph g = data.GetGlyph(c, true); g.x = (c - 'a') % 12 * 10; g.y = (c - 'a') / 12 * 10; g.width = 8; g.height = 9; g.advance = 9; }\n"
    "    data.GetGlyph(' ', true).advance = 4; s_Font.material = material;\n"
    "    var root = new GameObject(\"Bench Root\"); root.AddComponent<UIWidgetPanel>();\n"
    "    s_Label = UITools.CreateWidget<UILabelWidget>(root); s_Label.textFont = s_Font; s_Label.transform.localScale = new Vector3(10, 10, 1);\n"
    "    s_Label.wrapWidth = 300; s_Long = Words(2000, 1); s_MidA = Words(500, 2); s_MidB = Words(500, 3); s_Label.text = s_MidA; Fill();\n"
    "  }\n"
    "  static void Fill() { s_V.Clear(); s_U.Clear(); s_C.Clear(); s_Label.FillQuads(s_V, s_U, s_C); }\n"
    "  public static void WrapAndPrint(int n) { for (int i = 0; i < n; i++) { string w = s_Font.WrapToWidth(s_Long, 30f, 0, true, UITextFont.SymbolTint.Off);\n"
    "    s_V.Clear(); s_U.Clear(); s_C.Clear(); s_Font.EmitText(w, Color.white, s_V, s_U, s_C, true, UITextFont.SymbolTint.Off, UITextFont.LineAlign.Left, 0, false); } }\n"
    "  public static void Measure(int n) { for (int i = 0; i < n; i++) s_Font.MeasureText(s_Long, true, UITextFont.SymbolTint.Off); }\n"
    "  public static void ColourChange(int n) { for (int i = 0; i < n; i++) { s_Label.color = (i & 1) == 0 ? Color.red : Color.white; Fill(); } }\n"
    "  public static void TextChange(int n) { for (int i = 0; i < n; i++) { s_Label.text = (i & 1) == 0 ? s_MidB : s_MidA; Fill(); } }\n"
    "}\n";

// Passes count by address, as Mono expects for a value type, with a null object because the loops
// are static. An exception is caught through the last argument and named on stderr; the elapsed
// time is returned all the same, so figures printed after such a line come from a loop that
// stopped early. count must be at least 1.
static double Time(MonoMethod* method, int count)
{
    void* arguments[] = { &count };
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    return Seconds(start) / count;
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    MonoClass* klass = LoadEngineBenchClass("uikit-text", kSource, "BenchText", true);
    if (klass == nullptr)
        return 1;
    // In place before Setup, so that the components created there find a time manager.
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* wrap = mono_class_get_method_from_name(klass, "WrapAndPrint", 1);
    MonoMethod* measure = mono_class_get_method_from_name(klass, "Measure", 1);
    MonoMethod* colour = mono_class_get_method_from_name(klass, "ColourChange", 1);
    MonoMethod* text = mono_class_get_method_from_name(klass, "TextChange", 1);
    if (setup == nullptr || wrap == nullptr || measure == nullptr || colour == nullptr || text == nullptr)
        return 1;
    MonoObject* exception = nullptr;
    // Setup lays the 26 letters in cells of 10 pixels, 12 to a row: 'n' has index 13, so its x is
    // 13 % 12 * 10 = 10 and its y is 13 / 12 * 10 = 10. A row takes 120 of the texture's 128
    // pixels. Unlike the loops, a failure here ends the program, as nothing could be measured
    // without the font and label.
    mono_runtime_invoke(setup, nullptr, nullptr, &exception);
    if (exception != nullptr)
    {
        fprintf(stderr, "Setup raised\n");
        return 1;
    }
    // Ten untimed passes of each loop keep Mono's first-call compilation out of the rounds.
    Time(wrap, 10);
    Time(measure, 10);
    Time(colour, 10);
    Time(text, 10);
    double wrapped = 1e9, measured = 1e9, coloured = 1e9, retexted = 1e9;
    for (int round = 0; round < 3; round++)
    {
        // WrapToWidth gets 30, not 300: the label's 300 pixels divided by its scale of 10. The
        // wrapped string is made anew in each pass and then printed, so both steps are in this
        // figure, while Measure walks the same text unwrapped.
        wrapped = std::min(wrapped, Time(wrap, count));
        measured = std::min(measured, Time(measure, count));
        // This loop sets red, then white, and the text loop s_MidB, then s_MidA. An even count
        // ends on the value the next call does not start with, so each assignment is a real
        // change; after an odd count the next call's first one would repeat the current value.
        // Both texts have 500 characters, so the fills stay comparable.
        coloured = std::min(coloured, Time(colour, count));
        retexted = std::min(retexted, Time(text, count));
    }
    printf("2,000 characters into 300 pixels: wrap and print %8.1f us, measure %8.1f us, ratio %6.2f\n",
        wrapped * 1e6, measured * 1e6, wrapped / measured);
    // A ratio below 1 shows what keeping the layout saves: 30 us for a colour change against 120
    // us for a text change prints 0.25.
    printf("500-character label: colour change %8.1f us, text change %8.1f us, ratio %6.2f\n",
        coloured * 1e6, retexted * 1e6, coloured / retexted);
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
