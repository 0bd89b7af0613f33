using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // How a control takes part in keyboard focus.
    public enum FocusType
    {
        // Takes part in control IDs and names, never in keyboard focus.
        Standard = 0,
        // Can take keyboard focus and is on the tab path.
        Keyboard = 1,
        // Never takes keyboard focus and never gets the next control's name.
        Passive = 2,
    }

    // The GUI pass's state in the native GUI: control IDs, the hot and keyboard controls, the
    // built-in skin, the copy buffer and the flags the pass reports.
    public partial class GUIUtility
    {
        public static void BeginGUI(int skinMode, int instanceID, int layoutMode)
        {
        }

        public static void EndGUI(int layoutMode)
        {
        }

        // True when the exception is the GUI's own way of leaving the GUI; there is none yet.
        public static bool EndGUIFromException(Exception exception)
        {
            return false;
        }

        // The next control ID for the hint: the same IDs for the same requests in the same order.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetControlID(int hint, FocusType focus);

        // The same, recording the control's rectangle for keyboard controls.
        public static int GetControlID(int hint, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(hint, focus, position);
        }

        static int Internal_GetNextControlID2(int hint, FocusType focus, Rect rect)
        {
            return INTERNAL_CALL_Internal_GetNextControlID2(hint, focus, ref rect);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_Internal_GetNextControlID2(int hint, FocusType focus, ref Rect rect);

        // A fresh ID from the shared counter, whatever pass runs.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetPermanentControlID();

        // The control that owns the pointer while it is pressed; 0 for none.
        public static int hotControl
        {
            get { return Internal_GetHotControl(); }
            set { Internal_SetHotControl(value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetHotControl();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetHotControl(int value);

        // Nothing to name on this platform.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void UpdateUndoName();

        // The control with keyboard focus; 0 for none.
        public static extern int keyboardControl
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDidGUIWindowsEatLastEvent(bool value);

        // One buffer for every text field of the process; other applications do not see it.
        public static extern string systemCopyBuffer
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The built-in skin of that number (0, the game skin, is the only one); null otherwise.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Internal_LoadSkin(int skinNo, Type type);

        internal static GUISkin GetBuiltinSkin(int skin)
        {
            return Internal_LoadSkin(skin, typeof(GUISkin)) as GUISkin;
        }

        // Nothing to leave natively on this platform.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ExitGUI();

        // The number of GUI passes running.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetGUIDepth();

        internal static int guiDepth
        {
            get { return Internal_GetGUIDepth(); }
        }

        // Whether a control was under the pointer in this event.
        internal static extern bool mouseUsed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern bool hasModalWindow
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Whether a text field takes the keyboard's input.
        internal static extern bool textFieldInput
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
