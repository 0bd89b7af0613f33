/*
 * Declares the FreeType side of dynamic fonts: the shared library handle, the map from family and
 * style to a font file on the device, and the face lookups, which work through a FontFaceCache the
 * caller passes in.
 */
#pragma once

#include <map>
#include "Runtime/Filters/Misc/Font.h"

// Repeating FreeType's own handle typedefs spares includers the FreeType headers.
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

struct OSFontLocation
{
    EngineString path;
    int faceIndex = 0;
};
typedef std::map<FontRef, OSFontLocation> OSFontMap;

// Class callbacks of the font class: FreeType and the device's font map.
void InitializeDynamicFonts();
void CleanupDynamicFonts();

FT_Library GetFreeTypeLibrary();
// Null before InitializeDynamicFonts.
const OSFontMap* GetOSFontMap();
void BuildOSFontMap();

int GetLoadFlagsForRenderingMode(int mode);
FT_Face GetFace(FontFaceCache& cache, const FontRef& key, const dynamic_array<PPtr<Font> >& fallbacks);
FT_Face GetFaceWithCharacter(FontFaceCache& cache, const FontRef& key, const dynamic_array<PPtr<Font> >& fallbacks,
    unsigned character);
FT_Face FindFaceForCharacter(FontFaceCache& cache, const dynamic_array<EngineString>& names,
    const dynamic_array<PPtr<Font> >& fallbacks, int style, unsigned character);
void CloseFontFaces(FontFaceCache& cache);
