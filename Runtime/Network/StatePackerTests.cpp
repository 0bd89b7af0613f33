/*
 * Checks the wire forms of view IDs and the packer's plain and delta streams, by writing into a
 * bit stream and reading its bytes back through a second one. State holds values of every kind
 * that a delta records and packs them in a fixed order, so one method drives both writer and
 * reader. The delta tests chain packers by hand: the record that one packer fills is handed to the
 * next as its previous state.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/StatePacker.h"

using NetworkKit::BitStream;

TEST(NetworkViewIDWire, EachFormTakesItsWidthAndReadsBack)
{
    struct Case { NetworkViewID id; size_t bits; };
    // The cases sit on both sides of the width limits: a scene ID is short only while its prefix
    // is at most 15 and its number at most 1023, an allocated ID up to 16383. 536870911 is 2^29 -
    // 1, the largest value that 29 bits hold.
    const Case cases[] = {
        { NetworkViewID::Scene(15, 1023), 16 },
        { NetworkViewID::Scene(15, 1024), 32 },
        { NetworkViewID::Scene(16, 3), 32 },
        { NetworkViewID::Scene(32767, 16383), 32 },
        { NetworkViewID::Allocated(16383), 16 },
        { NetworkViewID::Allocated(16384), 32 },
        { NetworkViewID::Allocated(536870911), 32 },
        { NetworkViewID::Allocated(0), 16 },
    };
    for (const Case& c : cases)
    {
        BitStream out;
        c.id.Write(out);
        EXPECT_EQ(c.bits, out.GetNumberOfBitsUsed()) << c.id.ToString();
        BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
        NetworkViewID back;
        ASSERT_TRUE(back.Read(in)) << c.id.ToString();
        EXPECT_EQ(c.id, back) << c.id.ToString();
    }
}

TEST(NetworkViewIDWire, ShortStreamsAndTheUnwrittenFormYieldTheZeroID)
{
    // Three streams that must be refused: 15 bits, one less than the shortest form; the first half
    // of a 32-bit ID, since 20000 exceeds 16383; and 32 bits that are long enough but have the two
    // top bits set, a form no ID is written in.
    BitStream fifteen;
    fifteen.WriteBits(0x1234, 15);
    BitStream cutLong;
    NetworkViewID::Allocated(20000).Write(cutLong);
    BitStream half(cutLong.GetData(), 2);
    BitStream secondBitSet;
    secondBitSet.WriteBits(0xC0000000u, 32);
    for (BitStream* stream : { &fifteen, &half, &secondBitSet })
    {
        // Starting from a non-zero ID shows that a failed read resets it instead of leaving it
        // alone.
        NetworkViewID id = NetworkViewID::Scene(3, 4);
        EXPECT_FALSE(id.Read(*stream));
        EXPECT_EQ(NetworkViewID(), id);
    }
}

namespace
{
    // Packs a state of every kind against the previous record; answers the stream.
    struct State
    {
        bool b = false;
        int8_t c = 0;
        int16_t s = 0;
        int32_t i = 0;
        float f = 0;
        float v[3] = { 0, 0, 0 };
        float q[4] = { 0, 0, 0, 0 };
        NetworkViewID id;
        std::string text;

        // The order is the format: a reader finds each value only by making these same calls. A
        // delta writer may replace a member by its previous value, so packing can change the
        // state.
        void Pack(StatePacker& packer, float maxDelta)
        {
            packer.SerializeBool(b);
            packer.SerializeChar(c);
            packer.SerializeShort(s);
            packer.SerializeInt(i);
            packer.SerializeFloat(f, maxDelta);
            packer.SerializeVector3(v, maxDelta);
            packer.SerializeQuaternion(q, maxDelta);
            packer.SerializeViewID(id);
            packer.SerializeString(text);
        }
        bool operator==(const State& o) const
        {
            return b == o.b && c == o.c && s == o.s && i == o.i && f == o.f && !memcmp(v, o.v, sizeof(v)) && !memcmp(q, o.q, sizeof(q))
                && id == o.id && text == o.text;
        }
    };

    State Sample()
    {
        State s;
        s.b = true;
        s.c = -5;
        s.s = -1234;
        s.i = 987654;
        s.f = 2.5f;
        s.v[0] = 1; s.v[1] = 2; s.v[2] = 3;
        s.q[3] = 1;
        s.id = NetworkViewID::Allocated(77);
        s.text = "state";
        return s;
    }
}

TEST(StatePackerRoundTrip, PlainAndDeltaStatesReadBackAsWritten)
{
    for (bool delta : { false, true })
    {
        State written = Sample();
        BitStream stream;
        std::vector<uint8_t> recorded;
        // Without a previous state the delta writer compares against zeros, so apart from the bool
        // only the three zeros in q go out as a lone bit.
        StatePacker writer(stream, nullptr, 0, delta ? &recorded : nullptr, false);
        written.Pack(writer, 0.01f);
        EXPECT_TRUE(writer.HasChanged());

        BitStream in(stream.GetData(), stream.GetNumberOfBytesUsed());
        std::vector<uint8_t> readRecord;
        State read;
        StatePacker reader(in, nullptr, 0, delta ? &readRecord : nullptr, true);
        read.Pack(reader, 0.01f);
        EXPECT_TRUE(reader.IsOk()) << delta;
        EXPECT_TRUE(read == written) << delta;
        // Both sides must record the same bytes, since each side's next delta is measured against
        // its own record; in the plain pass both stay empty.
        EXPECT_EQ(recorded, readRecord);
    }
}

TEST(StatePackerRoundTrip, DeltaAgainstNoStateSendsZerosAsOneBitAndAnUnchangedStateAsBitsOnly)
{
    State zero;
    BitStream stream;
    std::vector<uint8_t> recorded;
    StatePacker writer(stream, nullptr, 0, &recorded, false);
    zero.Pack(writer, 0.01f);
    // One bit per value: bool, char, short, int, float, 3 + 4 floats, view ID, string.
    EXPECT_EQ(14u, stream.GetNumberOfBitsUsed());
    EXPECT_FALSE(writer.HasChanged());
    // bool, char 1 byte, short 2, int, float 4 each, view ID 12, string length 4.
    EXPECT_EQ(1u + 1 + 2 + 4 + 4 + 12 + 16 + 12 + 4, recorded.size());

    // The same state is packed twice, first against nothing and then against its own record. The
    // second time the 14 values cost one bit each, while the full record is still written for the
    // next packer.
    State same = Sample();
    BitStream first;
    std::vector<uint8_t> firstRecord;
    StatePacker a(first, nullptr, 0, &firstRecord, false);
    same.Pack(a, 0.01f);
    BitStream second;
    std::vector<uint8_t> secondRecord;
    StatePacker b(second, firstRecord.data(), firstRecord.size(), &secondRecord, false);
    same.Pack(b, 0.01f);
    EXPECT_FALSE(b.HasChanged());
    EXPECT_EQ(14u, second.GetNumberOfBitsUsed());
    EXPECT_EQ(firstRecord, secondRecord);
}

TEST(StatePackerRoundTrip, SmallFloatDriftAddsUpUntilItReachesTheMaximumDelta)
{
    std::vector<uint8_t> previous;
    float value = 0;
    int sends = 0;
    for (int frame = 1; frame <= 5; ++frame)
    {
        value = 0.04f * float(frame);
        BitStream stream;
        std::vector<uint8_t> next;
        StatePacker packer(stream, previous.data(), previous.size(), &next, false);
        // The packer gets a copy, because it overwrites an unchanged value with the one last sent.
        float packed = value;
        packer.SerializeFloat(packed, 0.1f);
        sends += packer.HasChanged() ? 1 : 0;
        if (frame < 3)
            EXPECT_FALSE(packer.HasChanged()) << frame; // 0.04, 0.08 stay within 0.1 of 0
        if (frame == 3)
            EXPECT_TRUE(packer.HasChanged());           // 0.12 against 0
        // The record carries the value last sent, not the current one: after frame 2 it holds 0
        // and not 0.08, so frame 3 is measured from 0.
        previous.swap(next);
    }
    EXPECT_EQ(1, sends);                                // 0.16, 0.20 stay within 0.1 of 0.12
    float zeroDelta = 0;
    BitStream stream;
    std::vector<uint8_t> next;
    StatePacker packer(stream, previous.data(), previous.size(), &next, false);
    float same = 0.12f;
    packer.SerializeFloat(same, 0);
    EXPECT_TRUE(packer.HasChanged()) << zeroDelta;      // a maximum delta of 0 always sends

    // A value that is not a number goes out once, not again at every send.
    float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<uint8_t> afterNaN, again;
    BitStream once, twice;
    StatePacker first(once, previous.data(), previous.size(), &afterNaN, false);
    first.SerializeFloat(nan, 0.1f);
    EXPECT_TRUE(first.HasChanged());
    StatePacker second(twice, afterNaN.data(), afterNaN.size(), &again, false);
    second.SerializeFloat(nan, 0.1f);
    EXPECT_FALSE(second.HasChanged());
    EXPECT_EQ(1u, twice.GetNumberOfBitsUsed());
}

TEST(StatePackerRoundTrip, AChangedStringIsRecordedForTheNextComparison)
{
    std::vector<uint8_t> first, second;
    BitStream a, b;
    std::string text = "one";
    StatePacker one(a, nullptr, 0, &first, false);
    one.SerializeString(text);
    StatePacker two(b, first.data(), first.size(), &second, false);
    // If the first packer had recorded anything but the new text, this one would see a change and
    // write more than one bit.
    two.SerializeString(text);
    EXPECT_FALSE(two.HasChanged());
    EXPECT_EQ(1u, b.GetNumberOfBitsUsed());
}

TEST(StatePackerRoundTrip, ADeltaStreamEndingEarlyKeepsThePreviousValuesAndClearsOk)
{
    State before = Sample();
    BitStream full;
    std::vector<uint8_t> record;
    StatePacker writer(full, nullptr, 0, &record, false);
    before.Pack(writer, 0.01f);

    State after = before;
    after.i = 5;
    after.text = "changed";
    BitStream changed;
    std::vector<uint8_t> unused;
    StatePacker second(changed, record.data(), record.size(), &unused, false);
    after.Pack(second, 0.01f);

    // This byte holds the bits of b, c and s, the change bit of i and four bits of its encoding,
    // so the read of i fails and the recorded 987654 stays. The state read into starts out zeroed,
    // so the sample values found in it can only come from the record.
    BitStream cut(changed.GetData(), 1);
    State read;
    std::vector<uint8_t> readRecord;
    StatePacker reader(cut, record.data(), record.size(), &readRecord, true);
    read.Pack(reader, 0.01f);
    EXPECT_FALSE(reader.IsOk());
    EXPECT_EQ(before.text, read.text);
    EXPECT_EQ(before.id, read.id);
    EXPECT_EQ(before.q[3], read.q[3]);

    // Plain: a short stream clears ok; bytes longer than the stream are refused.
    BitStream shortPlain(changed.GetData(), 2);
    StatePacker plain(shortPlain, nullptr, 0, nullptr, true);
    int32_t i = 42;
    plain.SerializeInt(i);
    EXPECT_FALSE(plain.IsOk());
    BitStream lying;
    // A length of 1000 with no bytes after it must be refused before the vector is resized.
    lying.WriteInt32(1000);
    StatePacker bytesReader(lying, nullptr, 0, nullptr, true);
    std::vector<uint8_t> bytes;
    bytesReader.SerializeBytes(bytes);
    EXPECT_FALSE(bytesReader.IsOk());
    EXPECT_TRUE(bytes.empty());
}
