/*
 * Exercises the render settings from the stored fields through to what the device and the global
 * shader properties receive. The fixture extends the light fixture with fresh built-in textures,
 * helpers that create objects, and an optional switch to linear colour space. Fog checks read the
 * built-in vectors back from the recording device, ambient checks count its recorded calls, and
 * halo checks log calls made through replaceable light effect slots. The fog mode, player settings
 * and effect slots are global, so what a test changes is put back afterwards.
 */
#include <cmath>
#include <vector>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Shaders/RenderSettingsFog.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
    class RenderSettingsTest : public LightTest
    {
    protected:
        void SetUp() override
        {
            LightTest::SetUp();
            ResetBuiltinTextures();
            InitializeBuiltinTextures();
        }
        // Undoes the set-up in reverse, with the base fixture last, so that the manager slot no
        // longer points to this test's player settings when the base cleans up.
        void TearDown() override
        {
            // Tests m_Player and not m_PreviousPlayer, because the previous manager may have been
            // null and then null is what must be put back.
            if (m_Player != nullptr)
                SetManagerByIndex(kPlayerSettings, m_PreviousPlayer);
            SetRenderSettingsFogMode(0);
            ResetBuiltinTextures();
            LightTest::TearDown();
        }
        // The cast relies on the class ID coming from T itself. The recorded ID puts the object on
        // the fixture's list of things made.
        template<class T>
        T& New()
        {
            T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemDefault, kRegisterNow));
            m_Made.push_back(object->GetInstanceID());
            return *object;
        }
        RenderSettings& NewSettings()
        {
            RenderSettings& settings = New<RenderSettings>();
            settings.Reset();
            return settings;
        }
        // Call this at most once per test: a second call would save the test's own player settings
        // as the previous ones, and TearDown would put those back.
        void UseLinearColorSpace()
        {
            GetGraphicsCaps().hasSRGB = true;
            m_Player = &New<PlayerSettings>();
            m_Player->m_ActiveColorSpace = 1;
            m_PreviousPlayer = GetManagerByIndex(kPlayerSettings);
            SetManagerByIndex(kPlayerSettings, m_Player);
        }
        // Reads what the device was given, so a check through this covers the write in ApplyFog
        // and not just the stored field.
        BuiltinShaderVector Vector(const char* name)
        {
            int index = -1;
            EXPECT_TRUE(BuiltinShaderParamNames::FindVector(name, &index));
            return m_Device.GetBuiltinParamValues().GetVector(index);
        }

        PlayerSettings* m_Player = nullptr;
        Object* m_PreviousPlayer = nullptr;
    };

    // The slot lambdas capture nothing, so what they log must live at namespace scope. It outlasts
    // a single test and has to be cleared before each measured step.
    std::vector<int> s_HaloUpdates, s_FlareUpdates;
}

// The names are listed in the order Transfer visits them, so adding, renaming or moving a stored
// field means changing this list too. m_Reserved is not transferred and so does not appear.
TEST_F(RenderSettingsTest, DefaultsAndTheStoredLayout)
{
    RenderSettings& settings = NewSettings();
    EXPECT_EQ(ColorRGBA(0.2f, 0.2f, 0.2f, 1.0f), settings.GetAmbientLight());
    EXPECT_EQ(0.5f, settings.GetHaloStrength());
    EXPECT_EQ(1.0f, settings.GetFlareStrength());
    EXPECT_FALSE(settings.GetFog());
    EXPECT_EQ(3, settings.GetFogMode());
    EXPECT_EQ(300.0f, settings.GetLinearFogEnd());
    EXPECT_EQ(0.01f, settings.GetFogDensity());

    TypeTree tree;
    GenerateTypeTree(settings, tree, 0);
    const char* names[] = { "m_Fog", "m_FogColor", "m_FogMode", "m_FogDensity", "m_LinearFogStart", "m_LinearFogEnd",
        "m_AmbientLight", "m_SkyboxMaterial", "m_HaloStrength", "m_FlareStrength", "m_HaloTexture", "m_SpotCookie" };
    // Must stop the test on a mismatch, since the loop below indexes the twelve names by the
    // number of children.
    ASSERT_EQ(12u, tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
        EXPECT_EQ(child.m_Name, names[i++]);
    EXPECT_TRUE(IsOldFieldName("RenderSettings", "m_AmbientLight", "m_Ambient")) << "files with the old name fill the field";

    // Both values differ from the defaults of 0 and false, so finding them in the second object
    // shows that they came from the bytes.
    settings.SetLinearFogStart(7.0f);
    settings.SetFog(true);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(settings, &bytes);
    RenderSettings& read = New<RenderSettings>();
    ReadObjectFromVector(&read, bytes);
    EXPECT_TRUE(read.GetFog());
    EXPECT_EQ(7.0f, read.GetLinearFogStart());
}

TEST_F(RenderSettingsTest, FogReachesTheDeviceAndOnlyTheConsistencyCheckClamps)
{
    RenderSettings& settings = NewSettings();
    struct Case
    {
        bool fog;
        int mode;
        float start, end, density;
        int currentMode;
    } cases[] = {
        { false, 2, 10000.0f, 20000.0f, 0.0f, 0 },  // off whatever the stored mode
        { true, 1, 5.0f, 50.0f, 0.25f, 1 },
        { true, 3, 5.0f, 50.0f, 0.25f, 3 },
        { true, 0, 10000.0f, 20000.0f, 0.0f, 0 },   // on with mode 0 is off
    };
    // These stored values stay the same for all the cases; only the fog switch and the mode vary.
    // The off cases therefore show that ApplyFog replaces them on the way to the device.
    settings.SetLinearFogStart(5.0f);
    settings.SetLinearFogEnd(50.0f);
    settings.SetFogDensity(0.25f);
    for (const Case& c : cases)
    {
        // Each setter applies the fog again, so the state checked is the one left by SetFog, with
        // both values in place.
        settings.SetFogMode(c.mode);
        settings.SetFog(c.fog);
        EXPECT_EQ(c.currentMode, GetRenderSettingsFogMode());
        // The checks read different components, x, w, y and z, because ApplyFog repeats one value
        // across all four.
        EXPECT_EQ(c.start, Vector("kesto_FogStart").x);
        EXPECT_EQ(c.start, Vector("kesto_FogStart").w);
        EXPECT_EQ(c.end, Vector("kesto_FogEnd").y);
        EXPECT_EQ(c.density, Vector("kesto_FogDensity").z);
    }

    // The last case left the fog on with mode 0, so a non-zero mode is enough to let the density
    // of 2 through to the device.
    settings.SetFogMode(2);
    settings.SetFogDensity(2.0f);
    EXPECT_EQ(2.0f, settings.GetFogDensity());
    EXPECT_EQ(2.0f, Vector("kesto_FogDensity").x);
    settings.SetHaloStrength(-3.0f);
    settings.CheckConsistency();
    EXPECT_EQ(1.0f, settings.GetFogDensity());
    EXPECT_EQ(0.0f, settings.GetHaloStrength());

    // The fog colour as stored in gamma space.
    settings.SetFogColor(ColorRGBA(0.5f, 0.04f, 1.5f, 0.5f));
    EXPECT_EQ(0.5f, Vector("kesto_FogColor").x);
}

TEST_F(RenderSettingsTest, InLinearColorSpaceFogAndAmbientAreConverted)
{
    // Must come before the colour is set, because SetFogColor converts and writes at once and a
    // later switch would not rewrite the vector.
    UseLinearColorSpace();
    RenderSettings& settings = NewSettings();
    // Each channel takes a different branch of the conversion: 0.5 follows the usual sRGB curve,
    // 0.04 lies below the 0.04045 threshold and is divided by 12.92, and 1.5 is above 1 and is
    // raised to the power 2.4, about 2.65.
    settings.SetFogColor(ColorRGBA(0.5f, 0.04f, 1.5f, 0.5f));
    const BuiltinShaderVector fog = Vector("kesto_FogColor");
    EXPECT_NEAR(0.214f, fog.x, 0.0005f);
    EXPECT_FLOAT_EQ(0.04f / 12.92f, fog.y);
    EXPECT_FLOAT_EQ(std::pow(1.5f, 2.4f), fog.z);
    EXPECT_EQ(0.5f, fog.w) << "alpha is never converted";

    settings.SetAmbientLight(ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    const ColorRGBA ambient = settings.GetAmbientInActiveColorSpace();
    EXPECT_NEAR(0.214f, ambient.r, 0.0005f);
    EXPECT_EQ(0.5f, ambient.a);
    EXPECT_EQ(0.5f, settings.GetAmbientLight().r) << "stored in gamma space";
}

TEST_F(RenderSettingsTest, AmbientIsHalvedAlphaIncludedAndFogFactorGrowsWithDistance)
{
    RenderSettings& settings = NewSettings();
    settings.SetAmbientLight(ColorRGBA(0.4f, 0.6f, 0.8f, 1.0f));
    // Drops the calls recorded so far, so the count of 1 belongs to ApplyAmbient alone.
    m_Device.ClearCalls();
    settings.ApplyAmbient();
    EXPECT_EQ(1, m_Device.CountCalls("SetAmbient 0.2 0.3 0.4 0.5"));

    // Gives d = 0.5 at a distance of 5, hence the exp(-0.25) below. At 50, d is 5 and exp(-25) is
    // almost nothing.
    settings.SetFogDensity(0.1f);
    EXPECT_EQ(0.0f, settings.CalcFogFactor(5.0f)) << "no fog";
    settings.SetFog(true);
    settings.SetFogMode(1);
    EXPECT_EQ(0.0f, settings.CalcFogFactor(0.0f));
    EXPECT_FLOAT_EQ(1.0f - std::exp(-0.25f), settings.CalcFogFactor(5.0f)) << "the mode does not matter";
    EXPECT_GT(settings.CalcFogFactor(50.0f), 0.999f);
}

TEST_F(RenderSettingsTest, HaloTextureAndSpotCookieFallBackToTheBuiltIns)
{
    RenderSettings& settings = NewSettings();
    const FastPropertyName falloff = ShaderPropertyID("_HaloFalloff");
    // Needed because NewSettings only creates and resets the object, and neither step in
    // RenderSettings binds the halo texture.
    settings.ApplyHaloTexture();
    ShaderLang::TexEnv* env = ShaderLang::GetGlobalProperties()->GetTexEnv(falloff);
    ASSERT_NE(nullptr, env);
    EXPECT_EQ(GetHaloFalloffTexture()->GetTextureID(), env->GetTextureID());
    Texture2D& halo = New<Texture2D>();
    halo.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
    settings.SetHaloTexture(&halo);
    EXPECT_EQ(halo.GetTextureID(), ShaderLang::GetGlobalProperties()->GetTexEnv(falloff)->GetTextureID());

    // Neither a cookie of the scene's own nor the "Soft.psd" resource exists, so the last fallback
    // returns null. The cookie set next is found first and the built-in one is not looked for.
    EXPECT_EQ(nullptr, settings.GetSpotCookie()) << "no built-in resources here";
    Texture2D& cookie = New<Texture2D>();
    cookie.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
    settings.SetSpotCookie(&cookie);
    EXPECT_EQ(&cookie, settings.GetSpotCookie());
}

TEST_F(RenderSettingsTest, LightsRefreshTheirHalosInRegistryOrderExceptAfterAFileLoad)
{
    s_HaloUpdates.clear();
    LightEffectSlots slots;
    slots.addHalo = [] { return int(s_HaloUpdates.size()) + 100; };
    // Logs the light's x position, which serves as its number because the lights below stand at x
    // = 1, 2 and 3.
    slots.updateHalo = [](int, const Vector3f& position, const ColorRGBA32&, float, uint32_t) { s_HaloUpdates.push_back(int(position.x)); };
    slots.deleteHalo = [](int) {};
    SetLightEffectSlots(slots);
    for (int i = 1; i <= 3; ++i)
        NewLight(kLightPoint, Vector3f(float(i), 0, 0)).SetDrawHalo(true);
    // The registry's order of the lights, which the refresh follows.
    dynamic_array<int32_t> ids(kMemTempAlloc);
    Object::FindAllDerivedObjects(Light::GetClassIDStatic(), &ids, false);
    // The expected order is taken from the registry rather than written as 1, 2, 3, since the test
    // does not assume that it matches the order of creation.
    std::vector<int> expected;
    for (int32_t id : ids)
        expected.push_back(int(static_cast<Light*>(Object::FindByInstanceID(id))->GetWorldPosition().x));

    RenderSettings& settings = NewSettings();
    // Switching the halos on above may already have logged updates, which must not count here.
    s_HaloUpdates.clear();
    // Mode 3 has bit 0 set, so no light is touched; mode 4 below has it clear, so each light
    // updates once.
    settings.AwakeAfterLoad(1 | 2);
    EXPECT_TRUE(s_HaloUpdates.empty()) << "a loaded scene's lights refresh themselves";
    settings.AwakeAfterLoad(4);
    EXPECT_EQ(expected, s_HaloUpdates);
    s_HaloUpdates.clear();
    settings.SetHaloStrength(0.25f);
    EXPECT_EQ(expected, s_HaloUpdates);
    // The slots are global, so empty ones are put back before another test runs.
    SetLightEffectSlots(LightEffectSlots());
}
