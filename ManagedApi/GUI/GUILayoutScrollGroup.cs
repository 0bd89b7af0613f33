#pragma warning disable 649 // the layout scroll view sets them
namespace KestoEngine
{
    // The group behind a layout scroll view: its content may be larger than the view, and room
    // is reserved for the scrollbars the content needs.
    internal sealed class GUILayoutScrollGroup : GUILayoutGroup
    {
        public bool allowHorizontalScroll = true;
        public bool allowVerticalScroll = true;
        public bool needsHorizontalScrollbar;
        public bool needsVerticalScrollbar;
        public GUIStyle horizontalScrollbar;
        public GUIStyle verticalScrollbar;
        public float contentMinWidth;
        public float contentMaxWidth;
        public float contentMinHeight;
        public float contentMaxHeight;
        public float clientWidth;
        public float clientHeight;

        public GUILayoutScrollGroup()
        {
        }

        public override void CalcWidth()
        {
            float givenMinWidth = minWidth, givenMaxWidth = maxWidth;
            if (allowHorizontalScroll)
            {
                minWidth = 0;
                maxWidth = 0;
            }
            base.CalcWidth();
            contentMinWidth = minWidth;
            contentMaxWidth = maxWidth;
            if (allowHorizontalScroll)
            {
                if (minWidth > 32)
                    minWidth = 32;
                if (givenMinWidth != 0)
                    minWidth = givenMinWidth;
                if (givenMaxWidth != 0)
                {
                    maxWidth = givenMaxWidth;
                    stretchWidth = 0;
                }
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            float cw = needsVerticalScrollbar ? width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left : width;
            if (allowHorizontalScroll && cw < contentMinWidth)
            {
                needsHorizontalScrollbar = true;
                minWidth = contentMinWidth;
                maxWidth = contentMaxWidth;
                base.SetHorizontal(x, contentMinWidth);
                rect.width = width;
                clientWidth = contentMinWidth;
            }
            else
            {
                needsHorizontalScrollbar = false;
                if (allowHorizontalScroll)
                {
                    minWidth = contentMinWidth;
                    maxWidth = contentMaxWidth;
                }
                base.SetHorizontal(x, cw);
                rect.width = width;
                clientWidth = cw;
            }
        }

        public override void CalcHeight()
        {
            float givenMinHeight = minHeight, givenMaxHeight = maxHeight;
            if (allowVerticalScroll)
            {
                minHeight = 0;
                maxHeight = 0;
            }
            base.CalcHeight();
            contentMinHeight = minHeight;
            contentMaxHeight = maxHeight;
            if (needsHorizontalScrollbar)
            {
                float scroller = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                minHeight += scroller;
                maxHeight += scroller;
            }
            if (allowVerticalScroll)
            {
                if (minHeight > 32)
                    minHeight = 32;
                if (givenMinHeight != 0)
                    minHeight = givenMinHeight;
                if (givenMaxHeight != 0)
                {
                    maxHeight = givenMaxHeight;
                    stretchHeight = 0;
                }
            }
        }

        public override void SetVertical(float y, float height)
        {
            float ch = height;
            if (needsHorizontalScrollbar)
                ch -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            if (allowVerticalScroll && ch < contentMinHeight)
            {
                // The content is taller than the view: with a vertical scrollbar the content's
                // widths, and so its heights, are redone in the narrower room.
                if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
                {
                    clientWidth = rect.width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left;
                    if (clientWidth < contentMinWidth)
                        clientWidth = contentMinWidth;
                    float outsideWidth = rect.width;
                    SetHorizontal(rect.x, clientWidth);
                    CalcHeight();
                    rect.width = outsideWidth;
                }
                float givenMinHeight = minHeight, givenMaxHeight = maxHeight;
                minHeight = contentMinHeight;
                maxHeight = contentMaxHeight;
                base.SetVertical(y, contentMinHeight);
                minHeight = givenMinHeight;
                maxHeight = givenMaxHeight;
                rect.height = height;
                clientHeight = contentMinHeight;
            }
            else
            {
                if (allowVerticalScroll)
                {
                    minHeight = contentMinHeight;
                    maxHeight = contentMaxHeight;
                }
                base.SetVertical(y, ch);
                rect.height = height;
                clientHeight = ch;
            }
        }
    }
}
