using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A screen the application draws on. The engine hands the list of connected screens to
    // RecreateDisplays after start-up and whenever a screen connects or disconnects.
    public sealed class Display
    {
        internal IntPtr nativeDisplay;

        internal Display()
        {
            nativeDisplay = IntPtr.Zero;
        }

        internal Display(IntPtr nativeDisplay)
        {
            this.nativeDisplay = nativeDisplay;
        }

        public static Display[] displays = new Display[] { new Display() };

        private static Display _mainDisplay = displays[0];

        public static Display main
        {
            get { return _mainDisplay; }
        }

        public int renderingWidth
        {
            get
            {
                int w, h;
                GetRenderingExtImpl(nativeDisplay, out w, out h);
                return w;
            }
        }

        public int renderingHeight
        {
            get
            {
                int w, h;
                GetRenderingExtImpl(nativeDisplay, out w, out h);
                return h;
            }
        }

        public int systemWidth
        {
            get
            {
                int w, h;
                GetSystemExtImpl(nativeDisplay, out w, out h);
                return w;
            }
        }

        public int systemHeight
        {
            get
            {
                int w, h;
                GetSystemExtImpl(nativeDisplay, out w, out h);
                return h;
            }
        }

        // The engine's render-surface records of the display's colour and depth buffers.
        public IntPtr colorBuffer
        {
            get
            {
                IntPtr color, depth;
                GetRenderingBuffersImpl(nativeDisplay, out color, out depth);
                return color;
            }
        }

        public IntPtr depthBuffer
        {
            get
            {
                IntPtr color, depth;
                GetRenderingBuffersImpl(nativeDisplay, out color, out depth);
                return depth;
            }
        }

        public void SetRenderingResolution(int w, int h)
        {
            SetRenderingResolutionImpl(nativeDisplay, w, h);
        }

        private static void RecreateDisplays(IntPtr[] nativeDisplay)
        {
            if (nativeDisplay == null || nativeDisplay.Length == 0)
                nativeDisplay = new IntPtr[] { IntPtr.Zero };
            Display[] list = new Display[nativeDisplay.Length];
            for (int i = 0; i < nativeDisplay.Length; ++i)
                list[i] = new Display(nativeDisplay[i]);
            displays = list;
            _mainDisplay = list[0];
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out IntPtr color, out IntPtr depth);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int w, int h);
    }
}
