/*
 * Hands the content of a managed TextAsset to scripts, as a string or as a byte array. Both calls
 * resolve the receiver first and return null when that yields no native asset.
 */
#include "Runtime/ExportGenerated/TextAssetBindings.h"

#include <cstring>
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
// The text ends at the content's first zero byte.
MonoString* TextAsset_get_text(MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectChecked<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    return CreateScriptingStringOrEmpty(asset->GetScript().c_str());
}

// Every byte of the content, in a new array.
MonoArray* TextAsset_get_bytes(MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectChecked<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    const EngineString& content = asset->GetScript();
    // The length comes from size(), so zero bytes inside the content are kept here: content of a,
    // b, zero, c gives four bytes, while the text getter stops at "ab".
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), content.size());
    // Empty content skips the copy and returns an array of length zero, not null.
    if (bytes != nullptr && !content.empty())
        memcpy(mono_array_addr(bytes, char, 0), content.data(), content.size());
    return bytes;
}
} // namespace

bool RegisterTextAssetBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.TextAsset::get_text", (const void*)&TextAsset_get_text },
        { "KestoEngine.TextAsset::get_bytes", (const void*)&TextAsset_get_bytes },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
