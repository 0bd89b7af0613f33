/*
 * Gives scripts access to the GUI state: control IDs, the hot and keyboard controls, mouse and
 * window flags, and the clip stack with its matrix. Most functions forward to the state or to the
 * clip state inside it, fetched anew by each call, so they act on whatever is current. Skins and
 * the copy buffer are kept here instead, in function-level statics that outlive any single GUI
 * pass. The GUI and input managers may be absent; a setter then does nothing and a getter gives
 * false.
 */
#include "Runtime/ExportGenerated/IMGUI/GUIUtilityBindings.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// Together with the class ID below this is the key for the resource lookup, so it must equal the
// name the skin was registered under.
const char kGameSkinName[] = "GameSkin/GameSkin.guiskin";
// The count sizes the skin array and bounds the skin number, so the two cannot drift apart.
enum { kSkinCount = 3, kScriptBehaviourClassID = 114 };

GUIState& State()
{
    return GetGUIState();
}

// The clip stack is part of the GUI state, so it changes along with the state and must not be held
// across calls.
GUIClipState& Clip()
{
    return GetGUIState().m_ClipState;
}

// The skins by number; only the game skin (0) is ever filled. Made on first use.
PPtr<Object>* Skins()
{
    // The pointers are stored as instance IDs and resolved by Get on each use, so a skin that has
    // gone away reads as null and not as a dangling address.
    static PPtr<Object> s_Skins[kSkinCount];
    return s_Skins;
}

// The copy buffer of every text field in the process; the platform's pasteboard is not used.
EngineString& CopyBuffer()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static EngineString s_Buffer;
    return s_Buffer;
}

// The hint and focus values are passed through unchecked; the next function differs only in also
// giving the control's rectangle.
int GUIUtility_GetControlID(int hint, int focus) { return State().GetControlID(hint, focus); }
int GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int hint, int focus, const Rectf* rect)
{
    return State().GetControlID(hint, focus, *rect);
}
int GUIUtility_GetPermanentControlID() { return State().GetPermanentControlID(); }
// The hot control goes through the state's methods, whereas the keyboard control below is a plain
// field that is read and written directly.
int GUIUtility_Internal_GetHotControl() { return State().GetHotControl(); }
void GUIUtility_Internal_SetHotControl(int id) { State().SetHotControl(id); }
void GUIUtility_UpdateUndoName() {}
int GUIUtility_get_keyboardControl() { return State().m_KeyboardControl; }
void GUIUtility_set_keyboardControl(int id) { State().m_KeyboardControl = id; }

void GUIUtility_SetDidGUIWindowsEatLastEvent(ScriptingBool value)
{
    // Without a manager the value is dropped, not remembered for one created later.
    if (GUIManager* manager = GetGUIManagerIfExists())
        manager->SetDidGUIWindowsEatLastEvent(ScriptingBoolToBool(value));
}

// Reading makes a new managed string from the buffer, so scripts never hold a reference into it.
MonoString* GUIUtility_get_systemCopyBuffer() { return CreateScriptingStringFromStdString(CopyBuffer()); }
void GUIUtility_set_systemCopyBuffer(MonoString* value) { CopyBuffer() = ScriptingStringToStdString(value); }

// The type argument is not used: the game skin is the one built-in skin.
MonoObject* GUIUtility_Internal_LoadSkin(int skinNumber, MonoObject*)
{
    // The game skin is looked up before the number is checked, so any call, even one with a bad
    // number, can fill slot 0. Number 0 gives the game skin, 1 and 2 find empty slots and give
    // null, and 3 or -1 is out of range and also gives null.
    PPtr<Object>* skins = Skins();
    if (skins[0].Get() == nullptr)
    {
        Object* skin = GetDefaultResourceTable().GetResource(kScriptBehaviourClassID, kGameSkinName);
        // A missing resource stores ID 0, which resolves to null, so the next call searches again
        // and a skin registered later is still found.
        skins[0].SetInstanceID(skin != nullptr ? skin->GetInstanceID() : 0);
    }
    // This has to stay ahead of the array access below, which has no check of its own.
    if (skinNumber < 0 || skinNumber >= kSkinCount)
        return nullptr;
    Object* skin = skins[skinNumber].Get();
    // Scripts receive the managed object that belongs to the native skin, not the native pointer.
    return skin != nullptr ? ScriptingObjectOfObject(skin) : nullptr;
}

void GUIUtility_Internal_ExitGUI() {}
int GUIUtility_Internal_GetGUIDepth() { return State().m_OnGUIDepth; }
// The native flag is turned into an explicit 1 or 0 for the managed boolean.
MonoBoolean GUIUtility_get_mouseUsed() { return State().m_MouseUsed ? 1 : 0; }
void GUIUtility_set_mouseUsed(ScriptingBool value) { State().m_MouseUsed = ScriptingBoolToBool(value); }
MonoBoolean GUIUtility_get_hasModalWindow() { return State().HasModalWindow() ? 1 : 0; }

MonoBoolean GUIUtility_get_textFieldInput()
{
    InputManager* input = GetInputManagerPtr();
    // The null test guards the call after it; without an input manager the answer is 0.
    return input != nullptr && input->GetTextFieldInput() ? 1 : 0;
}

void GUIUtility_set_textFieldInput(ScriptingBool value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(ScriptingBoolToBool(value));
}

void GUIClip_INTERNAL_CALL_Push(const Rectf* screenRect, const Vector2f* scrollOffset, const Vector2f* renderOffset, ScriptingBool resetOffset)
{
    // The current event is handed over with the new clip, as it is for Pop, Reapply and SetMatrix;
    // the plain queries and conversions do without it. A script has to balance each push with a
    // pop.
    Clip().Push(State().GetEvent(), *screenRect, *scrollOffset, *renderOffset, ScriptingBoolToBool(resetOffset));
}

void GUIClip_Pop() { Clip().Pop(State().GetEvent()); }
// The top rectangle and the topmost rectangle further down are separate queries of the clip state
// and are not interchangeable.
Rectf GUIClip_GetTopRect() { return Clip().GetTopRect(); }
MonoBoolean GUIClip_get_enabled() { return Clip().GetEnabled() ? 1 : 0; }
// Converts in place: the argument is read in full before the result is written back to the same
// address. The three other Clip and Unclip functions work the same way, and the type of the
// argument picks the point or the rectangle overload.
void GUIClip_INTERNAL_CALL_Unclip_Vector2(Vector2f* point) { *point = Clip().Unclip(*point); }
Rectf GUIClip_get_topmostRect() { return Clip().GetTopmostRect(); }
void GUIClip_INTERNAL_CALL_Unclip_Rect(Rectf* rect) { *rect = Clip().Unclip(*rect); }
void GUIClip_INTERNAL_CALL_Clip_Vector2(Vector2f* point) { *point = Clip().Clip(*point); }
void GUIClip_INTERNAL_CALL_Internal_Clip_Rect(Rectf* rect) { *rect = Clip().Clip(*rect); }
void GUIClip_Reapply() { Clip().Reapply(State().GetEvent()); }
Matrix4x4f GUIClip_GetMatrix() { return Clip().GetMatrix(); }
// The matrix is read through the pointer, while its getter above returns one by value.
void GUIClip_INTERNAL_CALL_SetMatrix(const Matrix4x4f* matrix) { Clip().SetMatrix(State().GetEvent(), *matrix); }
Rectf GUIClip_get_visibleRect() { return Clip().GetVisibleRect(); }
// Writes to the caller's point and ignores what it held before, unlike the conversions, which use
// it as input.
void GUIClip_Internal_GetAbsoluteMousePosition(Vector2f* position) { *position = Clip().GetAbsoluteMousePosition(); }

bool RegisterGUIUtilityBindings()
{
    // Two managed classes share this table, and the part before the double colon decides which one
    // a row belongs to. A function without a row here cannot be reached from scripts, even though
    // it compiles.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GUIUtility::GetControlID", (const void*)&GUIUtility_GetControlID },
        { "KestoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2", (const void*)&GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2 },
        { "KestoEngine.GUIUtility::GetPermanentControlID", (const void*)&GUIUtility_GetPermanentControlID },
        { "KestoEngine.GUIUtility::Internal_GetHotControl", (const void*)&GUIUtility_Internal_GetHotControl },
        { "KestoEngine.GUIUtility::Internal_SetHotControl", (const void*)&GUIUtility_Internal_SetHotControl },
        { "KestoEngine.GUIUtility::UpdateUndoName", (const void*)&GUIUtility_UpdateUndoName },
        { "KestoEngine.GUIUtility::get_keyboardControl", (const void*)&GUIUtility_get_keyboardControl },
        { "KestoEngine.GUIUtility::set_keyboardControl", (const void*)&GUIUtility_set_keyboardControl },
        { "KestoEngine.GUIUtility::SetDidGUIWindowsEatLastEvent", (const void*)&GUIUtility_SetDidGUIWindowsEatLastEvent },
        { "KestoEngine.GUIUtility::get_systemCopyBuffer", (const void*)&GUIUtility_get_systemCopyBuffer },
        { "KestoEngine.GUIUtility::set_systemCopyBuffer", (const void*)&GUIUtility_set_systemCopyBuffer },
        { "KestoEngine.GUIUtility::Internal_LoadSkin", (const void*)&GUIUtility_Internal_LoadSkin },
        { "KestoEngine.GUIUtility::Internal_ExitGUI", (const void*)&GUIUtility_Internal_ExitGUI },
        { "KestoEngine.GUIUtility::Internal_GetGUIDepth", (const void*)&GUIUtility_Internal_GetGUIDepth },
        { "KestoEngine.GUIUtility::get_mouseUsed", (const void*)&GUIUtility_get_mouseUsed },
        { "KestoEngine.GUIUtility::set_mouseUsed", (const void*)&GUIUtility_set_mouseUsed },
        { "KestoEngine.GUIUtility::get_hasModalWindow", (const void*)&GUIUtility_get_hasModalWindow },
        { "KestoEngine.GUIUtility::get_textFieldInput", (const void*)&GUIUtility_get_textFieldInput },
        { "KestoEngine.GUIUtility::set_textFieldInput", (const void*)&GUIUtility_set_textFieldInput },
        { "KestoEngine.GUIClip::INTERNAL_CALL_Push", (const void*)&GUIClip_INTERNAL_CALL_Push },
        { "KestoEngine.GUIClip::Pop", (const void*)&GUIClip_Pop },
        { "KestoEngine.GUIClip::GetTopRect", (const void*)&GUIClip_GetTopRect },
        { "KestoEngine.GUIClip::get_enabled", (const void*)&GUIClip_get_enabled },
        { "KestoEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", (const void*)&GUIClip_INTERNAL_CALL_Unclip_Vector2 },
        { "KestoEngine.GUIClip::get_topmostRect", (const void*)&GUIClip_get_topmostRect },
        { "KestoEngine.GUIClip::INTERNAL_CALL_Unclip_Rect", (const void*)&GUIClip_INTERNAL_CALL_Unclip_Rect },
        { "KestoEngine.GUIClip::INTERNAL_CALL_Clip_Vector2", (const void*)&GUIClip_INTERNAL_CALL_Clip_Vector2 },
        { "KestoEngine.GUIClip::INTERNAL_CALL_Internal_Clip_Rect", (const void*)&GUIClip_INTERNAL_CALL_Internal_Clip_Rect },
        { "KestoEngine.GUIClip::Reapply", (const void*)&GUIClip_Reapply },
        { "KestoEngine.GUIClip::GetMatrix", (const void*)&GUIClip_GetMatrix },
        { "KestoEngine.GUIClip::INTERNAL_CALL_SetMatrix", (const void*)&GUIClip_INTERNAL_CALL_SetMatrix },
        { "KestoEngine.GUIClip::get_visibleRect", (const void*)&GUIClip_get_visibleRect },
        { "KestoEngine.GUIClip::Internal_GetAbsoluteMousePosition", (const void*)&GUIClip_Internal_GetAbsoluteMousePosition },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddGUIUtilityBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        // Marked before queueing, so further calls leave the start-up's list as it is.
        s_Added = true;
        AddInternalCallRegistration(RegisterGUIUtilityBindings);
    }
}
