using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class ProfilerTests
    {
        public static void TestTheProfilerAnswersAsUnavailable()
        {
            Check.True(!Profiler.supported && !Profiler.enabled && !Profiler.enableBinaryLog, "unavailable");
            Check.True(Profiler.logFile == null, "no log file");
            Check.Equal(0u, Profiler.usedHeapSize, "heap");
            Check.Equal(0u, Profiler.GetMonoHeapSize(), "mono heap");
            Check.Equal(0u, Profiler.GetRuntimeMemorySize(null), "runtime size");
            Profiler.BeginSample("sample");
            Profiler.EndSample();
            Profiler.AddFramesFromFile("frames");
            Check.Equal(0, LogProbe.Count("Profiler is not supported in this build"), "quiet calls");
            Profiler.enabled = true;
            Profiler.logFile = "log";
            Profiler.enableBinaryLog = true;
            Check.Equal(3, LogProbe.Count("Profiler is not supported in this build"), "setters log");
            Check.True(!Profiler.enabled, "still off");
        }

        public static void TestScreenshotCaptureRaisesEveryTime()
        {
            var capture = typeof(KestoEngine.Object).Assembly.GetType("KestoEngineInternal.Reproduction").GetMethod("CaptureScreenshot");
            for (int i = 0; i < 2; i++)
            {
                try
                {
                    capture.Invoke(null, null);
                    Check.True(false, "raises");
                }
                catch (System.Reflection.TargetInvocationException e)
                {
                    Check.True(e.InnerException is KestoException, "engine exception");
                    Check.Equal("This method only works with internal development builds.", e.InnerException.Message, "message");
                }
            }
        }
    }
}
