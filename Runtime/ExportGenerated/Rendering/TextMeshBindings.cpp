/*
 * Native accessors behind the managed TextMesh's properties, one getter and setter pair per
 * setting. Each call goes through Self, which turns the managed wrapper into the native component,
 * then forwards to that component's own accessor. Strings, fonts, booleans and colors are
 * converted on the way, while numbers pass unchanged. RegisterTextMeshBindings holds the table of
 * names and functions, and AddTextMeshBindingsRegistration hands it to the list of registrations,
 * so nothing is bound until that list is run. Apart from the flag for that hand-over, no state is
 * kept here.
 */
#include "Runtime/ExportGenerated/Rendering/TextMeshBindings.h"

#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// Uses the checked conversion, which raises a managed exception when the wrapper has no engine
// object. The callers still test the result: without a component a getter returns zero or null and
// a setter does nothing, so a null pointer is never followed.
TextMesh* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<TextMesh>(self);
}

MonoString* TextMesh_get_text(MonoObject* self)
{
    TextMesh* text = Self(self);
    // Null is returned only when there is no component; an empty text still goes through the
    // string conversion.
    return text != nullptr ? CreateScriptingStringFromStdString(text->GetText()) : nullptr;
}

// A null string is the empty text.
void TextMesh_set_text(MonoObject* self, MonoString* value)
{
    if (TextMesh* text = Self(self))
        text->SetText(value != nullptr ? ScriptingStringToStdString(value) : EngineString());
}

// The built-in font when the component has none.
MonoObject* TextMesh_get_font(MonoObject* self)
{
    TextMesh* text = Self(self);
    Font* font = text != nullptr ? text->GetFont() : nullptr;
    return font != nullptr ? ScriptingObjectOfObject(font) : nullptr;
}

// The component is converted with the check but the font without it, because a null font is a
// legal value: it becomes an empty reference, and the getter then gives the built-in font.
void TextMesh_set_font(MonoObject* self, MonoObject* font)
{
    if (TextMesh* text = Self(self))
        text->SetFont(PPtr<Font>(ScriptingObjectToObject<Font>(font)));
}

int TextMesh_get_fontSize(MonoObject* self)
{
    TextMesh* text = Self(self);
    return text != nullptr ? text->GetFontSize() : 0;
}

void TextMesh_set_fontSize(MonoObject* self, int value)
{
    if (TextMesh* text = Self(self))
        text->SetFontSize(value);
}

// The style crosses as a plain integer, as alignment and anchor do below; this layer does no
// mapping or range check in either direction.
int TextMesh_get_fontStyle(MonoObject* self)
{
    TextMesh* text = Self(self);
    return text != nullptr ? text->GetFontStyle() : 0;
}

void TextMesh_set_fontStyle(MonoObject* self, int value)
{
    if (TextMesh* text = Self(self))
        text->SetFontStyle(value);
}

float TextMesh_get_offsetZ(MonoObject* self)
{
    TextMesh* text = Self(self);
    return text != nullptr ? text->GetOffsetZ() : 0.0f;
}

void TextMesh_set_offsetZ(MonoObject* self, float value)
{
    if (TextMesh* text = Self(self))
        text->SetOffsetZ(value);
}

int TextMesh_get_alignment(MonoObject* self)
{
    TextMesh* text = Self(self);
    return text != nullptr ? text->GetAlignment() : 0;
}

void TextMesh_set_alignment(MonoObject* self, int value)
{
    if (TextMesh* text = Self(self))
        text->SetAlignment(value);
}

int TextMesh_get_anchor(MonoObject* self)
{
    TextMesh* text = Self(self);
    return text != nullptr ? text->GetAnchor() : 0;
}

void TextMesh_set_anchor(MonoObject* self, int value)
{
    if (TextMesh* text = Self(self))
        text->SetAnchor(value);
}

float TextMesh_get_characterSize(MonoObject* self)
{
    TextMesh* text = Self(self);
    return text != nullptr ? text->GetCharacterSize() : 0.0f;
}

void TextMesh_set_characterSize(MonoObject* self, float value)
{
    if (TextMesh* text = Self(self))
        text->SetCharacterSize(value);
}

float TextMesh_get_lineSpacing(MonoObject* self)
{
    TextMesh* text = Self(self);
    return text != nullptr ? text->GetLineSpacing() : 0.0f;
}

void TextMesh_set_lineSpacing(MonoObject* self, float value)
{
    if (TextMesh* text = Self(self))
        text->SetLineSpacing(value);
}

float TextMesh_get_tabSize(MonoObject* self)
{
    TextMesh* text = Self(self);
    return text != nullptr ? text->GetTabSize() : 0.0f;
}

void TextMesh_set_tabSize(MonoObject* self, float value)
{
    if (TextMesh* text = Self(self))
        text->SetTabSize(value);
}

MonoBoolean TextMesh_get_richText(MonoObject* self)
{
    TextMesh* text = Self(self);
    return text != nullptr ? text->GetRichText() : 0;
}

// The managed boolean arrives as its marshalled type and is turned into a C++ bool here, so the
// component never sees the raw value.
void TextMesh_set_richText(MonoObject* self, ScriptingBool value)
{
    if (TextMesh* text = Self(self))
        text->SetRichText(ScriptingBoolToBool(value));
}

// The color is returned through a pointer rather than as a struct result. Without a component the
// target is left as the caller had it.
void TextMesh_INTERNAL_get_color(MonoObject* self, ColorRGBA* out)
{
    if (TextMesh* text = Self(self))
    {
        // Bytes 0 to 255 become floats 0 to 1: 255 gives 1.0, 51 gives 0.2 and 128 gives about
        // 0.502. What a script reads back is therefore a multiple of 1/255 and can differ slightly
        // from the float it set.
        const ColorRGBA32 c = text->GetColor();
        *out = ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
}

// Stored as bytes; only a change of a byte rebuilds the mesh.
void TextMesh_INTERNAL_set_color(MonoObject* self, const ColorRGBA* color)
{
    if (TextMesh* text = Self(self))
        text->SetColor(ColorRGBA32(*color));
}

// Each name must equal the namespace, class and method of the managed declaration, since Mono
// finds the function by that text. Mono does not compare the native signature, so a changed
// parameter type has to be changed on both sides by hand.
bool RegisterTextMeshBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.TextMesh::get_text", (const void*)&TextMesh_get_text },
        { "KestoEngine.TextMesh::set_text", (const void*)&TextMesh_set_text },
        { "KestoEngine.TextMesh::get_font", (const void*)&TextMesh_get_font },
        { "KestoEngine.TextMesh::set_font", (const void*)&TextMesh_set_font },
        { "KestoEngine.TextMesh::get_fontSize", (const void*)&TextMesh_get_fontSize },
        { "KestoEngine.TextMesh::set_fontSize", (const void*)&TextMesh_set_fontSize },
        { "KestoEngine.TextMesh::get_fontStyle", (const void*)&TextMesh_get_fontStyle },
        { "KestoEngine.TextMesh::set_fontStyle", (const void*)&TextMesh_set_fontStyle },
        { "KestoEngine.TextMesh::get_offsetZ", (const void*)&TextMesh_get_offsetZ },
        { "KestoEngine.TextMesh::set_offsetZ", (const void*)&TextMesh_set_offsetZ },
        { "KestoEngine.TextMesh::get_alignment", (const void*)&TextMesh_get_alignment },
        { "KestoEngine.TextMesh::set_alignment", (const void*)&TextMesh_set_alignment },
        { "KestoEngine.TextMesh::get_anchor", (const void*)&TextMesh_get_anchor },
        { "KestoEngine.TextMesh::set_anchor", (const void*)&TextMesh_set_anchor },
        { "KestoEngine.TextMesh::get_characterSize", (const void*)&TextMesh_get_characterSize },
        { "KestoEngine.TextMesh::set_characterSize", (const void*)&TextMesh_set_characterSize },
        { "KestoEngine.TextMesh::get_lineSpacing", (const void*)&TextMesh_get_lineSpacing },
        { "KestoEngine.TextMesh::set_lineSpacing", (const void*)&TextMesh_set_lineSpacing },
        { "KestoEngine.TextMesh::get_tabSize", (const void*)&TextMesh_get_tabSize },
        { "KestoEngine.TextMesh::set_tabSize", (const void*)&TextMesh_set_tabSize },
        { "KestoEngine.TextMesh::get_richText", (const void*)&TextMesh_get_richText },
        { "KestoEngine.TextMesh::set_richText", (const void*)&TextMesh_set_richText },
        { "KestoEngine.TextMesh::INTERNAL_get_color", (const void*)&TextMesh_INTERNAL_get_color },
        { "KestoEngine.TextMesh::INTERNAL_set_color", (const void*)&TextMesh_INTERNAL_set_color },
    };
    // The count comes from the array itself, so a new row needs no other edit.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// Only queues the function above; the binding happens when the registrations run, so this has to
// be called before that.
void AddTextMeshBindingsRegistration()
{
    // The flag lives as long as the process, so a second call adds no duplicate registration.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterTextMeshBindings);
    }
}
