using System.Runtime.CompilerServices;
using KestoEngine;

// Behaviours that run in the immediate-mode GUI's passes; the GUI tests register the hooks.
namespace KestoScripts
{
    public static class GUITestHooks
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Log(string entry);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetDepth(int depth);
        // A native button at (10, 10 + 30 i), 100 x 20.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Button(int index);
        // A control that takes keyboard focus.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Focusable();
        // A window at (x, y), 100 x 100.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Window(int id, float x, float y, bool modal);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void QueueKeyDown(int character);
    }

    // Logs "label:Type" for every event it sees, at the depth it is given; uses the event of one
    // type, draws buttons, focusable controls and a window, and may queue a key press once.
    public class GUIPassProbe : MonoBehaviour
    {
        public string label = "";
        public int depth = 1;
        public int useOn = -1;
        public int buttons = 0;
        public int focusables = 0;
        public int window = 0;
        public float windowX = 200;
        public bool modal = false;
        public int queueOn = -1;

        void OnGUI()
        {
            Event current = Event.current;
            EventType type = current.type;
            GUITestHooks.Log(label + ":" + type);
            GUITestHooks.SetDepth(depth);
            for (int i = 0; i < buttons; i++)
                if (GUITestHooks.Button(i))
                    GUITestHooks.Log(label + ":clicked" + i);
            for (int i = 0; i < focusables; i++)
                GUITestHooks.Focusable();
            if (window != 0)
                GUITestHooks.Window(window, windowX, 100, modal);
            if ((int)type == queueOn)
            {
                queueOn = -1;
                GUITestHooks.QueueKeyDown('x');
            }
            if ((int)type == useOn)
                current.Use();
        }
    }

    // Runs the body a managed test gives it in each of its GUI passes, keeping the first failure.
    public class GUIBindingsDriver : MonoBehaviour
    {
        public static System.Action<EventType> body;
        public static System.Exception failure;

        void OnGUI()
        {
            if (body == null || failure != null)
                return;
            try
            {
                body(Event.current.type);
            }
            catch (ExitGUIException)
            {
                throw;
            }
            catch (System.Exception exception)
            {
                failure = exception;
            }
        }
    }

    public class GUIEmptyProbe : MonoBehaviour
    {
        void OnGUI()
        {
        }
    }
}
