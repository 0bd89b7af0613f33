using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using KestoEngine;

namespace KestoEngineTests
{
    // One wire between a writing and a reading stream (native): Writer starts a round, Reader
    // reads what that round wrote. In delta rounds each side keeps the state it packed last.
    public static class BitStreamProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Reset();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern BitStream Writer(bool delta);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern BitStream Reader();

        // The current packer's changed flag, its read failures and the bits on the wire.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Changed();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Ok();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int BitsUsed();
    }

    public class BitStreamTests
    {
        [StructLayout(LayoutKind.Explicit)]
        struct RawBool
        {
            [FieldOffset(0)] public byte bits;
            [FieldOffset(0)] public bool value;
        }

        static NetworkViewID ViewID(uint prefix, uint id, uint type)
        {
            object boxed = new NetworkViewID();
            foreach (var field in new[] { "m_LevelPrefix", "m_ID", "m_Type" })
            {
                uint value = field == "m_LevelPrefix" ? prefix : field == "m_ID" ? id : type;
                typeof(NetworkViewID).GetField(field, BindingFlags.NonPublic | BindingFlags.Instance).SetValue(boxed, value);
            }
            return (NetworkViewID)boxed;
        }

        // Every value kind once, in one routine that serves both directions.
        class Values
        {
            public bool flag;
            public char letter;
            public short small;
            public int number;
            public float speed;
            public float coarse;
            public Vector3 place;
            public Quaternion turn;
            public NetworkPlayer player;
            public NetworkViewID view;
            public string label = "";

            public void Serialize(BitStream stream)
            {
                stream.Serialize(ref flag);
                stream.Serialize(ref letter);
                stream.Serialize(ref small);
                stream.Serialize(ref number);
                stream.Serialize(ref speed);
                stream.Serialize(ref coarse, 0.5f);
                stream.Serialize(ref place);
                stream.Serialize(ref turn, 0.001f);
                stream.Serialize(ref player);
                stream.Serialize(ref view);
                stream.Serialize(ref label);
            }

            public override string ToString()
            {
                return string.Format("{0} {1} {2} {3} {4:R} {5:R} {6:R},{7:R},{8:R} {9:R},{10:R},{11:R},{12:R} {13} {14} {15}", flag, (int)letter, small, number,
                    speed, coarse, place.x, place.y, place.z, turn.x, turn.y, turn.z, turn.w, player, view.Equals(ViewID(3, 200, 1)) ? "view" : "other", label);
            }
        }

        static Values Sample()
        {
            var v = new Values();
            v.flag = true;
            v.letter = 'k';
            v.small = -1234;
            v.number = 123456789;
            v.speed = 2.5f;
            v.coarse = -8.25f;
            v.place = new Vector3(1, -2, 3.5f);
            v.turn = new Quaternion(0, 0.6f, 0, 0.8f);
            v.player = new NetworkPlayer(4);
            v.view = ViewID(3, 200, 1);
            v.label = "hello";
            return v;
        }

        static Values RoundTrip(Values written, bool delta)
        {
            BitStream writer = BitStreamProbe.Writer(delta);
            Check.True(writer.isWriting && !writer.isReading, "the writer writes");
            written.Serialize(writer);
            var read = new Values();
            BitStream reader = BitStreamProbe.Reader();
            Check.True(reader.isReading && !reader.isWriting, "the reader reads");
            read.Serialize(reader);
            Check.True(BitStreamProbe.Ok(), "no read ran short");
            return read;
        }

        public static void TestEveryFormCrossesAPlainStreamInItsPlainEncoding()
        {
            BitStreamProbe.Reset();
            Values sent = Sample();
            Values read = RoundTrip(sent, false);
            Check.Equal(sent.ToString(), read.ToString());
            // bool 1, char 8, short 16, int 32, two floats 64, vector 96, quaternion 128, player 32,
            // the short scene view ID 16, the string's 16-bit length and 5 bytes.
            Check.Equal(1 + 8 + 16 + 32 + 64 + 96 + 128 + 32 + 16 + 16 + 40, BitStreamProbe.BitsUsed());
        }

        public static void TestDeltaStreamsSendOnlyWhatChangedAndTheReaderKeepsTheRest()
        {
            BitStreamProbe.Reset();
            Values sent = Sample();
            Check.Equal(sent.ToString(), RoundTrip(sent, true).ToString(), "the first delta round sends everything");

            Values same = Sample();
            same.Serialize(BitStreamProbe.Writer(true));
            Check.False(BitStreamProbe.Changed(), "nothing changed");
            // The bool's bit, then one 0 bit per other value (the vector and quaternion one per component).
            Check.Equal(1 + 1 + 1 + 1 + 2 + 3 + 4 + 1 + 1 + 1, BitStreamProbe.BitsUsed());
            Values kept = new Values();
            kept.number = 99;
            kept.Serialize(BitStreamProbe.Reader());
            Check.Equal(sent.ToString(), kept.ToString(), "unchanged values read as the previous state");

            // Within the largest change counts as unchanged; beyond it is sent.
            Values drift = Sample();
            drift.coarse += 0.4f;
            drift.speed += 0.000004f;
            drift.turn.w += 0.01f;
            drift.label = "hello!";
            drift.Serialize(BitStreamProbe.Writer(true));
            Check.True(BitStreamProbe.Changed(), "the rotation and the label changed");
            Values after = new Values();
            after.Serialize(BitStreamProbe.Reader());
            Values expected = Sample();
            expected.turn.w = drift.turn.w;
            expected.label = "hello!";
            Check.Equal(expected.ToString(), after.ToString());
            Check.Same(Sample().coarse + 0.4f, drift.coarse, "a write leaves the script's variable alone");
        }

        public static void TestSmallDriftsAddUpAgainstTheLastValueSent()
        {
            BitStreamProbe.Reset();
            float sent = 1.0f;
            var cases = new[] {
                new { value = 1.3f, arrives = 1.0f },
                new { value = 1.45f, arrives = 1.0f },
                new { value = 1.6f, arrives = 1.6f },
                new { value = 1.6f, arrives = 1.6f },
            };
            BitStreamProbe.Writer(true).Serialize(ref sent, 0.5f);
            float first = 0;
            BitStreamProbe.Reader().Serialize(ref first, 0.5f);
            foreach (var c in cases)
            {
                float value = c.value;
                BitStreamProbe.Writer(true).Serialize(ref value, 0.5f);
                float read = -1;
                BitStreamProbe.Reader().Serialize(ref read, 0.5f);
                Check.Same(c.arrives, read, "value " + c.value);
            }
        }

        public static void TestAZeroLargestChangeAlwaysSendsAndTheDefaultIsOneHundredThousandth()
        {
            BitStreamProbe.Reset();
            float zero = 5, byDefault = 5, explicitDefault = 5;
            BitStream first = BitStreamProbe.Writer(true);
            first.Serialize(ref zero, 0);
            first.Serialize(ref byDefault);
            first.Serialize(ref explicitDefault, 0.00001f);
            BitStreamProbe.Reader();
            var cases = new[] { new { step = 0.0f, sent = 1 }, new { step = 0.000005f, sent = 1 }, new { step = 0.00002f, sent = 3 } };
            foreach (var c in cases)
            {
                zero = byDefault = explicitDefault = 5 + c.step;
                BitStream stream = BitStreamProbe.Writer(true);
                stream.Serialize(ref zero, 0);
                stream.Serialize(ref byDefault);
                stream.Serialize(ref explicitDefault, 0.00001f);
                Check.Equal(3 + 32 * c.sent, BitStreamProbe.BitsUsed(), "step " + c.step);
                BitStreamProbe.Reader();
            }
        }

        public static void TestABoolIsSentAsTrueForAnyNonZeroByteAndComesBackNormalised()
        {
            BitStreamProbe.Reset();
            var raw = new RawBool();
            raw.bits = 5;
            BitStream writer = BitStreamProbe.Writer(false);
            writer.Serialize(ref raw.value);
            Check.Equal((byte)1, raw.bits, "the written variable is normalised");
            bool read = false;
            BitStreamProbe.Reader().Serialize(ref read);
            Check.True(read);
            Check.Equal(1, BitStreamProbe.BitsUsed());
        }

        public static void TestACharCrossesAsItsLowByteAndAReadKeepsTheHighByte()
        {
            BitStreamProbe.Reset();
            char sent = '\u0141';
            BitStreamProbe.Writer(false).Serialize(ref sent);
            Check.Equal(8, BitStreamProbe.BitsUsed());
            char read = '\u2200';
            BitStreamProbe.Reader().Serialize(ref read);
            Check.Equal('\u2241', read);
        }

        public static void TestTextsCrossAsAtMostTheirFirst4095Bytes()
        {
            var cases = new[] {
                new { text = "", arrives = 0 },
                new { text = new string('a', 4095), arrives = 4095 },
                new { text = new string('b', 4096), arrives = 4095 },
                new { text = new string('c', 5000), arrives = 4095 },
                // Two bytes a character: cut before the character that would be split.
                new { text = new string('\u00e9', 3000), arrives = 2047 },
            };
            foreach (var c in cases)
            {
                BitStreamProbe.Reset();
                string sent = c.text;
                BitStreamProbe.Writer(false).Serialize(ref sent);
                Check.Equal(c.text, sent, "a write leaves the string alone");
                string read = "before";
                BitStreamProbe.Reader().Serialize(ref read);
                Check.Equal(c.text.Substring(0, c.arrives), read, "length " + c.text.Length);
            }
        }

        public static void TestAShortStreamFailsItsReadsAndKeepsTheVariables()
        {
            BitStreamProbe.Reset();
            BitStreamProbe.Writer(false);
            BitStream reader = BitStreamProbe.Reader();
            int number = 42;
            reader.Serialize(ref number);
            Vector3 place = new Vector3(1, 2, 3);
            reader.Serialize(ref place);
            Check.Equal(42, number);
            Check.Equal(new Vector3(1, 2, 3), place);
            Check.False(BitStreamProbe.Ok(), "the reads ran short");
        }

        public static void TestAStreamWithoutNativeSideRaisesAnEmptyNullReferenceAndKeepsTheVariable()
        {
            var stream = new BitStream();
            bool flag = true;
            char letter = 'x';
            short small = 7;
            int number = 8;
            float speed = 9;
            Vector3 place = new Vector3(1, 2, 3);
            Quaternion turn = new Quaternion(0, 0, 0, 1);
            NetworkPlayer player = new NetworkPlayer(3);
            NetworkViewID view = ViewID(1, 2, 1);
            string label = "kept";
            var calls = new Action[] {
                () => { bool r = stream.isReading; },
                () => { bool w = stream.isWriting; },
                () => stream.Serialize(ref flag),
                () => stream.Serialize(ref letter),
                () => stream.Serialize(ref small),
                () => stream.Serialize(ref number),
                () => stream.Serialize(ref speed),
                () => stream.Serialize(ref speed, 0),
                () => stream.Serialize(ref place),
                () => stream.Serialize(ref turn),
                () => stream.Serialize(ref player),
                () => stream.Serialize(ref view),
                () => stream.Serialize(ref label),
            };
            for (int i = 0; i < calls.Length; ++i)
            {
                var e = Check.Throws<NullReferenceException>(calls[i], "call " + i);
                Check.Equal("", e.Message, "call " + i);
            }
            Check.Equal("True x 7 8 9 (1.0, 2.0, 3.0) 3 kept", string.Format("{0} {1} {2} {3} {4} {5} {6} {7}", flag, letter, small, number, speed, place, player, label));
            Check.True(view.Equals(ViewID(1, 2, 1)) && turn == new Quaternion(0, 0, 0, 1));
        }
    }
}
