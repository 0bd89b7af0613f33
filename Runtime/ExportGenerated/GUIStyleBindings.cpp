/*
 * Implements the internal calls of the managed style, style state and rect offset classes on top
 * of native records. A call takes the managed object, finds the slot that holds its record address
 * through RecordSlot, and then reads or writes the record; without a record it leaves a
 * null-reference exception pending and changes nothing. Init and InitCopy fill the slot and
 * Cleanup empties it. The lookups offered to native code use the same slots but raise nothing.
 * RegisterGUIStyleBindings ties the functions to their managed names.
 */
#include "Runtime/ExportGenerated/GUIStyleBindings.h"

#include <atomic>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/MemoryManager.h"

// Records made by Init or InitCopy belong to their managed object and are freed by Cleanup,
// which also clears the field so a second Cleanup frees nothing. State and offset wrappers made
// by a style point into the style's record; the managed classes never clean those up.

namespace
{
// Offset of m_Ptr in one managed class (and its subclasses); -1 until the first call. The
// finalizer thread may resolve it too, hence the atomic.
struct RecordField
{
    // Handed on by reference, so that the lookup can fill it in on first use. -1 can stand for
    // "not resolved" because no field has a negative offset.
    std::atomic<int> offset{ -1 };
};
// One cache for each of the three managed classes, since each has its own m_Ptr. A cache must
// always be used with the record type it belongs to, because the slot itself is an untyped
// pointer.
RecordField s_StyleField, s_StateField, s_OffsetField;

// Gives the address of the field inside the managed object, not the record address stored there,
// so callers can overwrite the field as well as read it. Callers have to allow for a null slot.
void** RecordSlot(MonoObject* managed, RecordField& cache)
{
    return GetEngineRecordSlot(managed, cache.offset);
}

// Null has two causes here: the object has no slot, or its slot is empty. The cast is unchecked,
// so T has to match the cache passed in.
template<class T>
T* GetRecord(MonoObject* managed, RecordField& cache)
{
    void** slot = RecordSlot(managed, cache);
    return slot != nullptr ? static_cast<T*>(LoadNativeRecord(slot)) : nullptr;
}

// The record or, when there is none, a pending null-reference exception and null.
template<class T>
T* RequireRecord(MonoObject* managed, RecordField& cache)
{
    T* record = GetRecord<T>(managed, cache);
    if (record == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    // Raising only marks the exception as pending and execution goes on, so the null reaches the
    // caller, which must test it before touching the record.
    return record;
}

// Takes over the new record: it goes into the slot or, if there is no slot, is deleted here so
// that it does not leak. The old value of the slot is not looked at, so the object is expected to
// have no record yet.
template<class T>
void StoreNewRecord(MonoObject* self, RecordField& cache, T* record)
{
    if (void** slot = RecordSlot(self, cache))
        StoreNativeRecord(slot, record);
    else
        KESTO_DELETE(record, kMemDefault);
}

// The release function takes a plain function and an untyped pointer; the template argument
// restores the type so that the right destructor runs. The memory label has to be the one the
// record was allocated with.
template<class T>
void DeleteRecord(void* object)
{
    T* record = static_cast<T*>(object);
    KESTO_DELETE(record, kMemDefault);
}

// The finalizers call Cleanup on the collector's thread; the record is freed on the main thread.
template<class T>
void FreeRecord(MonoObject* self, RecordField& cache)
{
    // Passes the slot rather than the record, so that the field can be emptied along with the
    // release.
    ReleaseNativeRecordOnMainThread(RecordSlot(self, cache), &DeleteRecord<T>);
}

// These three fix the pairing of record type and cache in one place, and the calls below go
// through them. A null result means the exception is already pending, so a caller just returns.
GUIStyle* Style(MonoObject* self) { return RequireRecord<GUIStyle>(self, s_StyleField); }
GUIStyleState* State(MonoObject* self) { return RequireRecord<GUIStyleState>(self, s_StateField); }
RectOffset* Offset(MonoObject* self) { return RequireRecord<RectOffset>(self, s_OffsetField); }

// Fonts live above this library; their class is known by its ID.
enum { kFontClassID = 128 };

// The instance id of the font behind a wrapper; 0 for null or a wrapper without a font.
int32_t InstanceIDOfFont(MonoObject* wrapper)
{
    // The class check keeps other engine objects out: a wrapper around a texture, for example,
    // gives 0 just as a null wrapper does, and the caller then stores "no font".
    Object* object = ScriptingObjectToObject(wrapper);
    return object != nullptr && object->IsDerivedFrom(kFontClassID) ? object->GetInstanceID() : 0;
}

// The same for a texture: 0 unless the engine object is a Texture2D.
int32_t InstanceIDOfTexture(MonoObject* wrapper)
{
    Texture2D* texture = ScriptingObjectToObject<Texture2D>(wrapper);
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

// Goes from the ID straight to a wrapper, so no native font type is needed here. 0 means no object
// and gives null without a lookup.
MonoObject* WrapperOfInstanceID(int32_t instanceID)
{
    return instanceID != 0 ? ScriptingObjectFromInstanceID(instanceID, false) : nullptr;
}

// GUIStyleState
void GUIStyleState_Init(MonoObject* self) { StoreNewRecord(self, s_StateField, KESTO_NEW(GUIStyleState, kMemDefault)()); }
void GUIStyleState_Cleanup(MonoObject* self) { FreeRecord<GUIStyleState>(self, s_StateField); }
void GUIStyleState_SetBackgroundInternal(MonoObject* self, MonoObject* texture)
{
    // Null, or an object that is not a Texture2D, arrives as ID 0 and so clears the background.
    if (GUIStyleState* state = State(self))
        state->background.SetInstanceID(InstanceIDOfTexture(texture));
}
MonoObject* GUIStyleState_GetBackgroundInternal(MonoObject* self)
{
    GUIStyleState* state = State(self);
    if (state == nullptr)
        return nullptr;
    // The background is stored as a reference by ID, so it may lead to no texture; the script then
    // gets null rather than a wrapper around nothing.
    Texture2D* texture = state->background.Get();
    return texture != nullptr ? ScriptingObjectOfObject(texture) : nullptr;
}
// Structs travel through pointers instead of return values. When the record is missing, the
// caller's value stays as it was and the pending exception is the only signal.
void GUIStyleState_INTERNAL_get_textColor(MonoObject* self, ColorRGBA* value)
{
    if (GUIStyleState* state = State(self))
        *value = state->textColor;
}
void GUIStyleState_INTERNAL_set_textColor(MonoObject* self, const ColorRGBA* value)
{
    if (GUIStyleState* state = State(self))
        state->textColor = *value;
}

// RectOffset
void RectOffset_Init(MonoObject* self) { StoreNewRecord(self, s_OffsetField, KESTO_NEW(RectOffset, kMemDefault)()); }
void RectOffset_Cleanup(MonoObject* self) { FreeRecord<RectOffset>(self, s_OffsetField); }

// Makes a getter and a setter from one name, which is used both in the function names and as the
// field of RectOffset, so it must match the field exactly. The getter's 0 for a missing record
// comes with a pending exception, which tells it apart from a real 0.
#define KESTO_RECTOFFSET_PROPERTY(name) \
    int RectOffset_get_##name(MonoObject* self) \
    { \
        RectOffset* offset = Offset(self); \
        return offset != nullptr ? offset->name : 0; \
    } \
    void RectOffset_set_##name(MonoObject* self, int value) \
    { \
        if (RectOffset* offset = Offset(self)) \
            offset->name = value; \
    }
// This line, for example, defines RectOffset_get_left and RectOffset_set_left, the two functions
// listed for "left" in the table at the end.
KESTO_RECTOFFSET_PROPERTY(left)
KESTO_RECTOFFSET_PROPERTY(right)
KESTO_RECTOFFSET_PROPERTY(top)
KESTO_RECTOFFSET_PROPERTY(bottom)
#undef KESTO_RECTOFFSET_PROPERTY

int RectOffset_get_horizontal(MonoObject* self)
{
    // Worked out by the record from its fields, so there is a getter but no setter; a script
    // changes it by setting the sides.
    RectOffset* offset = Offset(self);
    return offset != nullptr ? offset->GetHorizontal() : 0;
}
int RectOffset_get_vertical(MonoObject* self)
{
    RectOffset* offset = Offset(self);
    return offset != nullptr ? offset->GetVertical() : 0;
}
// The rectangle is read through a const pointer and the result goes to a separate one, so the
// caller's input is not changed by this call.
void RectOffset_INTERNAL_CALL_Add(MonoObject* self, const Rectf* rect, Rectf* value)
{
    if (RectOffset* offset = Offset(self))
        *value = offset->Add(*rect);
}
void RectOffset_INTERNAL_CALL_Remove(MonoObject* self, const Rectf* rect, Rectf* value)
{
    if (RectOffset* offset = Offset(self))
        *value = offset->Remove(*rect);
}

// GUIStyle
void GUIStyle_Init(MonoObject* self) { StoreNewRecord(self, s_StyleField, KESTO_NEW(GUIStyle, kMemDefault)()); }
// Gives self a record of its own, copy-constructed from the other style, so later changes to one
// style's fields do not show in the other's. The source is checked first: if it is null or has no
// record, the exception is pending and self is left without a new record.
void GUIStyle_InitCopy(MonoObject* self, MonoObject* other)
{
    GUIStyle* source = Style(other);
    if (source != nullptr)
        StoreNewRecord(self, s_StyleField, KESTO_NEW(GUIStyle, kMemDefault)(*source));
}
void GUIStyle_Cleanup(MonoObject* self) { FreeRecord<GUIStyle>(self, s_StyleField); }
MonoString* GUIStyle_get_name(MonoObject* self)
{
    GUIStyle* style = Style(self);
    // A null string is returned only along with the pending exception; an empty name still goes
    // through the string conversion.
    return style != nullptr ? CreateScriptingStringFromStdString(style->m_Name) : nullptr;
}
void GUIStyle_set_name(MonoObject* self, MonoString* value)
{
    if (GUIStyle* style = Style(self))
        style->m_Name = ScriptingStringToStdString(value);
}

// Indexes outside the record raise instead of pointing past it.
void* GUIStyle_GetStyleStatePtr(MonoObject* self, int index)
{
    // The address returned lies inside this style's record, so it is good only while that record
    // lives, and a wrapper built on it must not free it. The range check is left to GetStyleState,
    // which answers a bad index with null.
    GUIStyle* style = Style(self);
    if (style == nullptr)
        return nullptr;
    GUIStyleState* state = style->GetStyleState(index);
    if (state == nullptr)
        RaiseIndexOutOfRangeException("Style state index %d is out of range", index);
    return state;
}
// The source is the native address itself, not a managed object, so it is not looked up in a slot.
// The checks run in a fixed order, style, index, source: a bad index together with a null source
// is reported as the index error. The state is copied by value, so the source stays with its
// owner.
void GUIStyle_AssignStyleState(MonoObject* self, int index, const GUIStyleState* source)
{
    GUIStyle* style = Style(self);
    if (style == nullptr)
        return;
    GUIStyleState* state = style->GetStyleState(index);
    if (state == nullptr)
        RaiseIndexOutOfRangeException("Style state index %d is out of range", index);
    else if (source == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    else
        *state = *source;
}
// Works like GetStyleStatePtr: the result points into the style's record and must not be freed
// through the wrapper.
void* GUIStyle_GetRectOffsetPtr(MonoObject* self, int index)
{
    GUIStyle* style = Style(self);
    if (style == nullptr)
        return nullptr;
    RectOffset* offset = style->GetRectOffset(index);
    if (offset == nullptr)
        RaiseIndexOutOfRangeException("Rect offset index %d is out of range", index);
    return offset;
}
void GUIStyle_AssignRectOffset(MonoObject* self, int index, const RectOffset* source)
{
    GUIStyle* style = Style(self);
    if (style == nullptr)
        return;
    // The target is looked up before the source is tested, in the same order as in
    // AssignStyleState, and it is overwritten in place, so wrappers that already point at it see
    // the new values.
    RectOffset* offset = style->GetRectOffset(index);
    if (offset == nullptr)
        RaiseIndexOutOfRangeException("Rect offset index %d is out of range", index);
    else if (source == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    else
        *offset = *source;
}

// Takes the managed name and the native member separately because they differ. The getter converts
// the member to the type the managed side expects and gives zero, with an exception pending, when
// there is no record. The setter stores the value as it comes, without a range check.
#define KESTO_STYLE_PROPERTY(name, Type, member) \
    Type GUIStyle_get_##name(MonoObject* self) \
    { \
        GUIStyle* style = Style(self); \
        return style != nullptr ? Type(style->member) : Type(); \
    } \
    void GUIStyle_set_##name(MonoObject* self, Type value) \
    { \
        if (GUIStyle* style = Style(self)) \
            style->member = value; \
    }
// The type given here becomes part of the function's signature, so it has to agree with the
// managed declaration: an int where a float is declared would misread the argument.
KESTO_STYLE_PROPERTY(imagePosition, int, m_ImagePosition)
KESTO_STYLE_PROPERTY(alignment, int, m_Alignment)
KESTO_STYLE_PROPERTY(clipping, int, m_TextClipping)
KESTO_STYLE_PROPERTY(fixedWidth, float, m_FixedWidth)
KESTO_STYLE_PROPERTY(fixedHeight, float, m_FixedHeight)
KESTO_STYLE_PROPERTY(fontSize, int, m_FontSize)
KESTO_STYLE_PROPERTY(fontStyle, int, m_FontStyle)
#undef KESTO_STYLE_PROPERTY

#define KESTO_STYLE_BOOL_PROPERTY(name, member) \
    MonoBoolean GUIStyle_get_##name(MonoObject* self) \
    { \
        GUIStyle* style = Style(self); \
        return style != nullptr && style->member; \
    } \
    void GUIStyle_set_##name(MonoObject* self, MonoBoolean value) \
    { \
        if (GUIStyle* style = Style(self)) \
            style->member = value != 0; \
    }
KESTO_STYLE_BOOL_PROPERTY(wordWrap, m_WordWrap)
KESTO_STYLE_BOOL_PROPERTY(richText, m_RichText)
KESTO_STYLE_BOOL_PROPERTY(stretchWidth, m_StretchWidth)
KESTO_STYLE_BOOL_PROPERTY(stretchHeight, m_StretchHeight)
#undef KESTO_STYLE_BOOL_PROPERTY

void GUIStyle_INTERNAL_get_contentOffset(MonoObject* self, Vector2f* value)
{
    if (GUIStyle* style = Style(self))
        *value = style->m_ContentOffset;
}
void GUIStyle_INTERNAL_set_contentOffset(MonoObject* self, const Vector2f* value)
{
    if (GUIStyle* style = Style(self))
        style->m_ContentOffset = *value;
}
// The managed property is itself called Internal_clipOffset, hence the doubled prefix. The name
// has to stay in step with the entry in the table.
void GUIStyle_INTERNAL_get_Internal_clipOffset(MonoObject* self, Vector2f* value)
{
    if (GUIStyle* style = Style(self))
        *value = style->m_ClipOffset;
}
void GUIStyle_INTERNAL_set_Internal_clipOffset(MonoObject* self, const Vector2f* value)
{
    if (GUIStyle* style = Style(self))
        style->m_ClipOffset = *value;
}
void GUIStyle_SetFontInternal(MonoObject* self, MonoObject* font)
{
    // Only the ID is stored, not a pointer to the font. Null or an object that is not a font gives
    // 0 and so clears the font.
    if (GUIStyle* style = Style(self))
        style->m_Font.SetInstanceID(InstanceIDOfFont(font));
}
MonoObject* GUIStyle_GetFontInternal(MonoObject* self)
{
    GUIStyle* style = Style(self);
    // Unlike the background getter, this does not fetch the native object first; the stored ID is
    // enough to get the wrapper.
    return style != nullptr ? WrapperOfInstanceID(style->m_Font.GetInstanceID()) : nullptr;
}
} // namespace

// These use GetRecord instead of RequireRecord, so native code can ask about an object without a
// record and no exception is left pending.
GUIStyle* GetGUIStyleRecord(MonoObject* managed) { return GetRecord<GUIStyle>(managed, s_StyleField); }
GUIStyleState* GetGUIStyleStateRecord(MonoObject* managed) { return GetRecord<GUIStyleState>(managed, s_StateField); }
RectOffset* GetRectOffsetRecord(MonoObject* managed) { return GetRecord<RectOffset>(managed, s_OffsetField); }

GUIStyle* GetOrCreateGUIStyleRecord(MonoObject* managed)
{
    // The null test has to come first: a null object also yields a null record and would otherwise
    // be passed to Init. Init runs only when there is no record, because it would overwrite the
    // address of an existing one.
    if (managed != nullptr && GetGUIStyleRecord(managed) == nullptr)
        GUIStyle_Init(managed);
    // Init returns nothing, so the slot is read again; this one line serves the new record, the
    // existing one and the null object.
    return GetGUIStyleRecord(managed);
}

RectOffset* GetOrCreateRectOffsetRecord(MonoObject* managed)
{
    // Same steps as for styles: an existing record is kept, so repeated calls return the same
    // address.
    if (managed != nullptr && GetRectOffsetRecord(managed) == nullptr)
        RectOffset_Init(managed);
    return GetRectOffsetRecord(managed);
}

// Each name must match the namespace, class and method on the managed side. The cast to a plain
// pointer drops the function's signature, so the compiler cannot notice a mismatch: when
// parameters or a return type change, the managed declaration has to change with them.
bool RegisterGUIStyleBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GUIStyleState::Init", (const void*)&GUIStyleState_Init },
        { "KestoEngine.GUIStyleState::Cleanup", (const void*)&GUIStyleState_Cleanup },
        { "KestoEngine.GUIStyleState::SetBackgroundInternal", (const void*)&GUIStyleState_SetBackgroundInternal },
        { "KestoEngine.GUIStyleState::GetBackgroundInternal", (const void*)&GUIStyleState_GetBackgroundInternal },
        { "KestoEngine.GUIStyleState::INTERNAL_get_textColor", (const void*)&GUIStyleState_INTERNAL_get_textColor },
        { "KestoEngine.GUIStyleState::INTERNAL_set_textColor", (const void*)&GUIStyleState_INTERNAL_set_textColor },
        { "KestoEngine.RectOffset::Init", (const void*)&RectOffset_Init },
        { "KestoEngine.RectOffset::Cleanup", (const void*)&RectOffset_Cleanup },
        { "KestoEngine.RectOffset::get_left", (const void*)&RectOffset_get_left },
        { "KestoEngine.RectOffset::set_left", (const void*)&RectOffset_set_left },
        { "KestoEngine.RectOffset::get_right", (const void*)&RectOffset_get_right },
        { "KestoEngine.RectOffset::set_right", (const void*)&RectOffset_set_right },
        { "KestoEngine.RectOffset::get_top", (const void*)&RectOffset_get_top },
        { "KestoEngine.RectOffset::set_top", (const void*)&RectOffset_set_top },
        { "KestoEngine.RectOffset::get_bottom", (const void*)&RectOffset_get_bottom },
        { "KestoEngine.RectOffset::set_bottom", (const void*)&RectOffset_set_bottom },
        { "KestoEngine.RectOffset::get_horizontal", (const void*)&RectOffset_get_horizontal },
        { "KestoEngine.RectOffset::get_vertical", (const void*)&RectOffset_get_vertical },
        { "KestoEngine.RectOffset::INTERNAL_CALL_Add", (const void*)&RectOffset_INTERNAL_CALL_Add },
        { "KestoEngine.RectOffset::INTERNAL_CALL_Remove", (const void*)&RectOffset_INTERNAL_CALL_Remove },
        { "KestoEngine.GUIStyle::Init", (const void*)&GUIStyle_Init },
        { "KestoEngine.GUIStyle::InitCopy", (const void*)&GUIStyle_InitCopy },
        { "KestoEngine.GUIStyle::Cleanup", (const void*)&GUIStyle_Cleanup },
        { "KestoEngine.GUIStyle::get_name", (const void*)&GUIStyle_get_name },
        { "KestoEngine.GUIStyle::set_name", (const void*)&GUIStyle_set_name },
        { "KestoEngine.GUIStyle::GetStyleStatePtr", (const void*)&GUIStyle_GetStyleStatePtr },
        { "KestoEngine.GUIStyle::AssignStyleState", (const void*)&GUIStyle_AssignStyleState },
        { "KestoEngine.GUIStyle::GetRectOffsetPtr", (const void*)&GUIStyle_GetRectOffsetPtr },
        { "KestoEngine.GUIStyle::AssignRectOffset", (const void*)&GUIStyle_AssignRectOffset },
        { "KestoEngine.GUIStyle::get_imagePosition", (const void*)&GUIStyle_get_imagePosition },
        { "KestoEngine.GUIStyle::set_imagePosition", (const void*)&GUIStyle_set_imagePosition },
        { "KestoEngine.GUIStyle::get_alignment", (const void*)&GUIStyle_get_alignment },
        { "KestoEngine.GUIStyle::set_alignment", (const void*)&GUIStyle_set_alignment },
        { "KestoEngine.GUIStyle::get_wordWrap", (const void*)&GUIStyle_get_wordWrap },
        { "KestoEngine.GUIStyle::set_wordWrap", (const void*)&GUIStyle_set_wordWrap },
        { "KestoEngine.GUIStyle::get_clipping", (const void*)&GUIStyle_get_clipping },
        { "KestoEngine.GUIStyle::set_clipping", (const void*)&GUIStyle_set_clipping },
        { "KestoEngine.GUIStyle::INTERNAL_get_contentOffset", (const void*)&GUIStyle_INTERNAL_get_contentOffset },
        { "KestoEngine.GUIStyle::INTERNAL_set_contentOffset", (const void*)&GUIStyle_INTERNAL_set_contentOffset },
        { "KestoEngine.GUIStyle::INTERNAL_get_Internal_clipOffset", (const void*)&GUIStyle_INTERNAL_get_Internal_clipOffset },
        { "KestoEngine.GUIStyle::INTERNAL_set_Internal_clipOffset", (const void*)&GUIStyle_INTERNAL_set_Internal_clipOffset },
        { "KestoEngine.GUIStyle::get_fixedWidth", (const void*)&GUIStyle_get_fixedWidth },
        { "KestoEngine.GUIStyle::set_fixedWidth", (const void*)&GUIStyle_set_fixedWidth },
        { "KestoEngine.GUIStyle::get_fixedHeight", (const void*)&GUIStyle_get_fixedHeight },
        { "KestoEngine.GUIStyle::set_fixedHeight", (const void*)&GUIStyle_set_fixedHeight },
        { "KestoEngine.GUIStyle::get_stretchWidth", (const void*)&GUIStyle_get_stretchWidth },
        { "KestoEngine.GUIStyle::set_stretchWidth", (const void*)&GUIStyle_set_stretchWidth },
        { "KestoEngine.GUIStyle::get_stretchHeight", (const void*)&GUIStyle_get_stretchHeight },
        { "KestoEngine.GUIStyle::set_stretchHeight", (const void*)&GUIStyle_set_stretchHeight },
        { "KestoEngine.GUIStyle::SetFontInternal", (const void*)&GUIStyle_SetFontInternal },
        { "KestoEngine.GUIStyle::GetFontInternal", (const void*)&GUIStyle_GetFontInternal },
        { "KestoEngine.GUIStyle::get_fontSize", (const void*)&GUIStyle_get_fontSize },
        { "KestoEngine.GUIStyle::set_fontSize", (const void*)&GUIStyle_set_fontSize },
        { "KestoEngine.GUIStyle::get_fontStyle", (const void*)&GUIStyle_get_fontStyle },
        { "KestoEngine.GUIStyle::set_fontStyle", (const void*)&GUIStyle_set_fontStyle },
        { "KestoEngine.GUIStyle::get_richText", (const void*)&GUIStyle_get_richText },
        { "KestoEngine.GUIStyle::set_richText", (const void*)&GUIStyle_set_richText },
    };
    // The count is taken from the array, so a new entry needs no other change here.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
