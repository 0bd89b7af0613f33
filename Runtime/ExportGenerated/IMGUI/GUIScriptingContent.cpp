/*
 * Carries GUI contents, texts and style pointers between managed objects and native code. A
 * managed content is read straight from its memory: the field offsets are looked up by name, kept
 * for the last class seen, and used to fetch the text, image and tooltip for the one shared native
 * content. Because that content is shared, a caller must finish with it before converting another.
 */
#include "Runtime/ExportGenerated/IMGUI/GUIScriptingContent.h"

#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/Utilities/UTF16String.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
// Offsets of the content's three fields in the last class seen (main thread only).
struct ContentFields
{
    // The class the offsets below belong to; an offset of -1 means the class has no such field.
    MonoClass* klass = nullptr;
    int text = -1;
    int image = -1;
    int tooltip = -1;
};
ContentFields s_Fields;

int FieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    return field != nullptr ? int(mono_field_get_offset(field)) : -1;
}

const ContentFields* FieldsOf(MonoObject* content)
{
    MonoClass* klass = mono_object_get_class(content);
    // Lookup by name runs only when the class changes. A class that lacks a field is remembered
    // too, and keeps giving null without a new lookup.
    if (klass != s_Fields.klass)
    {
        s_Fields.klass = klass;
        s_Fields.text = FieldOffset(klass, "m_Text");
        s_Fields.image = FieldOffset(klass, "m_Image");
        s_Fields.tooltip = FieldOffset(klass, "m_Tooltip");
    }
    return s_Fields.text >= 0 && s_Fields.image >= 0 && s_Fields.tooltip >= 0 ? &s_Fields : nullptr;
}

template<class T>
T FieldAt(MonoObject* object, int offset)
{
    // Mono counts a field's offset from the start of the object, header included, so it is added
    // to the object pointer as it is. T must be the field's real type, as nothing checks it.
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}
}

GUIContent& GUIContentFromScripting(MonoObject* content)
{
    // Content of a class without the three fields is treated just like null content.
    const ContentFields* fields = content != nullptr ? FieldsOf(content) : nullptr;
    if (fields == nullptr)
        return FillSharedGUIContent(nullptr);
    MonoString* text = FieldAt<MonoString*>(content, fields->text);
    MonoString* tooltip = FieldAt<MonoString*>(content, fields->tooltip);
    GUIContentFields native;
    if (text != nullptr)
    {
        // The pointer leads into the managed string itself and the length counts UTF-16 units, not
        // bytes.
        native.text = mono_string_chars(text);
        native.textLength = mono_string_length(text);
    }
    if (tooltip != nullptr)
    {
        native.tooltip = mono_string_chars(tooltip);
        native.tooltipLength = mono_string_length(tooltip);
    }
    native.imageInstanceID = GetInstanceIDOfScriptingObject(FieldAt<MonoObject*>(content, fields->image));
    return FillSharedGUIContent(&native);
}

MonoString* UTF16StringToScripting(const UTF16String* text)
{
    if (text == nullptr || text->text == nullptr || text->length <= 0)
        return nullptr;
    return mono_string_new_utf16(mono_domain_get(), text->text, text->length);
}

void ScriptingStringToUTF16(MonoString* string, UTF16String& out)
{
    if (string == nullptr)
        out.Clear();
    else
        out.CopyFrom(mono_string_chars(string), mono_string_length(string));
}

GUIStyle* GUIStyleFromScriptingPointer(void* style)
{
    if (style == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    // After raising, a null style still reaches this return, so callers must test the result.
    return static_cast<GUIStyle*>(style);
}
