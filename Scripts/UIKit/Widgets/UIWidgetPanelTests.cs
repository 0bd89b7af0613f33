using KestoEngine;

namespace KestoEngineTests
{
    public class UIWidgetPanelTests
    {
        static Mesh BatchMesh(UIDrawBatch batch)
        {
            return batch.GetComponent<MeshFilter>().sharedMesh;
        }

        static UIDrawBatch BatchOf(UIWidgetPanel panel, Material m)
        {
            return panel.GetDrawBatch(m, false);
        }

        public static void TestTwoMaterialsGiveTwoBatchesWithTheirQuads()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget a = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(4, 2, 1));
                TestQuadWidget b = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                a.transform.localPosition = new Vector3(10, 20, 0);
                a.color = new Color(1f, 0f, 0f, 1f);
                b.color = new Color(0f, 0f, 1f, 0.5f);
                b.material.name = "Second";
                a.material.name = "First";
                int changes = 0;
                int queuedAtChange = 0;
                panel.onChange = delegate { ++changes; queuedAtChange = panel.changedMaterials.size; };
                panel.Refresh();
                Check.Equal(1, changes, "raised once");
                Check.Equal(2, queuedAtChange, "before the refill");
                Check.Equal(0, panel.changedMaterials.size, "emptied after it");
                Check.Equal(2, panel.drawBatches.size);

                UIDrawBatch first = BatchOf(panel, a.material);
                Check.Equal(UIWidgetPanel.DrawBatchNamePrefix + "First" + UIWidgetPanel.DrawBatchNameSuffix, first.gameObject.name);
                Check.Equal((HideFlags)13, first.gameObject.hideFlags);
                Mesh mesh = BatchMesh(first);
                Vector3[] expected = { new Vector3(8, 21, 0), new Vector3(12, 21, 0), new Vector3(12, 19, 0), new Vector3(8, 19, 0) };
                Vector3[] verts = mesh.vertices;
                Check.Equal(4, verts.Length);
                for (int i = 0; i < 4; ++i)
                    Check.Equal(expected[i], verts[i], "vertex " + i);
                Check.Equal(new Color32(255, 0, 0, 255), mesh.colors32[0]);
                Check.Equal(4, mesh.uv.Length);
                int[] tris = mesh.triangles;
                Check.Equal("0,1,2,2,3,0", string.Join(",", System.Array.ConvertAll(tris, x => x.ToString())));

                Mesh second = BatchMesh(BatchOf(panel, b.material));
                Check.Equal(new Vector3(-5, 5, 0), second.vertices[0]);
                Check.Equal((Color32)new Color(0f, 0f, 1f, 0.5f), second.colors32[3]);

                panel.Refresh();
                Check.Equal(1, changes, "nothing changed, nothing raised");

                // The last visible widget of a material gone: its batch goes too.
                b.alpha = 0f;
                panel.Refresh();
                Check.True(BatchOf(panel, b.material) == null, "the empty batch is removed");
                Check.Equal(1, panel.drawBatches.size);
            }
        }

        public static void TestAlphaClampsAndHidesEveryWidget()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                panel.Refresh();
                panel.alpha = 1.7f;
                Check.Same(1f, panel.alpha);
                Check.Equal(0, panel.changedMaterials.size, "the same value changes nothing");
                panel.alpha = 0.0005f;
                Check.Equal(1, panel.changedMaterials.size, "every batch's material queued");
                Check.False(panel.IsVisible(w));
                Check.False(panel.IsVisible(Vector3.zero));
                panel.Refresh();
                Check.Equal(0, panel.drawBatches.size, "no widget passes the fill");
                panel.alpha = 1f;
                Check.True(panel.IsVisible(Vector3.zero), "no clipping: every point");
            }
        }

        public static void TestAForeignWidgetIsDroppedAndNullMaterialsAreNeverQueued()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel a = scene.MakePanel("A");
                UIWidgetPanel b = scene.MakePanel("B");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(b, new Vector3(10, 10, 1));
                Check.True(w.panel == b);
                a.RegisterWidget(w);
                a.RegisterWidget(w);
                Check.Equal(1, a.widgets.size, "listed once");
                // The rebuild claims the widget; between it and the fill it moves to B.
                a.onChange = delegate { w.panel = b; };
                a.Refresh();
                Check.Equal(0, a.widgets.size, "the fill drops a widget of another panel");
                Check.Equal(0, a.drawBatches.size);

                a.FlagMaterialForRefill(null, true);
                a.RegisterWidget(null);
                a.UnregisterWidget(null);
                Check.Equal(0, a.changedMaterials.size);
                Check.True(a.GetDrawBatch(w.material, false) == null, "no batch without creation");

                // Unregistering appends without the presence test.
                b.FlagMaterialForRefill(w.material, false);
                b.UnregisterWidget(w);
                Check.Equal(2, b.changedMaterials.size);
                Check.True(UIWidgetPanel.Find(scene.Make("Alone").transform, true) == null, "no parent: no panel");
            }
        }

        public static void TestClipAreaOpensACullWindowAfterItsFirstChange()
        {
            using (var scene = new UIKitTestScene())
            {
                UIKitClock.Advance(1.0);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                w.transform.localPosition = new Vector3(500, 0, 0);
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(0, 0, 100, 100);
                panel.Refresh();
                Check.Equal(0, panel.drawBatches.size, "the first change ends the window at once");

                panel.clipArea = new Vector4(0, 0, 120, 100);
                w.transform.localPosition = new Vector3(500.5f, 0, 0);
                panel.Refresh();
                Check.Equal(1, panel.drawBatches.size, "inside the 0.15 s window a moved widget counts as visible");
                UIKitClock.Advance(0.2);
                w.transform.localPosition = new Vector3(501, 0, 0);
                panel.Refresh();
                Check.Equal(0, panel.drawBatches.size, "culled after it");

                panel.cullAlways = true;
                panel.clipArea = new Vector4(0, 0, 130, 100);
                w.transform.localPosition = new Vector3(502, 0, 0);
                panel.Refresh();
                Check.Equal(0, panel.drawBatches.size, "cullAlways tests every update");
            }
        }

        public static void TestBatchesTakeTheClipRangeAndTheHalfPixelShift()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                panel.transform.position = new Vector3(1, 2, 3);
                panel.Refresh();
                UIDrawBatch batch = panel.drawBatches[0];
                Check.Equal(new Vector4(0, 0, Screen.width * 0.5f, Screen.height * 0.5f), batch.clipRect, "zero sizes: the screen's");
                Check.Equal(new Vector3(1, 2, 3), batch.transform.position);
                // platform, shifted
                object[][] rows = { new object[] { 2, true }, new object[] { 5, true }, new object[] { 7, true }, new object[] { 8, false } };
                try
                {
                    foreach (object[] row in rows)
                    {
                        UIWidgetPanel.platformOverride = (int)row[0];
                        panel.clipping = UIClipMode.Soft;
                        panel.clipArea = new Vector4(10, 20, 60, 80);
                        panel.UpdateDrawBatches();
                        Vector4 expected = (bool)row[1] ? new Vector4(9.5f, 20.5f, 30, 40) : new Vector4(10, 20, 30, 40);
                        Check.Equal(expected, batch.clipRect, "platform " + row[0]);
                        Check.Equal(UIClipMode.Soft, batch.clipMode);
                        Check.Equal(new Vector2(40, 40), batch.clipEdge, "the default feather");
                    }
                }
                finally
                {
                    UIWidgetPanel.platformOverride = -1;
                }
                panel.batchVisibility = UIWidgetPanel.BatchVisibility.Shown;
                Check.Equal((HideFlags)12, batch.gameObject.hideFlags);
                panel.enabled = false;
                Check.Equal(0, panel.drawBatches.size, "disabling destroys the batches");
            }
        }

        public static void TestClipOffsetKeepsTheTargetInsideTheArea()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                panel.clipArea = new Vector4(0, 0, 200, 100);
                panel.clipFeather = new Vector2(10, 5);
                // clipping, content min, content max, offset
                object[][] rows = {
                    new object[] { UIClipMode.Hard, new Vector2(90, 0), new Vector2(110, 10), new Vector3(-10, 0, 0) },
                    new object[] { UIClipMode.Soft, new Vector2(90, 0), new Vector2(110, 10), new Vector3(-20, 0, 0) },
                    new object[] { UIClipMode.Soft, new Vector2(-120, -60), new Vector2(-100, -40), new Vector3(30, 15, 0) },
                    new object[] { UIClipMode.Hard, new Vector2(-10, -10), new Vector2(10, 10), Vector3.zero },
                };
                foreach (object[] row in rows)
                {
                    panel.clipping = (UIClipMode)row[0];
                    Check.Equal((Vector3)row[3], panel.ComputeClipOffset((Vector2)row[1], (Vector2)row[2]), row[0] + " " + row[1]);
                }
            }
        }
    }
}
