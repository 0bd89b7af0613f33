/*
 * Checks the binary transfers by sending small structs through them in memory. Write and Read run
 * the same Transfer method in both directions, so a field order that differs between writer and
 * reader shows up as a wrong value or a wrong end position. Further tests feed hand-made or
 * damaged streams to the reader and look at the result, the out-of-bounds state and the captured
 * log. The remap tests run a Transfer method with no stream at all and watch which IDs reach the
 * functor.
 */
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"

namespace
{
    // A stand-in for a persistent pointer: remap visits its id, the stream holds it as-is.
    struct Reference
    {
        int32_t m_ID = 0;
        static const char* GetTypeString() { return "PPtr<Thing>"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            // The choice is made at compile time because BinaryReadTransfer has no
            // MapPPtrInstanceID; the branch not taken is never instantiated for it.
            if constexpr (TransferFunction::IsRemapPPtrTransfer())
                transfer.MapPPtrInstanceID(m_ID);
            else
                transfer.Transfer(m_ID, "m_FileID");
        }
    };

    // Mixes single bytes, wide values, containers, references and a typeless block in one object,
    // so that a size or padding error in one field shifts the fields behind it. m_Last comes at
    // the end to catch such a shift.
    struct Sample
    {
        bool m_Enabled = false;
        bool m_Visible = false;
        uint8_t m_Mode = 0;
        int32_t m_Count = 0;
        double m_Scale = 0;
        std::vector<float> m_Weights;
        dynamic_array<int16_t> m_Indices;
        EngineString m_Name;
        std::vector<EngineString> m_Tags;
        std::map<EngineString, int32_t> m_Table;
        Reference m_Owner;
        std::vector<Reference> m_Links;
        dynamic_array<uint8_t> m_Blob;
        uint64_t m_Last = 0;

        static const char* GetTypeString() { return "Sample"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TRANSFER(m_Enabled);
            TRANSFER(m_Visible);
            TRANSFER(m_Mode);
            // Three single bytes precede this, so one byte of padding brings m_Count to a multiple
            // of four.
            transfer.Align();
            TRANSFER(m_Count);
            TRANSFER(m_Scale);
            TRANSFER(m_Weights);
            TRANSFER(m_Indices);
            // Two-byte elements can end off a four-byte boundary: the 301 values of MakeSample
            // take 602 bytes and need two more.
            transfer.Align();
            TRANSFER(m_Name);
            TRANSFER(m_Tags);
            TRANSFER(m_Table);
            transfer.Transfer(m_Owner, "m_Owner", kStrongPPtrMetaFlag);
            TRANSFER(m_Links);
            // When writing, this is the size that gets stored. When reading, it is only a starting
            // value that TransferTypelessSize replaces with the stored size, or with 0 if that is
            // refused.
            int32_t blobSize = int32_t(m_Blob.size());
            transfer.TransferTypelessSize(blobSize, "m_Blob");
            // The resize has to come before data() is taken below, as the read fills exactly
            // blobSize bytes through that pointer.
            if constexpr (TransferFunction::IsReading())
                m_Blob.resize_uninitialized(size_t(blobSize));
            transfer.TransferTypelessBytes(blobSize, m_Blob.data());
            TRANSFER(m_Last);
        }
    };

    Sample MakeSample()
    {
        Sample s;
        s.m_Enabled = true;
        s.m_Mode = 3;
        s.m_Count = -42;
        s.m_Scale = 2.5;
        s.m_Weights = { 0.5f, 1.5f, 2.5f };
        // An odd number of elements, so that the padding after the array is really exercised.
        for (int i = 0; i < 301; ++i)
            s.m_Indices.push_back(int16_t(i * 3 - 100));
        s.m_Name = "Cube";
        // The empty string in the middle checks that an element without characters does not
        // disturb the next one.
        s.m_Tags = { "a", "", "three" };
        s.m_Table["x"] = 1;
        s.m_Table["yy"] = 2;
        s.m_Owner.m_ID = -12;
        s.m_Links.resize(2);
        s.m_Links[0].m_ID = -14;
        // ID 0 is the null reference; the remap test expects it to be visited but to stay 0.
        s.m_Links[1].m_ID = 0;
        // Five bytes are followed by three of padding, so the blob does not end on a boundary by
        // itself.
        for (int i = 0; i < 5; ++i)
            s.m_Blob.push_back(uint8_t(0xA0 + i));
        s.m_Last = 0x0102030405060708ull;
        return s;
    }

    // Takes the object by non-const reference because one Transfer method serves both reading and
    // writing. The bytes count as finished only once CompleteWriting has reported success.
    template<class T>
    dynamic_array<uint8_t> Write(T& object)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        object.Transfer(transfer);
        EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
        return bytes;
    }

    // Returns the position where reading ended, which equals bytes.size() when the object used up
    // the whole stream. The reader's range covers exactly the given bytes, so a test can cut the
    // stream short by passing fewer of them.
    template<class T>
    size_t Read(T& object, const dynamic_array<uint8_t>& bytes, bool* outOfBounds = nullptr)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        object.Transfer(transfer);
        if (outOfBounds)
            *outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
        return transfer.GetCachedReader().End();
    }

    struct Three
    {
        bool a = true, b = false;
        uint8_t c = 7;
        int32_t d = 0x11223344;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TRANSFER(a);
            TRANSFER(b);
            TRANSFER(c);
            transfer.Align();
            TRANSFER(d);
        }
    };

    struct JustAString
    {
        uint8_t lead = 9;
        EngineString text;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TRANSFER(lead);
            transfer.Align();
            TRANSFER(text);
        }
    };

    // Each case: the bytes of one object whose count claims far more than the stream holds.
    struct VectorHolder
    {
        std::vector<double> values;
        template<class T> void Transfer(T& transfer) { TRANSFER(values); }
    };
    struct StringHolder
    {
        EngineString text;
        template<class T> void Transfer(T& transfer) { TRANSFER(text); }
    };
    struct NestedHolder
    {
        std::vector<std::vector<int32_t> > lists;
        template<class T> void Transfer(T& transfer) { TRANSFER(lists); }
    };
    struct TypelessHolder
    {
        // Starts at -1 so that the 0 set for a refused size can be told from a field left
        // untouched.
        int32_t size = -1;
        template<class T> void Transfer(T& transfer) { transfer.TransferTypelessSize(size, "data"); }
    };
    struct Blob
    {
        dynamic_array<uint8_t> data;
        int32_t after = 0;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            int32_t size = int32_t(data.size());
            transfer.TransferTypelessSize(size, "data");
            if constexpr (TransferFunction::IsReading())
                data.resize_uninitialized(size_t(size));
            transfer.TransferTypelessBytes(size, data.data());
            TRANSFER(after);
        }
    };
    struct Pixels
    {
        dynamic_array<uint32_t> pixels;
        template<class T> void Transfer(T& transfer) { TRANSFER(pixels); }
    };

    // An element far larger in memory than in the stream.
    struct Wide
    {
        int32_t value = 0;
        // Never transferred: an element takes 4 bytes in the stream but 4096 in memory, which
        // makes a count that looks modest in the stream costly to allocate.
        char unused[4092] = {};
        template<class T> void Transfer(T& transfer) { TRANSFER(value); }
    };
    struct WideHolder
    {
        std::vector<Wide> items;
        template<class T> void Transfer(T& transfer) { TRANSFER(items); }
    };
    struct TagsHolder
    {
        std::vector<EngineString> tags;
        template<class T> void Transfer(T& transfer) { TRANSFER(tags); }
    };

    // Builds a stream whose count is independent of what follows it, so the count can claim more
    // elements than the zeros provide.
    dynamic_array<uint8_t> CountThenZeros(int32_t count, size_t zeros)
    {
        dynamic_array<uint8_t> bytes;
        bytes.resize_initialized(4 + zeros, 0);
        memcpy(bytes.data(), &count, 4);
        return bytes;
    }

    // Records the visited IDs in order along with their flags, and keeps them over several passes.
    // Adding ten makes a changed ID easy to see, while 0 is returned as it is because it means no
    // object.
    struct AddTen : GenerateIDFunctor
    {
        std::vector<std::pair<int32_t, int> > seen;
        int32_t MapInstanceID(int32_t id, int metaFlags) override
        {
            seen.push_back(std::make_pair(id, metaFlags));
            return id == 0 ? 0 : id + 10;
        }
    };
}

TEST(BinaryTransfer, PlainFieldsAreWrittenWithOnePaddingByte)
{
    Three three;
    dynamic_array<uint8_t> bytes = Write(three);
    // The zero in fourth place is the padding after a, b and c; the integer then follows with its
    // lowest byte first.
    const uint8_t expected[] = { 1, 0, 7, 0, 0x44, 0x33, 0x22, 0x11 };
    ASSERT_EQ(bytes.size(), sizeof(expected));
    EXPECT_EQ(memcmp(bytes.data(), expected, sizeof(expected)), 0);
}

TEST(BinaryTransfer, StringsAreACountTheBytesAndPadding)
{
    // The lead byte and its padding fill the first four bytes, then come the count and the
    // characters. "ab" needs two bytes to reach the next boundary, "abcd" none.
    struct Case { const char* text; std::vector<uint8_t> bytes; } cases[] = {
        { "", { 9, 0, 0, 0, 0, 0, 0, 0 } }, // no padding after an empty string
        { "ab", { 9, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 0 } },
        { "abcd", { 9, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 'd' } },
    };
    for (const Case& c : cases)
    {
        JustAString s;
        s.text = c.text;
        dynamic_array<uint8_t> bytes = Write(s);
        ASSERT_EQ(bytes.size(), c.bytes.size()) << c.text;
        EXPECT_EQ(memcmp(bytes.data(), c.bytes.data(), bytes.size()), 0) << c.text;
        JustAString back;
        // Old content makes the empty case meaningful: reading a count of 0 has to clear the
        // string, not leave it alone.
        back.text = "junk";
        EXPECT_EQ(Read(back, bytes), bytes.size());
        EXPECT_EQ(std::string(back.text.c_str()), c.text);
    }
}

TEST(BinaryTransfer, WriteThenReadRestoresEveryField)
{
    Sample original = MakeSample();
    dynamic_array<uint8_t> bytes = Write(original);
    EXPECT_EQ(bytes.size() % 4, 0u);
    Sample back;
    // Starts as true so that the check below passes only if Read has really stored the reader's
    // state.
    bool outOfBounds = true;
    EXPECT_EQ(Read(back, bytes, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(back.m_Enabled, true);
    EXPECT_EQ(back.m_Mode, 3);
    EXPECT_EQ(back.m_Count, -42);
    EXPECT_EQ(back.m_Scale, 2.5);
    EXPECT_EQ(back.m_Weights, original.m_Weights);
    ASSERT_EQ(back.m_Indices.size(), original.m_Indices.size());
    EXPECT_EQ(memcmp(back.m_Indices.data(), original.m_Indices.data(), 301 * 2), 0);
    EXPECT_EQ(back.m_Name, original.m_Name);
    EXPECT_EQ(back.m_Tags, original.m_Tags);
    EXPECT_EQ(back.m_Table, original.m_Table);
    EXPECT_EQ(back.m_Owner.m_ID, -12);
    ASSERT_EQ(back.m_Links.size(), 2u);
    EXPECT_EQ(back.m_Links[0].m_ID, -14);
    ASSERT_EQ(back.m_Blob.size(), 5u);
    EXPECT_EQ(back.m_Blob[4], 0xA4);
    EXPECT_EQ(back.m_Last, original.m_Last);
}

TEST(BinaryTransfer, HostileCountsAreRefusedBeforeAllocating)
{
    // The largest count, a negative one and a small one that still does not fit: after the count 8
    // bytes remain, and three doubles need 24. The check takes -1 as 4294967295, so it fails like
    // any huge count.
    const int32_t counts[] = { 0x7FFFFFFF, -1, 3 };
    for (int32_t count : counts)
    {
        dynamic_array<uint8_t> bytes;
        bytes.resize_initialized(12, 0);
        memcpy(bytes.data(), &count, 4);
        bool outOfBounds = false;
        {
            TransferLogCapture log;
            VectorHolder v;
            Read(v, bytes, &outOfBounds);
            EXPECT_TRUE(v.values.empty()) << count;
            EXPECT_TRUE(outOfBounds);
            // Exactly one message is expected, so a refused count must not lead to further reads
            // that report again.
            EXPECT_EQ(log.Count("Position out of bounds!"), 1) << count;
        }
        if (count == 3)
            continue; // three one-byte characters fit; the others do not
        {
            StringHolder s;
            Read(s, bytes, &outOfBounds);
            EXPECT_TRUE(s.text.empty()) << count;
            EXPECT_TRUE(outOfBounds);
            NestedHolder n;
            Read(n, bytes, &outOfBounds);
            EXPECT_TRUE(n.lists.empty()) << count;
            EXPECT_TRUE(outOfBounds);
            TypelessHolder t;
            Read(t, bytes, &outOfBounds);
            EXPECT_EQ(t.size, 0) << count;
            EXPECT_TRUE(outOfBounds);
        }
    }
}

TEST(BinaryTransfer, CountsOfCompoundElementsAreBoundByWhatTheStreamHolds)
{
    // Each string takes at least its count: 1000 of them cannot fit in 1000 bytes.
    {
        TransferLogCapture log;
        TagsHolder t;
        bool outOfBounds = false;
        // At four bytes for the count of each string, 1000 strings need 4000 bytes, and only 1000
        // follow.
        Read(t, CountThenZeros(1000, 1000), &outOfBounds);
        EXPECT_TRUE(t.tags.empty());
        EXPECT_TRUE(outOfBounds);
        EXPECT_EQ(log.Count("Position out of bounds!"), 1);
    }
    // 4000 elements of 4 stored bytes claimed over 4000 bytes: the elements are allocated as
    // they are read, never all 4000 (16 MB) at once.
    {
        TransferLogCapture log;
        WideHolder w;
        bool outOfBounds = false;
        // If the count gets as far as ReadElements, 4000 / 4096 backs no whole element, so the
        // vector starts at 16 and doubles. The bytes hold 1000 values, so it grows to 1024, runs
        // out of range there and stops, well below the limit checked here.
        Read(w, CountThenZeros(4000, 4000), &outOfBounds);
        EXPECT_TRUE(outOfBounds);
        EXPECT_EQ(log.Count("Position out of bounds!"), 1);
        EXPECT_LT(w.items.size(), 4000u);
        EXPECT_LE(w.items.capacity(), 2048u);
    }
    // Valid arrays read in full, whether or not their memory exceeds the stream's bytes.
    for (size_t count : { size_t(0), size_t(3), size_t(100) })
    {
        WideHolder written;
        for (size_t i = 0; i < count; ++i)
        {
            written.items.emplace_back();
            written.items.back().value = int32_t(i * 7 + 1);
        }
        dynamic_array<uint8_t> bytes = Write(written);
        WideHolder read;
        bool outOfBounds = true;
        EXPECT_EQ(Read(read, bytes, &outOfBounds), bytes.size());
        EXPECT_FALSE(outOfBounds);
        ASSERT_EQ(read.items.size(), count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(read.items[i].value, int32_t(i * 7 + 1)) << i;
    }
}

TEST(BinaryTransfer, TypelessDataOfZeroBytesReadsOnlyTheCount)
{
    Blob empty;
    empty.after = 77;
    dynamic_array<uint8_t> bytes = Write(empty);
    // Four bytes for the size and four for the value after it: an empty block adds neither bytes
    // nor padding.
    EXPECT_EQ(bytes.size(), 8u);
    Blob back;
    EXPECT_EQ(Read(back, bytes), 8u);
    EXPECT_EQ(back.after, 77);

    // Skipping with a null destination keeps the stream in step.
    Blob three;
    three.data.push_back(1);
    three.data.push_back(2);
    three.data.push_back(3);
    three.after = 5;
    bytes = Write(three);
    // Size, three bytes, one of padding, then the value: 4 + 3 + 1 + 4.
    EXPECT_EQ(bytes.size(), 12u);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    int32_t size = 0;
    transfer.TransferTypelessSize(size, "data");
    // The skip has to pass over the padding byte too, otherwise the value read next would start
    // one byte early and not be 5.
    transfer.TransferTypelessBytes(size, nullptr);
    int32_t after = 0;
    transfer.Transfer(after, "after");
    EXPECT_EQ(size, 3);
    EXPECT_EQ(after, 5);
}

TEST(BinaryTransfer, ResourceImageArraysAreRangeChecked)
{
    uint32_t imageData[8] = { 10, 11, 12, 13, 14, 15, 16, 17 };
    ResourceImage image("archive.resS", reinterpret_cast<const uint8_t*>(imageData), sizeof(imageData));
    // The image has 32 bytes. Two values at 8 end at 16, and eight at 0 end exactly at 32, which
    // is still allowed; two at 28 would end at 36. The count 0x40000000 times 4 is 2 to the power
    // of 32, which would wrap to 0 in 32 bits. Offset -4 is taken as 0xFFFFFFFC, whose sum with 4
    // would wrap in the same way.
    struct Case { int32_t count, offset; bool ok; } cases[] = {
        { 2, 8, true }, { 8, 0, true }, { 2, 28, false }, { 0x40000000, 0, false }, { -1, 0, false }, { 1, -4, false },
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> bytes;
        // With an active image the stream holds only a count and an offset; the values themselves
        // come from the image.
        bytes.resize_initialized(8, 0);
        memcpy(bytes.data(), &c.count, 4);
        memcpy(bytes.data() + 4, &c.offset, 4);
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.SetResourceImage(kResourceImageStreamed, &image);
        transfer.SetActiveResourceImage(kResourceImageStreamed);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        TransferLogCapture log;
        Pixels p;
        p.Transfer(transfer);
        // The active image serves a single array and is dropped even when the range is refused, so
        // the next array reads from the stream again.
        EXPECT_EQ(transfer.GetActiveResourceImage(), nullptr);
        if (c.ok)
        {
            ASSERT_EQ(p.pixels.size(), size_t(c.count));
            // The offset is in bytes, hence the division by the element size: offset 8 is
            // imageData[2], which is 12.
            EXPECT_EQ(p.pixels[0], imageData[c.offset / 4]);
            EXPECT_FALSE(log.Contains("archive.resS"));
        }
        else
        {
            EXPECT_TRUE(p.pixels.empty()) << c.count << " " << c.offset;
            EXPECT_TRUE(log.Contains("Resource image for 'archive.resS' is corrupted!")) << c.count << " " << c.offset;
        }
    }

    // Without an active image the reader names its own file.
    dynamic_array<uint8_t> none;
    MemoryCacheReader source(none);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, 0);
    TransferLogCapture log;
    EXPECT_EQ(transfer.GetResourceImageData(0, 4), nullptr);
    EXPECT_TRUE(log.Contains("Resource image for 'MemoryStream' couldn't be loaded!"));
}

TEST(RemapTransfer, VisitsEveryReferenceWithItsMetaFlags)
{
    Sample sample = MakeSample();
    AddTen functor;
    {
        // The second argument is false here and true further down. Only the pass with true changes
        // the object; this one just reports the IDs to the functor.
        RemapTransfer collect(0, false);
        collect.SetGenerateIDFunctor(&functor);
        sample.Transfer(collect);
    }
    ASSERT_EQ(functor.seen.size(), 3u);
    // The owner is transferred with the strong flag and the links without one, in the order of the
    // Transfer method.
    EXPECT_EQ(functor.seen[0], std::make_pair(-12, int(kStrongPPtrMetaFlag)));
    EXPECT_EQ(functor.seen[1], std::make_pair(-14, 0));
    EXPECT_EQ(functor.seen[2], std::make_pair(0, 0));
    // The functor returned -2 for this ID, but the collecting pass must not store it.
    EXPECT_EQ(sample.m_Owner.m_ID, -12);

    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    sample.Transfer(remap);
    // -12 + 10 is -2 and -14 + 10 is -4, while the null link stays 0.
    EXPECT_EQ(sample.m_Owner.m_ID, -2);
    EXPECT_EQ(sample.m_Links[0].m_ID, -4);
    EXPECT_EQ(sample.m_Links[1].m_ID, 0);
    // The flag set for the owner must be gone again after the pass, or it would leak into later
    // fields.
    EXPECT_EQ(remap.GetMetaFlags(), 0);
}

TEST(RemapTransfer, MetaFlagsCombineAndUnwind)
{
    RemapTransfer remap(0, false);
    remap.PushMetaFlag(0x40);
    remap.PushMetaFlag(0x1);
    // The inner flag is added to the outer one, 0x40 | 0x1, and a pop brings back the value from
    // before the push.
    EXPECT_EQ(remap.GetMetaFlags(), 0x41);
    remap.PopMetaFlag();
    EXPECT_EQ(remap.GetMetaFlags(), 0x40);
    remap.PopMetaFlag();
    // This third pop has no matching push; the flags are still expected to read 0.
    remap.PopMetaFlag();
    EXPECT_EQ(remap.GetMetaFlags(), 0);
}

TEST(BinaryTransfer, DamagedStreamsReadAsZerosWithoutRunningAway)
{
    // Every read of a truncated or bit-flipped stream stays inside the stream's range.
    Sample original = MakeSample();
    dynamic_array<uint8_t> valid = Write(original);
    // A fixed seed makes the damage the same in each run, so a round number printed on failure can
    // be reproduced. The generator drops its low 8 bits because they repeat after short periods.
    uint32_t state = 12345;
    auto next = [&state]() { state = state * 1664525u + 1013904223u; return state >> 8; };
    for (int round = 0; round < 300; ++round)
    {
        dynamic_array<uint8_t> damaged = valid;
        // Every third round also cuts the stream to a shorter length, which can be 0; the flip
        // loop then does nothing, as it would otherwise divide by zero.
        if (round % 3 == 0)
            damaged.resize_uninitialized(next() % valid.size());
        int flips = 1 + int(next() % 8);
        for (int f = 0; f < flips && !damaged.empty(); ++f)
            damaged[next() % damaged.size()] ^= uint8_t(1u << (next() % 8));
        TransferLogCapture log;
        Sample back;
        bool outOfBounds = false;
        size_t end = Read(back, damaged, &outOfBounds);
        // The end may lie up to three bytes past the data, the most that aligning to four can add
        // to a stream cut at an odd length.
        EXPECT_LE(end, damaged.size() + 3) << round;
        // Whatever count the damage produced, the array can hold no more bytes than the stream
        // had.
        EXPECT_LE(back.m_Weights.size() * sizeof(float), damaged.size()) << round;
        EXPECT_LE(back.m_Tags.size(), damaged.size()) << round;
        EXPECT_LE(back.m_Blob.size(), damaged.size()) << round;
        EXPECT_LE(log.Count("Position out of bounds!"), 1) << round;
    }
}

namespace
{
struct StoredFlags
{
    bool single = false;
    dynamic_array<bool> many;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(single);
        transfer.Align();
        TRANSFER(many);
    }
};
}

// A stored bool may hold any byte; it reads as true or false, never as another value.
TEST(BinaryTransfer, StoredBoolBytesAreNormalised)
{
    dynamic_array<uint8_t> bytes;
    // 87 is the single bool, followed by three bytes of padding; then comes the count 3 in four
    // bytes and the raw values 0, 2 and 255.
    for (uint8_t b : { 87, 0, 0, 0, 3, 0, 0, 0, 0, 2, 255 })
        bytes.push_back(b);
    StoredFlags flags;
    EXPECT_EQ(Read(flags, bytes), bytes.size());
    uint8_t stored = 0;
    // The raw byte is copied out because comparing the bool itself would not show whether it holds
    // 1 or some other nonzero value.
    memcpy(&stored, &flags.single, 1);
    EXPECT_EQ(stored, 1);
    ASSERT_EQ(flags.many.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        memcpy(&stored, &flags.many[i], 1);
        EXPECT_EQ(stored, i == 0 ? 0 : 1) << i;
    }
}
