using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Thrown to leave a GUI pass early; the engine ends the pass without reporting it.
    public sealed class ExitGUIException : Exception
    {
    }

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
        // The skin mode and the owner of the pass that runs, kept until the next pass.
        static int s_SkinMode;
        internal static int s_OwnerID;

        // Called by the engine before a behaviour's OnGUI.
        internal static void BeginGUI(int skinMode, int instanceID, int layoutMode)
        {
            s_SkinMode = skinMode;
            s_OwnerID = instanceID;
            GUI.skin = null;
            if (layoutMode != 0)
            {
                GUILayoutUtility.SelectIDList(instanceID, false);
                GUILayoutUtility.Begin(instanceID);
            }
            GUI.changed = false;
        }

        // Called by the engine after OnGUI returned.
        internal static void EndGUI(int layoutMode)
        {
            try
            {
                if (Event.current.type == EventType.Layout)
                {
                    if (layoutMode == 1)
                        GUILayoutUtility.Layout();
                    else if (layoutMode == 2)
                        GUILayoutUtility.LayoutToScreenSize();
                }
                GUILayoutUtility.SelectIDList(s_OwnerID, false);
            }
            finally
            {
                Internal_ExitGUI();
            }
        }

        // Called by the engine when OnGUI threw: true when the exception only left the GUI.
        internal static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (!(exception is ExitGUIException) && !(exception.InnerException is ExitGUIException))
                return false;
            Internal_ExitGUI();
            return true;
        }

        // Leaves the GUI pass at once; the rest of OnGUI is skipped quietly.
        public static void ExitGUI()
        {
            throw new ExitGUIException();
        }

        // Throws outside a GUI pass.
        internal static void CheckOnGUI()
        {
            if (Internal_GetGUIDepth() <= 0)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
        }

        internal static GUISkin GetDefaultSkin()
        {
            return GetBuiltinSkin(s_SkinMode);
        }

        public static int GetControlID(FocusType focus)
        {
            return GetControlID(0, focus);
        }

        public static int GetControlID(GUIContent contents, FocusType focus)
        {
            return GetControlID(contents.hash, focus);
        }

        public static int GetControlID(FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(0, focus, position);
        }

        public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(contents.hash, focus, position);
        }

        // A point of the current GUI coordinates on the screen, and back.
        public static Vector2 GUIToScreenPoint(Vector2 guiPoint)
        {
            return GUIClip.Unclip(guiPoint);
        }

        internal static Rect GUIToScreenRect(Rect guiRect)
        {
            Vector2 corner = GUIToScreenPoint(new Vector2(guiRect.x, guiRect.y));
            guiRect.x = corner.x;
            guiRect.y = corner.y;
            return guiRect;
        }

        public static Vector2 ScreenToGUIPoint(Vector2 screenPoint)
        {
            return GUIClip.Clip(screenPoint);
        }

        // Rotates the GUI drawn after it around the point, given without the matrix in force.
        public static void RotateAroundPivot(float angle, Vector2 pivotPoint)
        {
            Matrix4x4 m = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            Vector2 unclipped = GUIClip.Unclip(pivotPoint);
            Vector3 p = new Vector3(unclipped.x, unclipped.y, 0);
            GUI.matrix = Matrix4x4.TRS(p, Quaternion.Euler(0, 0, angle), Vector3.one) * Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one) * m;
        }

        // Scales the GUI drawn after it around the point, given with the matrix in force.
        public static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint)
        {
            Matrix4x4 m = GUI.matrix;
            Vector2 unclipped = GUIClip.Unclip(pivotPoint);
            Vector3 p = new Vector3(unclipped.x, unclipped.y, 0);
            GUI.matrix = Matrix4x4.TRS(p, Quaternion.identity, new Vector3(scale.x, scale.y, 1)) * Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one) * m;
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

        // The control's state object of type t, made on first use.
        public static object GetStateObject(Type t, int controlID)
        {
            return GUIStateCache.GetStateObject(t, controlID);
        }

        // The control's state object when it is a t; null otherwise.
        public static object QueryStateObject(Type t, int controlID)
        {
            return GUIStateCache.QueryStateObject(t, controlID);
        }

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
