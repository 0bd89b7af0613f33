// Static strip batching: 1,000 meshes of 36 indices gathered into the batch index buffer (strip
// joining included) and drawn through a vertex buffer that only counts, against a memcpy of the
// same 36,000 indices in the same run.
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    // Draws nothing: the batch's cost is what is measured.
    class CountingVBO : public VBO
    {
    public:
        // Reads one index from the middle of the batch into a volatile sum, so the gathered
        // indices are used while the draw itself costs next to nothing.
        void DrawWithIndices(const ChannelAssigns&, const uint16_t* indices, uint32_t count, GfxPrimitiveType, uint32_t, uint32_t,
            uint32_t) override
        {
            sink += indices[count / 2];
        }
        void SetVertexData(const VertexUploadInfo&) override {}
        void SetIndexData(const IndexUploadInfo&) override {}
        void DrawRange(const ChannelAssigns&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
        bool MapStream(VertexStreamData&, unsigned) override { return false; }
        void UnmapStream(unsigned) override {}
        bool IsDeviceBufferLost() const override { return false; }
        int GetRuntimeMemorySize() const override { return 0; }
        volatile unsigned sink = 0;
    };

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

int main(int argc, char** argv)
{
    // Seconds given to each of the two loops, so a default run takes about two. An argument that
    // is zero, negative or not a number leaves it at 1.
    double budget = 1.0;
    if (argc > 1 && atof(argv[1]) > 0.0)
        budget = atof(argv[1]);
    enum { kMeshes = 1000, kIndices = 36 };
    std::vector<uint16_t> indices(size_t(kMeshes) * kIndices);
    // Values stay within 0 to 23 to match the 24 vertices each mesh is given below.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i % 24);
    std::vector<uint16_t> copy(indices.size());
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    CountingVBO vbo;
    ChannelAssigns channels;
    const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    volatile unsigned sink = 0;
    unsigned long long copies = 0;
    auto start = std::chrono::steady_clock::now();
    // The clock is read once per 100 copies to keep its cost out of the result. A loop can
    // therefore overrun the budget by up to one block, which does no harm because the time is
    // divided by the copies really made.
    while (Seconds(start) < budget)
    {
        for (int r = 0; r < 100; ++r)
        {
            memcpy(copy.data(), indices.data(), indices.size() * sizeof(uint16_t));
            // Reading a different element each time into a volatile keeps the compiler from
            // dropping the memcpy.
            sink = sink + copy[copies % copy.size()];
            ++copies;
        }
    }
    const double copyTime = Seconds(start) / double(copies);

    unsigned long long batches = 0;
    start = std::chrono::steady_clock::now();
    while (Seconds(start) < budget)
    {
        for (int r = 0; r < 100; ++r)
        {
            device.BeginStaticBatching(channels, kPrimitiveTriangleStrip);
            // Mesh 1 starts at vertex 24 and at byte 72 (36 indices of 2 bytes). The last mesh
            // ends at vertex 23,999, which still fits a 16-bit index.
            for (int mesh = 0; mesh < kMeshes; ++mesh)
                device.StaticBatchMesh(uint32_t(mesh) * 24, 24, indices.data(), uint32_t(mesh) * kIndices * 2, kIndices);
            device.EndStaticBatching(vbo, identity, 0, 1);
            ++batches;
        }
        // Runs inside the timed loop, so its cost is spread over the 100 batches before it.
        device.ClearCalls();
    }
    const double batchTime = Seconds(start) / double(batches);
    // The device is a local of main, so the global pointer is cleared before it goes out of scope.
    SetGfxDevice(nullptr);
    printf("static strip batching of %d meshes x %d indices: %.2f us per batch\n", kMeshes, kIndices, batchTime * 1e6);
    printf("memcpy of the same indices: %.2f us\n", copyTime * 1e6);
    printf("ratio batching / memcpy: %.2f\n", batchTime / copyTime);
    return 0;
}
