/*
 * Native side of the managed OcclusionArea, OcclusionPortal, RenderSettings, QualitySettings and
 * LensFlare properties. A managed call lands in a small function here, which finds the native
 * object, from the self argument for components or through a global accessor for managers, tests
 * it for null, and then forwards to one getter or setter. The file keeps no settings of its own;
 * its one piece of state is the flag that stops a second registration.
 * AddRenderSettingsBindingsRegistration queues RegisterRenderSettingsBindings, and when that runs
 * it hands over the table that ties managed names to these functions. Until then managed code
 * cannot reach them.
 */
#include "Runtime/ExportGenerated/Rendering/RenderSettingsBindings.h"

#include <algorithm>
#include <vector>
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"

using Kesto::Material;

namespace
{
// OcclusionArea.

void OcclusionArea_INTERNAL_get_center(MonoObject* self, Vector3f* out)
{
    // out is written only when self resolves to a native area; otherwise it keeps what the caller
    // stored there. The vector goes back through a pointer, not as a return value, as in the other
    // INTERNAL_ functions.
    if (OcclusionArea* area = ScriptingObjectToObjectChecked<OcclusionArea>(self))
        *out = area->GetCenter();
}

void OcclusionArea_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    // value is dereferenced without a null test, so the managed side must pass the address of a
    // real vector. With no native area the call does nothing.
    if (OcclusionArea* area = ScriptingObjectToObjectChecked<OcclusionArea>(self))
        area->SetCenter(*value);
}

void OcclusionArea_INTERNAL_get_size(MonoObject* self, Vector3f* out)
{
    // Same contract as the centre getter: without a native area the caller's vector stays as it
    // was.
    if (OcclusionArea* area = ScriptingObjectToObjectChecked<OcclusionArea>(self))
        *out = area->GetSize();
}

void OcclusionArea_INTERNAL_set_size(MonoObject* self, const Vector3f* value)
{
    // The size is handed over as given; no sign or range test happens at this level.
    if (OcclusionArea* area = ScriptingObjectToObjectChecked<OcclusionArea>(self))
        area->SetSize(*value);
}

// OcclusionPortal.

MonoBoolean OcclusionPortal_get_open(MonoObject* self)
{
    OcclusionPortal* portal = ScriptingObjectToObjectChecked<OcclusionPortal>(self);
    // The null test must come first, since && then skips GetOpen. A portal that does not resolve
    // reads as closed.
    return portal != nullptr && portal->GetOpen();
}

void OcclusionPortal_set_open(MonoObject* self, ScriptingBool open)
{
    // The managed boolean arrives as ScriptingBool and is turned into a C++ bool before it reaches
    // the portal; the other boolean setters below do the same.
    if (OcclusionPortal* portal = ScriptingObjectToObjectChecked<OcclusionPortal>(self))
        portal->SetOpen(ScriptingBoolToBool(open));
}

// RenderSettings: the scene's manager; without one (no scene yet) getters give neutral values
// and setters do nothing.

RenderSettings* Settings()
{
    // Fetched anew on every call and not cached, so a binding follows a change of the manager. The
    // result can be null, and each caller tests it before use.
    return GetRenderSettingsPtr();
}

MonoBoolean RenderSettings_get_fog()
{
    RenderSettings* settings = Settings();
    // No manager reads as fog off.
    return settings != nullptr && settings->GetFog();
}

void RenderSettings_set_fog(ScriptingBool fog)
{
    if (RenderSettings* settings = Settings())
        settings->SetFog(ScriptingBoolToBool(fog));
}

int RenderSettings_get_fogMode()
{
    RenderSettings* settings = Settings();
    // The mode crosses the boundary as a plain int, so the managed enum's numbers must agree with
    // the ones the native settings use. 0 stands in when there is no manager.
    return settings != nullptr ? settings->GetFogMode() : 0;
}

void RenderSettings_set_fogMode(int mode)
{
    // The int is not checked against the known modes here; it goes to the manager unchanged.
    if (RenderSettings* settings = Settings())
        settings->SetFogMode(mode);
}

void RenderSettings_INTERNAL_get_fogColor(ColorRGBA* out)
{
    // Unlike the component getters, this one writes out on both paths: without a manager the
    // caller gets black with alpha 0, not leftover data.
    RenderSettings* settings = Settings();
    *out = settings != nullptr ? settings->GetFogColor() : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
}

void RenderSettings_INTERNAL_set_fogColor(const ColorRGBA* color)
{
    if (RenderSettings* settings = Settings())
        settings->SetFogColor(*color);
}

float RenderSettings_get_fogDensity()
{
    // The fallback is 0, the same value a scene with zero density would give, so a script cannot
    // tell the two cases apart.
    RenderSettings* settings = Settings();
    return settings != nullptr ? settings->GetFogDensity() : 0.0f;
}

void RenderSettings_set_fogDensity(float density)
{
    if (RenderSettings* settings = Settings())
        settings->SetFogDensity(density);
}

float RenderSettings_get_fogStartDistance()
{
    // The managed name says fog start, the native one linear fog start: both refer to the same
    // value. Start and end are read and written separately, and nothing here keeps start below
    // end.
    RenderSettings* settings = Settings();
    return settings != nullptr ? settings->GetLinearFogStart() : 0.0f;
}

void RenderSettings_set_fogStartDistance(float start)
{
    if (RenderSettings* settings = Settings())
        settings->SetLinearFogStart(start);
}

float RenderSettings_get_fogEndDistance()
{
    RenderSettings* settings = Settings();
    return settings != nullptr ? settings->GetLinearFogEnd() : 0.0f;
}

void RenderSettings_set_fogEndDistance(float end)
{
    // Sets the end alone. A script that moves both distances makes two calls, and between them the
    // manager holds the new value of one and the old value of the other.
    if (RenderSettings* settings = Settings())
        settings->SetLinearFogEnd(end);
}

void RenderSettings_INTERNAL_get_ambientLight(ColorRGBA* out)
{
    // As with the fog colour, out is filled on both paths, with all four channels 0 when no
    // manager exists.
    RenderSettings* settings = Settings();
    *out = settings != nullptr ? settings->GetAmbientLight() : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
}

void RenderSettings_INTERNAL_set_ambientLight(const ColorRGBA* ambient)
{
    if (RenderSettings* settings = Settings())
        settings->SetAmbientLight(*ambient);
}

float RenderSettings_get_haloStrength()
{
    RenderSettings* settings = Settings();
    return settings != nullptr ? settings->GetHaloStrength() : 0.0f;
}

void RenderSettings_set_haloStrength(float strength)
{
    if (RenderSettings* settings = Settings())
        settings->SetHaloStrength(strength);
}

float RenderSettings_get_flareStrength()
{
    RenderSettings* settings = Settings();
    return settings != nullptr ? settings->GetFlareStrength() : 0.0f;
}

void RenderSettings_set_flareStrength(float strength)
{
    if (RenderSettings* settings = Settings())
        settings->SetFlareStrength(strength);
}

MonoObject* RenderSettings_get_skybox()
{
    RenderSettings* settings = Settings();
    // Two things can be missing, the manager or its skybox, and both collapse into one null
    // pointer, so a single test below covers them.
    Material* skybox = settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
    // The managed object is requested only for a real material; otherwise the script receives
    // null.
    return skybox != nullptr ? ScriptingObjectOfObject(skybox) : nullptr;
}

void RenderSettings_set_skybox(MonoObject* material)
{
    // Uses the plain conversion and not the Checked one used for self: the material is an
    // argument, and its result goes to the manager without a null test here.
    if (RenderSettings* settings = Settings())
        settings->SetSkyboxMaterial(ScriptingObjectToObject<Material>(material));
}

// QualitySettings: the project's manager, always there in the player.

QualitySettings* Quality()
{
    // Looked up on each call like Settings. Callers still test for null, so a call made before the
    // manager exists falls back to a default or does nothing.
    return GetQualitySettingsPtr();
}

const QualitySetting* Level()
{
    QualitySettings* quality = Quality();
    // Returns the address of the manager's current level, not a copy. Use it at once and do not
    // store it, because a level switch can make another entry current. It is const: getters read
    // through it, while changes go through the setters of the manager.
    return quality != nullptr ? &quality->GetCurrent() : nullptr;
}

MonoArray* QualitySettings_get_names()
{
    // A temporary list that lives only for this call; it is converted to a managed array before it
    // goes out of scope. Without a manager it stays empty.
    dynamic_array<EngineString> names(kMemTempAlloc);
    if (QualitySettings* quality = Quality())
        for (const QualitySetting& level : quality->GetLevels())
            names.push_back(level.name);
    // Names keep the order of GetLevels, so with levels Low, Mid, High the script finds Mid at
    // index 1.
    return StringVectorToScriptingArray(names);
}

int QualitySettings_GetQualityLevel()
{
    QualitySettings* quality = Quality();
    // 0 is also a valid index, so the fallback looks like the first level. This function serves
    // two managed names, GetQualityLevel and get_currentLevel.
    return quality != nullptr ? quality->GetCurrentLevel() : 0;
}

void QualitySettings_SetQualityLevel(int index, ScriptingBool applyExpensiveChanges)
{
    // The index is not checked here; the flag tells the manager whether costly changes are to be
    // applied along with the switch.
    if (QualitySettings* quality = Quality())
        quality->SetCurrentLevel(index, ScriptingBoolToBool(applyExpensiveChanges));
}

void QualitySettings_set_currentLevel(int index)
{
    // A property setter has no room for the flag, so this route passes true: assigning
    // currentLevel equals SetQualityLevel(index, true).
    if (QualitySettings* quality = Quality())
        quality->SetCurrentLevel(index, true);
}

void QualitySettings_IncreaseLevel(ScriptingBool applyExpensiveChanges)
{
    // Reads the current index and asks for the next: at level 2 it requests 3. The sum is passed
    // on unclamped, so what happens past the last level is decided by SetCurrentLevel.
    if (QualitySettings* quality = Quality())
        quality->SetCurrentLevel(quality->GetCurrentLevel() + 1, ScriptingBoolToBool(applyExpensiveChanges));
}

void QualitySettings_DecreaseLevel(ScriptingBool applyExpensiveChanges)
{
    // The mirror of IncreaseLevel: level 2 requests 1, and level 0 requests -1, again leaving the
    // limit to SetCurrentLevel.
    if (QualitySettings* quality = Quality())
        quality->SetCurrentLevel(quality->GetCurrentLevel() - 1, ScriptingBoolToBool(applyExpensiveChanges));
}

int QualitySettings_get_pixelLightCount()
{
    // The getters that follow mostly share this pattern: read a field of the current level
    // directly, with a fixed fallback. Their values therefore change when the level is switched.
    const QualitySetting* level = Level();
    return level != nullptr ? level->pixelLightCount : 0;
}

void QualitySettings_set_pixelLightCount(int count)
{
    // Writes go through the manager and not into the level found by Level, which is const, so the
    // manager takes part in each change.
    if (QualitySettings* quality = Quality())
        quality->SetPixelLightCount(count);
}

int QualitySettings_get_shadowProjection()
{
    const QualitySetting* level = Level();
    return level != nullptr ? level->shadowProjection : 0;
}

void QualitySettings_set_shadowProjection(int projection)
{
    if (QualitySettings* quality = Quality())
        quality->SetShadowProjection(projection);
}

int QualitySettings_get_shadowCascades()
{
    const QualitySetting* level = Level();
    // The fallback is 1 and not 0, as for the other counts: one cascade means an unsplit shadow
    // map.
    return level != nullptr ? level->shadowCascades : 1;
}

void QualitySettings_set_shadowCascades(int cascades)
{
    if (QualitySettings* quality = Quality())
        quality->SetShadowCascades(cascades);
}

float QualitySettings_get_shadowDistance()
{
    const QualitySetting* level = Level();
    return level != nullptr ? level->shadowDistance : 0.0f;
}

void QualitySettings_set_shadowDistance(float distance)
{
    if (QualitySettings* quality = Quality())
        quality->SetShadowDistance(distance);
}

int QualitySettings_get_masterTextureLimit()
{
    const QualitySetting* level = Level();
    // The names differ across the boundary: the managed masterTextureLimit is the level's
    // textureQuality field. Keep this pairing when renaming either one.
    return level != nullptr ? level->textureQuality : 0;
}

void QualitySettings_set_masterTextureLimit(int limit)
{
    if (QualitySettings* quality = Quality())
        quality->SetMasterTextureLimit(limit);
}

int QualitySettings_get_anisotropicFiltering()
{
    // Does not go through the quality level: the value is static state of Texture, shared by the
    // whole process, so no manager and no null test are needed.
    return Texture::GetAnisoLimit();
}

void QualitySettings_set_anisotropicFiltering(int mode)
{
    // Changes the static limit in Texture directly. The quality manager is not called, so this
    // write does not pass through the current level as the neighbouring setters do.
    Texture::SetAnisoLimit(mode);
}

float QualitySettings_get_lodBias()
{
    const QualitySetting* level = Level();
    return level != nullptr ? level->lodBias : 0.0f;
}

void QualitySettings_set_lodBias(float bias)
{
    if (QualitySettings* quality = Quality())
        quality->SetLODBias(bias);
}

int QualitySettings_get_maximumLODLevel()
{
    const QualitySetting* level = Level();
    return level != nullptr ? level->maximumLODLevel : 0;
}

void QualitySettings_set_maximumLODLevel(int maximum)
{
    if (QualitySettings* quality = Quality())
        quality->SetMaximumLODLevel(maximum);
}

int QualitySettings_get_particleRaycastBudget()
{
    const QualitySetting* level = Level();
    return level != nullptr ? level->particleRaycastBudget : 0;
}

void QualitySettings_set_particleRaycastBudget(int budget)
{
    if (QualitySettings* quality = Quality())
        quality->SetParticleRaycastBudget(budget);
}

MonoBoolean QualitySettings_get_softVegetation()
{
    const QualitySetting* level = Level();
    // A missing level reads as false; the test on the left keeps the field access from running on
    // a null pointer.
    return level != nullptr && level->softVegetation;
}

void QualitySettings_set_softVegetation(ScriptingBool soft)
{
    if (QualitySettings* quality = Quality())
        quality->SetSoftVegetation(ScriptingBoolToBool(soft));
}

int QualitySettings_get_maxQueuedFrames()
{
    // HasGfxDevice has to be asked first, because GetGfxDevice is used as an object and offers
    // nothing to compare with null. The value comes from the device, not from the quality level.
    return HasGfxDevice() ? GetGfxDevice().GetMaxBufferedFrames() : 0;
}

void QualitySettings_set_maxQueuedFrames(int frames)
{
    // The request is limited to -1 through 10 before it reaches the device: 25 becomes 10, -5
    // becomes -1, and 3 passes unchanged. Without a device the request is dropped and not
    // remembered.
    if (HasGfxDevice())
        GetGfxDevice().SetMaxBufferedFrames(std::clamp(frames, -1, 10));
}

int QualitySettings_get_vSyncCount()
{
    const QualitySetting* level = Level();
    return level != nullptr ? level->vSyncCount : 0;
}

void QualitySettings_set_vSyncCount(int count)
{
    // Only the count is forwarded; the device is not touched from here, unlike with
    // maxQueuedFrames.
    if (QualitySettings* quality = Quality())
        quality->SetVSyncCount(count);
}

int QualitySettings_get_antiAliasing()
{
    const QualitySetting* level = Level();
    return level != nullptr ? level->antiAliasing : 0;
}

void QualitySettings_set_antiAliasing(int samples)
{
    if (QualitySettings* quality = Quality())
        quality->SetAntiAliasing(samples);
}

int QualitySettings_get_desiredColorSpace()
{
    // The colour space belongs to the player settings, not to a quality level, so switching levels
    // does not alter what this reads. The table registers no setter for it.
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetDesiredColorSpace() : 0;
}

int QualitySettings_get_activeColorSpace()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Desired and active are separate queries, so the two can differ; a script that needs the
    // space in use should read this one.
    return settings != nullptr ? settings->GetActiveColorSpace() : 0;
}

int QualitySettings_get_blendWeights()
{
    const QualitySetting* level = Level();
    return level != nullptr ? level->blendWeights : 0;
}

void QualitySettings_set_blendWeights(int weights)
{
    if (QualitySettings* quality = Quality())
        quality->SetBlendWeights(weights);
}

// LensFlare.

LensFlare* Flare_(MonoObject* self)
{
    // Shared lookup for the LensFlare bindings. The result may be null, and each caller tests it.
    // The trailing underscore keeps the name apart from the Flare asset type used below.
    return ScriptingObjectToObjectChecked<LensFlare>(self);
}

MonoObject* LensFlare_get_flare(MonoObject* self)
{
    LensFlare* flare = Flare_(self);
    if (flare == nullptr)
        return nullptr;
    // GetFlare yields a reference that Get resolves to the asset. This can be null even when the
    // component exists, which is why a second test follows.
    Flare* asset = flare->GetFlare().Get();
    return asset != nullptr ? ScriptingObjectOfObject(asset) : nullptr;
}

void LensFlare_set_flare(MonoObject* self, MonoObject* asset)
{
    // The asset is wrapped in a PPtr, the form in which the component takes it. Only self uses the
    // Checked conversion; the asset is passed on without a null test.
    if (LensFlare* flare = Flare_(self))
        flare->SetFlare(PPtr<Flare>(ScriptingObjectToObject<Flare>(asset)));
}

float LensFlare_get_brightness(MonoObject* self)
{
    LensFlare* flare = Flare_(self);
    // A missing component reads as brightness 0.
    return flare != nullptr ? flare->GetBrightness() : 0.0f;
}

void LensFlare_set_brightness(MonoObject* self, float brightness)
{
    if (LensFlare* flare = Flare_(self))
        flare->SetBrightness(brightness);
}

void LensFlare_INTERNAL_get_color(MonoObject* self, ColorRGBA* out)
{
    // Here out stays unchanged when the component is missing, as in the OcclusionArea getters and
    // unlike the RenderSettings colours, which fall back to zeros.
    if (LensFlare* flare = Flare_(self))
        *out = flare->GetColor();
}

void LensFlare_INTERNAL_set_color(MonoObject* self, const ColorRGBA* color)
{
    if (LensFlare* flare = Flare_(self))
        flare->SetColor(*color);
}

bool RegisterRenderSettingsBindings()
{
    // Each key must match the managed namespace, class and method exactly. The cast to const void*
    // discards the signature, so the compiler cannot notice a mismatch: when a function's
    // parameters change, change the managed declaration too. A new binding needs a row here to be
    // reachable. The array is static, so its rows outlive this call.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.OcclusionArea::INTERNAL_get_center", (const void*)&OcclusionArea_INTERNAL_get_center },
        { "KestoEngine.OcclusionArea::INTERNAL_set_center", (const void*)&OcclusionArea_INTERNAL_set_center },
        { "KestoEngine.OcclusionArea::INTERNAL_get_size", (const void*)&OcclusionArea_INTERNAL_get_size },
        { "KestoEngine.OcclusionArea::INTERNAL_set_size", (const void*)&OcclusionArea_INTERNAL_set_size },
        { "KestoEngine.OcclusionPortal::get_open", (const void*)&OcclusionPortal_get_open },
        { "KestoEngine.OcclusionPortal::set_open", (const void*)&OcclusionPortal_set_open },
        { "KestoEngine.RenderSettings::get_fog", (const void*)&RenderSettings_get_fog },
        { "KestoEngine.RenderSettings::set_fog", (const void*)&RenderSettings_set_fog },
        { "KestoEngine.RenderSettings::get_fogMode", (const void*)&RenderSettings_get_fogMode },
        { "KestoEngine.RenderSettings::set_fogMode", (const void*)&RenderSettings_set_fogMode },
        { "KestoEngine.RenderSettings::INTERNAL_get_fogColor", (const void*)&RenderSettings_INTERNAL_get_fogColor },
        { "KestoEngine.RenderSettings::INTERNAL_set_fogColor", (const void*)&RenderSettings_INTERNAL_set_fogColor },
        { "KestoEngine.RenderSettings::get_fogDensity", (const void*)&RenderSettings_get_fogDensity },
        { "KestoEngine.RenderSettings::set_fogDensity", (const void*)&RenderSettings_set_fogDensity },
        { "KestoEngine.RenderSettings::get_fogStartDistance", (const void*)&RenderSettings_get_fogStartDistance },
        { "KestoEngine.RenderSettings::set_fogStartDistance", (const void*)&RenderSettings_set_fogStartDistance },
        { "KestoEngine.RenderSettings::get_fogEndDistance", (const void*)&RenderSettings_get_fogEndDistance },
        { "KestoEngine.RenderSettings::set_fogEndDistance", (const void*)&RenderSettings_set_fogEndDistance },
        { "KestoEngine.RenderSettings::INTERNAL_get_ambientLight", (const void*)&RenderSettings_INTERNAL_get_ambientLight },
        { "KestoEngine.RenderSettings::INTERNAL_set_ambientLight", (const void*)&RenderSettings_INTERNAL_set_ambientLight },
        { "KestoEngine.RenderSettings::get_haloStrength", (const void*)&RenderSettings_get_haloStrength },
        { "KestoEngine.RenderSettings::set_haloStrength", (const void*)&RenderSettings_set_haloStrength },
        { "KestoEngine.RenderSettings::get_flareStrength", (const void*)&RenderSettings_get_flareStrength },
        { "KestoEngine.RenderSettings::set_flareStrength", (const void*)&RenderSettings_set_flareStrength },
        { "KestoEngine.RenderSettings::get_skybox", (const void*)&RenderSettings_get_skybox },
        { "KestoEngine.RenderSettings::set_skybox", (const void*)&RenderSettings_set_skybox },
        { "KestoEngine.QualitySettings::get_names", (const void*)&QualitySettings_get_names },
        { "KestoEngine.QualitySettings::GetQualityLevel", (const void*)&QualitySettings_GetQualityLevel },
        { "KestoEngine.QualitySettings::SetQualityLevel", (const void*)&QualitySettings_SetQualityLevel },
        { "KestoEngine.QualitySettings::get_currentLevel", (const void*)&QualitySettings_GetQualityLevel },
        { "KestoEngine.QualitySettings::set_currentLevel", (const void*)&QualitySettings_set_currentLevel },
        { "KestoEngine.QualitySettings::IncreaseLevel", (const void*)&QualitySettings_IncreaseLevel },
        { "KestoEngine.QualitySettings::DecreaseLevel", (const void*)&QualitySettings_DecreaseLevel },
        { "KestoEngine.QualitySettings::get_pixelLightCount", (const void*)&QualitySettings_get_pixelLightCount },
        { "KestoEngine.QualitySettings::set_pixelLightCount", (const void*)&QualitySettings_set_pixelLightCount },
        { "KestoEngine.QualitySettings::get_shadowProjection", (const void*)&QualitySettings_get_shadowProjection },
        { "KestoEngine.QualitySettings::set_shadowProjection", (const void*)&QualitySettings_set_shadowProjection },
        { "KestoEngine.QualitySettings::get_shadowCascades", (const void*)&QualitySettings_get_shadowCascades },
        { "KestoEngine.QualitySettings::set_shadowCascades", (const void*)&QualitySettings_set_shadowCascades },
        { "KestoEngine.QualitySettings::get_shadowDistance", (const void*)&QualitySettings_get_shadowDistance },
        { "KestoEngine.QualitySettings::set_shadowDistance", (const void*)&QualitySettings_set_shadowDistance },
        { "KestoEngine.QualitySettings::get_masterTextureLimit", (const void*)&QualitySettings_get_masterTextureLimit },
        { "KestoEngine.QualitySettings::set_masterTextureLimit", (const void*)&QualitySettings_set_masterTextureLimit },
        { "KestoEngine.QualitySettings::get_anisotropicFiltering", (const void*)&QualitySettings_get_anisotropicFiltering },
        { "KestoEngine.QualitySettings::set_anisotropicFiltering", (const void*)&QualitySettings_set_anisotropicFiltering },
        { "KestoEngine.QualitySettings::get_lodBias", (const void*)&QualitySettings_get_lodBias },
        { "KestoEngine.QualitySettings::set_lodBias", (const void*)&QualitySettings_set_lodBias },
        { "KestoEngine.QualitySettings::get_maximumLODLevel", (const void*)&QualitySettings_get_maximumLODLevel },
        { "KestoEngine.QualitySettings::set_maximumLODLevel", (const void*)&QualitySettings_set_maximumLODLevel },
        { "KestoEngine.QualitySettings::get_particleRaycastBudget", (const void*)&QualitySettings_get_particleRaycastBudget },
        { "KestoEngine.QualitySettings::set_particleRaycastBudget", (const void*)&QualitySettings_set_particleRaycastBudget },
        { "KestoEngine.QualitySettings::get_softVegetation", (const void*)&QualitySettings_get_softVegetation },
        { "KestoEngine.QualitySettings::set_softVegetation", (const void*)&QualitySettings_set_softVegetation },
        { "KestoEngine.QualitySettings::get_maxQueuedFrames", (const void*)&QualitySettings_get_maxQueuedFrames },
        { "KestoEngine.QualitySettings::set_maxQueuedFrames", (const void*)&QualitySettings_set_maxQueuedFrames },
        { "KestoEngine.QualitySettings::get_vSyncCount", (const void*)&QualitySettings_get_vSyncCount },
        { "KestoEngine.QualitySettings::set_vSyncCount", (const void*)&QualitySettings_set_vSyncCount },
        { "KestoEngine.QualitySettings::get_antiAliasing", (const void*)&QualitySettings_get_antiAliasing },
        { "KestoEngine.QualitySettings::set_antiAliasing", (const void*)&QualitySettings_set_antiAliasing },
        { "KestoEngine.QualitySettings::get_desiredColorSpace", (const void*)&QualitySettings_get_desiredColorSpace },
        { "KestoEngine.QualitySettings::get_activeColorSpace", (const void*)&QualitySettings_get_activeColorSpace },
        { "KestoEngine.QualitySettings::get_blendWeights", (const void*)&QualitySettings_get_blendWeights },
        { "KestoEngine.QualitySettings::set_blendWeights", (const void*)&QualitySettings_set_blendWeights },
        { "KestoEngine.LensFlare::get_flare", (const void*)&LensFlare_get_flare },
        { "KestoEngine.LensFlare::set_flare", (const void*)&LensFlare_set_flare },
        { "KestoEngine.LensFlare::get_brightness", (const void*)&LensFlare_get_brightness },
        { "KestoEngine.LensFlare::set_brightness", (const void*)&LensFlare_set_brightness },
        { "KestoEngine.LensFlare::INTERNAL_get_color", (const void*)&LensFlare_INTERNAL_get_color },
        { "KestoEngine.LensFlare::INTERNAL_set_color", (const void*)&LensFlare_INTERNAL_set_color },
    };
    // The count is derived from the array itself, so adding or removing a row needs no other edit.
    // The registrar's result is passed back as this function's own.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// Entry point for start-up code and the only function here visible outside the file. It merely
// queues the registration; the table is handed over when the queued function is called.
void AddRenderSettingsBindingsRegistration()
{
    // Kept across calls, so a second call finds it true and does not queue the same function
    // twice.
    static bool s_Added = false;
    if (!s_Added)
    {
        // Set before the registration is added, so even a nested call made during the addition
        // would do nothing.
        s_Added = true;
        AddInternalCallRegistration(RegisterRenderSettingsBindings);
    }
}
