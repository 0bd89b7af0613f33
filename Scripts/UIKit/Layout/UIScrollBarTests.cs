using KestoEngine;

namespace KestoEngineTests
{
    public class UIScrollBarTests
    {
        static UIScrollBar MakeBar(UIKitTestScene scene, Vector3 trackScale)
        {
            GameObject go = scene.Make("Bar");
            UIScrollBar bar = go.AddComponent<UIScrollBar>();
            UISpriteWidget track = scene.Make("Track").AddComponent<UISpriteWidget>();
            UISpriteWidget thumb = scene.Make("Thumb").AddComponent<UISpriteWidget>();
            track.transform.parent = go.transform;
            thumb.transform.parent = go.transform;
            track.transform.localScale = trackScale;
            bar.trackSprite = track;
            bar.thumbSprite = thumb;
            return bar;
        }

        public static void TestValueAndThumbSizeClampAndReportOnlyChanges()
        {
            using (var scene = new UIKitTestScene())
            {
                UIScrollBar bar = MakeBar(scene, new Vector3(200f, 20f, 1f));
                bar.RelayoutNow();
                int heard = 0;
                bar.onValueChanged = delegate { ++heard; };
                object[][] cases = {
                    new object[] { 1.5f, 1f, 1 },
                    new object[] { 1f, 1f, 1 },
                    new object[] { -2f, 0f, 2 },
                    new object[] { 0.25f, 0.25f, 3 },
                };
                foreach (object[] c in cases)
                {
                    bar.value = (float)c[0];
                    Check.Same((float)c[1], bar.value, "value " + c[0]);
                    Check.Equal((int)c[2], heard, "reports after " + c[0]);
                }
                Check.True(bar.layoutPending, "the layout waits for the update");
                bar.thumbSize = 7f;
                Check.Equal(3, heard, "1 already");
                bar.thumbSize = 0.25f;
                Check.Equal(4, heard);
            }
        }

        public static void TestLayoutHorizontalVerticalAndTheTurn()
        {
            using (var scene = new UIKitTestScene())
            {
                UIScrollBar bar = MakeBar(scene, new Vector3(200f, 20f, 1f));
                bar.thumbSize = 0.25f;
                bar.value = 1f;
                bar.RunUpdate();
                Check.False(bar.layoutPending);
                Transform thumb = bar.thumbSprite.transform;
                Check.Equal(new Vector3(50f, 20f, 1f), thumb.localScale);
                Check.Equal(new Vector3(150f, 0f, 0f), thumb.localPosition, "at the end, unsnapped");
                Check.True(bar.thumbSprite.pivot == UIWidget.PivotPoint.Left && bar.trackSprite.pivot == UIWidget.PivotPoint.Left);
                bar.inverted = true;
                bar.RelayoutNow();
                Check.Equal(new Vector3(0f, 0f, 0f), thumb.localPosition, "inverted: the other end");
                bar.inverted = false;

                // Turning a lying track stands it up and lays out at once.
                bar.direction = UIScrollBar.Direction.Vertical;
                Check.Equal(new Vector3(20f, 200f, 1f), bar.trackSprite.transform.localScale);
                Check.False(bar.layoutPending, "laid out at once");
                Check.Equal(new Vector3(20f, 50f, 1f), thumb.localScale);
                Check.Equal(new Vector3(0f, -150f, 0f), thumb.localPosition, "value 1 at the bottom");
                Check.True(bar.thumbSprite.pivot == UIWidget.PivotPoint.Top);
                bar.direction = UIScrollBar.Direction.Vertical;
                Check.Equal(new Vector3(20f, 200f, 1f), bar.trackSprite.transform.localScale, "a standing track stays");

                // A track without length leaves the thumb no length either.
                bar.trackSprite.transform.localScale = new Vector3(0f, 0f, 1f);
                bar.RelayoutNow();
                Check.Equal(new Vector3(0f, 0f, 1f), thumb.localScale);
            }
        }

        public static void TestAlphaSwitchesTheObjects()
        {
            using (var scene = new UIKitTestScene())
            {
                UIScrollBar bar = MakeBar(scene, new Vector3(200f, 20f, 1f));
                bar.alpha = 0f;
                Check.False(bar.thumbSprite.gameObject.activeSelf || bar.trackSprite.gameObject.activeSelf);
                bar.alpha = 0.01f;
                Check.True(bar.thumbSprite.gameObject.activeSelf && bar.trackSprite.gameObject.activeSelf);
                Check.Near(0.01, bar.alpha, 1e-6);
                UIScrollBar empty = scene.Make("Empty").AddComponent<UIScrollBar>();
                Check.Same(0f, empty.alpha, "no sprites");
                empty.RelayoutNow();
                empty.ScrollToLocal(Vector2.zero);
                Check.Same(0f, empty.value, "nothing moves without sprites");
            }
        }

        // A thumb grabbed at its centre follows the pointer's travel from there; the track jumps the
        // thumb's centre to the pointer. One unit a pixel, the bar's left end on the screen's centre.
        public static void TestThumbAndTrackFollowThePointer()
        {
            using (var scene = new UIKitTestScene())
            {
                UIKitTime.SetScreenSize(480, 320);
                GameObject camGo = scene.Make("Camera");
                camGo.transform.position = new Vector3(0f, 0f, -10f);
                Camera cam = camGo.AddComponent<Camera>();
                cam.orthographic = true;
                cam.orthographicSize = 160f;
                cam.nearClipPlane = 0.1f;
                cam.farClipPlane = 100f;
                UICamera.activeCamera = cam;
                UIScrollBar bar = MakeBar(scene, new Vector3(200f, 20f, 1f));
                bar.thumbSprite.gameObject.AddComponent<BoxCollider>();
                bar.trackSprite.gameObject.AddComponent<BoxCollider>();
                bar.thumbSize = 0.25f;
                int ended = 0;
                bar.onDragEnded = delegate { ++ended; };
                bar.RunStart();
                UIEventCallbacks thumb = bar.thumbSprite.GetComponent<UIEventCallbacks>();
                UIEventCallbacks track = bar.trackSprite.GetComponent<UIEventCallbacks>();
                Check.True(thumb != null && track != null, "handlers on both sprites");
                var pointer = new UICamera.MouseOrTouch();
                UICamera.activePointer = pointer;
                thumb.onPressChanged(thumb.gameObject, true);
                Check.Same(0f, bar.value, "a press on the thumb moves nothing");
                object[][] drags = { new object[] { 75f, 0.5f }, new object[] { 150f, 1f }, new object[] { 400f, 1f } };
                foreach (object[] d in drags)
                {
                    pointer.accumulatedDelta = new Vector2((float)d[0], 7f);
                    thumb.onDragged(thumb.gameObject, Vector2.zero);
                    bar.RelayoutNow();
                    Check.Near((float)d[1], bar.value, 1e-4, "travel " + d[0]);
                }
                thumb.onPressChanged(thumb.gameObject, false);
                Check.Equal(1, ended);
                UICamera.lastPointerPosition = new Vector2(240f + 100f, 160f);
                track.onPressChanged(track.gameObject, true);
                Check.Near(0.5, bar.value, 1e-4, "the thumb's centre jumps to the pointer");
                Check.Equal(1, ended, "only a release ends a drag");
            }
        }
    }
}
