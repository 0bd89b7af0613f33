/*
 * Keeps the process-wide tables that translate tags and layers between number and name, in both
 * directions. The tables are built on first use. RegisterDefaultTagsAndLayers empties them and
 * enters the built-in names, and RegisterStoredTagsAndLayers does the same and then adds the user
 * entries on top. In the other direction, GetUserTagListForWriting collects the user tags into an
 * array for storing. A number or name that is already taken keeps its first entry, and the clash
 * is at most logged.
 */
#include "Runtime/BaseClasses/Tags.h"
#include <cstdio>
#include <map>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
typedef std::map<EngineString, uint32_t, std::less<EngineString>,
    stl_allocator<std::pair<const EngineString, uint32_t> > > NameToNumberMap;
typedef std::map<uint32_t, EngineString, std::less<uint32_t>,
    stl_allocator<std::pair<const uint32_t, EngineString> > > NumberToNameMap;

struct TagTables
{
    TagTables()
        : tagNameIndex(std::less<EngineString>(), NameToNumberMap::allocator_type(kMemResource))
        , tagNames(std::less<uint32_t>(), NumberToNameMap::allocator_type(kMemResource))
        , layerNameIndex(std::less<EngineString>(), NameToNumberMap::allocator_type(kMemResource))
    {
        for (EngineString& name : layerNames)
            name = EngineString(stl_allocator<char>(kMemResource));
    }

    NameToNumberMap tagNameIndex;
    NumberToNameMap tagNames;
    NameToNumberMap layerNameIndex;
    EngineString layerNames[kNumberOfLayers];
    // Returned by reference for unknown numbers, so it has to live as long as the tables.
    const EngineString empty;
};

TagTables& Tables()
{
    static TagTables tables;
    return tables;
}

// The loaded TagManager's instance id, 0 when none is loaded.
int LogContext()
{
    Object* manager = GetManagerByIndex(kTagManager);
    return manager != nullptr ? manager->GetInstanceID() : 0;
}

void LogAtLogLevel(const EngineString& text)
{
    LogMessage(text.c_str(), 0, __FILE__, __LINE__, kLogModeLog, LogContext(), 0);
}
}

void RegisterTag(uint32_t tag, const EngineString& name)
{
    TagTables& t = Tables();
    // insert leaves an existing entry alone, and the two maps are filled independently. A user tag
    // named "Player" logs once: TagFromName still gives kPlayerTag, while TagToName gives "Player"
    // for both numbers. Empty names skip this message, as several unused user tags may share one.
    if (!t.tagNameIndex.insert(std::make_pair(name, tag)).second && !name.empty())
        LogAtLogLevel(EngineString("Default GameObject Tag: ") + name + " already registered");
    if (!t.tagNames.insert(std::make_pair(tag, name)).second)
        LogAtLogLevel(EngineString("Default GameObject Tag for name: ") + name + " already registered");
}

void RegisterLayer(uint32_t layer, const EngineString& name)
{
    // The parameter is unsigned, so a negative number passed in becomes a huge one and is refused
    // here too.
    if (layer >= kNumberOfLayers)
    {
        ErrorString("Layer index out of bounds");
        return;
    }
    TagTables& t = Tables();
    if (!t.layerNameIndex.insert(std::make_pair(name, layer)).second && !name.empty())
        LogAtLogLevel(EngineString("Default GameObject BitMask: ") + name + " already registered");
    if (t.layerNames[layer].empty())
        t.layerNames[layer] = name;
    else
        LogAtLogLevel(EngineString("Default GameObject BitMask for name: ") + name + " already registered");
}

void RegisterDefaultTagsAndLayers()
{
    TagTables& t = Tables();
    // Registering never overwrites, so old entries left in place would block the defaults. User
    // tags and layers go as well and must be registered again.
    t.tagNameIndex.clear();
    t.tagNames.clear();
    t.layerNameIndex.clear();
    for (EngineString& name : t.layerNames)
        name.clear();

    RegisterTag(kUntagged, "Untagged");
    RegisterTag(kRespawnTag, "Respawn");
    RegisterTag(kFinishTag, "Finish");
    RegisterTag(kEditorOnlyTag, "EditorOnly");
    RegisterTag(kMainCameraTag, "MainCamera");
    RegisterTag(kGameControllerTag, "GameController");
    RegisterTag(kPlayerTag, "Player");

    RegisterLayer(kDefaultLayer, "Default");
    RegisterLayer(kTransparentFXLayer, "TransparentFX");
    RegisterLayer(kIgnoreRaycastLayer, "Ignore Raycast");
    RegisterLayer(kWaterLayer, "Water");
}

int TagFromName(const EngineString& name)
{
    TagTables& t = Tables();
    NameToNumberMap::const_iterator i = t.tagNameIndex.find(name);
    return i == t.tagNameIndex.end() ? -1 : int(i->second);
}

// The reference points into the tables and is good until they are cleared.
const EngineString& TagToName(uint32_t tag)
{
    TagTables& t = Tables();
    NumberToNameMap::const_iterator i = t.tagNames.find(tag);
    return i == t.tagNames.end() ? t.empty : i->second;
}

int LayerFromName(const EngineString& name)
{
    TagTables& t = Tables();
    NameToNumberMap::const_iterator i = t.layerNameIndex.find(name);
    return i == t.layerNameIndex.end() ? -1 : int(i->second);
}

const EngineString& LayerToName(uint32_t layer)
{
    TagTables& t = Tables();
    if (layer >= kNumberOfLayers)
    {
        ErrorString("Layer index out of bounds");
        return t.empty;
    }
    return t.layerNames[layer];
}

void GetUserTagNames(void (*visit)(uint32_t tag, const EngineString& name, void* context), void* context)
{
    TagTables& t = Tables();
    // The map is sorted by number, so the user range is visited in ascending order and gaps are
    // skipped. visit must not clear the tables, as the loop still holds an iterator into them.
    for (NumberToNameMap::const_iterator i = t.tagNames.lower_bound(kFirstUserTag);
         i != t.tagNames.end() && i->first <= kLastUserTag; ++i)
        visit(i->first, i->second, context);
}

void CleanupTagsAndLayers()
{
    TagTables& t = Tables();
    t.tagNameIndex.clear();
    t.tagNames.clear();
    t.layerNameIndex.clear();
    for (EngineString& name : t.layerNames)
        name.clear();
}

// ---- TagManager

TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

const char* GetLayerFieldName(int layer)
{
    static char names[kNumberOfLayers][24];
    static bool made = false;
    if (!made)
    {
        for (int i = 0; i < kNumberOfLayers; ++i)
            snprintf(names[i], sizeof(names[i]), i < kNumberOfBuiltinLayers ? "Builtin Layer %d" : "User Layer %d", i);
        made = true;
    }
    return layer >= 0 && layer < kNumberOfLayers ? names[layer] : "";
}

void GetUserTagListForWriting(TagNameArray& tags)
{
    tags.clear();
    GetUserTagNames([](uint32_t, const EngineString& name, void* context) {
        static_cast<TagNameArray*>(context)->push_back(name);
    }, &tags);
    // The list ends in an empty name: "A", "B" is stored as "A", "B", "". On loading, the empty
    // one is registered as a tag too, so the next list already ends in it and does not grow.
    if (tags.empty() || !tags.back().empty())
        tags.push_back(EngineString());
}

void RegisterStoredTagsAndLayers(const TagNameArray& tags, const EngineString* layerNames)
{
    RegisterDefaultTagsAndLayers();
    // The position in the array decides the number: tags[0] becomes kFirstUserTag.
    for (size_t i = 0; i < tags.size(); ++i)
        RegisterTag(uint32_t(kFirstUserTag + i), tags[i]);
    // layerNames is indexed by layer number and needs kNumberOfLayers entries; the built-in ones
    // are not read, as their names come from the defaults.
    for (int layer = kNumberOfBuiltinLayers; layer < kNumberOfLayers; ++layer)
        RegisterLayer(uint32_t(layer), layerNames[layer]);
}

KESTO_IMPLEMENT_OBJECT_CLASS(TagManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TagManager, nullptr, nullptr, nullptr)
