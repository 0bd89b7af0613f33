using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class DebugTests
    {
        public static void TestNullMessages()
        {
            LogProbe.Clear();
            Debug.Log(null);
            Debug.Log(null, null);
            Debug.LogError(null);
            Check.Equal(3, LogProbe.Count("Null"));
            Check.Throws<NullReferenceException>(() => Debug.LogWarning(null));
            Check.Throws<NullReferenceException>(() => Debug.LogWarning(null, null));
            Check.Throws<NullReferenceException>(() => Debug.LogError(null, null));
            Check.Equal(3, LogProbe.Count("Null"), "the throwing forms log nothing");
        }

        public static void TestMessagesUseToString()
        {
            LogProbe.Clear();
            Debug.Log(42);
            Debug.LogWarning(1.5f);
            Debug.LogError(new Vector2(1, 2), null);
            Check.Equal(1, LogProbe.Count("42"));
            Check.Equal(1, LogProbe.Count("1.5"));
            Check.Equal(1, LogProbe.Count(new Vector2(1, 2).ToString()));
        }

        public static void TestPlayerNoOps()
        {
            LogProbe.Clear();
            Debug.DrawLine(Vector3.zero, new Vector3(1, 2, 3));
            Debug.DrawLine(Vector3.zero, Vector3.one, Color.white, 2.0f, false);
            Debug.Break();
            Debug.DebugBreak();
            Debug.ClearDeveloperConsole();
            Debug.developerConsoleVisible = true;
            Check.False(Debug.developerConsoleVisible);
            Debug.OpenConsoleFile();
            Check.Equal(1, LogProbe.Count("Opening Console File is not supported on this platform."));
        }

        public static void TestLogExceptionLogsTheMessage()
        {
            LogProbe.Clear();
            try
            {
                throw new InvalidOperationException("broken state 17");
            }
            catch (Exception e)
            {
                Debug.LogException(e);
                Debug.LogException(e, null);
            }
            Check.Equal(2, LogProbe.Count("broken state 17"));
        }
    }

    // Called by the native debug binding tests.
    public static class DebugLogScenes
    {
        public static void LogEachLevel()
        {
            Debug.Log("plain entry");
            Debug.LogWarning("warning entry");
            Debug.LogError("error entry");
        }

        public static bool IsDebugBuild()
        {
            return Debug.isDebugBuild;
        }

        public static void LogException()
        {
            try
            {
                throw new ArgumentException("thrown on purpose");
            }
            catch (Exception e)
            {
                Debug.LogException(e);
            }
        }
    }
}
