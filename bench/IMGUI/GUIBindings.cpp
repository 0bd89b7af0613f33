// In one run: GUIStyle.fontSize set and read back through its bindings against a managed int
// field, and GUIUtility.GetControlID in passes of 100 controls (each pass begun natively, as the
// GUI manager does for every OnGUI) against a managed counter over the same passes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Runtime/ExportGenerated/IMGUI/GUIUtilityBindings.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/ObjectGUIState.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Times engine bindings called from script against managed code doing like work, with the loops
// inside the script so that one runtime invoke covers all n iterations. main registers the
// bindings, loads the script and passes pairs of method names to Compare, which has Run warm up
// and time each. Every loop returns a sum built from the values it read. NewPass is called by both
// ControlIDs and Counters, so its cost weighs on both sides of that pair.
static const char kSource[] =
    "using KestoEngine;\n"
    "using System.Runtime.CompilerServices;\n"
    "public class BenchHolder { public int fontSize; }\n"
    "public static class BenchGUI {\n"
    "  static GUIStyle s_Style = new GUIStyle(); static BenchHolder s_Holder = new BenchHolder(); static int s_Counter;\n"
    "  [MethodImpl(MethodImplOptions.InternalCall)] static extern void NewPass();\n"
    "  public static int StyleFontSizes(int n) { GUIStyle s = s_Style; int sum = 0; for (int i = 0; i < n; i++) { s.fontSize = i & 63; sum += s.fontSize; } return sum; }\n"
    "  public static int FieldFontSizes(int n) { BenchHolder h = s_Holder; int sum = 0; for (int i = 0; i < n; i++) { h.fontSize = i & 63; sum += h.fontSize; } return sum; }\n"
    "  public static int ControlIDs(int n) { int sum = 0; for (int i = 0; i < n; i++) { if (i % 100 == 0) NewPass(); sum += GUIUtility.GetControlID(1234, FocusType.Passive); } return sum; }\n"
    "  public static int Counters(int n) { int sum = 0; for (int i = 0; i < n; i++) { if (i % 100 == 0) { NewPass(); s_Counter = 0; } sum += ++s_Counter; } return sum; }\n"
    "}\n";

namespace
{
// Static because the GUI state is handed its address and the last pass is left open until the
// process ends.
ObjectGUIState s_Behaviour;

// The start of a behaviour's OnGUI: its control IDs are asked for again from the first.
void BenchGUI_NewPass()
{
    // A pass is closed only by the call that begins the next one, so a pass still open is ended
    // first; on the first call the depth is 0 and nothing is ended.
    GUIState& state = GetGUIState();
    if (state.m_OnGUIDepth > 0)
        state.EndOnGUI();
    state.BeginOnGUI(&s_Behaviour);
}

// Returns the seconds of one invoke of a static method. A managed exception is caught in the out
// parameter and reported by method name, and the time up to it is still returned.
double Run(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    return Seconds(start);
}

void Compare(MonoClass* klass, const char* binding, const char* baseline, int calls, const char* label)
{
    MonoMethod* bound = mono_class_get_method_from_name(klass, binding, 1);
    MonoMethod* managed = mono_class_get_method_from_name(klass, baseline, 1);
    if (bound == nullptr || managed == nullptr)
    {
        fprintf(stderr, "no %s or %s\n", binding, baseline);
        return;
    }
    // The first call of a managed method includes its compilation, so both methods run once
    // untimed; 1000 iterations also take the pass loops through 10 passes.
    int warm = 1000;
    void* warmArguments[] = { &warm };
    Run(bound, warmArguments);
    Run(managed, warmArguments);
    // The runtime wants a pointer to each value-type argument, hence the address of the int.
    void* arguments[] = { &calls };
    double through = 1e9, plain = 1e9;
    // The two sides alternate and each keeps its fastest round, so a slow spell of the machine
    // does not fall on one side alone.
    for (int round = 0; round < 3; round++)
    {
        through = std::min(through, Run(bound, arguments));
        plain = std::min(plain, Run(managed, arguments));
    }
    printf("%s %7.2f ns, the managed one %7.2f ns, ratio %8.2f\n", label, through * 1e9 / calls, plain * 1e9 / calls, through / plain);
    // Flushed here because main leaves through _Exit, which need not write out buffered output.
    fflush(stdout);
}
}

int main(int argc, char** argv)
{
    int calls = argc > 1 ? atoi(argv[1]) : BenchCount(2000000, 2000);
    AddGUIUtilityBindingsRegistration();
    // The name joins the script's class and its extern method; NewPass is looked up by it.
    AddInternalCallRegistration([] { return RegisterInternalCall("BenchGUI::NewPass", (const void*)&BenchGUI_NewPass); });
    MonoClass* klass = LoadEngineBenchClass("gui", kSource, "BenchGUI");
    if (klass == nullptr)
        return 1;
    Compare(klass, "StyleFontSizes", "FieldFontSizes", calls, "GUIStyle.fontSize set and get");
    Compare(klass, "ControlIDs", "Counters", calls, "GUIUtility.GetControlID (100 a pass)");
    // Ends the process without static destructors or exit handlers.
    _Exit(0);
}
