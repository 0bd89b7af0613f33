// 200 generic animators (40 nodes in a chain, a 1D tree blending three clips) through the
// manager's UpdateEvaluate and UpdateWrite, without workers and with the engine's workers;
// against writing the same transforms from a ready pose (the write job's stores and the
// notification of the children, on one thread). Prints both ratios; the speed-up from five
// rounds, best and median.
// Goal: the engine's workers speed the passes up at least 3 times
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"
#include "Runtime/Tarvel/controller/ControllerBuilder.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/PlatformServices.h"
#include "bench/BenchGoal.h"

namespace
{
    // One avatar, three clips and one controller are built and shared by 200 transform chains,
    // whose evaluate and write passes are then timed with and without worker threads. The engine's
    // classes and time manager have to be set up before the assets, and the assets before the
    // animators, which must be bound before timing starts. RunPasses replaces the global job
    // scheduler on each call, so main can alternate the two worker counts within a round. The pose
    // left by the last pass is copied and stored back in a plain loop, which gives the baseline
    // for both ratios.
    typedef std::chrono::steady_clock Clock;
    const int kAnimators = 200;
    const uint32_t kNodes = 40;
    const int kFrames = 100;
    const float kDelta = 1.0f / 60.0f;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // The node ids come from the names N0 to N39. MakeClip reads the ids back as curve targets,
    // and MakeAnimated gives the child objects the names N1 to N39, so these spellings have to
    // stay the same in both places.
    Avatar& MakeAvatar()
    {
        tarvel::memory::ChainedAllocator built;
        Avatar::TOSMap tos;
        tarvel::AvatarConstant* constant = tarvel::MakeGenericAvatarConstant(built, kNodes);
        // ProcessString returns the id and is given the name table as well; the table then goes to
        // the avatar together with the constant, so ids and names stay in step.
        for (uint32_t i = 0; i < kNodes; ++i)
            constant->m_Skeleton->m_ID[i] = ProcessString(tos, EngineString(("N" + std::to_string(i)).c_str()));
        Avatar* avatar = static_cast<Avatar*>(Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        avatar->SetName("Chain");
        avatar->SetAvatarConstant(*constant, tos);
        return *avatar;
    }

    // Every node but the root turns about z (rotation z and w) and moves along x, by an amount
    // of the clip's own.
    AnimationClip& MakeClip(const Avatar& avatar, int index)
    {
        const tarvel::Skeleton& skeleton = *avatar.GetAvatarConstant()->m_Skeleton;
        // 39 nodes with three attributes each give 117 curves, ordered by node and then by
        // attribute. The sample loop below has to push its values in exactly this order.
        std::vector<tarvel::TransformCurveBinding> curves;
        for (uint32_t n = 1; n < kNodes; ++n)
            for (int attribute : { 92, 97, 98 })
                curves.push_back({ skeleton.m_ID[n], attribute });
        std::vector<float> samples;
        for (int frame = 0; frame < 3; ++frame)
        {
            // The turn peaks in the middle frame and is zero in the first and last, so the
            // rotation ends where it began. The peak grows with the clip: 0.2 for clip 0, 0.4 for
            // clip 1, 0.6 for clip 2.
            const float angle = (frame == 1 ? 0.2f : 0.0f) * float(index + 1);
            for (uint32_t n = 1; n < kNodes; ++n)
            {
                // Clip 0 stays at x = 0, while clip 2 moves through 0, 0.2 and 0.4 over the three
                // frames.
                samples.push_back(0.1f * float(frame) * float(index));
                // Sine and cosine of one angle form a unit quaternion about z, which turns the
                // node by twice that angle: 0.2 gives a turn of 0.4 radians.
                samples.push_back(std::sin(angle));
                samples.push_back(std::cos(angle));
            }
        }
        tarvel::memory::ChainedAllocator built;
        // samples holds 3 frames of 117 values, 351 in total, frame after frame.
        tarvel::ClipMuscleConstant* constant = tarvel::MakeDenseTransformClip(built, curves, 3, 2.0f, samples);
        constant->m_LoopBlend = true;
        AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        clip->SetName(("Clip" + std::to_string(index)).c_str());
        clip->SetAnimationType(2);
        clip->SetMuscleClip(*constant);
        return *clip;
    }

    // The controller is assembled from the inside out: the tree goes into a state, the state into
    // a machine, and the machine, a layer and the parameter defaults into the controller constant.
    // The clip list keeps the caller's order.
    AnimatorController& MakeController(const std::vector<AnimationClip*>& clips)
    {
        using namespace tarvel;
        using namespace tarvel::builder;
        memory::ChainedAllocator built;
        // Nothing here sets Speed later, so the default of 0.3 holds for the whole run. It lies
        // between the thresholds 0 and 0.5, where a linear blend gives weights of 0.4 and 0.6 to
        // the first two clips and none to the third.
        const Parameter speed = { "Speed", kFloatType, 0.3f };
        ValueArrayConstant* parameters = MakeParameters(built, &speed, 1);
        ValueArray* defaults = MakeDefaultValues(built, *parameters, &speed, 1);
        const float thresholds[3] = { 0.0f, 0.5f, 1.0f };
        const uint32_t ids[3] = { 1, 2, 3 };
        const float durations[3] = { 1.0f, 1.0f, 1.0f };
        BlendTreeConstant* tree = Make1dTree(built, "Speed", thresholds, ids, durations, 3);
        const uint32_t slot = 0;
        StateConstant* state = MakeState(built, "Blend", nullptr, 0, &tree, &slot, 1, 1.0f);
        StateMachineConstant* machine = MakeStateMachine(built, &state, 1, nullptr, 0, 0, 1);
        HumanLayerConstant* layer = MakeLayer(built, 0, 0, "Base", 1.0f);
        AnimatorController* controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        controller->SetName("Blend");
        // The full qualification is needed: an unqualified MakeController would find the enclosing
        // function, which takes a list of clips.
        controller->SetControllerConstant(*tarvel::builder::MakeController(built, &layer, 1, &machine, 1, parameters, defaults));
        for (AnimationClip* clip : clips)
            controller->GetAnimationClipsForEditing().push_back(PPtr<AnimationClip>(clip));
        return *controller;
    }

    // Each child is parented to the one before it, giving a chain of 40 transforms with the root.
    // The Animator is added once the chain is complete, and gets its avatar before its controller.
    Animator& MakeAnimated(Avatar& avatar, AnimatorController& controller)
    {
        Kesto::GameObject& root = CreateGameObjectWithComponents("Animated", "Transform", nullptr);
        Transform* parent = QueryTransform(root);
        for (uint32_t n = 1; n < kNodes; ++n)
        {
            Kesto::GameObject& child = CreateGameObjectWithComponents(("N" + std::to_string(n)).c_str(), "Transform", nullptr);
            QueryTransform(child)->SetParent(parent, kLocalValuesStay);
            QueryTransform(child)->SetLocalPosition(Vector3f(0, 1, 0));
            parent = QueryTransform(child);
        }
        AddComponentsByName(root, "Animator", nullptr);
        Animator& animator = *static_cast<Animator*>(root.QueryComponentExactClass(Animator::GetClassIDStatic()));
        // These objects have no renderer, so animation must not depend on their being visible.
        animator.SetCullingMode(kAnimatorCullingAlwaysAnimate);
        animator.SetAvatar(&avatar);
        animator.SetRuntimeAnimatorController(&controller);
        return animator;
    }

    // Returns the seconds for all 100 frames together, not per frame. The scheduler it creates
    // stays in place after the call.
    double RunPasses(int workers)
    {
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        AnimatorManager& manager = *GetAnimatorManager();
        // One untimed frame keeps the first use of the new scheduler out of the measurement.
        manager.UpdateEvaluate(kDelta);
        manager.UpdateWrite(kDelta);
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // Evaluation comes first because the write pass stores the poses it produces.
            manager.UpdateEvaluate(kDelta);
            manager.UpdateWrite(kDelta);
        }
        return Seconds(start);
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
    // The time manager is created and put into its manager slot by hand before any animator
    // exists.
    Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    time->Reset();
    SetManagerByIndex(kTimeManager, time);

    Avatar& avatar = MakeAvatar();
    std::vector<AnimationClip*> clips;
    for (int c = 0; c < 3; ++c)
        clips.push_back(&MakeClip(avatar, c));
    AnimatorController& controller = MakeController(clips);
    std::vector<Animator*> animators;
    for (int a = 0; a < kAnimators; ++a)
        animators.push_back(&MakeAnimated(avatar, controller));
    // Animators that failed to bind would make the passes look cheap. The list size covers the
    // whole set, while preparation and the 40 bound transforms (root included) are checked on the
    // first animator.
    if (GetAnimatorManager()->GetAnimators().size() != size_t(kAnimators) || !animators[0]->IsPrepared() ||
        animators[0]->GetBoundTransforms().size() != kNodes)
    {
        fprintf(stderr, "the animators did not bind: %zu listed, %zu transforms bound\n", GetAnimatorManager()->GetAnimators().size(),
                animators[0]->GetBoundTransforms().size());
        return 1;
    }

    const int workers = JobScheduler::GetWorkerCountForProcessors(GetProcessorCount());
    double alone = 1e30, shared = 1e30;
    std::vector<double> speedUps;
    for (int round = 0; round < 5; ++round)
    {
        // The run without workers comes first, then the one with them. Dividing two neighbouring
        // runs keeps slow drift of the machine out of the speed-up: 2.0 s against 0.5 s records
        // 4.0.
        const double a = RunPasses(0), s = RunPasses(workers);
        alone = std::min(alone, a);
        shared = std::min(shared, s);
        speedUps.push_back(a / s);
    }

    // The ready pose: what the last pass wrote, stored back the same way with the same masks.
    std::vector<std::vector<tarvel::xform>> poses;
    for (Animator* animator : animators)
    {
        // The 40 transforms of each pose are copied out, so the baseline reads its own buffers.
        const tarvel::xform* pose = animator->GetAvatarOutput()->m_SkeletonPose->m_X.Get();
        poses.emplace_back(pose, pose + kNodes);
    }
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
        for (size_t a = 0; a < animators.size(); ++a)
        {
            Animator& animator = *animators[a];
            const tarvel::NodeMaskWord* masks = animator.GetAvatarWorkspace()->m_NodeMask;
            // Index 0 is left out, so 39 transforms are written per animator. The bound index i
            // selects the transform, while the node index selects its pose entry and mask.
            for (size_t i = 1; i < animator.GetBoundTransforms().size(); ++i)
            {
                const int32_t node = animator.GetBoundNodeIndices()[i];
                // The lookup by instance ID is part of the measured cost; a transform that is no
                // longer found is skipped.
                if (Object* object = Object::FindByInstanceIDLocked(animator.GetBoundTransforms()[i].GetInstanceID()))
                    WriteTransformFromXform(*static_cast<Transform*>(object), poses[a][size_t(node)], masks[node]);
            }
            // Children are notified once per animator, after its stores are done.
            animator.NotifyChildTransforms();
        }
    const double ready = Seconds(start);
    printf("Animator passes, %d animators x %u nodes, three-clip 1D tree: %.3f ms a frame without workers, %.3f ms with %d workers (best); "
           "writing the same transforms from a ready pose %.3f ms: ratio %.2f (no workers) %.2f (workers)\n",
           kAnimators, kNodes, alone * 1000.0 / kFrames, shared * 1000.0 / kFrames, workers, ready * 1000.0 / kFrames, alone / ready,
           shared / ready);
    PrintBenchGoal("speed-up with the workers", speedUps, AtLeast(3.0));
    return 0;
}
