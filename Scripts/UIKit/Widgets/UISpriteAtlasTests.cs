using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class UISpriteAtlasTests
    {
        static UISpriteAtlas.Sprite MakeSprite(string name, Rect outer, Rect inner)
        {
            var s = new UISpriteAtlas.Sprite();
            s.name = name;
            s.outerRect = outer;
            s.innerRect = inner;
            return s;
        }

        // An atlas over a texture of the given size, its material set once.
        static UISpriteAtlas MakeAtlas(UIKitTestScene scene, string name, int w, int h)
        {
            UISpriteAtlas atlas = scene.Make(name).AddComponent<UISpriteAtlas>();
            Material material = w > 0 ? UIKitTestScene.MakeTexturedMaterial(name, w, h) : UIKitTestScene.MakeMaterial(name);
            atlas.material = material;
            return atlas;
        }

        static void CheckRect(Rect expected, Rect actual, string what)
        {
            Check.Near(expected.xMin, actual.xMin, 1e-5, what + " xMin");
            Check.Near(expected.xMax, actual.xMax, 1e-5, what + " xMax");
            Check.Near(expected.yMin, actual.yMin, 1e-5, what + " yMin");
            Check.Near(expected.yMax, actual.yMax, 1e-5, what + " yMax");
        }

        public static void TestCoordinateModeConvertsBothWaysAndNeedsATexture()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene, "Atlas", 100, 200);
                atlas.spriteList.Add(MakeSprite("a", new Rect(10, 20, 30, 40), new Rect(15, 25, 10, 20)));
                atlas.coordinateMode = UISpriteAtlas.CoordinateMode.UvUnits;
                CheckRect(new Rect(0.1f, 0.7f, 0.3f, 0.2f), atlas.spriteList[0].outerRect, "outer in uv");
                CheckRect(new Rect(0.15f, 0.775f, 0.1f, 0.1f), atlas.spriteList[0].innerRect, "inner in uv");
                atlas.coordinateMode = UISpriteAtlas.CoordinateMode.PixelUnits;
                Check.Equal(new Rect(10, 20, 30, 40), atlas.spriteList[0].outerRect, "back in pixels");
                Check.Equal(new Rect(15, 25, 10, 20), atlas.spriteList[0].innerRect);

                UISpriteAtlas bare = MakeAtlas(scene, "Bare", 0, 0);
                bare.spriteList.Add(MakeSprite("b", new Rect(1, 2, 3, 4), new Rect(1, 2, 3, 4)));
                LogProbe.Clear();
                bare.coordinateMode = UISpriteAtlas.CoordinateMode.UvUnits;
                Check.Equal(1, LogProbe.Count(UISpriteAtlas.UiAtlasNoTextureError));
                Check.Equal(UISpriteAtlas.CoordinateMode.PixelUnits, bare.coordinateMode, "kept");
                Check.Equal(new Rect(1, 2, 3, 4), bare.spriteList[0].outerRect, "unchanged");
            }
        }

        public static void TestPixelScaleIsClampedAndNotifiesOnlyOnAChange()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene, "Atlas", 64, 64);
                atlas.spriteList.Add(MakeSprite("a", new Rect(0, 0, 32, 32), new Rect(0, 0, 32, 32)));
                UISpriteWidget user = scene.Make("User").AddComponent<UISpriteWidget>();
                user.atlas = atlas;
                float[,] rows = { { 10f, 4f }, { 0.1f, 0.25f }, { 2f, 2f } };
                for (int i = 0; i < rows.GetLength(0); ++i)
                {
                    atlas.pixelScale = rows[i, 0];
                    Check.Same(rows[i, 1], atlas.pixelScale, "pixelScale " + rows[i, 0]);
                }
                Check.True(user.isValid);
                UIWidgetPanel panel = scene.MakePanel("P");
                user.Rebuild(panel, true);
                atlas.pixelScale = 2f;
                Check.False(user.Rebuild(panel, true), "the same value again notifies nobody");
                atlas.pixelScale = 3f;
                Check.True(user.Rebuild(panel, true), "a new one makes the users rebuild");
                Material replacement = UIKitTestScene.MakeTexturedMaterial("Replacement", 64, 64);
                atlas.material = replacement;
                Check.True(user.material == replacement, "a new material reaches the users");
                Check.Equal("a", user.spriteName, "the user keeps its sprite");
            }
        }

        public static void TestRedirectForwardsEverythingAndBreaksTwoAtlasLoops()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas a = MakeAtlas(scene, "A", 64, 64);
                UISpriteAtlas b = MakeAtlas(scene, "B", 32, 32);
                b.spriteList.Add(MakeSprite("only b", new Rect(0, 0, 8, 8), new Rect(0, 0, 8, 8)));
                a.redirect = b;
                Check.True(a.FindSprite("only b") != null, "lookups follow the redirect");
                Check.True(a.texture == b.texture, "texture");
                Material m = UIKitTestScene.MakeMaterial("Other");
                a.material = m;
                Check.True(b.material == m, "setting A's material changes B");
                a.pixelScale = 3f;
                Check.Same(3f, b.pixelScale);
                Check.True(a.RedirectsTo(b) && UISpriteAtlas.AreRelated(b, a));
                Check.False(UISpriteAtlas.AreRelated(a, null));

                b.redirect = a;
                Check.True(b.redirect == a);
                Check.True(a.redirect == null, "A no longer points back at B");
                a.redirect = a;
                Check.True(a.redirect == null, "itself counts as none");
            }
        }

        public static void TestFindAndListSpriteNames()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene, "Atlas", 64, 64);
                Rect r = new Rect(0, 0, 1, 1);
                atlas.spriteList.Add(MakeSprite("", r, r));
                atlas.spriteList.Add(null);
                atlas.spriteList.Add(MakeSprite("Button", r, r));
                atlas.spriteList.Add(MakeSprite("button_big", r, r));
                atlas.spriteList.Add(MakeSprite("Icon Big", r, r));
                Check.True(atlas.FindSprite("Button") == atlas.spriteList[2]);
                Check.True(atlas.FindSprite("button") == null, "case matters");
                Check.True(atlas.FindSprite("") == null && atlas.FindSprite(null) == null, "no name, no sprite");
                // match, names
                object[][] rows = {
                    new object[] { null, "Button,button_big,Icon Big" },
                    new object[] { "button", "Button" },
                    new object[] { "big but", "button_big" },
                    new object[] { "  BIG ", "button_big,Icon Big" },
                    new object[] { "none", "" },
                };
                foreach (object[] row in rows)
                {
                    List<string> names = atlas.ListSpriteNames((string)row[0]);
                    Check.Equal((string)row[1], string.Join(",", names.ToArray()), "match " + row[0]);
                }
            }
        }

        const string kPremultipliedShader = "Shader \"Test UI/Premultiplied Colour\" { SubShader { Pass { Color (1,1,1,1) } } }";

        public static void TestPremultipliedAlphaFollowsTheShaderNameAfterAChange()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
                var premultiplied = new Material(kPremultipliedShader);
                Check.True(premultiplied.shader.name.Contains(UISpriteAtlas.PremultipliedShaderMarker), premultiplied.shader.name);
                atlas.material = premultiplied;
                Check.False(atlas.usesPremultipliedAlpha, "the first material answers no");
                atlas.material = UIKitTestScene.MakeMaterial("Plain");
                Check.False(atlas.usesPremultipliedAlpha, "the UI shader is not premultiplied");
                atlas.material = premultiplied;
                Check.True(atlas.usesPremultipliedAlpha, "found again after a change");
            }
        }

        // The stored form keeps every configured field through the engine's transfer.
        // Stored data as a file may hold it, written past the setters.
        static void Store(UISpriteAtlas atlas, UISpriteAtlas redirect)
        {
            var flags = System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic;
            typeof(UISpriteAtlas).GetField("mRedirect", flags).SetValue(atlas, redirect);
            typeof(UISpriteAtlas).GetField("mStoredDataChecked", flags).SetValue(atlas, false);
        }

        public static void TestHostileStoredDataIsRefusedWithOneError()
        {
            using (var scene = new UIKitTestScene())
            {
                // Sprites whose rectangles or paddings are not finite leave a copied atlas.
                UISpriteAtlas atlas = MakeAtlas(scene, "Atlas", 64, 64);
                atlas.spriteList.Add(MakeSprite("good", new Rect(0, 0, 8, 8), new Rect(1, 1, 6, 6)));
                atlas.spriteList.Add(MakeSprite("nan", new Rect(float.NaN, 0, 8, 8), new Rect(0, 0, 8, 8)));
                atlas.spriteList.Add(MakeSprite("inf", new Rect(0, 0, 8, 8), new Rect(0, 0, float.PositiveInfinity, 8)));
                UISpriteAtlas.Sprite padded = MakeSprite("pad", new Rect(0, 0, 8, 8), new Rect(0, 0, 8, 8));
                padded.padTop = float.NegativeInfinity;
                atlas.spriteList.Add(padded);
                LogProbe.Clear();
                GameObject copy = (GameObject)KestoEngine.Object.Instantiate(atlas.gameObject);
                UISpriteAtlas c = copy.GetComponent<UISpriteAtlas>();
                Check.Equal("good", string.Join(",", c.ListSpriteNames().ToArray()));
                Check.Equal(1, LogProbe.Count(UISpriteAtlas.NonFiniteSpritesError), "one error for the atlas");
                KestoEngine.Object.DestroyImmediate(copy);

                // An atlas stored redirecting to itself, or in a loop of three: the lookups end.
                UISpriteAtlas a = MakeAtlas(scene, "A", 8, 8);
                UISpriteAtlas b = MakeAtlas(scene, "B", 8, 8);
                UISpriteAtlas d = MakeAtlas(scene, "D", 8, 8);
                d.spriteList.Add(MakeSprite("in d", new Rect(0, 0, 8, 8), new Rect(0, 0, 8, 8)));
                LogProbe.Clear();
                Store(a, a);
                Check.True(a.FindSprite("x") == null);
                Check.True(a.redirect == null, "the loop is cut");
                Check.Equal(1, LogProbe.Count(UISpriteAtlas.RedirectCycleError));

                LogProbe.Clear();
                Store(a, b);
                Store(b, d);
                Store(d, a);
                Check.True(a.material != null, "the atlas first asked keeps its own material");
                Check.True(a.redirect == null, "and is the one cut");
                Check.True(b.redirect == d && d.redirect == a, "the rest of the chain stays");
                Check.True(b.FindSprite("in d") == null, "lookups end at A");
                a.NotifyUsers();
                b.NotifyUsers();
                Check.Equal(1, LogProbe.Count(UISpriteAtlas.RedirectCycleError), "one error for one loop");

                // Through the setters a loop of three is refused; one of two is broken as before.
                UISpriteAtlas e = MakeAtlas(scene, "E", 8, 8);
                UISpriteAtlas f = MakeAtlas(scene, "F", 8, 8);
                UISpriteAtlas g = MakeAtlas(scene, "G", 8, 8);
                e.redirect = f;
                f.redirect = g;
                LogProbe.Clear();
                g.redirect = e;
                Check.True(g.redirect == null, "refused");
                Check.Equal(1, LogProbe.Count(UISpriteAtlas.RedirectCycleError));
                Check.True(e.RedirectsTo(g));
            }
        }

        public static void TestAConfiguredAtlasSurvivesACopy()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene, "Atlas", 64, 64);
                UISpriteAtlas.Sprite s = MakeSprite("Frame", new Rect(1, 2, 30, 40), new Rect(5, 6, 7, 8));
                s.padLeft = 0.1f; s.padRight = 0.2f; s.padTop = 0.3f; s.padBottom = 0.4f;
                atlas.spriteList.Add(s);
                atlas.spriteList.Add(MakeSprite("Second", new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1)));
                atlas.pixelScale = 2f;
                atlas.coordinateMode = UISpriteAtlas.CoordinateMode.UvUnits;
                GameObject copy = (GameObject)KestoEngine.Object.Instantiate(atlas.gameObject);
                try
                {
                    UISpriteAtlas c = copy.GetComponent<UISpriteAtlas>();
                    Check.True(c.material == atlas.material, "material");
                    Check.Equal("Frame,Second", string.Join(",", c.ListSpriteNames().ToArray()));
                    UISpriteAtlas.Sprite cs = c.spriteList[0];
                    Check.Equal(atlas.spriteList[0].outerRect, cs.outerRect);
                    Check.Equal(atlas.spriteList[0].innerRect, cs.innerRect);
                    Check.Same(0.1f, cs.padLeft); Check.Same(0.2f, cs.padRight);
                    Check.Same(0.3f, cs.padTop); Check.Same(0.4f, cs.padBottom);
                    Check.True(cs.IsPadded);
                    Check.Same(2f, c.pixelScale);
                    Check.Equal(UISpriteAtlas.CoordinateMode.UvUnits, c.coordinateMode);
                    Check.True(c.redirect == null);
                }
                finally
                {
                    KestoEngine.Object.DestroyImmediate(copy);
                }
            }
        }
    }
}
