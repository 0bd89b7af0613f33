using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class RandomTests
    {
        // The generator's words after seeding, computed independently of the engine.
        static uint[] Words(int seed, int count)
        {
            uint x = (uint)seed;
            uint y = unchecked(x * 1812433253u + 1u);
            uint z = unchecked(y * 1812433253u + 1u);
            uint w = unchecked(z * 1812433253u + 1u);
            uint[] words = new uint[count];
            for (int i = 0; i < count; i++)
            {
                uint t = x ^ (x << 11);
                x = y;
                y = z;
                z = w;
                w = w ^ (w >> 19) ^ t ^ (t >> 8);
                words[i] = w;
            }
            return words;
        }

        static readonly float UnitScale = BitConverter.ToSingle(BitConverter.GetBytes(0x34000001), 0);

        static float Unit(uint word)
        {
            return (float)(word & 0x7FFFFF) * UnitScale;
        }

        public static void TestSeedGivesTheDocumentedSequence()
        {
            KestoEngine.Random.seed = 0;
            Check.Equal(0, KestoEngine.Random.seed);
            // The state (0, 1, 1812433254, 1900727103) draws 1900725526 first.
            Check.Same(0.58413965f, KestoEngine.Random.value);
            Check.NotEqual(0, KestoEngine.Random.seed);
            Check.Equal(1900725526u, Words(0, 1)[0]);
        }

        public static void TestValuesFollowTheWordsOfTheSeed()
        {
            foreach (int seed in new int[] { 1, -1, 12345, int.MinValue, int.MaxValue })
            {
                uint[] words = Words(seed, 16);
                KestoEngine.Random.seed = seed;
                Check.Equal(seed, KestoEngine.Random.seed, "before a draw");
                for (int i = 0; i < words.Length; i++)
                    Check.Same(Unit(words[i]), KestoEngine.Random.value, "seed " + seed + " draw " + i);
                // The first state word after 16 draws is the 13th word drawn.
                Check.Equal((int)words[12], KestoEngine.Random.seed, "after the draws");
            }
            Check.Same(1.0f, Unit(0x7FFFFFu), "all low bits set give exactly 1");
        }

        public static void TestSameSeedRepeatsEveryMember()
        {
            string first = null;
            for (int run = 0; run < 2; run++)
            {
                KestoEngine.Random.seed = 77;
                string text = KestoEngine.Random.value + " " + KestoEngine.Random.Range(-3.0f, 8.0f) + " " + KestoEngine.Random.Range(0, 1000)
                    + " " + KestoEngine.Random.insideUnitSphere + " " + KestoEngine.Random.insideUnitCircle + " " + KestoEngine.Random.onUnitSphere
                    + " " + KestoEngine.Random.rotation + " " + KestoEngine.Random.rotationUniform;
                if (first == null)
                    first = text;
                else
                    Check.Equal(first, text);
            }
        }

        static void Keep(object drawn)
        {
        }

        // Each member takes its own number of words from the one sequence.
        public static void TestEachMemberDrawsItsWordCount()
        {
            Action[] members = {
                () => Keep(KestoEngine.Random.value),
                () => Keep(KestoEngine.Random.Range(1.0f, 2.0f)),
                () => Keep(KestoEngine.Random.Range(1, 9)),
                () => Keep(KestoEngine.Random.insideUnitCircle),
                () => Keep(KestoEngine.Random.onUnitSphere),
                () => Keep(KestoEngine.Random.insideUnitSphere),
                () => Keep(KestoEngine.Random.rotationUniform),
                () => Keep(KestoEngine.Random.rotation),
            };
            int[] counts = { 1, 1, 1, 2, 2, 3, 3, 4 };
            uint[] words = Words(2024, 8);
            for (int i = 0; i < members.Length; i++)
            {
                KestoEngine.Random.seed = 2024;
                members[i]();
                Check.Same(Unit(words[counts[i]]), KestoEngine.Random.value, "member " + i);
            }
        }

        public static void TestShapesFollowTheirFormulas()
        {
            uint[] words = Words(9, 4);
            double t1 = Unit(words[0]), t2 = Unit(words[1]), t3 = Unit(words[2]), t4 = Unit(words[3]);
            const double TwoPi = 6.2831855f;

            KestoEngine.Random.seed = 9;
            Vector3 inside = KestoEngine.Random.insideUnitSphere;
            double z = 1 - 2 * t1, angle = (1 - t2) * TwoPi, r = Math.Pow(t3, 0.33333334f), s = Math.Sqrt(1 - z * z);
            Check.Near(s * Math.Cos(angle) * r, inside.x, 1e-5, "inside x");
            Check.Near(s * Math.Sin(angle) * r, inside.y, 1e-5, "inside y");
            Check.Near(z * r, inside.z, 1e-5, "inside z");

            KestoEngine.Random.seed = 9;
            Vector3 on = KestoEngine.Random.onUnitSphere;
            Check.Near(s * Math.Cos(angle), on.x, 1e-5, "on x");
            Check.Near(s * Math.Sin(angle), on.y, 1e-5, "on y");
            Check.Near(z, on.z, 1e-5, "on z");

            KestoEngine.Random.seed = 9;
            Vector2 circle = KestoEngine.Random.insideUnitCircle;
            double circleAngle = (1 - t1) * TwoPi, circleRadius = Math.Sqrt(1 - t2);
            Check.Near(Math.Cos(circleAngle) * circleRadius, circle.x, 1e-5, "circle x");
            Check.Near(Math.Sin(circleAngle) * circleRadius, circle.y, 1e-5, "circle y");

            KestoEngine.Random.seed = 9;
            Quaternion q = KestoEngine.Random.rotation;
            double[] raw = { 1 - 2 * t1, 1 - 2 * t2, 1 - 2 * t3, 1 - 2 * t4 };
            double length = Math.Sqrt(raw[0] * raw[0] + raw[1] * raw[1] + raw[2] * raw[2] + raw[3] * raw[3]);
            double sign = raw[3] < 0 ? -1 : 1;
            Check.Near(sign * raw[0] / length, q.x, 1e-5, "rotation x");
            Check.Near(sign * raw[1] / length, q.y, 1e-5, "rotation y");
            Check.Near(sign * raw[2] / length, q.z, 1e-5, "rotation z");
            Check.Near(sign * raw[3] / length, q.w, 1e-5, "rotation w");

            KestoEngine.Random.seed = 9;
            Quaternion u = KestoEngine.Random.rotationUniform;
            double uu = 1 - t1, a1 = (1 - t2) * TwoPi, a2 = (1 - t3) * TwoPi;
            double[] uniform = { Math.Sqrt(1 - uu) * Math.Sin(a1), Math.Sqrt(1 - uu) * Math.Cos(a1), Math.Sqrt(uu) * Math.Sin(a2), Math.Sqrt(uu) * Math.Cos(a2) };
            double uniformSign = uniform[3] < 0 ? -1 : 1;
            Check.Near(uniformSign * uniform[0], u.x, 1e-5, "uniform x");
            Check.Near(uniformSign * uniform[3], u.w, 1e-5, "uniform w");
        }

        public static void TestShapesStayInTheirBounds()
        {
            KestoEngine.Random.seed = 4242;
            for (int i = 0; i < 500; i++)
            {
                Check.True(KestoEngine.Random.insideUnitSphere.magnitude <= 1.00001f, "inside the sphere");
                Check.Near(1.0, KestoEngine.Random.onUnitSphere.magnitude, 1e-5, "on the sphere");
                Check.True(KestoEngine.Random.insideUnitCircle.magnitude <= 1.00001f, "inside the circle");
                foreach (Quaternion q in new Quaternion[] { KestoEngine.Random.rotation, KestoEngine.Random.rotationUniform })
                {
                    Check.True(q.w >= 0.0f, "w >= 0");
                    Check.Near(1.0, Math.Sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1e-5, "unit rotation");
                }
            }
        }

        public static void TestIntegerRanges()
        {
            KestoEngine.Random.seed = 12345;
            int before = KestoEngine.Random.seed;
            Check.Equal(5, KestoEngine.Random.Range(5, 5));
            Check.Equal(before, KestoEngine.Random.seed, "an empty range does not draw");
            for (int i = 0; i < 200; i++)
            {
                Check.Equal(0, KestoEngine.Random.Range(0, 1));
                int down = KestoEngine.Random.Range(3, -2);
                Check.True(down <= 3 && down >= -1, "descending range " + down);
                int full = KestoEngine.Random.Range(int.MinValue, int.MaxValue);
                Check.True(full < int.MaxValue, "full span");
                float f = KestoEngine.Random.Range(2.0f, 1.0f);
                Check.True(f >= 1.0f && f <= 2.0f, "float range " + f);
                int alias = KestoEngine.Random.RandomRange(10, 20);
                Check.True(alias >= 10 && alias < 20, "alias range " + alias);
            }
            uint[] words = Words(31, 2);
            KestoEngine.Random.seed = 31;
            Check.Equal(unchecked((int)(0x80000000u + words[0] % 4294967295u)), KestoEngine.Random.RandomRange(int.MinValue, int.MaxValue), "unsigned span");
            Check.Equal(3 - (int)(words[1] % 5u), KestoEngine.Random.Range(3, -2), "descending formula");
        }
    }
}
