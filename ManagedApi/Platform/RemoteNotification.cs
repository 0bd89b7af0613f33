using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A pushed notification received while the application ran; the native side keeps its parsed
    // copy behind the first field.
    public class RemoteNotification
    {
#pragma warning disable 169, 414
        private IntPtr m_Ptr;
#pragma warning restore 169, 414

        public RemoteNotification()
        {
        }

        ~RemoteNotification()
        {
            Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Destroy();

        public extern string alertBody
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern bool hasAction
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern int applicationIconBadgeNumber
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern string soundName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // The payload's entries other than "aps", as a new table on every read.
        public extern IDictionary userInfo
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }
    }
}
