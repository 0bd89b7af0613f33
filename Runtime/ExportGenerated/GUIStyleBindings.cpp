#include "Runtime/ExportGenerated/GUIStyleBindings.h"

#include <atomic>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

// Records made by Init or InitCopy belong to their managed object and are freed by Cleanup,
// which also clears the field so a second Cleanup frees nothing. State and offset wrappers made
// by a style point into the style's record; the managed classes never clean those up.

namespace
{
// Offset of m_Ptr in one managed class (and its subclasses); -1 until the first call. The
// finalizer thread may resolve it too, hence the atomic.
struct RecordField
{
    std::atomic<int> offset{ -1 };
};
RecordField s_StyleField, s_StateField, s_OffsetField;

void** RecordSlot(MonoObject* managed, RecordField& cache)
{
    return GetEngineRecordSlot(managed, cache.offset);
}

template<class T>
T* GetRecord(MonoObject* managed, RecordField& cache)
{
    void** slot = RecordSlot(managed, cache);
    return slot != nullptr ? static_cast<T*>(*slot) : nullptr;
}

// The record or, when there is none, a pending null-reference exception and null.
template<class T>
T* RequireRecord(MonoObject* managed, RecordField& cache)
{
    T* record = GetRecord<T>(managed, cache);
    if (record == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return record;
}

template<class T>
void StoreNewRecord(MonoObject* self, RecordField& cache, T* record)
{
    if (void** slot = RecordSlot(self, cache))
        *slot = record;
    else
        KESTO_DELETE(record, kMemDefault);
}

template<class T>
void DeleteRecord(void* object)
{
    T* record = static_cast<T*>(object);
    KESTO_DELETE(record, kMemDefault);
}

// The finalizers call Cleanup on the collector's thread: the record, which the main thread wrote,
// is freed there.
template<class T>
void FreeRecord(MonoObject* self, RecordField& cache)
{
    void** slot = RecordSlot(self, cache);
    if (slot == nullptr || *slot == nullptr)
        return;
    void* record = *slot;
    *slot = nullptr;
    ReleaseOnMainThread(&DeleteRecord<T>, record);
}

GUIStyle* Style(MonoObject* self) { return RequireRecord<GUIStyle>(self, s_StyleField); }
GUIStyleState* State(MonoObject* self) { return RequireRecord<GUIStyleState>(self, s_StateField); }
RectOffset* Offset(MonoObject* self) { return RequireRecord<RectOffset>(self, s_OffsetField); }

// The instance id of the engine object behind a wrapper; 0 for null or a wrapper without one.
int32_t InstanceIDOfWrapper(MonoObject* wrapper)
{
    Object* object = ScriptingObjectToObject(wrapper);
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The same for a texture: 0 unless the engine object is a Texture2D.
int32_t InstanceIDOfTexture(MonoObject* wrapper)
{
    Texture2D* texture = ScriptingObjectToObject<Texture2D>(wrapper);
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

MonoObject* WrapperOfInstanceID(int32_t instanceID)
{
    return instanceID != 0 ? ScriptingObjectFromInstanceID(instanceID, false) : nullptr;
}

// GUIStyleState
void GUIStyleState_Init(MonoObject* self) { StoreNewRecord(self, s_StateField, KESTO_NEW(GUIStyleState, kMemDefault)()); }
void GUIStyleState_Cleanup(MonoObject* self) { FreeRecord<GUIStyleState>(self, s_StateField); }
void GUIStyleState_SetBackgroundInternal(MonoObject* self, MonoObject* texture)
{
    if (GUIStyleState* state = State(self))
        state->background.SetInstanceID(InstanceIDOfTexture(texture));
}
MonoObject* GUIStyleState_GetBackgroundInternal(MonoObject* self)
{
    GUIStyleState* state = State(self);
    if (state == nullptr)
        return nullptr;
    Texture2D* texture = state->background.Get();
    return texture != nullptr ? ScriptingObjectOfObject(texture) : nullptr;
}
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
KESTO_RECTOFFSET_PROPERTY(left)
KESTO_RECTOFFSET_PROPERTY(right)
KESTO_RECTOFFSET_PROPERTY(top)
KESTO_RECTOFFSET_PROPERTY(bottom)
#undef KESTO_RECTOFFSET_PROPERTY

int RectOffset_get_horizontal(MonoObject* self)
{
    RectOffset* offset = Offset(self);
    return offset != nullptr ? offset->GetHorizontal() : 0;
}
int RectOffset_get_vertical(MonoObject* self)
{
    RectOffset* offset = Offset(self);
    return offset != nullptr ? offset->GetVertical() : 0;
}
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
    GUIStyle* style = Style(self);
    if (style == nullptr)
        return nullptr;
    GUIStyleState* state = style->GetStyleState(index);
    if (state == nullptr)
        RaiseIndexOutOfRangeException("Style state index %d is out of range", index);
    return state;
}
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
    RectOffset* offset = style->GetRectOffset(index);
    if (offset == nullptr)
        RaiseIndexOutOfRangeException("Rect offset index %d is out of range", index);
    else if (source == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    else
        *offset = *source;
}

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
    if (GUIStyle* style = Style(self))
        style->m_Font.SetInstanceID(InstanceIDOfWrapper(font));
}
MonoObject* GUIStyle_GetFontInternal(MonoObject* self)
{
    GUIStyle* style = Style(self);
    return style != nullptr ? WrapperOfInstanceID(style->m_Font.GetInstanceID()) : nullptr;
}
} // namespace

GUIStyle* GetGUIStyleRecord(MonoObject* managed) { return GetRecord<GUIStyle>(managed, s_StyleField); }
GUIStyleState* GetGUIStyleStateRecord(MonoObject* managed) { return GetRecord<GUIStyleState>(managed, s_StateField); }
RectOffset* GetRectOffsetRecord(MonoObject* managed) { return GetRecord<RectOffset>(managed, s_OffsetField); }

GUIStyle* GetOrCreateGUIStyleRecord(MonoObject* managed)
{
    if (managed != nullptr && GetGUIStyleRecord(managed) == nullptr)
        GUIStyle_Init(managed);
    return GetGUIStyleRecord(managed);
}

RectOffset* GetOrCreateRectOffsetRecord(MonoObject* managed)
{
    if (managed != nullptr && GetRectOffsetRecord(managed) == nullptr)
        RectOffset_Init(managed);
    return GetRectOffsetRecord(managed);
}

bool RegisterGUIStyleBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
#define KESTO_ENTRY(klass, method) { "KestoEngine." #klass "::" #method, (const void*)&klass##_##method }
    const Entry entries[] = {
        KESTO_ENTRY(GUIStyleState, Init),
        KESTO_ENTRY(GUIStyleState, Cleanup),
        KESTO_ENTRY(GUIStyleState, SetBackgroundInternal),
        KESTO_ENTRY(GUIStyleState, GetBackgroundInternal),
        KESTO_ENTRY(GUIStyleState, INTERNAL_get_textColor),
        KESTO_ENTRY(GUIStyleState, INTERNAL_set_textColor),
        KESTO_ENTRY(RectOffset, Init),
        KESTO_ENTRY(RectOffset, Cleanup),
        KESTO_ENTRY(RectOffset, get_left),
        KESTO_ENTRY(RectOffset, set_left),
        KESTO_ENTRY(RectOffset, get_right),
        KESTO_ENTRY(RectOffset, set_right),
        KESTO_ENTRY(RectOffset, get_top),
        KESTO_ENTRY(RectOffset, set_top),
        KESTO_ENTRY(RectOffset, get_bottom),
        KESTO_ENTRY(RectOffset, set_bottom),
        KESTO_ENTRY(RectOffset, get_horizontal),
        KESTO_ENTRY(RectOffset, get_vertical),
        KESTO_ENTRY(RectOffset, INTERNAL_CALL_Add),
        KESTO_ENTRY(RectOffset, INTERNAL_CALL_Remove),
        KESTO_ENTRY(GUIStyle, Init),
        KESTO_ENTRY(GUIStyle, InitCopy),
        KESTO_ENTRY(GUIStyle, Cleanup),
        KESTO_ENTRY(GUIStyle, get_name),
        KESTO_ENTRY(GUIStyle, set_name),
        KESTO_ENTRY(GUIStyle, GetStyleStatePtr),
        KESTO_ENTRY(GUIStyle, AssignStyleState),
        KESTO_ENTRY(GUIStyle, GetRectOffsetPtr),
        KESTO_ENTRY(GUIStyle, AssignRectOffset),
        KESTO_ENTRY(GUIStyle, get_imagePosition),
        KESTO_ENTRY(GUIStyle, set_imagePosition),
        KESTO_ENTRY(GUIStyle, get_alignment),
        KESTO_ENTRY(GUIStyle, set_alignment),
        KESTO_ENTRY(GUIStyle, get_wordWrap),
        KESTO_ENTRY(GUIStyle, set_wordWrap),
        KESTO_ENTRY(GUIStyle, get_clipping),
        KESTO_ENTRY(GUIStyle, set_clipping),
        KESTO_ENTRY(GUIStyle, INTERNAL_get_contentOffset),
        KESTO_ENTRY(GUIStyle, INTERNAL_set_contentOffset),
        KESTO_ENTRY(GUIStyle, INTERNAL_get_Internal_clipOffset),
        KESTO_ENTRY(GUIStyle, INTERNAL_set_Internal_clipOffset),
        KESTO_ENTRY(GUIStyle, get_fixedWidth),
        KESTO_ENTRY(GUIStyle, set_fixedWidth),
        KESTO_ENTRY(GUIStyle, get_fixedHeight),
        KESTO_ENTRY(GUIStyle, set_fixedHeight),
        KESTO_ENTRY(GUIStyle, get_stretchWidth),
        KESTO_ENTRY(GUIStyle, set_stretchWidth),
        KESTO_ENTRY(GUIStyle, get_stretchHeight),
        KESTO_ENTRY(GUIStyle, set_stretchHeight),
        KESTO_ENTRY(GUIStyle, SetFontInternal),
        KESTO_ENTRY(GUIStyle, GetFontInternal),
        KESTO_ENTRY(GUIStyle, get_fontSize),
        KESTO_ENTRY(GUIStyle, set_fontSize),
        KESTO_ENTRY(GUIStyle, get_fontStyle),
        KESTO_ENTRY(GUIStyle, set_fontStyle),
        KESTO_ENTRY(GUIStyle, get_richText),
        KESTO_ENTRY(GUIStyle, set_richText),
    };
#undef KESTO_ENTRY
    bool ok = true;
    for (const Entry& entry : entries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}
