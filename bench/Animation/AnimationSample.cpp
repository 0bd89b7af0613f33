// One sample of 8 playing states x 60 position bindings through Animation::SampleInternal
// against evaluating the same curves into plain floats; then AnimationManager::Update of 1,000
// playing components against a plain loop of Animation::UpdateAnimation over them. Prints both
// ratios.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
    typedef std::chrono::steady_clock Clock;
    // One sample covers 8 x 60 = 480 position curves, since each clip gets a curve for each of the
    // 60 children.
    const int kStates = 8;
    const int kBindings = 60;
    const int kSamples = 2000;
    const int kComponents = 1000;
    const int kUpdates = 200;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // Builds a looping clip with one position curve per child. The paths "C0", "C1" and so on must
    // match the names that Hierarchy gives the children, or the curves find no transform to bind
    // to.
    AnimationClip& NewClip(const std::string& name, int children, float scale)
    {
        AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        clip->SetName(name.c_str());
        clip->SetWrapMode(kScriptingWrapLoop);
        for (int c = 0; c < children; ++c)
        {
            Vector3Curve record;
            record.path = ("C" + std::to_string(c)).c_str();
            // For scale 2 and child 3 the position goes from (0, 0, 0) to (2, 3, 1) at half a
            // second and back at one second. Equal first and last keys let the loop restart
            // without a jump.
            KeyframeTpl<Vector3f> keys[3] = { KeyframeTpl<Vector3f>(0, Vector3f(0, 0, 0)),
                KeyframeTpl<Vector3f>(0.5f, Vector3f(scale, c, 1)), KeyframeTpl<Vector3f>(1, Vector3f(0, 0, 0)) };
            record.curve.SetKeys(keys, 3);
            clip->GetPositionCurves().push_back(record);
        }
        // Called after the last curve is added, because the curves were pushed straight into the
        // clip's own list.
        clip->ClipWasModified();
        return *clip;
    }

    // Makes a root with an Animation and direct children whose names are the curve paths used by
    // NewClip.
    Kesto::GameObject& Hierarchy(int children)
    {
        Kesto::GameObject& root = CreateGameObjectWithComponents("Root", "Transform", "Animation", nullptr);
        for (int c = 0; c < children; ++c)
        {
            Kesto::GameObject& child = CreateGameObjectWithComponents(("C" + std::to_string(c)).c_str(), "Transform", nullptr);
            QueryTransform(child)->SetParent(QueryTransform(root));
        }
        return root;
    }

    // The object must have a component of exactly the Animation class, as the result is
    // dereferenced without a check.
    Animation& AnimationOf(Kesto::GameObject& go)
    {
        return *static_cast<Animation*>(go.QueryComponentExactClass(Animation::GetClassIDStatic()));
    }
}

int main()
{
    InstallAnimationClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    BuildMessageHandlerTables();
    Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    time->Reset();
    SetManagerByIndex(kTimeManager, time);
    AnimationManager* manager = static_cast<AnimationManager*>(Object::CreateByClassID(AnimationManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kAnimationManager, manager);

    // Sampling: 8 states, each with a curve for each of the 60 bindings.
    Kesto::GameObject& root = Hierarchy(kBindings);
    Animation& animation = AnimationOf(root);
    std::vector<AnimationClip*> clips;
    for (int s = 0; s < kStates; ++s)
    {
        clips.push_back(&NewClip("Clip" + std::to_string(s), kBindings, float(s + 1)));
        animation.AddClip(*clips.back());
    }
    for (int s = 0; s < kStates; ++s)
    {
        AnimationState* state = animation.GetState(clips[size_t(s)]);
        state->SetEnabled(true);
        // Eight equal weights of 0.125 add up to 1, so all the states contribute to the blend.
        state->SetWeight(1.0f / kStates);
        // The times run from 0.25 to 0.60 in steps of 0.05, inside the one-second clips and on
        // both sides of the middle key.
        state->SetTime(0.25 + 0.05 * s);
    }
    // One sample before the clock starts, so that the bound curves can be counted and first-time
    // work stays out of the measurement.
    animation.Sample();
    // The expected count is 60, not 480: the eight clips animate the same 60 paths, and their
    // states share one bound curve for each.
    if (animation.GetBoundCurves().size() != size_t(kBindings))
    {
        fprintf(stderr, "the clips bound %zu curves, not %d\n", animation.GetBoundCurves().size(), kBindings);
        return 1;
    }
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kSamples; ++i)
        animation.SampleInternal();
    const double sampled = Seconds(start);
    // Summing and printing the results keeps the compiler from dropping the evaluations.
    float sink = 0;
    start = Clock::now();
    for (int i = 0; i < kSamples; ++i)
        for (int s = 0; s < kStates; ++s)
            for (Vector3Curve& record : clips[size_t(s)]->GetPositionCurves())
            {
                // Uses the same time as the matching state, but does no blending and writes to no
                // transform, so the ratio shows what sampling adds to the curves.
                const Vector3f v = record.curve.EvaluateClamp(0.25f + 0.05f * s);
                sink += v.x + v.y + v.z;
            }
    const double plain = Seconds(start);
    printf("Animation::SampleInternal, %d states x %d bindings: %.3f ms against %.3f ms for the curves alone: ratio %.2f (checksum %.1f)\n",
        kStates, kBindings, sampled * 1000.0 / kSamples, plain * 1000.0 / kSamples, sampled / plain, double(sink));

    // Updating: 1,000 components playing one clip on a single child each.
    AnimationClip& small = NewClip("Small", 1, 1);
    std::vector<Animation*> components;
    for (int c = 0; c < kComponents; ++c)
    {
        Kesto::GameObject& go = Hierarchy(1);
        Animation& each = AnimationOf(go);
        each.AddClip(small);
        each.SetClip(&small);
        each.PlayDefaultAnimation(Animation::kStopAll);
        components.push_back(&each);
    }
    // Both runs step the time manager 50 times a second and advance every component to its time.
    TimeManager& clock = GetTimeManager();
    // A fixed step of 0.02 s makes the work independent of real speed: 200 updates advance 4 s, or
    // four passes of the one-second clip.
    clock.SetCaptureFramerate(50);
    // An untimed pass through the manager, so that neither timed loop pays for the first updates.
    for (int u = 0; u < kUpdates; ++u)
    {
        clock.Update();
        manager->Update();
    }
    start = Clock::now();
    for (int u = 0; u < kUpdates; ++u)
    {
        // The clock is stepped inside both timed loops, so its cost falls on both sides of the
        // ratio.
        clock.Update();
        const double now = clock.GetCurTime();
        for (Animation* each : components)
            each->UpdateAnimation(now);
    }
    const double loop = Seconds(start);
    // Continues from the time the plain loop reached; the looping clip is still playing, so both
    // passes update the same 1,000 components.
    start = Clock::now();
    for (int u = 0; u < kUpdates; ++u)
    {
        clock.Update();
        manager->Update();
    }
    const double managed = Seconds(start);
    printf("AnimationManager::Update, %d components: %.3f ms against %.3f ms for a plain loop: ratio %.2f\n", kComponents,
        managed * 1000.0 / kUpdates, loop * 1000.0 / kUpdates, managed / loop);
    return 0;
}
