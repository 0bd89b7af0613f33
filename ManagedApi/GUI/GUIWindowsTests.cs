using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Groups and windows in real GUI passes: windows declared, called back with their skins and
    // layout, dragged and focused.
    public class GUIWindowsTests
    {
        public static void TestAGroupMovesTheOriginAndClips()
        {
            GUIPass.Run(EventType.Repaint, new Vector2(15, 30), type => {
                if (type != EventType.Repaint)
                    return;
                GUI.BeginGroup(new Rect(10, 20, 100, 50));
                Check.Equal(new Vector2(5, 10), Event.current.mousePosition, "the pointer in the group");
                Check.Equal(new Rect(10, 20, 100, 50), GUIClip.topmostRect, "clipped to it");
                GUI.EndGroup();
                Check.Equal(new Vector2(15, 30), Event.current.mousePosition, "back after the group");
            });
            Check.Throws<ArgumentException>(() => GUI.BeginGroup(new Rect(0, 0, 1, 1)), "outside a pass");
        }

        public static void TestWindowsRunWithTheSkinTheyWereDeclaredWithAndTheirOwnLayout()
        {
            GUISkin declared = ScriptableObject.CreateInstance<GUISkin>();
            GUISkin later = ScriptableObject.CreateInstance<GUISkin>();
            GUIStyle style = new GUIStyle();
            style.padding = new RectOffset(5, 5, 20, 5);
            Rect rect = new Rect(10, 10, 220, 80);
            Rect content = new Rect();
            string seen = "";
            object group = null;
            GUI.WindowFunction function = id => {
                seen += Event.current.type + (ReferenceEquals(GUI.skin, declared) ? ":declared " : ":other ");
                if (Event.current.type == EventType.Layout)
                    group = LayoutProbe.Get(typeof(GUILayoutUtility), "topLevel");
                content = GUILayoutUtility.GetRect(200, 50);
            };
            Action<EventType> body = type => {
                GUI.skin = declared;
                rect = GUI.Window(71, rect, function, "title", style);
                GUI.skin = later;
            };
            try
            {
                GUIPass.Run(EventType.Repaint, body);
                Check.Equal("Layout:declared Repaint:declared ", seen, "called back in each event with its skin");
                Check.Equal(71, (int)LayoutProbe.Get(group, "windowID"), "the window's own tree");
                Check.True(ReferenceEquals(style, LayoutProbe.Get(group, "style")), "with its style");
                Check.Equal(new Rect(5, 20, 210, 50), content, "laid out inside the padding");
                Check.Equal(new Rect(10, 10, 220, 80), rect, "the declared rect");
                Check.Equal(220f, LayoutProbe.F(group, "minWidth"), "forced to the rect's width");
                Check.Equal(80f, LayoutProbe.F(group, "maxHeight"), "and height");
            }
            finally
            {
                KestoEngine.Object.DestroyImmediate(declared);
                KestoEngine.Object.DestroyImmediate(later);
            }
        }

        public static void TestDragWindowMovesTheWholeWindowAndAPressFocusesIt()
        {
            GUIStyle plain = new GUIStyle();
            Rect first = new Rect(10, 10, 100, 50), second = new Rect(200, 10, 100, 50);
            Action<EventType> body = type => {
                first = GUI.Window(81, first, id => { GUILayoutUtility.GetRect(100, 50); GUI.DragWindow(); }, "one", plain);
                second = GUI.Window(82, second, id => GUI.DragWindow(), "two", plain);
            };
            int focused = 0;
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 20), body);
            GUIPass.Run(EventType.MouseDrag, new Vector2(50, 60), type => {
                focused = GUIPass.FocusedWindow();
                body(type);
            });
            Check.Equal(81, focused, "the pressed window is focused");
            GUIPass.Run(EventType.MouseUp, new Vector2(50, 60), body);
            GUIPass.Run(EventType.Repaint, body);
            Check.Equal(new Rect(40, 50, 100, 50), first, "moved by the drag's travel");
            Check.Equal(new Rect(200, 10, 100, 50), second, "the other stays");
            GUIPass.Run(EventType.MouseDown, new Vector2(250, 30), body);
            GUIPass.Run(EventType.MouseUp, new Vector2(250, 30), type => {
                focused = GUIPass.FocusedWindow();
                body(type);
            });
            Check.Equal(82, focused, "a press on the other focuses it");

            LogProbe.Clear();
            GUIPass.Run(EventType.Repaint, type => GUI.DragWindow());
            Check.Equal(2, LogProbe.Count("Dragwindow can only be called within a window callback"), "outside a window, in both events");
        }

        public static void TestBeginAndEndWindowsKeepTheCallersLayout()
        {
            GUIPass.Run(EventType.Repaint, type => {
                if (type != EventType.Layout)
                    return;
                object before = LayoutProbe.Get(typeof(GUILayoutUtility), "topLevel");
                GUIPass.Call(typeof(GUI), "BeginWindows", 0, 0);
                GUIPass.Call(typeof(GUI), "EndWindows");
                Check.True(ReferenceEquals(before, LayoutProbe.Get(typeof(GUILayoutUtility), "topLevel")), "the same tree");
            });
        }
    }
}
