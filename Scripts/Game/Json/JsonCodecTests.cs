using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using KestoEngine;

namespace KestoEngineTests
{
    public static class JsonCodecTests
    {
        // Decoded trees compared by value: dictionaries by key, never by text order.
        public static bool SameTree(object a, object b)
        {
            if (a == null || b == null)
                return a == null && b == null;
            IDictionary da = a as IDictionary, db = b as IDictionary;
            if (da != null || db != null)
            {
                if (da == null || db == null || da.Count != db.Count)
                    return false;
                foreach (object key in da.Keys)
                    if (!db.Contains(key) || !SameTree(da[key], db[key]))
                        return false;
                return true;
            }
            IList la = a as IList, lb = b as IList;
            if (la != null || lb != null)
            {
                if (la == null || lb == null || la.Count != lb.Count)
                    return false;
                for (int i = 0; i < la.Count; i++)
                    if (!SameTree(la[i], lb[i]))
                        return false;
                return true;
            }
            return a.GetType() == b.GetType() && a.Equals(b);
        }

        public static void TestValuesDecodeToTheirTypes()
        {
            Check.True(JsonCodec.Decode(null) == null);
            Check.Equal(0, ((Dictionary<string, object>)JsonCodec.Decode("{}")).Count);
            Check.Equal(0, ((List<object>)JsonCodec.Decode("[]")).Count);
            var twice = (Dictionary<string, object>)JsonCodec.Decode("{\"a\":1,\"a\":2}");
            Check.Equal(1, twice.Count);
            Check.Equal(2L, (long)twice["a"]);
            var list = (List<object>)JsonCodec.Decode(" [ 1 , 2.5, \"s\", true, null ] ");
            Check.Equal(5, list.Count);
            Check.True(list[0] is long && (long)list[0] == 1);
            Check.True(list[1] is double && (double)list[1] == 2.5);
            Check.Equal("s", (string)list[2]);
            Check.True(list[3] is bool && (bool)list[3]);
            Check.True(list[4] == null);
            Check.Equal(0L, (long)JsonCodec.Decode("12abc"), "a word that is no number");
            Check.Equal(-12L, (long)JsonCodec.Decode("-12"));
            Check.Equal(1.0, (double)JsonCodec.Decode("1.0"));
            Check.Equal(9007199254740993L, (long)JsonCodec.Decode("9007199254740993"), "64-bit integers");
            Check.Equal("only the first", (string)JsonCodec.Decode("\"only the first\" garbage"));
        }

        public static void TestEscapes()
        {
            Check.Equal("\u00e9", (string)JsonCodec.Decode("\"\\u00E9\""));
            Check.Equal("\"\\u00e9\"", JsonCodec.Encode("\u00e9"));
            Check.Equal("\"\\t\"", JsonCodec.Encode("\t"));
            Check.Equal("\"/\"", JsonCodec.Encode("/"));
            Check.Equal("\"\\\"\\\\\\b\\f\\n\\r\"", JsonCodec.Encode("\"\\\b\f\n\r"));
            Check.Equal("\"\\u0001~\"", JsonCodec.Encode("\u0001~"));
            Check.Equal("a\"\\/\b\f\n\r\t", (string)JsonCodec.Decode("\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\""));
            Check.Equal("ab", (string)JsonCodec.Decode("\"a\\qb\""), "an unknown escape appends nothing");
            Check.Equal("open", (string)JsonCodec.Decode("\"open"), "a string cut short gives what was read");
            Check.Equal("x", JsonCodec.Encode('x').Trim('"'));
        }

        public static void TestWriterForms()
        {
            var root = new Dictionary<string, object>();
            root["names"] = new List<string> { "a", "b" };
            Check.Equal("{\"names\":[\"a\",\"b\"]}", JsonCodec.Encode(root));
            Check.Equal("true", JsonCodec.Encode(true));
            Check.Equal("false", JsonCodec.Encode(false));
            Check.Equal("null", JsonCodec.Encode(null));
            Check.Equal("1", JsonCodec.Encode(1f));
            Check.True(JsonCodec.Decode(JsonCodec.Encode(1f)) is long, "1 reads back as an integer");
            Check.Equal("0.5", JsonCodec.Encode(0.5f));
            Check.Equal("73938", JsonCodec.Encode(73938));
            Check.Equal("[1,2,3]", JsonCodec.Encode(new int[] { 1, 2, 3 }));
            Check.Equal("\"Persistent\"", JsonCodec.Encode(StorageFolder.Persistent), "other values as their text");
        }

        static double AsDouble(object decoded)
        {
            return decoded is long ? (long)decoded : (double)decoded;
        }

        // Every finite number reads back as the value written: whole ones as integers, exponents
        // with a point; the reader never gives a number that is not finite.
        public static void TestNumbersReadBackAsWritten()
        {
            Check.Equal("1.0E+30", JsonCodec.Encode(1e30f));
            Check.Equal("1.0E-05", JsonCodec.Encode(1e-5f));
            Check.Equal("0.1", JsonCodec.Encode(0.1f));
            Check.Equal("2.5", JsonCodec.Encode(2.5));
            Check.True(JsonCodec.Decode(JsonCodec.Encode(16777216f)) is long, "a whole float stays an integer");
            var floats = new List<float> { 0f, 1f, -1f, 0.1f, 0.3f, 1e30f, 1e-5f, float.MaxValue, float.MinValue, float.Epsilon,
                1e29f, 123456.79f, 16777216f, 0.6f, 1f / 3f };
            var doubles = new List<double> { 0.1, 1.0 / 3.0, 1e300, -1e-300, double.MaxValue, double.Epsilon, 1e15, 9007199254740993.0 };
            var random = new System.Random(145);
            var bytes = new byte[8];
            while (floats.Count < 5000)
            {
                random.NextBytes(bytes);
                float f = BitConverter.ToSingle(bytes, 0);
                double d = BitConverter.ToDouble(bytes, 0);
                if (!float.IsNaN(f) && !float.IsInfinity(f))
                    floats.Add(f);
                if (!double.IsNaN(d) && !double.IsInfinity(d))
                    doubles.Add(d);
            }
            foreach (float f in floats)
            {
                string text = JsonCodec.Encode(f);
                Check.True(SaveData.ToSingle(JsonCodec.Decode(text)) == f, f.ToString("R", CultureInfo.InvariantCulture) + " as " + text);
            }
            foreach (double d in doubles)
            {
                string text = JsonCodec.Encode(d);
                Check.True(AsDouble(JsonCodec.Decode(text)) == d, d.ToString("R", CultureInfo.InvariantCulture) + " as " + text);
            }
            object[] notFinite = { float.NaN, float.PositiveInfinity, float.NegativeInfinity, double.NaN, double.PositiveInfinity,
                new List<object> { 1, double.NegativeInfinity } };
            foreach (object value in notFinite)
                Check.Throws<ArgumentException>(() => JsonCodec.Encode(value), "refused: " + value);
        }

        // Plain digits are integers; a point or an exponent, with or without a point, makes a
        // double. Valid numbers beyond a range stay out of range for the reader's users to see.
        public static void TestExponentsAndNumbersBeyondTheRanges()
        {
            object[,] cases =
            {
                { "1e+30", 1e30 }, { "5e2", 500.0 }, { "1E5", 100000.0 }, { "-2e-3", -0.002 }, { "0e999", 0.0 },
                { "1e-999", 0.0 }, { "1.5E3", 1500.0 }, { "[7e1]", 70.0 },
                { "99999999999999999999", 1e20 }, { "-99999999999999999999", -1e20 },
                { "1e999", double.MaxValue }, { "-1.0e999", -double.MaxValue }, { "12345678901234567890e300", double.MaxValue },
                { "1e", 0.0 }, { "1e+", 0.0 }, { "-e5", 0.0 }, { "0x1F", 0L }, { "--1", 0L },
                { "9223372036854775807", long.MaxValue }, { "-9223372036854775808", long.MinValue },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                string text = (string)cases[i, 0];
                object decoded = JsonCodec.Decode(text);
                if (decoded is List<object>)
                    decoded = ((List<object>)decoded)[0];
                Check.True(SameTree(cases[i, 1], decoded), text + " gave " + (decoded == null ? "null" : decoded.GetType().Name + " "
                    + Convert.ToString(decoded, CultureInfo.InvariantCulture)));
            }
        }

        // Numbers keep the invariant form under a comma-decimal culture.
        public static void TestNumbersIgnoreTheCulture()
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                Check.Equal("0.5", JsonCodec.Encode(0.5f));
                Check.Equal("[2.25,1.5]", JsonCodec.Encode(new List<object> { 2.25, 1.5m }));
                Check.Equal(1.5, (double)JsonCodec.Decode("1.5"));
            }
            finally { Thread.CurrentThread.CurrentCulture = before; }
        }

        public static void TestMalformedTextGivesNullOrRaises()
        {
            string[] nulls = { "{\"a\" 1}", "{\"a\":1", "[1,2", "[:", "[}", "[1:2]", "{\"a\":[}]}", "nonsense", "" };
            foreach (string text in nulls)
                Check.True(JsonCodec.Decode(text) == null, "null: " + text);
            // Text that ends where a character must be read raises.
            string[] raising = { "\"\\u00", "{\"a\":\"\\u1" };
            foreach (string text in raising)
                Check.Throws<OverflowException>(() => JsonCodec.Decode(text), "raises: " + text);
        }

        public static void TestDeepNestingGivesNull()
        {
            string ok = new string('[', JsonReader.MaxDepth) + new string(']', JsonReader.MaxDepth);
            Check.True(JsonCodec.Decode(ok) is List<object>, "at the limit");
            string deep = new string('[', 100000) + new string(']', 100000);
            Check.True(JsonCodec.Decode(deep) == null, "beyond it, without exhausting the stack");
            Check.True(JsonCodec.Decode(new string('{', 100000)) == null);
        }

        public static void TestRoundTripOfATree()
        {
            var root = new Hashtable();
            root["party"] = new List<string> { "mk0001", "", "" };
            var counters = new Dictionary<string, int>();
            counters["mk0002"] = 3;
            root["departures"] = counters;
            root["volume"] = 0.5f;
            root["level"] = 8;
            root["text"] = "caf\u00e9 \"quoted\"";
            object decoded = JsonCodec.Decode(JsonCodec.Encode(root));
            var expected = new Dictionary<string, object>();
            expected["party"] = new List<object> { "mk0001", "", "" };
            var expectedCounters = new Dictionary<string, object>();
            expectedCounters["mk0002"] = 3L;
            expected["departures"] = expectedCounters;
            expected["volume"] = 0.5;
            expected["level"] = 8L;
            expected["text"] = "caf\u00e9 \"quoted\"";
            Check.True(SameTree(expected, decoded));
        }
    }
}
