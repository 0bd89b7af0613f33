namespace KestoEngine
{
    // One trailing argument of a layout-aware control: fixes, bounds or frees a width or height.
    // Made by the factories of GUILayout; immutable once made.
    public sealed class GUILayoutOption
    {
        internal enum Type
        {
            fixedWidth = 0,
            fixedHeight = 1,
            minWidth = 2,
            maxWidth = 3,
            minHeight = 4,
            maxHeight = 5,
            stretchWidth = 6,
            stretchHeight = 7,
            // Unused by entries and groups.
            alignStart = 8,
            alignMiddle = 9,
            alignEnd = 10,
            alignJustify = 11,
            equalSize = 12,
            // Groups only: the gap between children.
            spacing = 13,
        }

        internal Type type;
        // A boxed float for the sizes, a boxed int for the stretch and spacing kinds.
        internal object value;

        internal GUILayoutOption(Type type, object value)
        {
            this.type = type;
            this.value = value;
        }
    }
}
