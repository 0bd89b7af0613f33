#include "Runtime/Scripting/ScriptingStrings.h"

#include <atomic>
#include <utility>
#include <cstring>
#include "Runtime/Mono/MonoRuntimeCallScope.h"

static PropertyNameResolver s_PropertyNameResolver = nullptr;

namespace
{
// The names each thread resolved, found again by their UTF-16 text without the resolver's lock
// and map. Entries of an older generation are stale: the resolver changed or dropped its ids.
enum { kCachedNameLength = 32, kCachedNameSets = 32 };
struct CachedPropertyName
{
    uint32_t generation;
    uint32_t length;
    int id;
    uint16_t units[kCachedNameLength];
};
std::atomic<uint32_t> s_PropertyNameGeneration{ 1 };
// Two ways a set: the name found or resolved last comes first.
thread_local CachedPropertyName t_PropertyNames[kCachedNameSets][2];

// Spreads names over the sets four units a step; a hit still compares the whole text.
uint32_t HashUnits(const uint16_t* units, size_t length)
{
    uint64_t hash = uint64_t(length) * 0x9E3779B97F4A7C15ull;
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
    {
        uint64_t word;
        memcpy(&word, units + i, sizeof(word));
        hash = (hash ^ word) * 0x100000001B3ull;
    }
    uint64_t tail = 0;
    for (size_t shift = 0; i < length; i++, shift += 16)
        tail |= uint64_t(units[i]) << shift;
    hash = (hash ^ tail) * 0x100000001B3ull;
    hash ^= hash >> 32;
    hash *= 0x9E3779B97F4A7C15ull;
    return uint32_t(hash >> 32);
}
} // namespace

bool IsAsciiString16(const uint16_t* units, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        if (units[i] >= 128)
            return false;
    }
    return true;
}

bool NarrowAsciiString16(char* destination, const uint16_t* units, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        if (units[i] >= 128)
            return false;
        destination[i] = (char)units[i];
    }
    return true;
}

static EngineString ConvertThroughUTF8(MonoString* string)
{
    char* utf8 = mono_string_to_utf8(string);
    if (utf8 == nullptr)
        return EngineString();
    EngineString result(utf8);
    mono_free(utf8);
    return result;
}

EngineString ScriptingStringToStdString(MonoString* string)
{
    if (string == nullptr)
        return EngineString();
    size_t length = (size_t)mono_string_length(string);
    const uint16_t* units = (const uint16_t*)mono_string_chars(string);
    if (length <= kScriptingShortStringLength)
    {
        char buffer[kScriptingShortStringLength];
        if (NarrowAsciiString16(buffer, units, length))
            return EngineString(buffer, length);
    }
    return ConvertThroughUTF8(string);
}

bool ScriptingStringToPropertyNameText(MonoString* string, EngineString& out)
{
    if (string == nullptr)
        return false;
    size_t length = (size_t)mono_string_length(string);
    const uint16_t* units = (const uint16_t*)mono_string_chars(string);
    if (length <= kScriptingPropertyNameLength)
    {
        char buffer[kScriptingPropertyNameLength + 1];
        if (NarrowAsciiString16(buffer, units, length))
        {
            buffer[length] = 0;
            out.assign(buffer, length);
            return true;
        }
    }
    out = ConvertThroughUTF8(string);
    return true;
}

void SetScriptingPropertyNameResolver(PropertyNameResolver resolver)
{
    s_PropertyNameResolver = resolver;
    ForgetScriptingPropertyNameIDs();
}

void ForgetScriptingPropertyNameIDs()
{
    s_PropertyNameGeneration.fetch_add(1, std::memory_order_acq_rel);
}

static int ResolvePropertyName(MonoString* string)
{
    EngineString name;
    if (!ScriptingStringToPropertyNameText(string, name))
        return -1;
    return s_PropertyNameResolver != nullptr ? s_PropertyNameResolver(name.c_str()) : -1;
}

// The entry of this thread's cache that holds the name's text, moved to the front of its set;
// null on a miss (the set is left as it was).
static CachedPropertyName* FindCachedPropertyName(const uint16_t* units, size_t length, uint32_t generation, CachedPropertyName* set)
{
    for (int way = 0; way < 2; way++)
    {
        const CachedPropertyName& entry = set[way];
        if (entry.generation == generation && entry.length == length && memcmp(entry.units, units, length * sizeof(uint16_t)) == 0)
        {
            if (way == 1)
                std::swap(set[0], set[1]);
            return &set[0];
        }
    }
    return nullptr;
}

int ScriptingStringToPropertyName(MonoString** string)
{
    if (string == nullptr || *string == nullptr)
        return -1;
    if (s_PropertyNameResolver == nullptr)
        return -1;
    const size_t length = (size_t)mono_string_length(*string);
    if (length > kCachedNameLength)
        return ResolvePropertyName(*string);

    const uint16_t* units = (const uint16_t*)mono_string_chars(*string);
    const uint32_t generation = s_PropertyNameGeneration.load(std::memory_order_acquire);
    CachedPropertyName* set = t_PropertyNames[HashUnits(units, length) % kCachedNameSets];
    if (const CachedPropertyName* found = FindCachedPropertyName(units, length, generation, set))
        return found->id;

    const int id = ResolvePropertyName(*string);
    set[1] = set[0];
    CachedPropertyName& slot = set[0];
    slot.generation = generation;
    slot.length = uint32_t(length);
    slot.id = id;
    memcpy(slot.units, units, length * sizeof(uint16_t));
    return id;
}

bool FindResolvedScriptingPropertyName(MonoString* string, int& id)
{
    if (string == nullptr || s_PropertyNameResolver == nullptr)
        return false;
    const size_t length = (size_t)mono_string_length(string);
    if (length > kCachedNameLength)
        return false;
    const uint16_t* units = (const uint16_t*)mono_string_chars(string);
    const uint32_t generation = s_PropertyNameGeneration.load(std::memory_order_acquire);
    const CachedPropertyName* found = FindCachedPropertyName(units, length, generation, t_PropertyNames[HashUnits(units, length) % kCachedNameSets]);
    if (found == nullptr)
        return false;
    id = found->id;
    return true;
}

static MonoString* EmptyIfNull(MonoString* string)
{
    return string != nullptr ? string : mono_string_new(mono_domain_get(), "");
}

MonoString* CreateScriptingStringOrEmpty(const char* utf8)
{
    return EmptyIfNull(utf8 != nullptr ? mono_string_new_wrapper(utf8) : nullptr);
}

MonoString* CreateScriptingStringFromStdString(const EngineString& string)
{
    return CreateScriptingStringOrEmpty(string.c_str());
}

MonoString* CreateScriptingStringFromUTF16(const uint16_t* utf16)
{
    MonoRuntimeCallScope unsafeState;
    return EmptyIfNull(utf16 != nullptr ? mono_string_from_utf16((mono_unichar2*)utf16) : nullptr);
}

MonoString* CreateScriptingStringWithLength(const char* text, size_t length)
{
    if (text == nullptr)
        return EmptyIfNull(nullptr);
    return EmptyIfNull(mono_string_new_len(mono_domain_get(), text, (unsigned int)length));
}

MonoArray* StringVectorToScriptingArray(const dynamic_array<EngineString>& strings)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), strings.size());
    for (size_t i = 0; i < strings.size(); i++)
        mono_array_setref(array, i, CreateScriptingStringFromStdString(strings[i]));
    return array;
}

void ConvertBackslashesToSlashes(EngineString& string)
{
    for (char& c : string)
    {
        if (c == '\\')
            c = '/';
    }
}
