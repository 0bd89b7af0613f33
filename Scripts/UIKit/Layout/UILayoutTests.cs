using KestoEngine;

namespace KestoEngineTests
{
    public class UILayoutTests
    {
        static Transform Child(UIKitTestScene scene, Transform parent, string name, float z)
        {
            GameObject go = scene.Make(name);
            go.transform.parent = parent;
            go.transform.localPosition = new Vector3(-1f, -1f, z);
            return go.transform;
        }

        public static void TestGridLinesWrapAndKeepDepth()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject top = scene.Make("Grid");
                UIGridLayout grid = top.AddComponent<UIGridLayout>();
                grid.perLine = 3;
                grid.columnWidth = 10f;
                grid.rowHeight = 20f;
                Transform[] items = new Transform[7];
                for (int i = 0; i < 7; ++i)
                    items[i] = Child(scene, top.transform, "item" + i, i * 0.5f);
                grid.Reposition();
                Check.True(grid.pendingLayout, "before start it only pends");
                Check.Equal(new Vector3(-1f, -1f, 0f), items[0].localPosition);
                grid.RunStart();
                Vector2[] expected = {
                    new Vector2(0f, 0f), new Vector2(10f, 0f), new Vector2(20f, 0f),
                    new Vector2(0f, -20f), new Vector2(10f, -20f), new Vector2(20f, -20f),
                    new Vector2(0f, -40f),
                };
                for (int i = 0; i < 7; ++i)
                    Check.Equal(new Vector3(expected[i].x, expected[i].y, i * 0.5f), items[i].localPosition, "item " + i);
                grid.RunUpdate();
                Check.False(grid.pendingLayout, "the pending layout served");

                // Vertical lines, an inactive child skipped or not.
                grid.axis = UIGridLayout.GridAxis.Vertical;
                items[1].gameObject.SetActive(false);
                items[1].localPosition = new Vector3(5f, 5f, 0.5f);
                grid.Reposition();
                Check.Equal(new Vector3(5f, 5f, 0.5f), items[1].localPosition, "skipped, left where it was");
                Check.Equal(new Vector3(0f, -20f, 1f), items[2].localPosition, "second in the first column");
                grid.skipInactive = false;
                grid.Reposition();
                Check.Equal(new Vector3(0f, -20f, 0.5f), items[1].localPosition, "takes a cell");
                Check.Equal(new Vector3(10f, 0f, 1.5f), items[3].localPosition, "next column");
            }
        }

        public static void TestSortByNameAndTheAreaAbove()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Area");
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(0f, 0f, 100f, 100f);
                UIScrollArea area = panel.gameObject.AddComponent<UIScrollArea>();
                UIScrollBar bar = scene.Make("H").AddComponent<UIScrollBar>();
                area.horizontalBar = bar;
                GameObject top = scene.Make("Grid");
                top.transform.parent = panel.transform;
                UIGridLayout grid = top.AddComponent<UIGridLayout>();
                grid.sortByName = true;
                grid.perLine = 0;
                grid.columnWidth = 100f;
                string[] names = { "b", "a", "c" };
                Transform[] items = new Transform[3];
                for (int i = 0; i < 3; ++i)
                {
                    items[i] = Child(scene, top.transform, names[i], 0f);
                    TestQuadWidget w = UITools.CreateWidget<TestQuadWidget>(items[i].gameObject);
                    w.transform.localScale = new Vector3(100f, 100f, 1f);
                }
                grid.RunStart();
                Check.Same(100f, items[0].localPosition.x, "b second");
                Check.Same(0f, items[1].localPosition.x, "a first");
                Check.Same(200f, items[2].localPosition.x, "c third");
                Check.Near(1.0 / 3.0, bar.thumbSize, 1e-6, "the bar follows the new bounds: 100 of 300");
            }
        }

        static void Near(Vector3 expected, Vector3 actual, string message = "")
        {
            Check.True((expected - actual).magnitude < 1e-4f, message + ": expected " + expected + ", got " + actual);
        }

        static Transform Cell(UIKitTestScene scene, Transform parent, string name, Vector2 size)
        {
            Transform t = Child(scene, parent, name, 0f);
            t.gameObject.AddComponent<TestQuadWidget>();
            t.localScale = new Vector3(size.x, size.y, 1f);
            return t;
        }

        public static void TestTableCellsFitTheirWidgets()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject top = scene.Make("Table");
                UITableLayout table = top.AddComponent<UITableLayout>();
                table.padding = new Vector2(2f, 3f);
                int laidOut = 0;
                table.onReposition = delegate { ++laidOut; };
                table.Reposition();
                Check.True(table.pendingLayout, "before start it only pends");
                Check.Equal(0, laidOut);
                table.RunStart();
                Check.Equal(1, laidOut, "called without children too");

                Transform a = Cell(scene, top.transform, "a", new Vector2(30f, 10f));
                Transform b = Cell(scene, top.transform, "b", new Vector2(20f, 40f));
                table.Reposition();
                Near(new Vector3(17f, -23f, 0f), a.localPosition, "centred on the row's height");
                Near(new Vector3(46f, -23f, 0f), b.localPosition, "after the first column and twice the padding, its top a padding down");
                Check.Equal(2, laidOut);

                // One column: every cell of it gets the same x.
                table.columns = 1;
                Transform c = Cell(scene, top.transform, "c", new Vector2(10f, 10f));
                c.gameObject.SetActive(false);
                table.Reposition();
                Near(new Vector3(17f, -8f, 0f), a.localPosition);
                Near(new Vector3(17f, -(10f + 6f) - 23f, 0f), b.localPosition, "the second row, twice the padding below the first");
                Near(new Vector3(-1f, -1f, 0f), c.localPosition, "inactive: no cell");
                Check.Equal(2, table.children.Count);
                table.skipInactive = false;
                table.sortByName = true;
                table.direction = UITableLayout.TableDirection.Up;
                table.Reposition();
                Check.Equal(3, table.children.Count);
                Near(new Vector3(17f, 2f, 0f), a.localPosition, "upward rows");
            }
        }

        // Kept within its panel: a table laid out past the clip is brought back at once.
        public static void TestTableKeptWithinItsPanel()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Window");
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(0f, 0f, 100f, 100f);
                GameObject top = scene.Make("Table");
                top.transform.parent = panel.transform;
                top.transform.localPosition = new Vector3(200f, 0f, 0f);
                UITableLayout table = top.AddComponent<UITableLayout>();
                table.keepWithinPanel = true;
                Cell(scene, top.transform, "a", new Vector2(20f, 20f));
                table.RunStart();
                Bounds b = UIMath.WidgetBoundsIn(panel.transform, top.transform);
                Check.True(b.max.x <= 50.001f && b.min.x >= -50.001f, "inside the clip: " + b);

                // Without keepWithinPanel nothing is touched.
                GameObject free = scene.Make("Free");
                free.transform.parent = panel.transform;
                free.transform.localPosition = new Vector3(300f, 0f, 0f);
                UITableLayout loose = free.AddComponent<UITableLayout>();
                Cell(scene, free.transform, "b", new Vector2(20f, 20f));
                loose.RunStart();
                Check.Same(300f, free.transform.localPosition.x);
            }
        }
    }
}
