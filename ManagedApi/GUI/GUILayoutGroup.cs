using System;
using System.Collections.Generic;
using System.Text;

namespace KestoEngine
{
    // A node of the layout tree that stacks its children vertically or horizontally, collapsing
    // neighbouring margins, and sizes and places them in four passes: CalcWidth, SetHorizontal,
    // CalcHeight, SetVertical. In later events it hands the children's rects out in order.
    internal class GUILayoutGroup : GUILayoutEntry
    {
        public List<GUILayoutEntry> entries = new List<GUILayoutEntry>();
        public bool isVertical = true;
        public bool resetCoords = false;
        public float spacing = 0;
        public bool isWindow = false;
        public int windowID = -1;
        public int cursor = 0;
        public int stretchCountX = 100;
        public int stretchCountY = 100;
        public bool widthOptionGiven = false;
        public bool heightOptionGiven = false;
        public float childMinWidth = 100;
        public float childMaxWidth = 100;
        public float childMinHeight = 100;
        public float childMaxHeight = 100;
        readonly RectOffset m_Margin = new RectOffset();

        public GUILayoutGroup()
            : base(0, 0, 0, 0, GUIStyle.none)
        {
        }

        public GUILayoutGroup(GUIStyle style, GUILayoutOption[] options)
            : base(0, 0, 0, 0, style)
        {
            if (options != null)
                ApplyOptions(options);
            RectOffset source = this.style.margin;
            m_Margin.left = source.left;
            m_Margin.right = source.right;
            m_Margin.top = source.top;
            m_Margin.bottom = source.bottom;
        }

        public override RectOffset margin
        {
            get { return m_Margin; }
        }

        public override void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (GUILayoutOption option in options)
            {
                switch (option.type)
                {
                case GUILayoutOption.Type.fixedWidth:
                case GUILayoutOption.Type.minWidth:
                case GUILayoutOption.Type.maxWidth:
                    widthOptionGiven = true;
                    break;
                case GUILayoutOption.Type.fixedHeight:
                case GUILayoutOption.Type.minHeight:
                case GUILayoutOption.Type.maxHeight:
                    heightOptionGiven = true;
                    break;
                case GUILayoutOption.Type.spacing:
                    spacing = (int)option.value;
                    break;
                }
            }
        }

        public override void ApplyStyleSettings(GUIStyle style)
        {
            base.ApplyStyleSettings(style);
            RectOffset source = style.margin;
            m_Margin.left = source.left;
            m_Margin.right = source.right;
            m_Margin.top = source.top;
            m_Margin.bottom = source.bottom;
        }

        public void ResetCursor()
        {
            cursor = 0;
        }

        public void Add(GUILayoutEntry e)
        {
            entries.Add(e);
        }

        public Rect PeekNext()
        {
            if (cursor < entries.Count)
                return entries[cursor].rect;
            throw new ArgumentException(UsedUpMessage());
        }

        public GUILayoutEntry GetNext()
        {
            if (cursor < entries.Count)
                return entries[cursor++];
            throw new ArgumentException(UsedUpMessage());
        }

        // The next child when it is a group, taken; null, with the cursor left alone, otherwise.
        internal GUILayoutGroup GetNextGroup()
        {
            if (cursor < entries.Count)
            {
                GUILayoutGroup group = entries[cursor] as GUILayoutGroup;
                if (group != null)
                    ++cursor;
                return group;
            }
            throw new ArgumentException(UsedUpMessage());
        }

        string UsedUpMessage()
        {
            return "Getting control " + cursor + "'s position in a group with only " + entries.Count + " controls when doing "
                + CurrentEventType() + ": the controls differ from the layout event's.";
        }

        public Rect GetLast()
        {
            if (cursor == 0)
            {
                Debug.LogError("You cannot call GetLast immediately after beginning a group.");
                return kPlaceholderRect;
            }
            if (cursor <= entries.Count)
                return entries[cursor - 1].rect;
            Debug.LogError("Getting control " + cursor + "'s position in a group with only " + entries.Count + " controls when doing "
                + CurrentEventType());
            return kPlaceholderRect;
        }

        public override void CalcWidth()
        {
            if (entries.Count == 0)
            {
                maxWidth = minWidth = style.padding.horizontal;
                return;
            }
            GUIStyle space = GUILayoutUtility.spaceStyle;
            childMinWidth = 0;
            childMaxWidth = 0;
            stretchCountX = 0;
            int leftMargin = 0, rightMargin = 0;
            bool first = true;
            if (isVertical)
            {
                foreach (GUILayoutEntry e in entries)
                {
                    e.CalcWidth();
                    RectOffset m = e.margin;
                    if (e.style != space)
                    {
                        int left = m.left, right = m.right;
                        if (first)
                        {
                            leftMargin = left;
                            rightMargin = right;
                            first = false;
                        }
                        else
                        {
                            leftMargin = Math.Min(left, leftMargin);
                            rightMargin = Math.Min(right, rightMargin);
                        }
                        int horizontal = m.horizontal;
                        childMinWidth = Mathf.Max(e.minWidth + horizontal, childMinWidth);
                        childMaxWidth = Mathf.Max(e.maxWidth + horizontal, childMaxWidth);
                    }
                    stretchCountX += e.stretchWidth;
                }
                childMinWidth -= leftMargin + rightMargin;
                childMaxWidth -= leftMargin + rightMargin;
            }
            else
            {
                int lastMargin = 0;
                foreach (GUILayoutEntry e in entries)
                {
                    e.CalcWidth();
                    RectOffset m = e.margin;
                    if (e.style != space)
                    {
                        int gap;
                        if (first)
                        {
                            gap = 0;
                            first = false;
                        }
                        else
                            gap = Math.Max(lastMargin, m.left);
                        childMinWidth += e.minWidth + spacing + gap;
                        childMaxWidth += e.maxWidth + spacing + gap;
                        lastMargin = m.right;
                    }
                    else
                    {
                        childMinWidth += e.minWidth;
                        childMaxWidth += e.maxWidth;
                    }
                    stretchCountX += e.stretchWidth;
                }
                childMinWidth -= spacing;
                childMaxWidth -= spacing;
                leftMargin = entries[0].margin.left;
                rightMargin = lastMargin;
            }

            float leftPad, rightPad;
            if (style != GUIStyle.none || heightOptionGiven)
            {
                RectOffset padding = style.padding;
                leftPad = Math.Max(padding.left, leftMargin);
                rightPad = Math.Max(padding.right, rightMargin);
            }
            else
            {
                m_Margin.left = leftMargin;
                m_Margin.right = rightMargin;
                leftPad = rightPad = 0;
            }
            minWidth = Mathf.Max(minWidth, childMinWidth + leftPad + rightPad);
            if (maxWidth == 0)
            {
                stretchWidth += stretchCountX + (style.stretchWidth ? 1 : 0);
                maxWidth = childMaxWidth + leftPad + rightPad;
            }
            else
                stretchWidth = 0;
            maxWidth = Mathf.Max(maxWidth, minWidth);
            float fixedWidth = style.fixedWidth;
            if (fixedWidth != 0)
            {
                maxWidth = minWidth = fixedWidth;
                stretchWidth = 0;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            if (resetCoords)
                x = 0;
            RectOffset padding = style.padding;
            if (isVertical)
            {
                if (style != GUIStyle.none)
                {
                    int padLeft = padding.left, padRight = padding.right;
                    foreach (GUILayoutEntry e in entries)
                    {
                        RectOffset m = e.margin;
                        float leftGap = Math.Max(m.left, padLeft);
                        float cx = x + leftGap;
                        float cw = width - Math.Max(m.right, padRight) - leftGap;
                        e.SetHorizontal(cx, e.stretchWidth != 0 ? cw : Clamp(cw, e.minWidth, e.maxWidth));
                    }
                }
                else
                {
                    float bx = x - m_Margin.left;
                    float bw = width + m_Margin.horizontal;
                    foreach (GUILayoutEntry e in entries)
                    {
                        RectOffset m = e.margin;
                        float cx = bx + m.left;
                        float cw = bw - m.horizontal;
                        e.SetHorizontal(cx, e.stretchWidth != 0 ? cw : Clamp(cw, e.minWidth, e.maxWidth));
                    }
                }
                return;
            }

            if (style != GUIStyle.none)
            {
                float padLeft = padding.left, padRight = padding.right;
                if (entries.Count != 0)
                {
                    padLeft = Mathf.Max(padLeft, entries[0].margin.left);
                    padRight = Mathf.Max(padRight, entries[entries.Count - 1].margin.right);
                }
                x += padLeft;
                width -= padRight + padLeft;
            }
            float avail = width - spacing * (entries.Count - 1);
            float t = 0;
            if (childMinWidth != childMaxWidth)
                t = Clamp((avail - childMinWidth) / (childMaxWidth - childMinWidth), 0, 1);
            float extra = 0;
            if (avail > childMaxWidth && stretchCountX > 0)
                extra = (avail - childMaxWidth) / stretchCountX;
            GUIStyle space = GUILayoutUtility.spaceStyle;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntry e in entries)
            {
                float w = Lerp(e.minWidth, e.maxWidth, t) + extra * e.stretchWidth;
                if (e.style != space)
                {
                    RectOffset m = e.margin;
                    int leftMargin = m.left;
                    if (first)
                    {
                        leftMargin = 0;
                        first = false;
                    }
                    x += Math.Max(lastMargin, leftMargin);
                    lastMargin = m.right;
                }
                e.SetHorizontal(Mathf.Round(x), Mathf.Round(w));
                x += w + spacing;
            }
        }

        public override void CalcHeight()
        {
            if (entries.Count == 0)
            {
                maxHeight = minHeight = style.padding.vertical;
                return;
            }
            GUIStyle space = GUILayoutUtility.spaceStyle;
            childMinHeight = 0;
            childMaxHeight = 0;
            stretchCountY = 0;
            int topMargin = 0, bottomMargin = 0;
            bool first = true;
            if (isVertical)
            {
                int lastMargin = 0;
                foreach (GUILayoutEntry e in entries)
                {
                    e.CalcHeight();
                    RectOffset m = e.margin;
                    if (e.style != space)
                    {
                        int gap;
                        if (first)
                        {
                            gap = 0;
                            first = false;
                        }
                        else
                            gap = Math.Max(lastMargin, m.top);
                        childMinHeight += e.minHeight + spacing + gap;
                        childMaxHeight += e.maxHeight + spacing + gap;
                        lastMargin = m.bottom;
                    }
                    else
                    {
                        childMinHeight += e.minHeight;
                        childMaxHeight += e.maxHeight;
                    }
                    stretchCountY += e.stretchHeight;
                }
                childMinHeight -= spacing;
                childMaxHeight -= spacing;
                topMargin = entries[0].margin.top;
                bottomMargin = lastMargin;
            }
            else
            {
                foreach (GUILayoutEntry e in entries)
                {
                    e.CalcHeight();
                    RectOffset m = e.margin;
                    if (e.style != space)
                    {
                        int top = m.top, bottom = m.bottom;
                        if (first)
                        {
                            topMargin = top;
                            bottomMargin = bottom;
                            first = false;
                        }
                        else
                        {
                            topMargin = Math.Min(top, topMargin);
                            bottomMargin = Math.Min(bottom, bottomMargin);
                        }
                        childMinHeight = Mathf.Max(e.minHeight, childMinHeight);
                        childMaxHeight = Mathf.Max(e.maxHeight, childMaxHeight);
                    }
                    stretchCountY += e.stretchHeight;
                }
            }

            float padTop, padBottom;
            if (style != GUIStyle.none || widthOptionGiven)
            {
                RectOffset padding = style.padding;
                padTop = Math.Max(padding.top, topMargin);
                padBottom = Math.Max(padding.bottom, bottomMargin);
            }
            else
            {
                m_Margin.top = topMargin;
                m_Margin.bottom = bottomMargin;
                padTop = padBottom = 0;
            }
            minHeight = Mathf.Max(minHeight, childMinHeight + padTop + padBottom);
            if (maxHeight == 0)
            {
                stretchHeight += stretchCountY + (style.stretchHeight ? 1 : 0);
                maxHeight = childMaxHeight + padTop + padBottom;
            }
            else
                stretchHeight = 0;
            maxHeight = Mathf.Max(maxHeight, minHeight);
            float fixedHeight = style.fixedHeight;
            if (fixedHeight != 0)
            {
                maxHeight = minHeight = fixedHeight;
                stretchHeight = 0;
            }
        }

        public override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            if (entries.Count == 0)
                return;
            RectOffset padding = style.padding;
            if (resetCoords)
                y = 0;
            if (isVertical)
            {
                if (style != GUIStyle.none)
                {
                    float padTop = padding.top, padBottom = padding.bottom;
                    padTop = Mathf.Max(padTop, entries[0].margin.top);
                    padBottom = Mathf.Max(padBottom, entries[entries.Count - 1].margin.bottom);
                    y += padTop;
                    height -= padBottom + padTop;
                }
                float avail = height - spacing * (entries.Count - 1);
                float t = 0;
                if (childMinHeight != childMaxHeight)
                    t = Clamp((avail - childMinHeight) / (childMaxHeight - childMinHeight), 0, 1);
                float extra = 0;
                if (avail > childMaxHeight && stretchCountY > 0)
                    extra = (avail - childMaxHeight) / stretchCountY;
                GUIStyle space = GUILayoutUtility.spaceStyle;
                int lastMargin = 0;
                bool first = true;
                foreach (GUILayoutEntry e in entries)
                {
                    float h = Lerp(e.minHeight, e.maxHeight, t) + extra * e.stretchHeight;
                    if (e.style != space)
                    {
                        RectOffset m = e.margin;
                        int topMargin = m.top;
                        if (first)
                        {
                            topMargin = 0;
                            first = false;
                        }
                        y += Math.Max(lastMargin, topMargin);
                        lastMargin = m.bottom;
                    }
                    e.SetVertical(Mathf.Round(y), Mathf.Round(h));
                    y += h + spacing;
                }
                return;
            }

            if (style != GUIStyle.none)
            {
                int padTop = padding.top, padBottom = padding.bottom;
                foreach (GUILayoutEntry e in entries)
                {
                    RectOffset m = e.margin;
                    float topGap = Math.Max(m.top, padTop);
                    float cy = y + topGap;
                    float ch = height - Math.Max(m.bottom, padBottom) - topGap;
                    e.SetVertical(cy, e.stretchHeight != 0 ? ch : Clamp(ch, e.minHeight, e.maxHeight));
                }
            }
            else
            {
                float by = y - m_Margin.top;
                float bh = height + m_Margin.vertical;
                foreach (GUILayoutEntry e in entries)
                {
                    RectOffset m = e.margin;
                    float cy = by + m.top;
                    float ch = bh - m.vertical;
                    e.SetVertical(cy, e.stretchHeight != 0 ? ch : Clamp(ch, e.minHeight, e.maxHeight));
                }
            }
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            text.Append(base.ToString()).Append(" children height ").Append(childMinHeight).Append('\n');
            int indent = s_DebugIndent;
            s_DebugIndent += 4;
            try
            {
                foreach (GUILayoutEntry e in entries)
                    text.Append(e.ToString()).Append('\n');
            }
            finally
            {
                s_DebugIndent = indent;
            }
            text.Append(' ', indent).Append(']');
            return text.ToString();
        }
    }
}
