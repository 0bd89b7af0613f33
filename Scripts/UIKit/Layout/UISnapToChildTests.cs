using KestoEngine;

namespace KestoEngineTests
{
    public class UISnapToChildTests
    {
        // Four pages 100 apart under a 100 x 100 window, the container at the area's origin.
        static UIScrollArea MakePages(UIKitTestScene scene, out Transform container, out Transform[] pages)
        {
            UIWidgetPanel panel = scene.MakePanel("Area");
            panel.clipping = UIClipMode.Hard;
            panel.clipArea = new Vector4(0f, 0f, 100f, 100f);
            UIScrollArea area = panel.gameObject.AddComponent<UIScrollArea>();
            container = scene.Make("Pages").transform;
            container.parent = panel.transform;
            pages = new Transform[4];
            for (int i = 0; i < 4; ++i)
            {
                pages[i] = scene.Make("page" + i).transform;
                pages[i].parent = container;
                pages[i].localPosition = new Vector3(100f * i, 5f, 0f);
            }
            return area;
        }

        static void RunSpring(SpringScroll spring)
        {
            for (int i = 0; i < 500 && spring.enabled; ++i)
            {
                UIKitClock.Advance(0.02);
                spring.RunUpdate();
            }
        }

        public static void TestASnapPicksThePageTheMomentumWouldReach()
        {
            using (var scene = new UIKitTestScene())
            {
                Transform container;
                Transform[] pages;
                UIScrollArea area = MakePages(scene, out container, out pages);
                area.dragAxes = new Vector3(1f, 0f, 1f);
                UIScrollBar bar = scene.Make("H").AddComponent<UIScrollBar>();
                area.horizontalBar = bar;
                int before = 0;
                area.dragEnded = delegate { ++before; };
                bar.onDragEnded = delegate { ++before; };
                UISnapToChild snap = container.gameObject.AddComponent<UISnapToChild>();
                Check.True(snap.snappedObject == pages[0].gameObject, "enabling snaps to the page in the window");
                int finished = 0;
                snap.snapFinished = delegate { ++finished; };

                // Contents moved 30 to the left with momentum further left: the pick lies at 30 + 15 x 3.5.
                area.ShiftLocal(new Vector3(-30f, 0f, 0f));
                area.glideVelocity = new Vector3(-15f, 0f, 0f);
                area.dragEnded();
                Check.Equal(0, before, "the area's callback was replaced");
                Check.True(snap.snappedObject == pages[1].gameObject, "the page the momentum reaches, not page 0 under the centre");
                Check.Equal(Vector3.zero, area.glideVelocity, "the glide is taken over by the spring");
                SpringScroll spring = area.GetComponent<SpringScroll>();
                Check.Same(8f, spring.strength);
                RunSpring(spring);
                Check.Equal(new Vector3(-100f, 0f, 0f), area.transform.localPosition, "page 1 centred; the locked axis untouched");
                Check.Near(100.0, area.panel.clipArea.x, 1e-3);
                Check.Same(0f, area.panel.clipArea.y);
                Check.Equal(1, finished);
                bar.onDragEnded();
                Check.Equal(0, before, "the bar's callback was replaced");
            }
        }

        public static void TestNoChildrenAndNoArea()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Area");
                panel.gameObject.AddComponent<UIScrollArea>();
                GameObject empty = scene.Make("Empty");
                empty.transform.parent = panel.transform;
                UISnapToChild snap = empty.AddComponent<UISnapToChild>();
                Check.True(snap.snappedObject == null);
                Check.True(panel.GetComponent<SpringScroll>() == null, "no spring");

                LogProbe.Clear();
                UISnapToChild lone = scene.Make("Lone").AddComponent<UISnapToChild>();
                Check.Equal(1, LogProbe.Count("UISnapToChild" + UISnapToChild.UiSnapNeedsAreaStart + "UIScrollArea" + UISnapToChild.UiSnapNeedsAreaEnd));
                Check.False(lone.enabled);
            }
        }
    }
}
