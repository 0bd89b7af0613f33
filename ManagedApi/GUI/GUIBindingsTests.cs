using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Real GUI passes: the test host queues the event to the GUI manager, which runs it (after its
    // layout step) through the OnGUI of a driver behaviour that calls the body with each event type.
    public static class GUIPass
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Exception Dispatch(int type, float x, float y, Action<EventType> body);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Exception DispatchWithDelta(int type, float x, float y, float dx, float dy, Action<EventType> body);

        // For a style with a left border of one pixel: the width of the background texture the
        // last draw since the last call used, seen in the vertices the device got. Empty when
        // nothing was drawn.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int[] TakeDrawnTextureWidths();

        // The window the native window set has focused, -2 without a window set.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int FocusedWindow();

        // The simulated on-screen keyboard, driven as its user would.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetKeyboard();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void TypeOnKeyboard(string text);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PressKeyboardDone();
        // "type autocorrection multiline secure" of the shown keyboard, "none" without one.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string KeyboardSettings();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string KeyboardText();
        // The host's bitmap font: letters 10 pixels wide, a space of 4, lines of 12.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Font BitmapFont();
        // The host's screen size, 640 x 960 unless set.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenSize(int width, int height);
        // The authorization manager with only these grants and nothing pending (-1: the grants at
        // start).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetAuthorizations(int modes);

        public static void Run(EventType type, Action<EventType> body)
        {
            Run(type, new Vector2(-100, -100), body);
        }

        public static void Run(EventType type, Vector2 mouse, Action<EventType> body)
        {
            Exception failure = Dispatch((int)type, mouse.x, mouse.y, body);
            if (failure != null)
                throw new CheckFailedException("in the GUI pass: " + failure);
        }

        // An event that carries a delta, as the scroll wheel does.
        public static void Run(EventType type, Vector2 mouse, Vector2 delta, Action<EventType> body)
        {
            Exception failure = DispatchWithDelta((int)type, mouse.x, mouse.y, delta.x, delta.y, body);
            if (failure != null)
                throw new CheckFailedException("in the GUI pass: " + failure);
        }

        // The native style a managed style holds.
        public static IntPtr Pointer(GUIStyle style)
        {
            return (IntPtr)typeof(GUIStyle).GetField("m_Ptr", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(style);
        }

        // A member the GUI keeps to itself that returns a value type, called through a delegate (a
        // reflected call of an internal call does not return value types).
        public static T Get<T>(Type type, string name)
        {
            MethodInfo method = type.GetMethod(name, BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public);
            return ((Func<T>)Delegate.CreateDelegate(typeof(Func<T>), method))();
        }

        // A member the GUI keeps to itself.
        public static object Call(Type type, string name, params object[] arguments)
        {
            MethodInfo method = type.GetMethod(name, BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }
    }

    public class GUIBindingsTests
    {
        public static void TestTooltipsAreCopiedIntoBothAndAnEmptyOneReadsNull()
        {
            var rows = new[] {
                new { set = "tip", tooltip = "tip", internalTooltip = "tip", mouse = "tip" },
                new { set = "caf\u00e9", tooltip = "caf\u00e9", internalTooltip = "caf\u00e9", mouse = "caf\u00e9" },
                new { set = "", tooltip = "", internalTooltip = (string)null, mouse = (string)null },
                new { set = (string)null, tooltip = "", internalTooltip = (string)null, mouse = (string)null },
            };
            foreach (var row in rows)
                GUIPass.Run(EventType.Repaint, type => {
                    if (type != EventType.Repaint)
                        return;
                    Check.Equal("", GUI.tooltip, "no tooltip before one is set");
                    GUI.tooltip = row.set;
                    Check.Equal(row.tooltip, GUI.tooltip, "tooltip of " + row.set);
                    Check.Equal(row.internalTooltip, (string)GUIPass.Call(typeof(GUI), "Internal_GetTooltip"), "of " + row.set);
                    Check.Equal(row.mouse, (string)GUIPass.Call(typeof(GUI), "Internal_GetMouseTooltip"), "mouse tooltip of " + row.set);
                });
        }

        public static void TestTheCopyBufferIsOneStringForTheProcess()
        {
            var rows = new[] { new { set = "abc", read = "abc" }, new { set = "\u00e9t\u00e9", read = "\u00e9t\u00e9" }, new { set = (string)null, read = "" } };
            foreach (var row in rows)
            {
                GUIPass.Run(EventType.MouseDown, type => {
                    if (type == EventType.MouseDown)
                        GUIUtility.systemCopyBuffer = row.set;
                });
                // Read in another pass and outside any.
                GUIPass.Run(EventType.Repaint, type => Check.Equal(row.read, GUIUtility.systemCopyBuffer, "in a pass"));
                Check.Equal(row.read, GUIUtility.systemCopyBuffer, "outside the passes");
            }
        }

        public static void TestFlagsColoursAndDepthReadBackInThePassAndStartOverInTheNext()
        {
            GUIPass.Run(EventType.Repaint, type => {
                Check.Equal(Color.white, GUI.color, "a pass starts white");
                Check.True(GUI.enabled, "enabled");
                Check.False(GUI.changed, "unchanged");
                Check.Equal(1, GUI.depth, "depth");
                GUI.color = new Color(1, 0.5f, 0.25f, 1);
                GUI.backgroundColor = new Color(0, 1, 0, 0.5f);
                GUI.contentColor = new Color(0.2f, 0.4f, 0.6f, 0.8f);
                GUI.enabled = false;
                GUI.changed = true;
                GUI.depth = -3;
                Check.Equal(new Color(1, 0.5f, 0.25f, 1), GUI.color);
                Check.Equal(new Color(0, 1, 0, 0.5f), GUI.backgroundColor);
                Check.Equal(new Color(0.2f, 0.4f, 0.6f, 0.8f), GUI.contentColor);
                Check.False(GUI.enabled, "disabled");
                Check.True(GUI.changed, "changed");
                Check.Equal(-3, GUI.depth);
                Check.True((bool)GUIPass.Call(typeof(GUI), "get_usePageScrollbars"), "page scrollbars");
                Check.Equal(2.0f, new GUISettings().cursorFlashSpeed, "the platform's flash speed");
            });
            GUIPass.Run(EventType.Repaint, type => Check.Equal(Color.white, GUI.color, "the next pass starts white again"));
        }

        public static void TestControlIDsRepeatInBothStepsOfAPassAndAcrossPasses()
        {
            int[] seen = new int[4];
            int count = 0;
            for (int pass = 0; pass < 2; ++pass)
                GUIPass.Run(EventType.Repaint, type => {
                    seen[count++] = GUIUtility.GetControlID(1234, FocusType.Passive);
                    Check.True(GUIUtility.GetControlID(99, FocusType.Keyboard, new Rect(0, 0, 10, 10)) > 0, "the rectangle form");
                });
            Check.Equal(4, count, "a layout step and a repaint, twice");
            Check.True(seen[0] > 0, "a control ID");
            for (int i = 1; i < 4; ++i)
                Check.Equal(seen[0], seen[i], "request " + i);
            int permanent = GUIUtility.GetPermanentControlID();
            Check.Equal(permanent + 1, GUIUtility.GetPermanentControlID(), "permanent IDs count up");
        }

        public static void TestUnfocusWindowUnderAModalWindowChangesNothing()
        {
            GUI.WindowFunction function = id => { };
            Rect rect = new Rect(10, 10, 100, 100);
            GUIPass.Run(EventType.MouseDown, type => {
                if (type != EventType.Layout)
                    return;
                Check.False(GUIUtility.hasModalWindow, "no modal window yet");
                GUIPass.Call(typeof(GUI), "DoWindow", 2, rect, function, GUIContent.none, null, null, false);
                GUIPass.Call(typeof(GUI), "DoModalWindow", 1, rect, function, GUIContent.none, null, null);
                Check.True(GUIUtility.hasModalWindow, "the modal window");
                GUI.FocusWindow(1);
                Check.Equal(1, GUIPass.FocusedWindow(), "the modal window takes the focus");
                GUI.UnfocusWindow();
                Check.Equal(1, GUIPass.FocusedWindow(), "unfocusing is refused under the modal window");
                GUI.FocusWindow(2);
                Check.Equal(1, GUIPass.FocusedWindow(), "so is focusing another window");
                Check.Equal(rect, (Rect)GUIPass.Call(typeof(GUILayoutUtility), "GetWindowRect", 1), "the modal window's rectangle");
                Check.Equal(new Rect(), (Rect)GUIPass.Call(typeof(GUILayoutUtility), "GetWindowRect", 7), "an unknown window");
            });
        }

        public static void TestClipsMovePointsAndRectanglesAndTheMatrixRefusesASingularOne()
        {
            GUIPass.Run(EventType.Repaint, new Vector2(30, 40), type => {
                if (type != EventType.Repaint)
                    return;
                Check.Equal(new Vector2(30, 40), GUIClip.GetAbsoluteMousePosition(), "the pointer on the screen");
                GUIPass.Call(typeof(GUIClip), "Push", new Rect(10, 20, 50, 50), new Vector2(0, 0), new Vector2(0, 0), false);
                Check.Equal(new Rect(10, 20, 50, 50), GUIPass.Get<Rect>(typeof(GUIClip), "GetTopRect"), "the pushed rectangle");
                Check.Equal(new Rect(10, 20, 50, 50), GUIClip.topmostRect, "its visible part on the screen");
                Check.Equal(new Vector2(11, 22), GUIClip.Unclip(new Vector2(1, 2)), "a point out of the clip");
                Check.Equal(new Vector2(1, 2), GUIClip.Clip(new Vector2(11, 22)), "and back");
                Check.Equal(new Rect(11, 22, 5, 6), GUIClip.Unclip(new Rect(1, 2, 5, 6)), "a rectangle keeps its size");
                Check.Equal(new Rect(1, 2, 5, 6), GUIClip.Clip(new Rect(11, 22, 5, 6)), "and back");
                Check.Equal(new Vector2(20, 20), Event.current.mousePosition, "the event's pointer in the clip");
                Check.True(GUIClip.enabled, "the pointer inside");
                GUIPass.Call(typeof(GUIClip), "Pop");
                Matrix4x4 scale = Matrix4x4.identity;
                scale.m00 = 2;
                GUIPass.Call(typeof(GUIClip), "SetMatrix", scale);
                Check.Equal(scale, GUIPass.Get<Matrix4x4>(typeof(GUIClip), "GetMatrix"), "an invertible matrix");
                Matrix4x4 flat = Matrix4x4.identity;
                flat.m22 = 0;
                GUIPass.Call(typeof(GUIClip), "SetMatrix", flat);
                Check.Equal(scale, GUIPass.Get<Matrix4x4>(typeof(GUIClip), "GetMatrix"), "a singular matrix is refused");
            });
        }

        public static void TestTheGameSkinIsTheOneBuiltinSkin()
        {
            GUIPass.Run(EventType.Repaint, type => {
                object first = GUIPass.Call(typeof(GUIUtility), "Internal_LoadSkin", 0, typeof(GUISkin));
                Check.True(first is GUISkin, "skin 0 is the game skin");
                Check.Equal("GameSkin", ((GUISkin)first).name);
                Check.True(object.ReferenceEquals(first, GUIPass.Call(typeof(GUIUtility), "Internal_LoadSkin", 0, typeof(GUISkin))), "the same object again");
                Check.True(object.ReferenceEquals(first, GUIPass.Call(typeof(GUIUtility), "Internal_LoadSkin", 0, null)), "whatever the type");
                foreach (int other in new[] { 1, 2, 3, -1 })
                    Check.True(GUIPass.Call(typeof(GUIUtility), "Internal_LoadSkin", other, typeof(GUISkin)) == null, "skin " + other);
            });
        }

        // Eight backgrounds, one a state, told apart by their widths (2, 4, ... 256); the flags
        // select the state whose background is drawn.
        public static void TestAStyleDrawsTheStateItsFlagsSelect()
        {
            GUIStyle style = new GUIStyle();
            style.border = new RectOffset(1, 0, 0, 0);
            GUIStyleState[] states = { style.normal, style.hover, style.active, style.focused, style.onNormal, style.onHover, style.onActive, style.onFocused };
            for (int i = 0; i < 8; ++i)
                states[i].background = new Texture2D(2 << i, 4);
            var rows = new[] {
                new { hover = false, active = false, on = false, focus = false, enabled = true, state = 0 },
                new { hover = true, active = false, on = false, focus = false, enabled = true, state = 1 },
                new { hover = true, active = true, on = false, focus = false, enabled = true, state = 2 },
                new { hover = false, active = true, on = false, focus = false, enabled = true, state = 0 },
                new { hover = false, active = false, on = false, focus = true, enabled = true, state = 3 },
                new { hover = true, active = false, on = false, focus = true, enabled = true, state = 3 },
                new { hover = true, active = true, on = false, focus = true, enabled = true, state = 2 },
                new { hover = false, active = false, on = true, focus = false, enabled = true, state = 4 },
                new { hover = true, active = false, on = true, focus = false, enabled = true, state = 5 },
                new { hover = true, active = true, on = true, focus = false, enabled = true, state = 6 },
                new { hover = false, active = false, on = true, focus = true, enabled = true, state = 7 },
                new { hover = true, active = true, on = false, focus = false, enabled = false, state = 0 },
                new { hover = true, active = true, on = true, focus = false, enabled = false, state = 4 },
            };
            foreach (var row in rows)
            {
                GUIPass.TakeDrawnTextureWidths();
                GUIPass.Run(EventType.Repaint, type => {
                    if (type != EventType.Repaint)
                        return;
                    GUI.enabled = row.enabled;
                    style.Draw(new Rect(10, 10, 40, 20), GUIContent.none, row.hover, row.active, row.on, row.focus);
                });
                int[] drawn = GUIPass.TakeDrawnTextureWidths();
                string flags = string.Format("hover {0} active {1} on {2} focus {3} enabled {4}", row.hover, row.active, row.on, row.focus, row.enabled);
                Check.True(drawn.Length > 0, "something drawn: " + flags);
                Check.Equal(2 << row.state, drawn[0], flags);
            }
        }

        // A null style pointer raises a null reference with an empty message; a null content is
        // drawn as empty with the GUI's warning.
        public static void TestANullStyleRaisesAndANullContentWarns()
        {
            GUIPass.Run(EventType.Repaint, type => {
                if (type != EventType.Repaint)
                    return;
                NullReferenceException raised = Check.Throws<NullReferenceException>(
                    () => GUIPass.Call(typeof(GUI), "DoLabel", new Rect(0, 0, 10, 10), GUIContent.none, IntPtr.Zero));
                Check.Equal("", raised.Message, "empty message");
                Check.Throws<NullReferenceException>(() => GUIPass.Call(typeof(GUIStyle), "Internal_GetLineHeight", IntPtr.Zero));
                LogProbe.Clear();
                GUIStyle.none.CalcSize(null);
                Check.Equal(1, LogProbe.Count("GUIContent is null. Use GUIContent.none."), "the warning");
            });
        }

        public static void TestTheNativeControlsAnswerThroughTheirBindings()
        {
            GUIStyle style = new GUIStyle();
            Rect rect = new Rect(10, 10, 100, 20);
            bool clicked = false;
            bool toggled = true;
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 15), type => {
                Check.False((bool)GUIPass.Call(typeof(GUI), "DoButton", rect, GUIContent.none, GUIPass.Pointer(style)), "a press is no click");
            });
            GUIPass.Run(EventType.MouseUp, new Vector2(20, 15), type => {
                if ((bool)GUIPass.Call(typeof(GUI), "DoButton", rect, GUIContent.none, GUIPass.Pointer(style)))
                    clicked = true;
            });
            Check.True(clicked, "released inside: clicked");
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 45), type => {
                int id = GUIUtility.GetControlID(7, FocusType.Standard, rect);
                GUIPass.Call(typeof(GUI), "DoToggle", new Rect(10, 40, 100, 20), id, true, GUIContent.none, GUIPass.Pointer(style));
                if (type == EventType.MouseDown)
                    Check.Equal(id, GUIUtility.hotControl, "the pressed toggle is hot");
            });
            GUIPass.Run(EventType.MouseUp, new Vector2(20, 45), type => {
                int id = GUIUtility.GetControlID(7, FocusType.Standard, rect);
                toggled = (bool)GUIPass.Call(typeof(GUI), "DoToggle", new Rect(10, 40, 100, 20), id, true, GUIContent.none, GUIPass.Pointer(style));
                if (type == EventType.MouseUp)
                    Check.True(GUI.changed, "the toggle changed");
            });
            Check.False(toggled, "released inside: the value turned");
            Check.Equal(0, GUIUtility.hotControl, "released");
        }
    }
}
