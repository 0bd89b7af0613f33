/*
 * Backs the managed screen-space GUI components with plain functions that read and write their
 * native objects. A call first turns its managed self into a native pointer through Self and goes
 * on only if there is one; otherwise getters give null, zero or false, or leave the caller's out
 * value alone, and setters do nothing. Objects passed as arguments, such as cameras, textures and
 * fonts, go through the unchecked ScriptingObjectToObject instead. RegisterGUIElementBindings ties
 * each function to its managed name, and AddGUIElementBindingsRegistration must be called first to
 * hand that step over.
 */
#include "Runtime/ExportGenerated/Rendering/GUIElementBindings.h"

#include <atomic>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUIText.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/MemoryManager.h"

using Kesto::Material;

namespace
{
// Converts the object a call is made on. The result can be null, so a new binding has to test it
// before use, as the ones below do.
template<class T>
T* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<T>(self);
}

// The camera's pixel rectangle, or the whole window without a camera.
Rectf ReferenceRect(MonoObject* cameraObject)
{
    // A missing camera is an ordinary argument here, not an error, hence the unchecked conversion
    // and the fallback to the window.
    if (Camera* camera = ScriptingObjectToObject<Camera>(cameraObject))
        return camera->GetScreenViewportRect();
    const Rectf& window = GetRenderManager().GetWindowRect();
    // Only the window's size is kept and the origin becomes zero: a window at (100, 50) of 800 by
    // 600 gives (0, 0, 800, 600).
    return Rectf(0.0f, 0.0f, window.width, window.height);
}

// Maps bytes 0 to 255 onto 0 to 1, so 255 gives 1.0 and 51 gives 0.2. The divisor must stay a
// float: integer division would turn every value below 255 into 0.
ColorRGBA ColorOfBytes(ColorRGBA32 c)
{
    return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// GUIElement.

MonoBoolean GUIElement_INTERNAL_CALL_HitTest(MonoObject* self, const Vector3f* screenPosition, MonoObject* camera)
{
    GUIElement* element = Self<GUIElement>(self);
    // Only x and y take part in the test; z is dropped. The null check stands first, so the
    // reference rectangle is not computed for a missing element.
    return element != nullptr && element->HitTest(Vector2f(screenPosition->x, screenPosition->y), ReferenceRect(camera));
}

Rectf GUIElement_GetScreenRect(MonoObject* self, MonoObject* camera)
{
    GUIElement* element = Self<GUIElement>(self);
    // The rectangle is returned by value, so a missing element needs a definite answer: one of
    // zero size at the origin.
    return element != nullptr ? element->GetScreenRect(ReferenceRect(camera)) : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

// GUITexture.

void GUITexture_INTERNAL_get_color(MonoObject* self, ColorRGBA* out)
{
    // With no component, *out keeps whatever the caller put there, so the managed side should
    // initialise it.
    if (GUITexture* texture = Self<GUITexture>(self))
        *out = texture->GetColor();
}

// Stored as it comes: this component keeps float colours without clamping.
void GUITexture_INTERNAL_set_color(MonoObject* self, const ColorRGBA* color)
{
    if (GUITexture* texture = Self<GUITexture>(self))
        texture->SetColor(*color);
}

MonoObject* GUITexture_get_texture(MonoObject* self)
{
    GUITexture* element = Self<GUITexture>(self);
    Texture* texture = element != nullptr ? element->GetTexture() : nullptr;
    // Null stands for two cases, a missing component and a component without a texture; the caller
    // cannot tell them apart.
    return texture != nullptr ? ScriptingObjectOfObject(texture) : nullptr;
}

void GUITexture_set_texture(MonoObject* self, MonoObject* texture)
{
    if (GUITexture* element = Self<GUITexture>(self))
        element->SetTexture(ScriptingObjectToObject<Texture>(texture));
}

void GUITexture_INTERNAL_get_pixelInset(MonoObject* self, Rectf* out)
{
    if (GUITexture* texture = Self<GUITexture>(self))
        *out = texture->GetPixelInset();
}

void GUITexture_INTERNAL_set_pixelInset(MonoObject* self, const Rectf* inset)
{
    // The assignment relies on GetPixelInset handing out a reference to the stored rectangle; with
    // a returned copy the new inset would be lost.
    if (GUITexture* texture = Self<GUITexture>(self))
        texture->GetPixelInset() = *inset;
}

// Cache that the border getter and setter both pass to GetEngineRecordSlot, so that they find the
// native record in the same place of a RectOffset. It starts at -1, which no valid offset can be.
std::atomic<int> s_OffsetField{ -1 };

// A new RectOffset owning a new record of the borders; its finalizer frees the record.
MonoObject* GUITexture_get_border(MonoObject* self)
{
    // The result is a snapshot: changing the returned RectOffset does not alter the texture until
    // it is passed back through set_border.
    GUITexture* texture = Self<GUITexture>(self);
    if (texture == nullptr)
        return nullptr;
    MonoClass* klass = EngineValueClass(GetCommonScriptingClasses().rectOffset, "RectOffset");
    // mono_object_new allocates the object without running a managed constructor, so the record
    // slot has to be filled by hand below.
    MonoObject* managed = klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
    void** slot = managed != nullptr ? GetEngineRecordSlot(managed, s_OffsetField) : nullptr;
    // The slot is checked before the native record is allocated, so an early return leaves no
    // record without an owner.
    if (slot == nullptr)
        return nullptr;
    *slot = KESTO_NEW(RectOffset, kMemDefault)(texture->m_LeftBorder, texture->m_RightBorder, texture->m_TopBorder,
        texture->m_BottomBorder);
    return managed;
}

void GUITexture_set_border(MonoObject* self, MonoObject* offset)
{
    GUITexture* texture = Self<GUITexture>(self);
    if (texture == nullptr)
        return;
    // A null offset and a RectOffset whose record is null end the same way, with an exception,
    // while a missing texture returned quietly above.
    void** slot = offset != nullptr ? GetEngineRecordSlot(offset, s_OffsetField) : nullptr;
    const RectOffset* border = slot != nullptr ? static_cast<const RectOffset*>(*slot) : nullptr;
    if (border == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        // Keeps the null border from being read below if the raising call comes back here.
        return;
    }
    // The four values are copied and the component keeps no pointer to the record, which stays
    // with the managed RectOffset and may be freed with it.
    texture->m_LeftBorder = border->left;
    texture->m_RightBorder = border->right;
    texture->m_TopBorder = border->top;
    texture->m_BottomBorder = border->bottom;
}

// GUIText.

MonoString* GUIText_get_text(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    return text != nullptr ? CreateScriptingStringFromStdString(text->m_Text) : nullptr;
}

void GUIText_set_text(MonoObject* self, MonoString* value)
{
    if (GUIText* text = Self<GUIText>(self))
        text->m_Text = ScriptingStringToStdString(value);
}

// The component's own copy of its material (its own, its font's or the default font's, else
// the built-in "Font.mat"), made and kept on first use.
MonoObject* GUIText_get_material(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    if (text == nullptr)
        return nullptr;
    // GetFontAndMaterial fills both variables by reference. The font is needed only to make the
    // call; the material is what counts here.
    Font* font = nullptr;
    Material* material = nullptr;
    text->GetFontAndMaterial(font, material);
    if (material == nullptr)
        material = GetDefaultResourceTable().GetResource<Material>("Font.mat");
    if (material == nullptr)
        return nullptr;
    // Storing a new instance on the component lets the next read find it through
    // GetFontAndMaterial. If a text shows its font's material F, the first read makes a copy C and
    // sets it; later reads start from C, so edits made through this property do not reach other
    // users of F.
    Material* instance = Material::GetInstantiatedMaterial(material, text);
    if (instance != material)
        text->SetMaterial(instance);
    return instance != nullptr ? ScriptingObjectOfObject(instance) : nullptr;
}

void GUIText_set_material(MonoObject* self, MonoObject* material)
{
    // The given material is set as it is, with no copy; a copy is a matter for a later
    // get_material.
    if (GUIText* text = Self<GUIText>(self))
        text->SetMaterial(ScriptingObjectToObject<Material>(material));
}

void GUIText_Internal_GetPixelOffset(MonoObject* self, Vector2f* out)
{
    if (GUIText* text = Self<GUIText>(self))
        *out = text->m_PixelOffset;
}

void GUIText_INTERNAL_CALL_Internal_SetPixelOffset(MonoObject* self, const Vector2f* offset)
{
    if (GUIText* text = Self<GUIText>(self))
        text->m_PixelOffset = *offset;
}

MonoObject* GUIText_get_font(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    Font* font = text != nullptr ? text->GetFont() : nullptr;
    // Reports what GetFont gives; the fallback to a built-in resource in get_material has no
    // counterpart here.
    return font != nullptr ? ScriptingObjectOfObject(font) : nullptr;
}

void GUIText_set_font(MonoObject* self, MonoObject* font)
{
    if (GUIText* text = Self<GUIText>(self))
        text->SetFont(ScriptingObjectToObject<Font>(font));
}

int GUIText_get_alignment(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    return text != nullptr ? text->m_Alignment : 0;
}

void GUIText_set_alignment(MonoObject* self, int alignment)
{
    // The value is narrowed to 16 bits without a range check, so it must lie within -32768 to
    // 32767 to read back unchanged; 65537 would come back as 1.
    if (GUIText* text = Self<GUIText>(self))
        text->m_Alignment = int16_t(alignment);
}

int GUIText_get_anchor(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    return text != nullptr ? text->m_Anchor : 0;
}

void GUIText_set_anchor(MonoObject* self, int anchor)
{
    // Narrowed to 16 bits in the same way as the alignment.
    if (GUIText* text = Self<GUIText>(self))
        text->m_Anchor = int16_t(anchor);
}

float GUIText_get_lineSpacing(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    return text != nullptr ? text->m_LineSpacing : 0.0f;
}

void GUIText_set_lineSpacing(MonoObject* self, float spacing)
{
    // A plain store: zero and negative spacings are kept as they come, and the same holds for the
    // tab size and font size below.
    if (GUIText* text = Self<GUIText>(self))
        text->m_LineSpacing = spacing;
}

float GUIText_get_tabSize(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    return text != nullptr ? text->m_TabSize : 0.0f;
}

void GUIText_set_tabSize(MonoObject* self, float size)
{
    if (GUIText* text = Self<GUIText>(self))
        text->m_TabSize = size;
}

int GUIText_get_fontSize(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    return text != nullptr ? text->m_FontSize : 0;
}

void GUIText_set_fontSize(MonoObject* self, int size)
{
    if (GUIText* text = Self<GUIText>(self))
        text->m_FontSize = size;
}

int GUIText_get_fontStyle(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    return text != nullptr ? text->m_FontStyle : 0;
}

void GUIText_set_fontStyle(MonoObject* self, int style)
{
    if (GUIText* text = Self<GUIText>(self))
        text->m_FontStyle = style;
}

MonoBoolean GUIText_get_richText(MonoObject* self)
{
    GUIText* text = Self<GUIText>(self);
    // The null test guards the field read, so a missing component reports false.
    return text != nullptr && text->m_RichText;
}

void GUIText_set_richText(MonoObject* self, ScriptingBool richText)
{
    if (GUIText* text = Self<GUIText>(self))
        text->m_RichText = ScriptingBoolToBool(richText);
}

void GUIText_INTERNAL_get_color(MonoObject* self, ColorRGBA* out)
{
    // The text's colour is kept as four bytes, unlike GUITexture's floats, so a read gives
    // multiples of 1/255: a stored byte of 128 comes back as about 0.502.
    if (GUIText* text = Self<GUIText>(self))
        *out = ColorOfBytes(text->m_Color);
}

void GUIText_INTERNAL_set_color(MonoObject* self, const ColorRGBA* color)
{
    // The conversion to bytes loses precision, so a colour set and then read back may differ
    // slightly from the one passed in.
    if (GUIText* text = Self<GUIText>(self))
        text->m_Color = ColorRGBA32(*color);
}

// GUILayer.

MonoObject* GUILayer_INTERNAL_CALL_HitTest(MonoObject* self, const Vector3f* screenPosition)
{
    GUILayer* layer = Self<GUILayer>(self);
    // The layer is given the point alone, without a camera or rectangle, unlike GUIElement's test.
    // Null means that nothing was hit or that there is no layer.
    GUIElement* hit = layer != nullptr ? layer->HitTest(Vector2f(screenPosition->x, screenPosition->y)) : nullptr;
    return hit != nullptr ? ScriptingObjectOfObject(hit) : nullptr;
}

bool RegisterGUIElementBindings()
{
    // The cast to const void* drops the signature, so the compiler cannot check a function against
    // its managed declaration; the name, parameter order and types must be kept in step by hand.
    // Being static, the table also outlives the call.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GUIElement::INTERNAL_CALL_HitTest", (const void*)&GUIElement_INTERNAL_CALL_HitTest },
        { "KestoEngine.GUIElement::GetScreenRect", (const void*)&GUIElement_GetScreenRect },
        { "KestoEngine.GUITexture::INTERNAL_get_color", (const void*)&GUITexture_INTERNAL_get_color },
        { "KestoEngine.GUITexture::INTERNAL_set_color", (const void*)&GUITexture_INTERNAL_set_color },
        { "KestoEngine.GUITexture::get_texture", (const void*)&GUITexture_get_texture },
        { "KestoEngine.GUITexture::set_texture", (const void*)&GUITexture_set_texture },
        { "KestoEngine.GUITexture::INTERNAL_get_pixelInset", (const void*)&GUITexture_INTERNAL_get_pixelInset },
        { "KestoEngine.GUITexture::INTERNAL_set_pixelInset", (const void*)&GUITexture_INTERNAL_set_pixelInset },
        { "KestoEngine.GUITexture::get_border", (const void*)&GUITexture_get_border },
        { "KestoEngine.GUITexture::set_border", (const void*)&GUITexture_set_border },
        { "KestoEngine.GUIText::get_text", (const void*)&GUIText_get_text },
        { "KestoEngine.GUIText::set_text", (const void*)&GUIText_set_text },
        { "KestoEngine.GUIText::get_material", (const void*)&GUIText_get_material },
        { "KestoEngine.GUIText::set_material", (const void*)&GUIText_set_material },
        { "KestoEngine.GUIText::Internal_GetPixelOffset", (const void*)&GUIText_Internal_GetPixelOffset },
        { "KestoEngine.GUIText::INTERNAL_CALL_Internal_SetPixelOffset", (const void*)&GUIText_INTERNAL_CALL_Internal_SetPixelOffset },
        { "KestoEngine.GUIText::get_font", (const void*)&GUIText_get_font },
        { "KestoEngine.GUIText::set_font", (const void*)&GUIText_set_font },
        { "KestoEngine.GUIText::get_alignment", (const void*)&GUIText_get_alignment },
        { "KestoEngine.GUIText::set_alignment", (const void*)&GUIText_set_alignment },
        { "KestoEngine.GUIText::get_anchor", (const void*)&GUIText_get_anchor },
        { "KestoEngine.GUIText::set_anchor", (const void*)&GUIText_set_anchor },
        { "KestoEngine.GUIText::get_lineSpacing", (const void*)&GUIText_get_lineSpacing },
        { "KestoEngine.GUIText::set_lineSpacing", (const void*)&GUIText_set_lineSpacing },
        { "KestoEngine.GUIText::get_tabSize", (const void*)&GUIText_get_tabSize },
        { "KestoEngine.GUIText::set_tabSize", (const void*)&GUIText_set_tabSize },
        { "KestoEngine.GUIText::get_fontSize", (const void*)&GUIText_get_fontSize },
        { "KestoEngine.GUIText::set_fontSize", (const void*)&GUIText_set_fontSize },
        { "KestoEngine.GUIText::get_fontStyle", (const void*)&GUIText_get_fontStyle },
        { "KestoEngine.GUIText::set_fontStyle", (const void*)&GUIText_set_fontStyle },
        { "KestoEngine.GUIText::get_richText", (const void*)&GUIText_get_richText },
        { "KestoEngine.GUIText::set_richText", (const void*)&GUIText_set_richText },
        { "KestoEngine.GUIText::INTERNAL_get_color", (const void*)&GUIText_INTERNAL_get_color },
        { "KestoEngine.GUIText::INTERNAL_set_color", (const void*)&GUIText_INTERNAL_set_color },
        { "KestoEngine.GUILayer::INTERNAL_CALL_HitTest", (const void*)&GUILayer_INTERNAL_CALL_HitTest },
    };
    // The count is taken from the array itself, so a new entry needs no second edit.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddGUIElementBindingsRegistration()
{
    // Repeated calls add the registration once. The flag is a plain bool without a lock, so calls
    // must not overlap on different threads.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterGUIElementBindings);
    }
}
