#pragma once

// Whether the current context's extension string holds the name as a whole word (an empty name
// or one with a blank never does), or the shell emulates it for the context. The string is read
// once per API (ES 1.1 and ES 2.0 contexts differ) and cached until entry points load again.
bool IsGLExtensionSupported(const char* name);
// Whole-word search in an extension string (exposed for tests).
bool ExtensionListContains(const char* extensions, const char* name);
// Forgets the cached strings (a context of another driver was made).
void ResetGLExtensionCache();
