using KestoEngine;

namespace KestoEngineTests
{
    public class UISpriteWidgetTests
    {
        static UISpriteAtlas.Sprite Sprite(string name, Rect outer, Rect inner)
        {
            var s = new UISpriteAtlas.Sprite();
            s.name = name;
            s.outerRect = outer;
            s.innerRect = inner;
            return s;
        }

        // An atlas over a 128 x 128 texture: "Cell" (64, 0, 32, 32) and "Frame" with an uneven
        // border (left 4, top 6, right 8, bottom 10) around its centre.
        static UISpriteAtlas MakeAtlas(UIKitTestScene scene)
        {
            UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
            Material material = UIKitTestScene.MakeTexturedMaterial("Atlas", 128, 128);
            atlas.material = material;
            atlas.spriteList.Add(Sprite("Cell", new Rect(64, 0, 32, 32), new Rect(64, 0, 32, 32)));
            atlas.spriteList.Add(Sprite("Frame", new Rect(0, 0, 64, 64), new Rect(4, 6, 52, 48)));
            return atlas;
        }

        static T MakeSprite<T>(UIKitTestScene scene, UIWidgetPanel panel, UISpriteAtlas atlas, string name, Vector3 scale) where T : UISpriteWidget
        {
            T sprite = UITools.CreateWidget<T>(panel.gameObject);
            sprite.transform.localScale = scale;
            sprite.atlas = atlas;
            sprite.spriteName = name;
            return sprite;
        }

        static void CheckRect(Rect expected, Rect actual, string what)
        {
            Check.Near(expected.x, actual.x, 1e-5, what + " x");
            Check.Near(expected.y, actual.y, 1e-5, what + " y");
            Check.Near(expected.width, actual.width, 1e-5, what + " width");
            Check.Near(expected.height, actual.height, 1e-5, what + " height");
        }

        public static void TestAtlasAndNameSettersFindTheSpriteAndItsUVs()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UISpriteWidget sprite = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                sprite.atlas = atlas;
                Check.Equal("Cell", sprite.spriteName, "an empty name takes the first sprite");
                Check.True(sprite.material == atlas.material);
                CheckRect(new Rect(0.5f, 0.75f, 0.25f, 0.25f), sprite.outerUV, "rows count from the top");

                sprite.spriteName = "Frame";
                Check.True(sprite.isValid);
                CheckRect(new Rect(0f, 0.5f, 0.5f, 0.5f), sprite.outerUV, "frame");
                Rect before = sprite.outerUV;
                sprite.spriteName = "Missing";
                Check.False(sprite.isValid, "an unknown name");
                Check.Equal(before, sprite.outerUV, "the UVs stay");
                Check.Equal(Vector4.zero, sprite.extraPadding);

                sprite.spriteName = "";
                Check.Equal("", sprite.spriteName);
                sprite.spriteName = null;
                Check.Equal("", sprite.spriteName, "emptied once");

                sprite.fillAmount = -0.5f;
                Check.Same(0f, sprite.fillAmount);
                sprite.fillAmount = 2f;
                Check.Same(1f, sprite.fillAmount);
            }
        }

        public static void TestEdgeInsetsAreLeftTopRightBottomTimesThePixelScale()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UISlicedSpriteWidget sliced = MakeSprite<UISlicedSpriteWidget>(scene, panel, atlas, "Frame", new Vector3(100, 100, 1));
                Check.Equal(UISpriteWidget.SpriteType.Sliced, sliced.type);
                sliced.type = UISpriteWidget.SpriteType.Simple;
                Check.Equal(UISpriteWidget.SpriteType.Sliced, sliced.type, "the subclass fixes its type");
                Check.Equal(new Vector4(4, 6, 8, 10), sliced.edgeInsets);
                atlas.pixelScale = 2f;
                Check.Equal(new Vector4(8, 12, 16, 20), sliced.edgeInsets);
                atlas.pixelScale = 1f;
                atlas.coordinateMode = UISpriteAtlas.CoordinateMode.UvUnits;
                Check.Equal(new Vector4(4, 6, 8, 10), sliced.edgeInsets, "uv rectangles are taken back to pixels");

                UISpriteWidget simple = MakeSprite<UISpriteWidget>(scene, panel, atlas, "Frame", new Vector3(100, 100, 1));
                Check.Equal(Vector4.zero, simple.edgeInsets, "only sliced sprites have a border");
                atlas.spriteList[1].padLeft = 0.25f;
                atlas.spriteList[1].padBottom = 0.5f;
                Check.Equal(new Vector4(0.25f, 0, 0, 0.5f), simple.extraPadding, "(left, top, right, bottom)");
                Check.Equal(Vector4.zero, sliced.extraPadding);
            }
        }

        public static void TestSnapToPixelsOfTheKinds()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UISlicedSpriteWidget sliced = MakeSprite<UISlicedSpriteWidget>(scene, panel, atlas, "Frame", Vector3.one);
                UITiledSpriteWidget tiled = MakeSprite<UITiledSpriteWidget>(scene, panel, atlas, "Frame", Vector3.one);
                // widget, scale in, scale out (the halves through variables: they round to even)
                float half = 101f, other = 37f;
                object[][] rows = {
                    new object[] { sliced, new Vector3(103.2f, 41.7f, 3f), new Vector3(104, 42, 1) },
                    new object[] { sliced, new Vector3(half, other, 1f), new Vector3(100, 36, 1) },
                    new object[] { tiled, new Vector3(103.2f, 41.7f, 3f), new Vector3(103, 42, 1) },
                };
                foreach (object[] row in rows)
                {
                    UISpriteWidget w = (UISpriteWidget)row[0];
                    w.transform.localScale = (Vector3)row[1];
                    w.transform.localPosition = new Vector3(1.4f, 2.6f, 0.2f);
                    w.SnapToPixels();
                    Check.Equal((Vector3)row[2], w.transform.localScale, w.GetType().Name + " " + row[1]);
                    Check.Equal(new Vector3(1, 3, 0), w.transform.localPosition);
                }

                // A simple sprite takes its pixel size; an odd width with a centred pivot sits on a half.
                atlas.spriteList.Add(Sprite("Odd", new Rect(0, 64, 33, 32), new Rect(0, 64, 33, 32)));
                UISpriteWidget simple = MakeSprite<UISpriteWidget>(scene, panel, atlas, "Odd", new Vector3(-5, 7, 1));
                float[,] places = { { 10.2f, 10.5f }, { 10.8f, 11.5f } };
                for (int i = 0; i < places.GetLength(0); ++i)
                {
                    simple.transform.localPosition = new Vector3(places[i, 0], 4f, 0f);
                    simple.SnapToPixels();
                    Check.Equal(new Vector3(-33, 32, 1), simple.transform.localScale, "the sign stays");
                    Check.Same(places[i, 1], simple.transform.localPosition.x, "x " + places[i, 0]);
                }
                simple.spriteName = "Missing";
                simple.transform.localPosition = new Vector3(0.3f, 0f, 0f);
                simple.SnapToPixels();
                Check.Same(0.3f, simple.transform.localPosition.x, "an invalid sprite is left alone");
            }
        }

        static UIList<Vector3> Verts(UISpriteWidget w, out UIList<Vector2> uvs, out UIList<Color32> cols)
        {
            var verts = new UIList<Vector3>();
            uvs = new UIList<Vector2>();
            cols = new UIList<Color32>();
            w.isValid.ToString();
            w.FillQuads(verts, uvs, cols);
            return verts;
        }

        static void CheckVec(Vector2 expected, Vector3 actual, string what)
        {
            Check.Near(expected.x, actual.x, 1e-4, what + " x");
            Check.Near(expected.y, actual.y, 1e-4, what + " y");
        }

        public static void TestSimpleSlicedAndTiledQuads()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UISpriteWidget simple = MakeSprite<UISpriteWidget>(scene, panel, atlas, "Cell", new Vector3(32, 32, 1));
                simple.color = new Color(1f, 0.5f, 0f, 0.5f);
                UIList<Vector2> uvs;
                UIList<Color32> cols;
                UIList<Vector3> v = Verts(simple, out uvs, out cols);
                Check.Equal(4, v.size);
                Vector2[] corners = { new Vector2(1, 0), new Vector2(1, -1), new Vector2(0, -1), new Vector2(0, 0) };
                Vector2[] cornerUVs = { new Vector2(0.75f, 1f), new Vector2(0.75f, 0.75f), new Vector2(0.5f, 0.75f), new Vector2(0.5f, 1f) };
                for (int i = 0; i < 4; ++i)
                {
                    CheckVec(corners[i], v[i], "simple corner " + i);
                    CheckVec(cornerUVs[i], uvs[i], "simple uv " + i);
                }
                Check.Equal((Color32)new Color(1f, 0.5f, 0f, 0.5f), cols[0], "not premultiplied");

                UISlicedSpriteWidget sliced = MakeSprite<UISlicedSpriteWidget>(scene, panel, atlas, "Frame", new Vector3(128, 128, 1));
                v = Verts(sliced, out uvs, out cols);
                Check.Equal(36, v.size, "nine quads");
                // Stops: left 4 / 128, right 8 / 128; top 6 / 128, bottom 10 / 128 of the scale.
                CheckVec(new Vector2(4f / 128f, 0f), v[0], "first cell, top right");
                CheckVec(new Vector2(0f, -6f / 128f), v[2], "first cell, bottom left");
                CheckVec(new Vector2(1f, -1f), v[33], "last cell, bottom right");
                CheckVec(new Vector2(1f - 8f / 128f, -1f + 10f / 128f), v[35], "last cell, top left");
                CheckVec(new Vector2(4f / 128f, 1f), uvs[0], "uv of the first cell");
                sliced.drawCenter = false;
                Check.Equal(32, Verts(sliced, out uvs, out cols).size, "eight without the centre");
                UISlicedSpriteWidget plain = MakeSprite<UISlicedSpriteWidget>(scene, panel, atlas, "Cell", new Vector3(64, 64, 1));
                Check.Equal(4, Verts(plain, out uvs, out cols).size, "equal rectangles: one quad");

                // A tile 0.3 units wide: four columns, the last cut at x 1 a third of the way in.
                UITiledSpriteWidget tiled = MakeSprite<UITiledSpriteWidget>(scene, panel, atlas, "Cell", new Vector3(32f / 0.3f, 32f / 0.5f, 1));
                v = Verts(tiled, out uvs, out cols);
                Check.Equal(4 * 2 * 4, v.size, "four columns in two rows");
                CheckVec(new Vector2(1f, 0f), v[12], "last column ends at 1");
                Check.Near(0.5f + 0.25f / 3f, uvs[12].x, 1e-4, "its right uv a third of the tile in");
                LogProbe.Clear();
                tiled.transform.localScale = new Vector3(32f / 0.005f, 64f, 1f);
                Verts(tiled, out uvs, out cols);
                Check.Equal(1, LogProbe.Count("is under 0.01 units"), "the tiny tile warns");
            }
        }

        public static void TestBordersLargerThanTheSpriteEndAtItsEdges()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                // The sprite (0, 64, 32, 32); inner rectangle -> (left, top, right, bottom)
                var cases = new object[][] {
                    new object[] { new Rect(-10, 60, 60, 50), new Vector4(0, 0, 0, 0) },
                    new object[] { new Rect(4, 70, 40, 20), new Vector4(4, 6, 0, 6) },
                    new object[] { new Rect(40, 100, 10, 10), new Vector4(32, 32, 0, 0) },
                    new object[] { new Rect(4, 70, 20, 20), new Vector4(4, 6, 8, 6) },
                };
                UISpriteAtlas.Sprite sprite = Sprite("Wide", new Rect(0, 64, 32, 32), new Rect(0, 64, 32, 32));
                atlas.spriteList.Add(sprite);
                foreach (object[] c in cases)
                {
                    sprite.innerRect = (Rect)c[0];
                    UISlicedSpriteWidget sliced = MakeSprite<UISlicedSpriteWidget>(scene, panel, atlas, "Wide", new Vector3(64, 64, 1));
                    Check.Equal((Vector4)c[1], sliced.edgeInsets, "insets of " + c[0]);
                    UIList<Vector2> uvs;
                    UIList<Color32> cols;
                    UIList<Vector3> v = Verts(sliced, out uvs, out cols);
                    for (int i = 0; i < v.size; ++i)
                    {
                        Check.True(v[i].x >= -1e-5f && v[i].x <= 1f + 1e-5f && v[i].y <= 1e-5f && v[i].y >= -1f - 1e-5f,
                            "vertex " + i + " inside the widget for " + c[0] + ": " + v[i]);
                        Check.True(uvs[i].x >= -1e-5f && uvs[i].x <= 0.25f + 1e-5f && uvs[i].y >= 0.25f - 1e-5f && uvs[i].y <= 0.5f + 1e-5f,
                            "uv " + i + " inside the sprite for " + c[0] + ": " + uvs[i]);
                    }
                    KestoEngine.Object.DestroyImmediate(sliced.gameObject);
                }
            }
        }

        public static void TestFilledQuads()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UIFilledSpriteWidget filled = MakeSprite<UIFilledSpriteWidget>(scene, panel, atlas, "Cell", new Vector3(32, 32, 1));
                Check.Equal(UISpriteWidget.SpriteType.Filled, filled.type);
                UIList<Vector2> uvs;
                UIList<Color32> cols;
                // direction, amount, vertices
                object[][] rows = {
                    new object[] { UISpriteWidget.FillDirection.Radial90, 0f, 0 },
                    new object[] { UISpriteWidget.FillDirection.Radial180, 0f, 0 },
                    new object[] { UISpriteWidget.FillDirection.Radial360, 0f, 0 },
                    new object[] { UISpriteWidget.FillDirection.Horizontal, 0f, 4 },
                    new object[] { UISpriteWidget.FillDirection.Radial90, 1f, 4 },
                    new object[] { UISpriteWidget.FillDirection.Radial180, 1f, 8 },
                    new object[] { UISpriteWidget.FillDirection.Radial360, 1f, 16 },
                    new object[] { UISpriteWidget.FillDirection.Radial360, 0.625f, 12 },
                };
                foreach (object[] row in rows)
                {
                    filled.fillDirection = (UISpriteWidget.FillDirection)row[0];
                    filled.fillAmount = (float)row[1];
                    Check.Equal((int)row[2], Verts(filled, out uvs, out cols).size, row[0] + " " + row[1]);
                }

                filled.fillDirection = UISpriteWidget.FillDirection.Horizontal;
                filled.fillAmount = 0.25f;
                UIList<Vector3> v = Verts(filled, out uvs, out cols);
                CheckVec(new Vector2(0.25f, 0f), v[0], "the fill ends a quarter across");
                Check.Near(0.5f + 0.25f * 0.25f, uvs[0].x, 1e-5, "its right uv a quarter across the sprite");

                // The whole dial: the four quarters tile the square, clockwise from the top.
                filled.fillDirection = UISpriteWidget.FillDirection.Radial360;
                filled.fillAmount = 1f;
                v = Verts(filled, out uvs, out cols);
                float[,] quarters = { { 0.5f, 1f, -0.5f, 0f }, { 0.5f, 1f, -1f, -0.5f }, { 0f, 0.5f, -1f, -0.5f }, { 0f, 0.5f, -0.5f, 0f } };
                for (int q = 0; q < 4; ++q)
                {
                    float minX = 2, maxX = -2, minY = 2, maxY = -2;
                    for (int i = q * 4; i < q * 4 + 4; ++i)
                    {
                        minX = Mathf.Min(minX, v[i].x); maxX = Mathf.Max(maxX, v[i].x);
                        minY = Mathf.Min(minY, v[i].y); maxY = Mathf.Max(maxY, v[i].y);
                    }
                    Check.Near(quarters[q, 0], minX, 1e-4, "quarter " + q + " left");
                    Check.Near(quarters[q, 1], maxX, 1e-4, "quarter " + q + " right");
                    Check.Near(quarters[q, 2], minY, 1e-4, "quarter " + q + " bottom");
                    Check.Near(quarters[q, 3], maxY, 1e-4, "quarter " + q + " top");
                }
            }
        }

        const string kPremultipliedShader = "Shader \"Test UI/Premultiplied Colour\" { Properties { _MainTex (\"Base\", 2D) = \"white\" { } } SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }";

        public static void TestPremultipliedShadersScaleTheColourByItsAlpha()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                var premultiplied = new Material(kPremultipliedShader);
                premultiplied.mainTexture = new Texture2D(128, 128);
                atlas.material = premultiplied;
                Check.True(atlas.usesPremultipliedAlpha);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UISpriteWidget sprite = MakeSprite<UISpriteWidget>(scene, panel, atlas, "Cell", new Vector3(32, 32, 1));
                sprite.color = new Color(1f, 1f, 1f, 0.5f);
                UIList<Vector2> uvs;
                UIList<Color32> cols;
                Verts(sprite, out uvs, out cols);
                Check.Equal((Color32)new Color(0.5f, 0.5f, 0.5f, 0.5f), cols[0], "r, g and b times alpha");
                sprite.color = Color.white;
                Verts(sprite, out uvs, out cols);
                Check.Equal(new Color32(255, 255, 255, 255), cols[0], "an alpha of 1 is left alone");

                UITextureWidget picture = UITools.CreateWidget<UITextureWidget>(panel.gameObject);
                picture.mainTexture = new Texture2D(8, 8);
                Check.False(picture.premultipliedAlpha, "its own material answers no");
                picture.shader = premultiplied.shader;
                Check.True(picture.premultipliedAlpha, "asked again after the shader changed");
                picture.color = new Color(1f, 0f, 0f, 0.5f);
                var verts = new UIList<Vector3>();
                cols = new UIList<Color32>();
                picture.FillQuads(verts, new UIList<Vector2>(), cols);
                Check.Equal((Color32)new Color(0.5f, 0f, 0f, 0.5f), cols[0]);
            }
        }

        public static void TestCutAndRotateCorners()
        {
            Vector2[] xy = { new Vector2(0, 0), new Vector2(0, 1), new Vector2(1, 1), new Vector2(1, 0) };
            Vector2[] uv = (Vector2[])xy.Clone();
            UISpriteWidget.RotateCorners(xy, 1);
            Check.Equal(new Vector2(0, 1), xy[0]);
            Check.Equal(new Vector2(0, 0), xy[1]);
            Check.Equal(new Vector2(1, 0), xy[2]);
            Check.Equal(new Vector2(1, 1), xy[3]);
            UISpriteWidget.RotateCorners(xy, 3);
            Check.Equal(new Vector2(1, 1), xy[2], "four steps come back");
            Check.False(UISpriteWidget.CutRadially(xy, uv, 0.0005f, false), "nothing left");
            Check.True(UISpriteWidget.CutRadially(xy, uv, 1f, false));
            Check.Equal(new Vector2(1, 0), xy[3], "a full fill stays whole");
            Check.True(UISpriteWidget.CutRadially(xy, uv, 0.5f, false));
            Check.Near(0f, xy[3].x, 1e-5, "half a quarter: the corner moves to the diagonal");
            Check.Near(0f, uv[3].x, 1e-5, "the uvs follow");
        }

        public static void TestAConfiguredSpriteSurvivesACopy()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                GameObject template = scene.Make("Template");
                template.SetActive(false);
                UISpriteWidget sprite = template.AddComponent<UISpriteWidget>();
                sprite.atlas = atlas;
                sprite.spriteName = "Frame";
                sprite.drawCenter = false;
                sprite.type = UISpriteWidget.SpriteType.Filled;
                sprite.fillDirection = UISpriteWidget.FillDirection.Radial180;
                sprite.fillAmount = 0.3f;
                sprite.reverseFill = true;
                sprite.color = new Color(0.2f, 0.4f, 0.6f, 0.5f);
                sprite.depth = 7;
                sprite.pivot = UIWidget.PivotPoint.TopLeft;
                GameObject copy = (GameObject)KestoEngine.Object.Instantiate(template);
                try
                {
                    UISpriteWidget c = copy.GetComponent<UISpriteWidget>();
                    Check.True(c.atlas == atlas, "atlas");
                    Check.Equal("Frame", c.spriteName);
                    Check.False(c.drawCenter);
                    Check.Equal(UISpriteWidget.SpriteType.Filled, c.type);
                    Check.Equal(UISpriteWidget.FillDirection.Radial180, c.fillDirection);
                    Check.Same(0.3f, c.fillAmount);
                    Check.True(c.reverseFill);
                    Check.True(c.isValid);
                    Check.Equal(new Color(0.2f, 0.4f, 0.6f, 0.5f), c.color, "the base widget's look and order too");
                    Check.Equal(7, c.depth);
                    Check.Equal(UIWidget.PivotPoint.TopLeft, c.pivot);
                }
                finally
                {
                    KestoEngine.Object.DestroyImmediate(copy);
                }
            }
        }
    }

    public class UITextureWidgetTests
    {
        public static void TestTheShaderDefaultAndAnEqualUVRectChangesNothing()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UITextureWidget w = UITools.CreateWidget<UITextureWidget>(panel.gameObject);
                Check.Equal(UITextureWidget.TextureWidgetDefaultShader, w.shader.name, "found by name");
                Check.True(w.retainMaterial);
                w.material = UIKitTestScene.MakeMaterial("Own");
                w.Rebuild(panel, true);
                w.uvRect = new Rect(0f, 0f, 1f, 1f);
                Check.False(w.Rebuild(panel, true), "the same rectangle again");
                w.uvRect = new Rect(0f, 0f, 0.5f, 1f);
                Check.True(w.Rebuild(panel, true), "another one rebuilds");
                var verts = new UIList<Vector3>();
                var uvs = new UIList<Vector2>();
                w.AppendTo(verts, uvs, new UIList<Color32>(), null, null);
                Check.Equal(4, verts.size);
                Check.Equal(new Vector2(0.5f, 1f), uvs[0]);
            }
        }

        public static void TestAWidgetWithOnlyATextureMakesItsOwnMaterial()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UITextureWidget w = UITools.CreateWidget<UITextureWidget>(panel.gameObject);
                var tex = new Texture2D(256, 128);
                w.mainTexture = tex;
                Check.True(w.hasDynamicMaterial);
                Material own = w.material;
                Check.True(own != null && own.mainTexture == tex);
                Check.Equal(UITextureWidget.TextureWidgetDefaultShader, own.shader.name);
                Check.Equal(HideFlags.NotSaved, own.hideFlags);
                Check.True(w.retainMaterial);
                Check.False(w.premultipliedAlpha);

                w.uvRect = new Rect(0f, 0f, 0.5f, 1f);
                w.transform.localPosition = new Vector3(0.2f, 0.4f, 0f);
                w.SnapToPixels();
                Check.Equal(new Vector3(128, 128, 1), w.transform.localScale);

                var verts = new UIList<Vector3>();
                var uvs = new UIList<Vector2>();
                var cols = new UIList<Color32>();
                w.FillQuads(verts, uvs, cols);
                Check.Equal(4, verts.size);
                Check.Equal(new Vector2(0.5f, 1f), uvs[0]);
                Check.Equal(new Vector2(0f, 0f), uvs[2]);

                Material other = UIKitTestScene.MakeMaterial("Other");
                w.material = other;
                Check.False(w.hasDynamicMaterial, "another material replaces it");
                Check.True(w.material == other);
            }
        }
    }
}
