#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Conversions between engine strings (UTF-8) and managed strings (UTF-16). A managed string
// that cannot be made becomes the empty string, never null.

// Short pure-ASCII strings are narrowed without the runtime's conversion.
enum { kScriptingShortStringLength = 256, kScriptingPropertyNameLength = 255 };

// null gives "".
EngineString ScriptingStringToStdString(MonoString* string);
// The text of a property name as ScriptingStringToPropertyName hands it on; false for null.
bool ScriptingStringToPropertyNameText(MonoString* string, EngineString& out);
// The shader property id of the name (-1 for null). Ids come from the resolver that the
// shader system installs; without one every name gives -1.
typedef int (*PropertyNameResolver)(const char* name);
void SetScriptingPropertyNameResolver(PropertyNameResolver resolver);
// Each thread keeps the ids of the names it resolved; call this when the resolver's ids change.
void ForgetScriptingPropertyNameIDs();
int ScriptingStringToPropertyName(MonoString** string);
// The id this thread already resolved for the name, from its cache alone: no lock, no
// allocation, no call into the resolver. False for null, a name not resolved yet on this thread
// (or before the ids last changed) and a name too long to keep.
bool FindResolvedScriptingPropertyName(MonoString* string, int& id);

MonoString* CreateScriptingStringOrEmpty(const char* utf8);
MonoString* CreateScriptingStringFromStdString(const EngineString& string);
MonoString* CreateScriptingStringFromUTF16(const uint16_t* utf16);
MonoString* CreateScriptingStringWithLength(const char* text, size_t length);
MonoArray* StringVectorToScriptingArray(const dynamic_array<EngineString>& strings);

bool IsAsciiString16(const uint16_t* units, size_t count);
// Copies units to bytes; stops and answers false at the first unit of 128 or more. No terminator.
bool NarrowAsciiString16(char* destination, const uint16_t* units, size_t count);
void ConvertBackslashesToSlashes(EngineString& string);
