using KestoEngine;

namespace KestoEngineTests
{
    public static class TooltipDisplayTests
    {
        // A 480 × 320 screen seen by an orthographic camera of one unit a pixel, and a tooltip under
        // a panel: a label at (8, −6) printing 100 × 20 and a sliced background whose border is
        // left 4, top 3, right 5, bottom 2.
        sealed class Tip : System.IDisposable
        {
            public readonly UIKitTestScene scene = new UIKitTestScene();
            public readonly Camera camera;
            public readonly TooltipDisplay tooltip;
            public readonly UILabelWidget label;
            public readonly UISlicedSpriteWidget background;

            public Tip(bool withCamera)
            {
                UIKitFrame.KeepDelayedCalls();
                UIKitInput.Reset();
                UIKitTime.SetScreenSize(480, 320);
                GameObject cam = scene.Make("Camera");
                cam.transform.position = new Vector3(0f, 0f, -10f);
                camera = cam.AddComponent<Camera>();
                camera.orthographic = true;
                camera.orthographicSize = 160f;
                camera.nearClipPlane = 0.1f;
                camera.farClipPlane = 100f;
                camera.cullingMask = withCamera ? 1 : 0;

                var atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
                atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 64, 64);
                var frame = new UISpriteAtlas.Sprite { name = "frame", outerRect = new Rect(0, 0, 16, 16), innerRect = new Rect(4, 3, 7, 11) };
                atlas.spriteList.Add(frame);

                UIWidgetPanel panel = scene.MakePanel("Panel");
                GameObject go = UITools.CreateChild(panel.gameObject);
                go.name = "Tooltip";
                background = UITools.CreateWidget<UISlicedSpriteWidget>(go);
                background.atlas = atlas;
                background.spriteName = "frame";
                label = UITools.CreateWidget<UILabelWidget>(go);
                label.transform.localPosition = new Vector3(8f, -6f, 0f);
                label.transform.localScale = new Vector3(100f, 20f, 1f);
                tooltip = go.AddComponent<TooltipDisplay>();
                tooltip.textLabel = label;
                tooltip.background = background;
                UIKitFrames.Step(1.0 / 60.0);
            }

            public void Dispose()
            {
                scene.Dispose();
            }
        }

        public static void TestTheBorderSizesTheBackgroundByItsSides()
        {
            using (var t = new Tip(false))
            {
                Check.Equal(new Vector4(4f, 3f, 5f, 2f), t.background.edgeInsets, "left, top, right, bottom");
                UIKitInput.Mouse(100f, 200f);
                TooltipDisplay.ShowText("Hello");
                Check.Equal("Hello", t.label.text);
                // 100 + 4 + 5 + (8 − 4) × 2 across; 20 + 2 + 3 + (6 − 2) × 2 down.
                Check.Equal(new Vector3(117f, 33f, 1f), t.background.transform.localScale);
                Check.Equal(new Vector3(117f, 33f, 1f), t.tooltip.RestingSize);
                Check.Equal(new Vector3(100f - 240f, 200f - 160f, 0f), t.tooltip.RestingPosition, "about the screen centre");

                // At the bottom-right corner it is kept inside the right and bottom edges.
                UIKitInput.Mouse(479f, 1f);
                TooltipDisplay.ShowText("Hello");
                Check.Equal(new Vector3(480f - 117f - 240f, 33f - 160f, 0f), t.tooltip.RestingPosition);
            }
        }

        public static void TestTheCornerWithACamera()
        {
            using (var t = new Tip(true))
            {
                UIKitInput.Mouse(480f, 0f);
                TooltipDisplay.ShowText("Hello");
                Vector3 p = t.tooltip.transform.localPosition;
                Check.Equal(new Vector3(240f - 117f, -160f + 33f, 0f), new Vector3(p.x, p.y, 0f), "moved at once, inside the edges");
                Check.Equal(p, t.tooltip.RestingPosition);

                // A new text moves it to the new pointer and keeps it shown.
                UIKitInput.Mouse(100.4f, 200.4f);
                TooltipDisplay.ShowText("Again");
                p = t.tooltip.transform.localPosition;
                Check.Equal(new Vector2(-140f, 40f), new Vector2(p.x, p.y), "rounded to whole units");
                Check.Equal(1f, t.tooltip.TargetAlpha);
            }
        }

        public static void TestTheFadeAtSixtyFramesASecond()
        {
            using (var t = new Tip(false))
            {
                Check.Equal(0f, t.label.color.a, "invisible from the start");
                UIKitInput.Mouse(240f, 160f);
                TooltipDisplay.ShowText("Hello");
                Vector3 rest = t.tooltip.RestingPosition;
                float expected = 0f;
                int frames = 0;
                while (t.tooltip.CurrentAlpha != 1f && frames < 200)
                {
                    UIKitFrames.Step(1.0 / 60.0);
                    ++frames;
                    float before = expected;
                    expected = Mathf.Lerp(expected, 1f, Time.deltaTime * 10f);
                    if (Mathf.Abs(expected - 1f) < 0.001f)
                        expected = 1f;
                    Check.Same(expected, t.tooltip.CurrentAlpha, "frame " + frames);
                    if (frames == 1)
                        Check.Near(1.0 / 6.0, t.tooltip.CurrentAlpha, 1e-4, "a sixth of the way");
                    Check.Same(expected * expected, t.background.color.a, "alpha squared on every widget");
                    Check.Same(expected * expected, t.label.color.a);
                    Check.Same(1.5f - expected * 0.5f, t.tooltip.transform.localScale.x, "shrinking");
                    Vector3 from = rest - new Vector3(117f * 0.25f, -33f * 0.25f, 0f);
                    Check.Near(Vector3.Lerp(from, rest, expected).x, t.tooltip.transform.localPosition.x, 1e-3);
                    Check.True(before < expected);
                }
                Check.True(frames > 30 && frames < 60, "settles: " + frames + " frames");
                Check.Equal(Vector3.one, t.tooltip.transform.localScale);
                Check.Equal(rest, t.tooltip.transform.localPosition);
                // Settled: nothing is touched any more.
                t.tooltip.transform.localScale = new Vector3(2f, 2f, 2f);
                UIKitFrames.Step(1.0 / 60.0);
                Check.Equal(new Vector3(2f, 2f, 2f), t.tooltip.transform.localScale);

                // Fading out where it stands.
                TooltipDisplay.ShowText("");
                UIKitFrames.Steps(80, 1.0 / 60.0);
                Check.Equal(0f, t.tooltip.CurrentAlpha);
                Check.Equal(0f, t.label.color.a);
                Check.Equal("Hello", t.label.text, "the text stays");
            }
        }

        public static void TestWithoutScalingOrLabel()
        {
            using (var t = new Tip(false))
            {
                t.tooltip.scalingTransitions = false;
                Vector3 start = t.tooltip.transform.localPosition;
                UIKitInput.Mouse(300f, 100f);
                TooltipDisplay.ShowText("Hello");
                UIKitFrames.Steps(5, 1.0 / 60.0);
                Check.True(t.tooltip.CurrentAlpha > 0f);
                Check.Equal(start, t.tooltip.transform.localPosition, "never moves without a camera and scaling");
                Check.Equal(Vector3.one, t.tooltip.transform.localScale);

                t.tooltip.textLabel = null;
                TooltipDisplay.ShowText("Hello");
                Check.Equal(0f, t.tooltip.TargetAlpha, "without a label every text hides it");
            }
            Check.True(TooltipDisplay.Instance == null, "gone with its object");
            TooltipDisplay.ShowText("nobody");
        }

        public static void TestTheViewportFollowsTheMarkers()
        {
            using (var t = new Tip(true))
            {
                t.camera.tag = "MainCamera";
                GameObject own = t.scene.Make("Viewer");
                Camera viewer = own.AddComponent<Camera>();
                viewer.orthographic = true;
                viewer.orthographicSize = 5f;
                var vc = own.AddComponent<ViewportCamera>();
                vc.fullSize = 3f;
                UIKitFrames.Step(1.0 / 60.0);
                Check.Equal(new Rect(0f, 0f, 1f, 1f), viewer.rect, "a marker missing: nothing");
                Check.Equal(5f, viewer.orthographicSize);

                // The left half of the screen, from y 100 to 260.
                vc.topLeft = t.scene.Make("TopLeft").transform;
                vc.topLeft.position = new Vector3(-240f, 100f, 0f);
                vc.bottomRight = t.scene.Make("BottomRight").transform;
                vc.bottomRight.position = new Vector3(0f, -60f, 0f);
                UIKitFrames.Step(1.0 / 60.0);
                Rect r = viewer.rect;
                Check.Near(0.0, r.x, 1e-5, "x");
                Check.Near(100.0 / 320.0, r.y, 1e-5, "y");
                Check.Near(0.5, r.width, 1e-5, "width");
                Check.Near(0.5, r.height, 1e-5, "height");
                Check.Near(1.5, viewer.orthographicSize, 1e-5, "fullSize × height");
            }
        }
    }
}
