using System;
using System.Threading;
using KestoEngine;

// Scripts that process sound on the audio kit's mixer thread.
namespace KestoScripts
{
    public class HalvingAudioFilter : MonoBehaviour
    {
        static int s_MainThread;
        static int s_Calls;
        static int s_OtherThreadCalls;
        static int s_LastLength;
        static int s_LastChannels;

        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; i++)
                data[i] *= 0.5f;
            Interlocked.Increment(ref s_Calls);
            if (Thread.CurrentThread.ManagedThreadId != s_MainThread)
                Interlocked.Increment(ref s_OtherThreadCalls);
            s_LastLength = data.Length;
            s_LastChannels = channels;
        }

        public static void Begin()
        {
            s_MainThread = Thread.CurrentThread.ManagedThreadId;
            s_Calls = s_OtherThreadCalls = s_LastLength = s_LastChannels = 0;
        }

        public static string Report()
        {
            return "calls=" + (s_Calls > 0 ? "some" : "none") + " elsewhere=" + (s_Calls == s_OtherThreadCalls ? "all" : "not all")
                + " length=" + s_LastLength + " channels=" + s_LastChannels;
        }

        public static string Calls()
        {
            return Interlocked.CompareExchange(ref s_Calls, 0, 0).ToString();
        }
    }

    public static class AudioHeapChurn
    {
        // Young garbage of the sizes the collector reuses first, then a full collection.
        public static void Churn()
        {
            float[] keep = null;
            for (int i = 0; i < 200000; i++)
            {
                float[] a = new float[(i % 64) + 1];
                a[0] = i;
                if ((i & 1023) == 0)
                    keep = a;
            }
            GC.KeepAlive(keep);
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }
    }
}
