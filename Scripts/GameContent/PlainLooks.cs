using KestoEngine;

// The game without its text or its pictures, which the game benchmark builds to weigh what they
// cost a frame: -option notext=1 bakes the labels' font with the space alone (every label keeps
// its font and line height and prints nothing; the words painted into pictures go too);
// -option nopictures=1 paints each creature's picture, icon and sprite as a flat square of its
// kind's colour, and each picture of the pages (backgrounds, logos, the introduction's) flat in
// the colour of its middle (same sprites, same sizes).
public static class PlainLooks
{
    static bool s_NoPictures;

    // Before the pictures are made: whether they are to be flat.
    public static void Read(ContentBuilder content)
    {
        s_NoPictures = NoPictures(content);
    }

    public static bool PicturesOff { get { return s_NoPictures; } }

    // A page's picture made flat when the pictures are off.
    public static void Flatten(PictureCanvas picture)
    {
        if (s_NoPictures)
            picture.Fill(picture.Get(picture.width / 2, picture.height / 2));
    }

    static readonly Color[] KindColours = {
        new Color(0.8f, 0.25f, 0.2f, 1f), new Color(0.25f, 0.7f, 0.3f, 1f), new Color(0.85f, 0.75f, 0.2f, 1f),
    };
    static readonly Color UnknownColour = new Color(0.35f, 0.35f, 0.4f, 1f);

    public static bool NoText(ContentBuilder content)
    {
        return content.Option("notext") == "1";
    }

    public static bool NoPictures(ContentBuilder content)
    {
        return content.Option("nopictures") == "1";
    }

    // The characters the labels' font is baked with.
    public static string FontCharacters(ContentBuilder content, string printable)
    {
        return NoText(content) ? " " : printable;
    }

    // A creature's painter: its picture, or a flat square of its kind's colour (kind < 0: the
    // unknown creature).
    public static System.Func<int, Color[]> Painter(ContentBuilder content, int kind, System.Func<int, Color[]> picture)
    {
        if (!NoPictures(content))
            return picture;
        Color colour = kind < 0 ? UnknownColour : KindColours[kind < KindColours.Length ? kind : 0];
        return size =>
        {
            var pixels = new Color[size * size];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = colour;
            return pixels;
        };
    }
}
