/*
 * Keeps an avatar's constant in the object's own allocator and decides whether it may be used. Two
 * paths fill it: loading, after which AwakeAfterLoad checks the result, and SetAvatarConstant,
 * which swaps in a checked copy. Both record the outcome in m_AvatarValid and then notify the
 * dependents. The bone lookup and the setters go through IsValid first, so they neither read nor
 * change a constant that failed its check.
 */
#include "Runtime/Animation/Avatar.h"

#include <cstring>
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace tarvel;

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Avatar(nullptr), m_AvatarSize(0), m_AvatarValid(false), m_Dependents(this, kMemDynamicArray)
{
    m_Allocator.SetBlockSize(4096);
}

Avatar::~Avatar()
{
    // The animators hear of it while the constant still exists.
    m_Dependents.NotifyAll(kOnDidModifyAvatar);
    m_Dependents.Clear();
    m_TOS.clear();
    // The constant lives in m_Allocator, so the pointer is dropped before Reset frees the memory
    // behind it.
    m_Avatar = nullptr;
    m_AvatarValid = false;
    m_Allocator.Reset();
}

void Avatar::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Validity starts at false, so a missing constant, one without a skeleton or one whose check
    // returns a problem text leaves the avatar unusable. The dependents are told in either case.
    m_AvatarValid = false;
    if (m_Avatar != nullptr && m_Avatar->HasSkeleton())
    {
        if (const char* problem = InitializeAvatarConstant(*m_Avatar, m_Allocator))
        {
            EngineString message = FormatString("The avatar '%s' holds a damaged constant and is not used: %s", GetName(), problem);
            ErrorStringWithInstanceID(message.c_str(), GetInstanceID());
        }
        else
            m_AvatarValid = true;
    }
    m_Dependents.NotifyAll(kOnDidModifyAvatar);
}

// Rebuilds the table from human skeleton nodes to avatar skeleton nodes when its length differs
// from the human node count: 20 entries against 22 nodes give a new array of 22. The ids of both
// skeletons are needed for this, so without them the table is left alone.
void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Avatar == nullptr || !m_Avatar->HasSkeleton() || !m_Avatar->IsHuman())
        return;
    const Skeleton& humanSkeleton = *m_Avatar->m_Human->m_Skeleton;
    uint32_t count = humanSkeleton.m_Count;
    if (m_Avatar->m_HumanSkeletonIndexCount == count || humanSkeleton.m_ID.IsNull() || m_Avatar->m_Skeleton->m_ID.IsNull())
        return;
    int32_t* indices = memory::ConstructArray<int32_t>(m_Allocator, count);
    if (indices == nullptr)
        return;
    BuildHumanSkeletonIndexArray(indices, humanSkeleton, *m_Avatar->m_Skeleton);
    m_Avatar->m_HumanSkeletonIndexArray.Set(indices);
    m_Avatar->m_HumanSkeletonIndexCount = count;
    // A constant that failed only on the stale array may be sound now.
    m_AvatarValid = InitializeAvatarConstant(*m_Avatar, m_Allocator) == nullptr;
}

bool Avatar::SetAvatarConstant(AvatarConstant& constant, const TOSMap& tos)
{
    // The copy is made in a fresh allocator first, so a failure keeps the current content.
    dynamic_array<uint8_t> bytes(kMemAnimation);
    WriteBlob(constant, bytes);
    memory::ChainedAllocator fresh;
    fresh.SetBlockSize(m_Allocator.GetBlockSize());
    // The 15 spare bytes leave room to align the block to 16: 100 bytes reserve 115, which is
    // enough wherever the memory starts.
    void* block = fresh.Reserve(bytes.size() + 15) != nullptr ? fresh.Allocate(bytes.size(), 16) : nullptr;
    if (block == nullptr)
    {
        EngineString message = FormatString("The avatar '%s' could not allocate %u bytes for its new constant; it keeps its content",
                                            GetName(), unsigned(bytes.size()));
        ErrorStringWithInstanceID(message.c_str(), GetInstanceID());
        return false;
    }
    memcpy(block, bytes.data(), bytes.size());
    AvatarConstant* copy = static_cast<AvatarConstant*>(block);
    // A constant without a skeleton is accepted unchecked. The call then returns true, but
    // m_AvatarValid becomes false and IsValid refuses it.
    const char* problem = copy->HasSkeleton() ? InitializeAvatarConstant(*copy, fresh) : nullptr;
    if (problem != nullptr)
    {
        EngineString message = FormatString("The avatar '%s' was given a damaged constant; it keeps its content: %s", GetName(), problem);
        ErrorStringWithInstanceID(message.c_str(), GetInstanceID());
        return false;
    }
    // After the swap fresh owns the former memory and Reset frees it, so m_Avatar must point at
    // the copy before the dependents are notified.
    m_Allocator.Swap(fresh);
    fresh.Reset();
    m_Avatar = copy;
    m_AvatarSize = uint32_t(bytes.size());
    m_AvatarValid = copy->HasSkeleton();
    m_TOS = tos;
    m_Dependents.NotifyAll(kOnDidModifyAvatar);
    return true;
}

bool Avatar::IsValid() const
{
    return m_Avatar != nullptr && m_AvatarValid && m_Avatar->HasSkeleton();
}

bool Avatar::IsHuman() const
{
    return IsValid() && m_Avatar->IsHuman();
}

Human* Avatar::GetHuman() const
{
    return IsHuman() ? m_Avatar->m_Human.Get() : nullptr;
}

int32_t Avatar::GetHumanBoneNodeIndex(int32_t bone) const
{
    Human* human = GetHuman();
    if (human == nullptr || bone < 0 || bone >= HumanTrait::kBoneCount)
        return -1;
    if (bone < kHumanBoneCount)
        return human->m_HumanBoneIndex[bone];
    // Bones are numbered body first, then left hand, then right hand. The first right-hand bone,
    // kHumanBoneCount + kHandBoneCount, gives kHandBoneCount % kHandBoneCount = 0, so both hands
    // use the same slot numbers.
    const OffsetPtr<Hand>& hand = bone < kHumanBoneCount + kHandBoneCount ? human->m_LeftHand : human->m_RightHand;
    if (hand.IsNull())
        return -1;
    return hand->m_HandBoneIndex[(bone - kHumanBoneCount) % kHandBoneCount];
}

// Writes straight into the stored constant without notifying the dependents; an unknown parameter
// changes nothing.
void Avatar::SetParameter(int32_t parameter, float value)
{
    if (!IsValid() || m_Avatar->m_Human.IsNull())
        return;
    Human& human = *m_Avatar->m_Human;
    switch (parameter)
    {
        case kArmTwist: human.m_ArmTwist = value; break;
        case kForeArmTwist: human.m_ForeArmTwist = value; break;
        case kUpperLegTwist: human.m_UpperLegTwist = value; break;
        case kLegTwist: human.m_LegTwist = value; break;
        case kArmStretch: human.m_ArmStretch = value; break;
        case kLegStretch: human.m_LegStretch = value; break;
        case kFeetSpacing: human.m_FeetSpacing = value; break;
        default: break;
    }
}

void Avatar::SetMuscleMinMax(int32_t muscle, float minimum, float maximum)
{
    int32_t bone = HumanTrait::BoneFromMuscle(muscle);
    Human* human = GetHuman();
    if (bone < 0 || human == nullptr)
        return;
    int32_t node = GetHumanBoneNodeIndex(bone);
    if (node < 0)
        return;
    Skeleton& skeleton = *human->m_Skeleton;
    int32_t axesId = skeleton.m_Node[node].m_AxesId;
    if (axesId < 0)
        return;
    Limit& limit = skeleton.m_AxesArray[axesId].m_Limit;
    const float kDegToRad = 0.017453292f;
    // The muscle is compared with the bone's three muscles to choose the x, y or z limit. Limits
    // arrive in degrees, so 90 is stored as about 1.571.
    if (muscle == HumanTrait::MuscleFromBone(bone, 0))
        limit.m_Min.x = minimum * kDegToRad, limit.m_Max.x = maximum * kDegToRad;
    else if (muscle == HumanTrait::MuscleFromBone(bone, 1))
        limit.m_Min.y = minimum * kDegToRad, limit.m_Max.y = maximum * kDegToRad;
    else if (muscle == HumanTrait::MuscleFromBone(bone, 2))
        limit.m_Min.z = minimum * kDegToRad, limit.m_Max.z = maximum * kDegToRad;
}

uint32_t ProcessString(Avatar::TOSMap& tos, const EngineString& name)
{
    uint32_t id = ComputeCRC32(name.c_str(), name.size());
    // insert leaves an existing entry alone, so when two strings share an id the first one stays.
    tos.insert(Avatar::TOSMap::value_type(id, name));
    return id;
}

KESTO_IMPLEMENT_OBJECT_CLASS(Avatar)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Avatar, &Avatar::InitializeClass, nullptr, &Avatar::CleanupClass)
