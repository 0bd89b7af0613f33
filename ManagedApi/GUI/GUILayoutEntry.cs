using System.Text;

namespace KestoEngine
{
    // One control's place in the layout tree: its size range, stretch weights and the rect the
    // layout passes hand out.
    internal class GUILayoutEntry
    {
        public float minWidth;
        public float maxWidth;
        public float minHeight;
        public float maxHeight;
        public Rect rect = new Rect(0, 0, 0, 0);
        public int stretchWidth;
        public int stretchHeight;
        GUIStyle m_Style = GUIStyle.none;

        internal static Rect kPlaceholderRect = new Rect(0, 0, 1, 1);
        protected static int s_DebugIndent = 0;

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            if (style == null)
                style = GUIStyle.none;
            this.style = style;
        }

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style, GUILayoutOption[] options)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style;
            ApplyOptions(options);
        }

        public GUIStyle style
        {
            get { return m_Style; }
            set
            {
                m_Style = value;
                ApplyStyleSettings(value);
            }
        }

        public virtual RectOffset margin
        {
            get { return style.margin; }
        }

        public virtual void CalcWidth()
        {
        }

        public virtual void CalcHeight()
        {
        }

        public virtual void SetHorizontal(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        public virtual void SetVertical(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        public virtual void ApplyStyleSettings(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
            m_Style = style;
        }

        // In array order, a later option overriding an earlier one of its kind.
        public virtual void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            foreach (GUILayoutOption option in options)
            {
                switch (option.type)
                {
                case GUILayoutOption.Type.fixedWidth:
                    minWidth = maxWidth = (float)option.value;
                    stretchWidth = 0;
                    break;
                case GUILayoutOption.Type.fixedHeight:
                    minHeight = maxHeight = (float)option.value;
                    stretchHeight = 0;
                    break;
                case GUILayoutOption.Type.minWidth:
                    minWidth = (float)option.value;
                    if (maxWidth < minWidth)
                        maxWidth = minWidth;
                    break;
                case GUILayoutOption.Type.maxWidth:
                    maxWidth = (float)option.value;
                    if (minWidth > maxWidth)
                        minWidth = maxWidth;
                    stretchWidth = 0;
                    break;
                case GUILayoutOption.Type.minHeight:
                    minHeight = (float)option.value;
                    if (maxHeight < minHeight)
                        maxHeight = minHeight;
                    break;
                case GUILayoutOption.Type.maxHeight:
                    maxHeight = (float)option.value;
                    if (minHeight > maxHeight)
                        minHeight = maxHeight;
                    stretchHeight = 0;
                    break;
                case GUILayoutOption.Type.stretchWidth:
                    stretchWidth = (int)option.value;
                    break;
                case GUILayoutOption.Type.stretchHeight:
                    stretchHeight = (int)option.value;
                    break;
                }
            }
            if (maxWidth != 0 && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0 && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        // clamp as the layout uses it: the test against the low end first.
        internal static float Clamp(float value, float low, float high)
        {
            if (value < low)
                return low;
            if (value > high)
                return high;
            return value;
        }

        internal static float Lerp(float a, float b, float t)
        {
            if (t < 0)
                t = 0;
            else if (t > 1)
                t = 1;
            return a + (b - a) * t;
        }

        internal static string CurrentEventType()
        {
            Event current = Event.current;
            return current != null ? current.rawType.ToString() : "(no event)";
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            text.Append(' ', s_DebugIndent);
            text.Append(style != null ? style.name : "NULL STYLE");
            text.Append(' ').Append(GetType().Name);
            text.Append(" (x ").Append(rect.x).Append('-').Append(rect.x + rect.width);
            text.Append(", y ").Append(rect.y).Append('-').Append(rect.y + rect.height).Append(')');
            text.Append(" width ").Append(minWidth).Append('-').Append(maxWidth).Append(stretchWidth != 0 ? "+" : "");
            text.Append(" height ").Append(minHeight).Append('-').Append(maxHeight).Append(stretchHeight != 0 ? "+" : "");
            return text.ToString();
        }
    }
}
