/*
 * Streams the fields of a managed script object through one of four visitors: a type tree builder,
 * a binary reader, a binary writer or a reference remapper. TransferScriptFields enters one shared
 * walk, which handles the parent class first, then takes a cached plan of classified fields and
 * hands every kind to its own helper. Nested objects and elements of serializable classes come
 * back through TransferScriptFields with a context one level deeper. Because the passes share the
 * plan and the skip rules, a field left out of one is left out of the others, which keeps stream
 * and type tree in step. Callers fill the context first, for a behaviour with
 * PrepareBehaviourScriptTransfer.
 */
#include "Runtime/Mono/MonoScriptFieldTransfer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ExportGenerated/AnimationCurveBindings.h"
#include "Runtime/ExportGenerated/GradientBindings.h"
#include "Runtime/ExportGenerated/GUIStyleBindings.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingDefaultConstructor.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

// Design note. Value kinds are copied between the managed memory and a native value before
// they go through the visitor, so the type tree never keeps addresses into the moving managed
// heap and reads only store into managed memory once a value is complete. References into
// managed objects and arrays are stored with the runtime's write barriers
// (mono_field_set_value, mono_array_setref). Objects in use are held in locals: the collector
// scans the native stack conservatively and pins them.

namespace
{
// Type codes as mono_type_get_type returns them, with the values of the CLI element types. A code
// that is not listed here reaches the default of ClassifyType, so a field of that type is left out
// of the plan.
enum ElementType
{
    kTypeBoolean = 0x02,
    kTypeU1 = 0x05,
    kTypeI4 = 0x08,
    kTypeR4 = 0x0C,
    kTypeR8 = 0x0D,
    kTypeString = 0x0E,
    kTypeValueType = 0x11,
    kTypeClass = 0x12,
    kTypeGenericInst = 0x15,
    kTypeSzArray = 0x1D,
};

// Decides which helper handles a field or an array element. Two kinds steer the walk instead of
// naming data: kKindNone drops the field silently, while kKindUnsupportedEnum stays in the plan so
// that a walk can log the field by name and go on.
enum FieldKind
{
    kKindNone,
    kKindBool,
    kKindByte,
    kKindInt,
    kKindFloat,
    kKindDouble,
    kKindString,
    kKindVector2,
    kKindVector3,
    kKindVector4,
    kKindQuaternion,
    kKindRect,
    kKindMatrix,
    kKindBounds,
    kKindColor,
    kKindColor32,
    kKindLayerMask,
    kKindReference,
    kKindNested,
    kKindArray,
    kKindAnimationCurve,
    kKindGradient,
    kKindRectOffset,
    kKindGUIStyle,
    kKindUnsupportedEnum,
    // A class-typed field past the depth limit: the class's remaining fields are not visited.
    kKindEndOfClass,
};

// Byte size of a value kind in managed memory and in the stream.
size_t ValueKindSize(FieldKind kind)
{
    // Zero marks the kinds that are not plain bytes, and IsValueKind relies on it. A size added
    // here must not exceed the 64 bytes of FieldValue::bytes, since LoadValue copies this many
    // bytes into that buffer.
    switch (kind)
    {
    case kKindBool:
    case kKindByte: return 1;
    case kKindInt:
    case kKindFloat:
    case kKindColor32:
    case kKindLayerMask: return 4;
    case kKindDouble:
    case kKindVector2: return 8;
    case kKindVector3: return 12;
    case kKindVector4:
    case kKindQuaternion:
    case kKindRect:
    case kKindColor: return 16;
    case kKindBounds: return 24;
    case kKindMatrix: return 64;
    default: return 0;
    }
}

// Splits the two ways of storing: a value kind is copied with memcpy, while the slot of any other
// kind holds an object pointer and has to be set through the runtime's write barrier.
bool IsValueKind(FieldKind kind) { return ValueKindSize(kind) != 0; }

// Arrays and lists of offsets or styles (defined with the single fields of those kinds).
template<class TransferFunction>
void TransferStyleRecordArray(TransferFunction& transfer, FieldKind kind, MonoClass* elementClass, MonoObject* owner, MonoClassField* arrayField,
    int32_t* countSlot, MonoArray* array, int32_t count, const char* name);

// A native copy of one field or element.
struct FieldValue
{
    // Sized for the largest value kind, the matrix: 16 floats of 4 bytes. Strings use text
    // instead, and references use instanceID.
    uint8_t bytes[64];
    EngineString text;
    int32_t instanceID;
};

bool IsScriptImage(MonoImage* image)
{
    // Classes of the core library are refused even when they are marked serializable, and so are
    // classes of images the MonoManager does not list. Without a manager no image counts as a
    // script image.
    if (image == nullptr || image == mono_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndex(image) != -1;
}

void LogUnsupportedEnum(const char* fieldName)
{
    // The callers skip the field after this, in every pass, so it takes no bytes in the stream and
    // has no node in the type tree.
    ErrorString(FormatString("Unsupported enum type: %s", fieldName).c_str());
}

MonoObject* NewObjectWithConstructor(MonoClass* klass)
{
    // mono_object_new only allocates zeroed memory, so the default constructor has to be run
    // separately for field initialisers to take effect. Returns null when the allocation fails.
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    if (object != nullptr)
        RunDefaultConstructor(object);
    return object;
}

// Kind of a value type or class; fields and array elements share it.
FieldKind ClassifyType(MonoType* type, const ScriptFieldTransfer& context, bool element, MonoClass** outClass)
{
    // The order of the tests matters: engine structs come before the enum test, and references and
    // known engine classes come before the general rule for serializable classes. With element
    // set, the type is that of an array element, for which fewer kinds are accepted. outClass is
    // filled for value types and classes and stays null for the other codes.
    const CommonScriptingClasses& common = *context.commonClasses;
    const int code = mono_type_get_type(type);
    *outClass = nullptr;
    switch (code)
    {
    case kTypeBoolean: return kKindBool;
    case kTypeU1: return kKindByte;
    case kTypeI4: return kKindInt;
    case kTypeR4: return kKindFloat;
    // Doubles are accepted as single fields only; an array of doubles is classified as kKindNone
    // and the whole array field is skipped.
    case kTypeR8: return element ? kKindNone : kKindDouble;
    case kTypeString: return kKindString;
    // Refusing these as elements rules out nested containers such as int[][] or a list of arrays.
    // As a field, any generic instance passes here, and TransferScriptArrayField later drops those
    // that are not the core library's list.
    case kTypeSzArray:
    case kTypeGenericInst: return element ? kKindNone : kKindArray;
    case kTypeValueType:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        *outClass = klass;
        // Returning early also keeps the comparisons below honest: klass is not null there, so it
        // cannot equal a common class that is itself null.
        if (klass == nullptr)
            return kKindNone;
        if (klass == common.vector3) return kKindVector3;
        if (klass == common.vector2) return kKindVector2;
        if (klass == common.vector4) return kKindVector4;
        if (klass == common.rect) return kKindRect;
        if (klass == common.quaternion) return kKindQuaternion;
        if (klass == common.matrix4x4) return kKindMatrix;
        if (klass == common.bounds) return element ? kKindNone : kKindBounds;
        if (klass == common.color) return kKindColor;
        if (klass == common.color32) return kKindColor32;
        if (klass == common.layerMask) return kKindLayerMask;
        // An enum is stored as its underlying number, and only byte and int are supported. An enum
        // based on short, for example, ends as kKindUnsupportedEnum and is reported, whereas a
        // plain struct falls through to kKindNone without a message.
        if (mono_class_is_enum(klass))
        {
            MonoType* base = mono_class_enum_basetype(klass);
            const int baseCode = base != nullptr ? mono_type_get_type(base) : 0;
            if (baseCode == kTypeU1)
                return kKindByte;
            if (baseCode == kTypeI4)
                return kKindInt;
            return kKindUnsupportedEnum;
        }
        return kKindNone;
    }
    case kTypeClass:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        *outClass = klass;
        if (klass == nullptr)
            return kKindNone;
        // Delegates are ruled out first, so that a delegate type marked serializable is not walked
        // as a nested object.
        if (common.multicastDelegate != nullptr && mono_class_is_subclass_of(klass, common.multicastDelegate, false))
            return kKindNone;
        // A class with an engine class ID is stored as a reference by instance ID. This has to
        // precede the serializable test, or such an object could be written out in place as nested
        // data.
        if (GetClassIDOfScriptingClass(klass) != -1)
            return kKindReference;
        if (klass == common.animationCurve && common.animationCurve != nullptr)
            return element ? kKindNone : kKindAnimationCurve;
        if (klass == common.gradient && common.gradient != nullptr)
            return element ? kKindNone : kKindGradient;
        // Unlike curves and gradients, offsets and styles are accepted as array elements too;
        // TransferStyleRecordArray handles them there.
        if (klass == common.rectOffset && common.rectOffset != nullptr)
            return kKindRectOffset;
        if (klass == common.guiStyle && common.guiStyle != nullptr)
            return kKindGUIStyle;
        // A field of the very class being walked would recurse at once, so it is left out. Arrays
        // of the own class are allowed, and they, like longer cycles such as A holding B holding
        // A, are stopped by the depth limit below.
        if (!element && klass == context.klass)
            return kKindNone;
        // The root object has depth 0, so a class field at depth 7 is still walked, with a context
        // of depth 8, and one found at depth 8 ends its class. Because this comes before the
        // serializable test, any class field that gets this far ends the class there, serializable
        // or not. Arrays of such classes are merely skipped.
        if (context.depth > 7)
            return element ? kKindNone : kKindEndOfClass;
        // A nested class needs both the serializable flag and an image that the manager knows.
        if ((mono_class_get_flags(klass) & MONO_TYPE_ATTR_SERIALIZABLE) == 0 || !IsScriptImage(mono_class_get_image(klass)))
            return kKindNone;
        // Null elements are filled with new objects during the walk, which an abstract class or a
        // generic definition cannot supply.
        if (element && (IsAbstractClass(klass) || IsOpenGenericClass(klass)))
            return kKindNone;
        return kKindNested;
    }
    default:
        return kKindNone;
    }
}

// Type tree nodes of the value kinds. Order of the floats in the stream: the children's order.
struct FloatForm
{
    // type, version and the two meta values matter to the type tree alone; names and memoryIndex
    // fix the order of the floats for every pass. A version of 0 means that SetVersion is not
    // called. extraMeta is added to the flag the caller passes, and childMeta goes to every float.
    const char* type;
    int version;
    int extraMeta;
    int childMeta;
    // At most 16, the size of the local buffers in TransferFloats and TransferFieldValue.
    int count;
    const char* const* names;
    // Float index in managed memory of child i; null for the identity.
    const int* memoryIndex;
};

const char* const kXYZW[4] = { "x", "y", "z", "w" };
const char* const kRect[4] = { "x", "y", "width", "height" };
const char* const kRGBA[4] = { "r", "g", "b", "a" };
// Child i is row i / 4 and column i % 4. With the index table below, child 1 (e01: row 0, column
// 1) is float 1 * 4 + 0 = 4 in memory.
const char* const kMatrixNames[16] = {
    "e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
    "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33" };
// Element eRC is float C*4+R of the column-major record.
const int kMatrixIndex[16] = { 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15 };

// Returns a table with static lifetime, or null for kinds that are not a flat run of floats.
// Bounds, Color32 and LayerMask are among the latter although they are value kinds;
// TransferFieldValue gives them their own cases.
const FloatForm* GetFloatForm(FieldKind kind)
{
    static const FloatForm kVector2 = { "Vector2f", 0, 0x200000, 0, 2, kXYZW, nullptr };
    static const FloatForm kVector3 = { "Vector3f", 0, 0x200000, 0, 3, kXYZW, nullptr };
    static const FloatForm kVector4 = { "Vector4f", 0, 0x200000, 0, 4, kXYZW, nullptr };
    static const FloatForm kQuaternion = { "Quaternionf", 0, 0x200000, 0, 4, kXYZW, nullptr };
    static const FloatForm kRectForm = { "Rectf", 2, 0, 0, 4, kRect, nullptr };
    static const FloatForm kColor = { "ColorRGBA", 0, 0x200000, 1, 4, kRGBA, nullptr };
    static const FloatForm kMatrix = { "Matrix4x4f", 0, 0, 0, 16, kMatrixNames, kMatrixIndex };
    switch (kind)
    {
    case kKindVector2: return &kVector2;
    case kKindVector3: return &kVector3;
    case kKindVector4: return &kVector4;
    case kKindQuaternion: return &kQuaternion;
    case kKindRect: return &kRectForm;
    case kKindColor: return &kColor;
    case kKindMatrix: return &kMatrix;
    default: return nullptr;
    }
}

// Passes a run of floats through the visitor in the order of the form's children. Values are
// gathered from memory order into stream order first, and a reading pass scatters them back by the
// same index, so a matrix keeps its column-major layout in memory.
template<class TransferFunction>
void TransferFloats(TransferFunction& transfer, const FloatForm& form, float* memory, const char* name, int meta)
{
    float values[16];
    for (int i = 0; i < form.count; ++i)
        values[i] = memory[form.memoryIndex ? form.memoryIndex[i] : i];
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        // The enclosing node exists in the type tree only. The binary passes emit the bare floats,
        // so the bytes match the tree without a header.
        transfer.BeginField(name, form.type, nullptr, meta);
        // Has to come between BeginField and the first child, while the active node is still the
        // one just opened.
        transfer.GetActiveNode()->m_MetaFlag |= form.extraMeta;
        if (form.version != 0)
            transfer.SetVersion(form.version);
    }
    for (int i = 0; i < form.count; ++i)
        transfer.TransferWithTypeString(values[i], form.names[i], "float", form.childMeta);
    if constexpr (TransferFunction::IsTypeTreeTransfer())
        transfer.EndField();
    if constexpr (TransferFunction::IsReading())
    {
        // The inverse of the gathering loop: for the matrix, child 4 (e10) has index 1 and is
        // stored as float 1. The other passes leave memory as it was.
        for (int i = 0; i < form.count; ++i)
            memory[form.memoryIndex ? form.memoryIndex[i] : i] = values[i];
    }
}

// One value kind, string or reference held natively. Byte-sized values are aligned after
// when alignBytes is set (single fields; vectors align once after their elements).
template<class TransferFunction>
void TransferFieldValue(TransferFunction& transfer, FieldKind kind, FieldValue& value, const char* name, const char* referenceType, int meta, bool alignBytes)
{
    // Works on the native copy alone and never touches managed memory; callers load the value
    // before and store it after. The same cases serve single fields and array elements, which
    // differ in meta and alignBytes.
    switch (kind)
    {
    case kKindBool:
    case kKindByte:
        // The bool flag is added only when there is a meta value at all. Array elements come with
        // meta 0 and carry no flag; TransferScriptArrayField puts it on the vector's node instead.
        transfer.TransferWithTypeString(value.bytes[0], name, "UInt8", kind == kKindBool ? (meta | (meta != 0 ? kScriptBoolMetaFlag : 0)) : meta);
        if (alignBytes)
            transfer.Align();
        break;
    case kKindInt:
    {
        int32_t v;
        // The bytes are moved through a typed local, here and in the cases below, because the byte
        // buffer may not be accessed as another type. The copy back is what delivers a value that
        // was read; in a writing pass it changes nothing.
        memcpy(&v, value.bytes, 4);
        transfer.TransferWithTypeString(v, name, "int", meta);
        memcpy(value.bytes, &v, 4);
        break;
    }
    case kKindFloat:
    {
        float v;
        memcpy(&v, value.bytes, 4);
        transfer.TransferWithTypeString(v, name, "float", meta);
        memcpy(value.bytes, &v, 4);
        break;
    }
    case kKindDouble:
    {
        double v;
        memcpy(&v, value.bytes, 8);
        transfer.TransferWithTypeString(v, name, "double", meta);
        memcpy(value.bytes, &v, 8);
        break;
    }
    case kKindString:
        transfer.Transfer(value.text, name, meta);
        break;
    case kKindColor32:
    case kKindLayerMask:
    {
        uint32_t v;
        memcpy(&v, value.bytes, 4);
        // Both kinds are one packed 32-bit number under a single child. They differ only in the
        // names and flags of their nodes, so the stream holds four bytes for either.
        const bool color = kind == kKindColor32;
        if constexpr (TransferFunction::IsTypeTreeTransfer())
        {
            transfer.BeginField(name, color ? "ColorRGBA" : "BitField", nullptr, meta);
            transfer.SetVersion(2);
        }
        transfer.TransferWithTypeString(v, color ? "rgba" : "m_Bits", "UInt32", color ? 1 : 0x400001);
        if constexpr (TransferFunction::IsTypeTreeTransfer())
            transfer.EndField();
        memcpy(value.bytes, &v, 4);
        break;
    }
    case kKindBounds:
    {
        // Bounds are two vectors of three floats: the centre in floats 0 to 2, the extent in
        // floats 3 to 5. Each goes through TransferFloats as its own child, and the 24 bytes equal
        // the size given by ValueKindSize.
        static const FloatForm kCenter = { "Vector3f", 0, 0x200000, 0, 3, kXYZW, nullptr };
        float floats[6];
        memcpy(floats, value.bytes, sizeof(floats));
        if constexpr (TransferFunction::IsTypeTreeTransfer())
            transfer.BeginField(name, "AABB", nullptr, meta);
        TransferFloats(transfer, kCenter, floats, "m_Center", 0);
        TransferFloats(transfer, kCenter, floats + 3, "m_Extent", 0);
        if constexpr (TransferFunction::IsTypeTreeTransfer())
            transfer.EndField();
        memcpy(value.bytes, floats, sizeof(floats));
        break;
    }
    case kKindReference:
        // The three branches agree on the ID and differ in what surrounds it. The type tree needs
        // a node named after the referenced class. The remapper may replace the ID in value, and
        // the caller then decides whether to store the object it stands for. The binary passes
        // transfer the ID without a node.
        if constexpr (TransferFunction::IsTypeTreeTransfer())
        {
            transfer.BeginField(name, referenceType, nullptr, meta);
            TransferPPtrInstanceID(value.instanceID, transfer);
            transfer.EndField();
        }
        else if constexpr (TransferFunction::IsRemapPPtrTransfer())
        {
            transfer.PushMetaFlag(kScriptFieldMetaFlag);
            transfer.MapPPtrInstanceID(value.instanceID);
            transfer.PopMetaFlag();
        }
        else
        {
            TransferPPtrInstanceID(value.instanceID, transfer);
        }
        break;
    default:
        // A kind without a form transfers nothing here, so a new value kind needs either a form or
        // its own case above.
        if (const FloatForm* form = GetFloatForm(kind))
        {
            float floats[16];
            memcpy(floats, value.bytes, size_t(form->count) * 4);
            TransferFloats(transfer, *form, floats, name, meta);
            memcpy(value.bytes, floats, size_t(form->count) * 4);
        }
        break;
    }
}

// A managed string as UTF-8. ASCII text, nearly every field's, is copied from the characters into
// the reused buffer; the rest goes through the runtime's converter.
void StringToText(MonoString* string, EngineString& text)
{
    // The caller must pass a string that is not null; LoadValue tests for that. The character
    // pointer leads into the managed object, which stays pinned while string is held on the stack.
    const mono_unichar2* chars = mono_string_chars(string);
    const int length = mono_string_length(string);
    int ascii = 0;
    while (ascii < length && chars[ascii] < 0x80)
        ++ascii;
    // The whole text was below 0x80, so one UTF-16 unit becomes one byte. An empty string also
    // ends here, with 0 equal to 0, and gives an empty text.
    if (ascii == length)
    {
        text.resize(size_t(length));
        for (int i = 0; i < length; ++i)
            text[size_t(i)] = char(chars[i]);
        return;
    }
    // Cleared first, so that a failed conversion leaves an empty text and not the one of an
    // earlier field. The converter's buffer belongs to the caller and has to go back through
    // mono_free.
    text.clear();
    if (char* utf8 = mono_string_to_utf8(string))
    {
        text = utf8;
        mono_free(utf8);
    }
}

// True when the managed string holds exactly this ASCII text (false for anything else, which is
// then made anew).
bool StringHoldsText(MonoString* string, const EngineString& text)
{
    // Compares UTF-16 units with UTF-8 bytes, which are equal in number for ASCII: "é" is one unit
    // but two bytes and fails at once. A null string fails even against an empty text, so a read
    // still stores a string object in a field that was null.
    if (string == nullptr || size_t(mono_string_length(string)) != text.size())
        return false;
    const mono_unichar2* chars = mono_string_chars(string);
    // Lengths may agree by chance, so the text is checked for bytes from 0x80 up as well as for
    // differing characters.
    for (size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80 || chars[i] != mono_unichar2(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Managed slot <-> native value. Slots of references and strings hold an object pointer.
void LoadValue(FieldKind kind, const uint8_t* slot, FieldValue& value)
{
    // Value kinds lie in the slot itself. For the other kinds the slot holds a pointer, which is
    // fetched with memcpy since the slot is addressed as bytes.
    if (IsValueKind(kind))
    {
        memcpy(value.bytes, slot, ValueKindSize(kind));
        return;
    }
    MonoObject* object = nullptr;
    memcpy(&object, slot, sizeof(object));
    // A null string becomes an empty text, so null and empty strings are stored alike and cannot
    // be told apart when read back.
    if (kind == kKindString)
    {
        if (object != nullptr)
            StringToText(reinterpret_cast<MonoString*>(object), value.text);
        else
            value.text.clear();
    }
    else if (kind == kKindReference)
    {
        value.instanceID = GetInstanceIDOfScriptingObject(object);
    }
}

MonoString* LoadedString(const uint8_t* slot)
{
    // Reads the slot anew, and so sees the string the field still holds after the value has been
    // transferred. A null slot gives null.
    MonoObject* object = nullptr;
    if (slot != nullptr)
        memcpy(&object, slot, sizeof(object));
    return reinterpret_cast<MonoString*>(object);
}

// The managed object a stored reference stands for. A script component read without stored
// fields is bound only when it wakes; a reference to it binds it now, or the field would load
// as null.
MonoObject* ReferencedScriptingObject(int32_t instanceID, bool loadingThread)
{
    MonoObject* object = ScriptingObjectFromInstanceID(instanceID, loadingThread);
    // An ID of 0 ends the search here. Any other ID without a managed object goes on, since it may
    // belong to a behaviour that is not bound yet.
    if (object != nullptr || instanceID == 0)
        return object;
    // The loading thread may load the target on demand; elsewhere only an object that can already
    // be found is used.
    Object* target = loadingThread ? Object::FindOrLoadObjectThreaded(instanceID) : Object::FindByInstanceID(instanceID);
    if (target == nullptr || target->GetClassID() != MonoBehaviour::GetClassIDStatic())
        return nullptr;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(target);
    // Binding needs an assigned script, and a behaviour that already has an instance is left alone
    // so that its state is not replaced. If binding yields no instance, the caller gets null.
    if (behaviour->GetInstance() == nullptr && behaviour->GetScript().GetInstanceID() != 0)
        behaviour->RebuildMonoInstance(nullptr);
    return behaviour->GetInstance();
}

// The managed object a string or reference value stands for (value kinds: none).
MonoObject* MakeManagedValue(FieldKind kind, const FieldValue& value, int transferFlags)
{
    // Strings are allocated here. The result has to be stored or kept in a local right away,
    // because nothing else refers to it.
    if (kind == kKindString)
        return reinterpret_cast<MonoObject*>(CreateScriptingStringOrEmpty(value.text.c_str()));
    if (kind == kKindReference)
        return ReferencedScriptingObject(value.instanceID, (transferFlags & kThreadedSerialization) != 0);
    return nullptr;
}

void MakeReferenceTypeName(EngineString& out, MonoClass* klass)
{
    // Gives the type name of a reference's node: a class named Enemy becomes "PPtr<$Enemy>". The
    // namespace is not part of it.
    out = "PPtr<$";
    out += mono_class_get_name(klass);
    out += ">";
}

template<class TransferFunction>
void TransferNestedObject(ScriptFieldTransfer& nested, TransferFunction& transfer, const char* name, const char* typeName)
{
    // A nested object adds no bytes of its own to the stream, so the binary passes go straight to
    // its fields. The type tree opens a node around them, and the remapper keeps the script flag
    // pushed for as long as the object's fields are visited.
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginField(name, typeName, nullptr, kScriptFieldMetaFlag);
        TransferScriptFields(nested, transfer);
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.PushMetaFlag(kScriptFieldMetaFlag);
        TransferScriptFields(nested, transfer);
        transfer.PopMetaFlag();
    }
    else
    {
        TransferScriptFields(nested, transfer);
    }
}

ScriptFieldTransfer MakeNestedContext(const ScriptFieldTransfer& owner, MonoObject* object, MonoClass* klass)
{
    // Whether private fields count is asked again for the nested class; the owner's attribute does
    // not carry over. The raised depth is what eventually stops recursive types. object may be
    // null when just the class is being described.
    ScriptFieldTransfer nested;
    nested.instance = object;
    nested.klass = klass;
    nested.privateFields = HasSerializePrivateVariables(klass);
    nested.commonClasses = owner.commonClasses;
    nested.depth = owner.depth + 1;
    return nested;
}

// The object held by a field of a nested class: made and stored when null. Without an owner,
// an object for the walk only (no constructor, stored nowhere).
MonoObject* GetOrCreateFieldObject(MonoClass* klass, MonoClassField* field, MonoObject* owner)
{
    if (owner == nullptr)
        return mono_object_new(mono_domain_get(), klass);
    MonoObject* object = nullptr;
    mono_field_get_value(owner, field, &object);
    // This happens in every pass, so even writing or remapping fills a null field of the live
    // object. A nested null therefore has no form of its own in the stream and comes back as a
    // default object.
    if (object == nullptr)
    {
        object = NewObjectWithConstructor(klass);
        mono_field_set_value(owner, field, object);
    }
    return object;
}

// Curves and gradients: the field's object is got or made in every pass, and its native record
// goes through the record's own transfer under the field's name; the remap has nothing to visit.
// An object without a record is given one; the object made for a type tree alone (no owner) and
// an object that could not be made use a default record, so that every pass agrees. Reads land
// in a copy that replaces the record only when the stream held all of it.
template<class TransferFunction, class Record>
void TransferCurveOrGradientRecord(TransferFunction& transfer, Record* record, const char* name)
{
    Record temporary;
    if constexpr (TransferFunction::IsReading())
    {
        // The copy starts from the current record, so whatever the record's transfer leaves alone
        // keeps its present value when the copy is assigned back.
        if (record != nullptr)
            temporary = *record;
        transfer.Transfer(temporary, name, kScriptFieldMetaFlag);
        // A read that ran past the end leaves the old record as it was, instead of one that is
        // half filled.
        if (record != nullptr && !transfer.GetCachedReader().IsOutOfBounds())
            *record = temporary;
    }
    else if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(record != nullptr ? *record : temporary, name, kScriptFieldMetaFlag);
    }
}

template<class TransferFunction>
void TransferCurveOrGradientField(TransferFunction& transfer, FieldKind kind, MonoClass* klass, MonoClassField* field, MonoObject* owner, const char* name)
{
    // Runs before the remap returns, so the remap also fills a null field.
    MonoObject* object = GetOrCreateFieldObject(klass, field, owner);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // Without an owner the object was allocated without a constructor and only serves the walk, so
    // its record is not asked for and a default one takes its place.
    const bool real = owner != nullptr && object != nullptr;
    if (kind == kKindAnimationCurve)
        TransferCurveOrGradientRecord(transfer, real ? GetOrCreateAnimationCurveOfScriptingObject(object) : nullptr, name);
    else
        TransferCurveOrGradientRecord(transfer, real ? GetOrCreateGradientOfScriptingObject(object) : nullptr, name);
}

// Where a list keeps its items and its count. The core library's List`1 declares _items
// second and the 32-bit _size after it; both are found by name and checked once.
struct ListLayout
{
    // items is the backing array, whose length is the list's capacity; size is the number of
    // elements in use, which may be smaller.
    MonoClassField* items;
    MonoClassField* size;
};

bool GetListItemsField(MonoClass* listClass, ListLayout& layout)
{
    // Restricting this to the core library's own class matters because the fields are read and
    // written directly, behind the list's methods. Other generic types end here, and their fields
    // are skipped.
    if (listClass == nullptr || mono_class_get_image(listClass) != mono_get_corlib())
        return false;
    if (strcmp(mono_class_get_name(listClass), "List`1") != 0 || strcmp(mono_class_get_namespace(listClass), "System.Collections.Generic") != 0)
        return false;
    layout.items = mono_class_get_field_from_name(listClass, "_items");
    layout.size = mono_class_get_field_from_name(listClass, "_size");
    // The flag is set before the test, so the message appears at most once, for the first list
    // class seen.
    static bool s_Checked = false;
    if (!s_Checked)
    {
        s_Checked = true;
        void* iterator = nullptr;
        MonoClassField* declared[2] = { nullptr, nullptr };
        for (int i = 0; i < 2; ++i)
            declared[i] = mono_class_get_fields(listClass, &iterator);
        if (layout.items == nullptr || layout.size == nullptr || declared[1] != layout.items
            || mono_field_get_offset(layout.size) <= mono_field_get_offset(layout.items)
            || mono_type_get_type(mono_field_get_type(layout.size)) != kTypeI4)
            ErrorString("The class library's generic list has an unexpected layout; list fields are not serialized");
    }
    // Runs on every call and decides the result. Both types are checked because callers treat
    // _size as a raw int32_t and _items as an array.
    if (layout.items == nullptr || layout.size == nullptr || mono_type_get_type(mono_field_get_type(layout.size)) != kTypeI4
        || mono_type_get_type(mono_field_get_type(layout.items)) != kTypeSzArray)
        return false;
    return true;
}

// A count read from the stream: refused (error, false) when negative or when its elements
// cannot fit in the bytes left.
bool CheckStoredCount(BinaryReadTransfer& transfer, int32_t count, size_t minimumElementBytes, const char* fieldName)
{
    // A reader already out of bounds has reported its error.
    if (transfer.GetCachedReader().IsOutOfBounds())
        return false;
    // The sign is tested first, so the cast sees no negative count, and the product is formed in
    // size_t. Example: 5 elements of at least 4 bytes need 20 bytes left. This stops a damaged
    // count from causing a huge allocation.
    if (count >= 0 && transfer.GetCachedReader().CheckLength(size_t(uint32_t(count)) * minimumElementBytes))
        return true;
    ErrorString(FormatString("Invalid element count %d in the serialized field '%s'", count, fieldName).c_str());
    return false;
}

// Elements of a class that stores none of its fields take no bytes, so their count cannot be
// checked against the bytes left; it is bounded by this instead.
const int32_t kMaxElementsWithoutData = 1 << 20;

// Whether the class's walk stores nothing (its type tree has no bytes at all).
bool ElementStoresNothing(const ScriptFieldTransfer& context, MonoClass* elementClass)
{
    // Builds the tree of one element from its class alone, without an instance. The context is one
    // level deeper than the given one, as in the real walk, so the depth limit cuts off the same
    // fields.
    TypeTree tree;
    TypeTreeTransfer probe(tree, 0, nullptr, 0);
    probe.BeginField("data", "Generic Mono", nullptr, 0);
    ScriptFieldTransfer element = MakeNestedContext(context, nullptr, elementClass);
    TransferScriptFields(element, probe);
    probe.EndField();
    return tree.m_ByteSize == 0;
}

MonoArray* NewArray(MonoClass* elementClass, int32_t count)
{
    // The count must not be negative, as the cast would turn it into a huge length. Callers pass 0
    // or a count that CheckStoredCount or the record reader's same check has accepted.
    return mono_array_new(mono_domain_get(), elementClass, uintptr_t(count));
}

// Streams an array or list as a count followed by its elements. owner and arrayField say where the
// array hangs: on the script object for T[], on the list object and its _items for a list.
// countSlot points at the list's _size and is null for plain arrays, which is how later code tells
// the two apart. Elements of nested classes, offsets or styles, and everything else take three
// separate paths.
template<class TransferFunction>
void TransferScriptArrayField(ScriptFieldTransfer& context, TransferFunction& transfer, MonoObject* scriptObject, MonoClassField* field, MonoType* fieldType)
{
    const char* const name = mono_field_get_name(field);
    const int code = mono_type_get_type(fieldType);
    MonoObject* owner = scriptObject;
    MonoClassField* arrayField = field;
    MonoObject* list = nullptr;
    int32_t* countSlot = nullptr;
    MonoClass* elementClass = nullptr;
    if (code == kTypeSzArray)
    {
        MonoClass* arrayClass = mono_class_from_mono_type(fieldType);
        elementClass = arrayClass != nullptr ? mono_class_get_element_class(arrayClass) : nullptr;
    }
    else
    {
        MonoClass* listClass = mono_class_from_mono_type(fieldType);
        ListLayout layout;
        // Returns with nothing transferred. Since the decision rests on the type alone, every pass
        // skips the same field.
        if (!GetListItemsField(listClass, layout))
            return;
        // The element class is taken from the declared type of _items, so arrays and lists share
        // all code from here on.
        MonoClass* itemsClass = mono_class_from_mono_type(mono_field_get_type(layout.items));
        elementClass = itemsClass != nullptr ? mono_class_get_element_class(itemsClass) : nullptr;
        if (scriptObject != nullptr)
        {
            mono_field_get_value(scriptObject, field, &list);
            // A null list is replaced by a new one in every pass that has an instance. It is
            // stored in the field at the end, so an early return, such as after a refused count,
            // leaves the field null.
            if (list == nullptr)
                list = NewObjectWithConstructor(listClass);
            if (list == nullptr)
                return;
            owner = list;
            arrayField = layout.items;
            // A raw address inside the list object. It stays valid because list is kept in a
            // local, which pins the object.
            countSlot = reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(list) + mono_field_get_offset(layout.size));
        }
    }
    if (elementClass == nullptr)
        return;

    MonoClass* kindClass = nullptr;
    const FieldKind kind = ClassifyType(mono_class_get_type(elementClass), context, true, &kindClass);
    if (kind == kKindUnsupportedEnum)
    {
        LogUnsupportedEnum(name);
        return;
    }
    if (kind == kKindNone || (kind == kKindNested && context.depth > 7))
        return;

    MonoArray* array = nullptr;
    if (owner != nullptr)
        mono_field_get_value(owner, arrayField, &array);
    int32_t count = array != nullptr ? int32_t(mono_array_length(array)) : 0;
    // The list's size is clamped to the range from 0 to the capacity, so the loops stay inside the
    // array. With _size 3 and a capacity of 4, three elements are streamed and the spare slot is
    // ignored.
    if (countSlot != nullptr)
        count = array != nullptr ? std::min(std::max(*countSlot, 0), count) : 0;
    const int flags = transfer.GetFlags();

    // Objects of nested classes are walked in place: a read fills the objects that are already in
    // the array and makes only the missing ones.
    if (kind == kKindNested)
    {
        const char* typeName = mono_class_get_name(elementClass);
        if constexpr (TransferFunction::IsTypeTreeTransfer())
        {
            // Gives the array node a count to refer to. The address of this local must not outlive
            // the call, and TransferScriptFields clears it from the nodes after the walk.
            int32_t size = 0;
            transfer.BeginField(name, typeName, nullptr, kScriptFieldMetaFlag);
            transfer.BeginArrayField("Array", "Array", &size, 0);
            transfer.BeginField("data", "Generic Mono", nullptr, 0);
            // No instance is passed, so the element is described once from its class, whatever the
            // array holds.
            ScriptFieldTransfer element = MakeNestedContext(context, nullptr, elementClass);
            TransferScriptFields(element, transfer);
            transfer.EndField();
            transfer.EndArrayField();
            transfer.EndField();
        }
        else
        {
            if constexpr (TransferFunction::IsReading())
            {
                int32_t stored = 0;
                transfer.TransferBasicData(stored);
                // Every element takes at least one byte, unless its class stores nothing.
                CachedReader& reader = transfer.GetCachedReader();
                // The cheap tests come first, so the type tree is built only when the count
                // exceeds the bytes left. Example: 100 elements with no bytes left would be
                // refused at one byte each, but are accepted if the class stores nothing. The
                // limit bounds the allocation in that case.
                const bool empty = stored > 0 && !reader.IsOutOfBounds() && reader.GetBytesLeftInRange() < size_t(stored)
                    && stored <= kMaxElementsWithoutData && ElementStoresNothing(context, elementClass);
                if (!CheckStoredCount(transfer, stored, empty ? 0 : 1, name))
                    return;
                // A plain array is reused only at the exact length. A list's array is reused when
                // it has room and the list does not shrink: with capacity 8 and _size 3, a stored
                // count of 5 keeps it. With _size 6 it is replaced, so no old elements stay behind
                // the new end.
                const bool keep = array != nullptr && (countSlot != nullptr
                    ? (int32_t(mono_array_length(array)) >= stored && *countSlot <= stored)
                    : int32_t(mono_array_length(array)) == stored);
                // The new array starts with null elements, and the loop below makes an object for
                // each of them.
                if (!keep)
                {
                    array = NewArray(elementClass, stored);
                    if (array == nullptr)
                        return;
                    mono_field_set_value(owner, arrayField, array);
                }
                // The size is a plain number and not a reference, so it is written directly
                // without a barrier.
                if (countSlot != nullptr)
                    *countSlot = stored;
                count = stored;
            }
            else if constexpr (TransferFunction::IsWriting())
            {
                transfer.TransferBasicData(count);
            }
            else
            {
                transfer.PushMetaFlag(kScriptFieldMetaFlag);
            }
            for (int32_t i = 0; i < count; ++i)
            {
                MonoObject* object = mono_array_get(array, MonoObject*, i);
                // Applies to writing and remapping too, where the null elements of the live array
                // are replaced for good. Every element then has an object whose fields can be
                // walked.
                if (object == nullptr)
                {
                    object = NewObjectWithConstructor(elementClass);
                    mono_array_setref(array, i, object);
                }
                ScriptFieldTransfer element = MakeNestedContext(context, object, elementClass);
                TransferScriptFields(element, transfer);
            }
            // Balances the push made before the loop; the flag covers all elements together.
            if constexpr (TransferFunction::IsRemapPPtrTransfer())
                transfer.PopMetaFlag();
        }
        // For a list that was already in the field this stores the same reference again; for one
        // made above it is the moment the script object receives it.
        if (list != nullptr)
            mono_field_set_value(scriptObject, field, list);
        return;
    }

    if (kind == kKindRectOffset || kind == kKindGUIStyle)
    {
        TransferStyleRecordArray(transfer, kind, elementClass, owner, arrayField, countSlot, array, count, name);
        if (list != nullptr)
            mono_field_set_value(scriptObject, field, list);
        return;
    }

    EngineString referenceType;
    if (kind == kKindReference)
        MakeReferenceTypeName(referenceType, elementClass);
    // These elements are packed without padding, and alignment follows once after the last one, in
    // all passes that deal with bytes.
    const bool byteSized = kind == kKindBool || kind == kKindByte;
    // The distance between elements comes from the runtime, while the number of bytes copied comes
    // from ValueKindSize. Strings and references occupy one pointer per slot.
    const size_t slotSize = IsValueKind(kind) ? size_t(mono_class_array_element_size(elementClass)) : sizeof(void*);

    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        int32_t size = 0;
        // The elements below are described with meta 0, so the bool flag has to sit on the
        // vector's node.
        transfer.BeginField(name, "vector", nullptr, kind == kKindBool ? (kScriptFieldMetaFlag | kScriptBoolMetaFlag) : kScriptFieldMetaFlag);
        transfer.BeginArrayField("Array", "Array", &size, 0);
        FieldValue element = {};
        TransferFieldValue(transfer, kind, element, "data", referenceType.c_str(), 0, false);
        transfer.EndArrayField();
        transfer.EndField();
        if (byteSized)
            transfer.Align();
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        transfer.TransferBasicData(count);
        // One value serves all elements, so its text buffer is reused from string to string. When
        // the array is null, count is 0 and the loop does not touch it.
        FieldValue element = {};
        for (int32_t i = 0; i < count; ++i)
        {
            LoadValue(kind, reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(array, int(slotSize), uintptr_t(i))), element);
            TransferFieldValue(transfer, kind, element, "data", referenceType.c_str(), 0, false);
        }
        if (byteSized)
            transfer.Align();
    }
    else if constexpr (TransferFunction::IsReading())
    {
        int32_t stored = 0;
        transfer.TransferBasicData(stored);
        // The least an element can take: its own size for a value kind, 4 bytes for a string, 8
        // for a reference. A stored count of 1000 strings is thus refused unless 4000 bytes are
        // left.
        size_t minimum = IsValueKind(kind) ? ValueKindSize(kind) : (kind == kKindString ? 4 : 8);
        if (!CheckStoredCount(transfer, stored, minimum, name))
            return;
        // Always a new array, in contrast to nested classes, so other holders of the old array do
        // not see the new contents.
        MonoArray* result = NewArray(elementClass, stored);
        if (result == nullptr)
            return;
        FieldValue element = {};
        for (int32_t i = 0; i < stored; ++i)
        {
            TransferFieldValue(transfer, kind, element, "data", referenceType.c_str(), 0, false);
            // Value bytes contain no references and are copied straight into the slot; objects go
            // through the write barrier.
            if (IsValueKind(kind))
                memcpy(mono_array_addr_with_size(result, int(slotSize), uintptr_t(i)), element.bytes, ValueKindSize(kind));
            else
                mono_array_setref(result, i, MakeManagedValue(kind, element, flags));
        }
        if (byteSized)
            transfer.Align();
        // The field changes only after the array is filled, and the list's size is set after its
        // array. Until then the owner keeps its previous contents.
        mono_field_set_value(owner, arrayField, result);
        if (countSlot != nullptr)
            *countSlot = stored;
    }
    else if (kind == kKindReference && owner != nullptr)
    {
        // IDs are collected into native memory and mapped there, so the managed array stays
        // untouched unless the remapper is writing back.
        dynamic_array<int32_t> ids;
        for (int32_t i = 0; i < count; ++i)
            ids.push_back(GetInstanceIDOfScriptingObject(mono_array_get(array, MonoObject*, i)));
        transfer.PushMetaFlag(kScriptFieldMetaFlag);
        for (size_t i = 0; i < ids.size(); ++i)
            transfer.MapPPtrInstanceID(ids[i]);
        transfer.PopMetaFlag();
        if (transfer.IsWritingBack())
        {
            // When writing back, a null array becomes an empty one. ids is empty in that case, so
            // the loop below stores nothing.
            if (array == nullptr)
                array = NewArray(elementClass, 0);
            if (array == nullptr)
                return;
            for (size_t i = 0; i < ids.size(); ++i)
                mono_array_setref(array, i, ReferencedScriptingObject(ids[i], (flags & kThreadedSerialization) != 0));
            mono_field_set_value(owner, arrayField, array);
            if (countSlot != nullptr)
                *countSlot = count;
        }
    }
    if (list != nullptr)
        mono_field_set_value(scriptObject, field, list);
}

// Offsets and styles: the field's object is got or made in every pass; its native record goes
// through the record's transfer under the field's name. Reads land in a copy that replaces the
// record only when the stream held all of it. The type tree and an object made without an
// owner use a default record; an object without a record is given one.
template<class TransferFunction, class Record>
void TransferStyleRecordField(TransferFunction& transfer, Record* record, const char* name)
{
    // A default record, used wherever there is no real one. The type tree uses it in any case,
    // since the layout does not depend on the contents.
    Record temporary;
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.Transfer(temporary, name, kScriptFieldMetaFlag);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        if (record != nullptr)
            temporary = *record;
        transfer.Transfer(temporary, name, kScriptFieldMetaFlag);
        if (record != nullptr && !transfer.GetCachedReader().IsOutOfBounds())
            *record = temporary;
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        transfer.Transfer(record != nullptr ? *record : temporary, name, kScriptFieldMetaFlag);
    }
    else
    {
        // The remap works on the real record directly and not on a copy. An offset holds nothing
        // to map, so for that type the push and pop enclose no work.
        transfer.PushMetaFlag(kScriptFieldMetaFlag);
        if constexpr (std::is_same_v<Record, GUIStyle>)
            GUIStyle::TransferRemap(record != nullptr ? *record : temporary, transfer);
        transfer.PopMetaFlag();
    }
}

// The smallest stream form of an element: a style with an empty name.
template<class Record>
size_t MinimumRecordBytes() { return std::is_same_v<Record, GUIStyle> ? 312 : sizeof(RectOffset); }

// The record of an array element, or null for a null element or a slot past the array.
template<class Record>
Record* GetElementRecord(MonoArray* array, int32_t index)
{
    // The index is compared as an unsigned number, so a negative one also counts as past the end.
    // Nothing is created here; writing and collecting leave null elements null.
    MonoObject* object = array != nullptr && uintptr_t(index) < mono_array_length(array) ? mono_array_get(array, MonoObject*, index) : nullptr;
    if constexpr (std::is_same_v<Record, GUIStyle>)
        return GetGUIStyleRecord(object);
    else
        return GetRectOffsetRecord(object);
}

// Element i's record, the element made (constructor run) and stored when null.
template<class Record>
Record* GetOrCreateElementRecord(MonoArray* array, int32_t index, MonoClass* elementClass)
{
    MonoObject* object = mono_array_get(array, MonoObject*, index);
    if (object == nullptr)
    {
        // Used where a record is about to be assigned, so a null element gets a real object first,
        // stored in the array before its record is requested.
        object = NewObjectWithConstructor(elementClass);
        mono_array_setref(array, index, object);
    }
    if constexpr (std::is_same_v<Record, GUIStyle>)
        return GetOrCreateGUIStyleRecord(object);
    else
        return GetOrCreateRectOffsetRecord(object);
}

// Elements go through copies of their records: null elements as default records; a read makes
// a new array of new objects, and only once every element was in the stream.
template<class TransferFunction, class Record>
void TransferStyleRecordElements(TransferFunction& transfer, MonoClass* elementClass, MonoObject* owner, MonoClassField* arrayField,
    int32_t* countSlot, MonoArray* array, int32_t count, const char* name)
{
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        int32_t size = 0;
        Record element;
        transfer.BeginField(name, "vector", nullptr, kScriptFieldMetaFlag);
        transfer.BeginArrayField("Array", "Array", &size, 0);
        transfer.Transfer(element, "data");
        transfer.EndArrayField();
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        transfer.TransferBasicData(count);
        for (int32_t i = 0; i < count; ++i)
        {
            // In contrast to nested classes, writing does not fill null elements of the live
            // array: a default record goes to the stream in their place.
            const Record* record = GetElementRecord<Record>(array, i);
            Record copy = record != nullptr ? *record : Record();
            transfer.Transfer(copy, "data");
        }
    }
    else if constexpr (TransferFunction::IsReading())
    {
        int32_t stored = 0;
        transfer.TransferBasicData(stored);
        // The count has been taken from the stream by now, whether or not there is an owner.
        // Returning here leaves the field's old array in place.
        if (owner == nullptr || !CheckStoredCount(transfer, stored, MinimumRecordBytes<Record>(), name))
            return;
        // All records are read into native memory before any managed object is made, so a stream
        // that ends early costs nothing on the managed side and leaves the field unchanged.
        std::vector<Record> records(static_cast<size_t>(stored));
        for (Record& record : records)
            transfer.Transfer(record, "data");
        if (transfer.GetCachedReader().IsOutOfBounds())
            return;
        MonoArray* result = NewArray(elementClass, stored);
        if (result == nullptr)
            return;
        for (int32_t i = 0; i < stored; ++i)
        {
            // The elements of the new array are null at this point, so the call makes each object
            // and its record, and the assignment then copies the read data in.
            if (Record* record = GetOrCreateElementRecord<Record>(result, i, elementClass))
                *record = records[size_t(i)];
        }
        mono_field_set_value(owner, arrayField, result);
        if (countSlot != nullptr)
            *countSlot = stored;
    }
    else
    {
        // The mapping runs on copies, so a remapper that only visits references does not alter the
        // objects.
        std::vector<Record> records;
        for (int32_t i = 0; i < count; ++i)
        {
            const Record* record = GetElementRecord<Record>(array, i);
            records.push_back(record != nullptr ? *record : Record());
        }
        transfer.PushMetaFlag(kScriptFieldMetaFlag);
        if constexpr (std::is_same_v<Record, GUIStyle>)
        {
            for (Record& record : records)
                GUIStyle::TransferRemap(record, transfer);
        }
        transfer.PopMetaFlag();
        if (!transfer.IsWritingBack() || owner == nullptr)
            return;
        // count is 0 for a null array, so the field receives an empty array and the loop below
        // does nothing.
        if (array == nullptr)
        {
            array = NewArray(elementClass, 0);
            if (array == nullptr)
                return;
            mono_field_set_value(owner, arrayField, array);
        }
        // Writes the mapped copies back in order. Elements that were null now become objects
        // holding the record that was mapped for them.
        for (int32_t i = 0; i < count; ++i)
        {
            if (Record* record = GetOrCreateElementRecord<Record>(array, i, elementClass))
                *record = records[size_t(i)];
        }
        if (countSlot != nullptr)
            *countSlot = count;
    }
}

template<class TransferFunction>
void TransferStyleRecordArray(TransferFunction& transfer, FieldKind kind, MonoClass* elementClass, MonoObject* owner, MonoClassField* arrayField,
    int32_t* countSlot, MonoArray* array, int32_t count, const char* name)
{
    // Turns the runtime kind into a compile-time record type. Callers must pass one of the two
    // kinds, as anything other than kKindRectOffset is treated as a style.
    if (kind == kKindRectOffset)
        TransferStyleRecordElements<TransferFunction, RectOffset>(transfer, elementClass, owner, arrayField, countSlot, array, count, name);
    else
        TransferStyleRecordElements<TransferFunction, GUIStyle>(transfer, elementClass, owner, arrayField, countSlot, array, count, name);
}

template<class TransferFunction>
void TransferRectOffsetOrStyleField(TransferFunction& transfer, FieldKind kind, MonoClass* klass, MonoClassField* field, MonoObject* owner, const char* name)
{
    // The object is fetched or made even when only the type tree is built. Without an owner it is
    // temporary, real is false, and the default record is used.
    MonoObject* object = GetOrCreateFieldObject(klass, field, owner);
    const bool real = owner != nullptr && object != nullptr;
    if (kind == kKindRectOffset)
        TransferStyleRecordField<TransferFunction, RectOffset>(transfer, real ? GetOrCreateRectOffsetRecord(object) : nullptr, name);
    else
        TransferStyleRecordField<TransferFunction, GUIStyle>(transfer, real ? GetOrCreateGUIStyleRecord(object) : nullptr, name);
}

// The fields one class declares that a walk visits, classified once: the walk of a class
// depends only on the class, whether private fields count, whether the walk is past the nesting
// limit and the common classes. Plans are made on first use and dropped with the classes (at
// every domain load and unload).
struct PlannedField
{
    MonoClassField* field;
    MonoType* type;
    // Set for value types and classes, null for primitives, strings and arrays.
    MonoClass* fieldClass;
    FieldKind kind;
    const char* name;
    // Added to the object's address to reach the slot. Value kinds, strings and references are
    // accessed this way; the other kinds go through the field handle.
    uint32_t offset;
    EngineString referenceType;
};

struct FieldPlanKey
{
    // Everything the plan depends on must be part of the key. flags holds 1 when private fields
    // count and 2 when the depth limit is passed, so a class may have up to four plans per set of
    // common classes.
    MonoClass* klass;
    const CommonScriptingClasses* common;
    int flags;
    bool operator<(const FieldPlanKey& other) const
    {
        // std::less gives a total order even for unrelated pointers, which the built-in operator
        // does not promise and the map requires.
        if (klass != other.klass)
            return std::less<MonoClass*>()(klass, other.klass);
        if (common != other.common)
            return std::less<const CommonScriptingClasses*>()(common, other.common);
        return flags < other.flags;
    }
};

struct FieldPlans
{
    // Guards the map and the generation during lookup, building and clearing. Walks read a
    // finished plan without holding it.
    Mutex mutex;
    uint32_t generation = 0;
    // Plans are never moved or freed while their classes live: walks on other threads hold them.
    std::map<FieldPlanKey, std::unique_ptr<std::vector<PlannedField>>> plans;
};

FieldPlans& GetFieldPlans()
{
    static FieldPlans s_Plans;
    return s_Plans;
}

void BuildFieldPlan(const ScriptFieldTransfer& context, std::vector<PlannedField>& plan)
{
    const CommonScriptingClasses& common = *context.commonClasses;
    void* iterator = nullptr;
    // Yields the fields this class declares itself; inherited ones are planned under the parent's
    // own key. The order of declaration becomes the order in the stream.
    while (MonoClassField* field = mono_class_get_fields(context.klass, &iterator))
    {
        const uint32_t fieldFlags = mono_field_get_flags(field);
        if ((fieldFlags & 0xB0) != 0)
            continue;
        const uint32_t access = fieldFlags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK;
        if ((fieldFlags & 1) != 0 || access == MONO_FIELD_ATTR_FAMILY)
        {
            // Such fields count when the class as a whole opts in or the field carries the
            // attribute. The flag is tested first, which spares the attribute lookup for classes
            // that opt in.
            if (!context.privateFields && !FieldHasAttribute(context.klass, field, common.serializeField))
                continue;
        }
        PlannedField planned;
        planned.field = field;
        planned.type = mono_field_get_type(field);
        planned.fieldClass = nullptr;
        planned.kind = ClassifyType(planned.type, context, false, &planned.fieldClass);
        planned.name = mono_field_get_name(field);
        planned.offset = mono_field_get_offset(field);
        if (planned.kind == kKindNone)
            continue;
        // Ends the plan instead of skipping one field. Past the limit, a class with int a, a class
        // field b and int c is planned with a alone. All passes use the same plan, so they stop at
        // the same field.
        if (planned.kind == kKindEndOfClass)
            break;
        if (planned.kind == kKindReference)
            MakeReferenceTypeName(planned.referenceType, planned.fieldClass);
        plan.push_back(planned);
    }
}

const std::vector<PlannedField>& GetFieldPlan(const ScriptFieldTransfer& context)
{
    FieldPlans& plans = GetFieldPlans();
    // Depth enters the key only as being past the limit or not, so all shallower levels share a
    // plan. Private fields at depth 8, for example, give 1 | 2 = 3.
    const FieldPlanKey key = { context.klass, context.commonClasses, (context.privateFields ? 1 : 0) | (context.depth > 7 ? 2 : 0) };
    Mutex::AutoLock lock(plans.mutex);
    const uint32_t generation = GetCommonScriptingClassesGeneration();
    // A new generation means that the class and field pointers in the plans are stale. Clearing
    // frees the plans, so no walk may still be using one when the generation changes.
    if (plans.generation != generation)
    {
        plans.plans.clear();
        plans.generation = generation;
    }
    // The lookup inserts an empty pointer for a new key, which marks a plan that is not built yet.
    // A class without fields gets a plan that is empty but not null, and so is not planned again.
    std::unique_ptr<std::vector<PlannedField>>& plan = plans.plans[key];
    if (plan == nullptr)
    {
        plan.reset(new std::vector<PlannedField>());
        BuildFieldPlan(context, *plan);
    }
    // The reference is used after the lock is released. It stays valid while other keys are added,
    // because the map holds the vector through a pointer.
    return *plan;
}

template<class TransferFunction>
void TransferScriptFieldsImpl(ScriptFieldTransfer& context, TransferFunction& transfer)
{
    const CommonScriptingClasses& common = *context.commonClasses;
    MonoClass* parent = mono_class_get_parent(context.klass);
    // Base class fields come first in the stream. The climb stops below MonoBehaviour and
    // ScriptableObject, whose own data is not part of the script's fields.
    if (parent != nullptr && parent != common.monoBehaviour && parent != common.scriptableObject)
    {
        // The same object and depth are used for the base class, but its private fields are judged
        // by its own attribute. klass must be the declaring class, since attribute lookups and the
        // test for self-typed fields depend on it.
        ScriptFieldTransfer base = context;
        base.klass = parent;
        base.privateFields = HasSerializePrivateVariables(parent);
        TransferScriptFieldsImpl(base, transfer);
    }

    MonoObject* const instance = context.instance;
    // Null when just a class is being described. Otherwise the address stays valid during the walk
    // because instance is held in a local and thereby pinned.
    uint8_t* const base = reinterpret_cast<uint8_t*>(instance);
    const int flags = transfer.GetFlags();
    FieldValue value = {};
    for (const PlannedField& planned : GetFieldPlan(context))
    {
        MonoClassField* const field = planned.field;
        MonoType* const type = planned.type;
        MonoClass* const fieldClass = planned.fieldClass;
        const FieldKind kind = planned.kind;
        const char* const name = planned.name;
        if (kind == kKindUnsupportedEnum)
        {
            LogUnsupportedEnum(name);
            continue;
        }
        if (kind == kKindArray)
        {
            TransferScriptArrayField(context, transfer, instance, field, type);
            continue;
        }
        if (kind == kKindNested)
        {
            MonoObject* object = GetOrCreateFieldObject(fieldClass, field, instance);
            // No object could be made, so the field is passed over.
            if (object == nullptr)
                continue;
            ScriptFieldTransfer nested = MakeNestedContext(context, object, fieldClass);
            TransferNestedObject(nested, transfer, name, mono_class_get_name(fieldClass));
            continue;
        }
        if (kind == kKindAnimationCurve || kind == kKindGradient)
        {
            TransferCurveOrGradientField(transfer, kind, fieldClass, field, instance, name);
            continue;
        }
        if (kind == kKindRectOffset || kind == kKindGUIStyle)
        {
            TransferRectOffsetOrStyleField(transfer, kind, fieldClass, field, instance, name);
            continue;
        }

        uint8_t* slot = base != nullptr ? base + planned.offset : nullptr;
        // One value for the whole walk: its text keeps its buffer from field to field.
        memset(value.bytes, 0, sizeof(value.bytes));
        value.instanceID = 0;
        value.text.clear();
        // The present value is loaded before reading as well, so a transfer that leaves the value
        // alone puts the old one back.
        if (slot != nullptr)
            LoadValue(kind, slot, value);
        const EngineString& referenceType = planned.referenceType;
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
        {
            // Containers, nested objects, curves and styles were dealt with above; of the
            // remaining kinds only references concern the remapper.
            if (kind != kKindReference || instance == nullptr)
                continue;
            TransferFieldValue(transfer, kind, value, name, referenceType.c_str(), kScriptFieldMetaFlag, true);
            // Stores the object the mapped ID stands for. A remapper that merely collects IDs
            // leaves the field as it is.
            if (transfer.IsWritingBack())
                mono_field_set_value(instance, field, ReferencedScriptingObject(value.instanceID, (flags & kThreadedSerialization) != 0));
            continue;
        }
        TransferFieldValue(transfer, kind, value, name, referenceType.c_str(), kScriptFieldMetaFlag, true);
        if constexpr (TransferFunction::IsReading())
        {
            if (instance == nullptr)
                continue;
            // Value kinds need no write barrier, as they hold no references. Strings are replaced
            // only when the text differs, which avoids an allocation for every unchanged field;
            // references are always looked up and stored again.
            if (IsValueKind(kind))
                memcpy(slot, value.bytes, ValueKindSize(kind));
            else if (kind == kKindString && StringHoldsText(LoadedString(slot), value.text))
                continue;  // the same text: the managed string is kept
            else
                mono_field_set_value(instance, field, MakeManagedValue(kind, value, flags));
        }
    }
}
}

namespace
{
// The walk's values were native copies: their nodes keep no address.
void ForgetAddresses(TypeTree& node)
{
    // Works down through all descendants, since nested objects and array elements were described
    // from local values too.
    node.m_DirectPtr = nullptr;
    node.m_ByteOffset = -1;
    for (TypeTree& child : node.m_Children)
        ForgetAddresses(child);
}
}

void TransferScriptFields(ScriptFieldTransfer& context, TypeTreeTransfer& transfer)
{
    TypeTree* node = transfer.GetActiveNode();
    // Children present before the walk belong to the caller and may point at native members, so
    // their addresses have to survive. With 4 children before and 3 added, just indices 4 to 6 are
    // cleared.
    const size_t before = node != nullptr ? node->m_Children.size() : 0;
    TransferScriptFieldsImpl(context, transfer);
    // Without an active node there is no place to look for the new children, and the walk itself
    // has already been done.
    if (node == nullptr)
        return;
    size_t index = 0;
    for (TypeTree& child : node->m_Children)
    {
        if (index++ >= before)
            ForgetAddresses(child);
    }
}
// The binary and remap passes build no nodes, so they need nothing after the shared walk. Nested
// walks come back through these overloads as well.
void TransferScriptFields(ScriptFieldTransfer& context, BinaryReadTransfer& transfer) { TransferScriptFieldsImpl(context, transfer); }
void TransferScriptFields(ScriptFieldTransfer& context, BinaryWriteTransfer& transfer) { TransferScriptFieldsImpl(context, transfer); }
void TransferScriptFields(ScriptFieldTransfer& context, RemapTransfer& transfer) { TransferScriptFieldsImpl(context, transfer); }

bool HasSerializePrivateVariables(ScriptingClassPtr klass)
{
    // The attribute class may be absent, in which case no class opts in and private fields depend
    // on their own attribute.
    MonoClass* attribute = GetCommonScriptingClasses().serializePrivateVariables;
    if (klass == nullptr || attribute == nullptr)
        return false;
    MonoRuntimeCallScope unsafeState;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(klass);
    if (attributes == nullptr)
        return false;
    // The answer is taken before the attribute data is freed; the runtime hands that data to the
    // caller, who has to release it.
    const bool has = mono_custom_attrs_has_attr(attributes, attribute) != 0;
    mono_custom_attrs_free(attributes);
    return has;
}

bool FieldHasAttribute(ScriptingClassPtr klass, MonoClassField* field, ScriptingClassPtr attributeClass)
{
    // Any missing argument counts as not having the attribute. klass has to be the class that
    // declares the field, which is why the walk passes the class of the current level.
    if (klass == nullptr || field == nullptr || attributeClass == nullptr)
        return false;
    MonoRuntimeCallScope unsafeState;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_field(klass, field);
    if (attributes == nullptr)
        return false;
    const bool has = mono_custom_attrs_has_attr(attributes, attributeClass) != 0;
    mono_custom_attrs_free(attributes);
    return has;
}

bool IsAbstractClass(ScriptingClassPtr klass)
{
    // Interfaces carry the abstract flag as well, so they are covered by this test. A null class
    // counts as not abstract.
    return klass != nullptr && (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) != 0;
}

bool IsOpenGenericClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    // Tells a definition from an instance. List<int> has the code of a generic instance and is not
    // open, while the definition List`1 has an ordinary class code and the mark in its name, and
    // is.
    const int code = mono_type_get_type(mono_class_get_type(klass));
    // Generic parameters of a type (VAR) or of a method (MVAR).
    if (code == 0x13 || code == 0x1E)
        return true;
    // A generic type definition: an arity mark in its name, but not an instance.
    return code != kTypeGenericInst && strchr(mono_class_get_name(klass), '`') != nullptr;
}

bool PrepareBehaviourScriptTransfer(const MonoBehaviour& behaviour, ScriptFieldTransfer& context)
{
    MonoObject* instance = behaviour.GetInstance();
    MonoClass* klass = behaviour.GetClass();
    // On failure the context is left untouched, so callers must check the result before starting a
    // walk. The thread has to be attached to the scripting runtime because the walk calls into it.
    if (instance == nullptr || klass == nullptr || !IsScriptingThreadAttached())
        return false;
    context.instance = instance;
    context.klass = klass;
    context.privateFields = HasSerializePrivateVariables(klass);
    context.commonClasses = &GetCommonScriptingClasses();
    // The root of the walk; MakeNestedContext counts up from here towards the limit.
    context.depth = 0;
    return true;
}

void BindBehaviourScriptForRead(MonoBehaviour& behaviour, int32_t previousScriptID, BinaryReadTransfer& transfer)
{
    // With no script data left to read there is nothing to bind for, and the behaviour is left
    // unbound for now. The caller passes the script ID from before the read, so the change can be
    // detected.
    if (!IsScriptingThreadAttached() || transfer.GetCachedReader().IsOutOfBounds() || transfer.GetCachedReader().GetBytesLeftInRange() == 0)
        return;
    const bool changed = behaviour.GetScript().GetInstanceID() != previousScriptID;
    // An instance of the same script is kept, and its fields can be read over in place.
    if (behaviour.GetInstance() != nullptr && !changed)
        return;
    // Neither a script nor an instance: nothing to build or replace. If the script was removed
    // while an instance exists, the rebuild below still runs.
    if (behaviour.GetScript().GetInstanceID() == 0 && behaviour.GetInstance() == nullptr)
        return;
    behaviour.RebuildMonoInstance(nullptr);
}
