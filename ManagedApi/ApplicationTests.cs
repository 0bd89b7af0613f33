using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Threading;
using ThreadPriority = KestoEngine.ThreadPriority;
using KestoEngine;

namespace KestoEngineTests
{
    // Application over its real internal calls, without build settings or a pending request.
    public class ApplicationTests
    {
        static object Private(string name, params object[] args)
        {
            MethodInfo method = typeof(Application).GetMethod(name, BindingFlags.NonPublic | BindingFlags.Static);
            Check.True(method != null, name);
            return method.Invoke(null, args);
        }

        public static void TestPlatformFacts()
        {
            Check.True(Application.isPlaying, "isPlaying");
            Check.False(Application.isEditor, "isEditor");
            Check.True(Application.isPlayer, "isPlayer");
            Check.False(Application.isWebPlayer, "isWebPlayer");
            Check.Equal(8, Application.platform, "platform");
            Check.False(Application.webSecurityEnabled, "webSecurityEnabled");
            Check.Equal("", Application.webSecurityHostUrl, "webSecurityHostUrl");
            Check.Equal(0, Application.streamedBytes, "streamedBytes");
            Check.True(!string.IsNullOrEmpty(Application.kestoVersion), "kestoVersion");
            Check.Equal(0x03578006, (int)Private("GetNumericKestoVersion", "3.5.7f6"), "packed version");
            Check.Equal(0x04208000, (int)Private("GetNumericKestoVersion", "4.2"), "packed short version");
            Check.Equal(Application.absoluteURL, Application.absoluteUrl, "absoluteUrl");
            Check.True(Application.srcValue != null && Application.absoluteURL != null, "player-settings strings are never null");
        }

        public static void TestCommitSuicideModesThatDoNotEndTheProcess()
        {
            LogProbe.Clear();
            Private("CommitSuicide", 1);
            Private("CommitSuicide", 3);
            Private("CommitSuicide", -1);
            Check.Equal(1, LogProbe.Count("Intentionally caused fatal error"), "mode 1 logs");
        }

        public static void TestFolders()
        {
            string data = Application.dataPath;
            Check.True(data.EndsWith("/Data"), data);
            Check.Equal(data + "/Raw", Application.streamingAssetsPath, "streaming assets");
            string documents = Application.persistentDataPath;
            string caches = Application.temporaryCachePath;
            Check.True(documents.Length > 0 && Directory.Exists(documents), "documents folder made: " + documents);
            Check.True(caches.Length > 0 && Directory.Exists(caches), "caches folder made: " + caches);
            Check.True(documents != caches, "two folders");
        }

        public static void TestExternalCallsAreLoggedAsScriptText()
        {
            LogProbe.Clear();
            Application.ExternalEval("alert(1)");
            Application.ExternalEval("alert(2);");
            Application.ExternalEval("");
            Check.Equal(1, LogProbe.Count("External Call: alert(1);"), "semicolon appended");
            Check.Equal(1, LogProbe.Count("External Call: alert(2);"), "kept");
            Check.Equal(0, LogProbe.Count("External Call: alert(2);;"), "not doubled");

            Application.ExternalCall("f", 1, "a\"b\\c\nd", null, true, 2.5f, new object[] { 3, "x" });
            Check.Equal(1, LogProbe.Count("External Call: f(1,\"a\\\"b\\\\c\\nd\",null,true,2.5,[3,\"x\"]);"), "literals");
            Application.ExternalCall("g");
            Check.Equal(1, LogProbe.Count("External Call: g();"), "no arguments");
        }

        public static void TestTargetFrameRateAndLoadingPriorityRoundTrip()
        {
            int rate = Application.targetFrameRate;
            ThreadPriority priority = Application.backgroundLoadingPriority;
            try
            {
                Application.targetFrameRate = 30;
                Check.Equal(30, Application.targetFrameRate, "rate");
                Application.targetFrameRate = -5;
                Check.Equal(-5, Application.targetFrameRate, "a rate below 1 is stored as given");
                Application.backgroundLoadingPriority = ThreadPriority.High;
                Check.Equal(ThreadPriority.High, Application.backgroundLoadingPriority, "priority");
            }
            finally
            {
                Application.targetFrameRate = rate;
                Application.backgroundLoadingPriority = priority;
            }
        }

        public static void TestUnknownLevelsLogTheBuildSettingsErrorAndGiveNull()
        {
            LogProbe.Clear();
            Check.True(Application.LoadLevelAsync("NoSuchLevelAnywhere") == null, "async by name");
            Application.LoadLevel("NoSuchLevelAnywhere");
            Check.Equal(2, LogProbe.Count("Level 'NoSuchLevelAnywhere' (-1) couldn't be loaded because it has not been added to the build settings."), "by name");
            int beyond = Application.levelCount + 7;
            Check.True(Application.LoadLevelAdditiveAsync(beyond) == null, "async by index");
            Check.Equal(1, LogProbe.Count("Level '' (" + beyond + ") couldn't be loaded"), "by index");
            Check.False(Application.CanStreamedLevelBeLoaded(-1), "negative index");
            Check.False(Application.CanStreamedLevelBeLoaded(beyond), "index beyond");
            Check.Equal(0f, Application.GetStreamProgressForLevel(-1), "progress of a negative index");
            Check.Equal(1f, Application.GetStreamProgressForLevel("anything"), "progress by name");
            Check.False(Application.isLoadingLevel, "nothing queued");
            Application.DontDestroyOnLoad(null);
        }

        // Log handler.

        static readonly List<string> s_Seen = new List<string>();

        static void Record(string message, string stackTrace, LogType type)
        {
            lock (s_Seen)
                s_Seen.Add(type + ":" + message + "|" + stackTrace);
        }

        static int Seen(string text)
        {
            int count = 0;
            lock (s_Seen)
                foreach (string entry in s_Seen)
                    if (entry.Contains(text))
                        ++count;
            return count;
        }

        static void Throw(string message, string stackTrace, LogType type)
        {
            throw new InvalidOperationException("handler failure");
        }

        public static void TestRegisteredHandlerGetsEntriesUntilUnregistered()
        {
            lock (s_Seen)
                s_Seen.Clear();
            LogProbe.Clear();
            Application.RegisterLogCallback(Record);
            try
            {
                Debug.Log("handler entry one");
                Application.LoadLevel("HandlerMissingLevel");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Debug.Log("handler entry after");
            Check.Equal(1, Seen("Log:handler entry one|"), "plain entry with its type");
            Check.True(Seen("TestRegisteredHandlerGetsEntriesUntilUnregistered") >= 1, "the managed stack trace comes along");
            Check.Equal(1, Seen("Error:Level 'HandlerMissingLevel' (-1)"), "error entry with its type");
            Check.Equal(0, Seen("handler entry after"), "unregistered");
            Check.Equal(1, LogProbe.Count("handler entry one"), "the hook installed before still sees main-thread entries");
            Check.Equal(1, LogProbe.Count("handler entry after"), "and gets them all back afterwards");
        }

        public static void TestAThrowingHandlerDoesNotReachTheLogger()
        {
            Application.RegisterLogCallback(Throw);
            try
            {
                Debug.Log("to a throwing handler");
                Debug.Log("and again");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Check.Equal(0, LogProbe.Count("handler failure"), "the report of the handler's exception is dropped");
        }

        static void LogFromWorker(string text)
        {
            Thread worker = new Thread(() => Debug.Log(text));
            worker.Start();
            worker.Join();
        }

        public static void TestOnlyTheThreadedHandlerSeesOtherThreads()
        {
            lock (s_Seen)
                s_Seen.Clear();
            try
            {
                Application.RegisterLogCallback(Record);
                LogFromWorker("worker entry, main-thread handler");
                Application.RegisterLogCallbackThreaded(Record);
                LogFromWorker("worker entry, threaded handler");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Check.Equal(0, Seen("worker entry, main-thread handler"), "main thread only");
            Check.Equal(1, Seen("worker entry, threaded handler"), "threaded");
        }
    }

    // Used by the native tests: a threaded handler that counts entries containing a text.
    public static class ApplicationLogScenario
    {
        static int s_Count;
        static string s_Text;

        public static void Begin(string text)
        {
            s_Text = text;
            Interlocked.Exchange(ref s_Count, 0);
            Application.RegisterLogCallbackThreaded((message, stackTrace, type) =>
            {
                if (message.Contains(s_Text))
                    Interlocked.Increment(ref s_Count);
            });
        }

        public static int End()
        {
            Application.RegisterLogCallback(null);
            return s_Count;
        }
    }

    // Application with build settings of three levels, the second one loaded.
    public class ApplicationLevelTests
    {
        public static void TestLevelNamesAndIndices()
        {
            Check.Equal(3, Application.levelCount, "levelCount");
            Check.Equal(1, Application.loadedLevel, "loadedLevel");
            Check.Equal("One", Application.loadedLevelName, "last path component without extension");
            Check.True(Application.CanStreamedLevelBeLoaded(0) && Application.CanStreamedLevelBeLoaded(2), "listed indices");
            Check.False(Application.CanStreamedLevelBeLoaded(3), "one past the end");
            Check.Equal(1f, Application.GetStreamProgressForLevel(2), "listed index");
            Check.Equal(0f, Application.GetStreamProgressForLevel(3), "past the end");
            Check.True(Application.CanStreamedLevelBeLoaded("THREE"), "names in any case");
            Check.False(Application.CanStreamedLevelBeLoaded("Levels"), "a folder is no level");
            Check.False(Application.CanStreamedLevelBeLoaded((string)null), "null name");
        }
    }

    // Application with nothing authorized yet.
    public class ApplicationAuthorizationTests
    {
        public static void TestRequestsRepliesAndTheSecondPendingRequest()
        {
            Check.False(Application.HasUserAuthorization(UserAuthorization.WebCam), "nothing granted");
            AsyncOperation request = Application.RequestUserAuthorization(UserAuthorization.WebCam);
            Check.True(request != null && !request.isDone, "pending");
            Check.Equal(0f, request.progress, "progress");
            Check.Equal(UserAuthorization.WebCam, Application.userAuthorizationRequestMode, "requested");

            LogProbe.Clear();
            AsyncOperation second = Application.RequestUserAuthorization(UserAuthorization.Microphone);
            Check.True(second.isDone, "the second one is done at once");
            Check.Equal(1, LogProbe.Count("A RequestUserAuthorization is already pending."), "told");
            Check.Equal(UserAuthorization.WebCam, Application.userAuthorizationRequestMode, "unchanged");

            Application.ReplyToUserAuthorizationRequest(true);
            Check.True(request.isDone, "completed");
            Check.True(Application.HasUserAuthorization(UserAuthorization.WebCam), "granted");
            Check.Equal((UserAuthorization)0, Application.userAuthorizationRequestMode, "nothing requested");
            Check.True(Application.RequestUserAuthorization(UserAuthorization.WebCam).isDone, "already granted: done");

            AsyncOperation refused = Application.RequestUserAuthorization(UserAuthorization.Microphone);
            Check.False(refused.isDone, "pending");
            Application.ReplyToUserAuthorizationRequest(false, true);
            Check.True(refused.isDone, "a refusal completes it too");
            Check.False(Application.HasUserAuthorization(UserAuthorization.Microphone), "not granted");
            Check.False(Application.HasUserAuthorization(UserAuthorization.WebCam | UserAuthorization.Microphone), "all bits needed");
        }
    }

    public class AsyncOperationTests
    {
        static void Raises(Action action, string what)
        {
            try
            {
                action();
            }
            catch (NullReferenceException)
            {
                return;
            }
            throw new Exception(what + ": no NullReferenceException");
        }

        public static void TestBaseOperationAnswers()
        {
            // An authorization answer is a plain operation: priority 0, activation allowed.
            AsyncOperation operation = Application.RequestUserAuthorization((UserAuthorization)0);
            Check.True(operation.isDone, "done");
            operation.priority = 5;
            operation.allowSceneActivation = false;
            Check.Equal(0, operation.priority, "priority ignored");
            Check.True(operation.allowSceneActivation, "activation ignored");
        }

        public static void TestAnOperationMadeByAScriptHoldsNothing()
        {
            AsyncOperation empty = new AsyncOperation();
            Raises(() => { bool b = empty.isDone; }, "isDone");
            Raises(() => { float p = empty.progress; }, "progress");
            Raises(() => { int p = empty.priority; }, "priority");
            Raises(() => { empty.allowSceneActivation = true; }, "allowSceneActivation");
            LogProbe.Clear();
            Raises(() => { empty.priority = -3; }, "negative priority");
            Check.Equal(1, LogProbe.Count("Priority can't be set to negative value"), "checked before the receiver");
            // Finalizing those holds nothing to release and raises nothing.
            empty = null;
            for (int i = 0; i < 32; ++i)
                new AsyncOperation();
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        // Used by the native tests.
        public static void SetPriority(AsyncOperation operation, int priority) { operation.priority = priority; }
        public static int GetPriority(AsyncOperation operation) { return operation.priority; }

        public static void CollectAll()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
        }
    }
}

namespace KestoEngineTests
{
    // The calls the shell registers, used by its native tests.
    public static class ApplicationPlatformScenario
    {
        public static int Language() { return Application.systemLanguage; }
        public static int Reachability() { return (int)Application.internetReachability; }

        public static void OpenAll()
        {
            string[] urls =
            {
                "http://example.com/a?b=c",
                "HTTPS://example.com/",
                "mailto:someone@example.com",
                "file:///etc/passwd",
                "javascript:alert(1)",
                "sms:123",
                "",
                null,
                "http",
            };
            foreach (string url in urls)
                Application.OpenURL(url);
        }
    }
}

namespace KestoEngineTests
{
    // Used by the native tests: level loads and quitting through the public members.
    public static class ApplicationLevelScenario
    {
        public static AsyncOperation Load(int index, bool additive, bool async)
        {
            if (additive)
                return async ? Application.LoadLevelAdditiveAsync(index) : Application.LoadLevelAdditive(index);
            return async ? Application.LoadLevelAsync(index) : Application.LoadLevel(index);
        }

        public static AsyncOperation LoadByName(string name) { return Application.LoadLevelAdditiveAsync(name); }
        public static bool IsLoading() { return Application.isLoadingLevel; }
        public static void Quit() { Application.Quit(); }
        public static void CancelQuit() { Application.CancelQuit(); }
    }
}
