using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A screen the application draws on. The engine hands the list of connected screens to
    // RecreateDisplays after start-up and whenever a screen connects or disconnects.
    public sealed class Display
    {
        internal IntPtr nativeDisplay;

        internal Display(IntPtr nativeDisplay)
        {
            this.nativeDisplay = nativeDisplay;
        }

        // Placeholders until the engine hands over the first list; the main one is separate.
        public static Display[] displays = new Display[] { new Display(IntPtr.Zero) };

        private static Display mainDisplay = new Display(IntPtr.Zero);

        public static Display main
        {
            get { return mainDisplay; }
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
        public RenderBuffer colorBuffer
        {
            get
            {
                RenderBuffer color = new RenderBuffer(), depth = new RenderBuffer();
                GetRenderingBuffersImpl(nativeDisplay, out color, out depth);
                return color;
            }
        }

        public RenderBuffer depthBuffer
        {
            get
            {
                RenderBuffer color = new RenderBuffer(), depth = new RenderBuffer();
                GetRenderingBuffersImpl(nativeDisplay, out color, out depth);
                return depth;
            }
        }

        public void SetRenderingResolution(int w, int h)
        {
            SetRenderingResolutionImpl(nativeDisplay, w, h);
        }

        // An empty list leaves no displays and throws before main changes.
        private static void RecreateDisplays(IntPtr[] nativeDisplay)
        {
            displays = new Display[nativeDisplay.Length];
            for (int i = 0; i < nativeDisplay.Length; ++i)
                displays[i] = new Display(nativeDisplay[i]);
            mainDisplay = displays[0];
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out RenderBuffer color, out RenderBuffer depth);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int w, int h);
    }
}
