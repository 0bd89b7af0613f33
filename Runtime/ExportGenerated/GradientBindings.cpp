#include "Runtime/ExportGenerated/GradientBindings.h"

#include <cstdint>

#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

static_assert(sizeof(GradientColorKey) == 20, "a colour key crosses to scripts as five floats");
static_assert(sizeof(GradientAlphaKey) == 8, "an alpha key crosses to scripts as two floats");

namespace
{
NativeRecordFieldCache s_GradientField;

Gradient* NewGradient()
{
    return KESTO_NEW(Gradient, kMemDefault)();
}

Gradient* Self(MonoObject* self)
{
    Gradient* gradient = GetGradientOfScriptingObject(self);
    if (gradient == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return gradient;
}

MonoClass* EngineClass(MonoObject* self, const char* name)
{
    return mono_class_from_name(mono_class_get_image(mono_object_get_class(self)), "KestoEngine", name);
}

// A key array that may be set: not null, at most eight keys, elements of the native size.
template<class Key>
bool CheckKeys(MonoArray* keys, bool color, const Key*& data, int& count)
{
    const char* kind = color ? "ColorKey" : "AlphaKey";
    if (keys == nullptr)
    {
        ErrorString(FormatString("SetKeys: Invalid input %s array", kind).c_str());
        return false;
    }
    const uintptr_t length = mono_array_length(keys);
    if (length > uintptr_t(Gradient::kMaxKeys))
    {
        const int given = length > uintptr_t(INT32_MAX) ? INT32_MAX : int(length);
        if (color)
            ErrorString(FormatString("Max number of color keys is %d (given %d)", int(Gradient::kMaxKeys), given).c_str());
        else
            ErrorString(FormatString("Max number of alpha keys is %d (given %d)", int(Gradient::kMaxKeys), given).c_str());
        return false;
    }
    if (mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(keys))) != int(sizeof(Key)))
    {
        ErrorString(FormatString("SetKeys: Invalid input %s array", kind).c_str());
        return false;
    }
    count = int(length);
    data = count > 0 ? reinterpret_cast<const Key*>(mono_array_addr_with_size(keys, int(sizeof(Key)), 0)) : nullptr;
    return true;
}

bool CheckColorKeys(MonoArray* keys, const GradientColorKey*& data, int& count)
{
    return CheckKeys(keys, true, data, count);
}

bool CheckAlphaKeys(MonoArray* keys, const GradientAlphaKey*& data, int& count)
{
    return CheckKeys(keys, false, data, count);
}

void Gradient_Init(MonoObject* self)
{
    void** slot = GetNativeRecordSlot(self, s_GradientField);
    if (slot == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    if (*slot == nullptr)
        *slot = NewGradient();
}

static void DeleteGradientRecord(void* record)
{
    Gradient* gradient = static_cast<Gradient*>(record);
    KESTO_DELETE(gradient, kMemDefault);
}

// Runs on the finalizer thread; the record is freed on the main thread.
void Gradient_Cleanup(MonoObject* self)
{
    ReleaseNativeRecordOnMainThread(GetNativeRecordSlot(self, s_GradientField), &DeleteGradientRecord);
}

ColorRGBA Gradient_Evaluate(MonoObject* self, float time)
{
    Gradient* gradient = Self(self);
    if (gradient == nullptr)
        return ColorRGBA(0, 0, 0, 0);
    const float clamped = time < 0.0f ? 0.0f : (time > 1.0f ? 1.0f : time);
    const ColorRGBA32 c = gradient->Evaluate(clamped);
    return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

MonoArray* Gradient_get_colorKeys(MonoObject* self)
{
    Gradient* gradient = Self(self);
    MonoClass* keyClass = gradient != nullptr ? EngineClass(self, "GradientColorKey") : nullptr;
    if (keyClass == nullptr)
        return nullptr;
    const int count = gradient->GetNumColorKeys();
    MonoArray* result = mono_array_new(mono_domain_get(), keyClass, uintptr_t(count));
    if (result == nullptr || mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(result))) != int(sizeof(GradientColorKey)))
        return result;
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBA32& key = gradient->GetKey(i);
        GradientColorKey out;
        // The alpha of a colour key is not stored; it reads back as opaque.
        out.color = ColorRGBA(key.r / 255.0f, key.g / 255.0f, key.b / 255.0f, 1.0f);
        out.time = gradient->GetColorTime(i) / 65535.0f;
        *reinterpret_cast<GradientColorKey*>(mono_array_addr_with_size(result, int(sizeof(GradientColorKey)), uintptr_t(i))) = out;
    }
    return result;
}

MonoArray* Gradient_get_alphaKeys(MonoObject* self)
{
    Gradient* gradient = Self(self);
    MonoClass* keyClass = gradient != nullptr ? EngineClass(self, "GradientAlphaKey") : nullptr;
    if (keyClass == nullptr)
        return nullptr;
    const int count = gradient->GetNumAlphaKeys();
    MonoArray* result = mono_array_new(mono_domain_get(), keyClass, uintptr_t(count));
    if (result == nullptr || mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(result))) != int(sizeof(GradientAlphaKey)))
        return result;
    for (int i = 0; i < count; ++i)
    {
        GradientAlphaKey out;
        out.alpha = gradient->GetKey(i).a / 255.0f;
        out.time = gradient->GetAlphaTime(i) / 65535.0f;
        *reinterpret_cast<GradientAlphaKey*>(mono_array_addr_with_size(result, int(sizeof(GradientAlphaKey)), uintptr_t(i))) = out;
    }
    return result;
}

void Gradient_set_colorKeys(MonoObject* self, MonoArray* keys)
{
    const GradientColorKey* data = nullptr;
    int count = 0;
    if (!CheckColorKeys(keys, data, count))
        return;
    if (Gradient* gradient = Self(self))
        gradient->SetColorKeys(data, count);
}

void Gradient_set_alphaKeys(MonoObject* self, MonoArray* keys)
{
    const GradientAlphaKey* data = nullptr;
    int count = 0;
    if (!CheckAlphaKeys(keys, data, count))
        return;
    if (Gradient* gradient = Self(self))
        gradient->SetAlphaKeys(data, count);
}

void Gradient_SetKeys(MonoObject* self, MonoArray* colorKeys, MonoArray* alphaKeys)
{
    const GradientColorKey* colors = nullptr;
    const GradientAlphaKey* alphas = nullptr;
    int colorCount = 0;
    int alphaCount = 0;
    if (!CheckColorKeys(colorKeys, colors, colorCount) || !CheckAlphaKeys(alphaKeys, alphas, alphaCount))
        return;
    if (Gradient* gradient = Self(self))
        gradient->SetKeys(colors, colorCount, alphas, alphaCount);
}
} // namespace

Gradient* GetGradientOfScriptingObject(MonoObject* object)
{
    return GetNativeRecord<Gradient>(object, s_GradientField);
}

Gradient* GetOrCreateGradientOfScriptingObject(MonoObject* object)
{
    void** slot = GetNativeRecordSlot(object, s_GradientField);
    if (slot == nullptr)
        return nullptr;
    if (*slot == nullptr)
        *slot = NewGradient();
    return static_cast<Gradient*>(*slot);
}

bool RegisterGradientBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    const Entry entries[] = {
        { "KestoEngine.Gradient::Init", (const void*)&Gradient_Init },
        { "KestoEngine.Gradient::Cleanup", (const void*)&Gradient_Cleanup },
        { "KestoEngine.Gradient::Evaluate", (const void*)&Gradient_Evaluate },
        { "KestoEngine.Gradient::get_colorKeys", (const void*)&Gradient_get_colorKeys },
        { "KestoEngine.Gradient::set_colorKeys", (const void*)&Gradient_set_colorKeys },
        { "KestoEngine.Gradient::get_alphaKeys", (const void*)&Gradient_get_alphaKeys },
        { "KestoEngine.Gradient::set_alphaKeys", (const void*)&Gradient_set_alphaKeys },
        { "KestoEngine.Gradient::SetKeys", (const void*)&Gradient_SetKeys },
    };
    bool succeeded = true;
    for (const Entry& entry : entries)
        succeeded = RegisterInternalCall(entry.name, entry.function) && succeeded;
    return succeeded;
}
