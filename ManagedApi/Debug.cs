using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Script access to the engine log. Only plain log entries so far.
    public sealed class Debug
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Log(int level, string message, Object context);

        // The message's text ("Null" for null) as a plain log entry without a context object.
        public static void Log(object message)
        {
            Internal_Log(0, message != null ? message.ToString() : "Null", null);
        }
    }
}
