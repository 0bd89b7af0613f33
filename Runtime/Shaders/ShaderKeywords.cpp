/*
 * Gives each keyword name a bit index from one process-wide table. The first look-up builds the
 * table with the built-in names, and looking up an unknown name adds it, so asking also registers.
 * Deleting the table renumbers project keywords, so a mask kept across a clean-up may stand for
 * other names.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include <map>
#include "Runtime/Utilities/EngineString.h"

ShaderKeywordSet g_ShaderKeywords;

namespace
{
    typedef std::map<EngineString, int, std::less<EngineString>, stl_allocator<std::pair<const EngineString, int> > > KeywordTable;
    KeywordTable* s_Keywords = nullptr;

    // The position here is the index: SPOT is 0, HDR_LIGHT_PREPASS_ON is 18. Reordering changes
    // what existing masks mean.
    const char* const kBuiltinKeywords[] = {
        "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
        "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",
        "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON",
    };

    KeywordTable& GetKeywords()
    {
        if (s_Keywords == nullptr)
        {
            s_Keywords = new KeywordTable();
            for (const char* name : kBuiltinKeywords)
                s_Keywords->insert(std::make_pair(EngineString(name), int(s_Keywords->size())));
        }
        return *s_Keywords;
    }
}

int GetShaderKeywordIndex(const char* name)
{
    KeywordTable& keywords = GetKeywords();
    const EngineString key(name != nullptr ? name : "");
    KeywordTable::iterator it = keywords.find(key);
    if (it != keywords.end())
        return it->second;
    // Known names are still found in a full table.
    if (keywords.size() >= size_t(kMaxShaderKeywords))
        return kMaxShaderKeywords;
    const int index = int(keywords.size());
    keywords.insert(std::make_pair(key, index));
    return index;
}

void CleanupShaderKeywords()
{
    delete s_Keywords;
    s_Keywords = nullptr;
}
