using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The audio output's configuration and the DSP clock that scheduled playback runs on.
    public sealed class AudioSettings
    {
        // The speaker mode the output driver reports.
        public static extern AudioSpeakerMode driverCaps
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Another mode than the active one restarts the output.
        public static extern AudioSpeakerMode speakerMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Seconds of the mixer's clock, not counting the listener's pause.
        public static extern double dspTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Another rate restarts the output; a refused one is logged.
        public static extern int outputSampleRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The mixing buffer length (64 to 4096 samples) and count; restarts the output.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetDSPBufferSize(int bufferLength, int numBuffers);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GetDSPBufferSize(out int bufferLength, out int numBuffers);
    }
}
