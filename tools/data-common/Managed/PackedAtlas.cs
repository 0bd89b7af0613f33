using System.Collections.Generic;

// A sprite atlas ContentBuilder.Atlas packed: its texture and each sprite's name and place, in
// pixels from the texture's top left (the UI kit's atlases take them as their sprites' outer
// rectangles).
public sealed class PackedAtlas
{
    public struct Sprite
    {
        public string name;
        public int x, y, width, height;
    }

    public readonly KestoEngine.Texture2D texture;
    public readonly List<Sprite> sprites = new List<Sprite>();

    internal PackedAtlas(KestoEngine.Texture2D texture, string table)
    {
        this.texture = texture;
        foreach (string line in table.Split('\n'))
        {
            string[] f = line.Split(new[] { ' ' }, 6);
            if (f[0] != "sprite" || f.Length != 6)
                continue;
            Sprite s;
            s.x = int.Parse(f[1]);
            s.y = int.Parse(f[2]);
            s.width = int.Parse(f[3]);
            s.height = int.Parse(f[4]);
            s.name = f[5];
            sprites.Add(s);
        }
    }
}
