using KestoEngine;

namespace KestoEngineTests
{
    public class UILabelWidgetTests
    {
        static UILabelWidget MakeLabel(UIKitTestScene scene, UIWidgetPanel panel, UITextFont font, Vector3 scale)
        {
            UILabelWidget label = UITools.CreateWidget<UILabelWidget>(panel.gameObject);
            label.transform.localScale = scale;
            label.textFont = font;
            return label;
        }

        static int FilledVertices(UILabelWidget label)
        {
            var v = new UIList<Vector3>();
            label.FillQuads(v, new UIList<Vector2>(), new UIList<Color32>());
            return v.size;
        }

        public static void TestLayoutTable()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = UITextFontTests.MakeFont(scene, "Font");
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UILabelWidget label = MakeLabel(scene, panel, font, new Vector3(10, 10, 1));
                // text, wrap width (pixels of the label's space), line limit, masked, reveal, layout, size
                var cases = new object[][] {
                    new object[] { "abc", 0, 0, false, false, "abc", new Vector2(3, 1) },
                    new object[] { "ab cd", 25, 0, false, false, "ab\ncd", new Vector2(2.5f, 2) },
                    new object[] { "ab\ncd\nef", 0, 2, false, false, "ab\ncd", new Vector2(2, 2) },
                    new object[] { "abc", 0, 0, true, true, "**c", new Vector2(1, 1) },
                    new object[] { "abc", 0, 0, true, false, "***", new Vector2(1, 1) },
                    new object[] { "", 0, 0, true, true, "", new Vector2(1, 1) },
                };
                foreach (object[] c in cases)
                {
                    label.masked = false;
                    label.text = (string)c[0];
                    label.wrapWidth = (int)c[1];
                    label.lineLimit = (int)c[2];
                    label.masked = (bool)c[3];
                    label.revealLastChar = (bool)c[4];
                    Check.Equal((string)c[5], label.layoutText, "layout of " + c[0]);
                    if (!(bool)c[3])
                        Check.Equal((Vector2)c[6], label.quadScale, "size of " + c[0]);
                }
                // A line limit without a wrap width cuts lines only: a line of 20,000 characters
                // (200,000 pixels of the font) stays whole.
                string longLine = new string('a', 20000);
                label.masked = false;
                label.wrapWidth = 0;
                label.lineLimit = 1;
                label.text = longLine + "\nb";
                Check.Equal(longLine, label.layoutText, "the long line kept whole, the second cut");
                // The mask character has no glyph here: a masked text measures as empty, height 1.
                label.masked = false;
                label.text = null;
                Check.True(label.needsLayout, "null on an empty text still marks the layout");
                label.lineLimit = -3;
                Check.Equal(0, label.lineLimit);
            }
        }

        public static void TestZeroScaleAndFitByScaling()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = UITextFontTests.MakeFont(scene, "Font");
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UILabelWidget label = MakeLabel(scene, panel, font, new Vector3(0, 10, 1));
                label.text = "abc";
                Check.Equal("", label.layoutText);
                Check.Equal(new Vector2(1, 1), label.quadScale);
                Check.Equal(new Vector3(0.01f, 0.01f, 1f), label.transform.localScale);

                // Two lines of ten font pixels (20); three lines measure 3 x the scale.
                label.transform.localScale = new Vector3(10, 10, 1);
                label.fitByScaling = true;
                label.lineLimit = 2;
                label.text = "ab\ncd\nef";
                Check.Equal("ab\ncd\nef", label.layoutText);
                // 30 > 20 at 10, 27 at 9, 24 at 8, 21 at 7; 18 fits at 6.
                Check.Equal(new Vector3(6f, 6f, 1f), label.transform.localScale, "lowered by whole steps until it fits");

            }
        }

        // The fit as it lowers the scale one whole step at a time, for the scales where that ends.
        static float StepwiseFit(UITextFont font, string text, int wrapWidth, int lineLimit, float scale, out string layout)
        {
            float maxHeight = font.pixelHeight * lineLimit;
            for (;;)
            {
                layout = wrapWidth > 0 ? font.WrapToWidth(text, wrapWidth / scale, 0, true, UITextFont.SymbolTint.White) : text;
                Vector2 size = font.MeasureText(layout, true, UITextFont.SymbolTint.White);
                if (lineLimit > 0 && maxHeight < size.y * scale)
                {
                    scale = Mathf.Round(scale - 1f);
                    if (scale > 1f)
                        continue;
                }
                if (wrapWidth > 0)
                {
                    float maxX = wrapWidth / scale;
                    float candidate = maxX < size.x * scale ? maxX / size.x * scale : scale;
                    scale = Mathf.Min(candidate, scale);
                }
                return Mathf.Round(scale);
            }
        }

        static UILabelWidget FitLabel(UIWidgetPanel panel, UITextFont font, string text, int wrapWidth, int lineLimit, float scale)
        {
            UILabelWidget label = UITools.CreateWidget<UILabelWidget>(panel.gameObject);
            label.textFont = font;
            label.wrapWidth = wrapWidth;
            label.lineLimit = lineLimit;
            label.text = text;
            // Set last: a text set while fitting snaps the scale to the font's pixels.
            label.fitByScaling = true;
            label.transform.localScale = new Vector3(scale, scale, 1f);
            return label;
        }

        public static void TestFitByScalingMatchesTheStepsAndEndsForAnyScale()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = UITextFontTests.MakeFont(scene, "Font");
                UIWidgetPanel panel = scene.MakePanel("Panel");
                // text, wrap width, line limit
                var texts = new object[][] {
                    new object[] { "ab\ncd\nef", 0, 2 },
                    new object[] { "ab\ncd\nef", 0, 1 },
                    new object[] { "ab cd ef gh ij", 50, 2 },
                    new object[] { "ab cd ef gh ij", 40, 3 },
                    new object[] { "abcdefghij", 30, 2 },
                    new object[] { "ab cd\nef gh ij kl", 120, 2 },
                    new object[] { "a", 7, 1 },
                };
                float[] scales = { 1.5f, 2.4f, 3f, 7f, 10f, 37.5f, 100f, 999f, 4000f };
                foreach (object[] t in texts)
                    foreach (float scale in scales)
                    {
                        string text = (string)t[0];
                        string name = text.Replace("\n", "|") + " wrap " + t[1] + " lines " + t[2] + " at " + scale;
                        string expectedLayout;
                        float expected = StepwiseFit(font, text, (int)t[1], (int)t[2], scale, out expectedLayout);
                        UILabelWidget label = FitLabel(panel, font, text, (int)t[1], (int)t[2], scale);
                        Check.Equal(expectedLayout, label.layoutText, "layout of " + name);
                        Check.Equal(expected, label.transform.localScale.x, "scale of " + name);
                        KestoEngine.Object.DestroyImmediate(label.gameObject);
                    }

                // Where whole steps would never end (a step below the float's spacing), the fit
                // ends at once with what the steps reach from a scale that wraps alike.
                float[] huge = { 33554432f, 1e8f, 1e30f, float.MaxValue };
                foreach (object[] t in texts)
                {
                    string expectedLayout;
                    float expected = StepwiseFit(font, (string)t[0], (int)t[1], (int)t[2], 4000f, out expectedLayout);
                    foreach (float scale in huge)
                    {
                        UILabelWidget label = FitLabel(panel, font, (string)t[0], (int)t[1], (int)t[2], scale);
                        Check.Equal(expectedLayout, label.layoutText, "layout of " + t[0] + " at " + scale);
                        Check.Equal(expected, label.transform.localScale.x, "scale of " + t[0] + " at " + scale);
                        KestoEngine.Object.DestroyImmediate(label.gameObject);
                    }
                }

                // A scale that is not finite is refused with a warning, like a zero one.
                float[] bad = { float.PositiveInfinity, float.NegativeInfinity, float.NaN };
                foreach (float scale in bad)
                {
                    LogProbe.Clear();
                    UILabelWidget label = FitLabel(panel, font, "ab\ncd", 0, 1, scale);
                    Check.Equal("", label.layoutText, "nothing laid out at " + scale);
                    Check.Equal(new Vector3(0.01f, 0.01f, 1f), label.transform.localScale, "scale reset at " + scale);
                    Check.Equal(1, LogProbe.Count(UILabelWidget.NonFiniteScaleWarning), "one warning at " + scale);
                    KestoEngine.Object.DestroyImmediate(label.gameObject);
                }

                // A long text: 100,000 characters fitted from a large scale end promptly.
                var sb = new System.Text.StringBuilder();
                while (sb.Length < 100000)
                    sb.Append("ab cd ");
                UILabelWidget longLabel = FitLabel(panel, font, sb.ToString(), 3000, 3, 5000f);
                Check.True(longLabel.layoutText.Length > 0, "the long text lays out");
                Check.Equal(1f, longLabel.transform.localScale.x, "too long to fit three lines at any scale");
            }
        }

        public static void TestEffectsCopyTheQuads()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = UITextFontTests.MakeFont(scene, "Font");
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UILabelWidget label = MakeLabel(scene, panel, font, new Vector3(10, 10, 1));
                label.pivot = UIWidget.PivotPoint.Left;
                label.text = "ab";
                Check.Equal(8, FilledVertices(label));
                label.effect = UILabelWidget.TextEffect.DropShadow;
                Check.Equal(16, FilledVertices(label), "shadow: two copies");
                label.effect = UILabelWidget.TextEffect.Outline;
                label.effectTint = new Color(0, 1, 0, 1);
                label.effectOffset = new Vector2(2, 2);
                var v = new UIList<Vector3>();
                var c = new UIList<Color32>();
                label.FillQuads(v, new UIList<Vector2>(), c);
                Check.Equal(40, v.size, "outline: four copies and the text");
                Check.Equal(new Color32(0, 255, 0, 255), c[0], "the copies in the tint");
                Check.Equal(new Color32(255, 255, 255, 255), c[32], "the text last, on top");
                Check.Near(v[32].x + 0.2, v[0].x, 1e-5, "the first copy moved right");
                Check.Near(v[32].y - 0.2, v[0].y, 1e-5, "and down");

                label.effect = UILabelWidget.TextEffect.None;
                string before = label.layoutText;
                Check.False(label.needsLayout);
                label.effectTint = Color.red;
                Check.False(label.needsLayout, "a tint change without an effect lays nothing out");
                label.color = Color.red;
                Check.False(label.needsLayout, "nor does a colour change");
                Check.Equal(before, label.layoutText);
            }
        }

        public static void TestALabelWithoutAFontDrawsNothing()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UILabelWidget label = UITools.CreateWidget<UILabelWidget>(panel.gameObject);
                label.text = "abc";
                Check.Equal("abc", label.layoutText, "the text as it is");
                Check.Equal(Vector2.one, label.quadScale);
                Check.Equal(0, FilledVertices(label));
                Check.True(label.material == null);
            }
        }

        public static void TestSnappingAndTheFontsChanges()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = UITextFontTests.MakeFont(scene, "Font");
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UILabelWidget label = MakeLabel(scene, panel, font, new Vector3(3, 3, 1));
                label.transform.localPosition = new Vector3(10.3f, -4.6f, 0.4f);
                label.SnapToPixels();
                Check.Equal(new Vector3(10, 10, 1), label.transform.localScale);
                // ceil(4 v) >> 2: 10.3 -> 42 >> 2 = 10; -4.6 -> -18 >> 2 = -5.
                Check.Equal(new Vector3(10f, -5f, 0f), label.transform.localPosition);

                label.text = "ab";
                Check.Equal("ab", label.layoutText);
                Check.True(label.material == font.material);
                Material other = UIKitTestScene.MakeTexturedMaterial("Other", 100, 100);
                font.material = other;
                Check.True(label.material == other, "the font's change reaches its labels");
                Check.True(label.needsLayout);
            }
        }

        public static void TestLegacyFieldsMoveAtStartAndTheAtlasReachesItsLabels()
        {
            using (var scene = new UIKitTestScene())
            {
                UITextFont font = UITextFontTests.MakeFont(scene, "Font");
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UILabelWidget label = MakeLabel(scene, panel, font, new Vector3(10, 10, 1));
                label.legacyLineWidth = 99.6f;
                label.legacySingleLineFlag = false;
                label.SendMessage("Start");
                Check.Equal(100, label.wrapWidth);
                Check.Equal(0f, label.legacyLineWidth);
                Check.Equal(1, label.lineLimit);
                Check.True(label.legacySingleLineFlag);

                UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
                atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 100, 100);
                font.atlas = atlas;
                Check.True(label.material == atlas.material, "the font's atlas material");
                label.text = "ab";
                label.layoutText.ToString();
                Check.False(label.needsLayout);
                atlas.pixelScale = 2f;
                Check.True(label.needsLayout, "an atlas change reaches the labels of its fonts");
            }
        }
    }
}
