/*
 * Keeps one live RenderSettings in the kRenderSettings manager slot and passes a scene's settings
 * on by instance ID. StartLiveRenderSettings fills the slot before the content runs;
 * TakeLiveRenderSettings swaps in a new object and returns the old one's ID, which
 * SceneRenderSettings later resolves and checks.
 */
#include "tools/data-builder/SceneRenderSettings.h"

#include <cmath>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Math/Color.h"
#include "tools/data-builder/ContentRecord.h"
#include "tools/data-common/BuilderEngine.h"

namespace
{
RenderSettings* MakeRenderSettings()
{
    return static_cast<RenderSettings*>(MakeManager(RenderSettings::GetClassIDStatic()));
}

bool IsFinite(const ColorRGBA& c)
{
    // Alpha counts too: (0.5, 0.5, 0.5, NaN) gives false.
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
}

void StartLiveRenderSettings()
{
    SetManagerByIndex(kRenderSettings, MakeRenderSettings());
}

int32_t TakeLiveRenderSettings()
{
    Object* live = GetManagerByIndex(kRenderSettings);
    // The old object is replaced but not destroyed here, so its ID can still be looked up later.
    SetManagerByIndex(kRenderSettings, MakeRenderSettings());
    return live != nullptr ? live->GetInstanceID() : 0;
}

RenderSettings* SceneRenderSettings(int32_t taken, const std::string& scene)
{
    RenderSettings* settings = dynamic_cast<RenderSettings*>(Object::FindByInstanceID(taken));
    // Also reached when the ID belongs to an object of another type, as the cast then gives null.
    if (settings == nullptr)
        settings = MakeRenderSettings();
    if (settings == nullptr)
    {
        Fail("%s", "the render settings of the scene \"" + scene + "\" could not be made");
        return nullptr;
    }
    const struct { const char* name; bool finite; } values[] = {
        { "fogColor", IsFinite(settings->GetFogColor()) },
        { "fogDensity", std::isfinite(settings->GetFogDensity()) },
        { "fogStartDistance", std::isfinite(settings->GetLinearFogStart()) },
        { "fogEndDistance", std::isfinite(settings->GetLinearFogEnd()) },
        { "ambientLight", IsFinite(settings->GetAmbientLight()) },
        { "haloStrength", std::isfinite(settings->GetHaloStrength()) },
        { "flareStrength", std::isfinite(settings->GetFlareStrength()) },
    };
    // Table order decides the message: with fogDensity and haloStrength both NaN, only fogDensity
    // is named.
    for (const auto& value : values)
        if (!value.finite)
        {
            Fail("%s", "the scene \"" + scene + "\" sets RenderSettings." + value.name +
                " to a value that is not a finite number: give it one (a NaN or an infinity cannot be drawn)");
            return nullptr;
        }
    settings->CheckConsistency();
    return settings;
}
