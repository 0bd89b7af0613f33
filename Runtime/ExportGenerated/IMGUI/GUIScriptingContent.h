#pragma once

// What the GUI bindings share: the managed content made native, tooltips and texts handed back
// to scripts, and the native style a managed style's pointer names.
#include "Runtime/Mono/MonoIncludes.h"

class GUIStyle;
struct GUIContent;
struct UTF16String;

// The shared native content filled from a managed GUIContent (its text, image and tooltip, the
// image as its instance id); null logs the GUI's warning and gives empty content. The next call
// overwrites it.
GUIContent& GUIContentFromScripting(MonoObject* content);

// A new managed string of the units; null for null or an empty text.
MonoString* UTF16StringToScripting(const UTF16String* text);

// An owned copy of the managed string's units; empty for null.
void ScriptingStringToUTF16(MonoString* string, UTF16String& out);

// The style behind the pointer a managed style holds; null raises a null reference with an empty
// message (the caller returns at once).
GUIStyle* GUIStyleFromScriptingPointer(void* style);
