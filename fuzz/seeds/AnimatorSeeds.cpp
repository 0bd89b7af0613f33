/*
 * Stores one animator twice, after a reset and after a change of culling mode, and makes the
 * remaining seeds by editing or cutting copies of those two records. The edits rely on the two
 * flags being the last bytes written, so a field added after them in the animator's transfer would
 * shift what these seeds change.
 */
#include "fuzz/seeds/AnimatorSeeds.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    // The bytes are copied out after CompleteWriting, so each call is a snapshot that later
    // setters don't touch.
    std::vector<uint8_t> Stored(Animator& animator)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        animator.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
}

void AnimatorSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes))
{
    Animator* animator = static_cast<Animator*>(Object::CreateByClassID(Animator::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    if (animator == nullptr)
        return;
    animator->Reset();
    const std::vector<uint8_t> reset = Stored(*animator);
    put("animator-reset", reset);
    animator->SetCullingMode(kAnimatorCullingAlwaysAnimate);
    std::vector<uint8_t> always = Stored(*animator);
    // The two flags are the last two bytes: animate physics on, then both off.
    if (always.size() >= 2)
    {
        // The last byte is the physics flag and the one before it the other flag, which this seed
        // leaves as stored.
        always[always.size() - 1] = 1;
        put("animator-always-physics", always);
        always[always.size() - 2] = 0;
        always[always.size() - 1] = 0;
        put("animator-no-flags", always);
    }
    // Cut 0 gives an empty seed and size - 1 drops just the last flag. Lengths not below the
    // record's size are skipped; for an empty record size - 1 wraps to the largest size_t and is
    // skipped too.
    for (size_t cut : { size_t(0), size_t(4), size_t(9), size_t(20), reset.size() - 1 })
        if (cut < reset.size())
            put("animator-cut-" + std::to_string(cut), std::vector<uint8_t>(reset.begin(), reset.begin() + long(cut)));
    // Starts again from the reset record, so only the flag bytes differ from that seed.
    std::vector<uint8_t> odd = reset;
    if (odd.size() >= 2)
    {
        odd[odd.size() - 2] = 0xFF;
        odd[odd.size() - 1] = 0x7E;
        put("animator-odd-flags", odd);
    }
    DestroySingleObject(animator);
}
