// CPU skinning in one run: the packed-layout kernels (the fast path) against the portable loops
// for 10,000 four-bone vertices with normals and tangents, and one skinning pass of 200 meshes
// queued on the job scheduler's group through the device against DeformSkinnedMesh called for
// each in turn. Prints each time and the ratio (baseline / measured). Usage:
// bench_SkinnedMeshDeform [repeat factor] (default 1).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>
#include "Runtime/Filters/Mesh/SkinMeshDeform.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SkinningKernels.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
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

// One mesh's request: packed position, normal and tangent (40 bytes), four bones per vertex.
struct Request
{
    std::vector<float> in, out;
    std::vector<BoneInfluence> influences;
    SkinMeshInfo info;

    Request(int vertices, const std::vector<Matrix4x4f>& bones, std::mt19937& rng)
        : in(size_t(vertices) * 10), out(size_t(vertices) * 10), influences(size_t(vertices))
    {
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        std::uniform_int_distribution<int32_t> bone(0, int32_t(bones.size()) - 1);
        for (float& f : in)
            f = d(rng);
        for (BoneInfluence& b : influences)
            b = BoneInfluence { { 0.4f, 0.3f, 0.2f, 0.1f }, { bone(rng), bone(rng), bone(rng), bone(rng) } };
        info.bonesPerVertex = 4;
        info.boneInfluences = influences.data();
        info.boneCount = int(bones.size());
        info.inVertices = in.data();
        info.outVertices = out.data();
        info.inStride = info.outStride = 40;
        info.normalOffset = 12;
        info.tangentOffset = 24;
        info.skinNormals = info.skinTangents = 1;
        info.vertexCount = vertices;
        info.Allocate(int(bones.size()));
        std::copy(bones.begin(), bones.end(), static_cast<Matrix4x4f*>(info.skinMatrices));
    }
    ~Request() { info.Release(); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
};
}

int main(int argc, char** argv)
{
    const int repeat = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<Matrix4x4f> bones(32);
    for (Matrix4x4f& m : bones)
        m.SetTRS(Vector3f(d(rng), d(rng), d(rng)), Normalize(Quaternionf(d(rng), d(rng), d(rng), 1.0f)), Vector3f(1, 1, 1));

    // The fast path against the portable loops.
    {
        Request request(10000, bones, rng);
        const int passes = 50 * repeat;
        const double portable = BestOf(5, [&] {
            for (int p = 0; p < passes; ++p)
                DeformSkinnedMeshPortable(request.info);
        });
        const double fast = BestOf(5, [&] {
            for (int p = 0; p < passes; ++p)
                DeformSkinnedMeshFast(request.info);
        });
        const double vertices = 10000.0 * passes;
        std::printf("10000 four-bone vertices: portable %.2f ns, fast path %.2f ns per vertex; ratio %.2f\n",
            portable / vertices * 1e9, fast / vertices * 1e9, portable / fast);
    }

    // One pass of 200 meshes on the job group against serial deformation.
    {
        RecordingGfxDevice device;
        SetGfxDevice(&device);
        GfxDeviceServices services = {};
        services.deformSkinnedMeshJob = &DeformSkinnedMeshJob;
        SetGfxDeviceServices(services);
        CreateJobScheduler();
        std::vector<Request*> requests;
        for (int i = 0; i < 200; ++i)
            requests.push_back(new Request(1500, bones, rng));
        const int passes = 5 * repeat;
        const double serial = BestOf(5, [&] {
            for (int p = 0; p < passes; ++p)
                for (Request* r : requests)
                    DeformSkinnedMesh(r->info);
        });
        // The device frees each record's skin matrices at the end of the pass: it is given a
        // copy with matrices of its own every time.
        const double grouped = BestOf(5, [&] {
            for (int p = 0; p < passes; ++p)
            {
                device.BeginSkinning(int(requests.size()));
                for (Request* r : requests)
                {
                    SkinMeshInfo copy = r->info;
                    copy.Allocate(copy.boneCount);
                    std::copy(bones.begin(), bones.end(), static_cast<Matrix4x4f*>(copy.skinMatrices));
                    device.SkinMesh(copy, nullptr);
                }
                device.EndSkinning();
                device.ClearCalls();
            }
        });
        std::printf("200 meshes of 1500 vertices on %d workers: serial %.3f ms, job group %.3f ms per pass; ratio %.2f\n",
            GetJobScheduler()->GetWorkerCount(), serial / passes * 1e3, grouped / passes * 1e3, serial / grouped);
        for (Request* r : requests)
            delete r;
        DestroyJobScheduler();
        ResetGfxDeviceServices();
        SetGfxDevice(nullptr);
    }
    return 0;
}
