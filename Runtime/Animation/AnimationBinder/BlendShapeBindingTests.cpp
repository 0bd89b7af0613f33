/*
 * Checks blend shape curves at two levels. The first test calls BindCurveToTarget directly with
 * good, out-of-range and malformed attributes and compares address, type word and log. The second
 * plays a clip through the Animation component and reads the weights back from the renderer. Both
 * use the fixture's two-shape renderer, so 0 and 1 are the only valid indices.
 */
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"

using namespace AnimationTests;

// Curves of a skinned mesh renderer's blend-shape weights: the attribute's index against the
// renderer's blend shapes, and sampling into the weights.
namespace
{
    // Adds an animation manager, registered for the length of each test, to the shared fixture.
    class AnimationBlendShapes : public AnimationFixture
    {
    protected:
        void SetUp() override
        {
            InstallMeshClassImplementation();
            AnimationFixture::SetUp();
            m_Manager = static_cast<AnimationManager*>(Object::CreateByClassID(AnimationManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            SetManagerByIndex(kAnimationManager, m_Manager);
        }
        void TearDown() override
        {
            // The base fixture is torn down while the manager is still registered. The manager's
            // slot is then cleared before the object is destroyed, so it never holds a dangling
            // pointer.
            AnimationFixture::TearDown();
            SetManagerByIndex(kAnimationManager, nullptr);
            DestroySingleObject(m_Manager);
        }

        // An animated object whose skinned mesh renderer has a mesh with two blend shapes.
        SkinnedMeshRenderer& Skinned(Kesto::GameObject& go)
        {
            // The name appears in the logged errors, and the tests match it there.
            go.SetName("Face");
            Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            m_Made.push_back(mesh->GetInstanceID());
            // The shapes must be in place before SetMesh, as the check below expects the renderer
            // to have one weight per shape by then.
            mesh->GetShapes().resize_initialized(2, MeshBlendShape());
            AddComponentsByName(go, "SkinnedMeshRenderer", nullptr);
            SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(go.QueryComponentExactClass(SkinnedMeshRenderer::GetClassIDStatic()));
            EXPECT_NE(nullptr, renderer);
            renderer->SetMesh(mesh);
            EXPECT_EQ(2u, renderer->GetBlendShapeWeights().size());
            return *renderer;
        }
        AnimationManager* m_Manager = nullptr;
    };
}

TEST_F(AnimationBlendShapes, IndicesBelowTheCountBindAndOthersAreLoggedAndRefused)
{
    Kesto::GameObject& go = Animated();
    SkinnedMeshRenderer& renderer = Skinned(go);
    const int skinned = SkinnedMeshRenderer::GetClassIDStatic();
    // The 2 is the number of shapes made by Skinned, and 268435456 in the next text is
    // kMaxBoundBlendShapes, 0x10000000.
    const char* const countError = "is higher than total BlendShape count (2) on renderer 'Face'";
    const char* const supportedError = "is higher than total supported BlendShape count (268435456) on renderer 'Face'";
    struct Case
    {
        // logged is null for indices that bind and is not read for them; an empty text means
        // refused without any message.
        const char* attribute;
        bool ok;
        int index;
        const char* logged;
    };
    // 268435456 is the first index over the supported limit. 99999999999 does not fit an int and
    // would be printed as 2147483647, so its case matches only the text after the number. The
    // entry without a closing bracket lacks the blend shape form and ends in the field lookup.
    const Case cases[] = {
        { "blendShapeWeights[0]", true, 0, nullptr },
        { "blendShapeWeights[1]", true, 1, nullptr },
        { "blendShapeWeights[2]", false, 0, "BlendShape curve index (2) on AnimationClip is higher than total BlendShape count (2)" },
        { "blendShapeWeights[3]", false, 0, countError },
        // Negative indices are no blend shapes: refused with the first message.
        { "blendShapeWeights[-3]", false, 0, "BlendShape curve index (-3) on AnimationClip is higher than total BlendShape count (2)" },
        { "blendShapeWeights[-1]", false, 0, countError },
        { "blendShapeWeights[268435456]", false, 0, supportedError },
        { "blendShapeWeights[99999999999]", false, 0, supportedError },
        // Not a number, or not the blend-shape form: refused without a message.
        { "blendShapeWeights[x]", false, 0, "" },
        { "blendShapeWeights[1", false, 0, "" },
        { "m_NoSuchField", false, 0, "" },
    };
    for (const Case& c : cases)
    {
        // A new capture per case keeps messages of earlier cases out of the counts.
        TransferLogCapture log;
        // Starting from a non-null address and a non-zero type shows that a refused attribute
        // resets both.
        void* address = reinterpret_cast<void*>(1);
        uint32_t type = 99;
        EXPECT_EQ(c.ok, GetAnimationBinder()->BindCurveToTarget(skinned, renderer, c.attribute, address, type)) << c.attribute;
        if (c.ok)
        {
            // The address is the renderer and not a weight; the index travels in the type word.
            EXPECT_EQ(static_cast<void*>(&renderer), address) << c.attribute;
            EXPECT_EQ(kBindBlendShape, BoundType(type)) << c.attribute;
            EXPECT_EQ(c.index, BoundBlendShapeIndex(type)) << c.attribute;
            EXPECT_EQ(0, log.Count("BlendShape curve index")) << c.attribute;
        }
        else
        {
            EXPECT_EQ(nullptr, address) << c.attribute;
            EXPECT_EQ(0u, type) << c.attribute;
            // The first count rules out extra blend shape messages of either kind, the second
            // checks that the one logged is the expected one.
            EXPECT_EQ(c.logged[0] != 0 ? 1 : 0, log.Count("BlendShape curve index")) << c.attribute;
            if (c.logged[0] != 0)
                EXPECT_EQ(1, log.Count(c.logged)) << c.attribute << "\n" << log.Text();
        }
    }
}

TEST_F(AnimationBlendShapes, SamplingWritesTheWeightsAndRefusedCurvesAreDropped)
{
    Kesto::GameObject& go = Animated();
    SkinnedMeshRenderer& renderer = Skinned(go);
    AnimationClip& clip = NewClip("Smile");
    const AnimationCurve rise = Line(0, 0, 1, 100);
    const AnimationCurve fall = Line(0, 50, 1, 0);
    const int skinned = SkinnedMeshRenderer::GetClassIDStatic();
    // The empty path targets the animated object itself. The curves run in opposite directions, so
    // a mix-up of the two indices would show in the weights.
    clip.SetCurve(EngineString(""), skinned, PPtr<MonoScript>(), EngineString("blendShapeWeights[1]"), &rise);
    clip.SetCurve(EngineString(""), skinned, PPtr<MonoScript>(), EngineString("blendShapeWeights[0]"), &fall);
    // This third curve cannot bind; it must vanish without disturbing the slots of the other two.
    clip.SetCurve(EngineString(""), skinned, PPtr<MonoScript>(), EngineString("blendShapeWeights[-3]"), &rise);
    Animation& animation = AnimationOf(go);
    animation.AddClip(clip);
    animation.SetClip(&clip);
    ASSERT_TRUE(animation.Play(EngineString("Smile"), Animation::kStopSameLayer));
    AnimationState* state = animation.GetState(EngineString("Smile"));
    ASSERT_NE(nullptr, state);
    // Capturing starts before the first update, so the refusal has to be logged during the updates
    // to be counted.
    TransferLogCapture log;
    animation.UpdateAnimation(state->GetLastGlobalTime() + 0.25);
    EXPECT_EQ(1, log.Count("BlendShape curve index (-3) on AnimationClip is higher than total BlendShape count (2) on renderer 'Face'"));
    EXPECT_EQ(0, log.Count("out of bounds"));
    // Three curves were set and the refused one no longer has a slot.
    ASSERT_EQ(2u, animation.GetBoundCurves().size());
    // At 0.25 the falling curve gives 50 - 0.25 * 50 = 37.5 and the rising one 0.25 * 100 = 25.
    EXPECT_NEAR(37.5f, renderer.GetBlendShapeWeights()[0], 1e-4f);
    EXPECT_NEAR(25.0f, renderer.GetBlendShapeWeights()[1], 1e-4f);
    // The step adds to the previous time, so sampling is now at 0.75: 0.75 * 100 = 75 and 50 -
    // 0.75 * 50 = 12.5.
    animation.UpdateAnimation(state->GetLastGlobalTime() + 0.5);
    EXPECT_NEAR(75.0f, renderer.GetBlendShapeWeights()[1], 1e-4f);
    EXPECT_NEAR(12.5f, renderer.GetBlendShapeWeights()[0], 1e-4f);
}
