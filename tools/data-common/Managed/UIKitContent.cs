using KestoEngine;

// The UI kit's font and atlas of what the builder baked and packed (ContentBuilder.UIKitFont and
// UIKitAtlas). Builder-side: the kit never sees BakedFont or PackedAtlas. The UI sample's scripts
// compile it too, to make its font of the glyph table the sample writer baked.
public static class UIKitContent
{
    // A UI kit font on a new game object of the name: its material (of the same name, of the
    // shader) holds the glyph texture; the glyph table takes the line height as charSize, the
    // baseline as baseOffset, the texture's size, each glyph's place, offsets and advance, and the
    // kerning of each pair.
    public static UITextFont MakeFont(string name, BakedFont baked, Shader shader)
    {
        if (baked == null || baked.texture == null)
            throw new System.ArgumentNullException("font", "UIKitFont: " + name + " needs a baked font with its texture");
        var material = new Material(shader);
        material.name = name;
        material.mainTexture = baked.texture;
        UITextFont font = new GameObject(name).AddComponent<UITextFont>();
        BMGlyphTable table = font.glyphData;
        table.charSize = baked.lineHeight;
        table.baseOffset = baked.baseline;
        table.texWidth = baked.texture.width;
        table.texHeight = baked.texture.height;
        foreach (BakedFont.Glyph g in baked.glyphs)
        {
            BMGlyph glyph = table.GetGlyph(g.code, true);
            glyph.x = g.x;
            glyph.y = g.y;
            glyph.width = g.width;
            glyph.height = g.height;
            glyph.offsetX = g.offsetX;
            glyph.offsetY = g.offsetY;
            glyph.advance = g.advance;
        }
        foreach (BakedFont.Kerning k in baked.kerning)
            table.GetGlyph(k.second, true).SetKerning(k.first, k.amount);
        font.material = material;
        return font;
    }

    // A UI kit atlas on a new game object of the name: its material (of the same name, of the
    // shader) holds the atlas texture; each packed image is a sprite of its name whose outer and
    // inner rectangles are its place in pixels.
    public static UISpriteAtlas MakeAtlas(string name, PackedAtlas packed, Shader shader)
    {
        if (packed == null || packed.texture == null)
            throw new System.ArgumentNullException("atlas", "UIKitAtlas: " + name + " needs a packed atlas with its texture");
        var material = new Material(shader);
        material.name = name;
        material.mainTexture = packed.texture;
        UISpriteAtlas atlas = new GameObject(name).AddComponent<UISpriteAtlas>();
        atlas.material = material;
        foreach (PackedAtlas.Sprite s in packed.sprites)
        {
            var sprite = new UISpriteAtlas.Sprite();
            sprite.name = s.name;
            sprite.outerRect = new Rect(s.x, s.y, s.width, s.height);
            sprite.innerRect = sprite.outerRect;
            atlas.spriteList.Add(sprite);
        }
        return atlas;
    }
}
