// Two ratios. A fully mapped human: its human pose turned into a skeleton pose with the twists
// distributed, against the plain local-to-global conversion of the same skeleton. A human clip
// of every muscle: the humanoid clip evaluation, against sampling the same clip's curves.
#include <chrono>
#include <cmath>
#include <cstdio>
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/human/ReferenceHuman.h"
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"
#include <vector>

using namespace tarvel;

namespace
{
    // Two independent comparisons run one after the other, each timing a human-specific step
    // against the simpler operation beneath it. The first turns changing muscle values into local
    // and global skeleton poses, then times a bare global conversion on those same pose buffers.
    // The second builds a dense clip, validates it, and times the muscle evaluation against curve
    // sampling that reuses the same clip memory and value output. The sums gathered in the loops
    // are printed as a checksum, which keeps the results in use.
    typedef std::chrono::steady_clock Clock;
    const int kPasses = 20000;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
}

int main()
{
    memory::ChainedAllocator allocator;
    ReferenceHuman reference = BuildReferenceHuman(allocator, kAllHumanBones);
    const Human& human = *reference.human;
    const Skeleton& skeleton = *reference.skeleton;
    SkeletonPose* local = CreateSkeletonPose(skeleton, allocator);
    SkeletonPose* global = CreateSkeletonPose(skeleton, allocator);
    HumanPose pose, out;
    float sink = 0;

    Clock::time_point start = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
    {
        // Muscle values stay within -0.5 and 0.5 and repeat after 64 passes, so the pose differs
        // from one pass to the next.
        for (int i = 0; i < kHumanMuscleCount; ++i)
            pose.m_DoFArray[i] = 0.5f * std::sin(float(pass % 64 + i));
        HumanPoseToSkeletonPose(human, pose, nullptr, xform(), out, *local, *global);
        // The twist step works on the local and global poses just filled, so it has to follow the
        // conversion.
        HumanDistributeTwist(human, *local, *global);
        sink += local->m_X[pass % local->m_Count].q.x;
    }
    const double human_ = Seconds(start);

    start = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
    {
        // Moving one node per pass changes the input of the conversion. The rest of the local pose
        // is what the human loop left.
        local->m_X[1].t.x = float(pass % 64) * 0.01f;
        SkeletonPoseComputeGlobal(skeleton, *local, *global);
        sink += global->m_X[pass % global->m_Count].t.x;
    }
    const double baseline = Seconds(start);

    printf("human of %u nodes, %d poses\n", skeleton.m_Count, kPasses);
    printf("human pose to skeleton pose + twist: %.1f ns/pose\n", human_ * 1e9 / kPasses);
    printf("skeleton pose local to global:       %.1f ns/pose (baseline)\n", baseline * 1e9 / kPasses);
    printf("ratio human/global:                  %.2f (checksum %g)\n", human_ / baseline, double(sink));

    // Root, goals and the 52 muscles, 31 frames.
    std::vector<int32_t> slots;
    // The slots run without a gap from the root to the last muscle, which brings in whatever lies
    // between them, the goals included.
    for (int32_t slot = kClipRootSlot; slot < kClipMuscleSlot + kHumanMuscleCount; ++slot)
        slots.push_back(slot);
    const int32_t frames = 31;
    // One value per slot and frame, so the length is the slot count times 31.
    std::vector<float> samples(slots.size() * frames);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(float(i));
    ClipMuscleConstant* constant = MakeDenseMuscleClip(allocator, slots, frames, 30.0f, samples);
    constant->m_LoopBlend = true;
    ClipMuscleOutput* output = CreateClipMuscleOutput(*constant, allocator);
    ClipMuscleMemory* memory = CreateClipMuscleMemory(*constant, 0, nullptr, allocator);
    // Validation returns null for a sound clip and a message otherwise. It is called again below
    // to fetch that message; "no records" is printed when the clip is sound but its output or
    // memory is missing.
    if (ValidateClipMuscleConstant(*constant) != nullptr || output == nullptr || memory == nullptr)
    {
        const char* problem = ValidateClipMuscleConstant(*constant);
        fprintf(stderr, "the clip is not sound: %s\n", problem != nullptr ? problem : "no records");
        return 1;
    }
    ClipMuscleInput input;
    start = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
    {
        // The old time has to be saved before it is overwritten, since the evaluation receives
        // both ends of the step.
        input.m_PreviousTime = input.m_Time;
        // Time climbs from 0 to 96/97 and then drops back to 0, so once in 97 passes the previous
        // time is greater than the current one, as when a clip loops.
        input.m_Time = float(pass % 97) / 97.0f;
        EvaluateClipMuscle(*constant, input, *output, *memory);
        sink += output->m_Pose.m_DoFArray[pass % kHumanMuscleCount];
    }
    const double muscle = Seconds(start);
    start = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
    {
        // The same times, clip and buffers are used as in the muscle loop, so the ratio reflects
        // the difference between the two evaluations.
        EvaluateClip(*constant->m_Clip, float(pass % 97) / 97.0f, *memory->m_ClipMemory, *output->m_Values);
        sink += output->m_Values->m_Values->GetFloat(uint32_t(pass) % uint32_t(slots.size()));
    }
    const double curves = Seconds(start);
    printf("human clip of %zu curves, %d evaluations\n", slots.size(), kPasses);
    printf("clip muscle evaluation:              %.1f ns/evaluation\n", muscle * 1e9 / kPasses);
    printf("clip curve evaluation:               %.1f ns/evaluation (baseline)\n", curves * 1e9 / kPasses);
    printf("ratio muscle/curves:                 %.2f (checksum %g)\n", muscle / curves, double(sink));
    return 0;
}
