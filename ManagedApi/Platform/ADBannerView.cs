using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A banner ad shown over the game view. Scripts poll loaded, visible, actionInProgress and
    // error; without the platform's ad service every property reports false, 0 or null.
    public sealed class ADBannerView
    {
#pragma warning disable 169, 414
        private IntPtr m_Ptr;
#pragma warning restore 169, 414

        public ADBannerView()
        {
            InitWrapper();
        }

        ~ADBannerView()
        {
            Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InitWrapper();

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Destroy();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Show();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Hide();

        // Only the two known sizes are kept.
        public extern ADSizeIdentifier[] requiredSizeIdentifiers
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // 0 when it is neither size; setting another value clears it.
        public extern ADSizeIdentifier currentSizeIdentifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Follows the screen orientation: landscape size in landscape, portrait otherwise.
        public extern bool autoSize
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The frame's origin in view points.
        public Vector2 position
        {
            get
            {
                Vector2 value = new Vector2();
                INTERNAL_get_position(out value);
                return value;
            }
            set { INTERNAL_set_position(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_get_position(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_set_position(ref Vector2 value);

        public extern ADPosition autoPosition
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The platform's banner size in view points.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Vector2 GetSizeFromSizeIdentifier(ADSizeIdentifier identifier);

        public extern bool visible
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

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

        // A new object on every read; null when there is no error.
        public extern ADError error
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
