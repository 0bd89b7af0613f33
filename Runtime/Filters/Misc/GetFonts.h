#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// The device's font files and what is known of them without opening them.

void InitializeGetFonts();
void CleanupGetFonts();

// The font files fontconfig lists (its configuration; FONTCONFIG_FILE names another), in byte
// order, that end in "ttf", "ttc", "otf" or "dfont" (any case).
void GetFontFilePaths(dynamic_array<EngineString>& paths);
// True for a path whose extension is one of the font kinds above.
bool HasFontFileExtension(const EngineString& path);

// Family names tried after a font's own names.
const dynamic_array<EngineString>& GetFallbackFontNames();

struct FontMetadata
{
    EngineString family;
    EngineString styleName;
    int styleFlags = 0;     // FreeType's: 1 italic, 2 bold
    int faceFlags = 0;      // FreeType's: 1 scalable ...
};

// The built-in row of a font file's base name.
bool LookupBuiltinFontMetadata(const EngineString& baseName, FontMetadata& out);
int GetBuiltinFontMetadataCount();
// The built-in row, else the face read through FreeType; faceIndex then receives the file's
// face count. False for a file that cannot be opened or a face without a family name.
bool GetFontMetadata(const EngineString& path, FontMetadata& out, int& faceIndex);
