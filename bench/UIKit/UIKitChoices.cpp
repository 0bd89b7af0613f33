// In one run: opening and closing a 50-item drop-down list (its rows, background, highlight and
// row colliders built and torn down) against building 50 labels with UITools.CreateWidget; and
// the input filter's Validate over 10,000 typed characters against a plain character loop.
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
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Prepares a font, an atlas, a drop-down list and an input filter once in Setup, and the other
// three managed methods then repeat one kind of work n times on them. The list is opened and
// closed through delegates to its click and select handlers, with animation off and a fixed
// direction so that each opening follows the same course. The typed text comes from a seeded
// generator, so both filter loops read identical characters. main warms up the list and the
// labels, then keeps the best of three rounds for each of the four timings.
static const char kSource[] =
    "using System; using System.Reflection; using KestoEngine;\n"
    "public static class BenchUIChoices {\n"
    "  static UIDropDownList s_List; static Action s_Click; static Action<bool> s_Select; static UITextFont s_Font;\n"
    "  static GameObject s_Panel; static UIInputFilter s_Filter; static string s_Typed;\n"
    "  public static void Setup() {\n"
    "    var material = new Material(\"Shader \\\"Bench UI\\\" { Properties { _MainTex (\\\"Base\\\", 2D) = \\\"white\\\" { } } SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }\");\n"
    "    material.mainTexture = new Texture2D(128, 128);\n"
    "    s_Font = new GameObject(\"Bench Font\").AddComponent<UITextFont>(); BMGlyphTable data = s_Font.glyphData;\n"
    "    data.charSize = 10; data.texWidth = 128; data.texHeight = 128;\n"
    "    for (char c = 'a'; c <= 'z'; c++) { BMGlyph g = data.GetGlyph(c, true); g.x = (c - 'a') % 12 * 10; g.y = (c - 'a') / 12 * 10; g.width = 8; g.height = 9; g.advance = 9; }\n"
    "    data.GetGlyph(' ', true).advance = 4; s_Font.material = material;\n"
    "    UISpriteAtlas atlas = new GameObject(\"Bench Atlas\").AddComponent<UISpriteAtlas>(); atlas.material = material;\n"
    "    var back = new UISpriteAtlas.Sprite(); back.name = \"Back\"; back.outerRect = new Rect(0, 0, 16, 16); back.innerRect = new Rect(2, 2, 12, 12); atlas.spriteList.Add(back);\n"
    "    var bar = new UISpriteAtlas.Sprite(); bar.name = \"Bar\"; bar.outerRect = new Rect(16, 0, 16, 16); bar.innerRect = bar.outerRect; atlas.spriteList.Add(bar);\n"
    "    var root = new GameObject(\"Bench Root\"); root.AddComponent<UIWidgetPanel>();\n"
    "    s_Panel = UITools.CreateChild(root);\n"
    "    GameObject face = UITools.CreateChild(root); face.AddComponent<BoxCollider>();\n"
    "    s_List = face.AddComponent<UIDropDownList>(); s_List.atlas = atlas; s_List.font = s_Font;\n"
    "    s_List.backgroundSpriteName = \"Back\"; s_List.highlightSpriteName = \"Bar\"; s_List.isAnimated = false;\n"
    "    s_List.openDirection = UIDropDownList.ListPlacement.Below;\n"
    "    for (int i = 0; i < 50; i++) s_List.items.Add(\"item \" + (char)('a' + i % 26) + (char)('a' + i / 26));\n"
    "    BindingFlags flags = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;\n"
    "    s_Click = (Action)Delegate.CreateDelegate(typeof(Action), s_List, typeof(UIDropDownList).GetMethod(\"OnUiClick\", flags));\n"
    "    s_Select = (Action<bool>)Delegate.CreateDelegate(typeof(Action<bool>), s_List, typeof(UIDropDownList).GetMethod(\"OnUiSelect\", flags));\n"
    "    s_Filter = new GameObject(\"Bench Filter\").AddComponent<UIInputFilter>(); s_Filter.mode = UIInputFilter.InputFilterMode.PersonName;\n"
    "    var r = new System.Random(7); var chars = new char[10000]; string pool = \"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ '-1\";\n"
    "    for (int i = 0; i < chars.Length; i++) chars[i] = pool[r.Next(pool.Length)];\n"
    "    s_Typed = new string(chars);\n"
    "  }\n"
    "  public static int OpenAndClose(int n) { int rows = 0; for (int i = 0; i < n; i++) { s_Click(); rows += s_List.isOpen ? 1 : 0; s_Select(false); } return rows; }\n"
    "  public static void BuildLabels(int n) {\n"
    "    for (int i = 0; i < n; i++) { GameObject holder = UITools.CreateChild(s_Panel);\n"
    "      for (int k = 0; k < 50; k++) { UILabelWidget label = UITools.CreateWidget<UILabelWidget>(holder); label.textFont = s_Font; label.text = s_List.items[k]; }\n"
    "      KestoEngine.Object.Destroy(holder); } }\n"
    "  // The filter keeps a name as it is typed; the baseline appends every character.\n"
    "  public static int Filter(int n, bool throughFilter) { int kept = 0;\n"
    "    for (int r = 0; r < n; r++) { string text = \"\";\n"
    "      for (int i = 0; i < s_Typed.Length; i++) { char c = s_Typed[i]; if (throughFilter) c = s_Filter.Validate(text.Length > 32 ? \"\" : text, c);\n"
    "        if (c != (char)0) { kept++; text = text.Length > 32 ? \"\" : text + c; } } }\n"
    "    return kept; }\n"
    "}\n";

// Returns the average seconds for one repetition. The count must equal the n stored in the
// arguments, because the managed method does the looping and this function only divides by it.
static double Timed(MonoMethod* method, void** arguments, int count)
{
    const auto start = std::chrono::steady_clock::now();
    CallBenchMethod(method, arguments);
    return Seconds(start) / count;
}

int main(int argc, char** argv)
{
    // Not const because its address goes into three of the argument arrays below.
    int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(20, 2);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    // The list sits on an object with a BoxCollider and opens rows with colliders, so the physics
    // classes are needed as well as the drawing ones.
    InstallPhysicsClassImplementations();
    MonoClass* klass = LoadEngineBenchClass("uikit-choices", kSource, "BenchUIChoices", true);
    if (klass == nullptr)
        return 1;
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    // The physics manager has to be in its slot, reset and awake before Setup adds the first
    // collider.
    PhysicsManager* physics = static_cast<PhysicsManager*>(Object::CreateByClassID(PhysicsManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kPhysicsManager, physics);
    physics->Reset();
    physics->AwakeAfterLoad(0);
    // The number is the parameter count and is part of the lookup; a mismatch with the source
    // gives null, which the check below turns into exit code 1.
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* openAndClose = mono_class_get_method_from_name(klass, "OpenAndClose", 1);
    MonoMethod* buildLabels = mono_class_get_method_from_name(klass, "BuildLabels", 1);
    MonoMethod* filter = mono_class_get_method_from_name(klass, "Filter", 2);
    if (setup == nullptr || openAndClose == nullptr || buildLabels == nullptr || filter == nullptr)
        return 1;
    CallBenchMethod(setup, nullptr);
    // Two repetitions are enough to run first-time work, such as JIT compilation of the methods,
    // before the clock starts.
    int warm = 2;
    void* warmArguments[] = { &warm };
    if (MonoObject* opened = CallBenchMethod(openAndClose, warmArguments))
    {
        // OpenAndClose adds 1 for each click after which the list reports itself open, so 2 is
        // expected here. A lower number means the timing would cover clicks that built no rows.
        if (*static_cast<int*>(mono_object_unbox(opened)) != warm)
        {
            fprintf(stderr, "the list did not open\n");
            return 1;
        }
    }
    // Builds 2 * 50 labels untimed, so that the baseline starts as warm as the list.
    CallBenchMethod(buildLabels, warmArguments);

    void* roundArguments[] = { &rounds };
    // One variable per mode, so both argument arrays can stay unchanged through the rounds.
    MonoBoolean through = 1, plain = 0;
    // Both arrays share the repetition count, so the filtered and the plain loop go over the same
    // amount of text.
    void* filtered[] = { &rounds, &through };
    void* unfiltered[] = { &rounds, &plain };
    double list = 1e9, labels = 1e9, validated = 1e9, loop = 1e9;
    // The four timings are interleaved within a round, so a slow spell of the machine is less
    // likely to hit only one side of a ratio.
    for (int round = 0; round < 3; round++)
    {
        // One repetition is a full cycle: the click that opens the list and the deselect that
        // closes it.
        list = std::min(list, Timed(openAndClose, roundArguments, rounds));
        // One repetition creates 50 labels under a fresh holder, matching the 50 items of the
        // list, and includes the Destroy call for that holder.
        labels = std::min(labels, Timed(buildLabels, roundArguments, rounds));
        // One repetition is a pass over all 10,000 characters. The text being built restarts once
        // it is longer than 32 characters, so the cost of appending stays bounded instead of
        // growing with the whole input.
        validated = std::min(validated, Timed(filter, filtered, rounds));
        // Same loop without Validate, so every character is kept and appended; with the filter on,
        // a character it turns into 0 is skipped.
        loop = std::min(loop, Timed(filter, unfiltered, rounds));
    }
    // With 20 repetitions, a round of 0.004 s gives 0.0002 s each, printed as 200.0 us. The ratio
    // compares the whole list cycle with bare label creation.
    printf("a 50-item drop-down list opened and closed %8.1f us, 50 labels built %8.1f us, ratio %6.2f\n",
        list * 1e6, labels * 1e6, list / labels);
    // Both times are for a whole pass, so dividing the printed value by 10,000 gives the cost of
    // one character.
    printf("UIInputFilter.Validate over 10,000 characters %8.1f us, a plain character loop %8.1f us, ratio %6.2f\n",
        validated * 1e6, loop * 1e6, validated / loop);
    // Has to come before _Exit, which leaves buffered output unwritten.
    fflush(stdout);
    // Drops the engine's pointer to the device on this stack before the process ends.
    SetGfxDevice(nullptr);
    _Exit(0);
}
