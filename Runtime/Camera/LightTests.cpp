/*
 * Checks a light's defaults, clamps, cookies, texture matrices, device records, shader parameters
 * and effect slots against worked values. The fixture tests make their lights with NewLight and
 * read results back through the light's getters, the recording device, the global shader keywords,
 * a log capture or test callbacks. Textures made here also go into m_Made, so the base fixture's
 * TearDown destroys them along with the lights. The attenuation test needs no engine state and
 * runs without the fixture.
 */
#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    class LightSettings : public LightTest
    {
    protected:
        Texture2D& NewTexture2D(int width, int height)
        {
            Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
            texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0);
            m_Made.push_back(texture->GetInstanceID());
            return *texture;
        }
        Cubemap& NewCubemap()
        {
            Cubemap* cube = static_cast<Cubemap*>(Object::CreateByClassID(Cubemap::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
            cube->InitCubemap(8, 8, kTexFormatRGBA32, false);
            m_Made.push_back(cube->GetInstanceID());
            return *cube;
        }
        // Reads what the device holds at the moment of the call, so a value has to be checked
        // before the next light's pass overwrites it. An unknown name fails the expectation
        // without ending the test.
        BuiltinShaderVector Vector(const char* name)
        {
            int index = -1;
            EXPECT_TRUE(BuiltinShaderParamNames::FindVector(name, &index));
            return m_Device.GetBuiltinParamValues().GetVector(index);
        }
    };
}

TEST_F(LightSettings, ResetMakesAPointLightWithTheThirtyDegreeCone)
{
    Light& light = NewLight(kLightPoint);
    light.Reset();
    EXPECT_EQ(kLightPoint, light.GetType());
    EXPECT_EQ(10.0f, light.GetRange());
    EXPECT_EQ(30.0f, light.GetSpotAngle());
    EXPECT_EQ(10.0f, light.GetCookieSize());
    // Both values come from half the cone angle: cot(15 degrees) is about 3.73205 and 1 / cos(15
    // degrees) about 1.03528.
    EXPECT_FLOAT_EQ(3.7320509f, light.GetCotanHalfSpotAngle());
    EXPECT_FLOAT_EQ(1.0352762f, light.GetInvCosHalfSpotAngle());
    EXPECT_EQ(0xFFFFFFFFu, light.GetCullingMask());
    EXPECT_EQ(kLightmappingAuto, light.GetLightmappingMode());
    EXPECT_EQ(1.0f, light.GetIntensity());
    const ShadowSettings& shadows = light.GetShadowSettings();
    EXPECT_EQ(0, shadows.m_Type);
    EXPECT_EQ(-1, shadows.m_Resolution);
    EXPECT_EQ(0.05f, shadows.m_Bias);
    EXPECT_EQ(4.0f, shadows.m_Softness);
}

TEST_F(LightSettings, SettersClampIntensityRangeAndSpotAngle)
{
    Light& light = NewLight(kLightSpot);
    struct Case { float intensity, storedIntensity, angle, storedAngle, range, storedRange; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Intensity is held to 0 to 8, the angle to 1 to 179 degrees and the range to 0 or more. NaN
    // must end at the lower bound of each, which a clamp does not give by itself because
    // comparisons with NaN are false.
    const Case cases[] = {
        { 9.0f, 8.0f, 0.0f, 1.0f, -3.0f, 0.0f },
        { -1.0f, 0.0f, 200.0f, 179.0f, 4.0f, 4.0f },
        { nan, 0.0f, nan, 1.0f, nan, 0.0f },
        { 2.5f, 2.5f, 60.0f, 60.0f, 12.0f, 12.0f },
    };
    for (const Case& c : cases)
    {
        light.SetIntensity(c.intensity);
        light.SetSpotAngle(c.angle);
        light.SetRange(c.range);
        EXPECT_EQ(c.storedIntensity, light.GetIntensity()) << c.intensity;
        EXPECT_EQ(c.storedAngle, light.GetSpotAngle()) << c.angle;
        EXPECT_EQ(c.storedRange, light.GetRange()) << c.range;
        const float half = c.storedAngle * 0.5f * 3.14159265f / 180.0f;
        // The tolerance scales with the expected value, since the cotangent runs from about 114.6
        // at 1 degree down to about 0.0087 at 179 degrees. It also shows that SetSpotAngle keeps
        // the derived cotangent in step with the clamped angle, not with the argument.
        EXPECT_NEAR(1.0f / std::tan(half), light.GetCotanHalfSpotAngle(), 1e-3f * (1.0f / std::tan(half))) << c.angle;
    }
}

TEST_F(LightSettings, CookiesOfTheWrongKindAreDropped)
{
    LogCapture log;
    Light& spot = NewLight(kLightSpot);
    spot.SetCookie(&NewTexture2D(256, 128));
    EXPECT_EQ(0, spot.GetCookieInstanceID());
    EXPECT_TRUE(log.Contains("Spotlight cookies must be square (width and height must be equal)"));
    EXPECT_EQ(kLightKeywordSpot, spot.GetLightKeyword());

    Texture2D& square = NewTexture2D(64, 64);
    spot.SetCookie(&square);
    EXPECT_EQ(square.GetInstanceID(), spot.GetCookieInstanceID());
    EXPECT_EQ(&square, spot.GetLightTexture());

    // Taken after the one refusal that does log, so an equal count at the end proves that the
    // mismatches below added no message.
    const int errors = log.Count("Spotlight cookies");
    Cubemap& cube = NewCubemap();
    Light& sun = NewLight(kLightDirectional);
    sun.SetCookie(&cube);
    EXPECT_EQ(0, sun.GetCookieInstanceID()) << "a cube cookie on a directional light";
    EXPECT_EQ(kLightKeywordDirectional, sun.GetLightKeyword());
    EXPECT_EQ(kLightTextureNone, sun.GetLightTextureMode());

    Light& lamp = NewLight(kLightPoint);
    lamp.SetCookie(&cube);
    EXPECT_EQ(kLightKeywordPointCookie, lamp.GetLightKeyword());
    // The lamp still holds the cube here, so this also shows that a refused cookie clears the
    // previous one: the id goes to 0 and the keyword falls back from the cookie variant.
    lamp.SetCookie(&square);
    EXPECT_EQ(0, lamp.GetCookieInstanceID()) << "a 2D cookie on a point light";
    EXPECT_EQ(kLightKeywordPoint, lamp.GetLightKeyword());
    EXPECT_EQ(errors, log.Count("Spotlight cookies")) << "type mismatches are silent";
}

TEST(LightCurves, AttenuationCurveAndQuadraticAttenuation)
{
    struct Case { float t, value; };
    // The values follow 1 / (1 + 25t), for example 1 / 17 at 0.64. From there a linear fade brings
    // the curve to zero at 1: at 0.82 it is (1 - 0.82) / (1 - 0.64) = 0.5, which halves 1 / 21.5.
    const Case cases[] = { { 0.0f, 1.0f }, { 0.5f, 1.0f / 13.5f }, { 0.64f, 1.0f / 17.0f }, { 0.82f, 1.0f / 21.5f * 0.5f },
        { 1.0f, 0.0f }, { 1.5f, 0.0f } };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, AttenuationCurve(c.t), 1e-6f) << c.t;
    // This is 25 / range squared, here 25 / 100. Multiplied by a squared distance it gives the 25t
    // term of the curve, with t as squared distance over squared range.
    EXPECT_FLOAT_EQ(0.25f, QuadraticAttenuationForRange(10.0f));
}

TEST_F(LightSettings, LightTextureMatricesByMode)
{
    // A spot light at the origin looking down +z: a point on its axis at range maps to the
    // cone's far centre, one at the cone's edge to the texture's edge.
    Light& spot = NewLight(kLightSpot);
    spot.SetRange(10.0f);
    spot.SetSpotAngle(90.0f);
    Matrix4x4f worldToLight;
    Matrix4x4f out;
    spot.BuildLightTextureMatrix(worldToLight, out);
    Vector3f edge;
    // At z = 10 the 90 degree cone is 10 wide to each side, so this point gives 10 / (2 * 1 * 10)
    // = 0.5. A failed perspective divide ends the test, as edge would then hold nothing worth
    // comparing.
    ASSERT_TRUE(out.PerspectiveMultiplyPoint3(Vector3f(10.0f, 0.0f, 10.0f), edge));
    EXPECT_NEAR(0.5f, edge.x, 1e-5f) << "x / (2 tan(45) z)";

    Light& lamp = NewLight(kLightPoint);
    lamp.SetRange(4.0f);
    lamp.BuildLightTextureMatrix(worldToLight, out);
    // A point light scales by its range alone, 2 / 4 = 0.5, so no perspective divide is involved.
    EXPECT_NEAR(0.5f, out.MultiplyPoint3(Vector3f(2, 0, 0)).x, 1e-6f);

    Light& sun = NewLight(kLightDirectional);
    Matrix4x4f untouched;
    // A translation of 7 is filled in first so that an untouched output can be told from one
    // overwritten with an identity or zero matrix.
    untouched.SetTranslate(Vector3f(7, 7, 7));
    sun.BuildLightTextureMatrix(worldToLight, untouched);
    EXPECT_EQ(7.0f, untouched.GetPosition().x) << "no cookie: the output is left as it was";
}

TEST_F(LightSettings, DeviceRecordsByTypeAndTheUnsupportedType)
{
    // Rotated 90 degrees about y: forward (0, 0, 1) becomes (1, 0, 0).
    const float h = std::sqrt(0.5f);
    Light& sun = NewLight(kLightDirectional, Vector3f(5, 5, 5), Quaternionf(0, h, 0, h));
    sun.SetColor(ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    sun.SetIntensity(2.0f);
    sun.ApplyDeviceLight(3);
    const GfxVertexLight& d = sun.GetDeviceLight();
    // The record holds the forward direction itself, and the light's position (5, 5, 5) plays no
    // part. The pixel light pass writes the opposite sign for a directional light.
    EXPECT_NEAR(1.0f, d.position[0], 1e-5f);
    EXPECT_NEAR(0.0f, d.position[2], 1e-5f);
    EXPECT_EQ(0.0f, d.position[3]) << "a direction";
    EXPECT_EQ(-1.0f, d.spotAngle);
    EXPECT_EQ(1.0f, d.color[1]) << "the colour premultiplied by intensity";
    EXPECT_EQ(1, m_Device.CountCalls("SetLight 3 1"));

    Light& spot = NewLight(kLightSpot, Vector3f(1, 2, 3));
    spot.SetRange(5.0f);
    spot.BuildDeviceLight();
    EXPECT_EQ(3.0f, spot.GetDeviceLight().position[2]);
    EXPECT_EQ(1.0f, spot.GetDeviceLight().position[3]);
    // 25 / range squared with a range of 5 gives exactly 1.
    EXPECT_FLOAT_EQ(1.0f, spot.GetDeviceLight().quadAtten);
    EXPECT_EQ(30.0f, spot.GetDeviceLight().spotAngle);

    LogCapture log;
    // The record was already built as a spot light, so the position checked below is the one left
    // from that build.
    spot.SetType(7);
    spot.BuildDeviceLight();
    EXPECT_TRUE(log.Contains("Unsupported light type"));
    EXPECT_EQ(3.0f, spot.GetDeviceLight().position[2]) << "the record keeps its position";
}

TEST_F(LightSettings, PixelLightPassWritesPositionMatrixKeywordAndColour)
{
    Light& lamp = NewLight(kLightPoint, Vector3f(1, 2, 3));
    lamp.SetColor(ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f));
    lamp.SetupPixelLightPass(0.5f);
    const BuiltinShaderVector position = Vector("_WorldSpaceLightPos0");
    EXPECT_EQ(2.0f, position.y);
    EXPECT_EQ(1.0f, position.w);
    // The 0.5 of the colour times the 0.5 passed to the pass.
    EXPECT_EQ(0.25f, Vector("_LightColor0").x);
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("POINT")));

    Light& sun = NewLight(kLightDirectional);
    sun.SetupPixelLightPass(1.0f);
    EXPECT_EQ(-1.0f, Vector("_WorldSpaceLightPos0").z) << "towards the light";
    EXPECT_EQ(0.0f, Vector("_WorldSpaceLightPos0").w);
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("DIRECTIONAL")));
    // Keywords are global, so the second pass has to switch off the one the lamp's pass enabled;
    // otherwise both would be on at once.
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("POINT")));
}

TEST_F(LightSettings, HaloAndFlareGoThroughTheirSlots)
{
    // The callbacks capture nothing and report through these statics. Statics outlive a single run
    // of the test, hence the reset before use.
    static int adds = 0, updates = 0, deletes = 0;
    static Vector3f flarePosition;
    adds = updates = deletes = 0;
    LightEffectSlots slots;
    // The count doubles as the handle, so the first flare gets 1, distinct from the -1 that marks
    // a light without a flare.
    slots.addFlare = [] { return ++adds; };
    slots.updateFlare = [](int, int, const Vector3f& position, bool, float, const ColorRGBA&, uint32_t, uint32_t ignore) {
        ++updates;
        flarePosition = position;
        EXPECT_EQ(6u, ignore);
    };
    slots.deleteFlare = [](int) { ++deletes; };
    SetLightEffectSlots(slots);
    // Any object with an instance id will do as the flare, because the callbacks here do not look
    // at it.
    Texture2D& stand_in = NewTexture2D(2, 2);
    Light& sun = NewLight(kLightDirectional, Vector3f(9, 9, 9));
    sun.SetFlareInstanceID(stand_in.GetInstanceID());
    EXPECT_EQ(1, adds);
    EXPECT_EQ(0.0f, flarePosition.x) << "a directional flare follows the rotation, not the position";
    // The unrotated light's forward direction, not its position (9, 9, 9).
    EXPECT_EQ(1.0f, flarePosition.z);
    sun.RemoveFromManager();
    EXPECT_EQ(1, deletes);
    EXPECT_EQ(-1, sun.GetFlareHandle());
    // The slots are shared beyond this test, so empty ones are put back to keep later lights from
    // calling these callbacks.
    SetLightEffectSlots(LightEffectSlots());
}
