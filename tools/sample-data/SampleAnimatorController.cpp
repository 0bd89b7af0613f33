/*
 * Makes the two animator controllers of the sample scene in code, without an asset to import. For
 * each, a builder function assembles a controller constant from parameters, states, a state
 * machine and a layer in a scratch allocator; the calling function hands it to an
 * AnimatorController, adds the names and clips, and appends the controller to the list of objects.
 * The clips must already be in that list, since they are found there by name. The humanoid
 * controller is made last, from within the function that makes the generic one.
 */
#include "tools/sample-data/SampleAnimatorController.h"

#include <cstdio>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/controller/ControllerBuilder.h"
#include "Runtime/Tarvel/human/HumanPoseOps.h"
#include "tools/sample-data/SampleSceneObjects.h"

namespace
{
    // Each controller is a single object, so it has a fixed ID and needs no counter.
    const int32_t kAnimatorControllerLocalID = 3600;
    const int32_t kHumanoidControllerLocalID = 3601;
    // Each name is used twice: to find the clip among the sample objects and, turned into an id,
    // to refer to it from a leaf of a blend tree. One constant for both keeps the two from
    // drifting apart.
    const char* const kClipName = "Sample Generic Bend";
    const char* const kHumanClipName = "Sample Human Walk";
    // Both sample clips loop over one second.
    const float kClipLength = 1.0f;

    // Assembles the constant from the inside out: condition, transition, trees, states, machine,
    // layer. All of it comes from the given allocator, so the allocator has to live as long as the
    // result is in use.
    tarvel::ControllerConstant* MakeConstant(tarvel::memory::Allocator& allocator)
    {
        using namespace tarvel;
        using namespace tarvel::builder;
        const uint32_t clip = ComputeNameId(kClipName);
        const Parameter speed = { "Speed", kFloatType, 0.0f };
        ValueArrayConstant* parameters = MakeParameters(allocator, &speed, 1);
        // The default values are laid out from the parameter array, which is dereferenced here, so
        // they are made only if that array exists.
        ValueArray* defaults = parameters != nullptr ? MakeDefaultValues(allocator, *parameters, &speed, 1) : nullptr;
        // Holds when Speed is above 0.5: a value of 0.6 starts the transition, the default of 0
        // does not.
        ConditionConstant* faster = MakeCondition(allocator, kConditionModeGreater, "Speed", 0.5f, 0);
        // The destination is a position in the states array below, where 1 is Move. Reordering
        // that array means changing this number too.
        TransitionConstant* toMove = MakeTransition(allocator, 1, &faster, 1, 0.25f, 0.0f, true);
        BlendTreeConstant* idle = MakeLeafTree(allocator, clip, kClipLength);
        // Both ends of the tree play the same clip at the same length, so Speed shifts weight
        // without changing the motion: at 0.75 the weights are 0.25 and 0.75, but of one and the
        // same pose.
        const float thresholds[2] = { 0.0f, 1.0f };
        const uint32_t clips[2] = { clip, clip };
        const float durations[2] = { kClipLength, kClipLength };
        BlendTreeConstant* move = Make1dTree(allocator, "Speed", thresholds, clips, durations, 2);
        // The numbers fit the clip list that AddSampleAnimatorController fills: Idle's one leaf is
        // entry 0, and Move's two leaves begin at entry 1. A further leaf in Idle would push
        // moveSlot up by one.
        const uint32_t idleSlot = 0, moveSlot = 1;
        // Idle carries the transition and Move is given none of its own, so a fall in Speed does
        // not lead back to Idle.
        StateConstant* states[2] = { MakeState(allocator, "Idle", &toMove, 1, &idle, &idleSlot, 1, 1.0f),
            MakeState(allocator, "Move", nullptr, 0, &move, &moveSlot, 1, 1.0f) };
        StateMachineConstant* machine = MakeStateMachine(allocator, states, 2, nullptr, 0, 0, 1);
        HumanLayerConstant* layer = MakeLayer(allocator, 0, 0, "Base", 1.0f);
        if (machine == nullptr || layer == nullptr)
            return nullptr;
        return MakeController(allocator, &layer, 1, &machine, 1, parameters, defaults);
    }

    // One layer with its IK pass over one state playing the human clip.
    tarvel::ControllerConstant* MakeHumanoidConstant(tarvel::memory::Allocator& allocator)
    {
        using namespace tarvel;
        using namespace tarvel::builder;
        const Parameter speed = { "Speed", kFloatType, 0.0f };
        ValueArrayConstant* parameters = MakeParameters(allocator, &speed, 1);
        ValueArray* defaults = parameters != nullptr ? MakeDefaultValues(allocator, *parameters, &speed, 1) : nullptr;
        BlendTreeConstant* walk = MakeLeafTree(allocator, ComputeNameId(kHumanClipName), kClipLength);
        // The only leaf, matching the single clip that AddHumanoidController puts in the list.
        const uint32_t slot = 0;
        StateConstant* state = MakeState(allocator, "Walk", nullptr, 0, &walk, &slot, 1, 1.0f);
        StateMachineConstant* machine = MakeStateMachine(allocator, &state, 1, nullptr, 0, 0, 1);
        HumanLayerConstant* layer = MakeLayer(allocator, 0, 0, "Base", 1.0f);
        if (machine == nullptr || layer == nullptr)
            return nullptr;
        // Set on the finished layer because MakeLayer is not told about it. The sample humanoid's
        // script logs its OnAnimatorIK calls, which depend on this pass.
        layer->m_IKPass = true;
        layer->m_BodyMask = FullHumanPoseMask();
        return MakeController(allocator, &layer, 1, &machine, 1, parameters, defaults);
    }

    void AddHumanoidController(std::vector<ObjectToWrite>& objects)
    {
        AnimationClip* clip = FindNamedSampleObject<AnimationClip>(objects, kHumanClipName);
        AnimatorController* controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        // Either one missing ends the function before anything is appended, so a controller
        // without its clip does not reach the list.
        if (controller == nullptr || clip == nullptr)
        {
            fprintf(stderr, "KestoSampleData: cannot make the sample humanoid controller\n");
            return;
        }
        controller->Reset();
        controller->SetName("Sample Humanoid Controller");
        tarvel::memory::ChainedAllocator scratch;
        tarvel::ControllerConstant* constant = MakeHumanoidConstant(scratch);
        // Three things must hold in turn: the constant was built, the controller accepted it, and
        // the controller now has one to give back. The order matters, as the second test
        // dereferences the first result.
        if (constant == nullptr || !controller->SetControllerConstant(*constant) || controller->GetControllerConstant() == nullptr)
        {
            fprintf(stderr, "KestoSampleData: the sample humanoid controller's constant is not sound\n");
            return;
        }
        // The constant refers to names by id, and an id does not yield its text. This table leads
        // back from the id to the layer's and the state's name.
        controller->GetTOS()[tarvel::ComputeNameId("Base")] = "Base";
        controller->GetTOS()[tarvel::ComputeNameId("Walk")] = "Walk";
        controller->GetAnimationClipsForEditing().push_back(PPtr<AnimationClip>(clip));
        objects.push_back({ controller, kHumanoidControllerLocalID });
    }
}

// A failure in here returns before the last call, so the humanoid controller is then left out as
// well. AddSampleAnimators looks both up by name and reports the objects that lack theirs.
void AddSampleAnimatorController(std::vector<ObjectToWrite>& objects)
{
    AnimationClip* clip = FindNamedSampleObject<AnimationClip>(objects, kClipName);
    AnimatorController* controller = static_cast<AnimatorController*>(
        Object::CreateByClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    if (controller == nullptr || clip == nullptr)
    {
        fprintf(stderr, "KestoSampleData: cannot make the sample animator controller\n");
        return;
    }
    controller->Reset();
    controller->SetName("Sample Animator Controller");
    tarvel::memory::ChainedAllocator scratch;
    tarvel::ControllerConstant* constant = MakeConstant(scratch);
    if (constant == nullptr || !controller->SetControllerConstant(*constant) || controller->GetControllerConstant() == nullptr)
    {
        fprintf(stderr, "KestoSampleData: the sample animator controller's constant is not sound\n");
        return;
    }
    controller->GetTOS()[tarvel::ComputeNameId("Base")] = "Base";
    controller->GetTOS()[tarvel::ComputeNameId("Idle")] = "Idle";
    controller->GetTOS()[tarvel::ComputeNameId("Move")] = "Move";
    // One entry per leaf: Idle's clip, then Move's two.
    for (int i = 0; i < 3; ++i)
        controller->GetAnimationClipsForEditing().push_back(PPtr<AnimationClip>(clip));
    objects.push_back({ controller, kAnimatorControllerLocalID });
    AddHumanoidController(objects);
}
