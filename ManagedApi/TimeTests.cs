using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Run against a fresh time manager with the engine's defaults.
    public class TimeTests
    {
        const string OutOfRange = "Time.timeScale is out of range. Needs to be between 0 and 100.";

        public static void TestFreshManagerHasTheDefaults()
        {
            Check.Same(1.0f, Time.timeScale);
            Check.Same(0.02f, Time.fixedDeltaTime);
            Check.Same(0.33333334f, Time.maximumDeltaTime);
            Check.Equal(0, Time.captureFramerate);
            Check.Equal(0, Time.frameCount);
            Check.True(Time.realtimeSinceStartup >= 0.0f, "real time");
            Check.True(new Time() != null);
        }

        public static void TestFixedAndMaximumStepsClamp()
        {
            try
            {
                float[,] cases = { { 0.0f, 0.0001f }, { -3.0f, 0.0001f }, { 50.0f, 10.0f }, { 0.05f, 0.05f }, { float.NegativeInfinity, 0.0001f } };
                for (int i = 0; i < cases.GetLength(0); i++)
                {
                    Time.fixedDeltaTime = cases[i, 0];
                    Check.Same(cases[i, 1], Time.fixedDeltaTime, "fixed step " + cases[i, 0]);
                }

                Time.maximumDeltaTime = 0.33333334f;
                Time.fixedDeltaTime = 0.5f;
                Check.Same(0.5f, Time.maximumDeltaTime, "a longer fixed step raises the maximum");
                Time.maximumDeltaTime = 0.1f;
                Check.Same(0.5f, Time.maximumDeltaTime, "the maximum never goes below the fixed step");
                Time.fixedDeltaTime = 0.02f;
                Check.Same(0.5f, Time.maximumDeltaTime, "a shorter fixed step leaves the maximum");
                Time.maximumDeltaTime = 0.25f;
                Check.Same(0.25f, Time.maximumDeltaTime);
            }
            finally
            {
                Time.fixedDeltaTime = 0.02f;
                Time.maximumDeltaTime = 0.33333334f;
            }
        }

        // A step that is not a number would make every fixed step pass the frame time test.
        public static void TestNotANumberStepsAreIgnored()
        {
            try
            {
                Time.fixedDeltaTime = 0.05f;
                Time.maximumDeltaTime = 0.25f;
                Time.fixedDeltaTime = float.NaN;
                Check.Same(0.05f, Time.fixedDeltaTime, "fixed step");
                Time.maximumDeltaTime = float.NaN;
                Check.Same(0.25f, Time.maximumDeltaTime, "maximum step");
            }
            finally
            {
                Time.fixedDeltaTime = 0.02f;
                Time.maximumDeltaTime = 0.33333334f;
            }
        }

        public static void TestTimeScaleAcceptsOnlyZeroToHundred()
        {
            try
            {
                Time.timeScale = 100.0f;
                Check.Same(100.0f, Time.timeScale);
                Time.timeScale = 0.0f;
                Check.Same(0.0f, Time.timeScale);
                Time.timeScale = 2.5f;
                LogProbe.Clear();
                foreach (float bad in new float[] { 100.5f, -0.1f, float.NaN, float.PositiveInfinity })
                {
                    Time.timeScale = bad;
                    Check.Same(2.5f, Time.timeScale, "after " + bad);
                }
                Check.Equal(4, LogProbe.Count(OutOfRange));
            }
            finally
            {
                Time.timeScale = 1.0f;
            }
        }

        public static void TestCaptureFramerateIsStoredUnchanged()
        {
            try
            {
                foreach (int rate in new int[] { 30, -5, 0, int.MaxValue })
                {
                    Time.captureFramerate = rate;
                    Check.Equal(rate, Time.captureFramerate);
                }
            }
            finally
            {
                Time.captureFramerate = 0;
            }
        }
    }
}
