#include "Runtime/Scripting/ScriptingStrings.h"

#include "Runtime/Mono/MonoRuntimeCallScope.h"

static PropertyNameResolver s_PropertyNameResolver = nullptr;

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
}

int ScriptingStringToPropertyName(MonoString** string)
{
    EngineString name;
    if (string == nullptr || !ScriptingStringToPropertyNameText(*string, name))
        return -1;
    return s_PropertyNameResolver != nullptr ? s_PropertyNameResolver(name.c_str()) : -1;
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
