using System;
using System.Collections.Generic;

namespace KestoEngine
{
    // The editing state of one text field between passes: its content, cursor and selection,
    // scroll offset and pointer selection. Positions are UTF-16 indexes from 0 to the length.
    public class TextEditor
    {
        public TouchScreenKeyboard onScreenKeyboard;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        public string backupText;
        public int cursorIndex;
        public int selectIndex;
        public int controlID;
        public Rect position;
        public bool multiline;
        public bool isPasswordField;
        public bool hasFocus;
        public Vector2 scrollOffset = Vector2.zero;
        public Vector2 cursorPixelPos;
        public Vector2 selectPixelPos;
        public bool wholeUnitDrag;
        public int snapOrigin;
        public ClickSnapMode snapMode;
        public bool justSelectedWord;
        public int altCursorIndex = -1;
        public int backupCursorIndex;
        public int backupSelectIndex;

        public enum ClickSnapMode : byte
        {
            Words = 0,
            Lines = 1,
        }

        public enum CharacterClass
        {
            WordLike = 0,
            Symbol = 1,
            Space = 3,
        }

        string text
        {
            get { return content.text ?? ""; }
            set { content.text = value; }
        }

        int length { get { return text.Length; } }

        // Queries

        public bool hasSelection { get { return cursorIndex != selectIndex; } }

        public string selectedText
        {
            get
            {
                int n = length;
                if (cursorIndex > n)
                    cursorIndex = n;
                if (selectIndex > n)
                    selectIndex = n;
                if (cursorIndex == selectIndex)
                    return "";
                int from = Math.Min(cursorIndex, selectIndex);
                int to = Math.Max(cursorIndex, selectIndex);
                return text.Substring(from, to - from);
            }
        }

        public bool CanPaste()
        {
            string buffer = GUIUtility.systemCopyBuffer;
            return buffer != null && buffer.Length != 0;
        }

        // Focus, clamping and backup

        public void OnFocus()
        {
            if (multiline)
                cursorIndex = selectIndex = 0;
            else
                SelectAll();
            hasFocus = true;
        }

        public void OnLostFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.zero;
        }

        public void ClampIndexes()
        {
            bool focused = controlID == GUIUtility.keyboardControl;
            if (hasFocus && !focused)
                OnLostFocus();
            if (!hasFocus && focused)
                OnFocus();
            int n = length;
            if (cursorIndex < 0)
                cursorIndex = 0;
            else if (cursorIndex > n)
                cursorIndex = n;
            if (selectIndex < 0)
                selectIndex = 0;
            else if (selectIndex > n)
                selectIndex = n;
            if (altCursorIndex > n)
                altCursorIndex = n;
        }

        void ClampTextIndexes()
        {
            int n = length;
            if (cursorIndex > n)
                cursorIndex = n;
            if (selectIndex > n)
                selectIndex = n;
        }

        public void ClearAltCursor()
        {
            altCursorIndex = -1;
        }

        public void SaveBackup()
        {
            backupText = text;
            backupCursorIndex = cursorIndex;
            backupSelectIndex = selectIndex;
        }

        public void Undo()
        {
            text = backupText;
            cursorIndex = backupCursorIndex;
            selectIndex = backupSelectIndex;
        }

        // Editing

        public bool DeleteSelection()
        {
            ClampTextIndexes();
            if (cursorIndex == selectIndex)
                return false;
            string t = text;
            if (cursorIndex < selectIndex)
            {
                text = t.Substring(0, cursorIndex) + t.Substring(selectIndex);
                selectIndex = cursorIndex;
            }
            else
            {
                text = t.Substring(0, selectIndex) + t.Substring(cursorIndex);
                cursorIndex = selectIndex;
            }
            ClearAltCursor();
            return true;
        }

        public void ReplaceSelection(string replace)
        {
            DeleteSelection();
            text = text.Insert(cursorIndex, replace);
            selectIndex = cursorIndex += replace.Length;
            ClearAltCursor();
        }

        public void Insert(char c)
        {
            ReplaceSelection(c.ToString());
        }

        public bool Delete()
        {
            if (hasSelection)
                return DeleteSelection();
            if (cursorIndex < length)
            {
                text = text.Remove(cursorIndex, 1);
                return true;
            }
            return false;
        }

        public bool Backspace()
        {
            if (hasSelection)
                return DeleteSelection();
            if (cursorIndex > 0)
            {
                text = text.Remove(cursorIndex - 1, 1);
                selectIndex = cursorIndex = cursorIndex - 1;
                ClearAltCursor();
                return true;
            }
            return false;
        }

        public bool DeleteWordBack()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = FindEndOfPreviousWord(cursorIndex);
            if (p != cursorIndex)
            {
                text = text.Remove(p, cursorIndex - p);
                selectIndex = cursorIndex = p;
                return true;
            }
            return false;
        }

        public bool DeleteWordForward()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = FindStartOfNextWord(cursorIndex);
            if (cursorIndex < length)
            {
                text = text.Remove(cursorIndex, p - cursorIndex);
                return true;
            }
            return false;
        }

        public bool DeleteLineBack()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = LineStart(cursorIndex);
            if (p != cursorIndex)
            {
                text = text.Remove(p, cursorIndex - p);
                selectIndex = cursorIndex = p;
                return true;
            }
            return false;
        }

        public bool Cut()
        {
            if (isPasswordField)
                return false;
            Copy();
            return DeleteSelection();
        }

        public void Copy()
        {
            if (selectIndex == cursorIndex || isPasswordField)
                return;
            GUIUtility.systemCopyBuffer = selectedText;
        }

        public bool Paste()
        {
            string buffer = GUIUtility.systemCopyBuffer;
            if (buffer == null || buffer == "")
                return false;
            ReplaceSelection(buffer);
            return true;
        }

        public void MoveSelectionToAltCursor()
        {
            if (altCursorIndex == -1)
                return;
            int p = altCursorIndex;
            string s = selectedText;
            text = text.Insert(p, s);
            if (p < cursorIndex)
            {
                cursorIndex += s.Length;
                selectIndex += s.Length;
            }
            DeleteSelection();
            selectIndex = cursorIndex = p;
            ClearAltCursor();
        }

        // Line rules. Starts outside the text are clamped into it, so a search never throws.

        int ClampIntoText(int p)
        {
            return Math.Max(0, Math.Min(p, length - 1));
        }

        // The index of the last line feed at or before p, or -1.
        int LastLineFeedAtOrBefore(int p)
        {
            if (length == 0 || p < 0)
                return -1;
            return text.LastIndexOf('\n', ClampIntoText(p));
        }

        // The index of the first line feed at or after p, or -1.
        int FirstLineFeedAtOrAfter(int p)
        {
            if (p >= length)
                return -1;
            return text.IndexOf('\n', Math.Max(p, 0));
        }

        int LineStart(int p)
        {
            return LastLineFeedAtOrBefore(p - 1) + 1;
        }

        int LineEnd(int p)
        {
            int lf = FirstLineFeedAtOrAfter(p);
            return lf == -1 ? length : lf;
        }

        public void UpdatePixelPositions()
        {
            cursorPixelPos = style.GetCursorPixelPosition(position, content, cursorIndex);
            selectPixelPos = style.GetCursorPixelPosition(position, content, selectIndex);
        }

        int GetVisualLineStart(int p)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, p);
            point.x = 0;
            return style.GetCursorStringIndex(position, content, point);
        }

        int GetVisualLineEnd(int p)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, p);
            point.x += 5000;
            return style.GetCursorStringIndex(position, content, point);
        }

        // Word rules

        // Letters, decimal digits and the apostrophe, so that "don't" is one word.
        static bool IsWordCharacter(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        CharacterClass ClassifyCharacter(char c)
        {
            if (char.IsWhiteSpace(c))
                return CharacterClass.Space;
            if (IsWordCharacter(c))
                return CharacterClass.WordLike;
            return CharacterClass.Symbol;
        }

        int FindNextWordBoundary(int p)
        {
            string t = text;
            int n = t.Length;
            while (p < n && !IsWordCharacter(t[p]))
                p++;
            while (p < n && IsWordCharacter(t[p]))
                p++;
            return p;
        }

        int FindPreviousWordBoundary(int p)
        {
            string t = text;
            p = Math.Min(p, t.Length) - 1;
            while (p > 0 && !IsWordCharacter(t[p]))
                p--;
            while (p >= 0 && IsWordCharacter(t[p]))
                p--;
            return p + 1;
        }

        int FindStartOfNextWord(int p)
        {
            string t = text;
            int n = t.Length;
            if (p >= n)
                return p;
            char c = t[p];
            CharacterClass k = ClassifyCharacter(c);
            if (k != CharacterClass.Space)
            {
                p++;
                while (p < n && ClassifyCharacter(t[p]) == k)
                    p++;
            }
            else if (c == '\t' || c == '\n')
                return p + 1;
            if (p == n)
                return p;
            if (t[p] == ' ')
            {
                while (p < n && char.IsWhiteSpace(t[p]))
                    p++;
            }
            return p;
        }

        int FindEndOfPreviousWord(int p)
        {
            string t = text;
            if (p <= 0)
                return 0;
            p = Math.Min(p, t.Length) - 1;
            while (p > 0 && t[p] == ' ')
                p--;
            CharacterClass k = ClassifyCharacter(t[p]);
            if (k != CharacterClass.Space)
            {
                while (p > 0 && ClassifyCharacter(t[p - 1]) == k)
                    p--;
            }
            return p;
        }

        int FindClassRunEnd(int p, int direction)
        {
            string t = text;
            int n = t.Length;
            if (p >= n || p < 0)
                return p;
            CharacterClass k = ClassifyCharacter(t[p]);
            while (true)
            {
                p += direction;
                if (p < 0)
                    return 0;
                if (p >= n)
                    return n;
                if (ClassifyCharacter(t[p]) != k)
                    break;
            }
            return direction == 1 ? p : p + 1;
        }

        // Moves

        public void MoveLeft()
        {
            if (cursorIndex == selectIndex)
            {
                cursorIndex--;
                if (cursorIndex < 0)
                    cursorIndex = 0;
                selectIndex = cursorIndex;
            }
            else if (cursorIndex > selectIndex)
                cursorIndex = selectIndex;
            else
                selectIndex = cursorIndex;
            ClearAltCursor();
        }

        public void MoveRight()
        {
            ClearAltCursor();
            if (cursorIndex == selectIndex)
            {
                cursorIndex++;
                ClampIndexes();
                selectIndex = cursorIndex;
            }
            else if (cursorIndex > selectIndex)
                selectIndex = cursorIndex;
            else
                cursorIndex = selectIndex;
        }

        public void MoveUp()
        {
            if (selectIndex < cursorIndex)
                selectIndex = cursorIndex;
            else
                cursorIndex = selectIndex;
            UpdatePixelPositions();
            cursorPixelPos.y -= 1;
            selectIndex = cursorIndex = style.GetCursorStringIndex(position, content, cursorPixelPos);
            if (cursorIndex <= 0)
                ClearAltCursor();
        }

        public void MoveDown()
        {
            if (selectIndex > cursorIndex)
                selectIndex = cursorIndex;
            else
                cursorIndex = selectIndex;
            UpdatePixelPositions();
            cursorPixelPos.y += style.lineHeight + 5;
            selectIndex = cursorIndex = style.GetCursorStringIndex(position, content, cursorPixelPos);
            if (cursorIndex == length)
                ClearAltCursor();
        }

        public void MoveLineStart()
        {
            selectIndex = cursorIndex = LineStart(Math.Min(cursorIndex, selectIndex));
        }

        public void MoveLineEnd()
        {
            selectIndex = cursorIndex = LineEnd(Math.Max(cursorIndex, selectIndex));
        }

        public void MoveVisualLineStart()
        {
            selectIndex = cursorIndex = GetVisualLineStart(Math.Min(cursorIndex, selectIndex));
        }

        public void MoveVisualLineEnd()
        {
            selectIndex = cursorIndex = GetVisualLineEnd(Math.Max(cursorIndex, selectIndex));
        }

        public void MoveTextStart()
        {
            selectIndex = cursorIndex = 0;
        }

        public void MoveTextEnd()
        {
            selectIndex = cursorIndex = length;
        }

        // The index of the first line feed after p (searching from p + 1), or the length.
        int NextParagraph(int p)
        {
            int lf = FirstLineFeedAtOrAfter(p + 1);
            return lf == -1 ? length : lf;
        }

        // One after the last line feed at or before p - 2, or 0.
        int PreviousParagraph(int p)
        {
            return LastLineFeedAtOrBefore(p - 2) + 1;
        }

        public void MoveParagraphForward()
        {
            cursorIndex = Math.Max(cursorIndex, selectIndex);
            if (cursorIndex < length)
                selectIndex = cursorIndex = NextParagraph(cursorIndex);
        }

        public void MoveParagraphBackward()
        {
            cursorIndex = Math.Min(cursorIndex, selectIndex);
            if (cursorIndex > 1)
                selectIndex = cursorIndex = PreviousParagraph(cursorIndex);
            else
                selectIndex = cursorIndex = 0;
        }

        public void MoveWordLeft()
        {
            cursorIndex = Math.Min(cursorIndex, selectIndex);
            selectIndex = cursorIndex = FindPreviousWordBoundary(cursorIndex);
        }

        public void MoveWordRight()
        {
            cursorIndex = Math.Max(cursorIndex, selectIndex);
            selectIndex = cursorIndex = FindNextWordBoundary(cursorIndex);
            ClearAltCursor();
        }

        public void MoveToStartOfNextWord()
        {
            ClearAltCursor();
            if (cursorIndex != selectIndex)
            {
                MoveRight();
                return;
            }
            selectIndex = cursorIndex = FindStartOfNextWord(cursorIndex);
        }

        public void MoveToEndOfPreviousWord()
        {
            ClearAltCursor();
            if (cursorIndex != selectIndex)
            {
                MoveLeft();
                return;
            }
            selectIndex = cursorIndex = FindEndOfPreviousWord(cursorIndex);
        }

        // Selection

        public void SelectLeft()
        {
            if (justSelectedWord && cursorIndex > selectIndex)
                Swap();
            justSelectedWord = false;
            cursorIndex--;
            if (cursorIndex < 0)
                cursorIndex = 0;
        }

        public void SelectRight()
        {
            if (justSelectedWord && cursorIndex < selectIndex)
                Swap();
            justSelectedWord = false;
            cursorIndex++;
            if (cursorIndex > length)
                cursorIndex = length;
        }

        void Swap()
        {
            int t = cursorIndex;
            cursorIndex = selectIndex;
            selectIndex = t;
        }

        public void SelectUp()
        {
            UpdatePixelPositions();
            cursorPixelPos.y -= 1;
            cursorIndex = style.GetCursorStringIndex(position, content, cursorPixelPos);
        }

        public void SelectDown()
        {
            UpdatePixelPositions();
            cursorPixelPos.y += style.lineHeight + 5;
            cursorIndex = style.GetCursorStringIndex(position, content, cursorPixelPos);
        }

        public void SelectTextStart()
        {
            cursorIndex = 0;
        }

        public void SelectTextEnd()
        {
            cursorIndex = length;
        }

        public void SelectVisualLineStart()
        {
            ClearAltCursor();
            cursorIndex = GetVisualLineStart(cursorIndex);
        }

        public void SelectVisualLineEnd()
        {
            ClearAltCursor();
            cursorIndex = GetVisualLineEnd(cursorIndex);
        }

        public void ExpandSelectionToVisualLineStart()
        {
            ClearAltCursor();
            if (cursorIndex < selectIndex)
                cursorIndex = GetVisualLineStart(cursorIndex);
            else
            {
                int old = cursorIndex;
                cursorIndex = GetVisualLineStart(selectIndex);
                selectIndex = old;
            }
        }

        public void ExpandSelectionToVisualLineEnd()
        {
            ClearAltCursor();
            if (cursorIndex > selectIndex)
                cursorIndex = GetVisualLineEnd(cursorIndex);
            else
            {
                int old = cursorIndex;
                cursorIndex = GetVisualLineEnd(selectIndex);
                selectIndex = old;
            }
        }

        public void SelectWordRight()
        {
            ClearAltCursor();
            int anchor = selectIndex;
            bool wasBelow = cursorIndex < selectIndex;
            selectIndex = cursorIndex;
            MoveWordRight();
            selectIndex = anchor;
            if (wasBelow)
                cursorIndex = Math.Min(cursorIndex, selectIndex);
        }

        public void SelectWordLeft()
        {
            ClearAltCursor();
            int anchor = selectIndex;
            bool wasAbove = cursorIndex > selectIndex;
            selectIndex = cursorIndex;
            MoveWordLeft();
            selectIndex = anchor;
            if (wasAbove)
                cursorIndex = Math.Max(cursorIndex, selectIndex);
        }

        public void SelectToStartOfNextWord()
        {
            ClearAltCursor();
            cursorIndex = FindStartOfNextWord(cursorIndex);
        }

        public void SelectToEndOfPreviousWord()
        {
            ClearAltCursor();
            cursorIndex = FindEndOfPreviousWord(cursorIndex);
        }

        public void SelectParagraphForward()
        {
            ClearAltCursor();
            bool wasBelow = cursorIndex < selectIndex;
            if (cursorIndex < length)
            {
                cursorIndex = NextParagraph(cursorIndex);
                if (wasBelow && cursorIndex > selectIndex)
                    cursorIndex = selectIndex;
            }
        }

        public void SelectParagraphBackward()
        {
            ClearAltCursor();
            bool wasAbove = cursorIndex > selectIndex;
            if (cursorIndex > 1)
            {
                cursorIndex = PreviousParagraph(cursorIndex);
                if (wasAbove && cursorIndex < selectIndex)
                    cursorIndex = selectIndex;
            }
            else
                selectIndex = cursorIndex = 0;
        }

        public void SelectAll()
        {
            cursorIndex = 0;
            selectIndex = length;
            ClearAltCursor();
        }

        public void SelectNone()
        {
            selectIndex = cursorIndex;
            ClearAltCursor();
        }

        public void SelectCurrentWord()
        {
            ClearAltCursor();
            int n = length;
            selectIndex = cursorIndex;
            if (n == 0)
                return;
            if (cursorIndex >= n)
                cursorIndex = n - 1;
            if (selectIndex >= n)
                selectIndex--;
            if (cursorIndex < selectIndex)
            {
                cursorIndex = FindClassRunEnd(cursorIndex, -1);
                selectIndex = FindClassRunEnd(selectIndex, 1);
            }
            else
            {
                cursorIndex = FindClassRunEnd(cursorIndex, 1);
                selectIndex = FindClassRunEnd(selectIndex, -1);
            }
            justSelectedWord = true;
        }

        public void SelectCurrentParagraph()
        {
            ClearAltCursor();
            int n = length;
            if (cursorIndex < n)
            {
                int lf = FirstLineFeedAtOrAfter(cursorIndex);
                cursorIndex = lf == -1 ? n : lf + 1;
            }
            if (selectIndex != 0)
                selectIndex = LastLineFeedAtOrBefore(selectIndex - 1) + 1;
        }

        // Pointer operations

        int IndexAt(Vector2 point)
        {
            return style.GetCursorStringIndex(position, content, point + scrollOffset);
        }

        public void MoveCursorToPosition(Vector2 cursorPosition)
        {
            selectIndex = IndexAt(cursorPosition);
            if (!Event.current.shift)
                cursorIndex = selectIndex;
            ClampIndexes();
        }

        public void MoveAltCursorToPosition(Vector2 cursorPosition)
        {
            altCursorIndex = IndexAt(cursorPosition);
            ClampIndexes();
        }

        public bool IsOverSelection(Vector2 cursorPosition)
        {
            int p = IndexAt(cursorPosition);
            return p < Math.Max(cursorIndex, selectIndex) && p > Math.Min(cursorIndex, selectIndex);
        }

        public void SelectToPosition(Vector2 cursorPosition)
        {
            int p = IndexAt(cursorPosition);
            int n = length;
            if (!wholeUnitDrag)
            {
                cursorIndex = p;
                return;
            }
            if (snapMode == ClickSnapMode.Words)
            {
                if (p < snapOrigin)
                {
                    cursorIndex = FindClassRunEnd(p, -1);
                    selectIndex = FindClassRunEnd(snapOrigin, 1);
                }
                else
                {
                    if (p >= n)
                        p = n - 1;
                    cursorIndex = FindClassRunEnd(p, 1);
                    selectIndex = FindClassRunEnd(snapOrigin - 1, -1);
                }
                return;
            }
            if (p < snapOrigin)
            {
                cursorIndex = p > 0 ? LastLineFeedAtOrBefore(p - 2) + 1 : 0;
                selectIndex = LastLineFeedAtOrBefore(snapOrigin);
            }
            else
            {
                if (p < n)
                {
                    int lf = FirstLineFeedAtOrAfter(p + 1);
                    cursorIndex = lf == -1 ? n : lf + 1;
                }
                else
                    cursorIndex = n;
                selectIndex = LastLineFeedAtOrBefore(snapOrigin - 2) + 1;
            }
        }

        public void SetWholeUnitDrag(bool wholeUnitDrag)
        {
            this.wholeUnitDrag = wholeUnitDrag;
            snapOrigin = cursorIndex;
        }

        public void SetSnapMode(ClickSnapMode mode)
        {
            snapMode = mode;
        }

        // Drawing with selection and scrolling

        public void DrawWithSelection(string newText)
        {
            string oldText = content.text;
            string composition = Input.compositionString;
            bool composing = composition != null && composition != "";
            if (composing)
            {
                int from = Math.Min(cursorIndex, newText.Length);
                int to = Math.Min(Math.Max(selectIndex, from), newText.Length);
                content.text = newText.Substring(0, from) + composition + newText.Substring(to);
            }
            else
                content.text = newText;

            float lineHeight = style.lineHeight;
            cursorPixelPos = style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height), content, cursorIndex);
            Input.compositionCursorPos = cursorPixelPos + new Vector2(position.x, position.y + lineHeight);

            RectOffset padding = style.padding;
            Rect view = padding.Remove(position);
            Vector2 size = new Vector2(style.CalcSize(content).x, style.CalcHeight(content, position.width));

            Vector2 scroll = scrollOffset;
            if (size.x < position.width)
                scroll.x = 0;
            else
            {
                if (cursorPixelPos.x + 1 > scroll.x + view.width)
                    scroll.x = cursorPixelPos.x - view.width;
                if (cursorPixelPos.x < scroll.x + padding.left)
                    scroll.x = cursorPixelPos.x - padding.left;
            }
            if (size.y < view.height)
                scroll.y = 0;
            else
            {
                if (cursorPixelPos.y + lineHeight > scroll.y + view.height + padding.top)
                    scroll.y = cursorPixelPos.y - view.height - padding.top + lineHeight;
                if (cursorPixelPos.y < scroll.y + padding.top)
                    scroll.y = cursorPixelPos.y - padding.top;
            }
            if (scroll.y > 0 && size.y - scroll.y < view.height)
                scroll.y = size.y - view.height - padding.top - padding.bottom;
            if (scroll.y < 0)
                scroll.y = 0;
            scrollOffset = scroll;

            Vector2 offset = style.contentOffset;
            style.contentOffset = offset - scrollOffset;
            style.Internal_clipOffset = scrollOffset;
            if (composing)
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, cursorIndex + composition.Length, true);
            else
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, selectIndex);
            if (altCursorIndex != -1)
                style.DrawCursor(position, content, controlID, altCursorIndex);
            style.contentOffset = offset;
            style.Internal_clipOffset = Vector2.zero;
            content.text = oldText;
        }
    
        // Key handling: one key map shared by every editor, built on first use.

        public enum TextEditOp
        {
            MoveLeft, MoveRight, MoveUp, MoveDown, MoveLineStart, MoveLineEnd, MoveTextStart, MoveTextEnd,
            MovePageUp, MovePageDown,
            MoveVisualLineStart, MoveVisualLineEnd, MoveWordLeft, MoveWordRight, MoveParagraphForward, MoveParagraphBackward,
            MoveToStartOfNextWord, MoveToEndOfPreviousWord,
            SelectLeft, SelectRight, SelectUp, SelectDown, SelectTextStart, SelectTextEnd, SelectPageUp, SelectPageDown,
            ExpandSelectionToVisualLineStart, ExpandSelectionToVisualLineEnd, SelectVisualLineStart, SelectVisualLineEnd,
            SelectWordLeft, SelectWordRight, SelectToEndOfPreviousWord, SelectToStartOfNextWord,
            SelectParagraphBackward, SelectParagraphForward,
            Delete, Backspace, DeleteWordBack, DeleteWordForward, DeleteLineBack,
            Cut, Copy, Paste, SelectAll, SelectNone,
        }

        static Dictionary<Event, TextEditOp> s_KeyMap;

        public bool HandleKeyEvent(Event e)
        {
            BuildKeyMap();
            EventModifiers modifiers = e.modifiers;
            e.modifiers = modifiers & ~EventModifiers.CapsLock;
            TextEditOp op;
            bool bound = s_KeyMap.TryGetValue(e, out op);
            if (bound)
                PerformOperation(op);
            e.modifiers = modifiers;
            return bound;
        }

        public bool PerformOperation(TextEditOp operation)
        {
            switch (operation)
            {
                case TextEditOp.MoveLeft: MoveLeft(); break;
                case TextEditOp.MoveRight: MoveRight(); break;
                case TextEditOp.MoveUp: MoveUp(); break;
                case TextEditOp.MoveDown: MoveDown(); break;
                case TextEditOp.MoveLineStart: MoveLineStart(); break;
                case TextEditOp.MoveLineEnd: MoveLineEnd(); break;
                case TextEditOp.MoveTextStart: selectIndex = cursorIndex = 0; break;
                case TextEditOp.MoveTextEnd: MoveTextEnd(); break;
                case TextEditOp.MoveVisualLineStart: MoveVisualLineStart(); break;
                case TextEditOp.MoveVisualLineEnd: MoveVisualLineEnd(); break;
                case TextEditOp.MoveWordLeft: MoveWordLeft(); break;
                case TextEditOp.MoveWordRight: MoveWordRight(); break;
                case TextEditOp.MoveParagraphForward: MoveParagraphForward(); break;
                case TextEditOp.MoveParagraphBackward: MoveParagraphBackward(); break;
                case TextEditOp.MoveToStartOfNextWord: MoveToStartOfNextWord(); break;
                case TextEditOp.MoveToEndOfPreviousWord: MoveToEndOfPreviousWord(); break;
                case TextEditOp.SelectLeft: SelectLeft(); break;
                case TextEditOp.SelectRight: SelectRight(); break;
                case TextEditOp.SelectUp: SelectUp(); break;
                case TextEditOp.SelectDown: SelectDown(); break;
                case TextEditOp.SelectTextStart: cursorIndex = 0; break;
                case TextEditOp.SelectTextEnd: SelectTextEnd(); break;
                case TextEditOp.ExpandSelectionToVisualLineStart: ExpandSelectionToVisualLineStart(); break;
                case TextEditOp.ExpandSelectionToVisualLineEnd: ExpandSelectionToVisualLineEnd(); break;
                case TextEditOp.SelectVisualLineStart: SelectVisualLineStart(); break;
                case TextEditOp.SelectVisualLineEnd: SelectVisualLineEnd(); break;
                case TextEditOp.SelectWordLeft: SelectWordLeft(); break;
                case TextEditOp.SelectWordRight: SelectWordRight(); break;
                case TextEditOp.SelectToEndOfPreviousWord: SelectToEndOfPreviousWord(); break;
                case TextEditOp.SelectToStartOfNextWord: SelectToStartOfNextWord(); break;
                case TextEditOp.SelectParagraphBackward: SelectParagraphBackward(); break;
                case TextEditOp.SelectParagraphForward: SelectParagraphForward(); break;
                case TextEditOp.Delete: return Delete();
                case TextEditOp.Backspace: return Backspace();
                case TextEditOp.DeleteWordBack: return DeleteWordBack();
                case TextEditOp.DeleteWordForward: return DeleteWordForward();
                case TextEditOp.DeleteLineBack: return DeleteLineBack();
                case TextEditOp.Cut: return Cut();
                case TextEditOp.Copy: Copy(); break;
                case TextEditOp.Paste: return Paste();
                case TextEditOp.SelectAll: SelectAll(); break;
                case TextEditOp.SelectNone: SelectNone(); break;
                default:
                    Debug.Log("Unimplemented: " + operation);
                    break;
            }
            return false;
        }

        static void MapKey(string key, TextEditOp action)
        {
            s_KeyMap[Event.KeyboardEvent(key)] = action;
        }

        // Prefixes: "&" Alt, "^" Control, "%" Command, "#" Shift. Keys shared by both platform
        // parts keep one text.
        static void BuildKeyMap()
        {
            if (s_KeyMap != null)
                return;
            s_KeyMap = new Dictionary<Event, TextEditOp>();

            MapKey("left", TextEditOp.MoveLeft);
            MapKey("right", TextEditOp.MoveRight);
            MapKey("up", TextEditOp.MoveUp);
            MapKey("down", TextEditOp.MoveDown);
            MapKey("#left", TextEditOp.SelectLeft);
            MapKey("#right", TextEditOp.SelectRight);
            MapKey("#up", TextEditOp.SelectUp);
            MapKey("#down", TextEditOp.SelectDown);
            MapKey("delete", TextEditOp.Delete);
            MapKey("backspace", TextEditOp.Backspace);
            MapKey("#backspace", TextEditOp.Backspace);

            int platform = (int)Application.platform;
            if (platform == 0 || platform == 1 || platform == 3 || platform == 4)
            {
                MapKey(kKeyA, TextEditOp.MoveVisualLineStart);
                MapKey(kKeyB, TextEditOp.MoveVisualLineEnd);
                MapKey("&left", TextEditOp.MoveWordLeft);
                MapKey("&right", TextEditOp.MoveWordRight);
                MapKey("&up", TextEditOp.MoveParagraphBackward);
                MapKey("&down", TextEditOp.MoveParagraphForward);
                MapKey(kKeyC, TextEditOp.MoveVisualLineStart);
                MapKey(kKeyD, TextEditOp.MoveVisualLineEnd);
                MapKey(kKeyE, TextEditOp.MoveTextStart);
                MapKey(kKeyF, TextEditOp.MoveTextEnd);
                MapKey(kKeyG, TextEditOp.SelectTextStart);
                MapKey(kKeyH, TextEditOp.SelectTextEnd);
                MapKey(kKeyI, TextEditOp.ExpandSelectionToVisualLineStart);
                MapKey(kKeyJ, TextEditOp.ExpandSelectionToVisualLineEnd);
                MapKey(kKeyK, TextEditOp.SelectParagraphBackward);
                MapKey(kKeyL, TextEditOp.SelectParagraphForward);
                MapKey("#&left", TextEditOp.SelectWordLeft);
                MapKey("#&right", TextEditOp.SelectWordRight);
                MapKey("#&up", TextEditOp.SelectParagraphBackward);
                MapKey("#&down", TextEditOp.SelectParagraphForward);
                MapKey("#%left", TextEditOp.ExpandSelectionToVisualLineStart);
                MapKey("#%right", TextEditOp.ExpandSelectionToVisualLineEnd);
                MapKey("#%up", TextEditOp.SelectTextStart);
                MapKey("#%down", TextEditOp.SelectTextEnd);
                MapKey("%a", TextEditOp.SelectAll);
                MapKey("%x", TextEditOp.Cut);
                MapKey("%c", TextEditOp.Copy);
                MapKey("%v", TextEditOp.Paste);
                MapKey("^d", TextEditOp.Delete);
                MapKey("^h", TextEditOp.Backspace);
                MapKey("^b", TextEditOp.MoveLeft);
                MapKey("^f", TextEditOp.MoveRight);
                MapKey(kKeyM, TextEditOp.MoveLineStart);
                MapKey("^e", TextEditOp.MoveLineEnd);
                MapKey("&delete", TextEditOp.DeleteWordForward);
                MapKey("&backspace", TextEditOp.DeleteWordBack);
                MapKey(kKeyN, TextEditOp.DeleteLineBack);
            }
            else
            {
                MapKey("home", TextEditOp.MoveVisualLineStart);
                MapKey("end", TextEditOp.MoveVisualLineEnd);
                MapKey(kKeyC, TextEditOp.MoveWordLeft);
                MapKey(kKeyD, TextEditOp.MoveWordRight);
                MapKey(kKeyE, TextEditOp.MoveParagraphBackward);
                MapKey(kKeyF, TextEditOp.MoveParagraphForward);
                MapKey(kKeyA, TextEditOp.MoveToEndOfPreviousWord);
                MapKey(kKeyB, TextEditOp.MoveToStartOfNextWord);
                MapKey("^up", TextEditOp.MoveParagraphBackward);
                MapKey("^down", TextEditOp.MoveParagraphForward);
                MapKey(kKeyI, TextEditOp.SelectToEndOfPreviousWord);
                MapKey(kKeyJ, TextEditOp.SelectToStartOfNextWord);
                MapKey(kKeyK, TextEditOp.SelectParagraphBackward);
                MapKey(kKeyL, TextEditOp.SelectParagraphForward);
                MapKey(kKeyG, TextEditOp.SelectVisualLineStart);
                MapKey(kKeyH, TextEditOp.SelectVisualLineEnd);
                MapKey("^delete", TextEditOp.DeleteWordForward);
                MapKey("^backspace", TextEditOp.DeleteWordBack);
                MapKey(kKeyN, TextEditOp.DeleteLineBack);
                MapKey(kKeyM, TextEditOp.SelectAll);
                MapKey("^x", TextEditOp.Cut);
                MapKey("^c", TextEditOp.Copy);
                MapKey("^v", TextEditOp.Paste);
                MapKey("#delete", TextEditOp.Cut);
                MapKey("^insert", TextEditOp.Copy);
                MapKey("#insert", TextEditOp.Paste);
            }
        }

        const string kKeyA = "%left";
        const string kKeyB = "%right";
        const string kKeyC = "^left";
        const string kKeyD = "^right";
        const string kKeyE = "%up";
        const string kKeyF = "%down";
        const string kKeyG = "#home";
        const string kKeyH = "#end";
        const string kKeyI = "#^left";
        const string kKeyJ = "#^right";
        const string kKeyK = "#^up";
        const string kKeyL = "#^down";
        const string kKeyM = "^a";
        const string kKeyN = "%backspace";
}
}
