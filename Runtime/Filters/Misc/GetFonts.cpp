/*
 * Finds the font files installed on the system and tells the family, style and flags of a given
 * file. Fontconfig lists the files, and FreeType opens a file only when its base name is missing
 * from a built-in table. That table and the list of fallback family names are shared, created on
 * demand and filled at first use, so lookups work with or without an earlier InitializeGetFonts.
 * CleanupGetFonts frees both, and a later lookup builds them again.
 */
#include "Runtime/Filters/Misc/GetFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <map>
#include <set>
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
    // One font known in advance. The flags use FreeType's own bits, the same that GetFontMetadata
    // stores for an opened file: Arial Bold Italic has style 3, which is italic 1 plus bold 2.
    struct BuiltinFontRow
    {
        const char* baseName;
        const char* family;
        const char* styleName;
        int styleFlags;
        int faceFlags;
    };

    // Names of known font files, so that they need not be opened at start-up.
    const BuiltinFontRow kBuiltinFontRows[] = {
        { "AppleColorEmoji", "Apple Color Emoji", "Regular", 0, 25 },
        { "AppleGothic", "AppleGothic", "Regular", 0, 57 },
        { "Arial", "Arial", "Regular", 0, 89 },
        { "ArialBold", "Arial", "Bold", 2, 89 },
        { "ArialBoldItalic", "Arial", "Bold Italic", 3, 89 },
        { "ArialHB", "Arial Hebrew", "Regular", 0, 25 },
        { "ArialHBBold", "Arial Hebrew", "Bold", 2, 25 },
        { "ArialItalic", "Arial", "Italic", 1, 89 },
        { "ArialRoundedMTBold", "Arial Rounded MT Bold", "Regular", 0, 89 },
        { "BanglaSangamMN", "Bangla Sangam MN", "Regular", 0, 25 },
        { "CourierNew", "Courier New", "Regular", 0, 31 },
        { "CourierNewBold", "Courier New", "Bold", 2, 29 },
        { "CourierNewBoldItalic", "Courier New", "Bold Italic", 3, 29 },
        { "CourierNewItalic", "Courier New", "Italic", 1, 29 },
        { "DB_LCD_Temp-Black", "DB LCD Temp", "Black", 0, 25 },
        { "DevanagariSangamMN", "Devanagari Sangam MN", "Regular", 0, 89 },
        { "Fallback", ".PhoneFallback", "Regular", 0, 25 },
        { "GeezaPro", "Geeza Pro", "Regular", 0, 25 },
        { "GeezaProBold", "Geeza Pro", "Bold", 0, 25 },
        { "Georgia", "Georgia", "Regular", 0, 25 },
        { "GeorgiaBold", "Georgia", "Bold", 2, 25 },
        { "GeorgiaBoldItalic", "Georgia", "Bold Italic", 3, 25 },
        { "GeorgiaItalic", "Georgia", "Italic", 1, 25 },
        { "GujaratiSangamMN", "Gujarati Sangam MN", "Regular", 0, 25 },
        { "GurmukhiMN", "Gurmukhi MN", "Regular", 0, 89 },
        { "HKGPW3UI", ".HKGPW3UI", "Regular", 0, 89 },
        { "HiraginoKakuGothicProNW3", "Hiragino Kaku Gothic ProN", "W3", 0, 57 },
        { "HiraginoKakuGothicProNW6", "Hiragino Kaku Gothic ProN", "W6", 2, 57 },
        { "Kailasa", "Kailasa", "Bold", 0, 89 },
        { "KannadaSangamMN", "Kannada Sangam MN", "Regular", 0, 25 },
        { "LastResort", ".LastResort", "Regular", 0, 25 },
        { "LockClock", ".Lock Clock", "Light", 0, 89 },
        { "MalayalamSangamMN", "Malayalam Sangam MN", "Regular", 0, 25 },
        { "OriyaSangamMN", "Oriya Sangam MN", "Regular", 0, 25 },
        { "PhoneKeyCaps", ".PhoneKeyCaps", "Regular", 2, 89 },
        { "PhoneKeyCapsTwo", ".PhoneKeyCapsTwo", "Regular", 2, 89 },
        { "PhonepadTwo", ".PhonepadTwo", "Regular", 0, 89 },
        { "STHeiti-Light", "Heiti TC", "Light", 0, 27 },
        { "STHeiti-Medium", "Heiti TC", "Medium", 2, 25 },
        { "SinhalaSangamMN", "Sinhala Sangam MN", "Regular", 0, 89 },
        { "TamilSangamMN", "Tamil Sangam MN", "Regular", 0, 25 },
        { "TeluguSangamMN", "Telugu Sangam MN", "Regular", 0, 25 },
        { "Thonburi", "Thonburi", "Regular", 0, 25 },
        { "ThonburiBold", "Thonburi", "Bold", 2, 25 },
        { "TimesNewRoman", "Times New Roman", "Regular", 0, 89 },
        { "TimesNewRomanBold", "Times New Roman", "Bold", 2, 89 },
        { "TimesNewRomanBoldItalic", "Times New Roman", "Bold Italic", 3, 89 },
        { "TimesNewRomanItalic", "Times New Roman", "Italic", 1, 89 },
        { "TrebuchetMS", "Trebuchet MS", "Regular", 0, 89 },
        { "TrebuchetMSBold", "Trebuchet MS", "Bold", 2, 89 },
        { "TrebuchetMSBoldItalic", "Trebuchet MS", "Bold Italic", 3, 89 },
        { "TrebuchetMSItalic", "Trebuchet MS", "Italic", 1, 89 },
        { "Verdana", "Verdana", "Regular", 0, 89 },
        { "VerdanaBold", "Verdana", "Bold", 2, 25 },
        { "VerdanaBoldItalic", "Verdana", "Bold Italic", 3, 25 },
        { "VerdanaItalic", "Verdana", "Italic", 1, 25 },
        { "Zapfino", "Zapfino", "Regular", 1, 25 },
        { "_H_AmericanTypewriter", "American Typewriter", "Regular", 0, 25 },
        { "_H_Baskerville", "Baskerville", "Regular", 0, 25 },
        { "_H_ChalkboardSE", "Chalkboard SE", "Light", 0, 89 },
        { "_H_Cochin", "Cochin", "Regular", 0, 91 },
        { "_H_Courier", "Courier", "Regular", 0, 25 },
        { "_H_Futura", "Futura", "Medium", 0, 25 },
        { "_H_Helvetica", "Helvetica", "Regular", 0, 25 },
        { "_H_HelveticaNeue", "Helvetica Neue", "Regular", 0, 25 },
        { "_H_HelveticaNeueExtras", "Helvetica Neue", "Light", 0, 25 },
        { "_H_MarkerFeltThin", "Marker Felt", "Thin", 0, 89 },
        { "_H_MarkerFeltWide", "Marker Felt", "Wide", 2, 89 },
        { "_H_Noteworthy", "Noteworthy", "Light", 0, 89 },
        { "_H_Palatino", "Palatino", "Regular", 0, 89 },
        { "_H_SnellRoundhand", "Snell Roundhand", "Regular", 0, 89 },
        { "_H__PO_Bodoni-Ornaments", "Bodoni Ornaments", "Regular", 0, 25 },
        { "_H__PO_Bodoni72-Book-SmallCaps", "Bodoni 72 Smallcaps", "Book", 0, 25 },
        { "_H__PO_Bodoni72-OldStyle", "Bodoni 72 Oldstyle", "Book", 0, 25 },
        { "_H__PO_Bodoni72", "Bodoni 72", "Book", 0, 25 },
        { "_H__PO_BradleyHand-Bold", "Bradley Hand", "Bold", 0, 25 },
        { "_H__PO_Didot", "Didot", "Regular", 0, 25 },
        { "_H__PO_GillSans", "Gill Sans", "Regular", 0, 25 },
        { "_H__PO_HoeflerText", "Hoefler Text", "Regular", 0, 25 },
        { "_H__PO_Optima", "Optima", "Regular", 0, 25 },
        { "_H__PO_PartyLET", "Party LET", "Plain", 0, 25 },
        { "_H__PO_ZapfDingbats", "Zapf Dingbats", "Regular", 0, 25 },
        { "_PO_AcademyEngraved", "Academy Engraved LET", "Plain", 0, 25 },
        { "_PO_Chalkduster", "Chalkduster", "Regular", 0, 89 },
        { "_PO_Copperplate", "Copperplate", "Regular", 0, 25 },
        { "_PO_HiraginoMinchoProNW3", "Hiragino Mincho ProN", "W3", 0, 57 },
        { "_PO_HiraginoMinchoProNW6", "Hiragino Mincho ProN", "W6", 2, 57 },
        { "_PO_Papyrus", "Papyrus", "Regular", 0, 25 },
        { "AcademyEngraved", "Academy Engraved LET", "Plain", 0, 25 },
        { "Chalkduster", "Chalkduster", "Regular", 0, 89 },
        { "Copperplate", "Copperplate", "Regular", 0, 25 },
        { "EuphemiaCAS", "Euphemia UCAS", "Regular", 0, 25 },
        { "HiraginoMinchoProNW3", "Hiragino Mincho ProN", "W3", 0, 57 },
        { "HiraginoMinchoProNW6", "Hiragino Mincho ProN", "W6", 2, 57 },
        { "Papyrus", "Papyrus", "Regular", 0, 25 },
        { "STFangsongCore", ".STFangsongCore", "Regular", 0, 57 },
        { "STKaitiCore", ".STKaitiCore", "Regular", 0, 57 },
        { "STSongCore", ".STSongCore", "Regular", 0, 57 },
        { "_H_Bodoni-Ornaments", "Bodoni Ornaments", "Regular", 0, 25 },
        { "_H_Bodoni72-Book-SmallCaps", "Bodoni 72 Smallcaps", "Book", 0, 25 },
        { "_H_Bodoni72-OldStyle", "Bodoni 72 Oldstyle", "Book", 0, 25 },
        { "_H_Bodoni72", "Bodoni 72", "Book", 0, 25 },
        { "_H_BradleyHand-Bold", "Bradley Hand", "Bold", 0, 25 },
        { "_H_Didot", "Didot", "Regular", 0, 25 },
        { "_H_GillSans", "Gill Sans", "Regular", 0, 25 },
        { "_H_HoeflerText", "Hoefler Text", "Regular", 0, 25 },
        { "_H_Marion", "Marion", "Regular", 0, 89 },
        { "_H_Optima", "Optima", "Regular", 0, 25 },
        { "_H_PartyLET", "Party LET", "Plain", 0, 25 },
        { "_H_ZapfDingbats", "Zapf Dingbats", "Regular", 0, 25 },
        { "AppleColorEmoji@2x", "Apple Color Emoji", "Regular", 0, 57 },
        { "AppleSDGothicNeoBold", "Apple SD Gothic Neo", "Bold", 0, 57 },
        { "AppleSDGothicNeoMedium", "Apple SD Gothic Neo", "Medium", 0, 57 },
        { "Symbol", "Symbol", "Regular", 0, 27 },
        { "_H_Avenir", "Avenir", "Book", 0, 89 },
        { "_H_AvenirNext", "Avenir Next", "Bold", 2, 89 },
        { "_H_AvenirNextCondensed", "Avenir Next Condensed", "Bold", 2, 89 },
    };

    typedef std::map<EngineString, FontMetadata> BuiltinFontMetadataTable;
    // Both containers are created by InitializeGetFonts and owned here until CleanupGetFonts. One
    // that exists but is empty has not been filled yet.
    BuiltinFontMetadataTable* s_BuiltinTable = nullptr;
    dynamic_array<EngineString>* s_FallbackNames = nullptr;

    // Needs s_BuiltinTable to exist. The index operator makes the entry and the row then fills it,
    // so a base name listed twice would keep its last row.
    void BuildBuiltinFontMetadataTable()
    {
        for (const BuiltinFontRow& row : kBuiltinFontRows)
        {
            FontMetadata& entry = (*s_BuiltinTable)[EngineString(row.baseName)];
            entry.family = row.family;
            entry.styleName = row.styleName;
            entry.styleFlags = row.styleFlags;
            entry.faceFlags = row.faceFlags;
        }
    }

    // The last path component without its extension.
    EngineString BaseName(const EngineString& path)
    {
        // The directory is cut first, so a dot in its name does not count. Only the last dot of
        // the file name does: "/fonts/Arial.ttf" gives "Arial" and "a.b.otf" gives "a.b".
        const size_t slash = path.rfind('/');
        EngineString name = slash == EngineString::npos ? path : path.substr(slash + 1);
        const size_t dot = name.rfind('.');
        return dot == EngineString::npos ? name : name.substr(0, dot);
    }
}

// Creates whichever container is missing and leaves an existing one as it is, so repeated calls
// lose nothing. Filling waits for the first lookup.
void InitializeGetFonts()
{
    if (s_BuiltinTable == nullptr)
        s_BuiltinTable = KESTO_NEW(BuiltinFontMetadataTable, kMemFont)();
    if (s_FallbackNames == nullptr)
        s_FallbackNames = KESTO_NEW(dynamic_array<EngineString>, kMemFont)(kMemFont);
}

// Setting the pointers to null lets a later InitializeGetFonts create the containers again. A
// reference obtained from GetFallbackFontNames must not be used after this.
void CleanupGetFonts()
{
    KESTO_DELETE(s_BuiltinTable, kMemFont);
    KESTO_DELETE(s_FallbackNames, kMemFont);
    s_BuiltinTable = nullptr;
    s_FallbackNames = nullptr;
}

bool HasFontFileExtension(const EngineString& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory: "/fonts.d/readme" has no extension.
    if (dot == EngineString::npos || (slash != EngineString::npos && dot < slash))
        return false;
    // The comparison uses a copy with its ASCII letters lower-cased, so "Arial.TTF" passes too.
    EngineString extension = path.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont";
}

// Fills paths with the installed font files, or leaves it empty when fontconfig cannot load its
// configuration. Earlier contents are dropped in both cases. Going through a set sorts the paths
// and removes repeats.
void GetFontFilePaths(dynamic_array<EngineString>& paths)
{
    paths.clear();
    // A fresh configuration each time, so that FONTCONFIG_FILE is honoured.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return;
    std::set<EngineString> files;
    // An empty pattern matches every font, and asking for FC_FILE alone keeps the results down to
    // their paths.
    FcPattern* pattern = FcPatternCreate();
    // The argument list is variadic, so it must end with a null of pointer type.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, (char*)nullptr);
    if (FcFontSet* set = FcFontList(config, pattern, objects))
    {
        for (int i = 0; i < set->nfont; ++i)
        {
            FcChar8* file = nullptr;
            // The string belongs to the pattern inside the font set, so it is copied before
            // FcFontSetDestroy frees it.
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
                files.insert(EngineString(reinterpret_cast<const char*>(file)));
        }
        FcFontSetDestroy(set);
    }
    // Object set, pattern and configuration belong to this call and are freed one by one; the
    // paths collected above are copies and outlive them.
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // Fontconfig also lists formats with other extensions, such as Type 1 fonts in .pfb files;
    // those are left out here.
    for (const EngineString& file : files)
        if (HasFontFileExtension(file))
            paths.push_back(file);
}

// Gives family names in a fixed order. The list is built once and returned by reference, which
// holds until CleanupGetFonts.
const dynamic_array<EngineString>& GetFallbackFontNames()
{
    InitializeGetFonts();
    if (s_FallbackNames->empty())
    {
        static const char* const kNames[] = { "Arial", "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei",
            "Gulim", "MS Gothic", "Hiragino Kaku Gothic ProN", "Heiti TC", "AppleGothic", ".LastResort", "LastResort" };
        for (const char* name : kNames)
            s_FallbackNames->push_back(EngineString(name));
    }
    return *s_FallbackNames;
}

// Takes a file name without directory or extension, such as "ArialBold". On a miss out keeps its
// old contents, which lets GetFontMetadata go on to fill it from the file.
bool LookupBuiltinFontMetadata(const EngineString& baseName, FontMetadata& out)
{
    InitializeGetFonts();
    // The row array is not empty, so once the table is built this test fails until a cleanup.
    if (s_BuiltinTable->empty())
        BuildBuiltinFontMetadataTable();
    BuiltinFontMetadataTable::const_iterator found = s_BuiltinTable->find(baseName);
    if (found == s_BuiltinTable->end())
        return false;
    out = found->second;
    return true;
}

// Counts the rows of the array itself, so the answer does not depend on the table having been
// built.
int GetBuiltinFontMetadataCount()
{
    return int(sizeof(kBuiltinFontRows) / sizeof(kBuiltinFontRows[0]));
}

// Describes one font file. faceIndex goes in as the face to open and comes back as the number of
// faces in the file: for a collection of 4, 0 goes in and 4 comes out. A caller walking the faces
// must therefore keep its own index. A match in the built-in table leaves faceIndex unchanged.
bool GetFontMetadata(const EngineString& path, FontMetadata& out, int& faceIndex)
{
    // The match is by file name alone and the file is not opened: any "Arial.ttf" gets the table's
    // values, whatever its directory.
    if (LookupBuiltinFontMetadata(BaseName(path), out))
        return true;
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    // A non-zero result means that no face was made, so there is nothing to release on this path.
    if (library == nullptr || FT_New_Face(library, path.c_str(), faceIndex, &face) != 0)
        return false;
    // Written before the family name is tested, so a call that returns false below has changed it
    // too.
    faceIndex = int(face->num_faces);
    if (face->family_name == nullptr)
    {
        FT_Done_Face(face);
        return false;
    }
    // The names belong to the face and have to be copied into out before FT_Done_Face. A missing
    // style name becomes an empty string, while a missing family name has already ended the call.
    out.family = face->family_name;
    out.styleName = face->style_name != nullptr ? face->style_name : "";
    // For variable fonts FreeType keeps the number of named instances in the upper bits; the mask
    // leaves only the style bits.
    out.styleFlags = int(face->style_flags & 0xffff);
    out.faceFlags = int(face->face_flags);
    FT_Done_Face(face);
    return true;
}
