using System.Runtime.CompilerServices;

namespace KestoEngineTests
{
    // The log entries seen while the current managed test runs (filled by the native runner).
    public static class LogProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Count(string text);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Clear();
    }
}
