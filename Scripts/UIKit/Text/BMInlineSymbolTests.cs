using KestoEngine;

namespace KestoEngineTests
{
    public class BMInlineSymbolTests
    {
        const string kAtlasShader = "Shader \"Test/Symbol Atlas\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }"
            + " SubShader { Pass { SetTexture[_MainTex] { combine texture } } } }";

        // An atlas on a 64 x 32 texture (none when textured is false), in the given mode.
        static UISpriteAtlas MakeAtlas(UIKitTestScene scene, bool textured, UISpriteAtlas.CoordinateMode mode)
        {
            UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
            var material = new Material(kAtlasShader);
            if (textured)
                material.mainTexture = new Texture2D(64, 32);
            atlas.material = material;
            atlas.coordinateMode = mode;
            Check.Equal(textured, atlas.texture != null, "the atlas's texture");
            return atlas;
        }

        // The sprite at pixels (8, 4), 16 x 8, with paddings left 0.25, right 0.125, top 0.5.
        static UISpriteAtlas.Sprite AddSmile(UISpriteAtlas atlas, Rect outer)
        {
            var sprite = new UISpriteAtlas.Sprite();
            sprite.name = "smile";
            sprite.outerRect = outer;
            sprite.innerRect = outer;
            sprite.padLeft = 0.25f;
            sprite.padRight = 0.125f;
            sprite.padTop = 0.5f;
            sprite.padBottom = 0.75f;
            atlas.spriteList.Add(sprite);
            return sprite;
        }

        static BMInlineSymbol Smile()
        {
            var symbol = new BMInlineSymbol();
            symbol.sequence = ":)";
            symbol.spriteName = "smile";
            return symbol;
        }

        static string Metrics(BMInlineSymbol s)
        {
            return s.offsetX + "," + s.offsetY + "," + s.width + "," + s.height + "," + s.advance;
        }

        public static void TestWithoutAnAtlasOrASpriteNameNothingValidates()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene, true, UISpriteAtlas.CoordinateMode.PixelUnits);
                AddSmile(atlas, new Rect(8f, 4f, 16f, 8f));
                Check.False(Smile().Validate(null), "no atlas");
                BMInlineSymbol unnamed = Smile();
                unnamed.spriteName = "";
                Check.False(unnamed.Validate(atlas));
                Check.False(unnamed.Validate(atlas), "every time");
                Check.False(unnamed.isValid);
                unnamed.spriteName = null;
                Check.False(unnamed.Validate(atlas), "a null name");
            }
        }

        public static void TestAMissingSpriteOrTextureIsLookedUpAgainNextTime()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene, true, UISpriteAtlas.CoordinateMode.PixelUnits);
                BMInlineSymbol symbol = Smile();
                Check.False(symbol.Validate(atlas), "the atlas has no such sprite");
                Check.False(symbol.Validate(atlas), "still none");
                Check.False(symbol.isValid, "stays invalid");
                AddSmile(atlas, new Rect(8f, 4f, 16f, 8f));
                Check.True(symbol.Validate(atlas), "found once the atlas has it");
                Check.True(symbol.isValid);
                Check.True(symbol.sprite == atlas.FindSprite("smile"));

                UISpriteAtlas bare = MakeAtlas(scene, false, UISpriteAtlas.CoordinateMode.PixelUnits);
                AddSmile(bare, new Rect(8f, 4f, 16f, 8f));
                BMInlineSymbol untextured = Smile();
                Check.False(untextured.Validate(bare), "an atlas without texture");
                Check.True(untextured.sprite == null, "the sprite is let go");
                Check.False(untextured.isValid);
                bare.material.mainTexture = new Texture2D(64, 32);
                Check.True(untextured.Validate(bare), "validates once the texture is there");
            }
        }

        public static void TestMetricsComeFromTheOuterRectangleInEitherMode()
        {
            using (var scene = new UIKitTestScene())
            {
                // Pixel mode: the rectangle is turned into texture coordinates.
                UISpriteAtlas pixels = MakeAtlas(scene, true, UISpriteAtlas.CoordinateMode.PixelUnits);
                AddSmile(pixels, new Rect(8f, 4f, 16f, 8f));
                BMInlineSymbol a = Smile();
                Check.True(a.Validate(pixels));
                // offsetY is the top padding times the width (16), not the height.
                Check.Equal("4,8,16,8,22", Metrics(a), "offsetX, offsetY, width, height, advance");
                Check.Equal(new Rect(0.125f, 0.625f, 0.25f, 0.25f), a.uvRect);

                // Texture-coordinate mode: the same sprite given in texture coordinates.
                UISpriteAtlas uv = MakeAtlas(scene, true, UISpriteAtlas.CoordinateMode.UvUnits);
                AddSmile(uv, new Rect(0.125f, 0.625f, 0.25f, 0.25f));
                BMInlineSymbol b = Smile();
                Check.True(b.Validate(uv));
                Check.Equal("4,8,16,8,22", Metrics(b));
                Check.Equal(new Rect(0.125f, 0.625f, 0.25f, 0.25f), b.uvRect, "already texture coordinates");

                // Rounded to the nearest pixel: 0.13 x 64 = 8.32 and 0.385 x 64 = 24.64.
                UISpriteAtlas rough = MakeAtlas(scene, true, UISpriteAtlas.CoordinateMode.UvUnits);
                AddSmile(rough, new Rect(0.13f, 0.625f, 0.255f, 0.25f));
                BMInlineSymbol c = Smile();
                Check.True(c.Validate(rough));
                Check.Equal("4,8,17,8,23", Metrics(c), "the outer rectangle snapped to 8..25");
            }
        }

        public static void TestTheMetricsStayUntilInvalidate()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene, true, UISpriteAtlas.CoordinateMode.PixelUnits);
                UISpriteAtlas.Sprite sprite = AddSmile(atlas, new Rect(8f, 4f, 16f, 8f));
                BMInlineSymbol symbol = Smile();
                Check.Equal(2, symbol.length);
                symbol.sequence = ":-)";
                Check.Equal(2, symbol.length, "the length is taken once");
                Check.True(symbol.Validate(atlas));
                sprite.outerRect = new Rect(0f, 0f, 32f, 16f);
                Check.True(symbol.Validate(atlas));
                Check.Equal("4,8,16,8,22", Metrics(symbol), "cached");
                atlas.spriteList.Clear();
                Check.True(symbol.Validate(atlas), "the cached sprite answers");
                symbol.Invalidate();
                Check.False(symbol.Validate(atlas), "looked up again: gone");
                atlas.spriteList.Add(sprite);
                Check.True(symbol.Validate(atlas));
                Check.Equal("8,16,32,16,44", Metrics(symbol), "recomputed");
                Check.Equal(0, new BMInlineSymbol().length, "no sequence");
            }
        }
    }
}
