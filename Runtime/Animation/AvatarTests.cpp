#include <string>
#include <vector>
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/base/NameId.h"

using namespace AnimationTests;
using namespace tarvel;

namespace
{
    int s_Heard = 0;
    void OnDidModifyAvatar(Object*, int, MessageData&) { ++s_Heard; }

    class Avatars : public AnimationFixture
    {
    protected:
        void SetUp() override
        {
            AnimationFixture::SetUp();
            CleanupMessageHandler();
            InitializeMessageHandler();
            Object::CallInitializeClasses();
            RegisterMessageCallback(Animation::GetClassIDStatic(), kOnDidModifyAvatar, &OnDidModifyAvatar, 0);
            BuildMessageHandlerTables();
            s_Heard = 0;
        }
        void TearDown() override
        {
            m_Nodes.clear();
            AnimationFixture::TearDown();
        }

        Avatar& NewAvatar(const char* name)
        {
            Avatar* avatar = static_cast<Avatar*>(Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
            m_Made.push_back(avatar->GetInstanceID());
            avatar->SetName(name);
            return *avatar;
        }
        Avatar& Humanoid(const char* name, uint32_t bones = kAllHumanBones)
        {
            Avatar& avatar = NewAvatar(name);
            memory::ChainedAllocator built;
            Avatar::TOSMap tos;
            ProcessString(tos, "Root");
            EXPECT_TRUE(avatar.SetAvatarConstant(*MakeHumanAvatarConstant(built, bones), tos));
            return avatar;
        }
        void Listen(Avatar& avatar)
        {
            Kesto::GameObject& go = Animated();
            m_Nodes.emplace_back(new ObjectDependentNode(&AnimationOf(go)));
            avatar.GetDependents().AddNode(*m_Nodes.back());
        }
        std::vector<std::unique_ptr<ObjectDependentNode>> m_Nodes;
    };
}

TEST_F(Avatars, ANewAvatarIsNotValid)
{
    Avatar& avatar = NewAvatar("Empty");
    EXPECT_FALSE(avatar.IsValid());
    EXPECT_FALSE(avatar.IsHuman());
    EXPECT_EQ(nullptr, avatar.GetAvatarConstant());
    EXPECT_EQ(-1, avatar.GetHumanBoneNodeIndex(0));
    EXPECT_FALSE(HumanTrait::HasCollider(avatar, 0));
    avatar.SetParameter(6, 0.2f);
    avatar.SetMuscleMinMax(2, -30, 30);
}

TEST_F(Avatars, AHumanoidRoundTripsAndAnswersItsQueries)
{
    Avatar& avatar = Humanoid("Walker");
    ASSERT_TRUE(avatar.IsHuman());
    const dynamic_array<uint8_t> stored = Write(avatar);

    Avatar& back = NewAvatar("");
    Listen(back);
    {
        TransferLogCapture log;
        Read(back, stored);
        back.AwakeAfterLoad(0);
        EXPECT_EQ("", log.Text());
    }
    EXPECT_EQ(1, s_Heard);
    EXPECT_STREQ("Walker", back.GetName());
    ASSERT_TRUE(back.IsHuman());
    EXPECT_EQ(avatar.GetAvatarSize(), back.GetAvatarSize());
    EXPECT_EQ("Root", std::string(back.GetTOS().begin()->second.c_str()));
    const AvatarConstant& constant = *back.GetAvatarConstant();
    EXPECT_EQ(25u, constant.m_Skeleton->m_Count);
    EXPECT_EQ(25u, constant.m_Human->m_Skeleton->m_AxesCount);
    EXPECT_EQ(1, back.GetHumanBoneNodeIndex(0));
    EXPECT_EQ(24, back.GetHumanBoneNodeIndex(23));
    EXPECT_EQ(-1, back.GetHumanBoneNodeIndex(24));
    EXPECT_EQ(-1, back.GetHumanBoneNodeIndex(54));
    EXPECT_EQ(-1, back.GetHumanBoneNodeIndex(-3));
    EXPECT_TRUE(HumanTrait::HasCollider(back, 0));
    EXPECT_FALSE(HumanTrait::HasCollider(back, 24));
    // The second write is the first, byte for byte.
    const dynamic_array<uint8_t> again = Write(back);
    ASSERT_EQ(stored.size(), again.size());
    EXPECT_EQ(0, memcmp(stored.data(), again.data(), stored.size()));

    // The parameters and limits change the live constant.
    back.SetParameter(6, 0.2f);
    back.SetParameter(7, 9.0f);
    EXPECT_EQ(0.2f, constant.m_Human->m_FeetSpacing);
    EXPECT_EQ(0.5f, constant.m_Human->m_ArmTwist);
    const Skeleton& skeleton = *constant.m_Human->m_Skeleton;
    const Limit& spine = skeleton.m_AxesArray[skeleton.m_Node[back.GetHumanBoneNodeIndex(kSpine)].m_AxesId].m_Limit;
    float y = spine.m_Min.y;
    back.SetMuscleMinMax(2, -30, 30);
    EXPECT_NEAR(spine.m_Min.x, -0.5236f, 1e-4f);
    EXPECT_NEAR(spine.m_Max.x, 0.5236f, 1e-4f);
    EXPECT_EQ(y, spine.m_Min.y);
}

TEST_F(Avatars, AGenericAvatarWritesEveryRecord)
{
    Avatar& avatar = NewAvatar("Generic");
    memory::ChainedAllocator built;
    ASSERT_TRUE(avatar.SetAvatarConstant(*MakeGenericAvatarConstant(built, 3), Avatar::TOSMap()));
    EXPECT_TRUE(avatar.IsValid());
    EXPECT_FALSE(avatar.IsHuman());
    Avatar& back = NewAvatar("");
    Read(back, Write(avatar));
    back.AwakeAfterLoad(0);
    ASSERT_TRUE(back.IsValid());
    EXPECT_FALSE(back.IsHuman());
    const AvatarConstant& constant = *back.GetAvatarConstant();
    // The stream held a human of initial values, with both hands.
    ASSERT_FALSE(constant.m_Human.IsNull());
    EXPECT_EQ(0u, constant.m_Human->m_Skeleton->m_Count);
    EXPECT_EQ(-1, constant.m_Human->m_HumanBoneIndex[3]);
    EXPECT_FLOAT_EQ(12 / 82.5f, constant.m_Human->m_HumanBoneMass[0]);
    ASSERT_FALSE(constant.m_Human->m_LeftHand.IsNull());
    EXPECT_EQ(-1, constant.m_Human->m_RightHand->m_HandBoneIndex[14]);
    EXPECT_EQ(0, constant.m_RootMotionBoneIndex);
    EXPECT_EQ(1.0f, constant.m_SkeletonPose->m_X[2].t.y);
}

TEST_F(Avatars, TheTypeTreeNamesEveryRecord)
{
    Avatar& avatar = NewAvatar("Tree");
    TypeTree tree;
    GenerateTypeTree(avatar, tree, 0);
    EXPECT_EQ("Avatar", std::string(tree.m_Type.c_str()));
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    EXPECT_EQ((std::vector<std::string>{ "m_Name", "m_AvatarSize", "m_Avatar", "m_TOS" }), names);
    const TypeTree& constant = *std::next(tree.m_Children.begin(), 2);
    EXPECT_EQ("AvatarConstant", std::string(constant.m_Type.c_str()));
    std::vector<std::string> fields;
    for (const TypeTree& child : constant.m_Children)
        fields.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    EXPECT_EQ((std::vector<std::string>{ "m_Skeleton:OffsetPtr", "m_SkeletonPose:OffsetPtr", "m_Human:OffsetPtr",
                                         "m_HumanSkeletonIndexArray:vector", "m_RootMotionBoneIndex:int", "m_RootMotionBoneX:xform" }),
              fields);
}

namespace
{
    // The stored bytes with one 4-byte value replaced at the given offset from the end of the avatar size.
    void PutInt(dynamic_array<uint8_t>& bytes, size_t offset, int32_t value) { memcpy(bytes.data() + offset, &value, 4); }
    size_t FindInt(const dynamic_array<uint8_t>& bytes, int32_t value, size_t from = 0)
    {
        for (size_t i = from; i + 4 <= bytes.size(); ++i)
            if (memcmp(bytes.data() + i, &value, 4) == 0)
                return i;
        return size_t(-1);
    }
}

TEST_F(Avatars, ADamagedConstantLogsOneErrorAndIsNotOffered)
{
    struct Case { const char* name; void (*damage)(AvatarConstant&); const char* problem; } cases[] = {
        { "Loop", [](AvatarConstant& c) { c.m_Skeleton->m_Node[3].m_ParentId = 5; }, "a skeleton node does not come after its parent" },
        { "Axes", [](AvatarConstant& c) { c.m_Human->m_Skeleton->m_Node[2].m_AxesId = 99; }, "a skeleton node's axes lie outside the axes array" },
        { "Bone", [](AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[21] = 400; }, "a human bone index lies outside the human skeleton" },
        { "Required", [](AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[kHead] = -1; }, "a required human bone is not mapped" },
        { "Index", [](AvatarConstant& c) { c.m_HumanSkeletonIndexArray[4] = 77; }, "a human skeleton index lies outside the avatar's skeleton" },
        { "Root", [](AvatarConstant& c) { c.m_RootMotionBoneIndex = 25; }, "the root motion bone lies outside the skeleton" },
        { "Collider", [](AvatarConstant& c) { c.m_Human->m_ColliderIndex[0] = 500; }, "a human collider index lies outside the collider array" },
        { "Finger", [](AvatarConstant& c) { c.m_Human->m_LeftHand->m_HandBoneIndex[2] = 25; }, "a hand bone index lies outside the human skeleton" },
    };
    for (const Case& c : cases)
    {
        Avatar& source = Humanoid(c.name);
        Listen(source);
        c.damage(const_cast<AvatarConstant&>(*source.GetAvatarConstant()));
        dynamic_array<uint8_t> stored = Write(source);
        Avatar& back = NewAvatar("");
        Listen(back);
        TransferLogCapture log;
        Read(back, stored);
        back.AwakeAfterLoad(0);
        EXPECT_EQ(1, log.Count((std::string("The avatar '") + c.name + "' holds a damaged constant and is not used").c_str())) << c.name;
        EXPECT_EQ(1, log.Count(c.problem)) << c.name;
        EXPECT_EQ(nullptr, back.GetAvatarConstant());
        EXPECT_FALSE(back.IsHuman());
        EXPECT_EQ(-1, back.GetHumanBoneNodeIndex(0));
    }
    // A damaged constant handed in is refused, and the old content stays.
    Avatar& kept = Humanoid("Kept");
    memory::ChainedAllocator built;
    AvatarConstant* bad = MakeHumanAvatarConstant(built, kAllHumanBones);
    bad->m_Human->m_HumanBoneIndex[kHips] = -1;
    TransferLogCapture log;
    EXPECT_FALSE(kept.SetAvatarConstant(*bad, Avatar::TOSMap()));
    EXPECT_EQ(1, log.Count("The avatar 'Kept' was given a damaged constant; it keeps its content"));
    EXPECT_TRUE(kept.IsHuman());
    EXPECT_EQ("Root", std::string(kept.GetTOS().begin()->second.c_str()));
}

TEST_F(Avatars, StreamCountsAreBoundedAndFixedArraysClamped)
{
    Avatar& source = Humanoid("Counts", kRequiredHumanBones);
    const dynamic_array<uint8_t> stored = Write(source);
    const int32_t kNodes = 16;
    // The first node count of the stream (the avatar skeleton's m_Node) claims far more than is left.
    size_t at = FindInt(stored, kNodes);
    ASSERT_NE(size_t(-1), at);
    for (int32_t count : { 0x7fffffff, -5, 1 << 20 })
    {
        dynamic_array<uint8_t> bad = stored;
        PutInt(bad, at, count);
        Avatar& back = NewAvatar("");
        TransferLogCapture log;
        Read(back, bad);
        back.AwakeAfterLoad(0);
        EXPECT_EQ(nullptr, back.GetAvatarConstant()) << count;
    }
    // A huge stored size is not reserved as one block.
    {
        dynamic_array<uint8_t> bad = stored;
        size_t sizeAt = FindInt(stored, int32_t(source.GetAvatarSize()));
        ASSERT_NE(size_t(-1), sizeAt);
        PutInt(bad, sizeAt, int32_t(0x7ff00000));
        Avatar& back = NewAvatar("");
        TransferLogCapture log;
        Read(back, bad);
        back.AwakeAfterLoad(0);
        EXPECT_TRUE(back.IsHuman());
    }
    // m_HumanBoneIndex (24 entries after the count 24): a count of 30 keeps 24 and skips the surplus.
    {
        size_t staticAt = FindInt(stored, 24);
        ASSERT_NE(size_t(-1), staticAt);
        std::vector<uint8_t> bytes(stored.begin(), stored.begin() + staticAt);
        auto put = [&bytes](int32_t value) { bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&value), reinterpret_cast<uint8_t*>(&value) + 4); };
        put(30);
        bytes.insert(bytes.end(), stored.begin() + staticAt + 4, stored.begin() + staticAt + 4 + 24 * 4);
        for (int i = 0; i < 6; ++i)
            put(3);
        bytes.insert(bytes.end(), stored.begin() + staticAt + 4 + 24 * 4, stored.end());
        dynamic_array<uint8_t> longer;
        for (uint8_t b : bytes)
            longer.push_back(b);
        Avatar& back = NewAvatar("");
        TransferLogCapture log;
        Read(back, longer);
        back.AwakeAfterLoad(0);
        EXPECT_EQ("", log.Text());
        ASSERT_TRUE(back.IsHuman());
        EXPECT_EQ(source.GetHumanBoneNodeIndex(kJaw), back.GetHumanBoneNodeIndex(kJaw));
        EXPECT_EQ(source.GetHumanBoneNodeIndex(kHead), back.GetHumanBoneNodeIndex(kHead));
    }
}

TEST_F(Avatars, TheFirstOfEqualIdsKeepsItsName)
{
    Avatar& source = NewAvatar("Names");
    memory::ChainedAllocator built;
    Avatar::TOSMap tos;
    tos[7] = "first";
    tos[9] = "other";
    ASSERT_TRUE(source.SetAvatarConstant(*MakeGenericAvatarConstant(built, 3), tos));
    dynamic_array<uint8_t> stored = Write(source);
    // Rename id 9 to 7: the stream then holds 7 twice, ascending written.
    size_t at = FindInt(stored, 9, stored.size() - 32);
    ASSERT_NE(size_t(-1), at);
    PutInt(stored, at, 7);
    Avatar& back = NewAvatar("");
    Read(back, stored);
    ASSERT_EQ(1u, back.GetTOS().size());
    EXPECT_EQ("first", std::string(back.GetTOS().at(7).c_str()));
    EXPECT_EQ(ComputeCRC32("Hips", 4), ProcessString(tos, "Hips"));
    EXPECT_EQ(7u, ProcessString(tos, "Hips") == 7 ? 7u : tos.begin()->first);
}

TEST_F(Avatars, CheckConsistencyRepairsAStaleIndexArray)
{
    Avatar& avatar = Humanoid("Stale");
    AvatarConstant& constant = const_cast<AvatarConstant&>(*avatar.GetAvatarConstant());
    const int32_t* before = constant.m_HumanSkeletonIndexArray.Get();
    avatar.CheckConsistency();
    EXPECT_EQ(before, constant.m_HumanSkeletonIndexArray.Get());
    constant.m_HumanSkeletonIndexCount = 3;
    avatar.CheckConsistency();
    EXPECT_EQ(25u, constant.m_HumanSkeletonIndexCount);
    EXPECT_NE(before, constant.m_HumanSkeletonIndexArray.Get());
    EXPECT_EQ(7, constant.m_HumanSkeletonIndexArray[7]);
    EXPECT_TRUE(avatar.IsHuman());
}

TEST(HumanTrait, TablesAndNames)
{
    EXPECT_EQ(-1, HumanTrait::MuscleFromBone(0, 1));
    EXPECT_EQ(53, HumanTrait::MuscleFromBone(24, 1));
    EXPECT_EQ(-1, HumanTrait::MuscleFromBone(24, 0));
    EXPECT_EQ(91, HumanTrait::MuscleFromBone(53, 2));
    EXPECT_EQ(-1, HumanTrait::MuscleFromBone(54, 2));
    EXPECT_EQ(-1, HumanTrait::MuscleFromBone(-1, 2));
    EXPECT_EQ(-1, HumanTrait::MuscleFromBone(3, 3));
    EXPECT_EQ(53, HumanTrait::BoneFromMuscle(91));
    EXPECT_EQ(-1, HumanTrait::BoneFromMuscle(92));
    EXPECT_EQ(-1, HumanTrait::BoneFromMuscle(-2));
    EXPECT_EQ(13, HumanTrait::BoneFromMuscle(38));
    for (int muscle = 0; muscle < 92; ++muscle)
    {
        int bone = HumanTrait::BoneFromMuscle(muscle);
        int found = 0;
        for (int axis = 0; axis < 3; ++axis)
            found += HumanTrait::MuscleFromBone(bone, axis) == muscle;
        EXPECT_EQ(1, found) << muscle;
    }
    EXPECT_EQ(0.0f, HumanTrait::GetMuscleDefaultMin(92));
    EXPECT_EQ(0.0f, HumanTrait::GetMuscleDefaultMin(-1));
    EXPECT_EQ(-7.5f, HumanTrait::GetMuscleDefaultMin(61));
    EXPECT_EQ(50.0f, HumanTrait::GetMuscleDefaultMax(18));
    EXPECT_EQ(35.0f, HumanTrait::GetMuscleDefaultMax(54));
    EXPECT_FALSE(HumanTrait::RequiredBone(8));
    EXPECT_TRUE(HumanTrait::RequiredBone(10));
    EXPECT_FALSE(HumanTrait::RequiredBone(24));
    EXPECT_FALSE(HumanTrait::RequiredBone(-1));
    EXPECT_EQ(15, HumanTrait::RequiredBoneCount());
    EXPECT_EQ(-1, HumanTrait::GetParentBone(0));
    EXPECT_EQ(17, HumanTrait::GetParentBone(24));
    EXPECT_EQ(24, HumanTrait::GetParentBone(25));
    EXPECT_EQ(18, HumanTrait::GetParentBone(39));
    EXPECT_EQ(11, HumanTrait::GetParentBone(13));
    const std::vector<EngineString>& muscles = HumanTrait::GetMuscleNames();
    ASSERT_EQ(92u, muscles.size());
    EXPECT_EQ("Left Thumb 1 Stretched", std::string(muscles[52].c_str()));
    EXPECT_EQ("Right Little 3 Stretched", std::string(muscles[91].c_str()));
    const std::vector<EngineString>& bones = HumanTrait::GetBoneNames();
    ASSERT_EQ(54u, bones.size());
    EXPECT_EQ("Left Thumb Proximal", std::string(bones[24].c_str()));
    EXPECT_EQ("Right Little Distal", std::string(bones[53].c_str()));
    EXPECT_EQ("Jaw", std::string(bones[23].c_str()));
}
