using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The layout engine of the GUI; here, what it reads of the native window set.
    public partial class GUILayoutUtility
    {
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
