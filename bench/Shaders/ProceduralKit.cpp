// The procedural kit's generator and encoder against plain memory work in the same run:
// computing a 1024 x 1024 noise output (one level) through the kit / memset of its bytes, and
// PVRTC-encoding that level / a memcpy of its pixels. Best of several rounds each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/ProceduralKit/PVRTCEncoder.h"
#include "Platform/ProceduralKit/PackageWriter.h"
#include "Platform/ProceduralKit/ProceduralKit.h"

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kSide = 1024;
    // Four bytes per pixel make 4,194,304 bytes. This size serves the fetched output, the memset
    // and the memcpy alike.
    const size_t kBytes = size_t(kSide) * kSide * 4;
    const int kRounds = 5;

    // Filled by OnCompleted and read by the encode and copy measurements. It is empty until the
    // first output has completed, so generation must be measured first.
    std::vector<uint8_t> s_Fetched;

    // Looks up the id of the completed output, fetches its texture, copies the pixels and frees
    // the buffer, which belongs to the caller once fetched. The copy takes kBytes whatever the
    // description says, so the package must produce a full 1024 x 1024 level of four-byte pixels.
    // If either call fails, s_Fetched keeps its former content.
    void OnCompleted(SubstanceHandle* handle, unsigned index)
    {
        SubstanceOutputDesc desc;
        SubstanceTexture texture;
        if (substanceHandleGetOutputDesc(handle, index, &desc) == 0 &&
            substanceHandleGetOutputs(handle, kSubstanceOutputsByUID, desc.outputId, 1, &texture) == 0)
        {
            s_Fetched.assign(static_cast<uint8_t*>(texture.buffer), static_cast<uint8_t*>(texture.buffer) + kBytes);
            free(texture.buffer);
        }
    }

    // Runs the work kRounds times and returns the shortest time in seconds. The minimum is the
    // round least disturbed by other activity on the machine.
    template <class F>
    double Best(F work)
    {
        double best = 1e9;
        for (int i = 0; i < kRounds; ++i)
        {
            const Clock::time_point start = Clock::now();
            work();
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        return best;
    }

    // Nothing in main sets an input, so the defaults apply: the size exponents { 10, 10 } give
    // 1024 x 1024, matching kSide, and the seed is 11. Changing the size here means changing kSide
    // too.
    std::vector<uint8_t> NoisePackage()
    {
        ProceduralPackageWriter w;
        w.AddIntInput(1, kSubstanceInputInt2, "$outputsize", { 10, 10 }, { 10 });
        w.AddIntInput(2, kSubstanceInputInt, "$randomseed", { 11 }, { 10 });
        w.AddOutput(10, "noise", w.AddNoise(64, { 0, 0, 0, 1 }, { 1, 1, 1, 1 }), 1);
        return w.Write();
    }
}

int main()
{
    SubstanceLinkerContext* linkerContext = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    const void* linked = nullptr;
    size_t linkedSize = 0;
    const std::vector<uint8_t> package = NoisePackage();
    // Each step needs the result of the one before, and a nonzero return stops the chain. The
    // linked data comes from the linker, which is therefore kept until the handle opened on that
    // data has been released.
    if (substanceLinkerContextInit(&linkerContext, kSubstanceLinkerVersion, kSubstanceLinkerTarget) != 0 ||
        substanceLinkerHandleInit(&linker, linkerContext) != 0 ||
        substanceLinkerHandlePushAssemblyMemory(linker, package.data(), package.size()) != 0 ||
        substanceLinkerHandleLink(linker, &linked, &linkedSize) != 0)
    {
        fprintf(stderr, "bench_ProceduralKit: linking failed\n");
        return 1;
    }
    SubstanceContext* context = nullptr;
    SubstanceHandle* handle = nullptr;
    substanceContextInit(&context, nullptr, kSubstanceEngineVersion, 0);
    // The cast hides the signature from the type checker, so OnCompleted must keep the parameters
    // that the kit passes for this kind of callback. It is set before any output is started.
    substanceContextSetCallback(context, kSubstanceCallbackOutputCompleted, reinterpret_cast<SubstanceCallbackFunction>(&OnCompleted));
    if (substanceHandleInit(&handle, context, linked, linkedSize, nullptr) != 0)
    {
        fprintf(stderr, "bench_ProceduralKit: opening the linked data failed\n");
        return 1;
    }
    const uint32_t uid = 10;
    // The output is pushed again in every round, so each one has a request to compute. Work that
    // OnCompleted does during these calls, its copy and free included, counts towards the time.
    const double generate = Best([&] {
        substanceHandlePushOutputs(handle, kSubstanceOutputsByUID, &uid, 1, nullptr);
        substanceHandleStart(handle, 0);
        substanceHandleFlush(handle);
    });
    std::vector<uint8_t> target(kBytes);
    // The fill value comes from the previous round's result: 1 in the first round, as the vector
    // starts at zero, then 2, up to 5. Each round thus depends on the last and none can be
    // dropped.
    const double fill = Best([&] { memset(target.data(), int(target[7]) + 1, kBytes); });
    // Four bits per pixel are an eighth of the 32 in the source: 4,194,304 / 8 = 524,288 bytes.
    std::vector<uint8_t> blocks(kBytes / 8);
    const double encode = Best([&] { ProceduralPVRTC::EncodeLevel4bpp(s_Fetched.data(), kSide, kSide, blocks.data()); });
    const double copy = Best([&] { memcpy(target.data(), s_Fetched.data(), kBytes); });

    printf("noise 1024 x 1024: %.2f ms, memset: %.3f ms, ratio %.1f (printed, no goal)\n", generate * 1e3, fill * 1e3,
        generate / fill);
    printf("PVRTC 4 bpp encode 1024 x 1024: %.2f ms, memcpy: %.3f ms, ratio %.1f (printed, no goal)\n", encode * 1e3,
        copy * 1e3, encode / copy);
    // Printing one byte of each result keeps the encoding and the copies in use, so they can't be
    // optimised away.
    printf("(checksums %u %u)\n", unsigned(blocks[5]), unsigned(target[9]));
    // Releases run from user to provider: the handle before its context and before the linker that
    // holds its data, and the linker before its own context.
    substanceHandleRelease(handle);
    substanceContextRelease(context);
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(linkerContext);
    return 0;
}
