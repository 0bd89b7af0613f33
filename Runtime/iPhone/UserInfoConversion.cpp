#include "Runtime/iPhone/UserInfoConversion.h"

#include <cmath>
#include <cstring>
#include <string>
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingStrings.h"

using Platform::PlatformValue;

namespace
{
const char* const kInvalidType = "Invalid key/value type.";
// DateTime.MaxValue.Ticks.
const int64_t kMaxDateTimeTicks = 3155378975999999999LL;

// The core-library classes and methods the conversions use, looked up once.
struct CoreTypes
{
    MonoClass* hashtable = nullptr;
    MonoClass* arrayList = nullptr;
    MonoClass* dictionary = nullptr;
    MonoClass* list = nullptr;
    MonoClass* dateTime = nullptr;
    MonoMethod* hashtableAdd = nullptr;
    MonoMethod* arrayListAdd = nullptr;
    MonoMethod* getEnumerator = nullptr;
    MonoMethod* moveNext = nullptr;
    MonoMethod* getKey = nullptr;
    MonoMethod* getValue = nullptr;
    MonoMethod* getCount = nullptr;
    MonoMethod* getItem = nullptr;
    MonoMethod* toUniversalTime = nullptr;
    MonoMethod* getTicks = nullptr;
    MonoMethod* dateTimeCtor = nullptr;
    bool valid = false;

    CoreTypes()
    {
        MonoImage* corlib = mono_get_corlib();
        hashtable = mono_class_from_name(corlib, "System.Collections", "Hashtable");
        arrayList = mono_class_from_name(corlib, "System.Collections", "ArrayList");
        dictionary = mono_class_from_name(corlib, "System.Collections", "IDictionary");
        list = mono_class_from_name(corlib, "System.Collections", "IList");
        dateTime = mono_class_from_name(corlib, "System", "DateTime");
        MonoClass* enumerator = mono_class_from_name(corlib, "System.Collections", "IEnumerator");
        MonoClass* dictionaryEnumerator = mono_class_from_name(corlib, "System.Collections", "IDictionaryEnumerator");
        MonoClass* collection = mono_class_from_name(corlib, "System.Collections", "ICollection");
        if (!hashtable || !arrayList || !dictionary || !list || !dateTime || !enumerator || !dictionaryEnumerator || !collection)
            return;
        hashtableAdd = mono_class_get_method_from_name(hashtable, "Add", 2);
        arrayListAdd = mono_class_get_method_from_name(arrayList, "Add", 1);
        getEnumerator = mono_class_get_method_from_name(dictionary, "GetEnumerator", 0);
        moveNext = mono_class_get_method_from_name(enumerator, "MoveNext", 0);
        getKey = mono_class_get_method_from_name(dictionaryEnumerator, "get_Key", 0);
        getValue = mono_class_get_method_from_name(dictionaryEnumerator, "get_Value", 0);
        getCount = mono_class_get_method_from_name(collection, "get_Count", 0);
        getItem = mono_class_get_method_from_name(list, "get_Item", 1);
        toUniversalTime = mono_class_get_method_from_name(dateTime, "ToUniversalTime", 0);
        getTicks = mono_class_get_method_from_name(dateTime, "get_Ticks", 0);
        // The one-argument constructor that takes ticks (the other takes a year).
        void* iterator = nullptr;
        MonoRuntimeCallScope unsafeState;
        while (MonoMethod* method = mono_class_get_methods(dateTime, &iterator))
        {
            MonoMethodSignature* signature = mono_method_signature(method);
            if (std::strcmp(mono_method_get_name(method), ".ctor") == 0 && mono_signature_get_param_count(signature) == 1)
            {
                void* params = nullptr;
                MonoType* type = mono_signature_get_params(signature, &params);
                if (type != nullptr && mono_type_get_type(type) == MONO_TYPE_I8)
                    dateTimeCtor = method;
            }
        }
        valid = hashtableAdd && arrayListAdd && getEnumerator && moveNext && getKey && getValue && getCount && getItem
            && toUniversalTime && getTicks && dateTimeCtor;
    }
};

const CoreTypes& Types()
{
    static CoreTypes types;
    return types;
}

bool Invalid()
{
    RaiseKestoException("%s", kInvalidType);
    return false;
}

bool PassOn(MonoObject* exception)
{
    mono_runtime_set_pending_exception(reinterpret_cast<MonoException*>(exception), false);
    return false;
}

// Calls a method on an object; interface and virtual methods resolve to the object's own, and
// a value-type receiver is passed unboxed.
bool Call(MonoMethod* method, MonoObject* self, void** args, MonoObject** result)
{
    MonoMethod* target = mono_object_get_virtual_method(self, method);
    if (target == nullptr)
        return Invalid();
    void* receiver = mono_class_is_valuetype(mono_method_get_class(target)) ? mono_object_unbox(self) : self;
    MonoObject* exception = nullptr;
    MonoObject* value = mono_runtime_invoke(target, receiver, args, &exception);
    if (exception != nullptr)
        return PassOn(exception);
    if (result != nullptr)
        *result = value;
    return true;
}

bool Is(MonoObject* object, MonoClass* klass)
{
    return object != nullptr && mono_object_get_class(object) == klass;
}

template<class T>
T Unboxed(MonoObject* boxed)
{
    T value {};
    if (boxed != nullptr)
        std::memcpy(&value, mono_object_unbox(boxed), sizeof(T));
    return value;
}

bool DictionaryToHashtable(const PlatformValue& value, MonoObject** out, int depth)
{
    const CoreTypes& types = Types();
    MonoObject* table = mono_object_new(mono_domain_get(), types.hashtable);
    if (table == nullptr)
        return Invalid();
    mono_runtime_object_init(table);
    if (value.IsDictionary())
    {
        for (const auto& entry : value.GetDictionary())
        {
            MonoObject* key = reinterpret_cast<MonoObject*>(CreateScriptingStringWithLength(entry.first.data(), entry.first.size()));
            MonoObject* converted = nullptr;
            if (!PlatformValueToManagedValue(entry.second, &converted, depth + 1))
                return false;
            if (key == nullptr || converted == nullptr)
                continue;
            void* args[2] = {key, converted};
            if (!Call(types.hashtableAdd, table, args, nullptr))
                return false;
        }
    }
    *out = table;
    return true;
}

MonoObject* NewArrayList()
{
    MonoObject* list = mono_object_new(mono_domain_get(), Types().arrayList);
    if (list != nullptr)
        mono_runtime_object_init(list);
    return list;
}

bool AddToArrayList(MonoObject* list, MonoObject* item)
{
    void* args[1] = {item};
    return Call(Types().arrayListAdd, list, args, nullptr);
}

MonoObject* NewDateTime(int64_t ticks)
{
    MonoObject* boxed = mono_object_new(mono_domain_get(), Types().dateTime);
    if (boxed == nullptr)
        return nullptr;
    void* args[1] = {&ticks};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(Types().dateTimeCtor, mono_object_unbox(boxed), args, &exception);
    return exception == nullptr ? boxed : nullptr;
}

bool ManagedDictionaryToPlatform(MonoObject* dictionary, PlatformValue& out, int depth)
{
    const CoreTypes& types = Types();
    MonoObject* enumerator = nullptr;
    if (!Call(types.getEnumerator, dictionary, nullptr, &enumerator))
        return false;
    if (enumerator == nullptr)
        return Invalid();
    PlatformValue result = PlatformValue::MakeDictionary();
    for (;;)
    {
        MonoObject* more = nullptr;
        if (!Call(types.moveNext, enumerator, nullptr, &more))
            return false;
        if (!Unboxed<MonoBoolean>(more))
            break;
        MonoObject* key = nullptr;
        MonoObject* value = nullptr;
        if (!Call(types.getKey, enumerator, nullptr, &key) || !Call(types.getValue, enumerator, nullptr, &value))
            return false;
        if (!Is(key, mono_get_string_class()))
            return Invalid();
        PlatformValue converted;
        if (!ManagedValueToPlatformValue(value, converted, depth + 1))
            return false;
        if (!converted.IsNone())
            result.GetDictionary()[ToStdString(ScriptingStringToStdString(reinterpret_cast<MonoString*>(key)))] = converted;
    }
    out = result;
    return true;
}

bool ManagedListToPlatform(MonoObject* list, PlatformValue& out, int depth)
{
    const CoreTypes& types = Types();
    MonoObject* boxedCount = nullptr;
    if (!Call(types.getCount, list, nullptr, &boxedCount))
        return false;
    int32_t count = Unboxed<int32_t>(boxedCount);
    MonoObject* first = nullptr;
    if (count > 0)
    {
        int32_t index = 0;
        void* args[1] = {&index};
        if (!Call(types.getItem, list, args, &first))
            return false;
    }
    MonoClass* byteClass = mono_get_byte_class();
    if (count > 0 && Is(first, byteClass))
    {
        std::vector<uint8_t> bytes;
        bytes.reserve(size_t(count));
        for (int32_t index = 0; index < count; ++index)
        {
            MonoObject* item = nullptr;
            void* args[1] = {&index};
            if (!Call(types.getItem, list, args, &item))
                return false;
            if (!Is(item, byteClass))
                return Invalid();
            bytes.push_back(Unboxed<uint8_t>(item));
        }
        out = PlatformValue::Data(std::move(bytes));
        return true;
    }
    PlatformValue result = PlatformValue::MakeArray();
    for (int32_t index = 0; index < count; ++index)
    {
        MonoObject* item = nullptr;
        void* args[1] = {&index};
        if (!Call(types.getItem, list, args, &item))
            return false;
        PlatformValue converted;
        if (!ManagedValueToPlatformValue(item, converted, depth + 1))
            return false;
        if (!converted.IsNone())
            result.GetArray().push_back(converted);
    }
    out = result;
    return true;
}

bool ManagedDateToPlatform(MonoObject* date, PlatformValue& out)
{
    const CoreTypes& types = Types();
    MonoObject* universal = nullptr;
    MonoObject* boxedTicks = nullptr;
    if (!Call(types.toUniversalTime, date, nullptr, &universal) || universal == nullptr)
        return false;
    if (!Call(types.getTicks, universal, nullptr, &boxedTicks))
        return false;
    int64_t ticks = Unboxed<int64_t>(boxedTicks);
    out = PlatformValue::Date(double(ticks - kReferenceDateTicks) / 10000000.0);
    return true;
}
} // namespace

bool PlatformValueToManagedValue(const PlatformValue& value, MonoObject** out, int depth)
{
    *out = nullptr;
    if (!Types().valid || depth > kMaxUserInfoDepth)
        return Invalid();
    MonoDomain* domain = mono_domain_get();
    switch (value.GetType())
    {
    case PlatformValue::Type::kDictionary:
        return DictionaryToHashtable(value, out, depth);
    case PlatformValue::Type::kArray:
    {
        MonoObject* list = NewArrayList();
        if (list == nullptr)
            return Invalid();
        for (const PlatformValue& item : value.GetArray())
        {
            MonoObject* converted = nullptr;
            if (!PlatformValueToManagedValue(item, &converted, depth + 1))
                return false;
            if (converted != nullptr && !AddToArrayList(list, converted))
                return false;
        }
        *out = list;
        return true;
    }
    case PlatformValue::Type::kString:
        *out = reinterpret_cast<MonoObject*>(CreateScriptingStringWithLength(value.GetString().data(), value.GetString().size()));
        return true;
    case PlatformValue::Type::kData:
    {
        MonoObject* list = NewArrayList();
        if (list == nullptr)
            return Invalid();
        for (uint8_t byte : value.GetData())
            if (!AddToArrayList(list, mono_value_box(domain, mono_get_byte_class(), &byte)))
                return false;
        *out = list;
        return true;
    }
    case PlatformValue::Type::kDate:
    {
        // Dates the managed type cannot hold are refused rather than wrapped.
        double scaled = std::trunc(value.GetDate() * 10000000.0);
        if (!std::isfinite(scaled) || scaled < -double(kReferenceDateTicks) || scaled > double(kMaxDateTimeTicks - kReferenceDateTicks))
            return Invalid();
        int64_t whole = int64_t(scaled) + kReferenceDateTicks;
        *out = NewDateTime(whole);
        return *out != nullptr || Invalid();
    }
    case PlatformValue::Type::kNumber:
    {
        const char* code = value.GetObjCType();
        if (code == nullptr || code[0] == 0 || code[1] != 0)
            return true;
        switch (code[0])
        {
        case 'c': { MonoBoolean b = value.GetBoolValue() ? 1 : 0; *out = mono_value_box(domain, mono_get_boolean_class(), &b); break; }
        case 'd': { double d = value.GetDoubleValue(); *out = mono_value_box(domain, mono_get_double_class(), &d); break; }
        case 'f': { float f = value.GetFloatValue(); *out = mono_value_box(domain, mono_get_single_class(), &f); break; }
        case 'i': { int32_t i = value.GetIntValue(); *out = mono_value_box(domain, mono_get_int32_class(), &i); break; }
        case 'q': { int64_t q = value.GetInt64Value(); *out = mono_value_box(domain, mono_get_int64_class(), &q); break; }
        default: break;
        }
        return true;
    }
    default:
        return Invalid();
    }
}

bool ConvertUserInfoToManaged(const PlatformValue& userInfo, MonoObject** out)
{
    *out = nullptr;
    if (!Types().valid)
        return Invalid();
    if (!userInfo.IsNone() && !userInfo.IsDictionary())
        return Invalid();
    return DictionaryToHashtable(userInfo, out, 0);
}

bool ManagedValueToPlatformValue(MonoObject* value, PlatformValue& out, int depth)
{
    out = PlatformValue();
    if (value == nullptr)
        return true;
    const CoreTypes& types = Types();
    if (!types.valid || depth > kMaxUserInfoDepth)
        return Invalid();
    MonoClass* klass = mono_object_get_class(value);
    if (mono_class_is_assignable_from(types.dictionary, klass))
        return ManagedDictionaryToPlatform(value, out, depth);
    if (mono_class_is_assignable_from(types.list, klass))
        return ManagedListToPlatform(value, out, depth);
    if (klass == mono_get_string_class())
    {
        out = PlatformValue::String(ToStdString(ScriptingStringToStdString(reinterpret_cast<MonoString*>(value))));
        return true;
    }
    if (klass == types.dateTime)
        return ManagedDateToPlatform(value, out);
    if (klass == mono_get_int32_class())
        out = PlatformValue::Int(Unboxed<int32_t>(value));
    else if (klass == mono_get_int64_class())
        out = PlatformValue::Int64(Unboxed<int64_t>(value));
    else if (klass == mono_get_single_class())
        out = PlatformValue::Float(Unboxed<float>(value));
    else if (klass == mono_get_double_class())
        out = PlatformValue::Double(Unboxed<double>(value));
    else if (klass == mono_get_boolean_class())
        out = PlatformValue::Bool(Unboxed<MonoBoolean>(value) != 0);
    else
        return Invalid();
    return true;
}

bool ConvertUserInfoFromManaged(MonoObject* dictionary, PlatformValue& out)
{
    out = PlatformValue();
    if (dictionary == nullptr)
        return true;
    if (!Types().valid || !mono_class_is_assignable_from(Types().dictionary, mono_object_get_class(dictionary)))
        return Invalid();
    return ManagedDictionaryToPlatform(dictionary, out, 0);
}
