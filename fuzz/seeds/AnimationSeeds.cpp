/*
 * Builds an animation clip through the engine's setters, serializes it and spoils copies of the
 * bytes, so each damaged seed starts from a well-formed clip. A leading byte of 0 or 1 goes in
 * front of every stored clip. A second, human clip carries a muscle clip and is spoilt in its live
 * data instead, then stored again after each change. The first clip is switched to compressed
 * storage only after its plain seeds are taken, because that changes what is written from then on.
 */
#include "fuzz/seeds/AnimationSeeds.h"

#include <cmath>
#include <cstring>
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"

namespace
{
    // Serializes the clip as it is at this moment. CompleteWriting has to run before the bytes are
    // copied out, since a cached writer may still hold the tail. The result is a separate copy, so
    // later changes to the clip leave earlier seeds alone.
    std::vector<uint8_t> Stored(AnimationClip& clip)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        clip.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // Puts one byte in front, which moves all the data by one. Offsets into the stored clip must
    // therefore be worked out, and edits made, before this call.
    std::vector<uint8_t> Lead(uint8_t lead, const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> out(1, lead);
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    }

    // Turns every four bytes equal to the float from into the float to.
    std::vector<uint8_t> ReplaceFloat(std::vector<uint8_t> bytes, float from, float to)
    {
        // Looks only at offsets 0, 4, 8 and so on; a tail shorter than four bytes is left alone.
        // The match is by value, so any field that happens to hold the same float changes too, not
        // just key times.
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        {
            float value;
            memcpy(&value, &bytes[i], 4);
            // An ordinary float comparison: a NaN passed as from would match nothing.
            if (value == from)
                memcpy(&bytes[i], &to, 4);
        }
        return bytes;
    }
}

void AnimationSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes))
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    clip->SetName("Seed");
    clip->SetWrapMode(kScriptingWrapLoop);
    AnimationCurve curve;
    // The times 0.5 and 1.25 double as markers: the NaN and infinity seeds below find the keys by
    // searching for these values. Changing a time here means changing it there, or those seeds
    // come out undamaged.
    Keyframe keys[3] = { Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1.25f, 0.25f) };
    curve.SetKeys(keys, 3);
    for (const char* attribute : { "m_LocalRotation.z", "m_LocalRotation.w", "m_LocalPosition.x", "m_LocalScale.y" })
        clip->SetCurve(EngineString("Child"), 4, PPtr<MonoScript>(), EngineString(attribute), &curve);
    clip->SetCurve(EngineString(""), 111, PPtr<MonoScript>(), EngineString("m_Enabled"), &curve);
    clip->SetCurve(EngineString("Child"), 21, PPtr<MonoScript>(), EngineString("[1]._Color.a"), &curve);
    AnimationEvent event;
    event.time = 0.75f;
    event.functionName = "Step";
    event.data = "left";
    clip->AddEvent(event);
    const std::vector<uint8_t> good = Stored(*clip);
    put("clip", Lead(0, good));
    put("clip-played", Lead(1, good));
    // Keeps the first two thirds: of 300 bytes, 200 stay.
    put("clip-cut", Lead(1, std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 2 / 3)));
    put("clip-nan-times", Lead(1, ReplaceFloat(good, 0.5f, std::nanf(""))));
    put("clip-infinite-times", Lead(1, ReplaceFloat(good, 1.25f, INFINITY)));
    // The rotation list's count (after the name and the two flags) made huge.
    std::vector<uint8_t> huge = good;
    // The name takes a 4-byte length plus its characters padded to a multiple of four. For "Seed"
    // that is 4 + 4, and with 4 + 4 for the flags the count sits at offset 16. A longer name moves
    // it: five characters would be padded to 8.
    const size_t count = 4 + ((strlen("Seed") + 3) & ~size_t(3)) + 4 + 4;
    if (count + 4 <= huge.size())
    {
        // 2147483632, just under the largest int32_t, so it still reads as a positive count.
        const int32_t big = 0x7FFFFFF0;
        memcpy(&huge[count], &big, 4);
    }
    put("clip-huge-count", Lead(1, huge));
    // A human clip with a looping, mirrored muscle clip, whole, with an unbacked curve count and
    // with a slot past its curves.
    {
        AnimationClip* human = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        tarvel::memory::ChainedAllocator scratch;
        // Four slots are animated, and the twelve values are three for each of them. The constant
        // lives in scratch and goes with this block, while the human clip has to be destroyed by
        // hand.
        tarvel::ClipMuscleConstant* muscle = tarvel::MakeDenseMuscleClip(scratch,
            { tarvel::kClipRootSlot + 1, tarvel::kClipGoalSlot + 3, tarvel::kClipMuscleSlot + 36, tarvel::kClipLeftFingerSlot }, 3, 2.0f,
            { 1, 0, 0.5f, 0, 1.1f, 0.2f, -0.5f, 0.5f, 1, 0, 0.5f, 1 });
        if (human != nullptr && muscle != nullptr)
        {
            human->SetName("Human");
            human->SetAnimationType(AnimationClip::kHumanClip);
            muscle->m_LoopBlend = true;
            muscle->m_Mirror = true;
            muscle->m_DeltaPose.m_DoFArray[36] = 0.1f;
            if (human->SetMuscleClip(*muscle))
            {
                put("clip-muscle", Lead(0, Stored(*human)));
                // The dense clip's unplayed stream claiming curves nothing backs.
                tarvel::ClipMuscleConstant& stored = const_cast<tarvel::ClipMuscleConstant&>(*human->GetMuscleClip());
                // Claims 67108864 curves. The edit goes through the constant that the clip itself
                // returns, so the next Stored call writes it.
                stored.m_Clip->m_StreamedClip.curveCount = 0x04000000;
                put("clip-muscle-unbound-stream", Lead(0, Stored(*human)));
                // Back to 0, so that the next seed is wrong in its index alone.
                stored.m_Clip->m_StreamedClip.curveCount = 0;
                // With four curves the valid indices are 0 to 3, so 4 is the first one past them.
                stored.m_IndexArray[tarvel::kClipMuscleSlot + 40] = 4;
                put("clip-muscle-bad-index", Lead(0, Stored(*human)));
            }
        }
        if (human != nullptr)
            DestroySingleObject(human);
    }
    // The rotation curves stored compressed: whole, cut inside the compressed list, and with
    // its packed counts raised.
    clip->SetCompressed(true);
    const std::vector<uint8_t> packed = Stored(*clip);
    put("clip-compressed", Lead(1, packed));
    put("clip-compressed-cut", Lead(1, std::vector<uint8_t>(packed.begin(), packed.begin() + packed.size() / 3)));
    std::vector<uint8_t> raised = packed;
    // The curves have three keys each, so their counts are found as words equal to 3 and raised to
    // 3000 with no data added behind them. Any other aligned word equal to 3 is raised as well.
    for (size_t i = 0; i + 4 <= raised.size(); i += 4)
    {
        uint32_t word;
        memcpy(&word, &raised[i], 4);
        if (word == 3)
        {
            const uint32_t many = 3000;
            memcpy(&raised[i], &many, 4);
        }
    }
    put("clip-compressed-counts", Lead(1, raised));
    DestroySingleObject(clip);
}
