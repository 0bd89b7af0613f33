using System;

namespace KestoEngine
{
    // Toolbars and selection grids: rows of buttons of which one is selected.
    public partial class GUI
    {
        // A toolbar's first, middle and last buttons use the skin's styles named by its style's
        // name plus these.
        internal const string kFirstSuffix = "left";
        internal const string kMiddleSuffix = "mid";
        internal const string kLastSuffix = "right";

        public static int Toolbar(Rect position, int selected, string[] texts)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), skin.button);
        }

        public static int Toolbar(Rect position, int selected, Texture[] images)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), skin.button);
        }

        public static int Toolbar(Rect position, int selected, GUIContent[] content)
        {
            return Toolbar(position, selected, content, skin.button);
        }

        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), style);
        }

        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), style);
        }

        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle first, middle, last;
            FindStyles(ref style, out first, out middle, out last, kFirstSuffix, kMiddleSuffix, kLastSuffix);
            return DoButtonGrid(position, selected, contents, contents.Length, style, first, middle, last);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null);
        }

        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null);
        }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int xCount)
        {
            return SelectionGrid(position, selected, content, xCount, null);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style);
        }

        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style);
        }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
        {
            if (style == null)
                style = skin.button;
            return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
        }

        // The skin's styles for a toolbar's first, middle and last buttons, each falling back on
        // the middle one, which falls back on the style itself.
        internal static void FindStyles(ref GUIStyle style, out GUIStyle firstStyle, out GUIStyle midStyle, out GUIStyle lastStyle,
            string first, string mid, string last)
        {
            GUISkin current = skin;
            if (style == null)
                style = current.button;
            string name = style.name;
            midStyle = current.FindStyle(name + mid);
            if (midStyle == null)
                midStyle = style;
            firstStyle = current.FindStyle(name + first);
            if (firstStyle == null)
                firstStyle = midStyle;
            lastStyle = current.FindStyle(name + last);
            if (lastStyle == null)
                lastStyle = midStyle;
        }

        internal static int CalcTotalHorizSpacing(int xCount, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Math.Max(firstStyle.margin.right, lastStyle.margin.left);
            int between = Math.Max(midStyle.margin.left, midStyle.margin.right);
            return Math.Max(firstStyle.margin.right, midStyle.margin.left) + Math.Max(midStyle.margin.right, lastStyle.margin.left)
                + between * (xCount - 3);
        }

        static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style, GUIStyle firstStyle,
            GUIStyle midStyle, GUIStyle lastStyle)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            int id = GUIUtility.GetControlID(s_ButtonGridHash, FocusType.Standard, position);
            int rows = count / xCount;
            if (count % xCount != 0)
                ++rows;
            float spacingX = CalcTotalHorizSpacing(xCount, style, firstStyle, midStyle, lastStyle);
            float spacingY = Math.Max(style.margin.top, style.margin.bottom) * (rows - 1);
            float elemWidth = (position.width - spacingX) / xCount;
            float elemHeight = (position.height - spacingY) / rows;
            if (style.fixedWidth != 0)
                elemWidth = style.fixedWidth;
            if (style.fixedHeight != 0)
                elemHeight = style.fixedHeight;

            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
            case EventType.MouseDown:
                if (position.Contains(e.mousePosition))
                {
                    Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle, false);
                    if (GetButtonGridMouseSelection(rects, e.mousePosition, true) != -1)
                    {
                        GUIUtility.hotControl = id;
                        e.Use();
                    }
                }
                return selected;
            case EventType.MouseDrag:
                if (GUIUtility.hotControl == id)
                    e.Use();
                return selected;
            case EventType.MouseUp:
                if (GUIUtility.hotControl == id)
                {
                    GUIUtility.hotControl = 0;
                    e.Use();
                    changed = true;
                    Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle, false);
                    return GetButtonGridMouseSelection(rects, e.mousePosition, true);
                }
                return selected;
            case EventType.Repaint:
            {
                GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
                Rect local = new Rect(0, 0, position.width, position.height);
                Vector2 mouse = e.mousePosition;
                bool hot = GUIUtility.hotControl == id;
                Rect[] rects = CalcMouseRects(local, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle, false);
                int hover = GetButtonGridMouseSelection(rects, mouse, hot);
                if (local.Contains(mouse))
                    GUIUtility.mouseUsed = true;
                bool isEnabled = enabled;
                bool hoverAllowed = hot || GUIUtility.hotControl == 0;
                GUIStyle selectedStyle = null;
                for (int i = 0; i < count; ++i)
                {
                    GUIStyle drawn = i == 0 ? firstStyle : midStyle;
                    if (i == count - 1)
                        drawn = lastStyle;
                    if (count == 1)
                        drawn = style;
                    if (i != selected)
                        drawn.Draw(rects[i], contents[i], i == hover && (isEnabled || hot) && hoverAllowed, hot && isEnabled, false, false);
                    else
                        selectedStyle = drawn;
                }
                // The selected button last, over its neighbours.
                if (selected >= 0 && selected < count)
                    selectedStyle.Draw(rects[selected], contents[selected], selected == hover && (isEnabled || hot) && hoverAllowed, hot, true, false);
                GUIClip.Pop();
                return selected;
            }
            default:
                return selected;
            }
        }

        // One rect per button, laid out from the position's corner with collapsed margins.
        internal static Rect[] CalcMouseRects(Rect position, int count, int xCount, float elemWidth, float elemHeight, GUIStyle style,
            GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle, bool addBorders)
        {
            int column = 0;
            float x = position.xMin, y = position.yMin;
            GUIStyle current = style;
            Rect[] rects = new Rect[count];
            if (count > 1)
                current = firstStyle;
            for (int i = 0; i < count; ++i)
            {
                Rect r = new Rect(x, y, elemWidth, elemHeight);
                if (addBorders)
                    r = current.margin.Add(r);
                r.width = (float)(Math.Round(r.x + r.width) - Math.Round(r.x));
                r.x = (float)Math.Round(r.x);
                rects[i] = r;
                GUIStyle next = i == count - 2 ? lastStyle : midStyle;
                x += elemWidth + Math.Max(current.margin.right, next.margin.left);
                ++column;
                if (column >= xCount)
                {
                    column = 0;
                    y += elemHeight + Math.Max(style.margin.top, style.margin.bottom);
                    x = position.xMin;
                }
                current = next;
            }
            return rects;
        }

        // The button under the pointer; else, when asked, the nearest one within a squared
        // distance of 10,000,000; else -1.
        internal static int GetButtonGridMouseSelection(Rect[] buttonRects, Vector2 mousePos, bool findNearest)
        {
            for (int i = 0; i < buttonRects.Length; ++i)
                if (buttonRects[i].Contains(mousePos))
                    return i;
            if (!findNearest)
                return -1;
            float best = 10000000;
            int nearest = -1;
            for (int i = 0; i < buttonRects.Length; ++i)
            {
                Rect r = buttonRects[i];
                Vector2 closest = new Vector2(Mathf.Clamp(mousePos.x, r.xMin, r.xMax), Mathf.Clamp(mousePos.y, r.yMin, r.yMax));
                float distance = (mousePos - closest).sqrMagnitude;
                if (distance < best)
                {
                    nearest = i;
                    best = distance;
                }
            }
            return nearest;
        }
    }
}
