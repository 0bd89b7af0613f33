using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A full-screen ad presented on demand.
    public sealed class ADInterstitialAd
    {
#pragma warning disable 169, 414
        private IntPtr m_Ptr;
#pragma warning restore 169, 414

        public ADInterstitialAd()
        {
            InitWrapper();
        }

        ~ADInterstitialAd()
        {
            Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InitWrapper();

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Destroy();

        public extern bool loaded
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool actionInProgress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void CancelAction();

        // False before the ad has loaded; true, without presenting again, once presented.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool Present();

        // Loaded and presented.
        public extern bool visible
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern ADError error
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
