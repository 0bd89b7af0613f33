/*
 * Builds avatars from small scene hierarchies and checks the constant they end up with, or the one
 * line of text a failed build gives. A test lays out transforms with the fixture's helpers, which
 * for a humanoid fill the description in step with the scene, and may then alter either side
 * before building. Builds go through BuildAvatar, where the problem comes back in a string, or
 * through the two entry points, where it is read from a LogCapture that has to exist before the
 * call. Results are compared by node index and name hash, so the order in which transforms are
 * collected is part of what is tested. Avatars made along the way are kept by the fixture and
 * destroyed after the test.
 */
#include <cmath>
#include <string>
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/human/ReferenceHuman.h"

using namespace AnimationTests;

namespace
{
    // Skeletons identify their nodes by the CRC32 of the name, so a node is compared with the hash
    // of the expected name and not with text.
    uint32_t Id(const char* name) { return tarvel::ComputeCRC32(name, strlen(name)); }

    // Head gives "B_Head". Transform name and human name thus always differ, and a build that
    // looked a transform up by its human name would find nothing.
    std::string BoneTransformName(int32_t bone) { return std::string("B_") + HumanTrait::GetBoneNames()[size_t(bone)].c_str(); }

    class AvatarBuilding : public AnimationFixture
    {
    protected:
        // Runs after a test that stopped at a failed ASSERT as well, so the tests do no cleanup of
        // their own.
        void TearDown() override
        {
            // The avatars go before the base fixture takes down what it set up.
            for (Avatar* avatar : m_Avatars)
                DestroySingleObject(avatar);
            m_Avatars.clear();
            AnimationFixture::TearDown();
        }

        // Shares its name with the builder's function, which is why the call inside is qualified;
        // unqualified it would call itself. The reference holds until TearDown, even when more
        // avatars are added, since the vector stores pointers.
        Avatar& NewAvatar()
        {
            Avatar* avatar = AvatarBuilder::NewAvatar();
            m_Avatars.push_back(avatar);
            return *avatar;
        }

        // Makes a named transform below parent, or a scene root when parent is null. Rotation and
        // scale are not touched.
        Transform& Node(const char* name, Transform* parent, const Vector3f& local = Vector3f(0, 0, 0))
        {
            Kesto::GameObject& go = MakeGameObject();
            go.SetName(name);
            AddComponentsByName(go, "Transform", nullptr);
            Transform& t = *QueryTransform(go);
            if (parent != nullptr)
                t.SetParent(parent, 0);
            // Written after the parent is set, so local is the final value whatever the change of
            // parent does to the position.
            t.SetLocalPosition(local);
            return t;
        }

        // "Character" (a child of "Top") holding the required human bones in the reference
        // T-pose, each transform named "B_" and its bone; the description maps them all and
        // gives every transform its local position as a skeleton bone.
        Transform& Humanoid(HumanDescription& description, uint32_t bones = tarvel::kHumanRequiredBoneMask)
        {
            Transform& top = Node("Top", nullptr);
            Transform& character = Node("Character", &top);
            // Top goes in first because the first skeleton entry is matched with node 0, and Top
            // is the outermost transform of this hierarchy.
            AddSkeletonBone(description, "Top", Vector3f(0, 0, 0));
            AddSkeletonBone(description, "Character", Vector3f(0, 0, 0));
            // Indexed by human bone; a null entry is a bone that has not been made, either because
            // the mask leaves it out or because its turn has not come.
            Transform* made[tarvel::kHumanBoneCount] = {};
            for (int32_t bone = 0; bone < tarvel::kHumanBoneCount; ++bone)
            {
                // Bit n of the mask selects bone n.
                if (!((bones >> bone) & 1))
                    continue;
                int32_t parent = HumanTrait::GetParentBone(bone);
                // Climbs past bones that were not made to the nearest one that was. With the
                // default mask LeftUpperArm hangs directly from Spine, which is why the tests use
                // the path "B_Hips/B_Spine/B_LeftUpperArm". This relies on a parent having a lower
                // bone number than its children. A bone with no made ancestor ends at -1 and goes
                // below Character.
                while (parent != -1 && made[parent] == nullptr)
                    parent = HumanTrait::GetParentBone(parent);
                const tarvel::float4 p = tarvel::ReferenceBonePosition(bone);
                const tarvel::float4 q = parent != -1 ? tarvel::ReferenceBonePosition(parent) : tarvel::F4(0, 0, 0, 0);
                // Reference positions are global. The nodes get no rotation or scale, so the
                // offset from the parent is a plain difference; for the hips q is zero and the
                // reference position is used as it is.
                const Vector3f local(p.x - q.x, p.y - q.y, p.z - q.z);
                const std::string name = BoneTransformName(bone);
                // The same name goes to the transform, the skeleton bone and the human bone, and
                // the same position to the first two. A test that breaks one of these links gets
                // exactly one kind of problem.
                made[bone] = &Node(name.c_str(), parent != -1 ? made[parent] : &character, local);
                AddSkeletonBone(description, name.c_str(), local);
                AddHumanBone(description, name.c_str(), HumanTrait::GetBoneNames()[size_t(bone)].c_str());
            }
            return character;
        }

        // Rotation and scale stay at identity and one; a test that needs others changes the entry
        // afterwards.
        static void AddSkeletonBone(HumanDescription& description, const char* name, const Vector3f& position)
        {
            SkeletonBone bone;
            bone.m_Name = name;
            bone.m_Position = position;
            description.m_Skeleton.push_back(bone);
        }

        // The limit keeps its defaults: all zero and not flagged as modified. The returned
        // reference points into m_Human, so adding another entry can invalidate it.
        static HumanBone& AddHumanBone(HumanDescription& description, const char* boneName, const char* humanName)
        {
            HumanBone bone;
            bone.m_BoneName = boneName;
            bone.m_HumanName = humanName;
            description.m_Human.push_back(bone);
            return description.m_Human.back();
        }

        // Searches by human name, not transform name, and gives null when there is none. The
        // callers dereference the result directly, so they ask for bones that Humanoid has mapped.
        static HumanBone* Entry(HumanDescription& description, const char* humanName)
        {
            for (HumanBone& bone : description.m_Human)
                if (bone.m_HumanName == humanName)
                    return &bone;
            return nullptr;
        }

        // Returns the problem as text, so a failed comparison with "" prints it. These options
        // collect the transforms that the description names and keep all of those; a node added to
        // the scene therefore needs a skeleton bone too before the build sees it.
        static std::string Human(Avatar& avatar, Kesto::GameObject& go, const HumanDescription& description)
        {
            EngineString error;
            AvatarBuilder::BuildAvatar(error, avatar, go, description, AvatarBuilder::kHuman,
                AvatarBuilder::kKeepAllTransforms | AvatarBuilder::kOnlySkeletonBones);
            return error.c_str();
        }

        // Owning pointers, filled by NewAvatar and destroyed in TearDown.
        std::vector<Avatar*> m_Avatars;
    };

    // Goes from the bone to its node in the human skeleton, and from the node's axes id to the
    // axes. The avatar must be human and the bone mapped: an unmapped bone has node index -1,
    // which is no valid index here. The reference points into the avatar's constant.
    const tarvel::Axes& AxesOfBone(const Avatar& avatar, int32_t bone)
    {
        const tarvel::Skeleton& skeleton = *avatar.GetAvatarConstant()->m_Human->m_Skeleton;
        return skeleton.m_AxesArray[size_t(skeleton.m_Node[size_t(avatar.GetHumanBoneNodeIndex(bone))].m_AxesId)];
    }
}

TEST_F(AvatarBuilding, AGenericAvatarHoldsTheAncestorsThenTheHierarchyDepthFirst)
{
    Transform& outer = Node("Outer", nullptr);
    Transform& character = Node("Character", &outer, Vector3f(0, 1, 0));
    Transform& a = Node("A", &character, Vector3f(1, 0, 0));
    Node("B", &a, Vector3f(0, 2, 0));
    Node("C", &character, Vector3f(0, 0, 3));
    Avatar& avatar = NewAvatar();
    // Opened before the build so that anything the entry point logs is caught.
    LogCapture log;
    AvatarBuilder::BuildGenericAvatar(avatar, *character.GetGameObjectPtr(), EngineString());
    EXPECT_TRUE(log.entries().empty());
    // An ASSERT, since the lines below dereference the constant.
    ASSERT_TRUE(avatar.IsValid());
    EXPECT_FALSE(avatar.IsHuman());
    const tarvel::AvatarConstant& constant = *avatar.GetAvatarConstant();
    const tarvel::Skeleton& skeleton = *constant.m_Skeleton;
    ASSERT_EQ(5u, skeleton.m_Count);
    const char* const names[5] = { "Outer", "Character", "A", "B", "C" };
    // B comes before C although C hangs directly from Character, because A's subtree is finished
    // first. B's parent is therefore node 2 (A) and C's is node 1 (Character). Outer is node 0
    // even though the build was started on Character.
    const int32_t parents[5] = { -1, 0, 1, 2, 1 };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Id(names[i]), skeleton.m_ID[i]) << names[i];
        EXPECT_EQ(parents[i], skeleton.m_Node[i].m_ParentId) << names[i];
        EXPECT_EQ(-1, skeleton.m_Node[i].m_AxesId);
        // The table leads from the hash back to the name, which the skeleton itself does not hold.
        EXPECT_STREQ(names[i], avatar.GetTOS().at(Id(names[i])).c_str());
        // The entry points take no pose from the scene.
        EXPECT_EQ(0.0f, constant.m_SkeletonPose->m_X[i].t.y + constant.m_SkeletonPose->m_X[i].t.x + constant.m_SkeletonPose->m_X[i].t.z);
    }
    // The root motion name passed in was empty, which is no problem for a generic avatar and
    // leaves the index at -1.
    EXPECT_EQ(-1, constant.m_RootMotionBoneIndex);
    EXPECT_TRUE(constant.m_Human.IsNull());

    // With the pose option the scene's local transforms are the default pose.
    Avatar& posed = NewAvatar();
    EngineString error;
    AvatarBuilder::BuildAvatar(error, posed, *character.GetGameObjectPtr(), HumanDescription(), AvatarBuilder::kGeneric,
        AvatarBuilder::kKeepAllTransforms | AvatarBuilder::kPoseFromTransforms);
    EXPECT_EQ("", std::string(error.c_str()));
    ASSERT_TRUE(posed.IsValid());
    // Node 3 is B with local y 2 and node 4 is C with local z 3, the values given to Node above.
    EXPECT_EQ(2.0f, posed.GetAvatarConstant()->m_SkeletonPose->m_X[3].t.y);
    EXPECT_EQ(3.0f, posed.GetAvatarConstant()->m_SkeletonPose->m_X[4].t.z);
}

TEST_F(AvatarBuilding, AGenericRootMotionTransformIsItsNodeWithTheGlobalDefaultPose)
{
    Transform& character = Node("Character", nullptr);
    Transform& a = Node("A", &character);
    Node("B", &a);
    HumanDescription description;
    description.m_RootMotionBoneName = "B";
    // Bone 0 matches node 0 only; later bones match the first node of their name; unknown names
    // are skipped.
    AddSkeletonBone(description, "Character", Vector3f(0, 1, 0));
    // Would shift the root motion position checked below if it were applied to some node.
    AddSkeletonBone(description, "Nothing", Vector3f(9, 9, 9));
    AddSkeletonBone(description, "A", Vector3f(2, 0, 0));
    AddSkeletonBone(description, "B", Vector3f(0, 0, 4));
    // Entry 3 is B: the unknown name takes up entry 1, so description entries and skeleton nodes
    // are numbered differently here.
    description.m_Skeleton[3].m_Scale = Vector3f(2, 2, 2);
    Avatar& avatar = NewAvatar();
    EngineString error;
    AvatarBuilder::BuildAvatar(error, avatar, *character.GetGameObjectPtr(), description, AvatarBuilder::kGeneric,
        AvatarBuilder::kKeepAllTransforms);
    EXPECT_EQ("", std::string(error.c_str()));
    ASSERT_TRUE(avatar.IsValid());
    const tarvel::AvatarConstant& constant = *avatar.GetAvatarConstant();
    // The generic start is the root motion transform: its ancestors, then it.
    ASSERT_EQ(3u, constant.m_Skeleton->m_Count);
    // The nodes are Character, A and B, so B is node 2.
    EXPECT_EQ(2, constant.m_RootMotionBoneIndex);
    // The three local positions add up along the chain: (0, 1, 0) + (2, 0, 0) + (0, 0, 4) = (2, 1,
    // 4). B's scale of 2 appears in its own scale and does not stretch its position.
    EXPECT_FLOAT_EQ(2.0f, constant.m_RootMotionBoneX.t.x);
    EXPECT_FLOAT_EQ(1.0f, constant.m_RootMotionBoneX.t.y);
    EXPECT_FLOAT_EQ(4.0f, constant.m_RootMotionBoneX.t.z);
    EXPECT_FLOAT_EQ(2.0f, constant.m_RootMotionBoneX.s.x);
    // A's entry in the default pose stays local: the 1 that Character contributes to y is in the
    // global root motion transform but not here.
    EXPECT_EQ(0.0f, constant.m_SkeletonPose->m_X[1].t.y);
}

TEST_F(AvatarBuilding, AHumanMapsItsBonesOntoAHumanSkeletonBelowTheHipsParent)
{
    HumanDescription description;
    Transform& character = Humanoid(description);
    description.m_ArmTwist = 0.25f;
    description.m_FeetSpacing = 0.125f;
    Avatar& avatar = NewAvatar();
    LogCapture log;
    AvatarBuilder::BuildHumanAvatar(avatar, *character.GetGameObjectPtr(), description);
    // The message is evaluated when the check fails, so entries()[0] is not reached with an empty
    // log.
    EXPECT_TRUE(log.entries().empty()) << log.entries()[0];
    ASSERT_TRUE(avatar.IsHuman());
    const tarvel::AvatarConstant& constant = *avatar.GetAvatarConstant();
    const tarvel::Skeleton& skeleton = *constant.m_Skeleton;
    const tarvel::Human& human = *constant.m_Human;
    const tarvel::Skeleton& hs = *human.m_Skeleton;
    // Top, Character and the fifteen bones; the human skeleton starts at the hips' parent.
    EXPECT_EQ(17u, skeleton.m_Count);
    // Character and the fifteen bones; Top lies above the hips' parent and is left out. An ASSERT
    // because the nodes are indexed below.
    ASSERT_EQ(16u, hs.m_Count);
    EXPECT_EQ(15u, hs.m_AxesCount);
    EXPECT_EQ(Id("Character"), hs.m_ID[0]);
    EXPECT_EQ(-1, hs.m_Node[0].m_AxesId);
    // This array leads from a human node to its node in the full skeleton. Character is node 0 of
    // the human but node 1 of the skeleton, where Top is node 0.
    EXPECT_EQ(1, constant.m_HumanSkeletonIndexArray[0]);
    for (int32_t bone = 0; bone < tarvel::kHumanBoneCount; ++bone)
    {
        const int32_t node = avatar.GetHumanBoneNodeIndex(bone);
        if (!HumanTrait::RequiredBone(bone))
        {
            // A bone the description does not map reports -1 and does not fail the build, as long
            // as it is not required.
            EXPECT_EQ(-1, node) << bone;
            continue;
        }
        // Node 0 is Character, which carries no bone, so a mapped bone has to be above 0. The
        // ASSERT also keeps a -1 from being used as an index below.
        ASSERT_GT(node, 0) << bone;
        EXPECT_EQ(Id(BoneTransformName(bone).c_str()), hs.m_ID[size_t(node)]) << bone;
        EXPECT_NE(-1, hs.m_Node[size_t(node)].m_AxesId);
        // Following the index array from the human node must reach a node with the same name hash.
        EXPECT_EQ(hs.m_ID[size_t(node)], skeleton.m_ID[size_t(constant.m_HumanSkeletonIndexArray[size_t(node)])]);
    }
    EXPECT_EQ(0, hs.m_Node[size_t(avatar.GetHumanBoneNodeIndex(tarvel::kHips))].m_ParentId);
    // No finger entries: no hands.
    EXPECT_TRUE(human.m_LeftHand.IsNull());
    EXPECT_TRUE(human.m_RightHand.IsNull());
    EXPECT_FALSE(human.m_HasLeftHand);
    EXPECT_FALSE(human.m_HasRightHand);
    EXPECT_EQ(0.25f, human.m_ArmTwist);
    // Left at its default, so a twist value copied into the wrong field would show.
    EXPECT_EQ(0.0f, human.m_ForeArmTwist);
    EXPECT_EQ(0.125f, human.m_FeetSpacing);
    // The human's pose holds the hips where the skeleton bones put them, below an identity root.
    const tarvel::xform& hips = human.m_SkeletonPose->m_X[size_t(avatar.GetHumanBoneNodeIndex(tarvel::kHips))];
    EXPECT_NEAR(1.0f, hips.t.y, 1e-5f);
    EXPECT_TRUE(HumanTrait::HasCollider(avatar, tarvel::kHips));
}

TEST_F(AvatarBuilding, FingerEntriesMakeTheirHandAndLimitsFollowTheDescription)
{
    HumanDescription description;
    Transform& character = Humanoid(description);
    Avatar& probe = NewAvatar();
    // Built before the finger and the limits are added; its axes hold the computed limits that the
    // second avatar is compared with.
    ASSERT_EQ("", Human(probe, *character.GetGameObjectPtr(), description));
    Transform* leftHand = character.FindByPath("B_Hips/B_Spine/B_LeftUpperArm/B_LeftLowerArm/B_LeftHand");
    ASSERT_NE(nullptr, leftHand);
    // The finger needs all three steps: the transform in the scene, a skeleton bone so that it is
    // collected, and a human bone that maps it.
    Node("B_LeftThumbProximal", leftHand, Vector3f(-0.05f, 0, 0.03f));
    AddSkeletonBone(description, "B_LeftThumbProximal", Vector3f(-0.05f, 0, 0.03f));
    AddHumanBone(description, "B_LeftThumbProximal", HumanTrait::GetLeftHandBoneName(0).c_str());

    // Spine: all-zero limits without the flag keep the computed ones; Head: the flag makes them
    // zero; LeftUpperArm: values set them in radians.
    Entry(description, "Head")->m_Limit.m_Modified = true;
    // The reference stays usable because no human bone is added after this point.
    HumanBone& arm = *Entry(description, "LeftUpperArm");
    // m_Modified stays false for the arm; limits that are not all zero take effect without the
    // flag.
    arm.m_Limit.m_Min = Vector3f(-30, -60, -90);
    arm.m_Limit.m_Max = Vector3f(30, 60, 0);

    Avatar& avatar = NewAvatar();
    ASSERT_EQ("", Human(avatar, *character.GetGameObjectPtr(), description));
    ASSERT_TRUE(avatar.IsHuman());
    const tarvel::Human& human = *avatar.GetAvatarConstant()->m_Human;
    EXPECT_TRUE(human.m_HasLeftHand);
    ASSERT_FALSE(human.m_LeftHand.IsNull());
    EXPECT_TRUE(human.m_RightHand.IsNull());
    EXPECT_FALSE(human.m_HasRightHand);
    // The hand's first finger bone and human bone 24 must name the same node, and the check below
    // makes sure they are not both -1.
    EXPECT_EQ(human.m_LeftHand->m_HandBoneIndex[0], avatar.GetHumanBoneNodeIndex(24));
    EXPECT_NE(-1, avatar.GetHumanBoneNodeIndex(24));
    EXPECT_EQ(-1, avatar.GetHumanBoneNodeIndex(25));
    EXPECT_EQ(-1, avatar.GetHumanBoneNodeIndex(39));

    EXPECT_EQ(AxesOfBone(probe, tarvel::kSpine).m_Limit.m_Min.x, AxesOfBone(avatar, tarvel::kSpine).m_Limit.m_Min.x);
    // Without this the comparison with the probe would also pass if both limits were zero.
    EXPECT_NE(0.0f, AxesOfBone(avatar, tarvel::kSpine).m_Limit.m_Min.x);
    EXPECT_EQ(0.0f, AxesOfBone(avatar, tarvel::kHead).m_Limit.m_Min.x);
    EXPECT_EQ(0.0f, AxesOfBone(avatar, tarvel::kHead).m_Limit.m_Max.z);
    const tarvel::Limit& armLimit = AxesOfBone(avatar, tarvel::kLeftUpperArm).m_Limit;
    // -30 degrees is about -0.524 radians, -90 about -1.571 and 60 about 1.047.
    EXPECT_FLOAT_EQ(-30 * 0.017453292f, armLimit.m_Min.x);
    EXPECT_FLOAT_EQ(-90 * 0.017453292f, armLimit.m_Min.z);
    EXPECT_FLOAT_EQ(60 * 0.017453292f, armLimit.m_Max.y);
    // The zero in (30, 60, 0) is taken as a limit along with its neighbours; a single zero
    // component does not fall back to the computed value.
    EXPECT_EQ(0.0f, armLimit.m_Max.z);
}

// A transform above the hips named like the hips passes the hierarchy check (everything is
// below it) and is mapped by name; it stays out of the human, whose root is the real hips' parent.
TEST_F(AvatarBuilding, AMappedNameAboveTheHipsStaysOutOfTheHuman)
{
    HumanDescription description;
    Transform& character = Humanoid(description);
    Transform& outermost = Node("Outermost", nullptr);
    Transform& above = Node("B_Hips", &outermost);
    // The chain is now Outermost, B_Hips, Top, Character and then the real B_Hips, so two
    // transforms share one name and one hash.
    character.GetParent()->SetParent(&above, 0);
    AddSkeletonBone(description, "Outermost", Vector3f(0, 0, 0));
    Avatar& avatar = NewAvatar();
    ASSERT_EQ("", Human(avatar, *character.GetGameObjectPtr(), description));
    ASSERT_TRUE(avatar.IsHuman());
    const tarvel::AvatarConstant& constant = *avatar.GetAvatarConstant();
    // The seventeen nodes of the plain humanoid and the two new ones on top.
    EXPECT_EQ(19u, constant.m_Skeleton->m_Count);
    const tarvel::Skeleton& hs = *constant.m_Human->m_Skeleton;
    EXPECT_EQ(16u, hs.m_Count);
    EXPECT_EQ(Id("Character"), hs.m_ID[0]);
    EXPECT_EQ(1, avatar.GetHumanBoneNodeIndex(tarvel::kHips));
    // Counting down the chain from 0, the upper B_Hips is node 1 and the real one node 4. A lookup
    // that stopped at the first node of that name would give 1.
    EXPECT_EQ(4, constant.m_HumanSkeletonIndexArray[1]);
    EXPECT_EQ(3, constant.m_HumanSkeletonIndexArray[0]);
}

namespace
{
    // Humanoid maps a human name once, so one entry goes. A name that is not there leaves the
    // description unchanged.
    void EraseHuman(HumanDescription& d, const char* humanName)
    {
        for (size_t i = 0; i < d.m_Human.size(); ++i)
            if (d.m_Human[i].m_HumanName == humanName)
                d.m_Human.erase(d.m_Human.begin() + i);
    }

    // The transform stays in the scene but is no longer collected, so a human bone mapped to it is
    // reported as not found.
    void EraseSkeletonBone(HumanDescription& d, const char* name)
    {
        for (size_t i = 0; i < d.m_Skeleton.size(); ++i)
            if (d.m_Skeleton[i].m_Name == name)
                d.m_Skeleton.erase(d.m_Skeleton.begin() + i);
    }
}

// Every problem comes back as one logged line before anything is built; the first one found wins.
TEST_F(AvatarBuilding, EachProblemOfAHumanDescriptionIsLoggedAndLeavesTheAvatarEmpty)
{
    // One way to break a humanoid and the exact line expected for it.
    struct Case
    {
        // Printed with a failed check to tell which row it was.
        const char* what;
        // Changes the description or the hierarchy; the transform to build on.
        Transform* (*change)(HumanDescription&, Transform& character);
        // The whole logged line, including the name of the game object the build was started on.
        const char* line;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. Two rows depend on
    // the order of the checks: with Spine and Head both gone only Spine is named, and in the last
    // row the missing required bone is reported although its transform is filtered out as well.
    static const Case cases[] = {
        { "no Spine (and no Head)",
            [](HumanDescription& d, Transform& c) { EraseHuman(d, "Spine"); EraseHuman(d, "Head"); return &c; },
            "AvatarBuilder 'Character': Required human bone 'Spine' not found" },
        { "one transform for two bones",
            [](HumanDescription& d, Transform& c) { Entry(d, "Head")->m_BoneName = "B_Spine"; return &c; },
            "AvatarBuilder 'Character': Found duplicate transform 'B_Spine' for human bone 'Head' and 'Spine'" },
        { "no hips transform",
            [](HumanDescription& d, Transform& c) { Entry(d, "Hips")->m_BoneName = "Nope"; return &c; },
            "AvatarBuilder 'Character': Transform 'Nope' for human bone 'Hips' not found" },
        { "no head transform",
            [](HumanDescription& d, Transform& c) { Entry(d, "Head")->m_BoneName = "Missing"; return &c; },
            "AvatarBuilder 'Character': Transform 'Missing' for human bone 'Head' not found" },
        { "the head filtered out",
            [](HumanDescription& d, Transform& c) { EraseSkeletonBone(d, "B_Head"); return &c; },
            "AvatarBuilder 'Character': Transform 'B_Head' for human bone 'Head' not found" },
        { "a hand outside its arm",
            [](HumanDescription&, Transform& c) {
                // Names and mappings stay intact and every transform is still collected; what
                // breaks is that the hand no longer lies below its lower arm.
                c.FindByPath("B_Hips/B_Spine/B_LeftUpperArm/B_LeftLowerArm/B_LeftHand")->SetParent(c.FindByPath("B_Hips/B_Spine"), 0);
                return &c;
            },
            "AvatarBuilder 'Character': Transform 'B_LeftLowerArm' is not an ancestor of 'B_LeftHand'" },
        { "hips at the scene root",
            [](HumanDescription&, Transform& c) {
                // Fetched before the move, because the path stops leading to the hips once they
                // are detached. The build then starts on the hips, which is why the expected line
                // names 'B_Hips' as the game object.
                Transform* hips = c.FindByPath("B_Hips");
                hips->SetParent(nullptr, 0);
                return hips;
            },
            "AvatarBuilder 'B_Hips': Hips bone 'B_Hips' must have a parent" },
        { "an arm bone filtered out between the spine and the hand",
            [](HumanDescription& d, Transform& c) { EraseSkeletonBone(d, "B_LeftLowerArm"); EraseHuman(d, "LeftLowerArm"); return &c; },
            "AvatarBuilder 'Character': Required human bone 'LeftLowerArm' not found" },
    };
    for (const Case& c : cases)
    {
        HumanDescription description;
        // Each row gets its own hierarchy, description and avatar, so a change made for one row
        // does not reach the next.
        Transform& character = Humanoid(description);
        Transform* target = c.change(description, character);
        Avatar& avatar = NewAvatar();
        // Opened anew for each row, so the count below covers one build.
        LogCapture log;
        AvatarBuilder::BuildHumanAvatar(avatar, *target->GetGameObjectPtr(), description);
        // Exactly one line: a second problem must not be logged after the first. The ASSERT ends
        // the whole test, so later rows do not run.
        ASSERT_EQ(1u, log.entries().size()) << c.what;
        EXPECT_EQ(c.line, log.entries()[0]) << c.what;
        EXPECT_FALSE(avatar.IsValid()) << c.what;
        // No constant at all, not one that was started and given up.
        EXPECT_EQ(nullptr, avatar.GetAvatarConstant()) << c.what;
    }
}

TEST_F(AvatarBuilding, GenericProblemsAreLoggedAndANameIsNeverAFormat)
{
    Transform& character = Node("Char %s %n", nullptr);
    Transform& a = Node("A", &character);
    Node("B", &a);
    Avatar& avatar = NewAvatar();
    {
        LogCapture log;
        // Both names that go into the message hold format specifiers, which have to come out
        // unchanged.
        AvatarBuilder::BuildGenericAvatar(avatar, *character.GetGameObjectPtr(), EngineString("Hand %d"));
        ASSERT_EQ(1u, log.entries().size());
        EXPECT_EQ("AvatarBuilder 'Char %s %n': Cannot find root motion transform 'Hand %d'", log.entries()[0]);
        EXPECT_FALSE(avatar.IsValid());
    }
    // Only the named transforms are collected: B's parent A is not, so B would be a second root.
    HumanDescription description;
    // With A left out of the names, B is still reached, since the children of a filtered-out
    // transform are visited too.
    AddSkeletonBone(description, "Char %s %n", Vector3f(0, 0, 0));
    AddSkeletonBone(description, "B", Vector3f(0, 0, 0));
    EngineString error;
    AvatarBuilder::BuildAvatar(error, avatar, *character.GetGameObjectPtr(), description, AvatarBuilder::kGeneric,
        AvatarBuilder::kKeepAllTransforms | AvatarBuilder::kOnlySkeletonBones);
    EXPECT_EQ("AvatarBuilder 'Char %s %n': The parent of transform 'B' is not part of the avatar skeleton", std::string(error.c_str()));
    EXPECT_FALSE(avatar.IsValid());
    // Named through the filter, A joins and the avatar builds.
    AddSkeletonBone(description, "A", Vector3f(0, 0, 0));
    // The same avatar and the same string are used again: the failed builds have left the avatar
    // fit for building, and success clears the earlier problem. A's entry comes last in the
    // description, yet the node order follows the hierarchy.
    AvatarBuilder::BuildAvatar(error, avatar, *character.GetGameObjectPtr(), description, AvatarBuilder::kGeneric,
        AvatarBuilder::kKeepAllTransforms | AvatarBuilder::kOnlySkeletonBones);
    EXPECT_EQ("", std::string(error.c_str()));
    ASSERT_TRUE(avatar.IsValid());
    EXPECT_EQ(3u, avatar.GetAvatarConstant()->m_Skeleton->m_Count);
}

// Without the keep-all option the skeleton is cut down: leaves that carry no bone and lead to
// none go, repeatedly, so a chain of unmapped transforms below the head disappears.
TEST_F(AvatarBuilding, PruningDropsUnmappedLeavesUntilNoneIsLeft)
{
    HumanDescription description;
    Transform& character = Humanoid(description);
    // Neither Hat nor Feather is in the description. They are collected all the same because the
    // calls below do not pass kOnlySkeletonBones.
    Transform& hat = Node("Hat", character.FindByPath("B_Hips/B_Spine/B_Head"));
    Node("Feather", &hat);
    AvatarBuilder::NamedTransforms list, humanList;
    EngineString problem;
    ASSERT_TRUE(AvatarBuilder::CollectSkeletonTransforms(problem, *character.GetGameObjectPtr(), list, humanList, description,
        AvatarBuilder::kHuman, 0));
    // Feather is the first to go, which makes Hat a leaf, and then Hat goes. Head carries a bone
    // and ends the chain; Top and Character carry none but lead to the hips and stay. That leaves
    // 2 + 15 = 17.
    EXPECT_EQ(17u, list.size());
    EXPECT_EQ(list.size(), humanList.size());
    // The filled lists are passed in again, so the counts below also show that a call does not
    // append to what the lists held.
    ASSERT_TRUE(AvatarBuilder::CollectSkeletonTransforms(problem, *character.GetGameObjectPtr(), list, humanList, description,
        AvatarBuilder::kHuman, AvatarBuilder::kKeepAllTransforms));
    EXPECT_EQ(19u, list.size());
    // Keeping all transforms applies to the skeleton's list; the human's list is pruned either
    // way.
    EXPECT_EQ(17u, humanList.size());
    auto holds = [](const AvatarBuilder::NamedTransforms& l, const char* name) {
        for (const AvatarBuilder::NamedTransform& entry : l)
            if (entry.name == name)
                return true;
        return false;
    };
    EXPECT_TRUE(holds(list, "Feather") && holds(list, "Hat"));
    // Both names must be absent, hence the negated "or"; the line above needs both present.
    EXPECT_FALSE(holds(humanList, "Feather") || holds(humanList, "Hat"));
}
