/*
 * Tests QualitySettings through its public calls: default levels, clamping, stored bytes, the
 * saved preference, and what a change passes on to the screen, the textures and the LOD group
 * manager. The fixture puts recorders in place of the screen manager and the LOD callback, so
 * effects can be read back as counts and values. Expected streams are assembled field by field
 * with PutLevel() and QualityStream() instead of the class's own Transfer, so an accidental change
 * of the stored order makes a test fail. The preference outlives the objects, which is why the
 * fixture deletes it both before and after a test.
 */
#include <gtest/gtest.h>
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Misc/GraphicsServices.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
// Mirrors the stored order of QualitySetting::Transfer, including both alignments, and has to
// change together with it.
void PutLevel(TestStream& t, const QualitySetting& l)
{
    t.String(l.name.c_str()).Int(l.pixelLightCount).Int(l.shadows).Int(l.shadowResolution).Int(l.shadowProjection)
        .Int(l.shadowCascades).Float(l.shadowDistance).Int(l.blendWeights).Int(l.textureQuality)
        .Int(l.anisotropicTextures).Int(l.antiAliasing).Bool(l.softParticles).Bool(l.softVegetation).Align()
        .Int(l.vSyncCount).Float(l.lodBias).Int(l.maximumLODLevel).Int(l.particleRaycastBudget).Align();
}

// Lays out index, level count, levels and stripped LOD level. The index is written as given, so a
// test can pass one that lies outside the list.
TestBytes QualityStream(int current, const std::vector<QualitySetting>& levels, int stripped)
{
    TestStream t;
    t.Int(current).Int(int32_t(levels.size()));
    for (const QualitySetting& level : levels)
        PutLevel(t, level);
    t.Int(stripped);
    return t.bytes;
}

// The same six levels that Reset() makes, so a freshly reset object can be compared with them byte
// for byte.
std::vector<QualitySetting> DefaultLevels()
{
    std::vector<QualitySetting> levels;
    for (int i = 0; i < 6; ++i)
        levels.push_back(QualitySettings::MakeDefaultLevel(i));
    return levels;
}

// A 640 x 960 screen at 60 Hz that records the resolutions its frame update applies.
class RecordingScreen : public ScreenManager
{
public:
    RecordingScreen() { SetScreenSize(640, 960); }
    bool SetResolutionImmediate(int width, int height, bool, int refreshRate) override
    {
        // Only records the request: the fullscreen argument is ignored, and the 640 x 960 set in
        // the constructor is not touched here.
        ++applied;
        lastWidth = width;
        lastHeight = height;
        lastRefreshRate = refreshRate;
        return true;
    }
    Resolution GetCurrentResolution() const override { return { GetWidth(), GetHeight(), 60 }; }
    // Applies what is pending, as the frame's screen-manager step does.
    int Applied()
    {
        Update();
        // The count is never set back, so a test compares it with the running total or with a
        // value it read earlier.
        return applied;
    }
    int applied = 0, lastWidth = 0, lastHeight = 0, lastRefreshRate = 0;
};

// What the quality settings last copied into the LOD group manager.
struct AppliedLODQuality
{
    float m_LODBias = 1.0f;
    int m_MaximumLOD = 0;
};
// The LOD callback gets a bias and a maximum but no context pointer, so the place to record into
// has to be global.
AppliedLODQuality* s_AppliedLOD = nullptr;

void RecordLODQuality(float bias, int maximum)
{
    if (s_AppliedLOD != nullptr)
    {
        s_AppliedLOD->m_LODBias = bias;
        s_AppliedLOD->m_MaximumLOD = maximum;
    }
}

// Sets target and callback together. Passing null removes both, which puts the quality settings in
// the situation of having no LOD group manager.
void RecordLODQualityInto(AppliedLODQuality* target)
{
    s_AppliedLOD = target;
    SetApplyLODQualityFunction(target != nullptr ? &RecordLODQuality : nullptr);
}

class QualitySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestClassesRegistered({ &RegisterClass_QualitySettings });
        PlayerPrefs::DeleteKey("KestoGraphicsQuality");
        SetScreenManager(&screen);
        // The texture limits are static, so values applied by an earlier test would otherwise
        // still be there.
        Texture::ResetGlobalTextureState();
        RecordLODQualityInto(&lod);
        quality = NewTestObject<QualitySettings>();
        ASSERT_NE(quality, nullptr);
        // Each test therefore starts on index 3, "Good", of the six default levels.
        quality->Reset();
    }
    void TearDown() override
    {
        // The target and the screen manager are globals that point at members of this fixture.
        // They are cleared here so that nothing writes to those members after the fixture is gone.
        RecordLODQualityInto(nullptr);
        SetScreenManager(nullptr);
        DestroySingleObject(quality);
        PlayerPrefs::DeleteKey("KestoGraphicsQuality");
    }
    QualitySettings* quality = nullptr;
    AppliedLODQuality lod;
    RecordingScreen screen;
};
} // namespace

TEST_F(QualitySettingsTest, ResetMakesTheSixLevelsWithGoodCurrent)
{
    std::vector<EngineString> names;
    quality->GetQualityNames(names);
    const char* expected[] = { "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" };
    // An ASSERT, because the loop below would index past the end of a shorter list.
    ASSERT_EQ(names.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(names[i], expected[i]);
    EXPECT_EQ(quality->GetCurrentLevel(), 3);
    const QualitySetting& good = quality->GetCurrent();
    EXPECT_EQ(good.pixelLightCount, 2);
    EXPECT_EQ(good.shadowCascades, 2);
    EXPECT_FLOAT_EQ(good.shadowDistance, 40.0f);
    EXPECT_EQ(good.vSyncCount, 1);
    EXPECT_TRUE(good.softVegetation);
    EXPECT_EQ(good.particleRaycastBudget, 256);
    EXPECT_EQ(quality->GetLevels()[5].particleRaycastBudget, 4096);
    EXPECT_FLOAT_EQ(quality->GetLevels()[4].lodBias, 1.5f);
}

TEST_F(QualitySettingsTest, ConsistencyClamps)
{
    // The first three columns go in, the last three are expected. Values drop to the next
    // supported count: 3 cascades become 2 and 9 become 4, 6 samples become 4 and 3 become 2, 7
    // weights become 4. At the low end cascades and weights stop at 1, while a single
    // anti-aliasing sample becomes 0.
    struct Case { int cascades, antiAliasing, blendWeights, expectCascades, expectAA, expectWeights; } cases[] = {
        { 3, 6, 3, 2, 4, 2 }, { 0, 1, 0, 1, 0, 1 }, { 9, 3, 7, 4, 2, 4 }, { 2, 8, 2, 2, 8, 2 }, { -2, 100, 1, 1, 8, 1 },
    };
    for (const Case& c : cases)
    {
        // The current level is 3, so clamping level 0 shows that the check is not limited to the
        // current one. The reference is read again after the check, which therefore has to change
        // the levels in place.
        QualitySetting& level = quality->GetLevelsForEditing()[0];
        level.shadowCascades = c.cascades;
        level.antiAliasing = c.antiAliasing;
        level.blendWeights = c.blendWeights;
        level.pixelLightCount = -4;
        level.shadowDistance = -1.0f;
        level.lodBias = -0.5f;
        level.maximumLODLevel = 12;
        level.textureQuality = 11;
        level.vSyncCount = 3;
        level.particleRaycastBudget = -7;
        quality->CheckConsistency();
        EXPECT_EQ(level.shadowCascades, c.expectCascades) << c.cascades;
        EXPECT_EQ(level.antiAliasing, c.expectAA) << c.antiAliasing;
        EXPECT_EQ(level.blendWeights, c.expectWeights) << c.blendWeights;
        EXPECT_EQ(level.pixelLightCount, 0);
        EXPECT_FLOAT_EQ(level.shadowDistance, 0.0f);
        EXPECT_FLOAT_EQ(level.lodBias, 0.0f);
        EXPECT_EQ(level.maximumLODLevel, 7);
        EXPECT_EQ(level.textureQuality, 10);
        EXPECT_EQ(level.vSyncCount, 2);
        // The budget has no lower bound in the check: -7 stays -7, whereas the light count of -4
        // became 0.
        EXPECT_EQ(level.particleRaycastBudget, -7);
    }
    // With the list emptied, the check has to add one level and also move the index from 3 to 0,
    // the only valid value left.
    quality->GetLevelsForEditing().clear();
    quality->CheckConsistency();
    ASSERT_EQ(quality->GetLevels().size(), 1u);
    EXPECT_EQ(quality->GetLevels()[0].name, "Good");
    EXPECT_EQ(quality->GetCurrentLevel(), 0);
}

TEST_F(QualitySettingsTest, StoredLevelsRoundTripWithVSyncAfterTheBools)
{
    TestBytes expected = QualityStream(3, DefaultLevels(), 0);
    EXPECT_TRUE(SameBytes(WriteObject(*quality), expected));

    QualitySetting odd = QualitySettings::MakeDefaultLevel(0);
    odd.name = "Odd";
    odd.antiAliasing = 6;      // kept as stored: loading does not check consistency
    odd.vSyncCount = 2;
    odd.softVegetation = true;
    QualitySettings* other = NewTestObject<QualitySettings>();
    ASSERT_TRUE(ReadObjectFrom(*other, QualityStream(7, { odd }, 2)));
    ASSERT_EQ(other->GetLevels().size(), 1u);
    EXPECT_EQ(other->GetLevels()[0].name, "Odd");
    EXPECT_EQ(other->GetLevels()[0].antiAliasing, 6);
    EXPECT_EQ(other->GetLevels()[0].vSyncCount, 2);
    EXPECT_TRUE(other->GetLevels()[0].softVegetation);
    // Still 7 although only level 0 exists, because reading does not clamp the index and
    // AwakeAfterLoad() has not run.
    EXPECT_EQ(other->GetCurrentLevel(), 7);
    EXPECT_EQ(other->GetStrippedMaximumLODLevel(), 2);

    TypeTree tree;
    GenerateTypeTree(*other, tree, 0);
    // The level list is the second child of the root, after m_CurrentQuality. Its first child is
    // the array node, and the last child of that node describes one element.
    auto levels = std::next(tree.m_Children.begin());
    const TypeTree& element = levels->m_Children.front().m_Children.back();
    EXPECT_EQ(element.m_Type, "QualitySetting");
    std::vector<std::string> names;
    for (const TypeTree& field : element.m_Children)
        names.push_back(field.m_Name.c_str());
    ASSERT_EQ(names.size(), 17u);
    // Eleven fields and softParticles come first, which puts softVegetation at index 12.
    // vSyncCount follows at 13 although the struct declares it before both bools.
    EXPECT_EQ(names[12], "softVegetation");
    EXPECT_EQ(names[13], "vSyncCount");
    DestroySingleObject(other);
}

TEST_F(QualitySettingsTest, AnEmptyStoredListGetsGood)
{
    QualitySettings* other = NewTestObject<QualitySettings>();
    ASSERT_TRUE(ReadObjectFrom(*other, QualityStream(0, {}, 0)));
    // Checked before the awake, since the level has to be there as soon as reading ends.
    ASSERT_EQ(other->GetLevels().size(), 1u);
    EXPECT_EQ(other->GetLevels()[0].name, "Good");
    other->AwakeAfterLoad(0);
    EXPECT_EQ(other->GetCurrentLevel(), 0);
    DestroySingleObject(other);
}

TEST_F(QualitySettingsTest, AwakeTakesThePreferenceClampedToTheList)
{
    // A preference replaces the loaded index and is then clamped to 0..5: 9 gives 5, -3 gives 0,
    // and 1 wins over a loaded 4. Without a preference the loaded index is used, so 4 stays and 40
    // becomes 5.
    struct Case { bool set; int preference; int loaded; int expected; } cases[] = {
        { true, 9, 2, 5 }, { true, -3, 2, 0 }, { true, 1, 4, 1 }, { false, 0, 4, 4 }, { false, 0, 40, 5 },
    };
    for (const Case& c : cases)
    {
        // Without this the last two cases would still find the preference 1 from the third.
        PlayerPrefs::DeleteKey("KestoGraphicsQuality");
        if (c.set)
            PlayerPrefs::SetInt("KestoGraphicsQuality", c.preference);
        ASSERT_TRUE(ReadObjectFrom(*quality, QualityStream(c.loaded, DefaultLevels(), 0)));
        quality->AwakeAfterLoad(0);
        EXPECT_EQ(quality->GetCurrentLevel(), c.expected) << c.preference << " " << c.loaded;
    }
    // A preference that is not a number falls back to the loaded level.
    PlayerPrefs::SetString("KestoGraphicsQuality", "high");
    ASSERT_TRUE(ReadObjectFrom(*quality, QualityStream(2, DefaultLevels(), 0)));
    quality->AwakeAfterLoad(0);
    EXPECT_EQ(quality->GetCurrentLevel(), 2);
}

TEST_F(QualitySettingsTest, SetCurrentLevelStoresAndAppliesTheLevel)
{
    quality->SetCurrentLevel(4, true);
    EXPECT_EQ(PlayerPrefs::GetInt("KestoGraphicsQuality", -1), 4);
    EXPECT_EQ(Texture::GetAnisoLimit(), 2);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 0);
    int minimum = 0, maximum = 0;
    Texture::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 9);
    EXPECT_EQ(maximum, 16);
    EXPECT_FLOAT_EQ(lod.m_LODBias, 1.5f);
    // Good to Beautiful changes anti-aliasing: the resolution is requested again.
    EXPECT_EQ(screen.Applied(), 1);
    EXPECT_EQ(screen.lastWidth, 640);
    EXPECT_EQ(screen.lastHeight, 960);
    EXPECT_EQ(screen.lastRefreshRate, 60);

    // Beautiful to Fantastic keeps anti-aliasing and vertical sync: no request.
    quality->SetCurrentLevel(5, true);
    EXPECT_EQ(screen.Applied(), 1);
    // Without expensive changes nothing is requested; the level is still stored every time.
    quality->SetCurrentLevel(0, false);
    EXPECT_EQ(screen.Applied(), 1);
    // Changes the preference without telling the object. Level 0 is already current, yet setting
    // it again has to write 0 over the 3.
    PlayerPrefs::SetInt("KestoGraphicsQuality", 3);
    quality->SetCurrentLevel(0, false);
    EXPECT_EQ(PlayerPrefs::GetInt("KestoGraphicsQuality", -1), 0);
    // The texture limit went from 0 to 1 even though expensive changes were off.
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 1);

    quality->SetCurrentLevel(99, false);
    EXPECT_EQ(quality->GetCurrentLevel(), 5);
    quality->SetCurrentLevel(-2, false);
    EXPECT_EQ(quality->GetCurrentLevel(), 0);

    // The pending request's size wins over the current screen size.
    screen.RequestResolution(320, -1, true, 60);
    quality->SetAntiAliasing(4);
    EXPECT_EQ(screen.Applied(), 2);
    EXPECT_EQ(screen.lastWidth, 320);
    EXPECT_EQ(screen.lastHeight, 960);
}

TEST_F(QualitySettingsTest, SettersCheckApplyOrStoreAsTheirKindSays)
{
    // Applies whatever is pending and takes the count as a baseline, so the checks below see only
    // the requests of the setters.
    int requests = screen.Applied();
    quality->SetVSyncCount(1); // already 1 on Good: nothing at all
    EXPECT_EQ(screen.Applied(), requests);
    quality->SetVSyncCount(5);
    EXPECT_EQ(quality->GetCurrent().vSyncCount, 2);
    EXPECT_EQ(screen.Applied(), requests + 1);

    // A change applies the level again (the LOD bias comes back); an equal value does nothing.
    const float levelBias = lod.m_LODBias;
    // A marker that no checked level can apply, since a negative bias is raised to 0. If it is
    // gone, the level was applied again; if it is still there, nothing ran.
    lod.m_LODBias = -7.0f;
    // The comparison uses the argument before it is checked: 3 differs from 2 and triggers an
    // apply, although the check then turns it back into 2.
    quality->SetBlendWeights(3);
    EXPECT_EQ(quality->GetCurrent().blendWeights, 2);
    EXPECT_FLOAT_EQ(lod.m_LODBias, levelBias); // 3 differed from the stored 2
    lod.m_LODBias = -7.0f;
    quality->SetBlendWeights(2);
    EXPECT_FLOAT_EQ(lod.m_LODBias, -7.0f);

    quality->SetStrippedMaximumLODLevel(2);
    quality->SetMaximumLODLevel(1);
    // The larger of the two limits is applied: 1 against the stripped level 2 gives 2, and 5 below
    // gives 5.
    EXPECT_EQ(lod.m_MaximumLOD, 2);
    quality->SetMaximumLODLevel(5);
    EXPECT_EQ(lod.m_MaximumLOD, 5);
    quality->SetLODBias(-1.0f);
    EXPECT_FLOAT_EQ(lod.m_LODBias, 0.0f);

    quality->SetShadowCascades(3);
    EXPECT_EQ(quality->GetCurrent().shadowCascades, 2);
    quality->SetShadowDistance(-5.0f);
    EXPECT_FLOAT_EQ(quality->GetCurrentShadowDistance(), 0.0f);
    quality->SetShadowProjection(7);
    EXPECT_EQ(quality->GetCurrent().shadowProjection, 1);
    // This setter stores without a check, so -3 stays until CheckConsistency() runs. The cascade,
    // distance and projection setters above brought their values into range at once.
    quality->SetPixelLightCount(-3);
    EXPECT_EQ(quality->GetCurrent().pixelLightCount, -3);

    // Without a LOD group manager the level still applies.
    RecordLODQualityInto(nullptr);
    quality->SetCurrentLevel(1, false);
    // The changed anisotropic limit shows that the rest of the level was applied without the LOD
    // callback.
    EXPECT_EQ(Texture::GetAnisoLimit(), 0);
}
