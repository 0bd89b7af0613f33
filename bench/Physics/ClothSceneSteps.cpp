// The cloth step of a frame for eight skinned cloths, each in a cloth scene of its own (as the
// physics manager's pool places them): one job per scene on a scheduler of three workers against
// the same jobs on one worker, in the same run. Each cloth is a 24 by 24 sheet held near its
// skinned positions. Prints both times and the speed-up (one worker / three workers), then the
// cost of self collision (with / without, one worker). Usage: bench_ClothSceneSteps [frames]
// (default 60).
#include "Platform/PhysicsKit/ByteStreamTestSupport.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Threads/JobScheduler.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    // A steady clock never runs backwards, so a change of the system time cannot spoil an
    // interval.
    typedef std::chrono::steady_clock Clock;
    const int kCloths = 8;
    const int kSide = 24;

    // Supplies the SDK's memory. Inside the struct a plain malloc names the member below, so the
    // debug variant returns aligned blocks too, while free has to say std::free or it would call
    // itself.
    struct MallocAllocator : PhysicsKit::UserAllocator
    {
        void* mallocDebug(size_t size, const char*, int) override { return malloc(size); }
        // The size is rounded up to a multiple of 16 to go with the alignment asked of
        // aligned_alloc: 20 bytes become 32.
        void* malloc(size_t size) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
        // Blocks cannot be resized: the caller gets nullptr and the old block stays as it was.
        void* realloc(void*, size_t) override { return nullptr; }
        void free(void* memory) override { std::free(memory); }
    };

    // Errors go to stderr so that they stay apart from the results on stdout. Failed assertions
    // let the run continue, and ordinary messages are dropped.
    struct QuietStream : PhysicsKit::UserOutputStream
    {
        void reportError(PhysicsKit::ErrorCode, const char* message, const char*, int) override { std::fprintf(stderr, "%s\n", message); }
        PhysicsKit::AssertResponse reportAssertViolation(const char*, const char*, int) override { return PhysicsKit::kAssertContinue; }
        void print(const char*) override {}
    };

    // Holds one scene with its cloth and the buffers that cloth works on. The cloth description
    // points into positions, normals and vertexCount, so after Build the sheet must not move and
    // these vectors must not be resized.
    struct SkinnedSheet
    {
        PhysicsKit::Scene* scene = nullptr;
        PhysicsKit::Cloth* cloth = nullptr;
        std::vector<PhysicsKit::Vec3> positions, normals, constraints;
        std::vector<uint16_t> indices;
        std::vector<PhysicsKit::ClothConstrainCoefficients> coefficients;
        uint32_t vertexCount = 0, indexCount = 0;
    };

    // The job for one cloth. It touches only its own sheet and scene, so jobs for different sheets
    // need no lock between them. Fetching with true waits for the step to finish, so a finished
    // job means a finished step.
    int StepScene(void* data)
    {
        SkinnedSheet& sheet = *static_cast<SkinnedSheet*>(data);
        sheet.scene->simulate(1.0f / 60.0f);
        sheet.scene->fetchResults(true);
        return 0;
    }

    // Creates the scene, cooks the grid into a cloth mesh, then creates the cloth and ties it to
    // its starting positions. It returns false when the scene, the cooking or the cloth fails.
    bool Build(PhysicsKit::PhysicsSDK& sdk, SkinnedSheet& sheet, int index)
    {
        PhysicsKit::SceneDesc sceneDesc;
        sheet.scene = sdk.createScene(sceneDesc);
        if (sheet.scene == nullptr)
            return false;
        sheet.scene->setGravity(PhysicsKit::Vec3(0, -9.81f, 0));
        sheet.scene->setTiming(1.0f, 8, 1);
        // Lays the vertices out row by row, so row r, column c has index r * 24 + c, which the
        // triangles below rely on. Sheets start 1 unit apart and are 1.15 wide; they overlap in
        // space, but each has a scene to itself.
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                sheet.constraints.push_back(PhysicsKit::Vec3(c * 0.05f + index, 0, r * 0.05f));
        for (int r = 0; r + 1 < kSide; ++r)
            for (int c = 0; c + 1 < kSide; ++c)
            {
                // Each cell gives two triangles that share a diagonal: the first cell yields 0,
                // 24, 1 and 1, 24, 25. The 576 vertices fit easily in 16-bit indices.
                const uint16_t i = uint16_t(r * kSide + c);
                const uint16_t quad[6] = {i, uint16_t(i + kSide), uint16_t(i + 1), uint16_t(i + 1), uint16_t(i + kSide), uint16_t(i + kSide + 1)};
                sheet.indices.insert(sheet.indices.end(), quad, quad + 6);
            }
        PhysicsKit::ClothMeshDesc meshDesc;
        meshDesc.numVertices = uint32_t(sheet.constraints.size());
        meshDesc.numTriangles = uint32_t(sheet.indices.size() / 3);
        meshDesc.points = sheet.constraints.data();
        meshDesc.triangles = sheet.indices.data();
        // Three 16-bit indices take 6 bytes, in line with the flag set below.
        meshDesc.triangleStrideBytes = 6;
        meshDesc.flags = PhysicsKit::kClothMesh16BitIndices;
        PhysicsKit::ByteVectorStream stream;
        if (!PhysicsKit::CookClothMesh(meshDesc, stream))
            return false;
        // Sized before their addresses go into the description, since a later reallocation would
        // leave the cloth with stale pointers.
        sheet.positions.resize(sheet.constraints.size());
        sheet.normals.resize(sheet.constraints.size());
        std::vector<uint16_t> results(sheet.indices.size());
        PhysicsKit::ClothDesc desc;
        desc.clothMesh = sdk.createClothMesh(stream);
        desc.flags = PhysicsKit::kClothGravity | PhysicsKit::kClothBending | PhysicsKit::kClothDisableCollision;
        desc.meshData.verticesPosBegin = sheet.positions.data();
        desc.meshData.verticesNormalBegin = sheet.normals.data();
        desc.meshData.maxVertices = uint32_t(sheet.positions.size());
        desc.meshData.numVerticesPtr = &sheet.vertexCount;
        sheet.cloth = sheet.scene->createCloth(desc);
        if (sheet.cloth == nullptr)
            return false;
        sheet.coefficients.assign(sheet.constraints.size(), PhysicsKit::ClothConstrainCoefficients{0.05f, 0, 0.5f, 0});
        // The strides are in bytes and written out by hand: 12 for a position and 16 for a set of
        // four coefficients. They have to follow any change to those types.
        sheet.cloth->setConstrainPositions(sheet.constraints.data(), 12);
        sheet.cloth->setConstrainCoefficients(sheet.coefficients.data(), 16);
        return true;
    }

    // Steps every sheet once per frame and returns the total seconds, leaving out the start and
    // end of the scheduler. The sheets are not reset, so each run goes on from the state the last
    // one left.
    double Run(std::vector<SkinnedSheet>& sheets, int workers, int frames)
    {
        CreateJobScheduler(workers);
        JobScheduler& scheduler = *GetJobScheduler();
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < frames; ++f)
        {
            // A negative group means that no group was opened. The loop below then steps each
            // sheet on this thread, as it does for any single job that is not accepted, so no
            // sheet misses a frame.
            const JobScheduler::JobGroupID group = scheduler.BeginGroup(int(sheets.size()));
            for (SkinnedSheet& sheet : sheets)
                if (group < 0 || !scheduler.SubmitJob(group, &StepScene, &sheet, nullptr))
                    StepScene(&sheet);
            // Waiting inside the frame loop keeps a scene from starting its next step while the
            // previous one is still running.
            if (group >= 0)
                scheduler.WaitForGroup(group);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        DestroyJobScheduler();
        return seconds;
    }
}

int main(int argc, char** argv)
{
    // A count of zero, a negative one or text that is not a number becomes 1, so the per-frame
    // averages never divide by zero.
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    // The SDK is given the addresses of these two locals, so they are declared first and outlive
    // its release at the end.
    MallocAllocator allocator;
    QuietStream output;
    PhysicsKit::PhysicsSDK* sdk = PhysicsKit::CreatePhysicsSDK(PhysicsKit::kSDKVersion, &allocator, &output);
    if (sdk == nullptr)
        return 1;
    // Created at full size and never grown, because the cloths and the jobs hold pointers into its
    // elements.
    std::vector<SkinnedSheet> sheets(kCloths);
    for (int i = 0; i < kCloths; ++i)
        if (!Build(*sdk, sheets[size_t(i)], i))
        {
            std::fprintf(stderr, "the cloth could not be built\n");
            return 1;
        }
    Run(sheets, 1, 5); // warm-up
    const double one = Run(sheets, 1, frames);
    const double three = Run(sheets, 3, frames);
    std::printf("eight skinned cloths, %d frames: one worker %.3f ms/frame, three workers %.3f ms/frame, speed-up %.2f\n", frames,
        one * 1000.0 / frames, three * 1000.0 / frames, three > 0 ? one / three : 0.0);
    // The same cloths colliding with themselves, on one worker against the run without.
    const double without = Run(sheets, 1, frames);
    // The new flag is added to those already set, so gravity and bending stay as they were. The
    // baseline was measured just before this instead of reusing the first result, so both runs
    // start from cloths that have moved for about as long.
    for (SkinnedSheet& sheet : sheets)
        sheet.cloth->setFlags(sheet.cloth->getFlags() | PhysicsKit::kClothSelfCollision);
    const double with = Run(sheets, 1, frames);
    std::printf("self collision, one worker: without %.3f ms/frame, with %.3f ms/frame, cost ratio %.2f\n", without * 1000.0 / frames,
        with * 1000.0 / frames, without > 0 ? with / without : 0.0);
    // Released after the last run, when no scheduler is left that could still be stepping a scene.
    sdk->release();
    return 0;
}
