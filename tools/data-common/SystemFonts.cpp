/*
 * Looks up an installed font through fontconfig and loads a font file into memory. The lookup
 * yields a path, or an empty string when the family is not found, and the reader takes a path and
 * returns the raw bytes.
 */
#include "tools/data-common/SystemFonts.h"

#include <cstdio>
#include <fontconfig/fontconfig.h>

std::string FindSystemFontFile(const std::string& family)
{
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    const std::string name = family + ":style=Book";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (config == nullptr || pattern == nullptr)
    {
        if (pattern != nullptr)
            FcPatternDestroy(pattern);
        if (config != nullptr)
            FcConfigDestroy(config);
        return path;
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result))
    {
        FcChar8* file = nullptr;
        FcChar8* found = nullptr;
        // Fontconfig offers the nearest font when the family is missing, so a match counts only if
        // its first family name is exactly the one asked for. Both strings belong to match, so the
        // path is copied before it is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
            family == reinterpret_cast<const char*>(found))
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

std::string FindBuiltinFontFile()
{
    return FindSystemFontFile("DejaVu Sans");
}

bool ReadFontFileBytes(const std::string& path, dynamic_array<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t buffer[4096];
    // Bytes are appended, so the array should come in empty.
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(buffer[i]);
    fclose(file);
    return !bytes.empty();
}
