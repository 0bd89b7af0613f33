#include "Runtime/Scripting/TextAsset.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include <cstring>
#include "Runtime/Scripting/ScriptingStrings.h"

TextAsset::TextAsset(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

TextAsset::~TextAsset() = default;

namespace
{
// Without a runtime: well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsWellFormedUTF8(const unsigned char* p, size_t size)
{
    size_t i = 0;
    while (i < size)
    {
        unsigned char c = p[i];
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
        if (extra == 4 || i + extra >= size)
            return false;
        uint32_t value = extra == 0 ? c : c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; k++)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (p[i + k] & 0x3F);
        }
        static const uint32_t kSmallest[] = { 0, 0x80, 0x800, 0x10000 };
        if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Whether the runtime accepts the bytes as UTF-8. Its conversion stops at a zero byte, so each
// run between zero bytes is offered on its own.
bool ConvertsToManagedString(const EngineString& text)
{
    if (mono_domain_get() == nullptr)
        return IsWellFormedUTF8(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    for (const char* run = begin; run < end; run += strlen(run) + 1)
    {
        if (*run != 0 && mono_string_new_wrapper(run) == nullptr)
            return false;
    }
    return true;
}
}

bool TextAsset::SetScript(const EngineString& text, bool raw)
{
    m_Script = text;
    if (raw || ConvertsToManagedString(text))
        return true;
    EngineString kept;
    kept.reserve(text.size());
    for (char c : text)
        if ((unsigned char)c <= 126)
            kept.push_back(c);
    m_Script = kept;
    return true;
}

const EngineString& TextAsset::GetScriptClassName() const
{
    static const EngineString kEmpty;
    return kEmpty;
}

EngineString ScriptingStringArgumentToStdString(MonoString** argument)
{
    return argument != nullptr ? ScriptingStringToStdString(*argument) : EngineString();
}

int GetScriptingStringLength(MonoString* string)
{
    return string != nullptr ? mono_string_length(string) : 0;
}

KESTO_IMPLEMENT_OBJECT_CLASS(TextAsset)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TextAsset, nullptr, nullptr, nullptr)
