// Runs each of the nine skinning kernels and its scalar variant over the same mesh and prints
// the ratio (scalar time / kernel time, i.e. the kernel's speed-up). Usage:
// bench_SkinningKernels [repeat factor] (default 1).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SkinningKernels.h"

namespace
{
// Times function pairs over one shared mesh, each pair being a kernel and its scalar twin with the
// same signature. main fills the bones, influences and vertices once, then walks the table, and
// BestOf times the scalar function and then the kernel on identical input. The bones and floats
// fields of an entry choose the influence array and the vertex stride, so they must match what its
// two functions read. All functions write to the same output buffer, each run overwriting the
// last.
struct KernelPair
{
    const char* name;
    SkinningKernel kernel;
    SkinningKernel scalar;
    int bones;
    int floats;
};

// The last number is the floats per vertex: 3 for a position, 3 more with a normal, 4 more with a
// tangent, which makes 10.
const KernelPair kKernels[] = {
    { "SkinVertices1Bone", SkinVertices1Bone, SkinVertices1BoneScalar, 1, 3 },
    { "SkinVertices1BoneNormals", SkinVertices1BoneNormals, SkinVertices1BoneNormalsScalar, 1, 6 },
    { "SkinVertices1BoneNormalsTangents", SkinVertices1BoneNormalsTangents, SkinVertices1BoneNormalsTangentsScalar, 1, 10 },
    { "SkinVertices2Bones", SkinVertices2Bones, SkinVertices2BonesScalar, 2, 3 },
    { "SkinVertices2BonesNormals", SkinVertices2BonesNormals, SkinVertices2BonesNormalsScalar, 2, 6 },
    { "SkinVertices2BonesNormalsTangents", SkinVertices2BonesNormalsTangents, SkinVertices2BonesNormalsTangentsScalar, 2, 10 },
    { "SkinVertices4Bones", SkinVertices4Bones, SkinVertices4BonesScalar, 4, 3 },
    { "SkinVertices4BonesNormals", SkinVertices4BonesNormals, SkinVertices4BonesNormalsScalar, 4, 6 },
    { "SkinVertices4BonesNormalsTangents", SkinVertices4BonesNormalsTangents, SkinVertices4BonesNormalsTangentsScalar, 4, 10 },
};

// Keeps the shortest round, since interruptions can only lengthen one. With no rounds the starting
// value of 1e30 comes back.
template<class F>
double BestOf(int rounds, F&& f)
{
    double best = 1e30;
    for (int r = 0; r < rounds; ++r)
    {
        auto t0 = std::chrono::steady_clock::now();
        f();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}
}

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, and the max lifts that to 1 so at least 20
    // passes run.
    int repeat = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int kVertices = 8192;
    const int kBones = 64;
    const int kPasses = 20 * repeat;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f), w(0.0f, 1.0f);
    // The upper bound is inclusive, hence kBones - 1: indices stay within 0 to 63.
    std::uniform_int_distribution<int32_t> bone(0, kBones - 1);

    std::vector<Matrix4x4f> bones(kBones);
    for (Matrix4x4f& m : bones)
        m.SetTRS(Vector3f(d(rng), d(rng), d(rng)), Normalize(Quaternionf(d(rng), d(rng), d(rng), 1.0f)), Vector3f(1, 1, 1));
    std::vector<int32_t> one(kVertices);
    std::vector<BoneInfluence2> two(kVertices);
    std::vector<BoneInfluence> four(kVertices);
    for (int i = 0; i < kVertices; ++i)
    {
        one[i] = bone(rng);
        float a = w(rng);
        // The two weights add up to 1, as do the four fixed ones below.
        two[i] = BoneInfluence2 { { a, 1.0f - a }, { bone(rng), bone(rng) } };
        four[i] = BoneInfluence { { 0.4f, 0.3f, 0.2f, 0.1f }, { bone(rng), bone(rng), bone(rng), bone(rng) } };
    }
    // Sized for the widest vertex, 10 floats; narrower kernels use only the front, such as 24576
    // floats at 3 per vertex.
    std::vector<float> input(kVertices * 10), output(kVertices * 10);
    for (float& f : input)
        f = d(rng);

    double totalScalar = 0.0, totalKernel = 0.0;
    for (const KernelPair& k : kKernels)
    {
        const void* influences = k.bones == 1 ? static_cast<const void*>(one.data())
            : k.bones == 2 ? static_cast<const void*>(two.data()) : static_cast<const void*>(four.data());
        auto run = [&](SkinningKernel f) {
            for (int p = 0; p < kPasses; ++p)
                f(bones.data(), input.data(), input.data() + kVertices * k.floats, influences, output.data());
        };
        double s = BestOf(5, [&] { run(k.scalar); });
        double f = BestOf(5, [&] { run(k.kernel); });
        totalScalar += s;
        totalKernel += f;
        // With 20 passes this is 163840 vertices, so 1 ms works out at about 6.1 ns per vertex.
        double vertices = double(kVertices) * kPasses;
        std::printf("%-34s scalar %6.2f ns, kernel %6.2f ns per vertex; ratio %.2f (out %g)\n",
            k.name, s / vertices * 1e9, f / vertices * 1e9, s / f, output[0]);
    }
    // A ratio of summed times, so slow kernels weigh more than in a mean of the nine ratios.
    std::printf("All nine kernels: ratio %.2f\n", totalScalar / totalKernel);
    return 0;
}
