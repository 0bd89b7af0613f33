using System;
using System.Collections;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Text;

namespace KestoEngine
{
    // Receives every engine log entry while registered.
    public delegate void LogCallback(string logString, string stackTrace, LogType type);

    // The running application: quitting, levels, folders, platform facts, the frame-rate target,
    // URLs, screenshots, user authorization and the log handler.
    public sealed class Application
    {
        static LogCallback registeredLogCallback;

        public Application()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Quit();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CancelQuit();

        // Levels. A load by index passes no name, a load by name the index -1. The operation is
        // null when the level cannot be found.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern AsyncOperation LoadLevelAsync(string monoLevelName, int index, bool additive, bool mustCompleteNextFrame);

        public static AsyncOperation LoadLevel(int index) { return LoadLevelAsync(null, index, false, true); }
        public static AsyncOperation LoadLevel(string name) { return LoadLevelAsync(name, -1, false, true); }
        public static AsyncOperation LoadLevelAsync(int index) { return LoadLevelAsync(null, index, false, false); }
        public static AsyncOperation LoadLevelAsync(string levelName) { return LoadLevelAsync(levelName, -1, false, false); }
        public static AsyncOperation LoadLevelAdditive(int index) { return LoadLevelAsync(null, index, true, true); }
        public static AsyncOperation LoadLevelAdditive(string name) { return LoadLevelAsync(name, -1, true, true); }
        public static AsyncOperation LoadLevelAdditiveAsync(int index) { return LoadLevelAsync(null, index, true, false); }
        public static AsyncOperation LoadLevelAdditiveAsync(string levelName) { return LoadLevelAsync(levelName, -1, true, false); }

        public static extern int loadedLevel { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string loadedLevelName { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool isLoadingLevel { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int levelCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetStreamProgressForLevel(int levelIndex);

        public static float GetStreamProgressForLevel(string levelName) { return GetStreamProgressForLevelByName(levelName); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetStreamProgressForLevelByName(string levelName);

        public static extern int streamedBytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CanStreamedLevelBeLoaded(int levelIndex);

        public static bool CanStreamedLevelBeLoaded(string levelName) { return CanStreamedLevelBeLoadedByName(levelName); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CanStreamedLevelBeLoadedByName(string levelName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object target);

        // Application state and platform.
        public static extern bool isPlaying { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool isEditor { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool isWebPlayer { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static bool isPlayer { get { return !isEditor; } }
        // Always 8 on this player.
        public static extern int platform { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot(string filename, int superSize);

        public static void CaptureScreenshot(string filename) { CaptureScreenshot(filename, 0); }

        public static extern bool runInBackground
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern string dataPath { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string streamingAssetsPath { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string persistentDataPath { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string temporaryCachePath { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string srcValue { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string absoluteURL { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static string absoluteUrl { get { return absoluteURL; } }

        public static extern string kestoVersion { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetBuildKestoVersion();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetNumericKestoVersion(string version);

        public static extern bool webSecurityEnabled { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string webSecurityHostUrl { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // Only http, https and mailto URLs are handed to the system.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenURL(string url);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CommitSuicide(int mode);

        public static extern int targetFrameRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The language number of the user's first preferred language.
        public static extern int systemLanguage { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public static extern ThreadPriority backgroundLoadingPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern NetworkReachability internetReachability { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // Script calls for a hosting page; this player only logs their text.
        public static void ExternalCall(string functionName, params object[] args)
        {
            Internal_ExternalCall(BuildInvocationForArguments(functionName, args));
        }

        public static void ExternalEval(string script)
        {
            if (!string.IsNullOrEmpty(script) && !script.EndsWith(";"))
                script += ";";
            Internal_ExternalCall(script);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ExternalCall(string script);

        internal static string BuildInvocationForArguments(string functionName, object[] args)
        {
            StringBuilder text = new StringBuilder();
            text.Append(functionName);
            text.Append('(');
            if (args != null)
            {
                for (int i = 0; i < args.Length; ++i)
                {
                    if (i != 0)
                        text.Append(',');
                    AppendScriptLiteral(text, args[i], 0);
                }
            }
            text.Append(')');
            text.Append(';');
            return text.ToString();
        }

        static void AppendScriptLiteral(StringBuilder text, object value, int depth)
        {
            if (value == null)
            {
                text.Append("null");
                return;
            }
            string s = value as string;
            if (s != null)
            {
                AppendQuoted(text, s);
                return;
            }
            if (value is bool)
            {
                text.Append((bool)value ? "true" : "false");
                return;
            }
            if (value is IConvertible && value.GetType().IsPrimitive)
            {
                text.Append(((IConvertible)value).ToString(CultureInfo.InvariantCulture));
                return;
            }
            if (value is decimal)
            {
                text.Append(((decimal)value).ToString(CultureInfo.InvariantCulture));
                return;
            }
            // A list that holds itself would never end.
            IList list = value as IList;
            if (list != null && depth < 32)
            {
                text.Append('[');
                for (int i = 0; i < list.Count; ++i)
                {
                    if (i != 0)
                        text.Append(',');
                    AppendScriptLiteral(text, list[i], depth + 1);
                }
                text.Append(']');
                return;
            }
            AppendQuoted(text, value.ToString());
        }

        static void AppendQuoted(StringBuilder text, string s)
        {
            text.Append('"');
            foreach (char c in s ?? "")
            {
                switch (c)
                {
                    case '"': text.Append("\\\""); break;
                    case '\\': text.Append("\\\\"); break;
                    case '\n': text.Append("\\n"); break;
                    case '\r': text.Append("\\r"); break;
                    default: text.Append(c); break;
                }
            }
            text.Append('"');
        }

        // Log handler. The threaded form also receives entries logged on other threads.
        public static void RegisterLogCallback(LogCallback handler)
        {
            registeredLogCallback = handler;
            SetLogCallbackDefined(handler != null, false);
        }

        public static void RegisterLogCallbackThreaded(LogCallback handler)
        {
            registeredLogCallback = handler;
            SetLogCallbackDefined(handler != null, true);
        }

        // Called by the engine for each log entry while a handler is registered.
        static void CallLogCallback(string logString, string stackTrace, LogType type)
        {
            LogCallback handler = registeredLogCallback;
            if (handler != null)
                handler(logString, stackTrace, type);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLogCallbackDefined(bool defined, bool threaded);

        // User authorization.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation RequestUserAuthorization(UserAuthorization mode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasUserAuthorization(UserAuthorization mode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ReplyToUserAuthorizationRequest(bool reply, bool remember);

        public static void ReplyToUserAuthorizationRequest(bool reply) { ReplyToUserAuthorizationRequest(reply, false); }

        public static UserAuthorization userAuthorizationRequestMode
        {
            get { return (UserAuthorization)GetUserAuthorizationRequestMode_Internal(); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetUserAuthorizationRequestMode_Internal();
    }
}
