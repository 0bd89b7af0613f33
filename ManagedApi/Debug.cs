using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Script access to the engine log; the drawing, break and console members do nothing on
    // this player. Levels: 0 message, 1 warning, 2 error.
    public sealed class Debug
    {
        // What a null message logs.
        internal const string NullMessageText = "Null";

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Log(int level, string message, Object context);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_LogException(Exception exception, Object context);

        static string TextOrNullText(object message)
        {
            return message != null ? message.ToString() : NullMessageText;
        }

        public static void Log(object message)
        {
            Internal_Log(0, TextOrNullText(message), null);
        }

        public static void Log(object message, Object context)
        {
            Internal_Log(0, TextOrNullText(message), context);
        }

        public static void LogError(object message)
        {
            Internal_Log(2, TextOrNullText(message), null);
        }

        // A null message throws NullReferenceException before anything is logged.
        public static void LogError(object message, Object context)
        {
            Internal_Log(2, message.ToString(), context);
        }

        // A null message throws NullReferenceException before anything is logged.
        public static void LogWarning(object message)
        {
            Internal_Log(1, message.ToString(), null);
        }

        public static void LogWarning(object message, Object context)
        {
            Internal_Log(1, message.ToString(), context);
        }

        // Logs the exception's message and stack trace as one exception entry.
        public static void LogException(Exception exception)
        {
            Internal_LogException(exception, null);
        }

        public static void LogException(Exception exception, Object context)
        {
            Internal_LogException(exception, context);
        }

        public static void DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest)
        {
            INTERNAL_CALL_DrawLine(ref start, ref end, ref color, duration, depthTest);
        }

        public static void DrawLine(Vector3 start, Vector3 end, Color color, float duration)
        {
            DrawLine(start, end, color, duration, true);
        }

        public static void DrawLine(Vector3 start, Vector3 end, Color color)
        {
            DrawLine(start, end, color, 0.0f, true);
        }

        public static void DrawLine(Vector3 start, Vector3 end)
        {
            DrawLine(start, end, Color.white, 0.0f, true);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DrawLine(ref Vector3 start, ref Vector3 end, ref Color color, float duration, bool depthTest);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Break();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DebugBreak();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearDeveloperConsole();

        // Always false on this player.
        public static extern bool developerConsoleVisible
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The build settings' debug-build flag.
        public static extern bool isDebugBuild
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Not supported on this player: logs an error.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenConsoleFile();
    }
}
