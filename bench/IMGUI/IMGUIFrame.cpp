// One immediate-mode GUI frame (the layout step and a mouse press through the event pass, then
// the layout step and the repaint) of 50 behaviours drawing 20 native buttons each, against 50
// plain calls of an empty OnGUI, in the same run.
// Goal: printed (no goal).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/ExportGenerated/IMGUI/GUIBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUILayoutUtilityBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUISettingsBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIStyleDrawBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIUtilityBindings.h"
#include "Runtime/iPhone/ScreenBindings.h"
#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIInstall.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "bench/BenchSmoke.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"

// Brings up enough of the engine to run script behaviours and times whole GUI frames on them. main
// compiles this source into a temporary project, starts the scripting runtime, registers the
// classes, loads the assemblies and only then creates scripts and behaviours, each step relying on
// those before it. A timed frame goes through the GUI manager into every OnGUI and back into the
// native Button. The baseline calls DoGUI on each behaviour directly, without the manager.
static const char kSource[] =
    "using System.Runtime.CompilerServices;\n"
    "using KestoEngine;\n"
    "public class Buttons : MonoBehaviour {\n"
    "  [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool Button(int index);\n"
    "  void OnGUI() { for (int i = 0; i < 20; i++) Button(i); }\n"
    "}\n"
    "public class Empty : MonoBehaviour {\n"
    "  void OnGUI() { }\n"
    "}\n";

// Called from the script for each button. Rows are 22 apart and 20 high, so index 3 starts at y =
// 10 + 66 = 76 with a gap of 2 below it. The index restarts in every OnGUI, so all behaviours draw
// on the same 20 rectangles.
static MonoBoolean Button(int index)
{
    // Built on the first call, when the engine is already up, and shared by all buttons after
    // that, so the timed frames construct no style.
    static GUIStyle s_Style;
    return DoButton(GetGUIState(), Rectf(10.0f, 10.0f + 22.0f * float(index), 100.0f, 20.0f), GetSharedGUIContent(), s_Style);
}

// Makes a script object for a class in the compiled assembly and returns null if the class was not
// found. The assemblies must have been loaded before.
static MonoScript* MakeScript(const char* name)
{
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    // The assembly name must equal both the file mcs writes and the entry in the manager's list.
    script->SetNames(name, "", "BenchScripts.dll");
    script->AwakeAfterLoad(4);
    return script->GetClass() != nullptr ? script : nullptr;
}

// Creates an active game object with one behaviour on it. The object is awake and active before
// the component is added, and the behaviour has its script before its own AwakeAfterLoad, so it
// wakes up knowing its class.
static MonoBehaviour* AddBehaviour(MonoScript* script)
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

int main(int argc, char** argv)
{
    const int behaviours = 50;
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    const std::string managed = ManagedFolder();
    // The process ID in the path keeps runs at the same time out of each other's folder.
    const char* temporary = getenv("TMPDIR");
    std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-imgui-" + std::to_string(getpid());
    std::string source = project + "/Buttons.cs";
    // The steps are chained with &&, so the first failure makes the whole command fail. The source
    // travels in an environment variable, where its quotes and brackets mean nothing to the shell,
    // and printf '%s' writes it unchanged.
    std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + source + "'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && mcs -nologo -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed + "/KestoEngine.dll' '" + source + "'";
    // Has to precede system, whose shell inherits the environment as it is at that moment.
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return 1;
    }

    // The GUI's own calls, which every pass makes on the managed side, as the player adds them.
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
    // Registered directly, as the runtime is running by now, and before any OnGUI can call it.
    RegisterInternalCall("Buttons::Button", (const void*)&Button);
    InstallScriptClassImplementations();
    InstallScriptComponentHooks();
    InstallIMGUI();
    InitializeMessageHandler();
    RegisterAllClasses();
    // The classes are registered and initialised before the first CreateByClassID below, which
    // makes objects by class number.
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    // Points the engine at the folder whose Managed directory holds the link to KestoEngine.dll
    // and the new BenchScripts.dll.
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

    // Follows the reload, since MakeScript gives null for a class that is not loaded.
    MonoScript* buttons = MakeScript("Buttons");
    MonoScript* empty = MakeScript("Empty");
    if (buttons == nullptr || empty == nullptr)
        return 1;
    dynamic_array<MonoBehaviour*> drawing, plain;
    // Only the drawing behaviours exist while the GUI frames are timed; one round of OnGUI over
    // them is 50 * 20 = 1000 native button calls.
    for (int i = 0; i < behaviours; i++)
        drawing.push_back(AddBehaviour(buttons));

    GUIManager& gui = GetGUIManager();
    InputEvent press;
    press.type = 0;
    // Lies inside the button with index 0, which spans x 10 to 110 and y 10 to 30, so the press
    // hits a control.
    press.mousePosition = Vector2f(50.0f, 15.0f);
    auto frame = [&]() {
        gui.QueueEvent(press);
        gui.DispatchQueuedEvents();
        gui.Repaint();
    };
    // An untimed frame, which gets the script's OnGUI compiled and the shared style built.
    frame();

    double guiFrame = 1e9;
    for (int round = 0; round < 5; round++)
    {
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        guiFrame = std::min(guiFrame, Seconds(start));
    }

    // The baseline: the button behaviours leave the GUI, 50 empty OnGUI calls a frame.
    for (MonoBehaviour* behaviour : drawing)
        behaviour->SetEnabled(false);
    // Added only now, so that the manager had no empty behaviours to visit in the frames timed
    // above.
    for (int i = 0; i < behaviours; i++)
        plain.push_back(AddBehaviour(empty));
    // One untimed call each, for the same reason as the first GUI frame.
    for (MonoBehaviour* behaviour : plain)
        behaviour->DoGUI(1, 0);
    double emptyCalls = 1e9;
    for (int round = 0; round < 5; round++)
    {
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            for (MonoBehaviour* behaviour : plain)
                behaviour->DoGUI(1, 0);
        emptyCalls = std::min(emptyCalls, Seconds(start));
    }
    printf("GUI frame, 50 x 20 buttons   %9.1f us per frame\n", guiFrame * 1e6 / frames);
    printf("50 empty OnGUI calls         %9.1f us per frame\n", emptyCalls * 1e6 / frames);
    printf("ratio frame/empty calls      %9.2f  (printed, no goal)\n", guiFrame / emptyCalls);
    CleanupGUIManager();
    // KestoEngine.dll in this folder is only a link, so the engine's own assembly stays in place.
    system(("rm -rf '" + project + "'").c_str());
    return 0;
}
