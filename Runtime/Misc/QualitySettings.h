/*
 * Holds a list of quality levels and the index of the current one, and reads and writes both
 * through inline Transfer templates. Loading fills the index first and the list second, then makes
 * sure that at least one level exists. The index can still lie outside the list until
 * AwakeAfterLoad() brings it into range, so access to the current level goes through ClampLevel().
 * Setters change the current level only and differ in what follows the store: nothing, a new
 * apply, or a new surface request.
 */
#pragma once

#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"

// One quality level: the rendering choices of that level.
struct QualitySetting
{
    EngineString name = "Fastest";
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowProjection = 1;
    int shadowCascades = 1;
    float shadowDistance = 15.0f;
    int blendWeights = 1;
    int textureQuality = 1;
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    int vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 0.3f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        // The order of these calls is the stored order and the strings name the fields in the type
        // tree, so moving or renaming a line changes the data format.
        transfer.Transfer(name, "name", 0x800);
        transfer.Transfer(pixelLightCount, "pixelLightCount", 0x800);
        transfer.Transfer(shadows, "shadows", 0x800);
        transfer.Transfer(shadowResolution, "shadowResolution", 0x800);
        transfer.Transfer(shadowProjection, "shadowProjection", 0x800);
        transfer.Transfer(shadowCascades, "shadowCascades", 0x800);
        transfer.Transfer(shadowDistance, "shadowDistance", 0x800);
        transfer.Transfer(blendWeights, "blendWeights", 0x800);
        transfer.Transfer(textureQuality, "textureQuality", 0x800);
        transfer.Transfer(anisotropicTextures, "anisotropicTextures", 0x800);
        transfer.Transfer(antiAliasing, "antiAliasing", 0x800);
        transfer.Transfer(softParticles, "softParticles", 0x800);
        transfer.Transfer(softVegetation, "softVegetation", 0x801);
        // This padding is part of the format: a reader or writer that left it out would misplace
        // vSyncCount and everything after it.
        transfer.Align();
        // Stored after the bools although it comes before them in memory.
        transfer.Transfer(vSyncCount, "vSyncCount", 0x800);
        transfer.Transfer(lodBias, "lodBias", 0x800);
        transfer.Transfer(maximumLODLevel, "maximumLODLevel");
        transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", 0x800);
        transfer.Align();
    }
};

// The project's named quality levels and the current one; the player's choice is kept in the
// preference "KestoGraphicsQuality".
class QualitySettings : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager, 47, false)
public:
    typedef std::vector<QualitySetting, stl_allocator<QualitySetting> > Levels;

    QualitySettings(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static QualitySetting MakeDefaultLevel(int index); // 0 "Fastest" .. 5 "Fantastic"

    // Gives the index as stored, without the clamp of GetCurrent(). After loading index 7 with a
    // single level this returns 7, while GetCurrent() reads level 0.
    int GetCurrentLevel() const { return m_CurrentQuality; }
    void SetCurrentLevel(int level, bool applyExpensiveChanges);
    void GetQualityNames(std::vector<EngineString>& names) const;
    const Levels& GetLevels() const { return m_QualitySettings; }
    // Edits made through this reference are unchecked, so call CheckConsistency() afterwards; it
    // also puts a level back if the list was emptied.
    Levels& GetLevelsForEditing() { return m_QualitySettings; }
    // The current level; an index outside the list (stored data before the awake) reads the
    // nearest level.
    const QualitySetting& GetCurrent() const { return m_QualitySettings[size_t(ClampLevel(m_CurrentQuality))]; }
    float GetCurrentShadowDistance() const { return GetCurrent().shadowDistance; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    // Works as a lower bound on the maximum LOD that is applied. The call only stores the value,
    // which takes effect the next time the level is applied.
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

    void ApplySettings(int previousLevel, bool applyExpensiveChanges);
    void ApplyExpensiveChanges();

    // Plain stores on the current level.
    void SetPixelLightCount(int count);
    void SetShadowProjection(int projection);
    void SetShadowCascades(int cascades);
    void SetShadowDistance(float distance);
    void SetSoftVegetation(bool soft);
    // Stored when different, then checked and applied.
    void SetLODBias(float bias);
    void SetMaximumLODLevel(int level);
    void SetParticleRaycastBudget(int budget);
    void SetBlendWeights(int weights);
    void SetMasterTextureLimit(int limit);
    // Stored when different, then checked and the surface re-requested.
    void SetVSyncCount(int count);
    void SetAntiAliasing(int samples);

private:
    QualitySetting& Current() { return m_QualitySettings[size_t(ClampLevel(m_CurrentQuality))]; }
    // Adds a "Good" level when the list is empty, because ClampLevel() has no valid index to
    // return for an empty list.
    void EnsureLevel();
    int ClampLevel(int level) const;
    // Taking the field as a pointer to member lets one template serve the int and the float
    // fields.
    template<class T>
    bool StoreIfChanged(T QualitySetting::*field, T value);

    Levels m_QualitySettings;
    int m_StrippedMaximumLODLevel;
    int m_CurrentQuality;
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();

void RegisterClass_QualitySettings();

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    // The fields of this class hold no object references, so a pass that only remaps them is done
    // after the base class.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // The index comes before the list in the stream, so it cannot be checked against the list size
    // while it is read.
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", 0x800);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", 0x800);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
    if (transfer.IsReading())
    {
        // A non-binding request to release spare capacity. It may move the levels, so references
        // taken before a load must not be used after it.
        m_QualitySettings.shrink_to_fit();
        // Readers index the current level: never leave the list empty.
        EnsureLevel();
    }
}
