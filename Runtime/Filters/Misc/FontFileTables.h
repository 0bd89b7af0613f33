#pragma once
// The table directory of a TrueType or OpenType file (or of each font of a collection) checked
// against the file: every table inside it and matching its checksum, and the whole font matching
// the head table's adjustment. FreeType opens many damaged files and renders what it can; this
// tells whether the file is the one its directory describes.

#include <cstddef>
#include <cstdint>

enum FontTablesFault
{
    kFontTablesWhole = 0,
    kFontTablesNotAFont,      // neither a TrueType/OpenType font nor a collection of them
    kFontTablesDirectoryCut,  // the directory runs past the end of the file
    kFontTablesTableOutside,  // a table runs past the end of the file
    kFontTablesTableChecksum, // a table's bytes do not match its checksum
    kFontTablesFontChecksum,  // the font's bytes do not match the head table's adjustment
    kFontTablesOverlapping,   // tables laid over one another many times over
};

struct FontTablesCheck
{
    FontTablesFault fault = kFontTablesWhole;
    char tag[5] = {};          // the table at fault, when one is
    uint64_t end = 0;          // where the directory or table at fault ends
};

FontTablesCheck CheckFontTables(const uint8_t* data, size_t size);
