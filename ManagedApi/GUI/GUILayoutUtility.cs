using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The layout engine of the GUI: one layout cache per script instance and per window, selected
    // when a pass begins; here, the caches and the passes, and what it reads of the window set.
    public partial class GUILayoutUtility
    {
        // The layout state of one script instance or one window.
        internal sealed class LayoutCache
        {
        }

        static readonly Dictionary<int, LayoutCache> s_StoredLayouts = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> s_StoredWindows = new Dictionary<int, LayoutCache>();
        // The cache the rect requests of this pass go through.
        internal static LayoutCache current = new LayoutCache();

        // The cache of the script instance or window, made on first use and kept.
        internal static LayoutCache SelectIDList(int instanceID, bool isWindow)
        {
            Dictionary<int, LayoutCache> store = isWindow ? s_StoredWindows : s_StoredLayouts;
            LayoutCache cache;
            if (!store.TryGetValue(instanceID, out cache))
            {
                cache = new LayoutCache();
                store[instanceID] = cache;
            }
            current = cache;
            return cache;
        }

        // The start of a script's pass.
        internal static void Begin(int instanceID)
        {
            SelectIDList(instanceID, false);
        }

        // The end of a layout event: sizes and places the script's tree.
        internal static void Layout()
        {
        }

        // The same, to the whole screen.
        internal static void LayoutToScreenSize()
        {
        }

        // The window's rectangle, all zeros for an unknown window.
        internal static Rect GetWindowRect(int windowID)
        {
            return Internal_GetWindowRect(windowID);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect Internal_GetWindowRect(int windowID);

        // Moves the window; a changed rectangle is kept by its next declaration.
        internal static void MoveWindow(int windowID, Rect rect)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref rect);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect rect);

        // The smallest rectangle holding every window.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect GetWindowsBounds();
    }
}
