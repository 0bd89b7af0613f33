using KestoEngine;

namespace KestoEngineTests
{
    // A clipped panel (0, 0, 100, 100) with a scroll area over one content widget, an
    // orthographic camera of one unit per pixel on a 480 x 320 screen, and a pointer driven by hand.
    public sealed class ScrollFixture
    {
        public UIKitTestScene scene;
        public UIWidgetPanel panel;
        public UIScrollArea area;
        public TestQuadWidget content;
        public Camera cam;
        public UICamera.MouseOrTouch pointer;
        Vector2 pressAt;

        public ScrollFixture(UIKitTestScene s, Vector2 contentSize, UIClipMode clipping)
        {
            scene = s;
            UIKitTime.SetScreenSize(480, 320);
            GameObject camGo = scene.Make("Camera");
            camGo.transform.position = new Vector3(0f, 0f, -10f);
            cam = camGo.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 160f;
            cam.nearClipPlane = 0.1f;
            cam.farClipPlane = 100f;
            panel = scene.MakePanel("Area");
            panel.clipping = clipping;
            panel.clipArea = new Vector4(0f, 0f, 100f, 100f);
            area = panel.gameObject.AddComponent<UIScrollArea>();
            content = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(contentSize.x, contentSize.y, 1f));
            // Widgets are centred on their position: the contents start at the clip's top edge.
            content.transform.localPosition = new Vector3(0f, 50f - contentSize.y * 0.5f, 0f);
            UICamera.activeCamera = cam;
        }

        public static Vector3 World(Vector2 screen)
        {
            return new Vector3(screen.x - 240f, screen.y - 160f, 0f);
        }

        public void Press(Vector2 screen)
        {
            pointer = new UICamera.MouseOrTouch();
            pointer.position = screen;
            pressAt = screen;
            UICamera.activePointer = pointer;
            UICamera.activePointerId = 1;
            UICamera.lastRaycastHit.point = World(screen);
            area.HandlePress(true);
        }

        public void DragTo(Vector2 screen)
        {
            Vector2 delta = screen - pointer.position;
            pointer.position = screen;
            pointer.accumulatedDelta = screen - pressAt;
            area.HandleDrag(delta);
        }

        public void Release()
        {
            area.HandlePress(false);
        }

        public void Frame(double seconds)
        {
            UIKitClock.Advance(seconds);
            area.RunUpdate();
        }

        public float y { get { return area.transform.localPosition.y; } }
    }

    public class UIScrollAreaTests
    {
        public static void TestASpringStopsWithinItsSnapDistanceExactlyOnTarget()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Spring");
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(10f, 20f, 100f, 100f);
                SpringScroll spring = SpringScroll.Begin(panel.gameObject, new Vector3(200f, 0f, 0f), 10f);
                Check.Same(10f, spring.strength);
                int done = 0;
                spring.whenDone = delegate { ++done; };
                spring.RunUpdate();
                Check.Near(1.0, spring.snapDistance, 1e-5, "0.5 % of 200");
                int frames = 0;
                while (spring.enabled && frames < 1000)
                {
                    Vector3 before = panel.transform.localPosition;
                    Vector4 clipBefore = panel.clipArea;
                    UIKitClock.Advance(0.02);
                    spring.RunUpdate();
                    Vector3 moved = panel.transform.localPosition - before;
                    Check.Near(clipBefore.x - moved.x, panel.clipArea.x, 1e-3, "the clip moves opposite");
                    Check.Same(clipBefore.y, panel.clipArea.y);
                    if (spring.enabled)
                        Check.True(200f - panel.transform.localPosition.x > 1f, "still more than a unit away");
                    ++frames;
                }
                Check.Equal(new Vector3(200f, 0f, 0f), panel.transform.localPosition, "exactly on target");
                Check.Near(10.0 - 200.0, panel.clipArea.x, 1e-3, "the window stayed on screen");
                Check.Equal(1, done);
                Check.False(spring.enabled);
                UIKitClock.Advance(0.02);
                Check.Equal(1, done, "reported once");
            }
        }

        public static void TestBeginRetargetsARunningSpringAndAPanelIsOptional()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Spring");
                SpringScroll spring = SpringScroll.Begin(panel.gameObject, new Vector3(0f, 100f, 0f), 10f);
                spring.RunUpdate();
                float snap = spring.snapDistance;
                UIKitClock.Advance(0.02);
                spring.RunUpdate();
                Check.True(SpringScroll.Begin(panel.gameObject, new Vector3(0f, 400f, 0f), 20f) == spring, "the same component");
                Check.Same(snap, spring.snapDistance, "no new snap distance");
                Check.True(spring.whenDone == null);

                // Without a panel the object still moves.
                GameObject lone = scene.Make("Lone");
                SpringScroll free = SpringScroll.Begin(lone, new Vector3(50f, 0f, 0f), 1000f);
                free.RunUpdate();
                UIKitClock.Advance(0.05);
                free.RunUpdate();
                Check.Equal(new Vector3(50f, 0f, 0f), lone.transform.localPosition);
                Check.False(free.enabled);

                // A target equal to the position ends at the first step.
                GameObject still = scene.Make("Still");
                SpringScroll at = SpringScroll.Begin(still, Vector3.zero, 10f);
                at.RunUpdate();
                Check.False(at.enabled);
            }
        }

        public static void TestDragFollowsTheFingerAfterTheSwallowedFirstStep()
        {
            using (var scene = new UIKitTestScene())
            {
                var f = new ScrollFixture(scene, new Vector2(100f, 200f), UIClipMode.Hard);
                int ended = 0;
                f.area.dragEnded = delegate { ++ended; };
                f.Press(new Vector2(240f, 160f));
                f.DragTo(new Vector2(240f, 170f));
                Check.Same(0f, f.y, "the first step is swallowed");
                Check.True(f.pointer.clickPolicy == UICamera.ClickPolicy.UnlessDragged);
                f.DragTo(new Vector2(240f, 180f));
                Check.Near(10.0, f.y, 1e-4);
                Check.Near(-10.0, f.panel.clipArea.y, 1e-4, "the clip moves the other way");
                f.DragTo(new Vector2(240f, 190f));
                Check.Near(20.0, f.y, 1e-4);
                // lerp(m, m + 10 x 0.35, 0.67) twice
                Check.Near(4.69, f.area.glideVelocity.y, 1e-4);
                f.Release();
                Check.Equal(1, ended, "at release");
                float last = f.y;
                int frames = 0;
                while (ended < 2 && frames < 200)
                {
                    f.Frame(0.05);
                    Check.True(f.y >= last, "glides on upward");
                    last = f.y;
                    ++frames;
                }
                Check.Equal(2, ended, "again when the momentum died");
                Check.Near(20.0 + 4.69 * 0.06 / 0.009, f.y, 1.0, "the glide's length");
                Check.Near(-f.y, f.panel.clipArea.y, 1e-3);
            }
        }

        public static void TestPastAnEdgeCoastHoldsAndSpringBackSpringsOnRelease()
        {
            using (var scene = new UIKitTestScene())
            {
                var coast = new ScrollFixture(scene, new Vector2(100f, 200f), UIClipMode.Hard);
                coast.area.dragInertia = UIScrollArea.DragInertia.Coast;
                coast.Press(new Vector2(240f, 160f));
                coast.DragTo(new Vector2(240f, 150f));
                coast.DragTo(new Vector2(240f, 140f));
                coast.DragTo(new Vector2(240f, 130f));
                Check.Same(0f, coast.y, "held at the top edge during the drag");
                coast.Release();
                Check.True(coast.area.GetComponent<SpringScroll>() == null, "nothing springs");
            }
            using (var scene = new UIKitTestScene())
            {
                var back = new ScrollFixture(scene, new Vector2(100f, 200f), UIClipMode.Hard);
                back.Press(new Vector2(240f, 160f));
                back.DragTo(new Vector2(240f, 150f));
                back.DragTo(new Vector2(240f, 140f));
                Check.Near(-10.0, back.y, 1e-4, "the first step past the edge at full speed");
                back.DragTo(new Vector2(240f, 130f));
                Check.Near(-15.0, back.y, 1e-4, "then half speed");
                Check.Near(-2.345, back.area.glideVelocity.y, 1e-4, "and half the momentum");
                back.Release();
                SpringScroll spring = back.area.GetComponent<SpringScroll>();
                Check.True(spring != null && spring.enabled, "springs back");
                Check.Same(13f, spring.strength);
                Check.Near(0.0, spring.target.y, 1e-4);
            }
        }

        public static void TestLockedAxesAndTheWheel()
        {
            using (var scene = new UIKitTestScene())
            {
                var f = new ScrollFixture(scene, new Vector2(300f, 300f), UIClipMode.Hard);
                f.area.dragAxes = new Vector3(1f, 0f, 1f);
                f.Press(new Vector2(240f, 160f));
                f.DragTo(new Vector2(230f, 150f));
                f.DragTo(new Vector2(220f, 140f));
                Check.Near(-10.0, f.area.transform.localPosition.x, 1e-4);
                Check.Same(0f, f.y, "never vertically");
                f.Release();

                // Contents that only overflow vertically cannot move on a horizontal-only area.
                var tall = new ScrollFixture(scene, new Vector2(100f, 300f), UIClipMode.Hard);
                tall.area.dragOnlyIfOverflowing = true;
                Check.True(tall.area.mayScroll);
                tall.area.dragAxes = new Vector3(1f, 0f, 1f);
                Check.False(tall.area.mayScroll, "the vertical extent is ignored");

                UIScrollArea a = tall.area;
                a.HandleWheel(1f);
                Check.Same(0f, a.wheelAmount, "a wheel factor of 0 ignores the wheel");
                a.wheelFactor = 2f;
                object[][] steps = {
                    new object[] { 0.5f, 1f },
                    new object[] { 0.25f, 1.5f },
                    new object[] { -0.1f, -0.2f },
                    new object[] { -0.1f, -0.4f },
                    new object[] { 0f, 0f },
                };
                foreach (object[] s in steps)
                {
                    a.HandleWheel((float)s[0]);
                    Check.Near((float)s[1], a.wheelAmount, 1e-6, "wheel " + s[0]);
                }
            }
        }

        public static void TestBarNumbersFollowContentsAndClip()
        {
            using (var scene = new UIKitTestScene())
            {
                var f = new ScrollFixture(scene, new Vector2(100f, 200f), UIClipMode.Hard);
                UIScrollBar h = scene.Make("H").AddComponent<UIScrollBar>();
                UIScrollBar v = scene.Make("V").AddComponent<UIScrollBar>();
                f.area.horizontalBar = h;
                f.area.verticalBar = v;
                f.area.RunStart();
                Check.Same(1f, h.thumbSize, "as wide as the clip");
                Check.Same(0f, h.value);
                Check.Same(0.5f, v.thumbSize, "twice the clip height");
                Check.Same(0f, v.value, "at the top");
                f.area.ShiftLocal(new Vector3(0f, 100f, 0f));
                Check.Same(1f, v.value, "at the bottom");
                Check.Same(0.5f, v.thumbSize);

                f.area.SetScrollFraction(0f, 0.5f, false);
                Check.Near(50.0, f.y, 1e-4, "half way down");
                Check.Near(-50.0, f.panel.clipArea.y, 1e-4);
                f.area.ReturnHome();
                Check.Near(0.0, f.y, 1e-4, "home at the top");
            }
        }

        // The area writing its bars does not hear itself: a spring that refreshes the bars at every
        // step keeps running.
        public static void TestBarCallbacksAreNotEchoed()
        {
            using (var scene = new UIKitTestScene())
            {
                var f = new ScrollFixture(scene, new Vector2(100f, 200f), UIClipMode.Hard);
                UIScrollBar v = scene.Make("V").AddComponent<UIScrollBar>();
                f.area.verticalBar = v;
                f.area.RunStart();
                SpringScroll spring = SpringScroll.Begin(f.panel.gameObject, new Vector3(0f, 100f, 0f), 10f);
                spring.RunUpdate();
                UIKitClock.Advance(0.05);
                spring.RunUpdate();
                Check.True(spring.enabled, "still running");
                Check.True(v.value > 0f && v.value < 1f, "the bar follows: " + v.value);

                // A bar moved by the user moves the contents.
                v.value = 1f;
                Check.False(spring.enabled, "placing stops the spring");
                Check.Near(100.0, f.y, 1e-4);
                Check.Same(1f, v.value);
            }
        }

        public static void TestBarsFadeInAndOut()
        {
            using (var scene = new UIKitTestScene())
            {
                var f = new ScrollFixture(scene, new Vector2(100f, 200f), UIClipMode.Hard);
                UIScrollBar v = scene.Make("V").AddComponent<UIScrollBar>();
                UISpriteWidget thumb = scene.Make("Thumb").AddComponent<UISpriteWidget>();
                UISpriteWidget track = scene.Make("Track").AddComponent<UISpriteWidget>();
                v.thumbSprite = thumb;
                v.trackSprite = track;
                f.area.verticalBar = v;
                f.area.barVisibility = UIScrollArea.ScrollBarVisibility.WhileDragging;
                f.area.RunStart();
                Check.Same(1f, v.alpha, "shown: the area can move vertically");
                f.Frame(0.1);
                Check.Near(0.7, v.alpha, 1e-4, "fading out within 1/3 s");
                f.Frame(0.25);
                Check.Same(0f, v.alpha);
                Check.False(thumb.gameObject.activeSelf, "hidden bars switch their objects off");
                f.Press(new Vector2(240f, 160f));
                f.DragTo(new Vector2(240f, 170f));
                f.Frame(0.1);
                Check.Near(0.6, v.alpha, 1e-4, "fading in within 1/6 s");
                Check.True(thumb.gameObject.activeSelf);
            }
        }

        // Contents of no size, and an area without bars, leave everything where it is.
        public static void TestZeroSizeContentsLeavePositionsUnchanged()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Empty");
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(5f, 6f, 100f, 100f);
                UIScrollArea area = panel.gameObject.AddComponent<UIScrollArea>();
                UIScrollBar bar = scene.Make("V").AddComponent<UIScrollBar>();
                area.verticalBar = bar;
                area.RunStart();
                area.SetScrollFraction(0.5f, 0.5f, false);
                area.ReturnHome();
                Check.False(area.PullBackInside(true), "nothing to pull");
                Check.Equal(Vector3.zero, panel.transform.localPosition);
                Check.Equal(new Vector4(5f, 6f, 100f, 100f), panel.clipArea);
                Check.Same(1f, bar.thumbSize, "the bar untouched");
                Check.Same(0f, bar.value);
                area.homePending = true;
                area.RunUpdate();
                Check.False(area.homePending, "served, moving nothing");
                Check.Equal(Vector3.zero, panel.transform.localPosition);
            }
        }
    }
}
