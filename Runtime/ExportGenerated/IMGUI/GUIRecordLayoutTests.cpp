// The GUI's value types' layouts against the native records they cross internal calls as.
#include <cstddef>
#include "Runtime/ExportGenerated/IMGUI/GUIStyleDrawBindings.h"
#include "Runtime/Mono/RecordLayoutTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"

using namespace RecordLayoutTests;

// The GUI style's draw requests hold a pointer: 40 and 88 bytes, the rectangle at 8.
TEST(RecordLayout, GUIDrawArgumentsMatchTheBindingRecords)
{
    // These two checks hold for the native records alone, at compile time; the managed side can
    // only be compared at run time below.
    static_assert(offsetof(ScriptingDrawArguments, position) == 8, "the rectangle after the style pointer");
    static_assert(offsetof(ScriptingDrawWithTextSelectionArguments, position) == 8, "the rectangle after the style pointer");
    // The comparison needs the managed classes, so the runtime has to be up first; a failure ends
    // the test here.
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // The rectangle takes 16 bytes from 8, so the flags lie at 24, 28, 32 and 36 and the record
    // ends at 40 without padding.
    ExpectLayout({ "Internal_DrawArguments", sizeof(ScriptingDrawArguments),
        { { "target", offsetof(ScriptingDrawArguments, target) }, { "position", offsetof(ScriptingDrawArguments, position) },
          { "isHover", offsetof(ScriptingDrawArguments, isHover) }, { "isActive", offsetof(ScriptingDrawArguments, isActive) },
          { "on", offsetof(ScriptingDrawArguments, on) }, { "hasKeyboardFocus", offsetof(ScriptingDrawArguments, hasKeyboardFocus) } } });
    typedef ScriptingDrawWithTextSelectionArguments Selection;
    // The indexes lie at 24 and 28, the 16-byte colours at 32 and 48 and the five flags from 64 to
    // 80. The last flag ends at 84, and the pointer's alignment pads the record to 88.
    ExpectLayout({ "Internal_DrawWithTextSelectionArguments", sizeof(Selection),
        { { "target", offsetof(Selection, target) }, { "position", offsetof(Selection, position) },
          { "firstPos", offsetof(Selection, firstPos) }, { "lastPos", offsetof(Selection, lastPos) },
          { "cursorColor", offsetof(Selection, cursorColor) }, { "selectionColor", offsetof(Selection, selectionColor) },
          { "isHover", offsetof(Selection, isHover) }, { "isActive", offsetof(Selection, isActive) }, { "on", offsetof(Selection, on) },
          { "hasKeyboardFocus", offsetof(Selection, hasKeyboardFocus) },
          { "drawSelectionAsComposition", offsetof(Selection, drawSelectionAsComposition) } } });
}
