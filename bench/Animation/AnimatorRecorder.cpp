// The animator recorder: AnimatorRecorder::RecordFrame of a bound animator's memory block (two
// layers, a 30-node avatar) into a ring of 600 frames, against a plain copy of the same block
// into a ring of preallocated buffers (and the recorder's blob-writer path for a memory tree); and Animator::StringToHash against zlib's crc32 over the
// same parameter and state names. Prints both ratios.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>
#include <zlib.h>
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorRecorder.h"
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"

using namespace tarvel;

namespace
{
    // An avatar memory with a controller memory attached is flattened into one block, and the cost
    // of keeping that block per frame is measured in three ways, followed by two ways of hashing
    // names. The controller memory has to be attached before the flattening, because the block and
    // its size are taken from the finished tree. The recording loops change the same field before
    // each store, so that write costs the same in each. The hash sums have to agree before any
    // result is printed.
    typedef std::chrono::steady_clock Clock;
    const int kFrames = 200000;
    const int kRing = 600;
    const int kHashRounds = 20000;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
}

int main()
{
    memory::ChainedAllocator constants;
    memory::TarvelAllocator heap(kMemAnimation);
    // Each step runs only if the one before it gave a result, so a null anywhere reaches
    // controllerMemory and the single test below covers the whole chain.
    ControllerConstant* controller = MakeTwoLayerController(constants);
    AvatarConstant* avatar = controller != nullptr ? MakeGenericAvatarConstant(constants, 30) : nullptr;
    AvatarMemory* memory = avatar != nullptr ? CreateAvatarMemory(*avatar, heap) : nullptr;
    ControllerMemory* controllerMemory = memory != nullptr ? CreateControllerMemory(*controller, *avatar, heap) : nullptr;
    if (controllerMemory == nullptr)
    {
        fprintf(stderr, "the animator memory could not be built\n");
        return 1;
    }
    memory->m_ControllerMemory.Set(controllerMemory);
    uint32_t size = 0;
    // CopyBlob also reports the length of the block in bytes; RecordFrame and the memcpy baseline
    // both rely on it.
    AvatarMemory* block = CopyBlob(*memory, heap, &size);
    if (block == nullptr)
    {
        fprintf(stderr, "the memory block could not be built\n");
        return 1;
    }

    // The animator's path: its memory is one block of known size.
    AnimatorRecorder recorder(kMemAnimation);
    recorder.Initialize(kRing);
    Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // A new value per frame means no two neighbouring frames hold the same bytes.
        block->m_PivotWeight = float(frame);
        recorder.RecordFrame(1.0f / 60.0f, *block, size);
    }
    double recordSeconds = Seconds(start);
    // A memory tree laid out by the blob writer on every frame.
    AnimatorRecorder treeRecorder(kMemAnimation);
    treeRecorder.Initialize(kRing);
    start = Clock::now();
    // This path runs a tenth of the frames, 20000, and its time is multiplied by 10 so that it can
    // be divided by kFrames like the others: 0.1 s measured counts as 1.0 s, or 5 us a frame.
    for (int frame = 0; frame < kFrames / 10; ++frame)
    {
        block->m_PivotWeight = float(frame);
        treeRecorder.RecordFrame(1.0f / 60.0f, *block);
    }
    double treeSeconds = Seconds(start) * 10;

    // The 600 buffers are allocated and zeroed before the clock starts, so the baseline measures
    // copying alone.
    std::vector<std::vector<uint8_t>> ring(kRing, std::vector<uint8_t>(size));
    start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        block->m_PivotWeight = float(frame);
        // The remainder picks the slot: frame 599 fills the last buffer and frame 600 overwrites
        // the first.
        memcpy(ring[size_t(frame % kRing)].data(), block, size);
    }
    double copySeconds = Seconds(start);

    const char* names[] = { "Speed", "AimX", "AimY", "Grounded", "Mode", "Base Layer.Idle", "Base Layer.Move", "Upper Body.Aim",
                            "Base Layer.Idle -> Base Layer.Move", "Jump", "Crouch", "Forward", "Turn", "IsFalling" };
    const size_t nameCount = sizeof(names) / sizeof(names[0]);
    // The sum wraps modulo 2^32, which is harmless because the crc32 loop adds the same names
    // equally often and wraps alike. It also keeps the hash results in use.
    uint32_t hashSink = 0;
    start = Clock::now();
    for (int round = 0; round < kHashRounds; ++round)
        for (size_t i = 0; i < nameCount; ++i)
            hashSink += uint32_t(Animator::StringToHash(names[i]));
    double hashSeconds = Seconds(start);
    uint32_t crcSink = 0;
    start = Clock::now();
    for (int round = 0; round < kHashRounds; ++round)
        for (size_t i = 0; i < nameCount; ++i)
            crcSink += uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(names[i]), uInt(strlen(names[i]))));
    double crcSeconds = Seconds(start);
    if (hashSink != crcSink)
    {
        fprintf(stderr, "StringToHash and crc32 disagree\n");
        return 1;
    }

    printf("memory block: %u bytes, %d frames into a ring of %d\n", size, kFrames, kRing);
    printf("AnimatorRecorder::RecordFrame: %.3f us/frame; plain block copy: %.3f us/frame; ratio %.2f\n", recordSeconds * 1e6 / kFrames,
           copySeconds * 1e6 / kFrames, recordSeconds / copySeconds);
    printf("AnimatorRecorder::RecordFrame through the blob writer: %.3f us/frame; ratio %.2f\n", treeSeconds * 1e6 / kFrames,
           treeSeconds / copySeconds);
    printf("StringToHash: %.1f ns/name; zlib crc32: %.1f ns/name; ratio %.2f (check %u)\n",
           hashSeconds * 1e9 / double(kHashRounds * nameCount), crcSeconds * 1e9 / double(kHashRounds * nameCount), hashSeconds / crcSeconds,
           hashSink);
    // The flattened block is a single allocation and goes back with one call, while the two
    // memories it was copied from have destroy functions of their own.
    heap.Deallocate(block);
    DestroyControllerMemory(controllerMemory, heap);
    DestroyAvatarMemory(memory, heap);
    return 0;
}
