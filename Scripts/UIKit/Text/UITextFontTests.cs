using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class UIKitFonts
    {
        // A dynamic font over DejaVu Sans, rendered by the engine on request.
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        public static extern Font MakeDynamic(int size);
    }

    public class UITextFontTests
    {
        // A bitmap font of pixel height 10 over a 100 x 100 texture: every letter and the space
        // advance 10, letters are 8 x 9 at offset (1, 1), placed at x = 10 * (c - 'a').
        internal static UITextFont MakeFont(UIKitTestScene scene, string name)
        {
            UITextFont font = scene.Make(name).AddComponent<UITextFont>();
            BMGlyphTable data = font.glyphData;
            data.charSize = 10;
            data.texWidth = 100;
            data.texHeight = 100;
            for (char c = 'a'; c <= 'z'; ++c)
            {
                BMGlyph g = data.GetGlyph(c, true);
                g.x = 10 * ((c - 'a') % 10);
                g.y = 10 * ((c - 'a') / 10);
                g.width = 8;
                g.height = 9;
                g.offsetX = 1;
                g.offsetY = 1;
                g.advance = 10;
            }
            BMGlyph space = data.GetGlyph(' ', true);
            space.advance = 10;
            font.material = UIKitTestScene.MakeTexturedMaterial(name, 100, 100);
            return font;
        }

        static string Show(string s)
        {
            return s == null ? "null" : s.Replace("\n", "|");
        }

        public static void TestWrappingTable()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = MakeFont(scene, "Font");
                // text, width in label units (x 10 = pixels), line limit, markup, expected
                var cases = new object[][] {
                    new object[] { "ab cd", 2.5f, 0, false, "ab|cd" },
                    new object[] { "abcdef", 2.5f, 0, false, "ab|cd|ef" },
                    new object[] { "abcdef", 2.5f, 1, false, "ab" },
                    new object[] { "ab\ncd\nef", 10f, 2, false, "ab|cd" },
                    new object[] { "ab   cd", 2.5f, 0, false, "ab|cd" },
                    new object[] { "[FF0000]ab[-] cd", 2.5f, 0, true, "[FF0000]ab[-]|cd" },
                    new object[] { "[zzzzzz]", 2.5f, 0, true, "[zz|zz|zz]" },
                    new object[] { "abcdef", 0.04f, 0, false, "abcdef" },
                    new object[] { "ab?cd", 2.5f, 0, false, "ab?|cd" },
                    new object[] { "", 2.5f, 0, false, "" },
                };
                foreach (object[] c in cases)
                {
                    string got = font.WrapToWidth((string)c[0], (float)c[1], (int)c[2], (bool)c[3], UITextFont.SymbolTint.Off);
                    Check.Equal((string)c[4], Show(got), "wrap of " + Show((string)c[0]) + " to " + c[1]);
                }
                Check.Equal("ab|cd", Show(font.WrapToWidth("ab cd", 2.5f, 0)), "the short form");
            }
        }

        public static void TestTailTable()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = MakeFont(scene, "Font");
                var cases = new object[][] {
                    new object[] { "abcdef", 3f, "def" },
                    new object[] { "abcdef", 2.5f, "ef" },
                    new object[] { "abc", 10f, "abc" },
                    new object[] { "", 3f, "" },
                    new object[] { "abcdef", 0.01f, "abcdef" },
                    new object[] { "ab?c", 2f, "b?c" },
                };
                foreach (object[] c in cases)
                    Check.Equal((string)c[2], font.TailThatFits((string)c[0], (float)c[1], false, UITextFont.SymbolTint.Off), "tail of " + c[0] + " in " + c[1]);
            }
        }

        public static void TestMeasuringCountsLinesKerningAndStripsMarkup()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = MakeFont(scene, "Font");
                Check.Equal(new Vector2(3f, 1f), font.MeasureText("abc", false, UITextFont.SymbolTint.Off));
                Check.Equal(new Vector2(3f, 2f), font.MeasureText("abc\nd", false, UITextFont.SymbolTint.Off));
                Check.Equal(new Vector2(2f, 1f), font.MeasureText("[FF0000]a[-]b", true, UITextFont.SymbolTint.Off), "codes take no width");
                Check.Equal(new Vector2(0f, 0f), font.MeasureText(null, false, UITextFont.SymbolTint.Off));
                Check.Equal(new Vector2(0f, 0f), font.MeasureText("", false, UITextFont.SymbolTint.Off));
                font.glyphData.GetGlyph('b').SetKerning('a', -5);
                Check.Equal(new Vector2(1.5f, 1f), font.MeasureText("ab", false, UITextFont.SymbolTint.Off), "kerning");
                font.lineSpacing = 5;
                Check.Equal(new Vector2(1.5f, 3f), font.MeasureText("ab\nab", false, UITextFont.SymbolTint.Off), "line spacing");
            }
        }

        static void Emit(UITextFont font, string text, Color32 colour, UITextFont.LineAlign align, int lineWidth,
            out UIList<Vector3> v, out UIList<Vector2> uv, out UIList<Color32> c)
        {
            v = new UIList<Vector3>();
            uv = new UIList<Vector2>();
            c = new UIList<Color32>();
            font.EmitText(text, colour, v, uv, c, true, UITextFont.SymbolTint.Off, align, lineWidth, false);
        }

        public static void TestPrintedPositionsAndTextureCoordinates()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = MakeFont(scene, "Font");
                UIList<Vector3> v; UIList<Vector2> uv; UIList<Color32> c;
                Emit(font, "ab", new Color32(255, 255, 255, 255), UITextFont.LineAlign.Left, 0, out v, out uv, out c);
                Check.Equal(8, v.size);
                // b: pen at 10, offset 1: x 1.1 .. 1.9, y -0.1 .. -1.0; corners p1p0, p1p1, p0p1, p0p0.
                Check.Near(1.9, v[4].x, 1e-5); Check.Near(-0.1, v[4].y, 1e-5);
                Check.Near(1.9, v[5].x, 1e-5); Check.Near(-1.0, v[5].y, 1e-5);
                Check.Near(1.1, v[6].x, 1e-5); Check.Near(-1.0, v[6].y, 1e-5);
                Check.Near(1.1, v[7].x, 1e-5); Check.Near(-0.1, v[7].y, 1e-5);
                // b's pixels 10..18 x 0..9 from the top of a 100-pixel texture.
                Check.Near(0.18, uv[4].x, 1e-5); Check.Near(1.0, uv[4].y, 1e-5);
                Check.Near(0.18, uv[5].x, 1e-5); Check.Near(0.91, uv[5].y, 1e-5);
                Check.Near(0.10, uv[6].x, 1e-5); Check.Near(0.91, uv[6].y, 1e-5);

                Emit(font, "a\u0001 b?c\n", new Color32(255, 255, 255, 255), UITextFont.LineAlign.Left, 0, out v, out uv, out c);
                Check.Equal(12, v.size, "control characters, spaces and missing glyphs draw nothing");
                Check.Near(3.1, v[11].x, 1e-5, "the missing glyph did not advance");
            }
        }

        public static void TestGlyphsOutsideTheTextureAreCutToIt()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = MakeFont(scene, "Font");
                // z reaches 20 pixels past the texture's right edge; y lies wholly below it.
                BMGlyph z = font.glyphData.GetGlyph('z', true);
                z.x = 92; z.y = 0; z.width = 28; z.height = 9;
                BMGlyph y = font.glyphData.GetGlyph('y', true);
                y.x = 10; y.y = 150; y.width = 8; y.height = 9;
                UIList<Vector3> v; UIList<Vector2> uv; UIList<Color32> c;
                Emit(font, "zy", new Color32(255, 255, 255, 255), UITextFont.LineAlign.Left, 0, out v, out uv, out c);
                Check.Equal(8, v.size);
                for (int i = 0; i < uv.size; ++i)
                    Check.True(uv[i].x >= 0f && uv[i].x <= 1f + 1e-5f && uv[i].y >= -1e-5f && uv[i].y <= 1f + 1e-5f,
                        "uv " + i + " inside the texture: " + uv[i]);
                Check.Near(1.0, uv[0].x, 1e-5, "z ends at the edge");
                Check.Near(0.92, uv[2].x, 1e-5, "and starts where it did");
                Check.Near(0.1 + 0.8, v[0].x, 1e-5, "its quad: 8 of its 28 pixels");
                Check.Near(v[5].y, v[4].y, 1e-5, "y has no height left");
            }
        }

        public static void TestColourCodesStackAndChannelMasks()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = MakeFont(scene, "Font");
                UIList<Vector3> v; UIList<Vector2> uv; UIList<Color32> c;
                var blue = new Color32(0, 0, 255, 255);
                Emit(font, "[FF0000]a[-]b[-]c", blue, UITextFont.LineAlign.Left, 0, out v, out uv, out c);
                Check.Equal(12, v.size);
                Check.Equal(new Color32(255, 0, 0, 255), c[0], "red");
                Check.Equal(blue, c[4], "popped back to the call's colour");
                Check.Equal(blue, c[8], "the last colour is never popped");

                font.glyphData.GetGlyph('a').channel = 4;
                font.glyphData.GetGlyph('b').channel = 15;
                Emit(font, "ab", new Color32(255, 255, 255, 255), UITextFont.LineAlign.Left, 0, out v, out uv, out c);
                // (1, 0.49, 0.49, 0.49) truncated to bytes.
                Check.Equal(new Color32(255, 124, 124, 124), c[0], "mask 4 selects red");
                Check.Equal(new Color32(255, 255, 255, 255), c[4], "mask 15 is the plain colour");
            }
        }

        public static void TestLinesAlignIndependently()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = MakeFont(scene, "Font");
                UIList<Vector3> v; UIList<Vector2> uv; UIList<Color32> c;
                Emit(font, "ab\nabc", Color.white, UITextFont.LineAlign.Right, 100, out v, out uv, out c);
                Check.Near(0.1 + 8.0, v[3].x, 1e-5, "first line shifted by (100 - 20) / 10");
                Check.Near(0.1 + 7.0, v[11].x, 1e-5, "second line by (100 - 30) / 10");
                // Centre: (101 - 30) / 2 = 35.5 rounds to even 36, plus half a pixel for the odd width.
                int odd = 101;
                Emit(font, "abc", Color.white, UITextFont.LineAlign.Center, odd, out v, out uv, out c);
                Check.Near(0.1 + 3.65, v[3].x, 1e-5, "centred");
                font.glyphData.charSize = 0;
                Emit(font, "a", Color.white, UITextFont.LineAlign.Right, 100, out v, out uv, out c);
                Check.Near(1.0, v[3].x, 1e-5, "pixel height 0 prints at scale 1 without a shift");
            }
        }

        public static void TestAnUnusableFontLogsOncePerCallAndDrawsNothing()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = scene.Make("Empty").AddComponent<UITextFont>();
                UIList<Vector3> v; UIList<Vector2> uv; UIList<Color32> c;
                LogProbe.Clear();
                Emit(font, "abc", Color.white, UITextFont.LineAlign.Left, 0, out v, out uv, out c);
                Check.Equal(0, v.size);
                Check.Equal(1, LogProbe.Count(UITextFont.UnusableFontMessage));
                Check.Equal(Vector2.zero, font.MeasureText("abc", false, UITextFont.SymbolTint.Off));
            }
        }

        public static void TestRedirectsClampsAndRegion()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont a = MakeFont(scene, "A");
                UITextFont b = MakeFont(scene, "B");
                a.redirect = a;
                Check.True(a.redirect == null, "itself is none");
                a.redirect = b;
                b.redirect = a;
                Check.True(a.redirect == null, "a two-font cycle is broken");
                Check.True(b.redirect == a);
                Check.True(UITextFont.AreRelated(a, b) && UITextFont.AreRelated(b, a));
                Check.False(UITextFont.AreRelated(a, null));
                b.redirect = null;

                a.systemFontSize = 2;
                Check.Equal(4, a.systemFontSize);
                a.systemFontSize = 500;
                Check.Equal(128, a.systemFontSize);
                a.pixelScale = 10f;
                Check.Equal(4f, a.pixelScale, "clamped without an atlas");

                UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
                atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 200, 100);
                var sprite = new UISpriteAtlas.Sprite();
                sprite.name = "Glyphs";
                sprite.outerRect = new Rect(100, 0, 100, 100);
                atlas.spriteList.Add(sprite);
                a.atlas = atlas;
                a.atlasSpriteName = "Glyphs";
                Check.Equal(new Rect(0.5f, 0f, 0.5f, 1f), a.glyphRegion, "the sprite's rectangle in texture space");
                a.glyphRegion = new Rect(0, 0, 1, 1);
                Check.Equal(new Rect(0.5f, 0f, 0.5f, 1f), a.glyphRegion, "ignored while a sprite is resolved");
                Check.True(a.material == atlas.material);
                a.pixelScale = 10f;
                Check.Equal(4f, atlas.pixelScale, "the atlas takes the value and clamps it");
                a.atlasSpriteName = "Missing";
                Check.True(a.atlasSprite == null);
                Check.True(a.atlasSpriteName == null, "an unknown sprite clears the name");
                a.atlas = null;
                Check.True(a.material == atlas.material, "the atlas's material stays");
            }
        }

        public static void TestSymbolOperations()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = MakeFont(scene, "Font");
                font.BindSymbol(":)", "Smile");
                Check.True(font.hasSymbols);
                Check.True(font.ReferencesSprite("Smile"));
                font.RekeySymbol(":)", ":-)");
                Check.True(font.LookupSymbol(":-)", false) != null);
                Check.True(font.LookupSymbol(":)", false) == null);
                font.UnbindSymbol("none");
                Check.Equal(1, font.symbolTable.Count);
                font.UnbindSymbol(":-)");
                Check.False(font.hasSymbols);
                Check.False(font.ReferencesSprite(""));
            }
        }

        public static void TestTheSystemFontPathAndATextureRebuildDuringARequest()
        {
            using (var scene = new UIKitTestScene())
            {
                Font dynamic = UIKitFonts.MakeDynamic(16);
                Check.True(dynamic != null, "a dynamic font");
                UITextFont font = scene.Make("System").AddComponent<UITextFont>();
                font.systemFont = dynamic;
                font.systemFontSize = 20;
                Check.True(font.isSystemFont && font.isUsable);
                Check.Equal(20, font.pixelHeight);
                Check.True(font.material == dynamic.material, "the system font's material");
                Check.True(font.baselineOffset != 0f, "the baseline from the letter j");

                Vector2 size = font.MeasureText("ab", false, UITextFont.SymbolTint.Off);
                CharacterInfo a, b;
                Check.True(dynamic.GetCharacterInfo('a', out a, 20, FontStyle.Normal));
                Check.True(dynamic.GetCharacterInfo('b', out b, 20, FontStyle.Normal));
                Check.Near(((int)a.width + (int)b.width) / 20.0, size.x, 1e-5, "measured from the advances");
                Check.Equal(1f, size.y);

                var v = new UIList<Vector3>();
                var uv = new UIList<Vector2>();
                var c = new UIList<Color32>();
                font.EmitText("a b", Color.white, v, uv, c, false, UITextFont.SymbolTint.Off, UITextFont.LineAlign.Left, 0, false);
                Check.Equal(12, v.size, "the space has a quad of its own here (an empty one)");
                Check.Near(a.uv.x, a.flipped ? uv[0].x : uv[1].x, 1e-6, "the character's texture rectangle");
                Check.Near(a.vert.x / 20.0, v[1].x, 1e-5, "the pen starts at 0");

                UIWidgetPanel panel = scene.MakePanel("Panel");
                UILabelWidget label = UITools.CreateWidget<UILabelWidget>(panel.gameObject);
                label.textFont = font;
                label.text = "ab";
                Check.Equal("ab", label.layoutText);
                Check.False(label.needsLayout);
                // Many characters at the largest size outgrow the texture: the engine rebuilds it
                // while this font asks, and the font refreshes its labels.
                var many = new System.Text.StringBuilder();
                for (int ch = 33; ch < 0x250; ++ch)
                    many.Append((char)ch);
                font.systemFontSize = 128;
                label.layoutText.ToString();
                Check.False(label.needsLayout);
                int rebuilt = 0;
                dynamic.textureRebuilt += () => ++rebuilt;
                font.MeasureText(many.ToString(), false, UITextFont.SymbolTint.Off);
                Check.True(label.needsLayout, "the rebuild invalidated the font's labels");
                Check.True(dynamic.textureRebuildCallback == null, "the callback is cleared after the request");
                Check.Equal(0, rebuilt, "the font's own callback replaced the handlers for the request");
            }
        }

        public static void TestSymbolsPrintWhiteAndMeasureByWidth()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = MakeFont(scene, "Font");
                UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
                atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 200, 100);
                var glyphs = new UISpriteAtlas.Sprite();
                glyphs.name = "Glyphs";
                glyphs.outerRect = new Rect(100, 0, 100, 100);
                var smile = new UISpriteAtlas.Sprite();
                smile.name = "Smile";
                smile.outerRect = new Rect(0, 0, 10, 10);
                smile.padRight = 0.2f;
                atlas.spriteList.Add(glyphs);
                atlas.spriteList.Add(smile);
                font.atlas = atlas;
                font.atlasSpriteName = "Glyphs";
                font.BindSymbol(":)", "Smile");

                var v = new UIList<Vector3>();
                var uv = new UIList<Vector2>();
                var c = new UIList<Color32>();
                var red = new Color32(255, 0, 0, 200);
                font.EmitText("a:)b", red, v, uv, c, true, UITextFont.SymbolTint.White, UITextFont.LineAlign.Left, 0, false);
                Check.Equal(12, v.size, "a, the symbol, b");
                Check.Equal(red, c[0]);
                Check.Equal(new Color32(255, 255, 255, 200), c[4], "white with the text's alpha");
                Check.Near(2.2 + 0.1, v[11].x, 1e-5, "b after the symbol's advance of 12");
                Check.Near(0.5 + 0.5 * 0.08, uv[0].x, 1e-5, "glyph pixels map into the sprite's half of the texture");
                v.Clear(); uv.Clear(); c.Clear();
                font.EmitText("a:)", red, v, uv, c, true, UITextFont.SymbolTint.Tinted, UITextFont.LineAlign.Left, 0, false);
                Check.Equal(red, c[4], "tinted in the text's colour");
                v.Clear(); uv.Clear(); c.Clear();
                font.EmitText("a:)", red, v, uv, c, true, UITextFont.SymbolTint.Off, UITextFont.LineAlign.Left, 0, false);
                Check.Equal(4, v.size, "symbols off: the colon and bracket have no glyphs");

                Check.Equal(new Vector2(2f, 1f), font.MeasureText("a:)", true, UITextFont.SymbolTint.White), "measured by its width");
                // 21 pixels hold a and the symbol by its width (20) but not by its advance (22).
                Check.Equal("a|:)|b", Show(font.WrapToWidth("a:)b", 2.1f, 0, true, UITextFont.SymbolTint.White)), "wrapped by its advance");
            }
        }
    }
}
