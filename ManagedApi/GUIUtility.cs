using System;

namespace KestoEngine
{
    // The engine's entry points into the immediate-mode GUI around each OnGUI call. The GUI
    // itself comes with the GUI classes; until then the calls do nothing.
    public class GUIUtility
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
    }
}
