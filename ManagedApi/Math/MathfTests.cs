using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class MathfTests
    {
        // Fields, not literals, so that the compiler folds nothing.
        static float s_Big = 16777216.0f;
        static float s_One = 1.0f;
        static float NaN = float.NaN;
        static float Inf = float.PositiveInfinity;
        // The compiler drops -0 from array initializers, so tables take it from a field.
        static float NegZero = -0.0f;

        // Each row: argument, expected result; compared by bits.
        static void ExactRows(string name, Func<float, float> function, float[,] rows)
        {
            for (int i = 0; i < rows.GetLength(0); i++)
                Check.Same(rows[i, 1], function(rows[i, 0]), name + "(" + rows[i, 0].ToString("R") + ")");
        }

        static void ExactRows(string name, Func<float, float, float> function, float[,] rows)
        {
            for (int i = 0; i < rows.GetLength(0); i++)
                Check.Same(rows[i, 2], function(rows[i, 0], rows[i, 1]),
                    name + "(" + rows[i, 0].ToString("R") + ", " + rows[i, 1].ToString("R") + ")");
        }

        static void ExactRows(string name, Func<float, float, float, float> function, float[,] rows)
        {
            for (int i = 0; i < rows.GetLength(0); i++)
                Check.Same(rows[i, 3], function(rows[i, 0], rows[i, 1], rows[i, 2]),
                    name + "(" + rows[i, 0].ToString("R") + ", " + rows[i, 1].ToString("R") + ", " + rows[i, 2].ToString("R") + ")");
        }

        // Each row: argument(s), expected, tolerance.
        static void NearRows(string name, Func<float, float, float> function, float[,] rows)
        {
            for (int i = 0; i < rows.GetLength(0); i++)
                Check.Near(rows[i, 2], function(rows[i, 0], rows[i, 1]), rows[i, 3],
                    name + "(" + rows[i, 0].ToString("R") + ", " + rows[i, 1].ToString("R") + ")");
        }

        public static void TestFloatArithmeticIsEvaluatedInDoubleAndRoundedWhereStored()
        {
            float sum = s_Big + s_One;
            Check.Same(0.0f, sum - s_Big, "a stored float is rounded");
            Check.Same(1.0f, (s_Big + s_One) - s_Big, "an intermediate keeps double precision");
            // Fields and results of the math types are stored floats, inlined or not.
            Check.Same(0.0f, (new Vector3(s_Big, 0, 0) + new Vector3(s_One, 0, 0)).x - s_Big, "a stored component");
            Check.Same(0.0f, Mathf.Max(s_Big + s_One, 0.0f) - s_Big, "a returned float");
        }

        public static void TestDoubleWrappers()
        {
            Check.Near(1.0, Mathf.Sin(1.5707964f), 1e-7);
            Check.Near(-1.0, Mathf.Cos(3.1415927f), 1e-7);
            Check.Near(1.0, Mathf.Tan(0.7853982f), 1e-6);
            Check.Near(Math.PI / 2, Mathf.Asin(1.0f), 1e-6);
            Check.Near(Math.PI, Mathf.Acos(-1.0f), 1e-6);
            Check.Near(Math.PI / 4, Mathf.Atan(1.0f), 1e-6);
            Check.Near(Math.PI / 2, Mathf.Atan2(1.0f, 0.0f), 1e-6, "y comes first");
            Check.Same(3.0f, Mathf.Sqrt(9.0f));
            Check.Same(NaN, Mathf.Sqrt(-1.0f));
            Check.Same(8.0f, Mathf.Pow(2.0f, 3.0f));
            Check.Near(Math.E, Mathf.Exp(1.0f), 1e-6);
            Check.Near(1.0, Mathf.Log(2.7182817f), 1e-6);
            Check.Same(2.0f, Mathf.Log10(100.0f));
            Check.Same(3.0f, Mathf.Log(8.0f, 2.0f));
            // A zero quotient, negative zero included, comes back as +0.
            Check.Same(0.0f, Mathf.Log(1.0f, 2.0f));
            Check.Same(0.0f, Mathf.Log(1.0f, 0.5f));
        }

        public static void TestFloorCeilAndRound()
        {
            ExactRows("Floor", Mathf.Floor, new float[,] { { 1.5f, 1.0f }, { -0.5f, -1.0f }, { NegZero, NegZero }, { NaN, NaN } });
            ExactRows("Ceil", Mathf.Ceil, new float[,] {
                { 1.2f, 2.0f }, { 2.0f, 2.0f }, { -0.5f, 0.0f }, { -1.5f, -1.0f }, { NaN, NaN }, { Inf, Inf } });
            ExactRows("Round", Mathf.Round, new float[,] {
                { 0.5f, 0.0f }, { 1.5f, 2.0f }, { 2.5f, 2.0f }, { 3.5f, 4.0f }, { -2.5f, -2.0f }, { 2.4999998f, 2.0f }, { NaN, NaN } });
        }

        public static void TestToIntFormsSaturateAndGiveZeroForNaN()
        {
            int[] floorExpected = { -1, 2147483647, -2147483647 - 1, 0, 2147483647, 2147483520 };
            int[] ceilExpected = { 0, 2147483647, -2147483647 - 1, 0, 2147483647, 2147483520 };
            int[] roundExpected = { -2, 2147483647, -2147483647 - 1, 0, 2147483647, 2147483520 };
            float[] inputs = { 0, 3e9f, -3e9f, NaN, Inf, 2147483520.0f };
            inputs[0] = -0.5f;
            for (int i = 0; i < inputs.Length; i++)
            {
                string at = inputs[i].ToString("R");
                Check.Equal(floorExpected[i], Mathf.FloorToInt(inputs[i]), "FloorToInt " + at);
                Check.Equal(ceilExpected[i], Mathf.CeilToInt(inputs[i]), "CeilToInt " + at);
                if (i == 0)
                    Check.Equal(-2, Mathf.RoundToInt(-1.5f), "RoundToInt -1.5");
                else
                    Check.Equal(roundExpected[i], Mathf.RoundToInt(inputs[i]), "RoundToInt " + at);
            }
            Check.Equal(-2147483647 - 1, Mathf.FloorToInt(float.NegativeInfinity));
            Check.Equal(2, Mathf.RoundToInt(2.5f), "halves to even");
        }

        public static void TestAbsMinMaxAndSign()
        {
            Check.Same(-0.0f, Mathf.Abs(-0.0f), "negative zero unchanged");
            Check.Same(NaN, Mathf.Abs(NaN));
            Check.Same(2.0f, Mathf.Abs(-2.0f));
            Check.Equal(5, Mathf.Abs(-5));
            Check.Throws<OverflowException>(() => Mathf.Abs(-2147483647 - 1));

            // Ties and NaN give the second argument.
            ExactRows("Min", Mathf.Min, new float[,] { { 1, 2, 1 }, { 2, 1, 1 }, { NegZero, 0.0f, 0.0f }, { 0.0f, NegZero, NegZero }, { NaN, 1, 1 }, { 1, NaN, NaN } });
            ExactRows("Max", Mathf.Max, new float[,] { { 1, 2, 2 }, { 2, 1, 2 }, { NegZero, 0.0f, 0.0f }, { 0.0f, NegZero, NegZero }, { NaN, 1, 1 }, { 1, NaN, NaN } });
            Check.Equal(3, Mathf.Max(3, 1));
            Check.Equal(1, Mathf.Min(3, 1));

            // Lists: the first of equal elements wins and a later NaN never replaces.
            Check.Same(0.0f, Mathf.Min(new float[0]));
            Check.Same(0.0f, Mathf.Max(new float[0]));
            Check.Same(NaN, Mathf.Min(NaN, 1.0f, 0.5f));
            Check.Same(0.5f, Mathf.Min(1.0f, NaN, 0.5f));
            Check.Same(-0.0f, Mathf.Max(NegZero, 0.0f, -1.0f));
            Check.Same(NaN, Mathf.Max(new float[] { NaN, 3.0f }));
            Check.Same(3.0f, Mathf.Max(1.0f, NaN, 3.0f));
            Check.Equal(0, Mathf.Min(new int[0]));
            Check.Equal(-4, Mathf.Min(3, -4, 7));
            Check.Equal(7, Mathf.Max(3, -4, 7));
            Check.Throws<NullReferenceException>(() => Mathf.Min((float[])null));
            Check.Throws<NullReferenceException>(() => Mathf.Max((int[])null));

            ExactRows("Sign", Mathf.Sign, new float[,] { { 0.0f, 1 }, { NegZero, 1 }, { -0.0001f, -1 }, { 3, 1 }, { NaN, -1 }, { float.NegativeInfinity, -1 } });
        }

        public static void TestClamp()
        {
            // The min test comes first, so an inverted range answers min below it.
            ExactRows("Clamp", Mathf.Clamp, new float[,] {
                { 5, 10, 0, 10 }, { 15, 10, 0, 0 }, { 0.5f, 0, 1, 0.5f }, { -1, 0, 1, 0 }, { 2, 0, 1, 1 }, { NaN, 0, 1, NaN } });
            Check.Equal(10, Mathf.Clamp(5, 10, 0));
            Check.Equal(0, Mathf.Clamp(15, 10, 0));
            Check.Equal(7, Mathf.Clamp(7, 0, 10));
            ExactRows("Clamp01", Mathf.Clamp01, new float[,] { { -0.5f, 0 }, { 1.5f, 1 }, { 0.25f, 0.25f }, { NaN, NaN } });
        }

        public static void TestInterpolation()
        {
            ExactRows("Lerp", Mathf.Lerp, new float[,] { { 0, 10, 2, 10 }, { 0, 10, -1, 0 }, { 0, 10, 0.5f, 5 }, { 0, 10, NaN, NaN } });
            ExactRows("InverseLerp", Mathf.InverseLerp, new float[,] {
                { 0, 10, 5, 0.5f }, { 10, 0, 2, 0.8f }, { 5, 5, 7, 0 }, { 0, 10, 12, 1 }, { 0, 10, -3, 0 },
                { 10, 0, 12, 0 }, { 10, 0, -2, 1 }, { 0, 10, NaN, NaN }, { NaN, 10, 5, 0 } });
            ExactRows("SmoothStep", Mathf.SmoothStep, new float[,] { { 0, 10, 0.5f, 5 }, { 0, 10, 2, 10 }, { 0, 10, -1, 0 } });
            ExactRows("LerpAngle", Mathf.LerpAngle, new float[,] { { 350, 10, 0.5f, 360 }, { 10, 350, 0.5f, 0 }, { 0, 90, 2, 90 } });
        }

        public static void TestRepeatPingPongAndDeltaAngle()
        {
            ExactRows("Repeat", Mathf.Repeat, new float[,] { { 370, 360, 10 }, { -1, 360, 359 }, { 1, -360, -359 }, { 360, 360, 0 }, { 1, 0, NaN } });
            ExactRows("PingPong", Mathf.PingPong, new float[,] { { 3, 2, 1 }, { 5, 2, 1 }, { 1, 2, 1 }, { 4, 2, 0 }, { 1, 0, NaN } });
            // In (-180, 180]: opposite angles give +180.
            ExactRows("DeltaAngle", Mathf.DeltaAngle, new float[,] {
                { 10, 350, -20 }, { 350, 10, 20 }, { 0, 180, 180 }, { 0, -180, 180 }, { 180, 0, 180 }, { 0, 720, 0 } });
        }

        public static void TestStepTowards()
        {
            ExactRows("StepTowards", Mathf.StepTowards, new float[,] {
                { 0, 10, 3, 3 }, { 0, 10, 20, 10 }, { 0, 10, -3, -3 }, { 5, 5, -1, 4 }, { 10, 0, 3, 7 }, { 0, NaN, 1, -1 } });
            ExactRows("StepTowardsAngle", Mathf.StepTowardsAngle, new float[,] { { 350, 10, 5, 355 }, { 350, 10, 30, 370 } });
        }

        public static void TestApplyGammaAndApproximatelyEqual()
        {
            ExactRows("ApplyGamma", Mathf.ApplyGamma, new float[,] {
                { -0.25f, 1, 2, -0.0625f }, { 0.5f, 1, 2, 0.25f }, { 2, 1, 2, 2 }, { -2, 1, 2, -2 }, { 4, 8, 2, 2 }, { 0, 0, 2, NaN } });

            float[,] rows = { { 1, 1.0000001f, 1 }, { 0, 1e-37f, 0 }, { 0, 5e-38f, 1 }, { 0, 0, 1 }, { 1000, 1000.01f, 0 }, { NaN, NaN, 0 }, { 1, NaN, 0 }, { Inf, Inf, 0 } };
            for (int i = 0; i < rows.GetLength(0); i++)
                Check.Equal(rows[i, 2] != 0, Mathf.ApproximatelyEqual(rows[i, 0], rows[i, 1]),
                    "ApproximatelyEqual(" + rows[i, 0].ToString("R") + ", " + rows[i, 1].ToString("R") + ")");
        }

        public static void TestDampTowardsApproachesWithoutPassing()
        {
            float velocity = 0.0f;
            float value = Mathf.DampTowards(0, 10, ref velocity, 0.3f, Inf, 0.02f);
            Check.True(value > 0 && value < 10, "moves part of the way");
            Check.True(velocity > 0, "leaves a positive velocity");
            for (int i = 0; i < 2000; i++)
            {
                float next = Mathf.DampTowards(value, 10, ref velocity, 0.3f, Inf, 0.02f);
                Check.True(next >= value && next <= 10, "monotonic, never past the target: " + next.ToString("R"));
                value = next;
            }
            Check.Near(10.0, value, 1e-4, "approaches the target");

            // A step that would pass the target stops on it with a zero velocity.
            velocity = 1000.0f;
            Check.Same(10.0f, Mathf.DampTowards(9.9f, 10, ref velocity, 0.3f, Inf, 0.02f));
            Check.Same(0.0f, velocity);
            velocity = -1000.0f;
            Check.Same(10.0f, Mathf.DampTowards(10.1f, 10, ref velocity, 0.3f, Inf, 0.02f), "from above");
            Check.Same(0.0f, velocity);

            // maxSpeed bounds the distance the spring sees.
            float slow = 0.0f;
            float fast = 0.0f;
            float clamped = Mathf.DampTowards(0, 100, ref slow, 1.0f, 1.0f, 0.1f);
            float free = Mathf.DampTowards(0, 100, ref fast, 1.0f, Inf, 0.1f);
            Check.True(clamped > 0 && clamped < free, "maxSpeed slows the step");
        }

        public static void TestDampTowardsDegenerateArguments()
        {
            float a = 0.0f;
            float b = 0.0f;
            Check.Same(Mathf.DampTowards(0, 10, ref a, 0.0001f, Inf, 0.02f), Mathf.DampTowards(0, 10, ref b, 0.0f, Inf, 0.02f), "smoothTime 0 is 0.0001");
            Check.Same(a, b);
            b = 0.0f;
            Check.Same(Mathf.DampTowards(0, 10, ref a, 0.0001f, Inf, 0.02f), Mathf.DampTowards(0, 10, ref b, -5.0f, Inf, 0.02f), "negative smoothTime");

            float velocity = 0.0f;
            Check.Same(5.0f, Mathf.DampTowards(5, 5, ref velocity, 0.3f, Inf, 0.02f));
            Check.Same(0.0f, velocity);
            Check.Same(5.0f, Mathf.DampTowards(5, 5, ref velocity, 0.3f, Inf, 0.0f));
            Check.Same(NaN, velocity, "zero divided by a zero time step");

            // The shorter forms read the frame's time step, 0 with no frame running.
            float shortVelocity = 2.0f;
            float longVelocity = 2.0f;
            Check.Same(Mathf.DampTowards(0, 10, ref longVelocity, 0.3f, Inf, Time.deltaTime), Mathf.DampTowards(0, 10, ref shortVelocity, 0.3f));
            Check.Same(longVelocity, shortVelocity);
        }

        public static void TestDampTowardsAngleTakesTheShortWay()
        {
            float velocity = 0.0f;
            float value = Mathf.DampTowardsAngle(350, 10, ref velocity, 0.3f, Inf, 0.02f);
            Check.True(value > 350 && value < 370, "moves up through 360");
            Check.True(velocity > 0);
        }

        public static void TestLineAndSegmentIntersection()
        {
            Vector2 untouched = new Vector2(-7, -7);
            Vector2 result = untouched;
            Check.True(Mathf.LineIntersection(new Vector2(0, 0), new Vector2(2, 2), new Vector2(0, 2), new Vector2(2, 0), ref result));
            Check.Equal(new Vector2(1, 1), result);

            result = untouched;
            Check.False(Mathf.LineIntersection(new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1), ref result), "parallel");
            Check.Equal(untouched, result, "parallel lines leave the result");

            // The lines meet at (3, 3), outside the first segment.
            result = untouched;
            Check.True(Mathf.LineIntersection(new Vector2(0, 0), new Vector2(1, 1), new Vector2(0, 6), new Vector2(6, 0), ref result));
            Check.Equal(new Vector2(3, 3), result);
            result = untouched;
            Check.False(Mathf.SegmentIntersection(new Vector2(0, 0), new Vector2(1, 1), new Vector2(0, 6), new Vector2(6, 0), ref result));
            Check.Equal(untouched, result);
            Check.False(Mathf.SegmentIntersection(new Vector2(0, 6), new Vector2(6, 0), new Vector2(0, 0), new Vector2(1, 1), ref result), "outside the second");
            Check.Equal(untouched, result);

            // Endpoints count.
            Check.True(Mathf.SegmentIntersection(new Vector2(0, 0), new Vector2(2, 0), new Vector2(2, -1), new Vector2(2, 1), ref result));
            Check.Equal(new Vector2(2, 0), result);
            Check.True(Mathf.SegmentIntersection(new Vector2(0, 0), new Vector2(2, 2), new Vector2(0, 2), new Vector2(2, 0), ref result));
            Check.Equal(new Vector2(1, 1), result);
        }

        public static void TestPowersOfTwo()
        {
            int min = -2147483647 - 1;
            int[,] closest = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 5, 4 }, { 6, 8 }, { 7, 8 }, { 12, 16 }, { 11, 8 }, { 1 << 30, 1 << 30 } };
            for (int i = 0; i < closest.GetLength(0); i++)
                Check.Equal(closest[i, 1], Mathf.ClosestPowerOfTwo(closest[i, 0]), "ClosestPowerOfTwo " + closest[i, 0]);

            int[,] next = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 5, 8 }, { 1 << 30, 1 << 30 }, { (1 << 30) + 1, min }, { int.MaxValue, min }, { -5, 0 }, { min, min } };
            for (int i = 0; i < next.GetLength(0); i++)
                Check.Equal(next[i, 1], Mathf.NextPowerOfTwo(next[i, 0]), "NextPowerOfTwo " + next[i, 0]);

            int[] powers = { 0, 1, 2, 64, 1 << 30, min };
            int[] others = { 3, 6, 100, -1, int.MaxValue };
            foreach (int v in powers)
                Check.True(Mathf.IsPowerOfTwo(v), "IsPowerOfTwo " + v);
            foreach (int v in others)
                Check.False(Mathf.IsPowerOfTwo(v), "IsPowerOfTwo " + v);
        }

        public static void TestColorSpaceConversions()
        {
            ExactRows("GammaToLinearSpace", Mathf.GammaToLinearSpace, new float[,] {
                { 0.04045f, 0.04045f / 12.92f }, { 0, 0 }, { -1, -1 / 12.92f }, { 1, 1 }, { NaN, NaN } });
            Check.Near(0.214041, Mathf.GammaToLinearSpace(0.5f), 1e-6);
            Check.Near(Math.Pow(2, 2.4), Mathf.GammaToLinearSpace(2), 1e-5);
            Check.Near(Math.Pow((0.0405 + 0.055) / 1.055, 2.4), Mathf.GammaToLinearSpace(0.0405f), 1e-7, "just above the breakpoint");

            ExactRows("LinearToGammaSpace", Mathf.LinearToGammaSpace, new float[,] {
                { -1, 0 }, { 0, 0 }, { 0.0031308f, 0.0031308f * 12.92f }, { NaN, NaN } });
            Check.Near(0.735357, Mathf.LinearToGammaSpace(0.5f), 1e-5);
            Check.Near(1.0, Mathf.LinearToGammaSpace(1), 1e-5);
            Check.Near(Math.Pow(2, 0.41666), Mathf.LinearToGammaSpace(2), 1e-5, "above 1 the plain power");
        }

        public static void TestPerlinNoise()
        {
            // The noise is 0 on the lattice, so every integral point maps to 0.69 / 1.483.
            float atLattice = 0.69f / 1.483f;
            float[,] lattice = { { 0, 0 }, { 3, -7 }, { -256, 512 }, { 1e9f, -1e9f }, { 3e38f, -3e38f } };
            for (int i = 0; i < lattice.GetLength(0); i++)
                Check.Near(atLattice, Mathf.PerlinNoise(lattice[i, 0], lattice[i, 1]), 1e-7, "lattice point " + i);

            float low = 1, high = 0;
            bool varies = false;
            for (int i = 0; i < 200; i++)
            {
                for (int j = 0; j < 200; j++)
                {
                    float x = i * 0.173f - 17.0f;
                    float y = j * 0.131f - 13.0f;
                    float n = Mathf.PerlinNoise(x, y);
                    low = Math.Min(low, n);
                    high = Math.Max(high, n);
                    varies |= Math.Abs(n - atLattice) > 0.05f;
                    Check.Near(n, Mathf.PerlinNoise(x + 1e-4f, y), 0.01, "continuous");
                }
            }
            Check.True(varies, "varies between lattice points");
            // |noise| <= 1, mapped.
            Check.True(low >= (-1 + 0.69f) / 1.483f && high <= (1 + 0.69f) / 1.483f, "bounded: " + low + " .. " + high);
            Check.Same(Mathf.PerlinNoise(0.25f, 0.75f), Mathf.PerlinNoise(256.25f, -511.25f), "the lattice repeats every 256");
            Check.True(float.IsNaN(Mathf.PerlinNoise(NaN, 0.5f)), "NaN coordinate");
            Check.True(float.IsNaN(Mathf.PerlinNoise(0.5f, Inf)), "infinite coordinate");
        }
    }
}
