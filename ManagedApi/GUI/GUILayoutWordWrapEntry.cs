namespace KestoEngine
{
    // An entry for content whose height depends on its width: word-wrapped text.
    internal sealed class GUILayoutWordWrapEntry : GUILayoutEntry
    {
        GUIContent content;
        // The heights the options left; 0 when none was given.
        float optionMinHeight;
        float optionMaxHeight;

        public GUILayoutWordWrapEntry(GUIStyle style, GUIContent content, GUILayoutOption[] options)
            : base(0, 0, 0, 0, style)
        {
            this.content = new GUIContent(content);
            ApplyEntryOptions(options);
            optionMinHeight = minHeight;
            optionMaxHeight = maxHeight;
        }

        void ApplyEntryOptions(GUILayoutOption[] options)
        {
            base.ApplyOptions(options);
        }

        public override void CalcWidth()
        {
            if (minWidth != 0 && maxWidth != 0)
                return;
            float min, max;
            style.CalcMinMaxWidth(content, out min, out max);
            if (minWidth == 0)
                minWidth = min;
            if (maxWidth == 0)
                maxWidth = max;
        }

        public override void CalcHeight()
        {
            if (optionMinHeight != 0 && optionMaxHeight != 0)
                return;
            float h = style.CalcHeight(content, rect.width);
            minHeight = optionMinHeight != 0 ? optionMinHeight : h;
            maxHeight = optionMaxHeight != 0 ? optionMaxHeight : h;
        }
    }
}
