using System.Runtime.CompilerServices;

namespace KestoEngineInternal
{
    internal sealed class Reproduction
    {
        public Reproduction()
        {
        }

        // Only internal development builds capture; this one raises.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot();
    }
}
