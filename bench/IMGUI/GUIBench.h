#pragma once

// Set-up of the immediate-mode GUI benchmarks: the GUI's and the screen's internal calls, the
// benchmark's source loaded, the GUI manager made and one behaviour of the benchmark class on a
// game object of its own.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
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

// The GUI's default font of the benchmarks. The player takes "Arial.ttf" from its data's built-in
// resources and the benchmarks have none: a font of 128 characters, letters 10 pixels wide on a
// line of 12, so that text is measured, laid out and made into meshes as in the player.
inline Font* MakeGUIBenchFont()
{
    Font* font = static_cast<Font*>(Object::CreateByClassID(Font::GetClassIDStatic(), 0, kMemFont, kRegisterNow));
    font->Reset();
    font->m_LineSpacing = 12.0f;
    for (int c = 0; c < 128; ++c)
    {
        CharacterInfo info;
        info.index = uint32_t(c);
        const bool printed = c > ' ' && c < 127;
        info.width = c == ' ' ? 4.0f : printed ? 10.0f : 0.0f;
        if (printed)
        {
            info.vert = Rectf(0, 0, 10, -10);
            info.uv = Rectf(float(c) / 128.0f, 0, 1.0f / 128.0f, 1);
        }
        font->m_CharacterRects.push_back(info);
    }
    font->AwakeAfterLoad(0);
    return font;
}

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
    InstallFontClassImplementation();
    if (LoadEngineBenchClass(tag, source, className, againstFirstpass, againstGame) == nullptr)
        return nullptr;
    InstallIMGUI();
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, calls);
    InitGUIManager();
    GUIStyle::SetDefaultFont(MakeGUIBenchFont());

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
