using KestoEngine;

namespace KestoEngineTests
{
    public class UIScreenAnchorTests
    {
        static UIScreenAnchor MakeAnchor(UIKitTestScene scene, Transform parent)
        {
            GameObject go = scene.Make("Anchored");
            if (parent != null)
                go.transform.parent = parent;
            return go.AddComponent<UIScreenAnchor>();
        }

        static Camera MakeCamera(UIKitTestScene scene, Rect pixels, bool orthographic)
        {
            GameObject go = scene.Make("Camera");
            go.transform.position = new Vector3(0f, 0f, -10f);
            Camera cam = go.AddComponent<Camera>();
            cam.orthographic = orthographic;
            cam.orthographicSize = 160f;
            cam.pixelRect = pixels;
            return cam;
        }

        // The nine sides of a clipping panel's area (-50..50, -20..20 around (10, 0)).
        public static void TestTheNineSidesOfAPanelArea()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                panel.transform.position = new Vector3(0f, 0f, 5f);
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(10f, 0f, 100f, 40f);
                UIScreenAnchor anchor = MakeAnchor(scene, null);
                anchor.referencePanel = panel;
                anchor.transform.position = new Vector3(0f, 0f, 3f);
                object[][] cases = {
                    new object[] { UIScreenAnchor.AnchorSide.LowerLeft, -40f, -20f },
                    new object[] { UIScreenAnchor.AnchorSide.MiddleLeft, -40f, 0f },
                    new object[] { UIScreenAnchor.AnchorSide.UpperLeft, -40f, 20f },
                    new object[] { UIScreenAnchor.AnchorSide.UpperCenter, 10f, 20f },
                    new object[] { UIScreenAnchor.AnchorSide.UpperRight, 60f, 20f },
                    new object[] { UIScreenAnchor.AnchorSide.MiddleRight, 60f, 0f },
                    new object[] { UIScreenAnchor.AnchorSide.LowerRight, 60f, -20f },
                    new object[] { UIScreenAnchor.AnchorSide.LowerCenter, 10f, -20f },
                    new object[] { UIScreenAnchor.AnchorSide.Middle, 10f, 0f },
                };
                foreach (object[] c in cases)
                {
                    anchor.anchorSide = (UIScreenAnchor.AnchorSide)c[0];
                    anchor.RunUpdate();
                    Check.Equal(new Vector3((float)c[1], (float)c[2], 3f), anchor.transform.position, c[0].ToString());
                }
                // A shift in parts of the area, rounded to whole units.
                anchor.relativeShift = new Vector2(0.104f, -0.25f);
                anchor.RunUpdate();
                Check.Equal(new Vector3(20f, -10f, 3f), anchor.transform.position, "shifted (10.4, -10)");
                anchor.relativeShift = new Vector2(-0.004f, 0.2875f);
                anchor.RunUpdate();
                Check.Equal(new Vector3(10f, 12f, 3f), anchor.transform.position, "shifted (-0.4, 11.5): both rounded, the half to even");
            }
        }

        // Panel first, then widget, then camera; nothing at all leaves the object alone.
        public static void TestTheReferencePriorityAndNone()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(0f, 0f, 100f, 100f);
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(40f, 20f, 1f));
                w.transform.localPosition = new Vector3(200f, 100f, 0f);
                w.pivot = UIWidget.PivotPoint.BottomLeft;
                UIScreenAnchor anchor = MakeAnchor(scene, null);
                anchor.anchorSide = UIScreenAnchor.AnchorSide.UpperRight;
                anchor.referencePanel = panel;
                anchor.referenceWidget = w;
                anchor.RunUpdate();
                Check.Equal(new Rect(-50f, -50f, 100f, 100f), anchor.referenceRect, "the panel wins");
                anchor.referencePanel = null;
                anchor.RunUpdate();
                Vector3 local = w.transform.localPosition;
                Check.Equal(new Rect(local.x, local.y, 40f, 20f), anchor.referenceRect, "then the widget's rectangle");
                Check.Equal(new Vector3(local.x + 40f, local.y + 20f, 0f), anchor.transform.position, "through the widget's parent");

                UIScreenAnchor lonely = MakeAnchor(scene, null);
                lonely.gameObject.layer = 30;
                lonely.transform.position = new Vector3(7f, 7f, 7f);
                lonely.anchorSide = UIScreenAnchor.AnchorSide.LowerLeft;
                lonely.RunUpdate();
                Check.Equal(new Vector3(7f, 7f, 7f), lonely.transform.position, "no reference: nothing");
            }
        }

        public static void TestAPanelWithoutClippingIsTheVirtualScreen()
        {
            using (var scene = new UIKitTestScene())
            {
                UIKitTime.SetScreenSize(480, 320);
                GameObject top = scene.Make("Root");
                UIScreenRoot root = top.AddComponent<UIScreenRoot>();
                root.scalingStyle = UIScreenRoot.ScalingStyle.Fixed;
                root.fixedHeight = 640;
                UIWidgetPanel panel = scene.MakePanel("Panel");
                panel.transform.parent = top.transform;
                UIScreenAnchor anchor = MakeAnchor(scene, panel.transform);
                anchor.referencePanel = panel;
                anchor.SendMessage("Start");
                Check.Equal(new Rect(-480f, -320f, 960f, 640f), anchor.referenceRect, "an active height of 640 on 320 pixels");

                UIScreenAnchor plain = MakeAnchor(scene, null);
                plain.referencePanel = panel;
                plain.SendMessage("Start");
                Check.Equal(new Rect(-240f, -160f, 480f, 320f), plain.referenceRect, "without a root, the screen");
            }
        }

        // LowerRight of (0, 0, 480, 320) shifted (-0.1, 0.1) is screen point (432, 32); the half
        // pixel goes on only where the platform needs it, when allowed.
        public static void TestCameraPlacementAndTheHalfPixel()
        {
            using (var scene = new UIKitTestScene())
            {
                UIKitTime.SetScreenSize(480, 320);
                Camera cam = MakeCamera(scene, new Rect(0f, 0f, 480f, 320f), true);
                // platform, shift expected
                int[] platforms = { 8, 2, 10, 5, 7, 11 };
                bool[] shifted = { false, true, true, true, true, false };
                bool lowLevel = SystemInfo.graphicsShaderLevel < 40;
                try
                {
                    for (int i = 0; i < platforms.Length; ++i)
                    {
                        UIWidgetPanel.platformOverride = platforms[i];
                        foreach (bool correction in new[] { true, false })
                        {
                            UIScreenAnchor anchor = MakeAnchor(scene, null);
                            anchor.transform.position = new Vector3(0f, 0f, 0f);
                            anchor.anchorSide = UIScreenAnchor.AnchorSide.LowerRight;
                            anchor.relativeShift = new Vector2(-0.1f, 0.1f);
                            anchor.halfPixelCorrection = correction;
                            anchor.referenceCamera = cam;
                            anchor.SendMessage("Start");
                            bool half = shifted[i] && lowLevel;
                            Check.Equal(half, anchor.needsHalfPixel, "platform " + platforms[i]);
                            float dx = half && correction ? -0.5f : 0f;
                            float dy = half && correction ? 0.5f : 0f;
                            Vector3 screen = cam.WorldToScreenPoint(anchor.transform.position);
                            Check.Near(432f + dx, screen.x, 1e-3, "x on platform " + platforms[i] + " correction " + correction);
                            Check.Near(32f + dy, screen.y, 1e-3, "y on platform " + platforms[i] + " correction " + correction);
                            Check.Near(10.0, screen.z, 1e-3, "the depth kept");
                        }
                    }
                }
                finally
                {
                    UIWidgetPanel.platformOverride = -1;
                }
            }
        }

        // Only an orthographic camera rounds; halves through variables go to the nearest even.
        public static void TestCameraRoundingOnlyWhenOrthographic()
        {
            using (var scene = new UIKitTestScene())
            {
                UIKitTime.SetScreenSize(101, 51);
                Camera flat = MakeCamera(scene, new Rect(0f, 0f, 101f, 51f), true);
                UIScreenAnchor anchor = MakeAnchor(scene, null);
                anchor.referenceCamera = flat;
                anchor.RunUpdate();
                Vector3 screen = flat.WorldToScreenPoint(anchor.transform.position);
                Check.Near(50.0, screen.x, 1e-3, "50.5 to the even 50");
                Check.Near(26.0, screen.y, 1e-3, "25.5 to the even 26");

                Camera deep = MakeCamera(scene, new Rect(0f, 0f, 101f, 51f), false);
                anchor.referenceCamera = deep;
                anchor.transform.position = new Vector3(0f, 0f, 5f);
                anchor.RunUpdate();
                screen = deep.WorldToScreenPoint(anchor.transform.position);
                Check.Near(50.5, screen.x, 1e-2, "a perspective camera keeps the half");
                Check.Near(15.0, screen.z, 1e-2);
            }
        }

        public static void TestRunOnceAndWhileAnAnimationPlays()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(0f, 0f, 100f, 100f);
                UIScreenAnchor once = MakeAnchor(scene, null);
                once.referencePanel = panel;
                once.anchorSide = UIScreenAnchor.AnchorSide.UpperLeft;
                once.runOnce = true;
                GameObject go = once.gameObject;
                UIKitFrame.KeepDelayedCalls();
                once.SendMessage("Start");
                Check.Equal(new Vector3(-50f, 50f, 0f), go.transform.position, "placed in Start");
                UIKitFrame.RunDelayedCalls();
                Check.True(go.GetComponent<UIScreenAnchor>() == null, "gone before its next update");

                // While an animation on the object plays, the anchor leaves it alone.
                UIScreenAnchor held = MakeAnchor(scene, null);
                held.referencePanel = panel;
                held.anchorSide = UIScreenAnchor.AnchorSide.LowerRight;
                Animation clipPlayer = TestAnimations.PlayLongClip(held.gameObject);
                held.SendMessage("Awake");
                held.SendMessage("Start");
                Check.True(clipPlayer.isPlaying, "the clip plays");
                Check.Equal(Vector3.zero, held.transform.position, "left alone while it plays");
                clipPlayer.Stop();
                held.RunUpdate();
                Check.Equal(new Vector3(50f, -50f, 0f), held.transform.position, "placed once it stopped");
            }
        }
    }

    // An animation of one long clip, playing.
    public static class TestAnimations
    {
        public static Animation PlayLongClip(GameObject go)
        {
            Animation player = go.AddComponent<Animation>();
            var clip = new AnimationClip();
            clip.name = "Hold";
            clip.SetCurve("", typeof(Transform), "localPosition.z", new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(100f, 0f)));
            player.AddClip(clip, "Hold");
            player.Play("Hold");
            return player;
        }
    }
}
