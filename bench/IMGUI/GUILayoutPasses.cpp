// In one run: the four layout passes (CalcWidth, SetHorizontal, CalcHeight, SetVertical) over a
// tree of 400 entries in 40 nested groups, against a walk of the same tree summing the entries'
// widths; and the managed bytes one steady GUI frame of that tree allocates (its layout event,
// which builds the tree, the passes, and the repaint that hands the rects out).
// Goal: the passes alone allocate 0 managed bytes a frame (the ratio is printed, no goal)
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

// The layout classes are the engine's own: the script reaches them through methods emitted with
// visibility checks skipped, built once.
static const char kSource[] =
    "using System;\n"
    "using System.Collections;\n"
    "using System.Diagnostics;\n"
    "using System.Reflection;\n"
    "using System.Reflection.Emit;\n"
    "using KestoEngine;\n"
    "public class Layouts : MonoBehaviour {\n"
    "  public static int rounds; public static double passes, walks; public static long frameBytes, passBytes; public static float checksum;\n"
    "  static Func<object> s_TopLevel; static Func<GUIStyle, GUILayoutOption[], Type, object> s_Begin; static Action s_End;\n"
    "  static Action<object> s_CalcWidth, s_CalcHeight; static Action<object, float, float> s_SetHorizontal, s_SetVertical;\n"
    "  static Func<object, float> s_Width; static Func<object, IList> s_Entries; static Type s_Group, s_GroupType;\n"
    "  static long s_FrameStart; static GUIStyle s_Style = new GUIStyle();\n"
    "  static DynamicMethod Method(string name, Type result, Type[] arguments) { return new DynamicMethod(name, result, arguments, typeof(GUI), true); }\n"
    "  static void Init() {\n"
    "    if (s_Group != null) return;\n"
    "    Assembly engine = typeof(GUI).Assembly; BindingFlags all = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;\n"
    "    s_Group = engine.GetType(\"KestoEngine.GUILayoutGroup\"); Type entry = engine.GetType(\"KestoEngine.GUILayoutEntry\"); Type utility = typeof(GUILayoutUtility);\n"
    "    DynamicMethod m = Method(\"top\", typeof(object), Type.EmptyTypes); ILGenerator il = m.GetILGenerator();\n"
    "    il.Emit(OpCodes.Call, utility.GetProperty(\"topLevel\", all).GetGetMethod(true)); il.Emit(OpCodes.Ret);\n"
    "    s_TopLevel = (Func<object>)m.CreateDelegate(typeof(Func<object>));\n"
    "    m = Method(\"begin\", typeof(object), new[] { typeof(GUIStyle), typeof(GUILayoutOption[]), typeof(Type) }); il = m.GetILGenerator();\n"
    "    il.Emit(OpCodes.Ldarg_0); il.Emit(OpCodes.Ldarg_1); il.Emit(OpCodes.Ldarg_2); il.Emit(OpCodes.Call, utility.GetMethod(\"BeginLayoutGroup\", all)); il.Emit(OpCodes.Ret);\n"
    "    s_Begin = (Func<GUIStyle, GUILayoutOption[], Type, object>)m.CreateDelegate(typeof(Func<GUIStyle, GUILayoutOption[], Type, object>));\n"
    "    m = Method(\"end\", null, Type.EmptyTypes); il = m.GetILGenerator(); il.Emit(OpCodes.Call, utility.GetMethod(\"EndLayoutGroup\", all)); il.Emit(OpCodes.Ret);\n"
    "    s_End = (Action)m.CreateDelegate(typeof(Action));\n"
    "    s_CalcWidth = Pass(\"CalcWidth\"); s_CalcHeight = Pass(\"CalcHeight\"); s_SetHorizontal = Place(\"SetHorizontal\"); s_SetVertical = Place(\"SetVertical\");\n"
    "    m = Method(\"width\", typeof(float), new[] { typeof(object) }); il = m.GetILGenerator();\n"
    "    il.Emit(OpCodes.Ldarg_0); il.Emit(OpCodes.Castclass, entry); il.Emit(OpCodes.Ldfld, entry.GetField(\"minWidth\")); il.Emit(OpCodes.Ret);\n"
    "    s_Width = (Func<object, float>)m.CreateDelegate(typeof(Func<object, float>));\n"
    "    m = Method(\"entries\", typeof(IList), new[] { typeof(object) }); il = m.GetILGenerator();\n"
    "    il.Emit(OpCodes.Ldarg_0); il.Emit(OpCodes.Isinst, s_Group); il.Emit(OpCodes.Dup); Label done = il.DefineLabel(); il.Emit(OpCodes.Brfalse, done);\n"
    "    il.Emit(OpCodes.Ldfld, s_Group.GetField(\"entries\")); il.MarkLabel(done); il.Emit(OpCodes.Ret);\n"
    "    s_Entries = (Func<object, IList>)m.CreateDelegate(typeof(Func<object, IList>));\n"
    "    s_GroupType = s_Group;\n"
    "  }\n"
    "  static Action<object> Pass(string name) {\n"
    "    DynamicMethod m = Method(name, null, new[] { typeof(object) }); ILGenerator il = m.GetILGenerator();\n"
    "    il.Emit(OpCodes.Ldarg_0); il.Emit(OpCodes.Castclass, s_Group); il.Emit(OpCodes.Callvirt, s_Group.GetMethod(name)); il.Emit(OpCodes.Ret);\n"
    "    return (Action<object>)m.CreateDelegate(typeof(Action<object>));\n"
    "  }\n"
    "  static Action<object, float, float> Place(string name) {\n"
    "    DynamicMethod m = Method(name, null, new[] { typeof(object), typeof(float), typeof(float) }); ILGenerator il = m.GetILGenerator();\n"
    "    il.Emit(OpCodes.Ldarg_0); il.Emit(OpCodes.Castclass, s_Group); il.Emit(OpCodes.Ldarg_1); il.Emit(OpCodes.Ldarg_2);\n"
    "    il.Emit(OpCodes.Callvirt, s_Group.GetMethod(name)); il.Emit(OpCodes.Ret);\n"
    "    return (Action<object, float, float>)m.CreateDelegate(typeof(Action<object, float, float>));\n"
    "  }\n"
    "  static float Walk(object e) {\n"
    "    IList children = s_Entries(e);\n"
    "    if (children == null) return s_Width(e);\n"
    "    float sum = 0; for (int i = 0; i < children.Count; i++) sum += Walk(children[i]); return sum;\n"
    "  }\n"
    "  void OnGUI() {\n"
    "    Init();\n"
    "    EventType type = Event.current.type;\n"
    "    if (type == EventType.Layout) s_FrameStart = GC.GetAllocatedBytesForCurrentThread();\n"
    "    for (int g = 0; g < 40; g++) {\n"
    "      s_Begin(s_Style, null, s_GroupType);\n"
    "      for (int i = 0; i < 10; i++) GUILayoutUtility.GetRect(20 + i, 40 + i, 10, 10);\n"
    "    }\n"
    "    for (int g = 0; g < 40; g++) s_End();\n"
    "    if (type != EventType.Repaint) return;\n"
    "    frameBytes = GC.GetAllocatedBytesForCurrentThread() - s_FrameStart;\n"
    "    if (rounds == 0) return;\n"
    "    object root = s_TopLevel();\n"
    "    Stopwatch clock = Stopwatch.StartNew();\n"
    "    long before = GC.GetAllocatedBytesForCurrentThread();\n"
    "    for (int r = 0; r < rounds; r++) { s_CalcWidth(root); s_SetHorizontal(root, 0, 2000); s_CalcHeight(root); s_SetVertical(root, 0, 2000); }\n"
    "    passBytes = (GC.GetAllocatedBytesForCurrentThread() - before) / rounds;\n"
    "    passes = clock.Elapsed.TotalSeconds;\n"
    "    clock = Stopwatch.StartNew(); float sum = 0;\n"
    "    for (int r = 0; r < rounds; r++) sum += Walk(root);\n"
    "    walks = clock.Elapsed.TotalSeconds; checksum = sum;\n"
    "  }\n"
    "}\n";

namespace
{
// Finds a static field together with the vtable that the runtime's static accessors ask for. The
// vtable is taken for the current domain, since each domain has its own copy of a class's statics.
MonoClassField* Field(MonoClass* klass, const char* name, MonoVTable** vtable)
{
    *vtable = mono_class_vtable(mono_domain_get(), klass);
    return mono_class_get_field_from_name(klass, name);
}

// Copies a static out of the script class. T has to have the size and layout of the managed field,
// because the runtime writes the field's raw bytes into it: double for passes and walks, int64_t
// for the long byte counts.
template <typename T>
T GetStatic(MonoClass* klass, const char* name)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* field = Field(klass, name, &vtable);
    T value = T();
    mono_field_static_get_value(vtable, field, &value);
    return value;
}

// Switches the script's measuring block on or off. With rounds at 0, OnGUI returns after updating
// frameBytes; any other value makes each repaint time that many rounds until it is set back.
void SetRounds(MonoClass* klass, int32_t rounds)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* field = Field(klass, "rounds", &vtable);
    // Takes the address of the value, as the field is a value type; int32_t matches the script's
    // int.
    mono_field_static_set_value(vtable, field, &rounds);
}
}

// Steers the script through the rounds field and reads its results from statics once the repaints
// have returned. Each OnGUI opens 40 groups one inside the other, puts 10 entries in each and then
// closes them all, so the tree is 40 groups deep with 40 * 10 = 400 leaves. The walk recurses
// through that depth, adding the width of whatever is not a group.
int main(int argc, char** argv)
{
    // Counts repetitions inside a single OnGUI call, not frames: all of them run on the tree of
    // one repaint.
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    MonoClass* klass = LoadGUIBench("guilayout", kSource, "Layouts");
    if (klass == nullptr)
        return 1;
    // One Repaint call brings the script both a layout and a repaint event. The first stores the
    // thread's allocation count and the second subtracts it, so frameBytes spans the two.
    GUIManager& gui = GetGUIManager();
    // Warm-up frames, then one frame that times the passes and the walk.
    for (int f = 0; f < 20; f++)
        gui.Repaint();
    // Set only after the warm-up, because a non-zero value would make every warm-up repaint run
    // the measuring block too. The delegates the block calls already exist by then, as Init builds
    // them in the first OnGUI.
    SetRounds(klass, rounds);
    gui.Repaint();
    // Back to 0 for one more repaint, which refreshes frameBytes from an ordinary frame. The
    // passes, walks and passBytes of the frame before survive it, since OnGUI returns before it
    // reaches them.
    SetRounds(klass, 0);
    gui.Repaint();

    // Both times are seconds for all rounds together, taken by the script's own stopwatch, so
    // neither includes the repaint around them or the switch from native to managed code.
    const double passes = GetStatic<double>(klass, "passes");
    const double walks = GetStatic<double>(klass, "walks");
    // Total seconds become microseconds per round: 0.01 s over 200 rounds prints as 50.00.
    printf("four layout passes, 400 entries in 40 groups %9.2f us\n", passes * 1e6 / rounds);
    printf("walk summing the same entries' widths       %9.2f us\n", walks * 1e6 / rounds);
    // A walk too short for the stopwatch would read 0, and the ratio then prints as 0.00 instead
    // of dividing by it.
    printf("ratio passes/walk                           %9.2f  (printed, no goal)\n", walks > 0 ? passes / walks : 0.0);
    // Already divided by the round count in the script, unlike the two times. The script takes its
    // count just before the first pass and again right after the last, so building the tree is not
    // part of it.
    const double passBytes = double(GetStatic<int64_t>(klass, "passBytes"));
    PrintBenchGoal("bytes allocated by the passes per frame", passBytes, passBytes, 1, AtMost(0.0), "%.0f");
    // The cast makes the argument fit %lld on platforms where int64_t is a long.
    printf("bytes allocated per steady frame            %9lld  (printed: the layout event builds the tree)\n",
        (long long)GetStatic<int64_t>(klass, "frameBytes"));
    // Comes after the last read of the script's statics and the last use of gui.
    CleanupGUIManager();
    return 0;
}
