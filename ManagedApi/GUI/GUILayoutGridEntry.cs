namespace KestoEngine
{
    // An entry sized for a grid of equal buttons, its whole size range computed when it is made.
    internal sealed class GUILayoutGridEntry : GUILayoutEntry
    {
        int count;
        int columns;
        // The size range of one button; -1 while not yet known.
        float minCellWidth;
        float maxCellWidth;
        float minCellHeight;
        float maxCellHeight;

        public GUILayoutGridEntry(GUIContent[] contents, int columns, GUIStyle buttonStyle, GUILayoutOption[] options)
            : base(0, 0, 0, 0, GUIStyle.none)
        {
            minCellWidth = maxCellWidth = minCellHeight = maxCellHeight = -1;
            count = contents.Length;
            this.columns = columns;
            ApplyStyleSettings(buttonStyle);
            ApplyOptions(options);
            if (columns == 0 || count == 0)
                return;

            RectOffset margin = buttonStyle.margin;
            int rows = GetRows();
            float hSpacing = System.Math.Max(margin.left, margin.right) * (columns - 1);
            float vSpacing = System.Math.Max(margin.top, margin.bottom) * (rows - 1);
            float fixedWidth = buttonStyle.fixedWidth, fixedHeight = buttonStyle.fixedHeight;
            if (fixedWidth != 0)
                minCellWidth = maxCellWidth = fixedWidth;
            if (fixedHeight != 0)
                minCellHeight = maxCellHeight = fixedHeight;
            if (minCellWidth == -1)
            {
                if (minWidth != 0)
                    minCellWidth = (minWidth - hSpacing) / columns;
                if (maxWidth != 0)
                    maxCellWidth = (maxWidth - hSpacing) / columns;
            }
            if (minCellHeight == -1)
            {
                if (minHeight != 0)
                    minCellHeight = (minHeight - vSpacing) / rows;
                if (maxHeight != 0)
                    maxCellHeight = (maxHeight - vSpacing) / rows;
            }
            if (minCellWidth == -1 || maxCellWidth == -1 || minCellHeight == -1 || maxCellHeight == -1)
            {
                float w = 0, h = 0;
                foreach (GUIContent content in contents)
                {
                    Vector2 size = buttonStyle.CalcSize(content);
                    w = Mathf.Max(w, size.x);
                    h = Mathf.Max(h, size.y);
                }
                if (minCellWidth == -1)
                    minCellWidth = maxCellWidth != -1 ? Mathf.Min(w, maxCellWidth) : w;
                if (maxCellWidth == -1)
                    maxCellWidth = minCellWidth != -1 ? Mathf.Max(w, minCellWidth) : w;
                if (minCellHeight == -1)
                    minCellHeight = maxCellHeight != -1 ? Mathf.Min(h, maxCellHeight) : h;
                if (maxCellHeight == -1)
                    maxCellHeight = minCellHeight != -1 ? Mathf.Max(h, minCellHeight) : h;
            }
            minWidth = minCellWidth * columns + hSpacing;
            maxWidth = maxCellWidth * columns + hSpacing;
            minHeight = minCellHeight * rows + vSpacing;
            maxHeight = maxCellHeight * rows + vSpacing;
        }

        public int GetRows()
        {
            int rows = count / columns;
            if (count % columns != 0)
                ++rows;
            return rows;
        }

        // A selection grid's rect: an entry added in the layout event, the placeholder in the
        // used event, the laid-out rect otherwise.
        public static Rect GetRect(GUIContent[] contents, int columns, GUIStyle style, GUILayoutOption[] options)
        {
            switch (Event.current.type)
            {
            case EventType.Layout:
                GUILayoutUtility.current.topLevel.Add(new GUILayoutGridEntry(contents, columns, style, options));
                return new Rect(0, 0, 0, 0);
            case EventType.Used:
                return kPlaceholderRect;
            default:
                return GUILayoutUtility.current.topLevel.GetNext().rect;
            }
        }
    }
}
