/*
 * Makes four avatars, gives three of them a constant (a generic chain, all human bones, the
 * required bones only) and stores each. The full humanoid is then cut and patched as bytes, and
 * last of all changed in its live constant. Creation and destruction stay in the outer function
 * while the writing is done in a helper, so the helper can return early and the avatars are still
 * destroyed.
 */
#include "fuzz/seeds/AvatarSeeds.h"

#include <cstring>
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"

namespace
{
    std::vector<uint8_t> Stored(Avatar& avatar)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        avatar.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // May return null, so the caller checks before use. An avatar that is returned must be ended
    // with DestroySingleObject.
    Avatar* Make(const char* name)
    {
        Avatar* avatar = static_cast<Avatar*>(Object::CreateByClassID(Avatar::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        if (avatar != nullptr)
            avatar->SetName(name);
        return avatar;
    }

    // Returns the offset of the first match, or bytes.size() when there is none. Every byte offset
    // is tried, not just multiples of four: on a little-endian machine 25 in the bytes 7, 25, 0,
    // 0, 0 is found at 1.
    size_t FindInt(const std::vector<uint8_t>& bytes, int32_t value)
    {
        for (size_t i = 0; i + 4 <= bytes.size(); ++i)
            if (memcmp(&bytes[i], &value, 4) == 0)
                return i;
        return bytes.size();
    }
}

namespace
{
    // Declared ahead because AvatarSeeds calls it before its definition. It takes references, so
    // all four avatars must exist by then.
    void Write(Avatar& empty, Avatar& generic, Avatar& full, Avatar& required,
               void (*put)(const std::string& name, const std::vector<uint8_t>& bytes));
}

void AvatarSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes))
{
    using namespace tarvel;
    Avatar* empty = Make("Empty");
    Avatar* generic = Make("Generic");
    Avatar* full = Make("Full");
    Avatar* required = Make("Required");
    if (empty != nullptr && generic != nullptr && full != nullptr && required != nullptr)
        Write(*empty, *generic, *full, *required, put);
    // Runs whether or not the seeds were written, and skips the avatars that could not be made.
    for (Avatar* avatar : { empty, generic, full, required })
        if (avatar != nullptr)
            DestroySingleObject(avatar);
}

namespace
{
void Write(Avatar& empty, Avatar& genericAvatar, Avatar& fullAvatar, Avatar& requiredAvatar,
           void (*put)(const std::string& name, const std::vector<uint8_t>& bytes))
{
    using namespace tarvel;
    Avatar* generic = &genericAvatar;
    Avatar* full = &fullAvatar;
    Avatar* required = &requiredAvatar;
    // Stored before any constant is set.
    put("avatar-empty", Stored(empty));
    memory::ChainedAllocator scratch;
    Avatar::TOSMap tos;
    ProcessString(tos, "Root");
    ProcessString(tos, "Hips");
    // One name table serves all three avatars. The first refusal ends the function, leaving the
    // empty avatar as the only seed written.
    if (!generic->SetAvatarConstant(*MakeGenericAvatarConstant(scratch, 3), tos) ||
        !full->SetAvatarConstant(*MakeHumanAvatarConstant(scratch, kAllHumanBones), tos) ||
        !required->SetAvatarConstant(*MakeHumanAvatarConstant(scratch, kRequiredHumanBones), tos))
        return;
    put("avatar-generic", Stored(*generic));
    put("avatar-required", Stored(*required));
    const std::vector<uint8_t> good = Stored(*full);
    put("avatar-human", good);
    // Lengths of one to four fifths of the record, the whole one having been stored just above.
    for (int part = 1; part <= 4; ++part)
        put("avatar-cut-" + std::to_string(part), std::vector<uint8_t>(good.begin(), good.begin() + good.size() * part / 5));
    // The avatar skeleton's node count (25) made huge.
    size_t nodes = FindInt(good, 25);
    // The count is found by its value, so this relies on no earlier four bytes reading as 25. When
    // nothing matches, the offset equals the size and the seed is left out.
    if (nodes < good.size())
    {
        std::vector<uint8_t> huge = good;
        const int32_t big = 0x7FFFFFF0;
        memcpy(&huge[nodes], &big, 4);
        put("avatar-huge-count", huge);
    }
    // The Jaw's node raised past the skeleton.
    AvatarConstant& live = const_cast<AvatarConstant&>(*full->GetAvatarConstant());
    // 300 is far beyond the skeleton's 25 nodes. This edits the avatar itself and is not undone,
    // so it has to stay the last use of full.
    live.m_Human->m_HumanBoneIndex[kJaw] = 300;
    put("avatar-bad-index", Stored(*full));
}
}
