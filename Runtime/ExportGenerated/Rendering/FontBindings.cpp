/*
 * Connects the managed Font to the native one: creating it, its default material and names, its
 * character table and queries about single characters. Character records cross the boundary as
 * ScriptingCharacterInfo, copied field by field in both directions. A query for one character
 * first brings size and style into the form the font's table uses, then reads the rectangles and
 * the width. Calls on an object without a native font leave without effect and return null or 0.
 */
#include "Runtime/ExportGenerated/Rendering/FontBindings.h"

#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

using Kesto::Material;

namespace
{
Font* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Font>(self);
}

void Font_Internal_CreateFont(MonoObject* managed, MonoString* name)
{
    if (managed == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    Font* font = static_cast<Font*>(Font::Produce(kMemFont, kRegisterNow));
    // When no font could be made, the managed object stays without a native one.
    if (font == nullptr)
        return;
    // The font takes its instance ID, its default values and its awake step before it is named and
    // attached, so the managed object is never tied to a half-built font.
    Object::AllocateInstanceID(font);
    font->Reset();
    font->ResetFromContext();
    font->AwakeAfterLoad(0);
    font->SetName(ScriptingStringToStdString(name).c_str());
    AttachScriptingObject(managed, font);
}

MonoObject* Font_get_material(MonoObject* self)
{
    Font* font = Self(self);
    // Resolves the stored reference; one that leads to no material gives the script null.
    Material* material = font != nullptr ? font->m_DefaultMaterial.Get() : nullptr;
    return material != nullptr ? ScriptingObjectOfObject(material) : nullptr;
}

void Font_set_material(MonoObject* self, MonoObject* material)
{
    if (Font* font = Self(self))
        font->m_DefaultMaterial = PPtr<Material>(ScriptingObjectToObject<Material>(material));
}

// A dynamic font has every character from the space on.
MonoBoolean Font_HasCharacter(MonoObject* self, uint16_t character)
{
    Font* font = Self(self);
    if (font == nullptr)
        return 0;
    if (font->IsDynamic())
        return font->HasDynamicCharacter(character);
    // The table of a font that is not dynamic is searched with size 0 and style 0, the same values
    // QuerySizeAndStyle falls back to for such a font.
    return font->HasCharacter(character, 0, 0);
}

MonoArray* Font_get_fontNames(MonoObject* self)
{
    Font* font = Self(self);
    if (font == nullptr)
        return nullptr;
    return StringVectorToScriptingArray(font->m_FontNames);
}

void Font_set_fontNames(MonoObject* self, MonoArray* names)
{
    Font* font = Self(self);
    if (font == nullptr)
        return;
    dynamic_array<EngineString> list(kMemFont);
    // A null array counts as an empty one, so the font is given an empty list of names.
    const uintptr_t count = names != nullptr ? mono_array_length(names) : 0;
    for (uintptr_t i = 0; i < count; ++i)
    {
        MonoString* name = mono_array_get(names, MonoString*, i);
        // A null entry becomes an empty name instead of being dropped, so the names after it keep
        // their positions.
        list.push_back(name != nullptr ? ScriptingStringToStdString(name) : EngineString());
    }
    font->SetFontNames(list);
}

// Turns a native record into the script's form. Index and style change from unsigned to signed
// with their bits kept: an index of 0xFFFFFFFF arrives as -1, and Font_set_characterInfo turns it
// back.
ScriptingCharacterInfo ToScripting(const CharacterInfo& info)
{
    ScriptingCharacterInfo out;
    out.index = int32_t(info.index);
    out.uv = info.uv;
    out.vert = info.vert;
    out.width = info.width;
    out.size = info.size;
    out.style = int32_t(info.style);
    out.flipped = info.flipped;
    return out;
}

MonoArray* Font_get_characterInfo(MonoObject* self)
{
    Font* font = Self(self);
    if (font == nullptr)
        return nullptr;
    dynamic_array<ScriptingCharacterInfo> records(kMemTempAlloc);
    // Room for all the records at once, so the loop does not have to grow the list.
    records.reserve(font->m_CharacterRects.size());
    for (const CharacterInfo& info : font->m_CharacterRects)
        records.push_back(ToScripting(info));
    // The records are handed over as a block of 52 bytes each, 156 bytes for three, so the managed
    // CharacterInfo must have the same fields in the same order.
    return CreateValueArray(GetCommonEngineClass("CharacterInfo"), records.data(), records.size(), sizeof(ScriptingCharacterInfo));
}

// Records start as index -1 and zeros (and frame 0); the lookup is rebuilt, which gives the
// records of index -1 their position.
void Font_set_characterInfo(MonoObject* self, MonoArray* infos)
{
    Font* font = Self(self);
    if (font == nullptr)
        return;
    // Filled in by ValueArrayElements below. With a count of 0 the loop is skipped and the font
    // ends up with an empty table.
    size_t count = 0;
    const ScriptingCharacterInfo* elements =
        static_cast<const ScriptingCharacterInfo*>(ValueArrayElements(infos, sizeof(ScriptingCharacterInfo), &count));
    dynamic_array<CharacterInfo> records(kMemFont);
    records.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        CharacterInfo& record = records[i];
        record.index = uint32_t(elements[i].index);
        record.uv = elements[i].uv;
        record.vert = elements[i].vert;
        record.width = elements[i].width;
        record.size = elements[i].size;
        record.style = uint32_t(elements[i].style);
        // The managed record has no such field, so a table read by a script and written back loses
        // its frames.
        record.lastUsedInFrame = 0;
        record.flipped = elements[i].flipped;
    }
    // The finished list replaces the old table as a whole: characters the script left out are
    // gone. The lookup is rebuilt after this, since it is made from the new records.
    font->m_CharacterRects = records;
    font->CacheRects();
}

void Font_RequestCharactersInTexture(MonoObject* self, MonoString* characters, int size, int style)
{
    Font* font = Self(self);
    if (font == nullptr || characters == nullptr)
        return;
    // An empty list of changes: one size and one style hold for the whole text.
    const dynamic_array<TextFormatChange> noChanges(kMemTempAlloc);
    // The characters are read in place from the managed string. The length counts UTF-16 units, so
    // a character outside the basic plane counts as two.
    font->CacheFontForText(reinterpret_cast<const uint16_t*>(mono_string_chars(characters)), mono_string_length(characters),
        size, unsigned(style), noChanges);
}

// The size and style a query uses: the font's own size counts as 0; other fonts than dynamic
// ones know no overrides.
void QuerySizeAndStyle(const Font& font, int& size, int& style)
{
    // Must come before the check below, or a font that is not dynamic would report an error for
    // its own size. With a font size of 16, a request for 16 becomes 0 and passes; a request for
    // 24 stays 24 on a dynamic font, but logs the error and falls back to 0 on another.
    if (size == font.m_FontSize)
        size = 0;
    if (!font.IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        size = 0;
        style = 0;
    }
}

MonoBoolean Font_GetCharacterInfo(MonoObject* self, uint16_t character, ScriptingCharacterInfo* out, int size, int style)
{
    Font* font = Self(self);
    if (font == nullptr || out == nullptr)
        return 0;
    QuerySizeAndStyle(*font, size, style);
    // Asks about the texture as it is now and adds nothing to it; Font_RequestCharactersInTexture
    // is the call that requests characters. On a miss the function returns before it writes to the
    // record.
    if (!font->HasCharacterInTexture(character, size, unsigned(style)))
        return 0;
    out->index = character;
    // The size after QuerySizeAndStyle: a script that asks for the font's own size reads 0 here.
    out->size = size;
    out->style = style;
    // Fills the two rectangles and the flipped flag directly in the script's record. The width
    // comes from a separate call with the same size and style.
    font->GetCharacterRenderInfo(character, size, unsigned(style), out->uv, out->vert, out->flipped);
    out->width = font->GetCharacterWidth(character, size, unsigned(style));
    return 1;
}

bool RegisterFontBindings()
{
    // Each row pairs a full managed name with its function. The pairing is by text, so renaming a
    // managed method means changing its row too.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Font::Internal_CreateFont", (const void*)&Font_Internal_CreateFont },
        { "KestoEngine.Font::get_material", (const void*)&Font_get_material },
        { "KestoEngine.Font::set_material", (const void*)&Font_set_material },
        { "KestoEngine.Font::HasCharacter", (const void*)&Font_HasCharacter },
        { "KestoEngine.Font::get_fontNames", (const void*)&Font_get_fontNames },
        { "KestoEngine.Font::set_fontNames", (const void*)&Font_set_fontNames },
        { "KestoEngine.Font::get_characterInfo", (const void*)&Font_get_characterInfo },
        { "KestoEngine.Font::set_characterInfo", (const void*)&Font_set_characterInfo },
        { "KestoEngine.Font::RequestCharactersInTexture", (const void*)&Font_RequestCharactersInTexture },
        { "KestoEngine.Font::GetCharacterInfo", (const void*)&Font_GetCharacterInfo },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddFontBindingsRegistration()
{
    // Only the first call adds the registration; the flag stays set for the life of the process.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterFontBindings);
    }
}
