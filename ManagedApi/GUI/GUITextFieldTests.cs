using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // Text fields in real GUI passes, typed into on the simulated on-screen keyboard.
    public class GUITextFieldTests
    {
        static readonly Rect kFirst = new Rect(10, 10, 100, 20);
        static readonly Rect kSecond = new Rect(10, 40, 100, 20);
        static readonly Vector2 kInFirst = new Vector2(20, 15);
        static readonly Vector2 kInSecond = new Vector2(20, 45);

        // Both fields through one body, so their control IDs stay put from pass to pass.
        static string s_First, s_Second;
        static bool s_Changed;

        static void Fields(EventType type)
        {
            GUI.changed = false;
            s_First = GUI.TextField(kFirst, s_First);
            s_Second = GUI.TextField(kSecond, s_Second);
            s_Changed = GUI.changed;
        }

        public static void TestAFieldFollowsItsKeyboardAndReportsTheChangeWhenItIsDismissed()
        {
            GUIPass.ResetKeyboard();
            s_First = "abc";
            s_Second = "other";
            GUIPass.Run(EventType.MouseDown, kInFirst, Fields);
            Check.Equal("0 0 0 0", GUIPass.KeyboardSettings(), "default type, autocorrection, one line, plain");
            Check.Equal("abc", GUIPass.KeyboardText(), "opened with the field's text");

            GUIPass.TypeOnKeyboard("abcd");
            GUIPass.Run(EventType.Repaint, kInFirst, Fields);
            Check.True(s_First == "abcd" && !s_Changed, "follows the typing without a change");
            Check.Equal("other", s_Second, "the other field keeps its text");

            GUIPass.PressKeyboardDone();
            GUIPass.Run(EventType.Repaint, kInFirst, Fields);
            Check.True(s_First == "abcd" && s_Changed, "dismissal is the change");
            GUIPass.Run(EventType.Repaint, kInFirst, Fields);
            Check.False(s_Changed, "once");
            GUIPass.ResetKeyboard();
        }

        public static void TestASecondFieldTakesTheKeyboardOver()
        {
            GUIPass.ResetKeyboard();
            s_First = "one";
            s_Second = "two";
            GUIPass.Run(EventType.MouseDown, kInFirst, Fields);
            GUIPass.Run(EventType.MouseDown, kInSecond, Fields);
            Check.Equal("two", GUIPass.KeyboardText(), "the second field's text on the keyboard");
            GUIPass.TypeOnKeyboard("typed");
            GUIPass.Run(EventType.Repaint, kInSecond, Fields);
            Check.Equal("one", s_First, "the first field follows no keyboard");
            Check.Equal("typed", s_Second);
            GUIPass.ResetKeyboard();
        }

        public static void TestMaximumLengthsCutTheTextAndTheTyping()
        {
            GUIPass.ResetKeyboard();
            string text = "abcdef";
            string empty = "abc";
            Action<EventType> body = type => {
                text = GUI.TextField(kFirst, text, 3);
                empty = GUI.TextField(kSecond, empty, 0);
            };
            GUIPass.Run(EventType.Layout, body);
            Check.Equal("abc", text, "cut before editing");
            Check.Equal("", empty, "a maximum of 0 empties it");

            GUIPass.Run(EventType.MouseDown, kInFirst, body);
            GUIPass.TypeOnKeyboard("123456");
            GUIPass.Run(EventType.Repaint, kInFirst, body);
            Check.Equal("123", text, "the typing is cut too");

            string unlimited = "x";
            GUIPass.Run(EventType.MouseDown, kInFirst, type => unlimited = GUI.TextField(kFirst, unlimited, -1));
            GUIPass.TypeOnKeyboard("a longer text");
            GUIPass.Run(EventType.Repaint, kInFirst, type => unlimited = GUI.TextField(kFirst, unlimited, -1));
            Check.Equal("a longer text", unlimited, "no limit");
            GUIPass.ResetKeyboard();

            // A null text is cut before the pass check; a text outside a pass fails that check.
            Check.Throws<NullReferenceException>(() => GUI.TextField(kFirst, (string)null, 2, GUIStyle.none));
            Check.Throws<ArgumentException>(() => GUI.TextField(kFirst, "abc", 2, GUIStyle.none));
        }

        public static void TestTheContentOverloadDropsTheTooltipAndLeavesTheContentAlone()
        {
            GUIContent content = new GUIContent("abcdef", "tip");
            string field = null, button = null, text = null;
            GUIPass.Run(EventType.Repaint, kInFirst, type => {
                // Past the control IDs of the other tests' fields, whose editors keep their keyboards.
                for (int i = 0; i < 8; ++i)
                    GUIUtility.GetControlID(FocusType.Keyboard);
                text = GUI.TextField(kFirst, content, 3, GUIStyle.none);
                if (type != EventType.Repaint)
                    return;
                field = (string)GUIPass.Call(typeof(GUI), "Internal_GetMouseTooltip");
                // A button under the mouse shows that the drawing does take a tooltip.
                GUI.Button(kFirst, content, GUIStyle.none);
                button = (string)GUIPass.Call(typeof(GUI), "Internal_GetMouseTooltip");
            });
            Check.Equal("abc", text, "cut");
            Check.Equal(null, field, "the field draws no tooltip");
            Check.Equal("tip", button, "a button does");
            Check.True(content.text == "abcdef" && content.tooltip == "tip", "the caller's content is unchanged");
        }

        public static void TestAPasswordFieldAnswersTheOldPasswordUntilDismissal()
        {
            GUIPass.ResetKeyboard();
            string password = "pw";
            bool changed = false;
            string shown = null;
            Action<EventType> body = type => {
                GUI.changed = false;
                shown = (string)typeof(GUI).GetMethod("PasswordFieldTextToShow", BindingFlags.Static | BindingFlags.NonPublic)
                    .Invoke(null, new object[] { password, '*' });
                password = GUI.PasswordField(kFirst, password, '*');
                changed = GUI.changed;
            };
            GUIPass.Run(EventType.MouseDown, kInFirst, body);
            Check.Equal("0 0 0 1", GUIPass.KeyboardSettings(), "a secure keyboard");
            Check.Equal("pw", GUIPass.KeyboardText(), "opened with the password");
            Check.Equal("**", shown, "masked on a press");

            GUIPass.TypeOnKeyboard("s3cret");
            GUIPass.Run(EventType.Repaint, kInFirst, body);
            Check.True(password == "pw" && !changed, "the old password while typing");
            Check.Equal("**", shown, "masked on repaint");
            GUIPass.Run(EventType.Layout, body);
            Check.Equal("pw", shown, "the text itself elsewhere");

            GUIPass.PressKeyboardDone();
            GUIPass.Run(EventType.Repaint, kInFirst, body);
            Check.True(password == "s3cret" && changed, "the new one on dismissal");

            // The field's editor refuses to copy or cut it.
            TextEditor editor = (TextEditor)GUIUtility.QueryStateObject(typeof(TextEditor), GUIUtility.keyboardControl);
            Check.True(editor != null && editor.isPasswordField, "a password editor");
            string saved = GUIUtility.systemCopyBuffer;
            GUIUtility.systemCopyBuffer = "kept";
            editor.content.text = password;
            editor.SelectAll();
            editor.Copy();
            Check.False(editor.Cut(), "no cut");
            Check.Equal("kept", GUIUtility.systemCopyBuffer, "the copy buffer never sees it");
            GUIUtility.systemCopyBuffer = saved;
            GUIPass.ResetKeyboard();
        }

        public static void TestATextAreaOpensAMultiLineKeyboard()
        {
            GUIPass.ResetKeyboard();
            string text = "a\nb";
            GUIPass.Run(EventType.MouseDown, kInFirst, type => text = GUI.TextArea(kFirst, text));
            Check.Equal("0 0 1 0", GUIPass.KeyboardSettings());
            GUIPass.ResetKeyboard();
        }
    
        static GUIStyle Measured()
        {
            GUIStyle style = new GUIStyle();
            style.font = GUIPass.BitmapFont();
            return style;
        }

        // Moves that measure the text on screen, in a repaint with the host's bitmap font.
        public static void TestHomeAndEndMoveToTheVisualLineEndsOnThisPlatform()
        {
            int start = -1, end = -1, wordLeft = -1;
            GUIPass.Run(EventType.Repaint, type => {
                TextEditor editor = new TextEditor();
                editor.style = Measured();
                editor.position = new Rect(0, 0, 1000, 30);
                editor.content.text = "hello world";
                editor.controlID = 987654;
                editor.cursorIndex = editor.selectIndex = 5;
                editor.HandleKeyEvent(Event.KeyboardEvent("home"));
                start = editor.cursorIndex;
                editor.HandleKeyEvent(Event.KeyboardEvent("end"));
                end = editor.cursorIndex;
                editor.HandleKeyEvent(Event.KeyboardEvent("%right"));
                editor.HandleKeyEvent(Event.KeyboardEvent("^left"));
                wordLeft = editor.cursorIndex;
            });
            Check.Equal(0, start, "home");
            Check.Equal(11, end, "end");
            Check.Equal(6, wordLeft, "key c moves a word left here");
        }

        public static void TestDrawingScrollsALongLineToTheCursor()
        {
            Vector2 fits = new Vector2(-1, -1), scrolled = Vector2.zero;
            float cursorX = 0;
            GUIPass.Run(EventType.Repaint, type => {
                GUIStyle style = Measured();
                TextEditor editor = new TextEditor();
                editor.style = style;
                editor.position = new Rect(0, 0, 60, 30);
                editor.controlID = 987654;
                editor.content.text = "ab";
                editor.scrollOffset = new Vector2(7, 3);
                editor.cursorIndex = editor.selectIndex = 2;
                editor.DrawWithSelection("ab");
                fits = editor.scrollOffset;

                string line = "a line far wider than the sixty pixels of its field";
                editor.content.text = line;
                editor.cursorIndex = editor.selectIndex = line.Length;
                editor.DrawWithSelection(line);
                scrolled = editor.scrollOffset;
                cursorX = style.GetCursorPixelPosition(new Rect(0, 0, 60, 30), editor.content, line.Length).x;
                Check.Equal(line, editor.content.text, "the text put back");
                Check.Equal(Vector2.zero, style.contentOffset, "the offset put back");
            });
            Check.Equal(Vector2.zero, fits, "a fitting text is not scrolled");
            Check.True(cursorX > 60, "the cursor lies beyond the field");
            Check.Near(cursorX - 60, scrolled.x, 0.01, "scrolled to the cursor");
            Check.Equal(0.0f, scrolled.y, "one line does not scroll down");
        }
}
}
