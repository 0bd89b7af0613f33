/*
 * Wraps a dense hash map behind a private Impl, so users of the class need not include the hash
 * map library. Two key values are reserved as the map's own slot markers, and each keyed method
 * filters them out before touching the map. One shared instance is built on the first request and
 * stays until it is reset.
 */
#include "Runtime/GfxDevice/TextureIDMap.h"

#include <sparsehash/dense_hash_map>
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const TextureID kEmptyKey = 0xFFFFFFFFu;
    const TextureID kDeletedKey = 0xFFFFFFFEu;
    TextureIDMap* s_Map = nullptr;
}

struct TextureIDMap::Impl
{
    google::dense_hash_map<TextureID, uintptr_t> map;
    Impl() : map(32)
    {
        // dense_hash_map needs its empty key before any insertion and its deleted key before any
        // erase, so both are set here.
        map.set_empty_key(kEmptyKey);
        map.set_deleted_key(kDeletedKey);
    }
};

TextureIDMap::TextureIDMap() : m_Impl(KESTO_NEW(Impl, kMemGfxDevice)()) {}

TextureIDMap::~TextureIDMap()
{
    KESTO_DELETE(m_Impl, kMemGfxDevice);
}

bool TextureIDMap::find(TextureID id, uintptr_t& name) const
{
    // The reserved keys can never be stored, and the library forbids using them as ordinary keys.
    // On a miss, name keeps the caller's value.
    if (id == kEmptyKey || id == kDeletedKey)
        return false;
    auto it = m_Impl->map.find(id);
    if (it == m_Impl->map.end())
        return false;
    name = it->second;
    return true;
}

void TextureIDMap::insert(TextureID id, uintptr_t name)
{
    if (id == kEmptyKey || id == kDeletedKey)
        return;
    m_Impl->map[id] = name;
}

bool TextureIDMap::insert_new(TextureID id, uintptr_t name)
{
    if (id == kEmptyKey || id == kDeletedKey)
        return false;
    // The second member of the result is false when the id already existed; its old name then
    // stays.
    return m_Impl->map.insert(std::make_pair(id, name)).second;
}

void TextureIDMap::erase(TextureID id)
{
    if (id == kEmptyKey || id == kDeletedKey)
        return;
    m_Impl->map.erase(id);
}

void TextureIDMap::clear(void (*visit)(TextureID id, uintptr_t name))
{
    // The visitor runs during iteration, so it must not insert into this map: a rehash would
    // invalidate the iterator.
    if (visit != nullptr)
        for (const auto& entry : m_Impl->map)
            visit(entry.first, entry.second);
    m_Impl->map.clear();
}

void TextureIDMap::resize(size_t buckets) { m_Impl->map.resize(buckets); }
size_t TextureIDMap::size() const { return m_Impl->map.size(); }
size_t TextureIDMap::bucket_count() const { return m_Impl->map.bucket_count(); }

TextureIDMap& GetTextureIDMap()
{
    if (s_Map == nullptr)
        s_Map = KESTO_NEW(TextureIDMap, kMemGfxDevice)();
    return *s_Map;
}

void ResetTextureIDMap()
{
    KESTO_DELETE(s_Map, kMemGfxDevice);
}
