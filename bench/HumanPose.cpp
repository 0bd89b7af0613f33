// links: KestoTarvel
// A fully mapped human: its human pose turned into a skeleton pose with the twists distributed,
// against the plain local-to-global conversion of the same skeleton. Prints the ratio.
#include <chrono>
#include <cmath>
#include <cstdio>
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/human/HumanTestSupport.h"

using namespace tarvel;

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kPasses = 20000;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
}

int main()
{
    // Both poses and the reference human are built from this allocator, so it is declared first
    // and outlives them.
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
        // Each muscle swings between -0.5 and 0.5, one radian apart from its neighbour. The poses
        // repeat every 64 passes: pass 64 equals pass 0.
        for (int i = 0; i < kHumanMuscleCount; ++i)
            pose.m_DoFArray[i] = 0.5f * std::sin(float(pass % 64 + i));
        HumanPoseToSkeletonPose(human, pose, nullptr, xform(), out, *local, *global);
        // Works on the local and global poses the call above has just written, so the order
        // matters.
        HumanDistributeTwist(human, *local, *global);
        // Reads a different node each pass. The sum is printed as the checksum, which keeps the
        // results in use.
        sink += local->m_X[pass % local->m_Count].q.x;
    }
    const double human_ = Seconds(start);

    start = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
    {
        // Moves node 1 between 0 and 0.63 so the input changes from pass to pass. The other local
        // transforms are those left by the last human pose.
        local->m_X[1].t.x = float(pass % 64) * 0.01f;
        SkeletonPoseComputeGlobal(skeleton, *local, *global);
        sink += global->m_X[pass % global->m_Count].t.x;
    }
    const double baseline = Seconds(start);

    printf("human of %u nodes, %d poses\n", skeleton.m_Count, kPasses);
    printf("human pose to skeleton pose + twist: %.1f ns/pose\n", human_ * 1e9 / kPasses);
    printf("skeleton pose local to global:       %.1f ns/pose (baseline)\n", baseline * 1e9 / kPasses);
    printf("ratio human/global:                  %.2f (checksum %g)\n", human_ / baseline, double(sink));
    return 0;
}
