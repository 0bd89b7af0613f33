/*
 * Connects the managed style's drawing and measuring calls to the native style. A typical call
 * turns the raw pointer into a style, converts the managed content into the shared native content,
 * and passes both on with the GUI state fetched for that call. A null style raises a managed
 * exception and the native work is skipped: calls that return a number then give 0, and those that
 * write through a pointer leave the target untouched. The table at the end ties each function to
 * its managed name and is queued once for the start-up.
 */
#include "Runtime/ExportGenerated/IMGUI/GUIStyleDrawBindings.h"

#include "Runtime/ExportGenerated/IMGUI/GUIScriptingContent.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoInternalCalls.h"

namespace
{
// Fetched for each call and not kept, so a call works on the state that is current at that moment.
GUIState& State()
{
    return GetGUIState();
}

void GUIStyle_Internal_Draw(MonoObject* content, const ScriptingDrawArguments* arguments)
{
    // The style is tested before the content is converted, so a null style leaves the shared
    // content as it was. Comparing with 0 makes any non-zero flag true: 2 counts as set, just like
    // 1.
    if (GUIStyle* style = GUIStyleFromScriptingPointer(arguments->target))
        style->Draw(State(), arguments->position, GUIContentFromScripting(content), arguments->isHover != 0, arguments->isActive != 0,
            arguments->on != 0, arguments->hasKeyboardFocus != 0);
}

void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* target, const Rectf* position, MonoObject* content, int controlID, ScriptingBool on)
{
    // Passing a control ID and one flag picks the other Draw overload, in which the caller does
    // not supply the hover, active and focus flags.
    if (GUIStyle* style = GUIStyleFromScriptingPointer(target))
        style->Draw(State(), *position, GUIContentFromScripting(content), controlID, ScriptingBoolToBool(on));
}

// The cursor blink restarts with every press, release and key press.
float GUIStyle_Internal_GetCursorFlashOffset()
{
    GUIManager* manager = GetGUIManagerIfExists();
    // Without a GUI manager there is no input time to report, so the offset is 0.
    return manager != nullptr ? manager->GetLastInputEventTime() : 0.0f;
}

void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(void* target, const Rectf* position, MonoObject* content, int index, const ColorRGBA* cursorColor)
{
    // The index is passed on as the script gave it, with no range check here.
    if (GUIStyle* style = GUIStyleFromScriptingPointer(target))
        style->DrawCursor(State(), *position, GUIContentFromScripting(content), index, *cursorColor);
}

void GUIStyle_Internal_DrawWithTextSelection(MonoObject* content, const ScriptingDrawWithTextSelectionArguments* arguments)
{
    // The test comes first because everything below would be wasted work for a null style, and the
    // last line dereferences it.
    GUIStyle* style = GUIStyleFromScriptingPointer(arguments->target);
    if (style == nullptr)
        return;
    // The managed record is copied field by field, since the native selection is a separate type
    // with real booleans where the record has 32-bit integers. A new field has to be added to the
    // record, to its managed counterpart and to this copy.
    GUIStyle::TextSelection selection;
    // Both ends are passed on in the order given; they are neither sorted nor clamped here.
    selection.first = arguments->firstPos;
    selection.last = arguments->lastPos;
    selection.cursorColor = arguments->cursorColor;
    selection.selectionColor = arguments->selectionColor;
    selection.isHover = arguments->isHover != 0;
    selection.isActive = arguments->isActive != 0;
    selection.on = arguments->on != 0;
    selection.hasKeyboardFocus = arguments->hasKeyboardFocus != 0;
    selection.drawAsComposition = arguments->drawSelectionAsComposition != 0;
    // Conversion of the content is left to the draw call itself, so nothing in this function can
    // overwrite the shared content before it is used.
    style->DrawWithTextSelection(State(), arguments->position, GUIContentFromScripting(content), selection);
}

void GUIStyle_SetDefaultFont(MonoObject* font)
{
    // This sets a font for the style class as a whole, so it takes no style pointer and needs no
    // null test for one.
    GUIStyle::SetDefaultFont(ScriptingObjectToObject<Font>(font));
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* target, const Rectf* position, MonoObject* content, int index, Vector2f* pixel)
{
    // The result goes to the caller's memory; after a null style that memory keeps its earlier
    // value.
    if (GUIStyle* style = GUIStyleFromScriptingPointer(target))
        *pixel = style->GetCursorPixelPosition(State(), *position, GUIContentFromScripting(content), index);
}

int GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(void* target, const Rectf* position, MonoObject* content, const Vector2f* pixel)
{
    GUIStyle* style = GUIStyleFromScriptingPointer(target);
    // Index 0 after a null style is only a filler, as the exception has already been raised.
    return style != nullptr ? style->GetCursorStringIndex(State(), *position, GUIContentFromScripting(content), *pixel) : 0;
}

int GUIStyle_Internal_GetNumCharactersThatFitWithinWidth(void* target, MonoString* text, float width)
{
    GUIStyle* style = GUIStyleFromScriptingPointer(target);
    if (style == nullptr)
        return 0;
    // This call measures a bare string, not a content, so it makes its own copy of the units and
    // leaves the shared content alone. A null string is measured as an empty one.
    UTF16String units;
    ScriptingStringToUTF16(text, units);
    return style->GetNumCharactersThatFitWithinWidth(units, width);
}

void GUIStyle_Internal_CalcSize(void* target, MonoObject* content, Vector2f* size)
{
    // Unlike the height below, the size is worked out without a given width.
    if (GUIStyle* style = GUIStyleFromScriptingPointer(target))
        *size = style->CalcSize(State(), GUIContentFromScripting(content));
}

float GUIStyle_Internal_CalcHeight(void* target, MonoObject* content, float width)
{
    GUIStyle* style = GUIStyleFromScriptingPointer(target);
    return style != nullptr ? style->CalcHeight(State(), GUIContentFromScripting(content), width) : 0.0f;
}

void GUIStyle_Internal_CalcMinMaxWidth(void* target, MonoObject* content, float* minWidth, float* maxWidth)
{
    // The native style writes both widths itself through the caller's pointers, which are handed
    // on unchecked.
    if (GUIStyle* style = GUIStyleFromScriptingPointer(target))
        style->CalcMinMaxWidth(State(), GUIContentFromScripting(content), minWidth, maxWidth);
}

float GUIStyle_Internal_GetLineHeight(void* target)
{
    GUIStyle* style = GUIStyleFromScriptingPointer(target);
    // Needs neither the GUI state nor a content, as the height is a property of the style alone.
    return style != nullptr ? style->GetLineHeight() : 0.0f;
}

bool RegisterGUIStyleDrawBindings()
{
    // Each function is cast to an untyped pointer, so the compiler cannot notice a signature that
    // differs from the managed declaration. Names with INTERNAL_CALL take their rectangles,
    // colours and points by address, and the parameters here must follow that.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GUIStyle::Internal_Draw", (const void*)&GUIStyle_Internal_Draw },
        { "KestoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", (const void*)&GUIStyle_INTERNAL_CALL_Internal_Draw2 },
        { "KestoEngine.GUIStyle::Internal_GetCursorFlashOffset", (const void*)&GUIStyle_Internal_GetCursorFlashOffset },
        { "KestoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor", (const void*)&GUIStyle_INTERNAL_CALL_Internal_DrawCursor },
        { "KestoEngine.GUIStyle::Internal_DrawWithTextSelection", (const void*)&GUIStyle_Internal_DrawWithTextSelection },
        { "KestoEngine.GUIStyle::SetDefaultFont", (const void*)&GUIStyle_SetDefaultFont },
        { "KestoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition", (const void*)&GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition },
        { "KestoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex", (const void*)&GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex },
        { "KestoEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth", (const void*)&GUIStyle_Internal_GetNumCharactersThatFitWithinWidth },
        { "KestoEngine.GUIStyle::Internal_CalcSize", (const void*)&GUIStyle_Internal_CalcSize },
        { "KestoEngine.GUIStyle::Internal_CalcHeight", (const void*)&GUIStyle_Internal_CalcHeight },
        { "KestoEngine.GUIStyle::Internal_CalcMinMaxWidth", (const void*)&GUIStyle_Internal_CalcMinMaxWidth },
        { "KestoEngine.GUIStyle::Internal_GetLineHeight", (const void*)&GUIStyle_Internal_GetLineHeight },
    };
    // The count comes from the array's size, so a new row needs no other change.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddGUIStyleDrawBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        // Set on the first call, so later calls do not queue the same table again.
        s_Added = true;
        AddInternalCallRegistration(RegisterGUIStyleDrawBindings);
    }
}
