namespace KestoEngine
{
    // Bold and italic as two bits.
    public enum FontStyle
    {
        Normal = 0,
        Bold = 1,
        Italic = 2,
        BoldAndItalic = 3,
    }

    // Which point of the text's box lies at the reference position, by rows.
    public enum TextAnchor
    {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    }

    // Horizontal alignment of the lines of a text.
    public enum TextAlignment
    {
        Left = 0,
        Center = 1,
        Right = 2,
    }
}
