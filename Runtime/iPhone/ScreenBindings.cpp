/*
 * Gives managed code its Screen properties by forwarding each call to the engine's current screen
 * manager. Each binding fetches that manager anew, so one that is swapped or destroyed between
 * calls is noticed at once; without a manager, getters answer a fixed fallback and setters do
 * nothing. AddScreenBindingsRegistration queues RegisterScreenBindings, which later hands the
 * runtime the table pairing managed names with these functions. Nothing here keeps screen state.
 */
#include "Runtime/iPhone/ScreenBindings.h"

#include <type_traits>
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

// Resolution is returned by value to managed code and its array is handed over with
// sizeof(Resolution) as element size, so its bytes must match the managed struct. A field added on
// one side only would shift what scripts read.
static_assert(sizeof(Resolution) == 12 && std::is_trivially_copyable<Resolution>::value, "Resolution crosses as 12 bytes");

namespace
{
// The autorotation bits of the mask, in the order of the four permissions.
enum { kPortraitBit = 1, kPortraitUpsideDownBit = 2, kLandscapeLeftBit = 4, kLandscapeRightBit = 8 };

// Hands the manager's list to CreateValueArray as raw elements, 12 bytes each. Without a manager
// the list is built empty, so the array is requested with length 0.
MonoArray* Screen_get_resolutions()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    dynamic_array<Resolution> resolutions = screen != nullptr ? screen->GetResolutions() : dynamic_array<Resolution>(kMemTempAlloc);
    return CreateValueArray(EngineValueClass(GetCommonScriptingClasses().resolution, "Resolution"), resolutions.data(), resolutions.size(), sizeof(Resolution));
}

// Returns the struct by value; without a manager scripts receive a default-constructed Resolution.
Resolution Screen_get_currentResolution()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetCurrentResolution() : Resolution();
}

// Forwards a request, not an immediate change: the size stays as it was until the manager's Update
// applies it, so a script that reads the width straight after this still sees the old one.
void Screen_SetResolution(int width, int height, ScriptingBool fullscreen, int preferredRefreshRate)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestResolution(width, height, ScriptingBoolToBool(fullscreen), preferredRefreshRate);
}

// Without a manager the cursor counts as shown, the opposite fallback to the lock and full-screen
// getters, which answer 0.
MonoBoolean Screen_get_showCursor()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // The || binds tighter than the ?:, so the whole condition picks 1 or 0, and the null test on
    // the left keeps GetShowCursor from being called without a manager.
    return screen == nullptr || screen->GetShowCursor() ? 1 : 0;
}

void Screen_set_showCursor(ScriptingBool value)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetShowCursor(ScriptingBoolToBool(value));
}

// Answers 1 only when a manager exists and reports a lock.
MonoBoolean Screen_get_lockCursor()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->GetLockCursor() ? 1 : 0;
}

void Screen_set_lockCursor(ScriptingBool value)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetLockCursor(ScriptingBoolToBool(value));
}

// Width and height come from the manager's current size, so they swap when the orientation turns.
// Both are 0 without a manager, which a script dividing by them has to expect.
int Screen_get_width()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int Screen_get_height()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

// 0 stands for an unknown density here, the answer when no manager is installed.
float Screen_get_dpi()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}

MonoBoolean Screen_get_fullScreen()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->IsFullscreen() ? 1 : 0;
}

// Recorded only when it differs; applied at the frame's pending-change step.
void Screen_set_fullScreen(ScriptingBool value)
{
    // The value is compared with the state in force now. With full screen on, setting true makes
    // no request, while setting false makes one.
    ScreenManager* screen = GetScreenManagerPtr();
    const bool fullscreen = ScriptingBoolToBool(value);
    if (screen != nullptr && screen->IsFullscreen() != fullscreen)
        screen->RequestSetFullscreen(fullscreen);
}

// The bit is a template argument, so each permission gets a function of its own whose address fits
// the table and whose signature has no extra parameter. Screen_GetAutorotate<4>, for example, asks
// the manager about bit 4 alone.
template<int bit>
MonoBoolean Screen_GetAutorotate()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->GetAutorotate(bit) ? 1 : 0;
}

// Changes the one permission named by the bit and leaves the merging with the other three to the
// manager. On the device's manager a change also raises the flag that the shell looks at on its
// next tick.
template<int bit>
void Screen_SetAutorotate(ScriptingBool value)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetAutorotateOrientation(bit, ScriptingBoolToBool(value));
}

// The number is passed on undecoded; 0 is the fallback without a manager.
int Screen_get_orientation()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetScreenOrientation() : 0;
}

// Stored as it is; the shell's orientation check applies it on its next tick.
void Screen_set_orientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetRequestedOrientation(orientation);
}

// The fallback -1 equals what the device's manager answers while the screen may not darken.
int Screen_get_sleepTimeout()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetScreenTimeout() : -1;
}

// No range check happens here; the device's manager tells apart only -1 and everything else.
void Screen_set_sleepTimeout(int timeout)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetScreenTimeout(timeout);
}
} // namespace

bool RegisterScreenBindings()
{
    // Each row casts its function to const void*, which discards the signature. The compiler
    // therefore can't notice a mismatch with the managed declaration, so parameters, their order
    // and the return type have to be kept in step by hand. Static storage keeps the table valid
    // after the function returns.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Screen::get_resolutions", (const void*)&Screen_get_resolutions },
        { "KestoEngine.Screen::get_currentResolution", (const void*)&Screen_get_currentResolution },
        { "KestoEngine.Screen::SetResolution", (const void*)&Screen_SetResolution },
        { "KestoEngine.Screen::get_showCursor", (const void*)&Screen_get_showCursor },
        { "KestoEngine.Screen::set_showCursor", (const void*)&Screen_set_showCursor },
        { "KestoEngine.Screen::get_lockCursor", (const void*)&Screen_get_lockCursor },
        { "KestoEngine.Screen::set_lockCursor", (const void*)&Screen_set_lockCursor },
        { "KestoEngine.Screen::get_width", (const void*)&Screen_get_width },
        { "KestoEngine.Screen::get_height", (const void*)&Screen_get_height },
        { "KestoEngine.Screen::get_dpi", (const void*)&Screen_get_dpi },
        { "KestoEngine.Screen::get_fullScreen", (const void*)&Screen_get_fullScreen },
        { "KestoEngine.Screen::set_fullScreen", (const void*)&Screen_set_fullScreen },
        { "KestoEngine.Screen::get_autorotateToPortrait", (const void*)&Screen_GetAutorotate<kPortraitBit> },
        { "KestoEngine.Screen::set_autorotateToPortrait", (const void*)&Screen_SetAutorotate<kPortraitBit> },
        { "KestoEngine.Screen::get_autorotateToPortraitUpsideDown", (const void*)&Screen_GetAutorotate<kPortraitUpsideDownBit> },
        { "KestoEngine.Screen::set_autorotateToPortraitUpsideDown", (const void*)&Screen_SetAutorotate<kPortraitUpsideDownBit> },
        { "KestoEngine.Screen::get_autorotateToLandscapeLeft", (const void*)&Screen_GetAutorotate<kLandscapeLeftBit> },
        { "KestoEngine.Screen::set_autorotateToLandscapeLeft", (const void*)&Screen_SetAutorotate<kLandscapeLeftBit> },
        { "KestoEngine.Screen::get_autorotateToLandscapeRight", (const void*)&Screen_GetAutorotate<kLandscapeRightBit> },
        { "KestoEngine.Screen::set_autorotateToLandscapeRight", (const void*)&Screen_SetAutorotate<kLandscapeRightBit> },
        { "KestoEngine.Screen::get_orientation", (const void*)&Screen_get_orientation },
        { "KestoEngine.Screen::set_orientation", (const void*)&Screen_set_orientation },
        { "KestoEngine.Screen::get_sleepTimeout", (const void*)&Screen_get_sleepTimeout },
        { "KestoEngine.Screen::set_sleepTimeout", (const void*)&Screen_set_sleepTimeout },
    };
    // The count is derived from the array, so a new row needs no other change; the 24 rows here
    // give 24.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}

// Only queues the function pointer; the table itself is registered when the runtime calls
// RegisterScreenBindings. The local flag makes repeated calls harmless, but it is a plain bool
// without a lock, so callers should stay on one thread.
void AddScreenBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterScreenBindings);
    s_Added = true;
}
