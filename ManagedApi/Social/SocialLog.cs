using System.Runtime.CompilerServices;

namespace KestoEngine.SocialPlatforms
{
    // The social classes' messages: plain ones through Debug.Log, errors at the error level.
    internal static class SocialLog
    {
        public static void Log(object message)
        {
            Debug.Log(message);
        }

        public static void LogError(object message)
        {
            Internal_LogError(message != null ? message.ToString() : "Null");
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_LogError(string message);
    }
}
