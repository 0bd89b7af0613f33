using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // One echo request to an IPv4 address, answered on the ping thread. The object owns its
    // request until DestroyPing; a destroyed ping reads time -1 and ip "".
    public sealed partial class Ping
    {
        internal IntPtr nativePing;

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Ping(string address);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void DestroyPing();

        // The constructor is an internal call: nothing else of the object is set up.
        ~Ping()
        {
            DestroyPing();
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Milliseconds, -1 until answered.
        public extern int time
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern string ip
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
