/*
 * Drives animators through binding, evaluation and writing, and checks the bones, manager lists,
 * logs and memory that result. Animator::Update runs one animator by itself, while the manager's
 * UpdateEvaluate and UpdateWrite, called in that order with the same delta, run a whole list, as
 * the player hooks do. The expected rotations of the bend clips come from BendAt at the sum of the
 * deltas, which holds only if playback starts at 0 after a fresh binding. Tests that replace the
 * global job scheduler or the time manager restore one at their end.
 */
#include <gtest/gtest.h>
#include "Runtime/Animation/AnimatorTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/BaseClasses/GameManager.h"

using namespace AnimationTests;

namespace
{
    class Animators : public AnimatorFixture
    {
    };

    // Compares by component, so q and -q count as different although they are the same rotation. A
    // caller must expect the sign that the animator writes.
    void ExpectRotation(const Quaternionf& want, const Quaternionf& got, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(want.x, got.x, tolerance);
        EXPECT_NEAR(want.y, got.y, tolerance);
        EXPECT_NEAR(want.z, got.z, tolerance);
        EXPECT_NEAR(want.w, got.w, tolerance);
    }
}

TEST_F(Animators, AGenericAnimatorWritesItsClipIntoTheBoundBone)
{
    Avatar& avatar = Chain();
    // Node 1 of the chain is "Body", the bone that is checked below.
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    Kesto::GameObject& go = AnimatedObject("Generic", avatar, &Controller("Generic", { &bend }));
    Animator& animator = AnimatorOf(go);
    ASSERT_TRUE(animator.IsPrepared());
    ASSERT_EQ(3u, animator.GetBoundTransforms().size());
    EXPECT_TRUE(animator.IsInManagerList());
    float played = 0;
    // The sums are 0.1, 0.35, 0.75 and 1.25, so the steps cover the way up, the way back and, with
    // the last one, the wrap into a second loop, where the pose is that of 0.25.
    for (float dt : { 0.1f, 0.25f, 0.4f, 0.5f })
    {
        animator.Update(dt);
        played += dt;
        SCOPED_TRACE(played);
        ExpectRotation(BendAt(played), Bone(go, "Body").GetLocalRotation());
    }
    // The tip is not animated and keeps its place.
    EXPECT_EQ(Vector3f(0, 1, 0), Bone(go, "Tip").GetLocalPosition());
}

TEST_F(Animators, AHumanoidTurnsItsArmAndMovesForwardByRootMotion)
{
    Avatar& avatar = Humanoid();
    AnimationClip& walk = WalkClip("Walk");
    Kesto::GameObject& go = AnimatedObject("Human", avatar, &Controller("Human", { &walk }));
    Animator& animator = AnimatorOf(go);
    ASSERT_TRUE(animator.IsPrepared());
    ASSERT_TRUE(animator.IsHuman());
    Transform& arm = Bone(go, "LeftUpperArm");
    // A short first step takes the arm and the object out of their initial state, so the
    // comparison below is between two poses that both come from the clip.
    animator.Update(0.02f);
    const Quaternionf first = arm.GetLocalRotation();
    const Vector3f start = QueryTransform(go)->GetPosition();
    animator.Update(0.2f);
    const Quaternionf second = arm.GetLocalRotation();
    const Vector3f later = QueryTransform(go)->GetPosition();
    // Adds up the changes of x, y and z only; it asks whether the arm turned at all, not by how
    // much or which way.
    EXPECT_GT(std::fabs(first.x - second.x) + std::fabs(first.y - second.y) + std::fabs(first.z - second.z), 0.01f);
    // The clip moves the body one unit in its second, so a step of 0.2 covers a fifth of it. The
    // bound is set well below that and only proves clear movement along z.
    EXPECT_GT(later.z - start.z, 0.1f);
}

TEST_F(Animators, TheManagerAddsOnlyCompleteAnimatorsAndRemovesBySwapping)
{
    AnimatorManager& manager = *GetAnimatorManager();
    // The manager is global and may already hold animators. Every size and index below is
    // therefore taken relative to this count.
    const size_t before = manager.GetAnimators().size();
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    AnimatorController& controller = Controller("Swap", { &bend });
    // Without a controller it stays out; setting one adds it and binds it.
    Kesto::GameObject& lonely = AnimatedObject("Lonely", avatar, nullptr);
    // An avatar alone is not enough to be listed or prepared.
    EXPECT_FALSE(AnimatorOf(lonely).IsInManagerList());
    EXPECT_FALSE(AnimatorOf(lonely).IsPrepared());
    AnimatorOf(lonely).SetRuntimeAnimatorController(&controller);
    EXPECT_TRUE(AnimatorOf(lonely).IsInManagerList());
    EXPECT_NE(nullptr, AnimatorOf(lonely).GetBoundControllerMemory());
    // Assigning an object that is no controller changes nothing.
    AnimatorOf(lonely).SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(&controller, AnimatorOf(lonely).GetRuntimeAnimatorController());

    std::vector<Animator*> animators = { &AnimatorOf(lonely) };
    for (const char* name : { "B", "C", "D" })
        animators.push_back(&AnimatorOf(AnimatedObject(name, avatar, &controller)));
    // Removing the second moves the last into its place; then the last, then a lone one.
    struct Removal { size_t which; std::vector<size_t> left; };
    // With the list 0, 1, 2, 3, removing 1 puts 3 in its place and leaves 0, 3, 2. Removing 2, now
    // the last, moves nothing; removing 0 brings 3 to the front; removing 3 empties the test's
    // share.
    const Removal removals[] = { { 1, { 0, 3, 2 } }, { 2, { 0, 3 } }, { 0, { 3 } }, { 3, {} } };
    for (const Removal& removal : removals)
    {
        animators[removal.which]->SetEnabled(false);
        EXPECT_FALSE(animators[removal.which]->IsInManagerList());
        EXPECT_EQ(-1, animators[removal.which]->GetNormalListIndex());
        // Must stop the test on failure, because the loop below indexes the manager's list up to
        // this size.
        ASSERT_EQ(before + removal.left.size(), manager.GetAnimators().size());
        for (size_t i = 0; i < removal.left.size(); ++i)
        {
            Animator* listed = manager.GetAnimators()[before + i];
            EXPECT_EQ(animators[removal.left[i]], listed);
            // An animator stores its own position, so the one moved by a swap must have its index
            // updated as well. A stale index would take the wrong entry out at the next removal.
            EXPECT_EQ(int(before + i), listed->GetNormalListIndex());
        }
    }
    // Assigning null to the avatar takes it out of its list.
    animators[0]->SetEnabled(true);
    EXPECT_TRUE(animators[0]->IsInManagerList());
    animators[0]->SetAvatar(nullptr);
    EXPECT_FALSE(animators[0]->IsInManagerList());
    EXPECT_EQ(nullptr, animators[0]->GetAvatarMemory());
}

TEST_F(Animators, ParameterAccessAnswersInTheOrderOfItsChecks)
{
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    // A clip curve driving "Speed" makes it curve-controlled.
    {
        tarvel::memory::ChainedAllocator built;
        // One curve with two frames a second apart. The steps that follow take it away from its
        // muscle slot and tie it to the parameter.
        tarvel::ClipMuscleConstant* driven = tarvel::MakeDenseMuscleClip(built, { 0 }, 2, 1.0f, { 0.25f, 0.75f });
        // With every slot set to -1 no muscle or root value refers to the curve any more, which
        // leaves it free to be listed as an additional one.
        for (int32_t& index : driven->m_IndexArray)
            index = -1;
        // The binding's id becomes the hash of the parameter's name; that equality is what links
        // the curve to "Speed".
        const_cast<tarvel::ValueConstant&>(driven->m_Clip->m_Binding->m_ValueArray[0]).m_ID = tarvel::ComputeNameId("Speed");
        int32_t* additional = tarvel::memory::ConstructArray<int32_t>(built, 1);
        additional[0] = 0;
        driven->m_AdditionalCurveIndexArray.Set(additional);
        driven->m_AdditionalCurveIndexCount = 1;
        MuscleClip("Driven", 2, driven);
    }
    AnimationClip* driven = nullptr;
    // The clip was made in the block above and its reference was not kept, so it is found again by
    // name among the recorded ids. The dynamic_cast passes over the avatars and other objects in
    // that list.
    for (int32_t id : m_Made)
        if (AnimationClip* clip = dynamic_cast<AnimationClip*>(Object::FindByInstanceID(id)); clip != nullptr && strcmp(clip->GetName(), "Driven") == 0)
            driven = clip;
    ASSERT_NE(nullptr, driven);
    Kesto::GameObject& unbound = AnimatedObject("Unbound", avatar, nullptr);
    // Two layers, so that both clips have a slot: the bend plays in layer 0 and the clip with the
    // curve in layer 1.
    Kesto::GameObject& go = AnimatedObject("Parameters", avatar, &Controller("Parameters", { &bend, driven }, 2));
    Animator& animator = AnimatorOf(go);
    const int speed = int(tarvel::ComputeNameId("Speed")), count = int(tarvel::ComputeNameId("Count"));
    const int flag = int(tarvel::ComputeNameId("Flag")), aim = int(tarvel::ComputeNameId("Aim"));

    float f = 7;
    int i = 7;
    bool b = true;
    // The id is a valid one, yet the answer is that the animator is not initialized: that check
    // comes before the lookup of the parameter. The failed call also sets f from 7 to 0.
    EXPECT_EQ(kParameterAccessNotInitialized, AnimatorOf(unbound).GetFloat(speed, f));
    EXPECT_EQ(0.0f, f);
    EXPECT_EQ(kParameterAccessDoesNotExist, animator.GetFloat(12345, f));
    // "Count" exists but is an int, so the type is checked only after the id has been found.
    EXPECT_EQ(kParameterAccessTypeMismatch, animator.GetFloat(count, f));
    // Only writing is refused for a parameter driven by a curve. The read that follows succeeds
    // and gives the default 0.5, since the refused value was not stored and no update has run the
    // curve yet.
    EXPECT_EQ(kParameterAccessControlledByCurve, animator.SetFloat(speed, 1.0f));
    EXPECT_EQ(kParameterAccessOK, animator.GetFloat(speed, f));
    EXPECT_EQ(0.5f, f);
    EXPECT_EQ(kParameterAccessOK, animator.GetInteger(count, i));
    EXPECT_EQ(2, i);
    EXPECT_EQ(kParameterAccessOK, animator.SetInteger(count, 9));
    EXPECT_EQ(kParameterAccessOK, animator.GetInteger(count, i));
    EXPECT_EQ(9, i);
    EXPECT_EQ(kParameterAccessOK, animator.SetBool(flag, false));
    EXPECT_EQ(kParameterAccessOK, animator.GetBool(flag, b));
    EXPECT_FALSE(b);
    EXPECT_EQ(kParameterAccessTypeMismatch, animator.GetBool(speed, b));
    // A vector getter that fails leaves its output alone.
    float v[4] = { 1, 2, 3, 4 };
    EXPECT_EQ(kParameterAccessDoesNotExist, animator.GetVector(54321, v));
    EXPECT_EQ(3.0f, v[2]);
    const float stored[4] = { 0.5f, 0, 0, 0.5f };
    EXPECT_EQ(kParameterAccessOK, animator.SetVector(aim, stored));
    EXPECT_EQ(kParameterAccessOK, animator.GetVector(aim, v));
    EXPECT_EQ(0.5f, v[3]);
    // The values live in the memory block's controller memory.
    EXPECT_EQ(9, animator.GetBoundControllerMemory()->m_Values->m_IntValues[0]);
}

TEST_F(Animators, BindingReportsItsFailuresWithTheirTexts)
{
    Avatar& chain = Chain();
    {
        // A node without a transform is logged and skipped; the animator still binds.
        Kesto::GameObject& go = AnimatedObject("Short", chain, nullptr, false);
        // The bone has to go before the Animator is added, so that the first binding already finds
        // it missing.
        DestroyObjectImmediate(Bone(go, "Tip").GetGameObjectPtr());
        LogCapture log;
        AddComponentsByName(go, "Animator", nullptr);
        AnimatorOf(go).SetAvatar(&chain);
        EXPECT_EQ(1, log.Count("[tarvel]: BindSkeleton: cannot find Transform 'Tip'"));
        // "Root" and "Body" remain; the missing node takes no entry in the list.
        EXPECT_EQ(2u, AnimatorOf(go).GetBoundTransforms().size());
        EXPECT_NE(nullptr, AnimatorOf(go).GetAvatarMemory());
    }
    {
        // A node whose id has no name fails the whole binding.
        tarvel::memory::ChainedAllocator built;
        Avatar::TOSMap tos;
        tarvel::AvatarConstant* constant = tarvel::MakeGenericAvatarConstant(built, 3);
        constant->m_Skeleton->m_ID[0] = ProcessString(tos, "Root");
        // Node 2 gets no id through ProcessString, so tos has no name for it.
        constant->m_Skeleton->m_ID[1] = ProcessString(tos, "Body");
        Avatar& nameless = NewAvatar("Nameless", constant, tos);
        // The hierarchy is built from the complete chain, because AnimatedObject would itself need
        // the missing name. Only the avatar set below is the faulty one.
        Kesto::GameObject& go = AnimatedObject("Nameless", chain, nullptr, false);
        AddComponentsByName(go, "Animator", nullptr);
        LogCapture log;
        AnimatorOf(go).SetAvatar(&nameless);
        EXPECT_EQ(1, log.Count("Binding Skeleton to Avatar failed"));
        // Although the first two nodes could be found, no partial result is kept: the transforms
        // are empty and there is no memory.
        EXPECT_TRUE(AnimatorOf(go).GetBoundTransforms().empty());
        EXPECT_EQ(nullptr, AnimatorOf(go).GetAvatarMemory());
        // An avatar without a constant cannot bind its skeleton.
        Avatar& empty = *static_cast<Avatar*>(Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        m_Made.push_back(empty.GetInstanceID());
        AnimatorOf(go).SetAvatar(&empty);
        EXPECT_FALSE(AnimatorOf(go).BindSkeleton());
        // The capture has been open since before the first avatar was set, so the count covers
        // SetAvatar as well as the direct call. Exactly one of them may log this text.
        EXPECT_EQ(1, log.Count("Avatar binding is not valid"));
    }
    {
        // Clips that do not fit the avatar, and one without a muscle clip.
        Avatar& human = Humanoid();
        AnimationClip& walk = WalkClip("Walk");
        AnimationClip& onHips = BendClip("OnHips", human.GetAvatarConstant()->m_Skeleton->m_ID[1]);
        AnimationClip& legacy = NewClip("Legacy");
        LogCapture log;
        // Two layers give each clip its own slot, so one binding meets both the human clip and the
        // one without a muscle clip.
        Kesto::GameObject& generic = AnimatedObject("GenericOne", chain, &Controller("Mixed", { &walk, &legacy }, 2));
        EXPECT_EQ(1, log.Count("Generic Animator [GenericOne] has a human AnimationClip [Walk] that cannot be applied on non-human Animator"));
        EXPECT_EQ(1, log.Count("Animatorcontroller failed to load AnimationClip Legacy"));
        // Both clips were complained about, but a clip that cannot be used does not keep the
        // animator from being prepared.
        EXPECT_TRUE(AnimatorOf(generic).IsPrepared());
        // The clip is generic and drives node 1 of the human skeleton, a node that belongs to a
        // human bone, which is the condition for this warning.
        AnimatedObject("HumanOne", human, &Controller("OnHumanBones", { &onHips }));
        EXPECT_EQ(1, log.Count("Human Animator [HumanOne], has a generic AnimationClip [OnHips],  with animation on human transforms, "
                               "animation on those transforms will be discarded"));
    }
}

TEST_F(Animators, AShortClipListFillsTheSlotsItReachesAndCountsThem)
{
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    Kesto::GameObject& go = AnimatedObject("Short", avatar, &Controller("ThreeLayers", { &bend }, 3));
    Animator& animator = AnimatorOf(go);
    ASSERT_TRUE(animator.IsPrepared());
    ASSERT_EQ(3u, animator.GetBoundLayerCount());
    // The only clip goes to layer 0, so the counts are 1, 0, 0. The motion entries of the other
    // layers still exist and hold null, so code that walks the layers must test the clip before
    // using it.
    EXPECT_EQ(1u, animator.GetLayerClipCounts()[0]);
    EXPECT_EQ(0u, animator.GetLayerClipCounts()[1]);
    EXPECT_EQ(0u, animator.GetLayerClipCounts()[2]);
    EXPECT_NE(nullptr, animator.GetLayerMotionInfo()->m_Motions[0][0].m_Clip);
    EXPECT_EQ(nullptr, animator.GetLayerMotionInfo()->m_Motions[1][0].m_Clip);
    EXPECT_EQ(nullptr, animator.GetLayerClipMemory()->m_ClipMemories[2][0]);
    // The empty layers evaluate as nothing.
    animator.Update(0.25f);
    ExpectRotation(BendAt(0.25f), Bone(go, "Body").GetLocalRotation());
}

TEST_F(Animators, AnAssetChangeUnbindsAndTheNextPassBindsAgain)
{
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    AnimatorController& controller = Controller("Changing", { &bend });
    Kesto::GameObject& go = AnimatedObject("Rebound", avatar, &controller);
    Animator& animator = AnimatorOf(go);
    ASSERT_TRUE(animator.IsPrepared());
    // Kept to show that the memory seen later comes from a new binding. Comparing pointers would
    // not prove it, since a new block may get the old address.
    const uint32_t generation = animator.GetBindingGeneration();
    // The memory is one block holding its controller memory.
    const uint8_t* block = reinterpret_cast<const uint8_t*>(animator.GetAvatarMemory());
    const uint8_t* inside = reinterpret_cast<const uint8_t*>(animator.GetBoundControllerMemory());
    // The controller memory starts no earlier than the end of the AvatarMemory header and before
    // the end of the block, so it shares the block's lifetime.
    EXPECT_GE(inside, block + sizeof(tarvel::AvatarMemory));
    EXPECT_LT(inside, block + animator.GetMemorySize());
    EXPECT_TRUE(animator.GetAvatarMemory()->m_FirstEval);

    // The notification releases the memory at once but leaves the animator in the manager's list.
    // That is why a later pass still reaches it and can bind again.
    avatar.GetDependents().NotifyAll(kOnDidModifyAvatar);
    EXPECT_EQ(nullptr, animator.GetAvatarMemory());
    EXPECT_TRUE(animator.IsInManagerList());
    animator.Update(0.25f);
    EXPECT_NE(nullptr, animator.GetAvatarMemory());
    EXPECT_NE(generation, animator.GetBindingGeneration());
    // The new memory starts playback from 0, so the pose is that of 0.25.
    ExpectRotation(BendAt(0.25f), Bone(go, "Body").GetLocalRotation());
    EXPECT_FALSE(animator.GetAvatarMemory()->m_FirstEval);
    // The same holds for the controller: a change drops the binding, here after an evaluation has
    // already cleared the first-evaluation flag.
    controller.GetDependents().NotifyAll(kOnDidModifyAnimatorController);
    EXPECT_EQ(nullptr, animator.GetBoundControllerMemory());
    // A pass with a delta of 0 binds and writes but keeps the first evaluation pending.
    animator.Update(0.0f);
    EXPECT_NE(nullptr, animator.GetBoundControllerMemory());
    // The flag is set again by the new binding and stays set, because only a pass with time in it
    // counts as the first evaluation.
    EXPECT_TRUE(animator.GetAvatarMemory()->m_FirstEval);
}

TEST_F(Animators, RootPositionAndRotationFollowTheTransformAndTheSetters)
{
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    Kesto::GameObject& unbound = AnimatedObject("Unbound", avatar, nullptr, false);
    AddComponentsByName(unbound, "Animator", nullptr);
    // Without a binding there is no memory to ask, so the getters return neutral values: zero,
    // identity, no layers and not human.
    EXPECT_EQ(Vector3f::zero, AnimatorOf(unbound).GetRootPosition());
    EXPECT_EQ(Quaternionf::identity(), AnimatorOf(unbound).GetRootRotation());
    EXPECT_EQ(0, AnimatorOf(unbound).GetLayerCount());
    EXPECT_EQ(0.0f, AnimatorOf(unbound).GetGravityWeight());
    EXPECT_FALSE(AnimatorOf(unbound).IsHuman());

    Kesto::GameObject& go = AnimatedObject("Rooted", avatar, &Controller("Rooted", { &bend }, 2));
    Animator& animator = AnimatorOf(go);
    ASSERT_TRUE(animator.IsPrepared());
    EXPECT_EQ(2, animator.GetLayerCount());
    // Moving the transform reaches the memory's avatar transform through transform-changed.
    QueryTransform(go)->SetPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(Vector3f(1, 2, 3), animator.GetRootPosition());
    // The stored translation has four components but the transform supplies three, so w must stay
    // 0. The setter is held to the same rule below.
    EXPECT_EQ(0.0f, animator.GetAvatarMemory()->m_AvatarX.t.w);
    animator.SetRootPosition(Vector3f(4, 5, 6));
    EXPECT_EQ(Vector3f(4, 5, 6), animator.GetRootPosition());
    EXPECT_EQ(0.0f, animator.GetAvatarMemory()->m_AvatarX.t.w);
    // Stored as given, read normalised.
    animator.SetRootRotation(Quaternionf(0, 0, 2, 0));
    // The memory keeps the length of 2 and only the getter divides by it, so code that reads
    // m_AvatarX directly cannot count on a unit quaternion.
    EXPECT_EQ(2.0f, animator.GetAvatarMemory()->m_AvatarX.q.z);
    ExpectRotation(Quaternionf(0, 0, 1, 0), animator.GetRootRotation());
}

TEST_F(Animators, TheStoredFormHasNoAlignmentAfterTheTwoFlags)
{
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    Kesto::GameObject& go = AnimatedObject("Stored", avatar, &Controller("Stored", { &bend }));
    Animator& animator = AnimatorOf(go);
    animator.SetCullingMode(kAnimatorCullingBasedOnRenderers);
    TypeTree tree;
    GenerateTypeTree(animator, tree, 0);
    EXPECT_EQ("Animator", std::string(tree.m_Type.c_str()));
    std::vector<std::string> names, types;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str()), types.push_back(child.m_Type.c_str());
    EXPECT_EQ((std::vector<std::string>{ "m_GameObject", "m_Enabled", "m_Avatar", "m_Controller", "m_CullingMode", "m_ApplyRootMotion",
                                         "m_AnimatePhysics" }), names);
    // Stops here if the list is short, because the types are read by position below.
    ASSERT_EQ(7u, types.size());
    EXPECT_EQ("PPtr<Avatar>", types[2]);
    EXPECT_EQ("PPtr<AnimatorController>", types[3]);
    // Game object 8, enabled 1 and its alignment 3, two references 16, the mode 4, two bools 2.
    const dynamic_array<uint8_t> stored = Write(animator);
    // The sum is 8 + 1 + 3 + 16 + 4 + 2 = 34. The mode therefore starts at byte 28 and the flags
    // sit at 32 and 33; padding after them would make the size 36.
    ASSERT_EQ(34u, stored.size());
    EXPECT_EQ(1, stored[28]);
    EXPECT_EQ(1, stored[32]);
    EXPECT_EQ(0, stored[33]);
    Kesto::GameObject& other = MakeGameObject();
    AddComponentsByName(other, "Transform", "Animator", nullptr);
    Animator& back = AnimatorOf(other);
    back.Reset();
    // Reads into a second animator that was reset first, so the values checked below come from the
    // stored bytes and not from the first animator.
    Read(back, stored);
    EXPECT_EQ(&avatar, back.GetAvatar());
    EXPECT_EQ(animator.GetRuntimeAnimatorController(), back.GetRuntimeAnimatorController());
    EXPECT_EQ(kAnimatorCullingBasedOnRenderers, back.GetCullingMode());
    EXPECT_TRUE(back.GetApplyRootMotion());
    EXPECT_FALSE(back.GetAnimatePhysics());
}

TEST_F(Animators, ScriptsHearTheMoveThenEachIKLayerInOrderAndOwnTheRootMotion)
{
    Avatar& human = Humanoid();
    AnimationClip& walk = WalkClip("Walk");
    AnimationClip& walkAgain = WalkClip("WalkAgain");
    // Two layers with their IK pass, and a script that claims both callbacks.
    Kesto::GameObject& go = AnimatedObject("Walker", human, &Controller("TwoIK", { &walk, &walkAgain }, 2));
    AddScript(go, MakeScript("AnimatorMoveAndIK"));
    Animator& animator = AnimatorOf(go);
    // Empties the log, so that only the callbacks of the coming update are compared.
    TakeLog();
    const Vector3f start = QueryTransform(go)->GetPosition();
    animator.Update(0.2f);
    EXPECT_EQ("move Walker;ik Walker 0;ik Walker 1;", TakeLog());
    // OnAnimatorMove is in charge: the object stays, and the memory follows the transform.
    EXPECT_EQ(start, QueryTransform(go)->GetPosition());
    // The evaluated root motion must not stay in the memory when a script is in charge of it;
    // otherwise the animator's root and the object would drift apart from pass to pass.
    EXPECT_EQ(start, animator.GetRootPosition());

    // Without IK layers the bones are written once and no script hears OnAnimatorIK.
    Kesto::GameObject& plain = AnimatedObject("Plain", human, &Controller("NoIK", { &walk }, 1, false));
    AddScript(plain, MakeScript("AnimatorMoveAndIK"));
    TakeLog();
    AnimatorOf(plain).Update(0.2f);
    EXPECT_EQ("move Plain;", TakeLog());
    // The arm has turned, so leaving out the IK callbacks does not leave out the writing of the
    // pose.
    EXPECT_NE(Quaternionf::identity(), Bone(plain, "LeftUpperArm").GetLocalRotation());
}

TEST_F(Animators, AScriptDestroyingItsAnimatorBetweenGroupsLeavesTheOthersToFinish)
{
    Avatar& human = Humanoid();
    AnimationClip& walk = WalkClip("Walk");
    // The same clip fills both layers; the test only needs two IK layers, so that something is
    // left to call after the first callback.
    AnimatorController& controller = Controller("TwoIK", { &walk, &walk }, 2);
    Kesto::GameObject& doomed = AnimatedObject("Doomed", human, &controller);
    AddScript(doomed, MakeScript("AnimatorIKDestroyer"));
    Kesto::GameObject& survivor = AnimatedObject("Survivor", human, &controller);
    AddScript(survivor, MakeScript("AnimatorMoveAndIK"));
    AnimatorManager& manager = *GetAnimatorManager();
    TakeLog();
    // The two passes are called directly, so both animators go through each of them together and
    // one is destroyed while the other still has callbacks to come.
    manager.UpdateEvaluate(0.2f);
    manager.UpdateWrite(0.2f);
    // "Doomed" is called for layer 0, where its script destroys it, and no call for layer 1 may
    // follow. "Survivor" still gets both of its layers.
    EXPECT_EQ("move Survivor;destroy Doomed 0;ik Survivor 0;ik Survivor 1;", TakeLog());
    EXPECT_NE(Quaternionf::identity(), Bone(survivor, "LeftUpperArm").GetLocalRotation());
    // The destroyed animator must have left the list too. Reading the name of each entry would
    // touch a dead object if one had stayed behind.
    for (Animator* animator : manager.GetAnimators())
        EXPECT_STRNE("Doomed", animator->GetName());
}

TEST_F(Animators, TheJobsGiveTheSamePosesWithoutWorkersAndWithSeveral)
{
    Avatar& avatar = Chain();
    Avatar& human = Humanoid();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    AnimationClip& walk = WalkClip("Walk");
    AnimatorController& generic = Controller("Generic", { &bend });
    AnimatorController& humanoid = Controller("Humanoid", { &walk });
    std::vector<Kesto::GameObject*> objects;
    // Even indices are generic chains and odd ones humanoids, so the jobs of one pass mix both
    // kinds.
    for (int i = 0; i < 8; ++i)
        objects.push_back(&AnimatedObject(i % 2 ? "H" : "G", i % 2 ? human : avatar, i % 2 ? &humanoid : &generic));
    std::vector<Quaternionf> poses[2];
    // Remembers only whether there was a scheduler. The object itself is destroyed in the loop, so
    // the pointer may be compared with null but not used.
    JobScheduler* had = GetJobScheduler();
    for (int workers : { 0, 3 })
    {
        SCOPED_TRACE(workers);
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        // Drops the binding and with it the playback time, so the second run starts from 0 like
        // the first. Without this it would go on from 0.25 and the poses would differ.
        for (Kesto::GameObject* go : objects)
            AnimatorOf(*go).ClearObjects();
        for (float dt : { 0.1f, 0.15f })
        {
            AnimatorManager& manager = *GetAnimatorManager();
            manager.UpdateEvaluate(dt);
            // Between the groups the main thread sees every animator evaluated, none written.
            for (Kesto::GameObject* go : objects)
                EXPECT_NE(nullptr, AnimatorOf(*go).GetAvatarMemory());
            manager.UpdateWrite(dt);
        }
        // Index 0 collects the run without workers and index 1 the run with three, in the same
        // object order, so that equal positions can be compared at the end.
        for (Kesto::GameObject* go : objects)
            poses[workers != 0].push_back(Bone(*go, strcmp(go->GetName(), "G") == 0 ? "Body" : "LeftUpperArm").GetLocalRotation());
        // Steps over the even indices, the generic ones, whose pose is known exactly after 0.1 +
        // 0.15 seconds. The humanoids are only compared between the runs.
        for (size_t i = 0; i < objects.size(); i += 2)
            ExpectRotation(BendAt(0.25f), poses[workers != 0][i]);
    }
    DestroyJobScheduler();
    if (had != nullptr)
        CreateJobScheduler();
    // Equal sizes are needed before the loop reads both lists with one index.
    ASSERT_EQ(poses[0].size(), poses[1].size());
    for (size_t i = 0; i < poses[0].size(); ++i)
        ExpectRotation(poses[0][i], poses[1][i], 1e-6f);
}

namespace
{
    // Adds an animator inside another's hierarchy, so that two of them write the same transform.
    // This is the case in which the order of the write jobs becomes visible.
    class NestedAnimators : public AnimatorFixture
    {
    protected:
        // Two nodes, "Body" (the animator's own) and "Tip".
        Avatar& Stub()
        {
            tarvel::memory::ChainedAllocator built;
            Avatar::TOSMap tos;
            tarvel::AvatarConstant* constant = tarvel::MakeGenericAvatarConstant(built, 2);
            // Node 0 stands for the object that holds the animator, here the chain's Body. Only
            // node 1 has to be found below it.
            constant->m_Skeleton->m_ID[0] = ProcessString(tos, "Body");
            constant->m_Skeleton->m_ID[1] = ProcessString(tos, "Tip");
            return NewAvatar("Stub", constant, tos);
        }

        // An animator on the Body of an animated chain: it binds the chain's Tip, which the
        // chain's own animator binds too, and turns it twice as fast.
        Animator& NestInside(Kesto::GameObject& outer)
        {
            Avatar& stub = Stub();
            // Node 1 of the stub is "Tip". The outer avatar has a node of that name as well, and
            // both resolve to one transform.
            AnimationClip& bend = BendClip("InnerBend", stub.GetAvatarConstant()->m_Skeleton->m_ID[1]);
            Kesto::GameObject& body = *Bone(outer, "Body").GetGameObjectPtr();
            AddComponentsByName(body, "Animator", nullptr);
            Animator& inner = AnimatorOf(body);
            inner.SetCullingMode(kAnimatorCullingAlwaysAnimate);
            inner.SetAvatar(&stub);
            inner.SetRuntimeAnimatorController(&Controller("Inner", { &bend }));
            // At twice the speed the inner pose differs from the outer one at the same time, so
            // the Tip shows which animator wrote last.
            inner.SetSpeed(2.0f);
            return inner;
        }

        // Parents come before their children and the given transform comes first. The tests depend
        // on this: entry 0 is the object itself and the entries from 1 on are what lies below it.
        static void CollectTransforms(Transform& transform, std::vector<Transform*>& into)
        {
            into.push_back(&transform);
            for (int c = 0; c < transform.GetChildrenCount(); ++c)
                if (Transform* child = transform.GetChild(c))
                    CollectTransforms(*child, into);
        }

        // The local values of the transforms, as bytes.
        // Turns Body and Tip alike, as BendClip turns its one node.
        AnimationClip& BendBothClip(Avatar& chain)
        {
            const tarvel::Skeleton& skeleton = *chain.GetAvatarConstant()->m_Skeleton;
            const uint32_t body = skeleton.m_ID[1], tip = skeleton.m_ID[2];
            const float s = std::sin(0.5235988f), c = std::cos(0.5235988f);
            tarvel::memory::ChainedAllocator built;
            // Each frame has eight values, four for Body and then four for Tip. Both get the same
            // quaternion, so one expected rotation serves for either bone.
            tarvel::ClipMuscleConstant* bend = tarvel::MakeDenseTransformClip(built,
                { { body, 95 }, { body, 96 }, { body, 97 }, { body, 98 }, { tip, 95 }, { tip, 96 }, { tip, 97 }, { tip, 98 } }, 3, 2.0f,
                { 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, s, c, 0, 0, s, c, 0, 0, 0, 1, 0, 0, 0, 1 });
            bend->m_LoopBlend = true;
            return MuscleClip("BendBoth", 2, bend);
        }

        static std::vector<unsigned char> Snapshot(const std::vector<Transform*>& transforms)
        {
            std::vector<unsigned char> bytes;
            for (Transform* t : transforms)
                for (const void* value : { static_cast<const void*>(&t->GetLocalPosition()), static_cast<const void*>(&t->GetLocalRotation()),
                         static_cast<const void*>(&t->GetLocalScale()) })
                {
                    // The address tells which of the three values is being copied: a rotation has
                    // four components, a position or scale three. This needs getters that return
                    // references to the stored values.
                    const size_t size = value == &t->GetLocalRotation() ? sizeof(Quaternionf) : sizeof(Vector3f);
                    bytes.insert(bytes.end(), static_cast<const unsigned char*>(value), static_cast<const unsigned char*>(value) + size);
                }
            return bytes;
        }
    };
}

TEST_F(NestedAnimators, TheWrittenTransformsAreBitIdenticalWithoutWorkersAndWithSeveral)
{
    Avatar& chain = Chain();
    Avatar& human = Humanoid();
    AnimationClip& bendBody = BendClip("Bend", chain.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    AnimationClip& bendTip = BendClip("BendTip", chain.GetAvatarConstant()->m_Skeleton->m_ID[2]);
    AnimationClip& walk = WalkClip("Walk");
    AnimatorController& body = Controller("Body", { &bendBody });
    AnimatorController& tip = Controller("Tip", { &bendTip });
    AnimatorController& humanoid = Controller("Humanoid", { &walk, &walk }, 2);
    std::vector<Kesto::GameObject*> objects;
    std::vector<Animator*> animators;
    for (int i = 0; i < 24; ++i)
    {
        // Kinds 0 and 1 are chains that turn Body or Tip, kind 2 is a humanoid. A nested animator
        // goes to the Tip chains with an odd index, which are i = 1, 7, 13 and 19.
        const int kind = i % 3;
        objects.push_back(&AnimatedObject(kind == 2 ? "H" : "G", kind == 2 ? human : chain, kind == 0 ? &body : kind == 1 ? &tip : &humanoid));
        animators.push_back(&AnimatorOf(*objects.back()));
        // The speeds run from 0.5 to 2.8, so the animators are at different clip times and a
        // result written to the wrong object would show.
        animators.back()->SetSpeed(0.5f + 0.1f * float(i));
        // Every third chain holds an animator of its own on its Body, writing the same Tip.
        if (kind == 1 && i % 2 == 1)
            animators.push_back(&NestInside(*objects.back()));
    }
    // Gathered once and used for both runs, so the two snapshots list the same transforms in the
    // same order.
    std::vector<Transform*> transforms;
    for (Kesto::GameObject* go : objects)
        CollectTransforms(*QueryTransform(*go), transforms);

    // Both runs start from the same pose (root motion moves the humanoids).
    struct TRS
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
    };
    std::vector<TRS> start;
    for (Transform* t : transforms)
        start.push_back({ t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale() });

    std::vector<unsigned char> written[2];
    JobScheduler* had = GetJobScheduler();
    for (int workers : { 0, 3 })
    {
        SCOPED_TRACE(workers);
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        // Clearing the animators does not put the bones or the moved objects back, so the
        // transforms are restored by hand before each run.
        for (size_t t = 0; t < transforms.size(); ++t)
            transforms[t]->SetLocalTRS(start[t].position, start[t].rotation, start[t].scale);
        for (Animator* animator : animators)
            animator->ClearObjects();
        // The steps add up to 0.3. The nested animators at speed 2 are then at 0.6 on the way
        // back, whatever the speed of the chain around them.
        for (float dt : { 0.1f, 0.15f, 0.05f })
        {
            GetAnimatorManager()->UpdateEvaluate(dt);
            GetAnimatorManager()->UpdateWrite(dt);
        }
        written[workers != 0] = Snapshot(transforms);
        // The nested animator comes later in the list: its turn of the shared Tip is the one kept.
        for (size_t i = 0; i < objects.size(); ++i)
            if (i % 3 == 1 && i % 2 == 1)
                ExpectRotation(BendAt(2.0f * 0.3f), Bone(*objects[i], "Tip").GetLocalRotation());
    }
    DestroyJobScheduler();
    if (had != nullptr)
        CreateJobScheduler();
    ASSERT_EQ(written[0].size(), written[1].size());
    // Compares bytes and allows no tolerance, so even a change in the order of float operations
    // between the two runs would fail.
    EXPECT_TRUE(written[0] == written[1]);
}

TEST_F(NestedAnimators, AnimatorsBindingACommonTransformFormOneWriteGroupInListOrder)
{
    Avatar& chain = Chain();
    AnimationClip& bend = BendClip("BendTip", chain.GetAvatarConstant()->m_Skeleton->m_ID[2]);
    AnimatorController& controller = Controller("Tip", { &bend });
    Kesto::GameObject& a = AnimatedObject("A", chain, &controller);
    Kesto::GameObject& x = AnimatedObject("X", chain, &controller);
    Kesto::GameObject& b = AnimatedObject("B", chain, &controller);
    // Each call hangs the inner animator on the Body of its chain, so insideA shares a transform
    // with A and insideB with B, but not with each other.
    Animator& insideA = NestInside(a);
    Animator& insideB = NestInside(b);
    for (Animator* animator : { &AnimatorOf(a), &AnimatorOf(x), &AnimatorOf(b), &insideA, &insideB })
        ASSERT_TRUE(animator->IsPrepared());

    struct Case
    {
        const char* what;
        std::vector<Animator*> list;
        bool overlapping;
        // members holds positions in list, group after group. starts holds where each group
        // begins, with the total count as its last entry, so n groups give n + 1 values.
        std::vector<uint32_t> members, starts;
    };
    // In the fourth case, starts 0, 2, 3, 5 cut members into 0 and 4, then 1, then 2 and 3: A with
    // insideA, X alone, B with insideB. Groups follow their first member's place in the list, and
    // members keep list order. The third case shows that list order decides and not depth, as the
    // inner animator comes first.
    const Case cases[] = {
        { "disjoint", { &AnimatorOf(a), &AnimatorOf(x), &AnimatorOf(b) }, false, {}, {} },
        { "one alone", { &insideA }, false, {}, {} },
        { "nested, inner first", { &insideA, &AnimatorOf(x), &AnimatorOf(a) }, true, { 0, 2, 1 }, { 0, 2, 3 } },
        { "two nested pairs among others", { &AnimatorOf(a), &AnimatorOf(x), &AnimatorOf(b), &insideB, &insideA }, true,
          { 0, 4, 1, 2, 3 }, { 0, 2, 3, 5 } },
        { "the two inner ones only", { &insideA, &insideB }, false, {}, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dynamic_array<uint32_t> members(kMemTempAlloc), starts(kMemTempAlloc);
        // Without an overlap the function returns false and leaves both lists empty, so a caller
        // has to treat false as every animator standing alone.
        EXPECT_EQ(c.overlapping, SplitByWrittenTransforms(c.list.data(), c.list.size(), members, starts));
        EXPECT_EQ(c.members, std::vector<uint32_t>(members.begin(), members.end()));
        EXPECT_EQ(c.starts, std::vector<uint32_t>(starts.begin(), starts.end()));
    }
}

TEST_F(NestedAnimators, ABoundTransformDestroyedBetweenPassesIsSkippedAndTheRestStillWritten)
{
    Avatar& chain = Chain();
    AnimatorController& controller = Controller("Both", { &BendBothClip(chain) });
    JobScheduler* had = GetJobScheduler();
    for (int workers : { 0, 3 })
    {
        SCOPED_TRACE(workers);
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        // New objects for each run, because the run destroys one of their bones. Those of the
        // first run stay and are updated along with the new ones.
        std::vector<Kesto::GameObject*> objects;
        for (int i = 0; i < 6; ++i)
            objects.push_back(&AnimatedObject("G", chain, &controller));
        // A first full pass binds the transforms, so the bone destroyed next is one that the
        // animator already refers to.
        GetAnimatorManager()->UpdateEvaluate(0.1f);
        GetAnimatorManager()->UpdateWrite(0.1f);
        // Taken while the chain is whole, and used after the second pass to show that the rest of
        // the damaged chain is still written.
        Transform& body = Bone(*objects[2], "Body");
        DestroyObjectImmediate(Bone(*objects[2], "Tip").GetGameObjectPtr());
        // New transforms made where the destroyed one was are not the animator's to write.
        std::vector<Kesto::GameObject*> strangers;
        for (int i = 0; i < 4; ++i)
        {
            strangers.push_back(&MakeGameObject());
            AddComponentsByName(*strangers.back(), "Transform", nullptr);
        }
        GetAnimatorManager()->UpdateEvaluate(0.2f);
        GetAnimatorManager()->UpdateWrite(0.2f);
        // Playback goes on over the loss: 0.1 from the first pass and 0.2 from the second.
        ExpectRotation(BendAt(0.3f), body.GetLocalRotation());
        for (Kesto::GameObject* go : objects)
            if (go != objects[2])
                ExpectRotation(BendAt(0.3f), Bone(*go, "Tip").GetLocalRotation());
        // An identity rotation proves that nothing was written through an old reference to a
        // reused place.
        for (Kesto::GameObject* stranger : strangers)
            EXPECT_EQ(Quaternionf::identity(), QueryTransform(*stranger)->GetLocalRotation());
    }
    DestroyJobScheduler();
    if (had != nullptr)
        CreateJobScheduler();
}

// The write jobs mark their animator's children changed themselves when nothing below listens and
// no other animator of the pass sits above or below; otherwise the main thread walks (and sends
// the messages). Either way every child ends the write pass changed, its cache dropped.
TEST_F(NestedAnimators, EveryChildEndsTheWritePassChangedWhoeverWalksIt)
{
    Avatar& chain = Chain();
    AnimatorController& controller = Controller("Both", { &BendBothClip(chain) });
    struct Case
    {
        const char* what;
        // True when the write job itself is expected to mark the children; false when the main
        // thread has to.
        bool inJob;
    };
    // "outer" fails the condition through the animator nested in it, "listened below" through the
    // renderer on its Tip. Plain chains stand on both sides of them, so one animator's exception
    // must not spread to its neighbours.
    const Case cases[] = { { "plain", true }, { "plain", true }, { "outer", false }, { "listened below", false }, { "plain", true } };
    std::vector<Kesto::GameObject*> objects;
    std::vector<Animator*> animators;
    Animator* inner = nullptr;
    for (const Case& c : cases)
    {
        objects.push_back(&AnimatedObject("G", chain, &controller));
        animators.push_back(&AnimatorOf(*objects.back()));
        if (strcmp(c.what, "outer") == 0)
            inner = &NestInside(*objects.back());
        if (strcmp(c.what, "listened below") == 0)
            AddComponentsByName(*Bone(*objects.back(), "Tip").GetGameObjectPtr(), "MeshFilter", "MeshRenderer", nullptr);
    }
    ASSERT_NE(nullptr, inner);
    // Position 3 is the "listened below" case. Without a listener on that Tip the case would test
    // nothing.
    ASSERT_TRUE(Bone(*objects[3], "Tip").HasListeners());
    JobScheduler* had = GetJobScheduler();
    for (int workers : { 0, 3 })
    {
        SCOPED_TRACE(workers);
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        for (float dt : { 0.1f, 0.15f })
        {
            GetAnimatorManager()->UpdateEvaluate(dt);
            // Root motion marked the hierarchies: start the write pass from clean flags and caches.
            std::vector<Transform*> transforms;
            for (Kesto::GameObject* go : objects)
                CollectTransforms(*QueryTransform(*go), transforms);
            for (Transform* t : transforms)
            {
                // Asking for the matrix fills the cache, which the write pass is then expected to
                // drop. Both settings must be in place between the two passes, or changes left by
                // root motion would hide a child that the write pass missed.
                t->GetLocalToWorldMatrix();
                t->SetHasChanged(false);
                ASSERT_TRUE(t->IsCacheValid());
            }
            GetAnimatorManager()->UpdateWrite(dt);
            for (size_t i = 0; i < objects.size(); ++i)
            {
                SCOPED_TRACE(cases[i].what);
                // Shows which side did the walk; the loop below then asks for the same result from
                // either.
                EXPECT_EQ(cases[i].inJob, animators[i]->WereChildrenNotifiedInJob());
                std::vector<Transform*> below;
                CollectTransforms(*QueryTransform(*objects[i]), below);
                // Starts at 1 to leave out the object's own transform, which the last check
                // expects to be unchanged.
                for (size_t t = 1; t < below.size(); ++t)
                {
                    EXPECT_TRUE(below[t]->GetHasChanged()) << below[t]->GetGameObjectPtr()->GetName();
                    EXPECT_FALSE(below[t]->IsCacheValid()) << below[t]->GetGameObjectPtr()->GetName();
                }
                // The animator's own transform is not one of its children.
                EXPECT_FALSE(below[0]->GetHasChanged());
            }
            // The inner animator has another one above it, so its children are left to the main
            // thread as well.
            EXPECT_FALSE(inner->WereChildrenNotifiedInJob());
        }
    }
    DestroyJobScheduler();
    if (had != nullptr)
        CreateJobScheduler();
}

TEST_F(Animators, TheHooksRunTheManagersListsAndIgnoreADeltaOfZero)
{
    const PlayerHooks& hooks = GetPlayerHooks();
    // The hooks are function pointers that are called below, so a missing one has to end the test
    // here.
    ASSERT_NE(nullptr, hooks.animatorUpdateEvaluate);
    ASSERT_NE(nullptr, hooks.animatorUpdateWrite);
    ASSERT_NE(nullptr, hooks.animatorFixedUpdateEvaluate);
    ASSERT_NE(nullptr, hooks.animatorFixedUpdateWrite);
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    Kesto::GameObject& go = AnimatedObject("Hooked", avatar, &Controller("Hooked", { &bend }));
    // With a delta of 0 the hooks do nothing at all, unlike a direct Update(0), which still
    // writes: the bone keeps its rest pose and the first evaluation stays pending.
    hooks.animatorUpdateEvaluate(0.0f);
    hooks.animatorUpdateWrite(0.0f);
    EXPECT_EQ(Quaternionf::identity(), Bone(go, "Body").GetLocalRotation());
    EXPECT_TRUE(AnimatorOf(go).GetAvatarMemory()->m_FirstEval);
    // The fixed-step hooks run only the animate-physics list.
    hooks.animatorFixedUpdateEvaluate(0.25f);
    hooks.animatorFixedUpdateWrite(0.25f);
    EXPECT_EQ(Quaternionf::identity(), Bone(go, "Body").GetLocalRotation());
    hooks.animatorUpdateEvaluate(0.25f);
    hooks.animatorUpdateWrite(0.25f);
    // The pose is that of 0.25 and not 0.5, so the fixed step before it did not advance this
    // animator's time either.
    ExpectRotation(BendAt(0.25f), Bone(go, "Body").GetLocalRotation());
    EXPECT_FALSE(AnimatorOf(go).GetAvatarMemory()->m_FirstEval);
}

TEST_F(Animators, CullingByRenderersWritesOnlyWhileOneIsSeenAndCatchesUpWhenSeenAgain)
{
    // The visibility callback evaluates with the time manager's delta, so the test installs a
    // manager of its own and puts this one back at the end.
    Object* previousTime = GetManagerByIndex(kTimeManager);
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    time->SetCaptureFramerate(50);
    time->Update();
    time->Update();
    // With a delta of 0 the extra evaluation checked further down could not be told from none.
    ASSERT_NE(0.0f, time->GetDeltaTime());
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    Kesto::GameObject& go = AnimatedObject("Culled", avatar, &Controller("Culled", { &bend }));
    Animator& animator = AnimatorOf(go);
    // Mode 1 without a renderer below: evaluated, never written.
    animator.SetCullingMode(kAnimatorCullingBasedOnRenderers);
    EXPECT_FALSE(animator.IsVisible());
    EXPECT_TRUE(animator.GetCullingRenderers().empty());
    // Evaluation moves the clip time on to 0.25 even though nothing is written. The check after
    // the renderer appears depends on that time having been kept.
    animator.Update(0.25f);
    EXPECT_EQ(Quaternionf::identity(), Bone(go, "Body").GetLocalRotation());
    EXPECT_TRUE(animator.GetAvatarMemory()->m_FirstEval);

    // A renderer below is found when culling is set up again.
    Transform& tip = Bone(go, "Tip");
    AddComponentsByName(*tip.GetGameObjectPtr(), "MeshFilter", "MeshRenderer", nullptr);
    Renderer* renderer = static_cast<Renderer*>(tip.GetGameObjectPtr()->QueryComponentDerivedFrom(Renderer::GetClassIDStatic()));
    ASSERT_NE(nullptr, renderer);
    // Adding a renderer to a child does not tell the animator about it; the list stays as it was
    // until SetupCulling searches the hierarchy again.
    EXPECT_TRUE(animator.GetCullingRenderers().empty());
    animator.SetupCulling();
    ASSERT_EQ(1u, animator.GetCullingRenderers().size());
    EXPECT_EQ(renderer, animator.GetCullingRenderers()[0]);
    // One added to the animator's own object sets culling up at once, and comes first.
    AddComponentsByName(go, "MeshFilter", "MeshRenderer", nullptr);
    ASSERT_EQ(2u, animator.GetCullingRenderers().size());
    EXPECT_EQ(go.QueryComponentDerivedFrom(Renderer::GetClassIDStatic()), animator.GetCullingRenderers()[0]);
    EXPECT_FALSE(animator.IsVisible());
    // Becoming visible writes the last evaluated pose at once, with one more evaluation.
    renderer->BecameVisible();
    EXPECT_TRUE(animator.IsVisible());
    // The 0.25 evaluated while hidden is not lost, and one frame's delta is added to it.
    ExpectRotation(BendAt(0.25f + time->GetDeltaTime()), Bone(go, "Body").GetLocalRotation());
    renderer->BecameInvisible();
    EXPECT_FALSE(animator.IsVisible());
    renderer->BecameVisible();
    // Destroying the only visible renderer hides the animator at once.
    DestroyObjectImmediate(renderer);
    EXPECT_FALSE(animator.IsVisible());
    // The destroyed renderer has also left the list. The one on the animator's own object remains
    // but was never made visible, so the animator stays hidden.
    EXPECT_EQ(1u, animator.GetCullingRenderers().size());
    animator.SetCullingMode(kAnimatorCullingAlwaysAnimate);
    // This mode does not depend on the renderers: the remaining one is still unseen.
    EXPECT_TRUE(animator.IsVisible());
    SetManagerByIndex(kTimeManager, previousTime);
    DestroySingleObject(time);
}

TEST_F(Animators, AnAnimatePhysicsAnimatorRunsInTheFixedStepsOnly)
{
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    AnimatorController& controller = Controller("Physics", { &bend });
    Kesto::GameObject& source = AnimatedObject("Source", avatar, &controller);
    // The stored bytes serve as a template that already holds the references to the avatar and the
    // controller, so only the flag and the game object have to be changed.
    dynamic_array<uint8_t> stored = Write(AnimatorOf(source));
    stored[stored.size() - 1] = 1; // m_AnimatePhysics
    // Takes the source out of the manager's lists, so that the passes below do not run it too.
    AnimatorOf(source).SetEnabled(false);

    // Loaded with the flag set, it joins the animate-physics list.
    Kesto::GameObject& go = AnimatedObject("Physical", avatar, nullptr, false);
    AddComponentsByName(go, "Animator", nullptr);
    Animator& animator = AnimatorOf(go);
    EXPECT_FALSE(animator.IsInManagerList());
    dynamic_array<uint8_t> bytes = stored;
    // The stored game object is the source's (its instance id, unmapped): point it at this one.
    const int32_t id = go.GetInstanceID();
    // The reference to the game object comes first in the stored form, and its leading four bytes
    // hold the instance id. Left alone, they would tie the loaded animator to the source's object.
    memcpy(bytes.data(), &id, 4);
    Read(animator, bytes);
    // Reading only fills the fields; joining a manager list is checked after this call, once the
    // flag is known.
    animator.AwakeAfterLoad(0);
    ASSERT_TRUE(animator.GetAnimatePhysics());
    EXPECT_EQ(-1, animator.GetNormalListIndex());
    // An animator is in one list at a time: its index in the normal list is -1 while this one is
    // valid. The check has to stop the test, because the index is used right below.
    ASSERT_NE(-1, animator.GetPhysicsListIndex());
    EXPECT_EQ(&animator, GetAnimatorManager()->GetPhysicsAnimators()[size_t(animator.GetPhysicsListIndex())]);
    const PlayerHooks& hooks = GetPlayerHooks();
    // Both passes of the normal update run and leave the bone at rest.
    hooks.animatorUpdateEvaluate(0.25f);
    hooks.animatorUpdateWrite(0.25f);
    EXPECT_EQ(Quaternionf::identity(), Bone(go, "Body").GetLocalRotation());
    hooks.animatorFixedUpdateEvaluate(0.25f);
    hooks.animatorFixedUpdateWrite(0.25f);
    // Only the fixed step has added time, so the pose is that of 0.25. Had the normal hooks
    // counted, it would be that of 0.5.
    ExpectRotation(BendAt(0.25f), Bone(go, "Body").GetLocalRotation());
    animator.SetEnabled(false);
    // Disabling clears the index in this list just as it does for the normal one.
    EXPECT_EQ(-1, animator.GetPhysicsListIndex());
}
