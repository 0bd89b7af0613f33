using KestoEngine;

namespace KestoEngineTests
{
    public class UIWidgetTests
    {
        // Quads the widget appends after its latest rebuild.
        static int AppendedVertices(UIWidget w)
        {
            var verts = new UIList<Vector3>();
            w.AppendTo(verts, new UIList<Vector2>(), new UIList<Color32>(), null, null);
            return verts.size;
        }

        public static void TestAlphaZeroEmptiesTheQuadsOnceAndOneRefillsThem()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                Check.True(w.Rebuild(panel, true), "the first rebuild fills");
                Check.Equal(4, AppendedVertices(w));
                Check.False(w.Rebuild(panel, true), "nothing changed");
                w.color = w.color;
                Check.False(w.Rebuild(panel, true), "an equal colour changes nothing");

                w.alpha = 0f;
                Check.False(w.isShown);
                Check.True(w.Rebuild(panel, true), "hiding empties the quads");
                Check.Equal(0, AppendedVertices(w));
                Check.False(w.Rebuild(panel, true), "once");

                w.alpha = 1f;
                Check.True(w.Rebuild(panel, true), "showing refills them");
                Check.Equal(4, AppendedVertices(w));
                Check.False(w.Rebuild(null, true), "no panel, no change");
            }
        }

        public static void TestEffectiveAlphaOfAThousandthIsNotShown()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                w.alpha = 0.5f;
                panel.alpha = 0.002f;
                Check.False(w.isShown, "0.5 x 0.002 = 0.001 is not above 0.001");
                panel.alpha = 1.7f;
                Check.Same(1f, panel.alpha, "clamped");
                Check.True(w.isShown);
            }
        }

        public static void TestPivotChangeKeepsTheScreenPlace()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(100, 40, 1));
                w.transform.localPosition = new Vector3(0, 0, 3);
                Vector3 before = UIMath.WorldCorners(w)[0];
                w.pivot = UIWidget.PivotPoint.TopLeft;
                Check.Equal(new Vector3(-50, 20, 3), w.transform.localPosition);
                Check.Equal(before, UIMath.WorldCorners(w)[0], "the top-left corner stays");
                Vector3[] corners = UIMath.WorldCorners(w);
                Check.Equal(new Vector3(50, -20, 3), corners[2], "bottom-right");
            }
        }

        public static void TestSnapToPixelsCentresOddSizesOnHalfUnits()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, Vector3.one);
                // pivot, scale, position in, position and scale out
                object[][] rows = {
                    new object[] { UIWidget.PivotPoint.Center, new Vector3(31.2f, 20f, 2f), new Vector3(10.2f, 4.3f, 0.6f), new Vector3(10.5f, 4f, 1f), new Vector3(31, 20, 1) },
                    new object[] { UIWidget.PivotPoint.TopLeft, new Vector3(31f, 20f, 1f), new Vector3(10.2f, 4.3f, 0f), new Vector3(10f, 4f, 0f), new Vector3(31, 20, 1) },
                    new object[] { UIWidget.PivotPoint.Left, new Vector3(20f, 15f, 1f), new Vector3(10.6f, 4.3f, 0f), new Vector3(11f, 4.5f, 0f), new Vector3(20, 15, 1) },
                    new object[] { UIWidget.PivotPoint.Center, new Vector3(-3f, 15f, 1f), new Vector3(10.6f, -4.7f, 0f), new Vector3(11f, -4.5f, 0f), new Vector3(-3, 15, 1) },
                };
                foreach (object[] row in rows)
                {
                    w.pivot = (UIWidget.PivotPoint)row[0];
                    w.transform.localScale = (Vector3)row[1];
                    w.transform.localPosition = (Vector3)row[2];
                    w.SnapToPixels();
                    Check.Equal((Vector3)row[3], w.transform.localPosition, row[0] + " " + row[1]);
                    Check.Equal((Vector3)row[4], w.transform.localScale, row[0] + " " + row[1]);
                }
            }
        }

        public static void TestTinyMovesDoNotRefillTheQuads()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                Check.True(w.Rebuild(panel, true));
                w.transform.localPosition += new Vector3(0.0006f, 0.0006f, 0f);
                Check.False(w.Rebuild(panel, true), "corners moved by 0.00085 stay");
                w.transform.localPosition += new Vector3(0.01f, 0f, 0f);
                Check.True(w.Rebuild(panel, true), "a real move refills");
                var verts = new UIList<Vector3>();
                w.AppendTo(verts, new UIList<Vector2>(), new UIList<Color32>(), null, null);
                Check.Near(-5 + 0.0106, verts[0].x, 1e-4, "the pivot offset and the transform applied");
                Check.Near(5 + 0.0006, verts[0].y, 1e-4);
            }
        }

        public static void TestADepthChangeAsksForOneResort()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                Check.True(panel.TakeResortRequest(), "registering asks for one");
                w.depth = 7;
                Check.True(panel.TakeResortRequest());
                w.depth = 7;
                Check.False(panel.TakeResortRequest(), "the same depth again asks nothing");
                Check.Equal(7, w.depth);
            }
        }

        public static void TestMaterialChangesMoveTheWidgetBetweenPanels()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                Check.True(w.panel == panel, "a material attaches the widget");
                w.material = null;
                Check.True(w.panel == null, "no material, no panel");
                Check.False(w.Rebuild(panel, true));
                w.material = UIKitTestScene.MakeMaterial("Again");
                Check.True(w.panel == panel);

                UIWidgetPanel other = scene.MakePanel("Other");
                w.transform.parent = other.transform;
                w.ParentChanged();
                Check.True(w.material == null, "a new panel: the material goes while playing");
                Check.True(w.panel == null);
            }
        }

        public static void TestAWidgetTakesItsPanelsLayerWithAWarning()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                panel.gameObject.layer = 9;
                GameObject child = UITools.CreateChild(panel.gameObject);
                child.layer = 0;
                TestQuadWidget w = child.AddComponent<TestQuadWidget>();
                LogProbe.Clear();
                w.material = UIKitTestScene.MakeMaterial("Layered");
                Check.Equal(9, w.gameObject.layer);
                Check.Equal(1, LogProbe.Count("moved to the panel's layer"));
            }
        }

        public static void TestWidgetsFindOrMakeTheirPanel()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject root = scene.Make("Root");
                GameObject child = UITools.CreateChild(root);
                Check.True(UIWidgetPanel.Find(root.transform) == null, "a lone root gets none");
                UIWidgetPanel made = UIWidgetPanel.Find(child.transform);
                Check.True(made != null && made.gameObject == root, "added to the top ancestor");
                Check.True(UIWidgetPanel.Find(child.transform, false) == made);
                Check.Equal(1, UIWidget.CompareDepth(DepthWidget(scene, 3), DepthWidget(scene, 2)));
                Check.Equal(0, UIWidget.CompareDepth(DepthWidget(scene, 2), DepthWidget(scene, 2)));
            }
        }

        static UIWidget DepthWidget(UIKitTestScene scene, int depth)
        {
            TestQuadWidget w = scene.Make("Depth").AddComponent<TestQuadWidget>();
            w.depth = depth;
            return w;
        }

        public static void TestClippingHidesWidgetsOutsideTheScreen()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                panel.clipping = UIClipMode.Soft;
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                Check.True(panel.IsVisible(w));
                Check.True(w.Rebuild(panel, false), "shown by the test");
                Check.Equal(4, AppendedVertices(w));
                w.transform.localPosition = new Vector3(100000, 0, 0);
                Check.False(panel.IsVisible(w), "past the full-screen clip rectangle");
                Check.True(w.Rebuild(panel, false), "hidden by the test");
                Check.Equal(0, AppendedVertices(w));
                panel.clipping = UIClipMode.None;
                Check.True(panel.IsVisible(w));
            }
        }

        // A copy (and so a stored scene or prefab) keeps the colour, the pivot and the depth.
        public static void TestACopyKeepsColourPivotAndDepth()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                w.color = new Color(0.25f, 0.5f, 0.75f, 0.5f);
                w.pivot = UIWidget.PivotPoint.TopLeft;
                w.depth = 7;
                GameObject copy = (GameObject)Object.Instantiate(w.gameObject);
                try
                {
                    TestQuadWidget c = copy.GetComponent<TestQuadWidget>();
                    Check.Same(0.75f, c.color.b);
                    Check.Same(0.5f, c.color.a);
                    Check.Equal(UIWidget.PivotPoint.TopLeft, c.pivot);
                    Check.Equal(7, c.depth);
                }
                finally { Object.DestroyImmediate(copy); }
            }
        }
    }
}
