#pragma once

#include <cstddef>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Path names are always "/" separated. A path not starting with "/" is relative to the
// application folder (the data folder set at start-up; empty means the working folder).

void SetApplicationFolder(const EngineString& folder);
const EngineString& GetApplicationFolder();
void ClearApplicationFolder();

bool IsAbsolutePath(const EngineString& path);
// The path itself when absolute, else AppendPathName(application folder, path).
EngineString PathToAbsolutePath(const EngineString& path);

// Joins with exactly one "/" at the seam; either side empty gives the other.
EngineString AppendPathName(const EngineString& a, const EngineString& b);
// path + "." + extension; the path alone when the extension is empty.
EngineString AppendPathNameExtension(const EngineString& path, const EngineString& extension);
// The text after the last "." of the last component; empty without one.
EngineString GetPathNameExtension(const EngineString& path);
// The path without its extension; unchanged when the last component has none.
EngineString DeletePathNameExtension(const EngineString& path);
// The text after the last "/", the whole path without one.
EngineString GetLastPathNameComponent(const EngineString& path);
// The text before the last "/", empty without one.
EngineString DeleteLastPathNameComponent(const EngineString& path);
// prefix matches the start of path (A to Z without case) and ends at a component boundary.
bool StartsWithPath(const EngineString& path, const EngineString& prefix);
// Appends the non-empty pieces of text[0, length) between separators.
void FindSeparatedPathComponents(dynamic_array<EngineString>& out, const char* text, size_t length, char separator);
