// links: KestoShell
// In one run: a repaint of 200 GUI.Button calls against 200 GUIStyle.Draw calls by control ID
// on the same rectangles with the same style (one behaviour, the GUI manager's passes), and the
// managed bytes a steady pass of labels, boxes and buttons allocates.
// Goal: printed (no goal); the bytes per pass 0.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/IMGUI/GUIBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUILayoutUtilityBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUISettingsBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIStyleDrawBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIUtilityBindings.h"
#include "Runtime/iPhone/ScreenBindings.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIInstall.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"

// Compiles this C# behaviour into a temporary project, loads it through the scripting runtime and
// times repaints driven by the GUI manager. Native and managed code talk through two static
// fields: Repaints writes mode, which picks the branch OnGUI takes, and GetAllocated reads back
// the byte count OnGUI stores. OnGUI ignores events other than Repaint and overwrites that count
// on each pass, so only the latest pass can be read. In main the assembly must be built before the
// runtime loads it, and loaded before MakeScript can find the class.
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
// Binds a script object to a class of BenchScripts.dll by name. The class is looked up after the
// awake call, and null is returned when there is none, so callers need not check GetClass again.
MonoScript* MakeScript(const char* name)
{
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    script->SetNames(name, "", "BenchScripts.dll");
    script->AwakeAfterLoad(4);
    return script->GetClass() != nullptr ? script : nullptr;
}

// The game object is reset, awakened and activated before the behaviour joins it. The behaviour
// gets its script before its own awake call, so it already knows its class by then.
MonoBehaviour* AddBehaviour(MonoScript* script)
{
    Kesto::GameObject* gameObject = static_cast<Kesto::GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
    gameObject->Reset();
    gameObject->AwakeAfterLoad(4);
    gameObject->Activate();
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, 0, kMemBaseObject, kRegisterNow));
    behaviour->Reset();
    gameObject->AddComponentInternal(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(script));
    behaviour->AwakeAfterLoad(4);
    return behaviour;
}

// Mono copies as many bytes as the field's type holds from the given address, so the field must be
// a four-byte type such as a C# int.
void SetStatic(MonoClass* klass, const char* name, int32_t value)
{
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, name), &value);
}

int64_t GetAllocated(MonoClass* klass)
{
    // The C# field is a long, so the receiving variable has to be 64 bits wide.
    int64_t value = -1;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, "allocated"), &value);
    return value;
}

// Returns the seconds of the fastest of five rounds for all the frames together, not per frame;
// main does the division. The mode stays set afterwards.
double Repaints(MonoClass* klass, int mode, int frames)
{
    SetStatic(klass, "mode", mode);
    GUIManager& gui = GetGUIManager();
    // Ten untimed passes let first-use work, such as JIT compilation of OnGUI and its static
    // initialisers, happen before the clock starts.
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
    const int frames = argc > 1 ? atoi(argv[1]) : 200;
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    // The process ID keeps runs going on at the same time out of each other's folders.
    std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-guicontrols-" + std::to_string(getpid());
    std::string source = project + "/Controls.cs";
    // The steps are joined with && so a failed one stops the rest and gives a non-zero result. The
    // source travels in an environment variable and is written by printf '%s', so the quotes and
    // backslashes in the C# text need no shell escaping. The engine assembly is linked beside the
    // compiled one, so both sit in the project's Managed folder.
    std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + source + "'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed + "/KestoEngine.dll' '"
        + source + "'";
    // Must come before system, whose shell inherits the environment as it is at that moment.
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return 1;
    }

    // The GUI's and the screen's internal calls, as the player's start-up adds them.
    AddGUIBindingsRegistration();
    AddGUILayoutUtilityBindingsRegistration();
    AddGUIUtilityBindingsRegistration();
    AddGUISettingsBindingsRegistration();
    AddGUIStyleDrawBindingsRegistration();
    AddScreenBindingsRegistration();
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return 1;
    InstallScriptClassImplementations();
    InstallScriptComponentHooks();
    InstallIMGUI();
    InitializeMessageHandler();
    // Classes are registered, then initialised, and the message tables are built last; all of this
    // precedes the first CreateByClassID below.
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    // Points the application at the temporary project before the assemblies are reloaded, as
    // BenchScripts.dll exists only there.
    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    if (manager->ReloadAssembly(manager->GetAvailableAssemblies()) != MonoManager::kReloadSucceeded)
        return 1;
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, calls);
    InitGUIManager();

    MonoScript* script = MakeScript("Controls");
    if (script == nullptr || AddBehaviour(script) == nullptr)
        return 1;
    MonoClass* klass = script->GetClass();

    const double buttons = Repaints(klass, 0, frames);
    const double draws = Repaints(klass, 1, frames);
    // Run last and only for its allocation count: after 10 warm-up and 50 timed passes, the static
    // field holds the bytes of the final mode 2 pass, which draws 200 labels, 200 boxes and 200
    // buttons.
    Repaints(klass, 2, 10);
    // For example, 0.02 s over 200 frames prints as 100.0 us.
    printf("repaint of 200 GUI.Button        %9.1f us\n", buttons * 1e6 / frames);
    printf("repaint of 200 GUIStyle.Draw     %9.1f us\n", draws * 1e6 / frames);
    printf("ratio buttons/draws              %9.2f  (printed, no goal)\n", buttons / draws);
    printf("bytes allocated per steady pass  %9lld  (goal 0)\n", (long long)GetAllocated(klass));
    CleanupGUIManager();
    system(("rm -rf '" + project + "'").c_str());
    return 0;
}
