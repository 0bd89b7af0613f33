// Compares MultiplyMatrices4x4 and a vertex-transform kernel (positions, normals, colour and one
// texture set: stride 36) with their scalar variants. Prints each ratio (scalar time / kernel
// time, i.e. the kernel's speed-up). Usage: bench_MathKernels [repeat factor] (default 1).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/VertexTransformKernels.h"

namespace
{
// Both variants share this signature, so one loop can time either through a pointer.
typedef void (*MultiplyFunction)(const Matrix4x4f*, const Matrix4x4f*, Matrix4x4f*);

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Best of several rounds, to keep scheduling noise out.
template<class F>
double BestOf(int rounds, F&& f)
{
    // Starts above any real time, so the first round replaces it; with zero rounds this value
    // itself would come back.
    double best = 1e30;
    for (int r = 0; r < rounds; ++r)
    {
        auto t0 = std::chrono::steady_clock::now();
        f();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, Seconds(t0, t1));
    }
    return best;
}

// Adds up whole floats and ignores bytes left over after the last one. Printing the sums lets a
// reader compare the two variants' results.
float Checksum(const void* data, size_t bytes)
{
    const float* f = static_cast<const float*>(data);
    float sum = 0.0f;
    for (size_t i = 0; i < bytes / sizeof(float); ++i)
        sum += f[i];
    return sum;
}
}

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 1, so the pass counts that later
    // divide the times are never zero.
    int repeat = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    // The fixed seed gives the same input on every run.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);

    // Matrix products over arrays that stay in cache.
    const int kMatrices = 1024;
    const int kMatrixPasses = 400 * repeat;
    std::vector<Matrix4x4f> a(kMatrices), b(kMatrices), out(kMatrices);
    for (int i = 0; i < kMatrices; ++i)
        for (int k = 0; k < 16; ++k)
        {
            a[i].m_Data[k] = d(rng);
            b[i].m_Data[k] = d(rng);
        }
    // The volatile reads hide the targets from the optimiser, so neither variant is inlined into
    // the loop and both pay for an indirect call.
    volatile MultiplyFunction kernel = &MultiplyMatrices4x4;
    volatile MultiplyFunction scalar = &MultiplyMatrices4x4Scalar;
    auto runMultiply = [&](MultiplyFunction f) {
        for (int p = 0; p < kMatrixPasses; ++p)
            for (int i = 0; i < kMatrices; ++i)
                f(&a[i], &b[i], &out[i]);
    };
    double multiplyScalar = BestOf(5, [&] { runMultiply(scalar); });
    // Taken before the kernel's rounds, which write over the same output array.
    float sumScalar = Checksum(out.data(), out.size() * sizeof(Matrix4x4f));
    double multiplyKernel = BestOf(5, [&] { runMultiply(kernel); });
    float sumKernel = Checksum(out.data(), out.size() * sizeof(Matrix4x4f));
    // BestOf returns the time of a single round, so this counts one round's calls: 1024 * 400 =
    // 409,600 at the default repeat.
    double products = double(kMatrices) * kMatrixPasses;
    std::printf("MultiplyMatrices4x4: scalar %.2f ns, kernel %.2f ns per product; ratio %.2f (checksums %g / %g)\n",
        multiplyScalar / products * 1e9, multiplyKernel / products * 1e9, multiplyScalar / multiplyKernel, sumScalar, sumKernel);

    // Vertex stream: position, normal, colour and one texture set (36 bytes in and out).
    const int kVertices = 16384;
    const int kVertexPasses = 60 * repeat;
    const int stride = 36;
    std::vector<unsigned char> input(kVertices * stride), output(kVertices * stride);
    for (int i = 0; i < kVertices; ++i)
    {
        // Nine floats fill the 36-byte stride: three of position, three of normal, and three whose
        // 12 bytes are only copied.
        float v[9];
        for (float& f : v)
            f = d(rng);
        std::memcpy(&input[i * stride], v, sizeof(v));
    }
    Matrix4x4f m;
    // The quaternion's squared length is 0.01 + 0.04 + 0.09 + 0.81 = 0.95, so it needs normalising
    // to be a pure rotation.
    m.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)), Vector3f(2, 2, 2));
    // The 12 is the bytes copied per vertex, 36 - 24; one index picks the matching entry in both
    // tables.
    const int index = GetVertexTransformKernelIndex(kVertexTransformPositionsNormals, 12);
    auto runVertices = [&](VertexTransformKernel k) {
        // The copied bytes start at offset 24, after 12 bytes of position and 12 of normal.
        for (int p = 0; p < kVertexPasses; ++p)
            k(input.data(), input.data() + input.size(), input.data() + 24, m, output.data(), stride, nullptr);
    };
    double vertexScalar = BestOf(5, [&] { runVertices(VertexTransformKernelTableScalar[index]); });
    // Covers three floats, the first vertex's position, and is read before the next run reuses the
    // buffer.
    float vSumScalar = Checksum(output.data(), 12);
    double vertexKernel = BestOf(5, [&] { runVertices(VertexTransformKernelTable[index]); });
    float vSumKernel = Checksum(output.data(), 12);
    double vertices = double(kVertices) * kVertexPasses;
    std::printf("VertexTransformKernel (normals, 12 copied bytes): scalar %.2f ns, kernel %.2f ns per vertex; ratio %.2f (checksums %g / %g)\n",
        vertexScalar / vertices * 1e9, vertexKernel / vertices * 1e9, vertexScalar / vertexKernel, vSumScalar, vSumKernel);
    return 0;
}
