#include "Runtime/ExportGenerated/IMGUI/GUIBindings.h"

#include "Runtime/ExportGenerated/IMGUI/GUIScriptingContent.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"

namespace
{
GUIState& State()
{
    return GetGUIState();
}

void GUI_INTERNAL_get_color(ColorRGBA* value) { *value = State().m_Color; }
void GUI_INTERNAL_set_color(const ColorRGBA* value) { State().m_Color = *value; }
void GUI_INTERNAL_get_backgroundColor(ColorRGBA* value) { *value = State().m_BackgroundColor; }
void GUI_INTERNAL_set_backgroundColor(const ColorRGBA* value) { State().m_BackgroundColor = *value; }
void GUI_INTERNAL_get_contentColor(ColorRGBA* value) { *value = State().m_ContentColor; }
void GUI_INTERNAL_set_contentColor(const ColorRGBA* value) { State().m_ContentColor = *value; }
MonoBoolean GUI_get_changed() { return State().m_Changed ? 1 : 0; }
void GUI_set_changed(ScriptingBool value) { State().m_Changed = ScriptingBoolToBool(value); }
MonoBoolean GUI_get_enabled() { return State().m_Enabled ? 1 : 0; }
void GUI_set_enabled(ScriptingBool value) { State().m_Enabled = ScriptingBoolToBool(value); }

MonoString* GUI_Internal_GetTooltip() { return UTF16StringToScripting(State().GetTooltip()); }

void GUI_Internal_SetTooltip(MonoString* value)
{
    UTF16String text;
    ScriptingStringToUTF16(value, text);
    State().SetTooltip(text);
}

MonoString* GUI_Internal_GetMouseTooltip() { return UTF16StringToScripting(State().GetMouseTooltip()); }
int GUI_get_depth() { return State().m_Depth; }
void GUI_set_depth(int depth) { State().m_Depth = depth; }

void GUI_INTERNAL_CALL_DoLabel(const Rectf* position, MonoObject* content, void* style)
{
    GUIStyle* native = GUIStyleFromScriptingPointer(style);
    if (native != nullptr)
        DoLabel(State(), *position, GUIContentFromScripting(content), *native);
}

void GUI_InitializeGUIClipTexture() { InitializeGUIClipTexture(); }
MonoObject* GUI_get_blendMaterial() { return ScriptingObjectOfObject(GetGUIBlendMaterial()); }
MonoObject* GUI_get_blitMaterial() { return ScriptingObjectOfObject(GetGUIBlitMaterial()); }

MonoBoolean GUI_INTERNAL_CALL_DoButton(const Rectf* position, MonoObject* content, void* style)
{
    GUIStyle* native = GUIStyleFromScriptingPointer(style);
    return native != nullptr && DoButton(State(), *position, GUIContentFromScripting(content), *native) ? 1 : 0;
}

void GUI_SetNextControlName(MonoString* name) { State().SetNextControlName(ScriptingStringToStdString(name)); }
MonoString* GUI_GetNameOfFocusedControl() { return CreateScriptingStringFromStdString(State().GetNameOfFocusedControl()); }
void GUI_FocusControl(MonoString* name) { State().FocusKeyboardControl(ScriptingStringToStdString(name)); }

MonoBoolean GUI_INTERNAL_CALL_DoToggle(const Rectf* position, int id, ScriptingBool value, MonoObject* content, void* style)
{
    GUIStyle* native = GUIStyleFromScriptingPointer(style);
    if (native == nullptr)
        return 0;
    return DoToggle(State(), *position, id, ScriptingBoolToBool(value), GUIContentFromScripting(content), *native) ? 1 : 0;
}

MonoBoolean GUI_get_usePageScrollbars() { return 1; }
void GUI_InternalRepaintEditorWindow() {}

Rectf GUI_INTERNAL_CALL_DoModalWindow(int id, const Rectf* clientRect, MonoObject* function, MonoObject* title, MonoObject* style,
    MonoObject* skin)
{
    return DoWindow(State(), id, *clientRect, function, GUIContentFromScripting(title), style, skin, true, true);
}

Rectf GUI_INTERNAL_CALL_DoWindow(int id, const Rectf* clientRect, MonoObject* function, MonoObject* title, MonoObject* style,
    MonoObject* skin, ScriptingBool forceRect)
{
    return DoWindow(State(), id, *clientRect, function, GUIContentFromScripting(title), style, skin, ScriptingBoolToBool(forceRect), false);
}

void GUI_INTERNAL_CALL_DragWindow(const Rectf* position) { DragWindow(State(), *position); }

void GUI_BringWindowToFront(int id)
{
    if (GUIWindowSet* windows = State().m_Windows)
        windows->BringWindowToFront(id);
}

void GUI_BringWindowToBack(int id)
{
    if (GUIWindowSet* windows = State().m_Windows)
        windows->BringWindowToBack(id);
}

void GUI_FocusWindow(int id)
{
    if (GUIWindowSet* windows = State().m_Windows)
        windows->FocusWindow(id);
}

void GUI_UnfocusWindow() { GUI_FocusWindow(-1); }
void GUI_Internal_BeginWindows() { BeginWindows(State(), false, true); }
void GUI_Internal_EndWindows() { EndWindows(State(), true); }

bool RegisterGUIBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GUI::INTERNAL_get_color", (const void*)&GUI_INTERNAL_get_color },
        { "KestoEngine.GUI::INTERNAL_set_color", (const void*)&GUI_INTERNAL_set_color },
        { "KestoEngine.GUI::INTERNAL_get_backgroundColor", (const void*)&GUI_INTERNAL_get_backgroundColor },
        { "KestoEngine.GUI::INTERNAL_set_backgroundColor", (const void*)&GUI_INTERNAL_set_backgroundColor },
        { "KestoEngine.GUI::INTERNAL_get_contentColor", (const void*)&GUI_INTERNAL_get_contentColor },
        { "KestoEngine.GUI::INTERNAL_set_contentColor", (const void*)&GUI_INTERNAL_set_contentColor },
        { "KestoEngine.GUI::get_changed", (const void*)&GUI_get_changed },
        { "KestoEngine.GUI::set_changed", (const void*)&GUI_set_changed },
        { "KestoEngine.GUI::get_enabled", (const void*)&GUI_get_enabled },
        { "KestoEngine.GUI::set_enabled", (const void*)&GUI_set_enabled },
        { "KestoEngine.GUI::Internal_GetTooltip", (const void*)&GUI_Internal_GetTooltip },
        { "KestoEngine.GUI::Internal_SetTooltip", (const void*)&GUI_Internal_SetTooltip },
        { "KestoEngine.GUI::Internal_GetMouseTooltip", (const void*)&GUI_Internal_GetMouseTooltip },
        { "KestoEngine.GUI::get_depth", (const void*)&GUI_get_depth },
        { "KestoEngine.GUI::set_depth", (const void*)&GUI_set_depth },
        { "KestoEngine.GUI::INTERNAL_CALL_DoLabel", (const void*)&GUI_INTERNAL_CALL_DoLabel },
        { "KestoEngine.GUI::InitializeGUIClipTexture", (const void*)&GUI_InitializeGUIClipTexture },
        { "KestoEngine.GUI::get_blendMaterial", (const void*)&GUI_get_blendMaterial },
        { "KestoEngine.GUI::get_blitMaterial", (const void*)&GUI_get_blitMaterial },
        { "KestoEngine.GUI::INTERNAL_CALL_DoButton", (const void*)&GUI_INTERNAL_CALL_DoButton },
        { "KestoEngine.GUI::SetNextControlName", (const void*)&GUI_SetNextControlName },
        { "KestoEngine.GUI::GetNameOfFocusedControl", (const void*)&GUI_GetNameOfFocusedControl },
        { "KestoEngine.GUI::FocusControl", (const void*)&GUI_FocusControl },
        { "KestoEngine.GUI::INTERNAL_CALL_DoToggle", (const void*)&GUI_INTERNAL_CALL_DoToggle },
        { "KestoEngine.GUI::get_usePageScrollbars", (const void*)&GUI_get_usePageScrollbars },
        { "KestoEngine.GUI::InternalRepaintEditorWindow", (const void*)&GUI_InternalRepaintEditorWindow },
        { "KestoEngine.GUI::INTERNAL_CALL_DoModalWindow", (const void*)&GUI_INTERNAL_CALL_DoModalWindow },
        { "KestoEngine.GUI::INTERNAL_CALL_DoWindow", (const void*)&GUI_INTERNAL_CALL_DoWindow },
        { "KestoEngine.GUI::INTERNAL_CALL_DragWindow", (const void*)&GUI_INTERNAL_CALL_DragWindow },
        { "KestoEngine.GUI::BringWindowToFront", (const void*)&GUI_BringWindowToFront },
        { "KestoEngine.GUI::BringWindowToBack", (const void*)&GUI_BringWindowToBack },
        { "KestoEngine.GUI::FocusWindow", (const void*)&GUI_FocusWindow },
        { "KestoEngine.GUI::UnfocusWindow", (const void*)&GUI_UnfocusWindow },
        { "KestoEngine.GUI::Internal_BeginWindows", (const void*)&GUI_Internal_BeginWindows },
        { "KestoEngine.GUI::Internal_EndWindows", (const void*)&GUI_Internal_EndWindows },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddGUIBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterGUIBindings);
    }
}
