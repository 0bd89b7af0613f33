#pragma once

// Set-up of the immediate-mode GUI benchmarks: the GUI's and the screen's internal calls, the
// benchmark's source loaded, the GUI manager made and one behaviour of the benchmark class on a
// game object of its own.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/IMGUI/GUIBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUILayoutUtilityBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUISettingsBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIStyleDrawBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIUtilityBindings.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIInstall.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/iPhone/ScreenBindings.h"
#include "bench/EngineBench.h"

// The benchmark class, or null with a message when a step failed. Internal calls added before
// the call are registered with the GUI's. The flags are those of LoadEngineBenchClass.
inline MonoClass* LoadGUIBench(const char* tag, const char* source, const char* className, bool againstFirstpass = false, bool againstGame = false)
{
    // As the player's start-up adds them.
    AddGUIBindingsRegistration();
    AddGUILayoutUtilityBindingsRegistration();
    AddGUIUtilityBindingsRegistration();
    AddGUISettingsBindingsRegistration();
    AddGUIStyleDrawBindingsRegistration();
    AddScreenBindingsRegistration();
    if (LoadEngineBenchClass(tag, source, className, againstFirstpass, againstGame) == nullptr)
        return nullptr;
    InstallIMGUI();
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, calls);
    InitGUIManager();

    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    script->SetNames(className, "", "BenchScripts.dll");
    script->AwakeAfterLoad(4);
    if (script->GetClass() == nullptr)
        return nullptr;
    Kesto::GameObject* gameObject = static_cast<Kesto::GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
    gameObject->Reset();
    gameObject->AwakeAfterLoad(4);
    gameObject->Activate();
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, 0, kMemBaseObject, kRegisterNow));
    behaviour->Reset();
    gameObject->AddComponentInternal(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(script));
    behaviour->AwakeAfterLoad(4);
    return script->GetClass();
}
