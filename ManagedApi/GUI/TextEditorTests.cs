using System;
using KestoEngine;

namespace KestoEngineTests
{
    // The text editor's word, line, selection and editing rules, and its key map.
    public class TextEditorTests
    {
        static TextEditor Editor(string text, int cursor, int select)
        {
            TextEditor editor = new TextEditor();
            editor.content.text = text;
            editor.cursorIndex = cursor;
            editor.selectIndex = select;
            // Not the keyboard control: clamping leaves the indexes alone.
            editor.controlID = 987654;
            return editor;
        }

        static TextEditor Editor(string text, int cursor)
        {
            return Editor(text, cursor, cursor);
        }

        struct MoveCase
        {
            public string text;
            public int from;
            public Action<TextEditor> move;
            public int expected;
            public string name;

            public MoveCase(string name, string text, int from, Action<TextEditor> move, int expected)
            {
                this.name = name;
                this.text = text;
                this.from = from;
                this.move = move;
                this.expected = expected;
            }
        }

        public static void TestWordMovesFollowTheWordRules()
        {
            MoveCase[] cases = {
                new MoveCase("start of next word skips the word and the space", "hello world", 0, e => e.MoveToStartOfNextWord(), 6),
                new MoveCase("end of previous word from the end", "hello world", 11, e => e.MoveToEndOfPreviousWord(), 6),
                new MoveCase("word right stops at the word's end", "hello world", 0, e => e.MoveWordRight(), 5),
                new MoveCase("word left from the end", "hello world", 11, e => e.MoveWordLeft(), 6),
                new MoveCase("a leading dash keeps word left at 1", "-abc", 4, e => e.MoveWordLeft(), 1),
                new MoveCase("and from 1 it stays", "-abc", 1, e => e.MoveWordLeft(), 1),
                new MoveCase("a tab is a word of its own", "a\tb", 1, e => e.MoveToStartOfNextWord(), 2),
                new MoveCase("a carriage return stays", "a\rb", 1, e => e.MoveToStartOfNextWord(), 1),
                new MoveCase("a punctuation run is a word for the run rules", "a--b", 0, e => e.MoveToStartOfNextWord(), 1),
                new MoveCase("and ends at its last dash", "a--b", 1, e => e.MoveToStartOfNextWord(), 3),
                new MoveCase("no word characters for the boundary rule", "a--b", 0, e => e.MoveWordRight(), 1),
                new MoveCase("the boundary skips the dashes", "a--b", 1, e => e.MoveWordRight(), 4),
                new MoveCase("an apostrophe is a word character", "don't go", 0, e => e.MoveWordRight(), 5),
                new MoveCase("a contraction is one run", "don't go", 0, e => e.MoveToStartOfNextWord(), 6),
                new MoveCase("and one word back", "don't", 5, e => e.MoveWordLeft(), 0),
                new MoveCase("paragraph back from 1", "ab\ncd", 1, e => e.MoveParagraphBackward(), 0),
                new MoveCase("paragraph back from 0", "ab\ncd", 0, e => e.MoveParagraphBackward(), 0),
                new MoveCase("paragraph back to the line's start", "ab\ncd", 5, e => e.MoveParagraphBackward(), 3),
                new MoveCase("paragraph forward to the line feed", "ab\ncd", 0, e => e.MoveParagraphForward(), 2),
                new MoveCase("line start", "ab\ncd", 4, e => e.MoveLineStart(), 3),
                new MoveCase("line end", "ab\ncd", 0, e => e.MoveLineEnd(), 2),
                new MoveCase("left stops at 0", "ab", 0, e => e.MoveLeft(), 0),
                new MoveCase("right stops at the end", "ab", 2, e => e.MoveRight(), 2),
            };
            foreach (MoveCase c in cases)
            {
                TextEditor editor = Editor(c.text, c.from);
                c.move(editor);
                Check.Equal(c.expected, editor.cursorIndex, c.name);
                Check.Equal(c.expected, editor.selectIndex, c.name + " (collapsed)");
            }
        }

        public static void TestMovesCollapseASelectionToItsEnds()
        {
            foreach (bool reversed in new[] { false, true })
            {
                TextEditor left = reversed ? Editor("abcdefg", 5, 2) : Editor("abcdefg", 2, 5);
                left.MoveLeft();
                Check.True(left.cursorIndex == 2 && left.selectIndex == 2, "left to the smaller");
                TextEditor right = reversed ? Editor("abcdefg", 5, 2) : Editor("abcdefg", 2, 5);
                right.MoveRight();
                Check.True(right.cursorIndex == 5 && right.selectIndex == 5, "right to the larger");
            }
        }

        public static void TestEditingOperations()
        {
            TextEditor editor = Editor("ab", 0);
            Check.False(editor.Backspace(), "backspace at 0");
            Check.Equal("ab", editor.content.text);
            editor = Editor("ab", 2);
            Check.False(editor.Delete(), "delete at the end");
            Check.True(editor.Backspace(), "backspace");
            Check.True(editor.content.text == "a" && editor.cursorIndex == 1 && editor.selectIndex == 1, "one back");

            editor = Editor("hello world", 2);
            Check.True(editor.DeleteWordForward(), "delete word forward");
            Check.Equal("heworld", editor.content.text);
            Check.Equal(2, editor.cursorIndex, "the cursor stays");

            editor = Editor("hello world", 11);
            Check.True(editor.DeleteWordBack(), "delete word back");
            Check.True(editor.content.text == "hello " && editor.cursorIndex == 6, "to the word's start");

            editor = Editor("ab\ncd", 5);
            Check.True(editor.DeleteLineBack(), "delete line back");
            Check.True(editor.content.text == "ab\n" && editor.cursorIndex == 3, "to the line's start");

            editor = Editor("abcdef", 4, 1);
            editor.ReplaceSelection("XY");
            Check.True(editor.content.text == "aXYef" && editor.cursorIndex == 3 && editor.selectIndex == 3, "replace");
            editor.Insert('!');
            Check.Equal("aXY!ef", editor.content.text);

            // Indexes beyond the text are brought back before the deletion.
            editor = Editor("abc", 9, 1);
            Check.True(editor.DeleteSelection(), "clamped deletion");
            Check.True(editor.content.text == "a" && editor.cursorIndex == 1, "the tail removed");

            editor = Editor("ab", 1);
            editor.SaveBackup();
            editor.Insert('x');
            editor.Undo();
            Check.True(editor.content.text == "ab" && editor.cursorIndex == 1, "undo");
        }

        public static void TestSelectCurrentWordAndTheSwapThatGrowsIt()
        {
            TextEditor editor = Editor("foo bar", 1);
            editor.SelectCurrentWord();
            Check.True(editor.cursorIndex == 3 && editor.selectIndex == 0 && editor.justSelectedWord, "foo selected");
            editor.SelectLeft();
            Check.True(editor.cursorIndex == 0 && editor.selectIndex == 3 && !editor.justSelectedWord, "swapped, stopped at 0");

            editor = Editor("", 0);
            editor.SelectCurrentWord();
            Check.False(editor.justSelectedWord, "nothing to select");

            editor = Editor("ab\ncd\nef", 4);
            editor.selectIndex = 4;
            editor.SelectCurrentParagraph();
            Check.True(editor.cursorIndex == 6 && editor.selectIndex == 3, "the line with its line feed");
        }

        public static void TestTheAltCursorDropMovesTheSelection()
        {
            TextEditor editor = Editor("abcdef", 1, 3);
            editor.altCursorIndex = 5;
            editor.MoveSelectionToAltCursor();
            Check.Equal("adebcf", editor.content.text);
            Check.True(editor.cursorIndex == 5 && editor.selectIndex == 5 && editor.altCursorIndex == -1, "indexes at the drop");
        }

        public static void TestClampIndexesFollowsTheKeyboardControl()
        {
            TextEditor editor = Editor("abc", -3, 9);
            editor.altCursorIndex = 7;
            editor.controlID = 12345;
            editor.hasFocus = true;
            editor.scrollOffset = new Vector2(4, 5);
            editor.ClampIndexes();
            Check.True(editor.cursorIndex == 0 && editor.selectIndex == 3 && editor.altCursorIndex == 3, "indexes inside the text");
            Check.True(!editor.hasFocus && editor.scrollOffset == Vector2.zero, "focus lost");

            // Gaining the keyboard control selects a single line whole, puts a multi-line
            // cursor at the start.
            editor = Editor("abc", 2);
            editor.controlID = GUIUtility.keyboardControl;
            editor.ClampIndexes();
            Check.True(editor.hasFocus && editor.cursorIndex == 0 && editor.selectIndex == 3, "single line selected");
            editor = Editor("a\nb", 2);
            editor.multiline = true;
            editor.controlID = GUIUtility.keyboardControl;
            editor.ClampIndexes();
            Check.True(editor.hasFocus && editor.cursorIndex == 0 && editor.selectIndex == 0, "multi-line at the start");
        }

        public static void TestTheCopyBufferNeverSeesAPassword()
        {
            string saved = GUIUtility.systemCopyBuffer;
            try
            {
                GUIUtility.systemCopyBuffer = "kept";
                TextEditor secret = Editor("secret", 0, 6);
                secret.isPasswordField = true;
                secret.Copy();
                Check.False(secret.Cut(), "cut refused");
                Check.Equal("secret", secret.content.text);
                Check.Equal("kept", GUIUtility.systemCopyBuffer, "buffer untouched");

                TextEditor plain = Editor("plain text", 0, 5);
                Check.True(plain.Cut(), "cut");
                Check.Equal("plain", GUIUtility.systemCopyBuffer);
                Check.Equal(" text", plain.content.text);
                plain.MoveTextEnd();
                Check.True(plain.Paste(), "paste");
                Check.Equal(" textplain", plain.content.text);

                GUIUtility.systemCopyBuffer = "";
                Check.False(plain.CanPaste(), "nothing to paste");
                Check.False(plain.Paste(), "empty paste");
            }
            finally
            {
                GUIUtility.systemCopyBuffer = saved;
            }
        }

        // The line search from a start outside the text is clamped instead of throwing.
        public static void TestLineDragsNearTheTextEndsStayInside()
        {
            foreach (int origin in new[] { 0, 1, 3 })
            {
                TextEditor editor = Editor("a\nb", origin);
                editor.SetWholeUnitDrag(true);
                editor.SetSnapMode(TextEditor.ClickSnapMode.Lines);
                editor.SelectToPosition(new Vector2(-1000, -1000));
                Check.True(editor.cursorIndex >= 0 && editor.cursorIndex <= 3, "cursor inside from " + origin);
                editor.SelectToPosition(new Vector2(1000, 1000));
                Check.True(editor.selectIndex >= -1 && editor.selectIndex <= 3, "anchor inside from " + origin);
            }
        }

        public static void TestTheKeyMapOfThisPlatform()
        {
            Check.Equal(8, (int)Application.platform, "this player's platform");
            Check.Equal(45, (int)TextEditor.TextEditOp.SelectNone);
            Check.Equal(36, (int)TextEditor.TextEditOp.Delete);
            Check.Equal(26, (int)TextEditor.TextEditOp.ExpandSelectionToVisualLineStart);

            TextEditor editor = Editor("hello world", 11);
            Check.True(editor.HandleKeyEvent(Event.KeyboardEvent("%left")), "a bound key");
            Check.Equal(6, editor.cursorIndex, "key a moves by words here");

            // CapsLock does not keep the binding from matching and comes back.
            Event backspace = Event.KeyboardEvent("backspace");
            backspace.modifiers = backspace.modifiers | EventModifiers.CapsLock;
            backspace.character = 'x';
            EventModifiers before = backspace.modifiers;
            Check.True(editor.HandleKeyEvent(backspace), "with caps lock");
            Check.Equal("helloworld", editor.content.text, "the space before the cursor");
            Check.Equal(before, backspace.modifiers, "modifiers restored");

            // Shift on the left arrow is its own binding.
            editor = Editor("abc", 2);
            Check.True(editor.HandleKeyEvent(Event.KeyboardEvent("#left")), "shift left");
            Check.True(editor.cursorIndex == 1 && editor.selectIndex == 2, "selects instead of moving");
            Event altShiftLeft = Event.KeyboardEvent("#&left");
            Check.False(editor.HandleKeyEvent(altShiftLeft), "unbound on this platform");

            string saved = GUIUtility.systemCopyBuffer;
            try
            {
                editor = Editor("abc", 0, 2);
                Check.True(editor.HandleKeyEvent(Event.KeyboardEvent("^c")), "copy is handled");
                Check.False(editor.PerformOperation(TextEditor.TextEditOp.Copy), "though it changes nothing");
                Check.Equal("ab", GUIUtility.systemCopyBuffer);
            }
            finally
            {
                GUIUtility.systemCopyBuffer = saved;
            }

            editor = Editor("abc", 1);
            Check.False(editor.PerformOperation((TextEditor.TextEditOp)8), "no operation");
            Check.True(editor.cursorIndex == 1 && editor.content.text == "abc", "nothing changed");
            Check.True(editor.PerformOperation(TextEditor.TextEditOp.Backspace), "a change reported");
            Check.Throws<NullReferenceException>(() => editor.HandleKeyEvent(null));
        }
    }
}
