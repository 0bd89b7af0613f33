/*
 * Interns tag texts as small integers, so that tags can be compared by number. A map finds the id
 * for a text and an array finds the text for an id, both in one shared registry. Registering
 * "Queue", "RenderType" and "queue" in an empty registry gives 0, 1 and 0.
 */
#include "External/shaderlang/Library/ShaderTags.h"

#include "External/shaderlang/Library/ShaderLangContainers.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace ShaderLang
{
    namespace
    {
        struct FoldedLess
        {
            bool operator()(const EngineString& a, const EngineString& b) const { return StrICmp(a, b) < 0; }
        };
        typedef std::map<EngineString, int, FoldedLess, stl_allocator<std::pair<const EngineString, int> > > TagIDs;

        struct TagRegistry
        {
            TagIDs ids;
            // Points at the map's own keys, which std::map never moves on insertion.
            dynamic_array<const EngineString*> names { kMemShader };
        };

        TagRegistry& GetRegistry()
        {
            // Never deleted, so it can still be used while other static objects are destroyed.
            static TagRegistry* registry = new TagRegistry();
            return *registry;
        }
    }

    int GetTagID(const EngineString& text)
    {
        TagRegistry& registry = GetRegistry();
        TagIDs::iterator it = registry.ids.find(text);
        if (it != registry.ids.end())
            return it->second;
        // The next id is the array's size, so names[id] stays in step with the map.
        const int id = int(registry.names.size());
        it = registry.ids.insert(std::make_pair(text, id)).first;
        registry.names.push_back(&it->first);
        return id;
    }

    int GetTagID(const char* text)
    {
        return GetTagID(EngineString(text));
    }

    const EngineString& GetTagName(int id)
    {
        static const EngineString* unknown = new EngineString("<unknown tag>");
        const TagRegistry& registry = GetRegistry();
        if (id < 0 || size_t(id) >= registry.names.size())
            return *unknown;
        return *registry.names[id];
    }

    void ClearTagRegistry()
    {
        TagRegistry& registry = GetRegistry();
        // Numbering restarts at 0, so ids handed out earlier must be dropped.
        registry.names.clear();
        registry.ids.clear();
    }
}
