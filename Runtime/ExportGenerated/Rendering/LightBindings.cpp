/*
 * Exposes the native Light to managed scripts through a table of internal calls. Nearly all of
 * them follow one path: Self resolves the managed object, then a single getter or setter on the
 * light is called, and limits on values are left to that setter. The exceptions are the flare,
 * which is stored as an instance ID and checked by class, the pixel light count, which belongs to
 * the quality settings, and GetLights, which walks the light manager's list. No state is kept here
 * apart from the flag that stops the table from being registered twice.
 */
#include "Runtime/ExportGenerated/Rendering/LightBindings.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Flares are recognised by this class ID through IsDerivedFrom, so no flare type has to be
// included here.
enum { kFlareClassID = 121 };

// Every per-light call goes through this lookup and tests the result, so a call without a native
// light falls back to a neutral value or does nothing.
Light* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Light>(self);
}

int Light_get_type(MonoObject* self)
{
    Light* light = Self(self);
    // Zero stands in when there is no light, so a caller cannot tell that case from a light whose
    // type is 0.
    return light != nullptr ? light->GetType() : 0;
}

void Light_set_type(MonoObject* self, int type)
{
    if (Light* light = Self(self))
        light->SetType(type);
}

// The colour is returned through a pointer into the caller's storage. Without a light nothing is
// written, and the caller keeps whatever was there before.
void Light_INTERNAL_get_color(MonoObject* self, ColorRGBA* value)
{
    if (Light* light = Self(self))
        *value = light->GetColor();
}

void Light_INTERNAL_set_color(MonoObject* self, const ColorRGBA* value)
{
    // The value arrives by reference and is read only after a light has been found.
    if (Light* light = Self(self))
        light->SetColor(*value);
}

float Light_get_intensity(MonoObject* self)
{
    Light* light = Self(self);
    return light != nullptr ? light->GetIntensity() : 0.0f;
}

void Light_set_intensity(MonoObject* self, float intensity)
{
    if (Light* light = Self(self))
        light->SetIntensity(intensity);
}

int Light_get_shadows(MonoObject* self)
{
    Light* light = Self(self);
    return light != nullptr ? light->GetShadows() : 0;
}

void Light_set_shadows(MonoObject* self, int shadows)
{
    if (Light* light = Self(self))
        light->SetShadows(shadows);
}

float Light_get_shadowStrength(MonoObject* self)
{
    Light* light = Self(self);
    // The four shadow parameters are read straight from the settings struct but written through
    // separate setters on the light, so a change made from scripts always passes through Light's
    // own code.
    return light != nullptr ? light->GetShadowSettings().m_Strength : 0.0f;
}

void Light_set_shadowStrength(MonoObject* self, float value)
{
    if (Light* light = Self(self))
        light->SetShadowStrength(value);
}

float Light_get_shadowBias(MonoObject* self)
{
    Light* light = Self(self);
    return light != nullptr ? light->GetShadowSettings().m_Bias : 0.0f;
}

void Light_set_shadowBias(MonoObject* self, float value)
{
    if (Light* light = Self(self))
        light->SetShadowBias(value);
}

float Light_get_shadowSoftness(MonoObject* self)
{
    Light* light = Self(self);
    return light != nullptr ? light->GetShadowSettings().m_Softness : 0.0f;
}

void Light_set_shadowSoftness(MonoObject* self, float value)
{
    if (Light* light = Self(self))
        light->SetShadowSoftness(value);
}

float Light_get_shadowSoftnessFade(MonoObject* self)
{
    Light* light = Self(self);
    return light != nullptr ? light->GetShadowSettings().m_SoftnessFade : 0.0f;
}

void Light_set_shadowSoftnessFade(MonoObject* self, float value)
{
    if (Light* light = Self(self))
        light->SetShadowSoftnessFade(value);
}

float Light_get_range(MonoObject* self)
{
    Light* light = Self(self);
    return light != nullptr ? light->GetRange() : 0.0f;
}

void Light_set_range(MonoObject* self, float range)
{
    if (Light* light = Self(self))
        light->SetRange(range);
}

float Light_get_spotAngle(MonoObject* self)
{
    Light* light = Self(self);
    return light != nullptr ? light->GetSpotAngle() : 0.0f;
}

void Light_set_spotAngle(MonoObject* self, float angle)
{
    if (Light* light = Self(self))
        light->SetSpotAngle(angle);
}

MonoObject* Light_get_cookie(MonoObject* self)
{
    Light* light = Self(self);
    return light != nullptr ? ScriptingObjectOfObject(light->GetCookie()) : nullptr;
}

// A null or destroyed texture clears the cookie.
void Light_set_cookie(MonoObject* self, MonoObject* cookie)
{
    if (Light* light = Self(self))
        light->SetCookie(ScriptingObjectToObject<Texture>(cookie));
}

MonoObject* Light_get_flare(MonoObject* self)
{
    Light* light = Self(self);
    // An ID of 0 means that no flare is set, and the object lookup is skipped.
    if (light == nullptr || light->GetFlareInstanceID() == 0)
        return nullptr;
    // The flare is looked up afresh on each read because the light holds only its ID, not a
    // pointer.
    return ScriptingObjectOfObject(Object::FindByInstanceID(light->GetFlareInstanceID()));
}

// Only a live flare asset is taken; anything else clears the flare.
void Light_set_flare(MonoObject* self, MonoObject* flare)
{
    Light* light = Self(self);
    if (light == nullptr)
        return;
    // The object is resolved without a type, since the class test on the next line decides whether
    // it is a flare.
    Object* asset = ScriptingObjectToObject(flare);
    const bool isFlare = asset != nullptr && asset->IsDerivedFrom(kFlareClassID);
    // Zero is the cleared state that Light_get_flare reads as null. Passing a texture, for
    // example, removes the current flare instead of keeping it.
    light->SetFlareInstanceID(isFlare ? asset->GetInstanceID() : 0);
}

int Light_get_renderMode(MonoObject* self)
{
    Light* light = Self(self);
    return light != nullptr ? light->GetRenderMode() : 0;
}

void Light_set_renderMode(MonoObject* self, int mode)
{
    if (Light* light = Self(self))
        light->SetRenderMode(mode);
}

MonoBoolean Light_get_alreadyLightmapped(MonoObject* self)
{
    Light* light = Self(self);
    // The result is reduced to exactly 1 or 0 for the managed boolean.
    return light != nullptr && light->GetActuallyLightmapped() ? 1 : 0;
}

void Light_set_alreadyLightmapped(MonoObject* self, MonoBoolean value)
{
    // Any non-zero byte counts as true.
    if (Light* light = Self(self))
        light->SetActuallyLightmapped(value != 0);
}

int Light_get_cullingMask(MonoObject* self)
{
    Light* light = Self(self);
    // The mask is unsigned in the engine and signed in scripts, with the same 32 bits on both
    // sides. A mask with all bits set reads as -1 and turns back into all bits set in the setter.
    return light != nullptr ? int(light->GetCullingMask()) : 0;
}

void Light_set_cullingMask(MonoObject* self, int mask)
{
    if (Light* light = Self(self))
        light->SetCullingMask(uint32_t(mask));
}

// This pair is static on the managed side, hence no object parameter. It reads and changes the
// quality settings, so it affects no single light.
int Light_get_pixelLightCount()
{
    QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent().pixelLightCount : 0;
}

void Light_set_pixelLightCount(int count)
{
    if (QualitySettings* settings = GetQualitySettingsPtr())
        settings->SetPixelLightCount(count);
}

// A layer outside 0 to 31 has no bit, so no light matches it.
MonoArray* Light_GetLights(int type, int layer)
{
    // Matches are collected first because the managed array needs its final length when it is
    // created.
    dynamic_array<Object*> found(kMemTempAlloc);
    LightManager* manager = GetLightManagerPtr();
    // The range test has to come before the shift: shifting a 32-bit value by 32 or more, or by a
    // negative amount, is undefined in C++.
    if (manager != nullptr && layer >= 0 && layer < 32)
    {
        const uint32_t bit = 1u << layer;
        manager->GetLights().ForEach([&](ListNode<Light>& node) {
            Light* light = node.GetData();
            // Both conditions must hold. For layer 8 the bit is 0x100, so a light of the right
            // type with mask 0x1FF is taken and one with mask 0xFF is not.
            if (light->GetType() == type && (light->GetCullingMask() & bit) != 0)
                found.push_back(light);
        });
    }
    // A missing manager or an out-of-range layer also ends here, with a count of zero, so scripts
    // take the same path as for a search that found nothing.
    return ObjectsToScriptingArray(ClassIDToScriptingClass(Light::GetClassIDStatic()), found.data(), found.size());
}

bool RegisterLightBindings()
{
    // Each name must match the managed class and method exactly, as the runtime binds by that
    // text. A new call needs its function above and a row here; the count follows from the array's
    // size.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Light::get_type", (const void*)&Light_get_type },
        { "KestoEngine.Light::set_type", (const void*)&Light_set_type },
        { "KestoEngine.Light::INTERNAL_get_color", (const void*)&Light_INTERNAL_get_color },
        { "KestoEngine.Light::INTERNAL_set_color", (const void*)&Light_INTERNAL_set_color },
        { "KestoEngine.Light::get_intensity", (const void*)&Light_get_intensity },
        { "KestoEngine.Light::set_intensity", (const void*)&Light_set_intensity },
        { "KestoEngine.Light::get_shadows", (const void*)&Light_get_shadows },
        { "KestoEngine.Light::set_shadows", (const void*)&Light_set_shadows },
        { "KestoEngine.Light::get_shadowStrength", (const void*)&Light_get_shadowStrength },
        { "KestoEngine.Light::set_shadowStrength", (const void*)&Light_set_shadowStrength },
        { "KestoEngine.Light::get_shadowBias", (const void*)&Light_get_shadowBias },
        { "KestoEngine.Light::set_shadowBias", (const void*)&Light_set_shadowBias },
        { "KestoEngine.Light::get_shadowSoftness", (const void*)&Light_get_shadowSoftness },
        { "KestoEngine.Light::set_shadowSoftness", (const void*)&Light_set_shadowSoftness },
        { "KestoEngine.Light::get_shadowSoftnessFade", (const void*)&Light_get_shadowSoftnessFade },
        { "KestoEngine.Light::set_shadowSoftnessFade", (const void*)&Light_set_shadowSoftnessFade },
        { "KestoEngine.Light::get_range", (const void*)&Light_get_range },
        { "KestoEngine.Light::set_range", (const void*)&Light_set_range },
        { "KestoEngine.Light::get_spotAngle", (const void*)&Light_get_spotAngle },
        { "KestoEngine.Light::set_spotAngle", (const void*)&Light_set_spotAngle },
        { "KestoEngine.Light::get_cookie", (const void*)&Light_get_cookie },
        { "KestoEngine.Light::set_cookie", (const void*)&Light_set_cookie },
        { "KestoEngine.Light::get_flare", (const void*)&Light_get_flare },
        { "KestoEngine.Light::set_flare", (const void*)&Light_set_flare },
        { "KestoEngine.Light::get_renderMode", (const void*)&Light_get_renderMode },
        { "KestoEngine.Light::set_renderMode", (const void*)&Light_set_renderMode },
        { "KestoEngine.Light::get_alreadyLightmapped", (const void*)&Light_get_alreadyLightmapped },
        { "KestoEngine.Light::set_alreadyLightmapped", (const void*)&Light_set_alreadyLightmapped },
        { "KestoEngine.Light::get_cullingMask", (const void*)&Light_get_cullingMask },
        { "KestoEngine.Light::set_cullingMask", (const void*)&Light_set_cullingMask },
        { "KestoEngine.Light::get_pixelLightCount", (const void*)&Light_get_pixelLightCount },
        { "KestoEngine.Light::set_pixelLightCount", (const void*)&Light_set_pixelLightCount },
        { "KestoEngine.Light::GetLights", (const void*)&Light_GetLights },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddLightBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        // Set before the callback is added, so that later calls skip the registration.
        s_Added = true;
        AddInternalCallRegistration(RegisterLightBindings);
    }
}
