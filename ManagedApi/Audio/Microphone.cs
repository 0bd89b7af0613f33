using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Recording from the input devices, named by string; a name no device has (null too) means
    // the first device.
    public sealed class Microphone
    {
        // A new clip named "Microphone" that the device records into; null when recording
        // cannot start.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AudioClip Start(string deviceName, bool loop, int lengthSec, int frequency);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void End(string deviceName);

        // Unique names: a repeated one gets " 1", " 2", ... appended.
        public static extern string[] devices
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsRecording(string deviceName);

        // The write position in the recording clip, in sample frames.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetPosition(string deviceName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GetDeviceCaps(string deviceName, out int minFreq, out int maxFreq);
    }
}
