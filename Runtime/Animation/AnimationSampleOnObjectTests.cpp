/*
 * Tests that sample clips onto small hierarchies and read the result back from transforms, an
 * Animation component or a renderer's materials. Most tests first put the target in a state the
 * clip would not produce, or give curves values unlike the defaults, so that both a missing write
 * and an unwanted one show up. The fixture adds helpers for posed objects and materials to the
 * shared binder fixture.
 */
#include <cmath>
#include "Runtime/Animation/AnimationBinder/AnimationBinder.h"
#include "Runtime/Animation/AnimationSampleOnObject.h"
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using namespace AnimationTests;

namespace
{
    class ClipSampling : public BinderAnimationFixture
    {
    protected:
        void SetUp() override
        {
            InstallShaderClassImplementation();
            InstallMaterialClassImplementation();
            BinderAnimationFixture::SetUp();
        }

        Kesto::GameObject& Posed(const char* name)
        {
            Kesto::GameObject& go = MakeGameObject();
            go.SetName(name);
            AddComponentsByName(go, "Transform", nullptr);
            return go;
        }

        Kesto::Material& NewMaterial(const char* name)
        {
            Kesto::Material* material =
                static_cast<Kesto::Material*>(Object::CreateByClassID(Kesto::Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            m_Made.push_back(material->GetInstanceID());
            material->Reset();
            material->SetName(name);
            material->AwakeAfterLoad(4);
            return *material;
        }

    };

    // Gives the same value at both ends of [0, 1]. Two keys are needed even for a constant, since
    // sampling skips curves with fewer.
    AnimationCurve Constant(float value)
    {
        AnimationCurve curve;
        Keyframe keys[2] = { Keyframe(0, value), Keyframe(1, value) };
        curve.SetKeys(keys, 2);
        return curve;
    }
}

// A clip over [0, 2] moving x with the time: the wrap mode decides which time is sampled, and
// the vector curves clamp to their keys when the mode leaves the time outside.
TEST_F(ClipSampling, TheWrapModeMapsTheTimeIntoTheClipsRange)
{
    Kesto::GameObject& go = Posed("Posed");
    Transform& arm = Child(go, "Arm");
    AnimationClip& clip = MovingClip("Move", "Arm", 0, 0, 2, 2);
    struct Case
    {
        int wrapMode;
        float time, x;
    };
    // Over the range [0, 2], looping takes 5 to 5 - 4 = 1, and ping-pong runs 3 back from the end
    // to 1. Clamping forever holds 5 at the end, 2, and playing once at -1 gives the start, 0. The
    // default mode gives 2 for time 5 through the clamp to the last key, and passes 0.5 through as
    // it is.
    const Case cases[] = {
        { kScriptingWrapLoop, 5, 1 },
        { kScriptingWrapPingPong, 3, 1 },
        { kScriptingWrapClampForever, 5, 2 },
        { kScriptingWrapOnce, -1, 0 },
        { kScriptingWrapDefault, 5, 2 },
        { kScriptingWrapDefault, 0.5f, 0.5f },
    };
    for (const Case& c : cases)
    {
        // Resets the pose to values no case expects, so a result left over from the previous case
        // cannot pass. It also makes the check of y meaningful, since 9 has to be overwritten with
        // 0.
        arm.SetLocalPosition(Vector3f(9, 9, 9));
        SampleAnimation(go, clip, c.time, c.wrapMode);
        EXPECT_NEAR(c.x, arm.GetLocalPosition().x, 1e-5f) << c.wrapMode << " at " << c.time;
        EXPECT_NEAR(0.0f, arm.GetLocalPosition().y, 1e-5f);
    }
}

// Float curves evaluate through their own wrap modes: with mode 0 a looping float curve
// repeats past the clip's end.
TEST_F(ClipSampling, FloatCurvesKeepTheirOwnExtrapolation)
{
    Kesto::GameObject& go = Animated("Posed");
    AnimationClip& clip = NewClip("Glow");
    AnimationCurve curve = Line(0, 0, 2, 2);
    curve.SetPostInfinity(kScriptingWrapLoop);
    clip.SetCurve(EngineString(""), 111, PPtr<MonoScript>(), EngineString("m_Enabled"), &curve);
    Animation& animation = AnimationOf(go);
    // 4.0005 loops to 0.0005: not above 0.001, so false.
    animation.SetEnabled(true);
    SampleAnimation(go, clip, 4.0005f, kScriptingWrapDefault);
    EXPECT_FALSE(animation.GetEnabled());
    // 4.002 loops to 0.002, just above the 0.001 threshold, so the same curve now turns the
    // component back on.
    SampleAnimation(go, clip, 4.002f, kScriptingWrapDefault);
    EXPECT_TRUE(animation.GetEnabled());
}

TEST_F(ClipSampling, RotationsAreNormalisedAndAZeroQuaternionIsTheIdentity)
{
    Kesto::GameObject& go = Posed("Posed");
    Transform& root = *QueryTransform(go);
    AnimationClip& clip = NewClip("Turn");
    QuaternionCurve record;
    // The first key has length 2 and must come out as z = 1 after the division. The second has
    // length 0, which cannot be normalised and must come out as the identity, w = 1.
    KeyframeTpl<Quaternionf> keys[2] = { KeyframeTpl<Quaternionf>(0, Quaternionf(0, 0, 2, 0)), KeyframeTpl<Quaternionf>(1, Quaternionf(0, 0, 0, 0)) };
    // Zero slopes keep the tangents from adding anything to the key values.
    for (auto& key : keys)
        key.inSlope = key.outSlope = Quaternionf(0, 0, 0, 0);
    record.curve.SetKeys(keys, 2);
    clip.GetRotationCurves().push_back(record);
    // The record was pushed straight into the clip's list instead of going through SetCurve, so
    // the clip is told of the change here.
    clip.ClipWasModified();
    SampleAnimation(go, clip, 0, kScriptingWrapDefault);
    EXPECT_NEAR(1.0f, root.GetLocalRotation().z, 1e-6f);
    EXPECT_NEAR(0.0f, root.GetLocalRotation().w, 1e-6f);
    SampleAnimation(go, clip, 1, kScriptingWrapDefault);
    EXPECT_EQ(1.0f, root.GetLocalRotation().w);
    EXPECT_EQ(0.0f, root.GetLocalRotation().z);
}

// A curve with one key, a path to nothing and an attribute nothing has are skipped silently.
TEST_F(ClipSampling, OneKeyCurvesAndUnboundCurvesChangeNothing)
{
    Kesto::GameObject& go = Posed("Posed");
    Transform& arm = Child(go, "Arm");
    AnimationClip& clip = NewClip("Nothing");
    AnimationCurve single;
    // The value 5 differs from the arm's default position 0 and default scale 1, so a write from
    // either one-key curve would be noticed.
    Keyframe key(0, 5);
    single.SetKeys(&key, 1);
    clip.SetCurve(EngineString("Arm"), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.x"), &single);
    clip.SetCurve(EngineString("Arm"), 4, PPtr<MonoScript>(), EngineString("m_LocalScale.x"), &single);
    AnimationCurve line = Line(0, 3, 1, 3);
    clip.SetCurve(EngineString("Nowhere"), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.y"), &line);
    clip.SetCurve(EngineString("Arm"), 111, PPtr<MonoScript>(), EngineString("m_Enabled"), &line);
    // Capturing starts after the clip is built, so the empty log speaks for the sampling call
    // alone.
    LogCapture log;
    SampleAnimation(go, clip, 0.5f, kScriptingWrapDefault);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(Vector3f(0, 0, 0), arm.GetLocalPosition());
    EXPECT_EQ(Vector3f(1, 1, 1), arm.GetLocalScale());
}

// Material curves reach the renderer's own instance of the bound material; an index past the
// renderer's materials is skipped.
TEST_F(ClipSampling, AMaterialCurveInstancesTheBoundMaterialOfTheRenderer)
{
    Kesto::GameObject& go = Posed("Posed");
    AddComponentsByName(go, "MeshFilter", "MeshRenderer", nullptr);
    Renderer* renderer = static_cast<Renderer*>(go.QueryComponentDerivedFrom(Renderer::GetClassIDStatic()));
    ASSERT_NE(nullptr, renderer);
    Kesto::Material& first = NewMaterial("First");
    Kesto::Material& second = NewMaterial("Second");
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(PPtr<Kesto::Material>(&first), 0);
    renderer->SetMaterial(PPtr<Kesto::Material>(&second), 1);

    AnimationClip& beyond = NewClip("Beyond");
    AnimationCurve glow = Constant(0.75f);
    // The renderer has materials 0 and 1, so index 2 is the first one past the end.
    beyond.SetCurve(EngineString(""), 21, PPtr<MonoScript>(), EngineString("[2]._Glow"), &glow);
    SampleAnimation(go, beyond, 0.5f, kScriptingWrapDefault);
    // Both slots must still hold the shared materials, which shows that a skipped curve does not
    // create an instance either.
    EXPECT_EQ(&first, renderer->GetMaterial(0).Get());
    EXPECT_EQ(&second, renderer->GetMaterial(1).Get());

    AnimationClip& clip = NewClip("Glow");
    // Without an index in brackets the attribute addresses the material in slot 0, so slot 1 must
    // keep its shared material.
    clip.SetCurve(EngineString(""), 21, PPtr<MonoScript>(), EngineString("_Glow"), &glow);
    SampleAnimation(go, clip, 0.5f, kScriptingWrapDefault);
    Kesto::Material* instance = renderer->GetMaterial(0).Get();
    ASSERT_NE(nullptr, instance);
    EXPECT_NE(&first, instance);
    m_Made.push_back(instance->GetInstanceID());
    EXPECT_EQ(&second, renderer->GetMaterial(1).Get());
    // The value must land on the instance and not on the material it came from, which other
    // renderers could be sharing.
    EXPECT_EQ(0.75f, instance->GetFloat(ShaderPropertyID("_Glow")));
    EXPECT_NE(0.75f, first.GetFloat(ShaderPropertyID("_Glow")));
}
