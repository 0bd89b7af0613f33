#include <gtest/gtest.h>
#include "Runtime/Serialize/TransferFunctions/BlobWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TargetPlatformPointerSize.h"

namespace
{
    struct Values
    {
        uint32_t* values = nullptr;
        uint32_t count = 0;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { transfer.TransferBlobPointer(values, count, "values"); }
    };

    struct TwoArrays
    {
        uint32_t* first = nullptr;
        uint32_t* second = nullptr;
        uint16_t tag = 0;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.TransferBlobPointer(first, 3, "first");
            transfer.TransferBlobPointer(second, 3, "second");
            transfer.Transfer(tag, "tag");
        }
    };

    struct Node
    {
        uint32_t id = 0;
        Values* child = nullptr;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(id, "id");
            transfer.TransferBlobPointer(child, 1, "child");
        }
    };

    uint32_t Word(const dynamic_array<uint8_t>& b, size_t at)
    {
        uint32_t w;
        memcpy(&w, b.data() + at, 4);
        return w;
    }

    int64_t Slot64(const dynamic_array<uint8_t>& b, size_t at)
    {
        int64_t w;
        memcpy(&w, b.data() + at, 8);
        return w;
    }
}

TEST(BlobWriteTransfer, RootWithOnePointerPerTarget)
{
    uint32_t data[3] = { 7, 8, 9 };
    struct Case { int target; size_t slot; } cases[] = { { -2, 4 }, { 25, 8 }, { 19, 8 }, { 9, 4 } };
    for (const Case& c : cases)
    {
        Values root;
        root.values = data;
        root.count = 3;
        dynamic_array<uint8_t> buffer;
        BlobWriteTransfer transfer(buffer, 0, c.target);
        transfer.Transfer(root);
        ASSERT_EQ(buffer.size(), c.slot + 12) << c.target;
        if (c.slot == 8)
            EXPECT_EQ(Slot64(buffer, 0), 8) << c.target; // offset 8, then four zero bytes
        else
            EXPECT_EQ(Word(buffer, 0), 4u);
        EXPECT_EQ(Word(buffer, c.slot), 7u);
        EXPECT_EQ(Word(buffer, c.slot + 8), 9u);
    }
}

TEST(TargetPlatformUses8BytePointers, OnlyFourCodesHaveEightBytePointers)
{
    for (int code = -3; code <= 40; ++code)
        EXPECT_EQ(code == 19 || code == 22 || code == 24 || code == 25, TargetPlatformUses8BytePointers(code)) << code;
    EXPECT_FALSE(TargetPlatformUses8BytePointers(INT32_MIN));
    EXPECT_FALSE(TargetPlatformUses8BytePointers(INT32_MAX));
}

// The unset target (-2, what every caller passes) keeps 4-byte offsets on this 64-bit host.
TEST(BlobWriteTransfer, AnUnsetTargetWritesFourByteOffsets)
{
    uint32_t a[3] = { 1, 2, 3 };
    uint32_t b[3] = { 4, 5, 6 };
    TwoArrays root;
    root.first = a;
    root.second = b;
    root.tag = 0x55;
    dynamic_array<uint8_t> buffer;
    BlobWriteTransfer transfer(buffer, 0, -2);
    EXPECT_FALSE(transfer.HasEightBytePointers());
    EXPECT_EQ(4u, transfer.GetPointerSize());
    transfer.Transfer(root);
    // Root: two 4-byte slots and a 2-byte tag, padded to 12; then the two arrays.
    ASSERT_EQ(buffer.size(), 12u + 12u + 12u);
    EXPECT_EQ(Word(buffer, 0), 12u);
    EXPECT_EQ(Word(buffer, 4), 20u);  // from 4 to the second array at 24
    EXPECT_EQ(Word(buffer, 8) & 0xFFFF, 0x55u);
    EXPECT_EQ(Word(buffer, 24), 4u);
}

TEST(BlobWriteTransfer, NullPointerWritesZeroAndNoBlock)
{
    Values root;
    dynamic_array<uint8_t> buffer;
    BlobWriteTransfer transfer(buffer, 0, 24);
    transfer.Transfer(root);
    ASSERT_EQ(buffer.size(), 8u);
    EXPECT_EQ(Slot64(buffer, 0), 0);
}

TEST(BlobWriteTransfer, SharedArraysAreStoredOnceWithSignExtendedOffsets)
{
    uint32_t a[3] = { 1, 2, 3 };
    uint32_t b[3] = { 1, 2, 3 };
    TwoArrays root;
    root.first = a;
    root.second = b;
    root.tag = 0x55;
    dynamic_array<uint8_t> buffer;
    BlobWriteTransfer transfer(buffer, 0, 22);
    transfer.SetShareData(true);
    transfer.Transfer(root);
    // Root: two 8-byte slots and a 2-byte tag, padded to 24; then one array of 12 bytes.
    ASSERT_EQ(buffer.size(), 24u + 12u);
    EXPECT_EQ(Slot64(buffer, 0), 24);
    EXPECT_EQ(Slot64(buffer, 8), 16); // from 8 to the same array at 24
    EXPECT_EQ(Word(buffer, 16) & 0xFFFF, 0x55u);

    // A nested block that matches data laid out before its pointer gets a negative offset.
    uint32_t same[1] = { 5 };
    Values inner;
    inner.values = same;
    inner.count = 1;
    Node node;
    node.id = 5;
    node.child = &inner;
    dynamic_array<uint8_t> nested;
    BlobWriteTransfer sharing(nested, 0, 25);
    sharing.SetShareData(true);
    sharing.Transfer(node);
    // Node: id (4) + pad + slot at 8 → 16 bytes; Values block at 16 (slot), its data at 24.
    // The data {5} equals the node's id at 0, so the Values slot points back to 0.
    ASSERT_EQ(nested.size(), 24u);
    EXPECT_EQ(Slot64(nested, 8), 8);
    EXPECT_EQ(Slot64(nested, 16), -16);
}

TEST(BlobWriteTransfer, SwappedBytesForOtherByteOrder)
{
    uint32_t data[1] = { 0x01020304 };
    Values root;
    root.values = data;
    root.count = 1;
    dynamic_array<uint8_t> buffer;
    BlobWriteTransfer transfer(buffer, kSwapEndianess, 25);
    transfer.Transfer(root);
    ASSERT_EQ(buffer.size(), 12u);
    const uint8_t expected[] = { 0, 0, 0, 0, 0, 0, 0, 8, 1, 2, 3, 4 };
    EXPECT_EQ(memcmp(buffer.data(), expected, sizeof(expected)), 0);
}
