// The gradient's stored form through the real binary visitors.
#include <gtest/gtest.h>
#include "Runtime/Math/Gradient.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    // Two colour keys at the ends of the range and constant full alpha, so the colour at any time
    // is easy to work out by hand.
    Gradient RedToBlue()
    {
        Gradient g;
        GradientColorKey colors[2] = { { ColorRGBA(1, 0, 0, 1), 0.0f }, { ColorRGBA(0, 0, 1, 1), 1.0f } };
        GradientAlphaKey alphas[2] = { { 1.0f, 0.0f }, { 1.0f, 1.0f } };
        g.SetKeys(colors, 2, alphas, 2);
        return g;
    }

    // CompleteWriting must run before bytes is returned: until then the array has the size of
    // whole 256-byte blocks, not of the stored gradient.
    dynamic_array<uint8_t> Write(Gradient& g)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        g.Transfer(transfer);
        EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
        return bytes;
    }

    // Returns the reader's end position, so a caller can check that reading used up exactly what
    // was written.
    size_t Read(Gradient& g, const dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        g.Transfer(transfer);
        EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
        return transfer.GetCachedReader().End();
    }

    // Keys (8 x 4 bytes), colour times and alpha times (8 x 2 bytes each), then the two counts.
    const size_t kColorCountOffset = 64;
    // The offsets follow from 32 + 16 + 16 = 64. The two one-byte counts end at 66, and the stored
    // size of 68 is the next multiple of four.
    const size_t kAlphaCountOffset = 65;
}

TEST(GradientTransfer, RoundTripsThrough68Bytes)
{
    Gradient g = RedToBlue();
    dynamic_array<uint8_t> bytes = Write(g);
    ASSERT_EQ(68u, bytes.size());
    EXPECT_EQ(2, bytes[kColorCountOffset]);
    EXPECT_EQ(2, bytes[kAlphaCountOffset]);

    Gradient back;
    EXPECT_EQ(68u, Read(back, bytes));
    // Halfway between the keys red and blue are each at half of 255, which is 127 after the
    // fraction is dropped.
    EXPECT_EQ(ColorRGBA32(127, 0, 127, 255), back.Evaluate(0.5f));
    // Goes through all key slots and not just the two in use, because the stored form carries
    // every slot.
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        EXPECT_EQ(g.GetKey(i), back.GetKey(i));
        EXPECT_EQ(g.GetColorTime(i), back.GetColorTime(i));
        EXPECT_EQ(g.GetAlphaTime(i), back.GetAlphaTime(i));
    }
}

// Overwrites the count bytes of a valid stream and expects reading to bring each into 2 to 8: 99
// and 255 become 8, 0 and 1 become 2, while 5 and 3 pass unchanged. The counts decide how far
// Evaluate looks into the fixed key arrays.
TEST(GradientTransfer, StoredKeyCountsAreBroughtIntoRange)
{
    struct Case { uint8_t colorCount, alphaCount; int expectedColor, expectedAlpha; };
    const Case cases[] = { { 99, 1, 8, 2 }, { 0, 255, 2, 8 }, { 5, 3, 5, 3 } };
    for (const Case& c : cases)
    {
        // Each case starts from a freshly written stream, so no altered byte carries over.
        Gradient g = RedToBlue();
        dynamic_array<uint8_t> bytes = Write(g);
        bytes[kColorCountOffset] = c.colorCount;
        bytes[kAlphaCountOffset] = c.alphaCount;
        Gradient back;
        Read(back, bytes);
        EXPECT_EQ(c.expectedColor, back.GetNumColorKeys()) << int(c.colorCount);
        EXPECT_EQ(c.expectedAlpha, back.GetNumAlphaKeys()) << int(c.alphaCount);
        back.Evaluate(0.5f); // stays inside the key arrays
    }
}
