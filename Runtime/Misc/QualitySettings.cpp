/*
 * Keeps a list of quality levels and the index of the current one, and passes the current level's
 * values on to textures, level of detail and the screen. Values are brought into range by
 * CheckConsistency, and the chosen index is remembered in the player preferences. Setters change
 * the current level alone. Texture and LOD values are cheap and go through ApplySettings, while
 * anti-aliasing and vertical sync need a new resolution request. Code that reaches for the current
 * level calls EnsureLevel first or returns on an empty list.
 */
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Graphics/Texture.h"

#include <algorithm>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/GraphicsServices.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
// Written by SetCurrentLevel and read back by AwakeAfterLoad; with a different key, stored choices
// would no longer be found.
const char kQualityPreference[] = "KestoGraphicsQuality";
// Index of "Good" in the table below.
const int kGoodLevel = 3;

// The table rows are filled by position, so the order of these fields must match the columns.
struct DefaultLevel
{
    const char* name;
    int pixelLightCount, shadows, shadowResolution, shadowCascades;
    float shadowDistance;
    int blendWeights, textureQuality, anisotropicTextures, antiAliasing, vSyncCount;
    bool softParticles, softVegetation;
    float lodBias;
    int particleRaycastBudget;
};

// The count of six is repeated as the index limit 5 in MakeDefaultLevel and as the loop bound in
// Reset; change them together.
const DefaultLevel kDefaultLevels[6] = {
    { "Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, 0, false, false, 0.3f, 4 },
    { "Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 16 },
    { "Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 0, false, false, 0.7f, 64 },
    { "Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, 1.0f, 256 },
    { "Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 1024 },
    { "Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 4096 },
};

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

int ClampCascades(int cascades)
{
    cascades = Clamp(cascades, 1, 4);
    // Only 1, 2 and 4 come out: 3 becomes 2, and 7 is first clamped to 4.
    return cascades == 3 ? 2 : cascades;
}

int ClampAntiAliasing(int samples)
{
    // Rounds down to 0, 2, 4 or 8 samples: 1 gives 0, 3 gives 2, 6 gives 4 and 16 gives 8.
    if (samples <= 1)
        return 0;
    if (samples < 4)
        return 2;
    if (samples < 8)
        return 4;
    return 8;
}
} // namespace

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_QualitySettings(stl_allocator<QualitySetting>(label)), m_StrippedMaximumLODLevel(0),
      m_CurrentQuality(0)
{
}

QualitySetting QualitySettings::MakeDefaultLevel(int index)
{
    // An index outside the table takes the nearest row, so 9 gives "Fantastic".
    const DefaultLevel& d = kDefaultLevels[Clamp(index, 0, 5)];
    QualitySetting level;
    level.name = d.name;
    level.pixelLightCount = d.pixelLightCount;
    level.shadows = d.shadows;
    level.shadowResolution = d.shadowResolution;
    // Shadow projection and the maximum LOD level have no column, as they are the same for all
    // default levels.
    level.shadowProjection = 1;
    level.shadowCascades = d.shadowCascades;
    level.shadowDistance = d.shadowDistance;
    level.blendWeights = d.blendWeights;
    level.textureQuality = d.textureQuality;
    level.anisotropicTextures = d.anisotropicTextures;
    level.antiAliasing = d.antiAliasing;
    level.vSyncCount = d.vSyncCount;
    level.softParticles = d.softParticles;
    level.softVegetation = d.softVegetation;
    level.lodBias = d.lodBias;
    level.maximumLODLevel = 0;
    level.particleRaycastBudget = d.particleRaycastBudget;
    return level;
}

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings.clear();
    for (int i = 0; i < 6; ++i)
        m_QualitySettings.push_back(MakeDefaultLevel(i));
    m_CurrentQuality = kGoodLevel;
}

void QualitySettings::EnsureLevel()
{
    // Guarantees at least one level, so that index 0 is valid for the code that follows.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(MakeDefaultLevel(kGoodLevel));
}

int QualitySettings::ClampLevel(int level) const
{
    int last = int(m_QualitySettings.size()) - 1;
    // With six levels, 8 becomes 5. For an empty list last is -1 and the result is still 0, which
    // is a usable index only after EnsureLevel.
    return level < 0 ? 0 : (level > last ? std::max(last, 0) : level);
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    EnsureLevel();
    // Repairs all levels, not just the current one, so switching later needs no further check.
    for (QualitySetting& level : m_QualitySettings)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadows = Clamp(level.shadows, 0, 2);
        level.shadowResolution = Clamp(level.shadowResolution, 0, 3);
        level.shadowProjection = Clamp(level.shadowProjection, 0, 1);
        level.shadowCascades = ClampCascades(level.shadowCascades);
        level.antiAliasing = ClampAntiAliasing(level.antiAliasing);
        level.shadowDistance = std::max(level.shadowDistance, 0.0f);
        level.blendWeights = Clamp(level.blendWeights, 1, 4);
        // Blend weights can be 1, 2 or 4; 3 is lowered to 2.
        if (level.blendWeights == 3)
            level.blendWeights = 2;
        level.textureQuality = Clamp(level.textureQuality, 0, 10);
        level.anisotropicTextures = Clamp(level.anisotropicTextures, 0, 3);
        level.vSyncCount = Clamp(level.vSyncCount, 0, 2);
        // Written as a negated test so that NaN, for which every comparison is false, also becomes
        // 0.
        if (!(level.lodBias > 0.0f))
            level.lodBias = 0.0f;
        level.maximumLODLevel = Clamp(level.maximumLODLevel, 0, 7);
    }
    m_CurrentQuality = ClampLevel(m_CurrentQuality);
}

void QualitySettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    EnsureLevel();
    // A stored preference wins over the loaded index. It is clamped because it may come from a
    // longer list: 5 with three levels gives 2.
    m_CurrentQuality = ClampLevel(PlayerPrefs::GetInt(kQualityPreference, m_CurrentQuality));
    // Loading applies the cheap values only and requests no resolution; the -1 is not looked at in
    // that case.
    ApplySettings(-1, false);
}

void QualitySettings::SetCurrentLevel(int level, bool applyExpensiveChanges)
{
    EnsureLevel();
    int newLevel = ClampLevel(level);
    // The old index must be kept before it is overwritten, because ApplySettings compares both
    // levels.
    int previous = m_CurrentQuality;
    m_CurrentQuality = newLevel;
    // The clamped index is stored, not the one the caller passed.
    PlayerPrefs::SetInt(kQualityPreference, newLevel);
    ApplySettings(previous, applyExpensiveChanges);
}

void QualitySettings::GetQualityNames(std::vector<EngineString>& names) const
{
    names.clear();
    for (const QualitySetting& level : m_QualitySettings)
        names.push_back(level.name);
}

void QualitySettings::ApplySettings(int previousLevel, bool applyExpensiveChanges)
{
    if (m_QualitySettings.empty())
        return;
    const QualitySetting& level = GetCurrent();
    Texture::SetAnisoLimit(level.anisotropicTextures);
    Texture::SetMasterTextureLimit(level.textureQuality, true);
    // The larger limit wins: a level's 0 with a stripped level of 2 gives 2.
    ApplyLODQuality(level.lodBias, std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel));

    if (!applyExpensiveChanges)
        return;
    // A previous index outside the list counts as a change.
    if (previousLevel >= 0 && previousLevel < int(m_QualitySettings.size()))
    {
        const QualitySetting& previous = m_QualitySettings[size_t(previousLevel)];
        // "Beautiful" to "Fantastic" stops here, as both have 2 samples and a sync count of 1.
        // "Good" to "Beautiful" goes from 0 to 2 samples and requests the resolution again.
        if (previous.antiAliasing == level.antiAliasing && previous.vSyncCount == level.vSyncCount)
            return;
    }
    ApplyExpensiveChanges();
}

void QualitySettings::ApplyExpensiveChanges()
{
    ScreenManager& screen = GetScreenManager();
    int width = screen.GetRequestedWidth();
    int height = screen.GetRequestedHeight();
    // -1 stands for no requested size, so the present one is used. The request repeats size,
    // fullscreen state and refresh rate; the changed quality values are not passed along.
    if (width == -1)
        width = screen.GetWidth();
    if (height == -1)
        height = screen.GetHeight();
    screen.RequestResolution(width, height, screen.IsFullscreen(), screen.GetCurrentResolution().refreshRate);
}

// Takes the field as a member pointer, so one body serves all setters that must apply something
// after a change. The result tells whether the given value differed from the stored one, before
// any clamping.
template<class T>
bool QualitySettings::StoreIfChanged(T QualitySetting::*field, T value)
{
    EnsureLevel();
    QualitySetting& level = Current();
    if (level.*field == value)
        return false;
    level.*field = value;
    // The raw value is stored first and brought into range here, so 3 anti-aliasing samples end up
    // as 2.
    CheckConsistency();
    return true;
}

void QualitySettings::SetPixelLightCount(int count)
{
    EnsureLevel();
    Current().pixelLightCount = count;
}

void QualitySettings::SetShadowProjection(int projection)
{
    EnsureLevel();
    // Clamped on the spot because this setter does not run CheckConsistency. Nothing is applied
    // either; the value takes effect where it is read.
    Current().shadowProjection = Clamp(projection, 0, 1);
}

void QualitySettings::SetShadowCascades(int cascades)
{
    EnsureLevel();
    Current().shadowCascades = ClampCascades(cascades);
}

void QualitySettings::SetShadowDistance(float distance)
{
    EnsureLevel();
    Current().shadowDistance = std::max(0.0f, distance);
}

void QualitySettings::SetSoftVegetation(bool soft)
{
    EnsureLevel();
    Current().softVegetation = soft;
}

void QualitySettings::SetLODBias(float bias)
{
    if (StoreIfChanged(&QualitySetting::lodBias, bias))
        ApplySettings(-1, false);
}

void QualitySettings::SetMaximumLODLevel(int level)
{
    if (StoreIfChanged(&QualitySetting::maximumLODLevel, level))
        ApplySettings(-1, false);
}

void QualitySettings::SetParticleRaycastBudget(int budget)
{
    if (StoreIfChanged(&QualitySetting::particleRaycastBudget, budget))
        ApplySettings(-1, false);
}

void QualitySettings::SetBlendWeights(int weights)
{
    if (StoreIfChanged(&QualitySetting::blendWeights, weights))
        ApplySettings(-1, false);
}

void QualitySettings::SetMasterTextureLimit(int limit)
{
    if (StoreIfChanged(&QualitySetting::textureQuality, limit))
        ApplySettings(-1, false);
}

void QualitySettings::SetVSyncCount(int count)
{
    if (StoreIfChanged(&QualitySetting::vSyncCount, count))
        ApplyExpensiveChanges();
}

void QualitySettings::SetAntiAliasing(int samples)
{
    if (StoreIfChanged(&QualitySetting::antiAliasing, samples))
        ApplyExpensiveChanges();
}

QualitySettings* GetQualitySettingsPtr()
{
    Object* manager = GetManagerByIndex(kQualitySettings);
    // The type is checked before the cast, so an empty slot or an object of another class gives
    // null.
    return manager != nullptr && manager->IsDerivedFrom(QualitySettings::GetClassIDStatic()) ? static_cast<QualitySettings*>(manager) : nullptr;
}

QualitySettings& GetQualitySettings()
{
    // The manager must already exist: unlike GetQualitySettingsPtr, this gives the caller no null
    // to test.
    return *GetQualitySettingsPtr();
}

KESTO_IMPLEMENT_OBJECT_CLASS(QualitySettings)
namespace
{
// Fills two callback places of the registration below for a class that has nothing to do there.
void NoClassWork()
{
}
} // namespace

KESTO_IMPLEMENT_CLASS_REGISTRATION(QualitySettings, &NoClassWork, nullptr, &NoClassWork)
