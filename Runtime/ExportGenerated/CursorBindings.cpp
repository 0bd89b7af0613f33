/*
 * Passes a script's cursor texture, hotspot and mode on to CursorState, which keeps the state;
 * nothing is stored here.
 */
#include "Runtime/ExportGenerated/CursorBindings.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/CursorState.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
// A null or destroyed texture restores the default cursor; a null hotspot counts as (0, 0).
void Cursor_INTERNAL_CALL_SetCursor(MonoObject* texture, const Vector2f* hotspot, int mode)
{
    Texture2D* image = ScriptingObjectToObject<Texture2D>(texture);
    // Copied into a local so that both coordinates can be read without a further null test.
    const Vector2f at = hotspot != nullptr ? *hotspot : Vector2f();
    CursorState::SetCursor(image, at.x, at.y, mode);
}
} // namespace

bool RegisterCursorBindings()
{
    return RegisterInternalCall("KestoEngine.Cursor::INTERNAL_CALL_SetCursor", (const void*)&Cursor_INTERNAL_CALL_SetCursor);
}
