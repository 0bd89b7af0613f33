/*
 * Runs the engine through its C interface on packages built with ProceduralPackageWriter and
 * linked in the test. Most tests share one package with an output per generator kind; a fixture
 * opens it afresh each time, pushes go in by input index, and a KitRecorder logs the callbacks and
 * holds the fetched textures. Expected pixels are worked out from the generator definitions,
 * except for the noise, which is held to recorded values. Other tests pin the order of events, the
 * refusal of bad arguments and the rules for opening data.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "Platform/ProceduralKit/ProceduralKitTestSupport.h"

namespace
{
    // Sizes are given as powers of two, so 4 means 2^4 = 16 texels.
    const int kSide = 16; // "$outputsize" (4, 4)

    // Output UIDs run from 20 to 26 and input UIDs from 1 to 5. They have to stay apart, because
    // the reader refuses a UID used twice, even by an input and an output.
    enum : uint32_t
    {
        kCheckerUID = 20,
        kGradientUID,
        kPickUID,
        kTintUID,
        kNoiseUID,
        kTimeUID,
        kPictureUID,
        kSizeInput = 1,
        kSeedInput,
        kTimeInput,
        kTintInput,
        kPictureInput,
    };

    const ProceduralPackageWriter::Color kRed = { 1, 0, 0, 1 }, kBlue = { 0, 0.4f, 1, 0.6f };
    const uint8_t kPick[4] = { 2, 2, 0, 5 }; // blue, blue, red, one

    // The order of the calls matters: tests expect input indices 0 to 4 and output indices 0 to 6,
    // and take output 0 to be the checker. Each input lists the outputs it alters, and the reader
    // refuses a UID in that list that is no output of this package.
    std::vector<uint8_t> GeneratorPackage()
    {
        ProceduralPackageWriter w;
        w.AddIntInput(kSizeInput, kSubstanceInputInt2, "$outputsize", { 4, 4 },
            { kCheckerUID, kGradientUID, kPickUID, kTintUID, kNoiseUID, kTimeUID, kPictureUID });
        w.AddIntInput(kSeedInput, kSubstanceInputInt, "$randomseed", { 7 }, { kNoiseUID });
        w.AddFloatInput(kTimeInput, kSubstanceInputFloat, "$time", Rgba(0, 0, 0, 0), { kTimeUID });
        const uint32_t tint = w.AddFloatInput(kTintInput, kSubstanceInputFloat4, "tint", Rgba(0.2f, 0.4f, 0.6f, 0.8f), { kTintUID });
        const uint32_t none[4] = {};
        const uint32_t picture = w.AddInput(kPictureInput, kSubstanceInputImage, "picture", none, { kPictureUID });
        const uint32_t checker = w.AddChecker(4, 2, kRed, kBlue);
        // The default of 0 mipmaps asks for the full chain; the other outputs pass 1 for a single
        // level.
        w.AddOutput(kCheckerUID, "checker", checker);
        w.AddOutput(kGradientUID, "gradient", w.AddGradient(1, Rgba(0, 0, 0, 1), Rgba(1, 0.5f, 0.25f, 1)), 1);
        w.AddOutput(kPickUID, "pick", w.AddChannelPick(checker, kPick), 1);
        // The constant's own colour is all zeros, so the expected tint can only come from the
        // input's default.
        w.AddOutput(kTintUID, "tint", w.AddConstant(Rgba(0, 0, 0, 0), tint), 1);
        w.AddOutput(kNoiseUID, "noise", w.AddNoise(4, Rgba(0, 0, 0, 1), Rgba(1, 1, 1, 1)), 1);
        w.AddOutput(kTimeUID, "time", w.AddTime(2.0f, Rgba(0, 0, 0, 1), Rgba(1, 1, 1, 1)), 1);
        w.AddOutput(kPictureUID, "picture", w.AddImage(picture, kSubstancePixelRGB8), 1);
        return w.Write();
    }

    // Gives null when the output was not fetched. Tests that read through the result depend on the
    // compute before it having succeeded.
    const uint8_t* Pixels(const KitRecorder& recorder, uint32_t uid)
    {
        const KitRecorder::Fetched* fetched = FindFetched(recorder, uid);
        return fetched != nullptr ? static_cast<const uint8_t*>(fetched->texture.buffer) : nullptr;
    }

    uint64_t Fnv1a(const uint8_t* bytes, size_t size)
    {
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }

    // Pushes take an index while the tests know UIDs, so this asks for descriptions until one
    // fails, which marks the end of the inputs. An unknown UID gives ~0u.
    unsigned InputIndex(SubstanceHandle* handle, uint32_t uid)
    {
        SubstanceInputDesc desc;
        for (unsigned i = 0; substanceHandleGetInputDesc(handle, i, &desc) == 0; ++i)
        {
            if (desc.inputId == uid)
                return i;
        }
        return ~0u;
    }

    class ProceduralEngine : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            handle = OpenLinked(recorder, LinkPackages({ GeneratorPackage() }));
            ASSERT_NE(nullptr, handle);
        }
        void TearDown() override
        {
            // GoogleTest runs TearDown even after a fatal failure in SetUp, so the handle may
            // still be null here.
            if (handle != nullptr)
            {
                EXPECT_EQ(0, substanceHandleRelease(handle));
            }
        }
        KitRecorder recorder;
        SubstanceHandle* handle = nullptr;
    };
}

TEST_F(ProceduralEngine, OutputsMatchTheirGeneratorDefinitions)
{
    ASSERT_EQ(0, ComputeOutputs(handle, { kCheckerUID, kGradientUID, kPickUID, kTintUID }));
    const uint8_t* checker = Pixels(recorder, kCheckerUID);
    const uint8_t* gradient = Pixels(recorder, kGradientUID);
    const uint8_t* pick = Pixels(recorder, kPickUID);
    const uint8_t* tint = Pixels(recorder, kTintUID);
    // Stops the test before the loops would read through a null pointer.
    ASSERT_TRUE(checker && gradient && pick && tint);
    const uint8_t red[4] = { 255, 0, 0, 255 };
    const uint8_t blue[4] = { 0, StoredByte(0.4f), 255, StoredByte(0.6f) };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            const int p = (y * kSide + x) * 4;
            // 4 cells across and 2 down, starting with the first colour.
            const uint8_t* cell = ((x * 4 / kSide + y * 2 / kSide) & 1) ? blue : red;
            // Cells are 4 texels wide and 8 high. Texel (5, 9) lies in cell (1, 1), whose sum 2 is
            // even, so it is red; texel (5, 0) lies in cell (1, 0) and is blue.
            EXPECT_EQ(0, memcmp(cell, checker + p, 4)) << x << "," << y;
            // Follows kPick: the checker's blue twice, then its red, then a constant one, which is
            // stored as 255. Blue's alpha of 0.6 therefore must not show.
            const uint8_t picked[4] = { cell[2], cell[2], cell[0], 255 };
            EXPECT_EQ(0, memcmp(picked, pick + p, 4)) << x << "," << y;
            // A ramp down the rows from black to (1, 0.5, 0.25).
            const float t = float(y) / float(kSide - 1);
            // Dividing by kSide - 1 puts the end colours exactly on the first and last rows: row 0
            // gives 0 and row 15 gives 1.
            const uint8_t ramp[4] = { StoredByte(t), StoredByte(0.5f * t), StoredByte(0.25f * t), 255 };
            EXPECT_EQ(0, memcmp(ramp, gradient + p, 4)) << x << "," << y;
            const uint8_t flat[4] = { StoredByte(0.2f), StoredByte(0.4f), StoredByte(0.6f), StoredByte(0.8f) };
            EXPECT_EQ(0, memcmp(flat, tint + p, 4));
        }
}

TEST_F(ProceduralEngine, TexturesHoldTheirLevelsAndOneLevelOfSlack)
{
    ASSERT_EQ(0, ComputeOutputs(handle, { kCheckerUID, kGradientUID }));
    // The checker has the full chain (record 0), 16 + 8 + 4 + 2 + 1 and one spare 1 x 1 level.
    const SubstanceTexture& chain = FindFetched(recorder, kCheckerUID)->texture;
    EXPECT_EQ(kSide, chain.level0Width);
    EXPECT_EQ(kSide, chain.level0Height);
    EXPECT_EQ(kSubstancePixelRGBA8, chain.pixelFormat);
    EXPECT_EQ(0, chain.mipmapCount);
    // 342 texels of 4 bytes make 1368 bytes.
    const size_t chainBytes = (256 + 64 + 16 + 4 + 1 + 1) * 4;
    // The buffer of the first output is the first event recorded, and the event's value is the
    // size asked for.
    EXPECT_EQ(KitRecorder::kMalloc, recorder.events[0].kind);
    EXPECT_EQ(chainBytes, recorder.events[0].value);
    const uint8_t* level0 = static_cast<const uint8_t*>(chain.buffer);
    const uint8_t* level1 = level0 + kSide * kSide * 4;
    for (int y = 0; y < kSide / 2; ++y)
        for (int x = 0; x < kSide / 2; ++x)
            for (int c = 0; c < 4; ++c)
            {
                // Each texel of level 1 averages a 2 x 2 block of level 0, with 2 added so that
                // the division rounds to nearest. Four texels of 255 sum to 1020, and 1022 / 4
                // gives 255 again. A block never straddles two cells here, as cells are 4 by 8
                // texels.
                const int sum = level0[((2 * y) * kSide + 2 * x) * 4 + c] + level0[((2 * y) * kSide + 2 * x + 1) * 4 + c] +
                    level0[((2 * y + 1) * kSide + 2 * x) * 4 + c] + level0[((2 * y + 1) * kSide + 2 * x + 1) * 4 + c];
                EXPECT_EQ((sum + 2) / 4, level1[(y * kSide / 2 + x) * 4 + c]);
            }
    // The last texel, bytes 1364 to 1367, belongs to no level of the chain.
    for (size_t i = chainBytes - 4; i < chainBytes; ++i)
        EXPECT_EQ(0, level0[i]) << "the spare level is cleared";
    // One level asked for: the record says 1 and the buffer holds two.
    const SubstanceTexture& single = FindFetched(recorder, kGradientUID)->texture;
    EXPECT_EQ(1, single.mipmapCount);
    // Each output records an allocation and a completion, so the second output's allocation is
    // event 2. Its size is 320 x 4 = 1280 bytes.
    EXPECT_EQ(uint64_t((256 + 64) * 4), recorder.events[2].value);
}

TEST_F(ProceduralEngine, NoiseWithAFixedSeedMatchesItsReference)
{
    ASSERT_EQ(0, ComputeOutputs(handle, { kNoiseUID }));
    const uint8_t* seven = Pixels(recorder, kNoiseUID);
    ASSERT_NE(nullptr, seven);
    // A copy, because the comparisons below come after recorder.FreeFetched and need the first
    // result intact.
    const std::vector<uint8_t> first(seven, seven + kSide * kSide * 4);
    // Recorded once from this generator; grey noise, opaque.
    EXPECT_EQ(0xe72d99582b54ba7cull, Fnv1a(first.data(), first.size()));
    // Lattice points (4 cells over 16 texels) land on texels 0 and 4 unblended.
    EXPECT_EQ(231, first[0]);
    EXPECT_EQ(94, first[4 * 4]);
    EXPECT_EQ(121, first[(4 * kSide) * 4]);
    for (int p = 0; p < kSide * kSide; ++p)
    {
        EXPECT_EQ(first[p * 4], first[p * 4 + 1]);
        EXPECT_EQ(255, first[p * 4 + 3]);
    }
    recorder.FreeFetched();
    // The same seed gives the same bytes; another seed other bytes.
    ASSERT_EQ(0, ComputeOutputs(handle, { kNoiseUID }));
    EXPECT_EQ(0, memcmp(first.data(), Pixels(recorder, kNoiseUID), first.size()));
    recorder.FreeFetched();
    // The seed is a single integer, but the array has four elements like the other pushed values.
    // The package's own seed is 7.
    const int32_t seed[4] = { 8, 0, 0, 0 };
    ASSERT_EQ(0, substanceHandlePushInput(handle, 0, InputIndex(handle, kSeedInput), kSubstanceInputInt, seed));
    ASSERT_EQ(0, ComputeOutputs(handle, { kNoiseUID }));
    EXPECT_NE(0, memcmp(first.data(), Pixels(recorder, kNoiseUID), first.size()));
}

TEST_F(ProceduralEngine, PushedInputsChangeTheirOutputs)
{
    // "$time" 0.375 at rate 2 is three quarters of the way from black to white.
    const float time[4] = { 0.375f, 0, 0, 0 };
    ASSERT_EQ(0, substanceHandlePushInput(handle, 0, InputIndex(handle, kTimeInput), kSubstanceInputFloat, time));
    const float tint[4] = { 1, 0, 0.5f, 1 };
    ASSERT_EQ(0, substanceHandlePushInput(handle, 0, InputIndex(handle, kTintInput), kSubstanceInputFloat4, tint));
    // A new size changes the description and the texture.
    const int32_t size[4] = { 3, 5, 0, 0 };
    ASSERT_EQ(0, substanceHandlePushInput(handle, 0, InputIndex(handle, kSizeInput), kSubstanceInputInt2, size));
    SubstanceOutputDesc desc;
    // Output 0 is the checker. Its description is read before anything is computed, so the push
    // alone has to update it: 2^3 = 8 across and 2^5 = 32 down.
    ASSERT_EQ(0, substanceHandleGetOutputDesc(handle, 0, &desc));
    EXPECT_EQ(8u, desc.level0Width);
    EXPECT_EQ(32u, desc.level0Height);
    ASSERT_EQ(0, ComputeOutputs(handle, { kTimeUID, kTintUID }));
    // 0.375 x 2 = 0.75, whose fraction is 0.75. The ends are black and white, so the first channel
    // holds that value directly.
    EXPECT_EQ(StoredByte(0.75f), Pixels(recorder, kTimeUID)[0]);
    const uint8_t expected[4] = { 255, 0, StoredByte(0.5f), 255 };
    EXPECT_EQ(0, memcmp(expected, Pixels(recorder, kTintUID), 4));
    EXPECT_EQ(8, FindFetched(recorder, kTintUID)->texture.level0Width);
    EXPECT_EQ(32, FindFetched(recorder, kTintUID)->texture.level0Height);
}

// A checker of the tint and blue: the tint where the mask is 0, blue where it is 1, half and half
// where a grey mask is 0.5; pushing the tint changes only its cells.
TEST(ProceduralEngineMix, TheMaskBlendsItsTwoSourcesAndTheInputReachesItsCells)
{
    ProceduralPackageWriter w;
    w.AddIntInput(kSizeInput, kSubstanceInputInt2, "$outputsize", { 2, 2 }, { kCheckerUID, kGradientUID });
    const uint32_t tint = w.AddFloatInput(kTintInput, kSubstanceInputFloat4, "tint", Rgba(1, 0, 0, 1), { kCheckerUID });
    // This constant takes the tint input as its colour, so the zeros given here are not used.
    const uint32_t colour = w.AddConstant(Rgba(0, 0, 0, 0), tint);
    // Without an input, this constant keeps its own colour whatever is pushed.
    const uint32_t blue = w.AddConstant(Rgba(0, 0, 1, 1));
    w.AddOutput(kCheckerUID, "cells", w.AddMix(colour, blue, w.AddChecker(2, 2, Rgba(0, 0, 0, 0), Rgba(1, 1, 1, 1))), 1);
    // Half of red (1, 0, 0, 1) and half of blue (0, 0, 1, 1) give (0.5, 0, 0.5, 1): alpha stays
    // full because both sources are opaque.
    w.AddOutput(kGradientUID, "half", w.AddMix(colour, blue, w.AddConstant(Rgba(0.5f, 0.5f, 0.5f, 0.5f))), 1);
    KitRecorder recorder;
    SubstanceHandle* handle = OpenLinked(recorder, LinkPackages({ w.Write() }));
    ASSERT_NE(nullptr, handle);
    ASSERT_EQ(0, ComputeOutputs(handle, { kCheckerUID, kGradientUID }));
    const uint8_t red[4] = { 255, 0, 0, 255 }, navy[4] = { 0, 0, 255, 255 }, purple[4] = { StoredByte(0.5f), 0, StoredByte(0.5f), 255 };
    EXPECT_EQ(0, memcmp(red, Pixels(recorder, kCheckerUID), 4)) << "cell (0, 0)";
    // The texture is 4 x 4 with 2 x 2 cells, so each cell is 2 texels wide. Texel 2 of the first
    // row, at byte 8, opens the second cell.
    EXPECT_EQ(0, memcmp(navy, Pixels(recorder, kCheckerUID) + 2 * 4, 4)) << "cell (1, 0)";
    EXPECT_EQ(0, memcmp(purple, Pixels(recorder, kGradientUID), 4));
    recorder.FreeFetched();
    const float green[4] = { 0, 1, 0, 1 };
    ASSERT_EQ(0, substanceHandlePushInput(handle, 0, InputIndex(handle, kTintInput), kSubstanceInputFloat4, green));
    ASSERT_EQ(0, ComputeOutputs(handle, { kCheckerUID }));
    const uint8_t greenCell[4] = { 0, 255, 0, 255 };
    EXPECT_EQ(0, memcmp(greenCell, Pixels(recorder, kCheckerUID), 4)) << "the pushed tint";
    EXPECT_EQ(0, memcmp(navy, Pixels(recorder, kCheckerUID) + 2 * 4, 4)) << "blue stays";
    // There is no fixture here, so the test has to release the handle itself.
    EXPECT_EQ(0, substanceHandleRelease(handle));
}

TEST_F(ProceduralEngine, PushesCheckFlagsTypesIndicesAndUIDs)
{
    const unsigned tintIndex = InputIndex(handle, kTintInput);
    const float red[4] = { 1, 0, 0, 1 };
    EXPECT_NE(0, substanceHandlePushInput(handle, 1, tintIndex, kSubstanceInputFloat4, red)) << "unknown flag";
    EXPECT_NE(0, substanceHandlePushInput(handle, 0, tintIndex, kSubstanceInputFloat3, red)) << "wrong type";
    EXPECT_NE(0, substanceHandlePushInput(handle, 0, 99, kSubstanceInputFloat4, red)) << "past the last input";
    // A hint changes nothing.
    EXPECT_EQ(0, substanceHandlePushInput(handle, kSubstancePushHint, tintIndex, kSubstanceInputFloat4, red));
    // The first UID is valid and the second is not. A count of 2 shows that one bad entry refuses
    // the whole push; a count of 1 uses only the valid one, so that refusal comes from the flags.
    const uint32_t unknown[2] = { kTintUID, 99 };
    EXPECT_NE(0, substanceHandlePushOutputs(handle, kSubstanceOutputsByUID, unknown, 2, nullptr));
    EXPECT_NE(0, substanceHandlePushOutputs(handle, 0, unknown, 1, nullptr)) << "outputs go by UID";
    // Hinted outputs compute nothing, and neither does the refused push above.
    EXPECT_EQ(0, substanceHandlePushOutputs(handle, kSubstanceOutputsByUID | kSubstancePushHint, unknown, 1, nullptr));
    // A start with nothing queued succeeds and makes no callbacks.
    EXPECT_EQ(0, substanceHandleStart(handle, 0));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_NE(0, substanceHandleStart(handle, 1)) << "only synchronous starts";

    ASSERT_EQ(0, ComputeOutputs(handle, { kTintUID }));
    // Still the default 0.2: neither the refused pushes nor the hinted red reached the input.
    EXPECT_EQ(StoredByte(0.2f), Pixels(recorder, kTintUID)[0]);
    SubstanceTexture texture;
    // The recorder already fetched this output while it was being computed, and an output can be
    // taken only once.
    EXPECT_NE(0, substanceHandleGetOutputs(handle, kSubstanceOutputsByUID, kTintUID, 1, &texture)) << "taken already";
    EXPECT_NE(0, substanceHandleGetOutputs(handle, kSubstanceOutputsByUID, 99, 1, &texture));
    SubstanceInputDesc input;
    SubstanceOutputDesc output;
    // The package has five inputs and seven outputs, so 4 and 6 are the last valid indices and 5
    // and 7 the first refused.
    EXPECT_EQ(0, substanceHandleGetInputDesc(handle, 4, &input));
    EXPECT_NE(0, substanceHandleGetInputDesc(handle, 5, &input));
    EXPECT_EQ(0, substanceHandleGetOutputDesc(handle, 6, &output));
    EXPECT_NE(0, substanceHandleGetOutputDesc(handle, 7, &output));
}

TEST_F(ProceduralEngine, CallbacksRunInOrderOnTheCallingThread)
{
    const unsigned pictureIndex = InputIndex(handle, kPictureInput);
    // The callback receives this very object, as its address check shows, so it has to live
    // through both computations below.
    SubstanceTextureInput picture = {};
    std::vector<uint8_t> rgb(kSide * kSide * 3);
    // The cast wraps at 256, giving bytes that differ between neighbours, so a shifted or swapped
    // channel shows up.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i);
    recorder.onLock = [&](SubstanceTextureInput& image) {
        // The request comes first: the output's size, its node's format, one level.
        EXPECT_EQ(&picture, &image);
        EXPECT_EQ(uint32_t(kSide), image.requestWidth);
        EXPECT_EQ(uint32_t(kSide), image.requestHeight);
        EXPECT_EQ(kSubstancePixelRGB8, image.requestFormat);
        EXPECT_EQ(1, image.requestMipmapCount);
        image.texture = { rgb.data(), uint16_t(kSide), uint16_t(kSide), kSubstancePixelRGB8, 0, 1, 0 };
    };
    // The lock callback is set before the push and runs only once the picture output is computed.
    ASSERT_EQ(0, substanceHandlePushInput(handle, 0, pictureIndex, kSubstanceInputImage, &picture));
    ASSERT_EQ(0, ComputeOutputs(handle, { kPictureUID, kTintUID }));
    using K = KitRecorder;
    // The picture's buffer is allocated before its input is locked, and the input is unlocked
    // before completion is reported. The tint needs no image, so it only allocates and completes.
    EXPECT_EQ((std::vector<K::EventKind>{ K::kMalloc, K::kLock, K::kUnlock, K::kCompleted, K::kMalloc, K::kCompleted }),
        recorder.Kinds());
    EXPECT_EQ(pictureIndex, recorder.events[1].value);
    EXPECT_EQ(pictureIndex, recorder.events[2].value);
    for (const K::Event& event : recorder.events)
        EXPECT_EQ(std::this_thread::get_id(), event.thread);
    const uint8_t* read = Pixels(recorder, kPictureUID);
    for (int p = 0; p < kSide * kSide; ++p)
    {
        // The source has 3 bytes per texel and the output 4, so the strides differ; the added
        // alpha has to be 255.
        EXPECT_EQ(0, memcmp(&rgb[p * 3], read + p * 4, 3)) << p;
        EXPECT_EQ(255, read[p * 4 + 3]);
    }

    // An answer that does not match the request reads as zeros; outputs left untaken are freed
    // by the flush.
    recorder.FreeFetched();
    recorder.events.clear();
    // With fetching off, a finished output stays with the handle until it is taken by hand or
    // flushed.
    recorder.fetchOnCompleted = false;
    recorder.onLock = [&](SubstanceTextureInput& image) {
        // The width is 8 where 16 was requested; the height and format still match.
        image.texture = { rgb.data(), uint16_t(kSide / 2), uint16_t(kSide), kSubstancePixelRGB8, 0, 1, 0 };
    };
    const uint32_t pictureUID = kPictureUID;
    ASSERT_EQ(0, substanceHandlePushOutputs(handle, kSubstanceOutputsByUID, &pictureUID, 1, nullptr));
    ASSERT_EQ(0, substanceHandleStart(handle, 0));
    SubstanceTexture texture;
    ASSERT_EQ(0, substanceHandleGetOutputs(handle, kSubstanceOutputsByUID, kPictureUID, 1, &texture));
    const uint8_t zeros[4] = {};
    // The whole texel is zero, alpha included, unlike the 255 that an accepted RGB image gets.
    EXPECT_EQ(0, memcmp(zeros, texture.buffer, 4));
    // Taken by hand, so it is added to the recorder's list next to the textures the recorder
    // fetches itself.
    recorder.fetched.push_back({ kPictureUID, texture });
    ASSERT_EQ(0, ComputeOutputs(handle, { kTintUID }));
    // The single free at the end is the tint's buffer, which nobody took. The picture's was taken
    // above, so the handle no longer frees it.
    EXPECT_EQ((std::vector<K::EventKind>{ K::kMalloc, K::kLock, K::kUnlock, K::kCompleted, K::kMalloc, K::kCompleted, K::kFree }),
        recorder.Kinds());
}

TEST_F(ProceduralEngine, AShortBudgetAsksForMoreAndStillComputes)
{
    SubstanceResources resources = {};
    // Every core is first left as it is, then core 0 alone is set to be used.
    memset(resources.cores, kSubstanceCoreLeave, sizeof(resources.cores));
    resources.cores[0] = kSubstanceCoreUse;
    // One byte is too little for any output but is still a budget, unlike 0, which means none.
    resources.memoryBudget = 1;
    ASSERT_EQ(0, substanceHandleSwitchResources(handle, 0, &resources, nullptr, 0));
    // The callback raises the budget from inside the computation: the second output fits.
    recorder.onRaiseBudget = [&](SubstanceHandle* h) {
        // Changes a copy, so resources keeps its small budget for the lines below.
        SubstanceResources raised = resources;
        // 128 << 20 is 134217728 bytes, far more than both outputs need, so the engine asks only
        // once, before the first allocation.
        raised.memoryBudget = 128u << 20;
        EXPECT_EQ(0, substanceHandleSwitchResources(h, 0, &raised, nullptr, 0));
    };
    ASSERT_EQ(0, ComputeOutputs(handle, { kTintUID, kCheckerUID }));
    using K = KitRecorder;
    EXPECT_EQ((std::vector<K::EventKind>{ K::kRaiseBudget, K::kMalloc, K::kCompleted, K::kMalloc, K::kCompleted }),
        recorder.Kinds());
    EXPECT_EQ(recorder.events[1].value, recorder.events[0].value) << "the bytes the output needs";
    EXPECT_NE(nullptr, Pixels(recorder, kTintUID));
    EXPECT_NE(nullptr, Pixels(recorder, kCheckerUID));

    // No budget (0) never asks.
    recorder.events.clear();
    resources.memoryBudget = 0;
    ASSERT_EQ(0, substanceHandleSwitchResources(handle, 0, &resources, nullptr, 0));
    ASSERT_EQ(0, ComputeOutputs(handle, { kGradientUID }));
    EXPECT_EQ((std::vector<K::EventKind>{ K::kMalloc, K::kCompleted }), recorder.Kinds());

    // Cores are 9 or 1; the other arguments are zero.
    SubstanceResources bad = resources;
    // A single bad entry among otherwise valid cores is enough for a refusal. The three calls
    // after it each break one other argument.
    bad.cores[5] = 3;
    EXPECT_NE(0, substanceHandleSwitchResources(handle, 0, &bad, nullptr, 0));
    EXPECT_NE(0, substanceHandleSwitchResources(handle, 1, &resources, nullptr, 0));
    EXPECT_NE(0, substanceHandleSwitchResources(handle, 0, &resources, nullptr, 1));
    EXPECT_NE(0, substanceHandleSwitchResources(handle, 0, nullptr, nullptr, 0));
}

TEST(ProceduralEngineData, HandlesOpenOnlyAlignedWholeLinkedData)
{
    KitRecorder recorder;
    const std::vector<uint8_t> package = GeneratorPackage();
    const std::vector<uint8_t> linked = LinkPackages({ package });
    ASSERT_FALSE(linked.empty());
    SubstanceHandle* handle = nullptr;
    // Words give the buffer 4-byte alignment. Rounding down (size + 8) / 4 still leaves at least 5
    // bytes to spare, enough for the shift by one byte further on.
    std::vector<uint32_t> aligned((linked.size() + 8) / 4);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(aligned.data());
    memcpy(bytes, linked.data(), linked.size());
    EXPECT_NE(0, substanceHandleInit(&handle, recorder.context, package.data(), package.size(), nullptr))
        << "a package is not linked data";
    // Starts at 7 because size 0 has a meaning of its own. Sizes 7 and 14 end within the 16-byte
    // header; the longer ones disagree with the total recorded in it.
    for (size_t size = 7; size < linked.size(); size += 7)
        EXPECT_NE(0, substanceHandleInit(&handle, recorder.context, bytes, size, nullptr)) << size;
    // The ranges overlap, so memmove is needed where memcpy would be undefined. The content is
    // whole and only its address is odd.
    memmove(bytes + 1, bytes, linked.size());
    EXPECT_NE(0, substanceHandleInit(&handle, recorder.context, bytes + 1, linked.size(), nullptr)) << "misaligned";
    // Moves the data back to the aligned start, since the successful open below reads it there.
    memmove(bytes, bytes + 1, linked.size());
    // Size 0: the size the header records.
    ASSERT_EQ(0, substanceHandleInit(&handle, recorder.context, bytes, 0, nullptr));
    // Refused while the handle lives, so the handle has to be released before its context.
    EXPECT_NE(0, substanceContextRelease(recorder.context)) << "a handle is still open";
    EXPECT_EQ(0, substanceHandleRelease(handle));
}
