using KestoEngine;

namespace KestoEngineTests
{
    public class UIScreenStretchTests
    {
        static UIScreenStretch Make(UIKitTestScene scene, UIScreenStretch.Mode mode)
        {
            UIScreenStretch stretch = scene.Make("Stretched").AddComponent<UIScreenStretch>();
            stretch.transform.localScale = new Vector3(1f, 1f, 7f);
            stretch.stretchMode = mode;
            return stretch;
        }

        // The six modes over a panel area of 960 x 640 (a panel without clipping on that screen).
        public static void TestTheModesOverAPanelArea()
        {
            using (var scene = new UIKitTestScene())
            {
                UIKitTime.SetScreenSize(960, 640);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                // mode, size factor, content size, expected scale
                object[][] cases = {
                    new object[] { UIScreenStretch.Mode.Both, new Vector2(0.5f, 1f), Vector2.one, new Vector3(480f, 640f, 7f) },
                    new object[] { UIScreenStretch.Mode.Width, new Vector2(0.25f, 1f), Vector2.one, new Vector3(240f, 1f, 7f) },
                    new object[] { UIScreenStretch.Mode.Height, new Vector2(1f, 0.5f), Vector2.one, new Vector3(1f, 320f, 7f) },
                    new object[] { UIScreenStretch.Mode.FromHeight, new Vector2(0.5f, 0.25f), Vector2.one, new Vector3(320f, 160f, 7f) },
                    // 4:3 content on 3:2: filling takes the width and overflows the height, fitting the height.
                    new object[] { UIScreenStretch.Mode.FillAspect, Vector2.one, new Vector2(4f, 3f), new Vector3(960f, 720f, 7f) },
                    new object[] { UIScreenStretch.Mode.FitAspect, Vector2.one, new Vector2(4f, 3f), new Vector3(853.3333f, 640f, 7f) },
                    new object[] { UIScreenStretch.Mode.FillAspect, Vector2.one, new Vector2(2f, 1f), new Vector3(1280f, 640f, 7f) },
                    new object[] { UIScreenStretch.Mode.FitAspect, Vector2.one, new Vector2(2f, 1f), new Vector3(960f, 480f, 7f) },
                    new object[] { UIScreenStretch.Mode.None, Vector2.one, Vector2.one, new Vector3(1f, 1f, 7f) },
                };
                foreach (object[] c in cases)
                {
                    UIScreenStretch stretch = Make(scene, (UIScreenStretch.Mode)c[0]);
                    stretch.referencePanel = panel;
                    stretch.sizeFactor = (Vector2)c[1];
                    stretch.contentSize = (Vector2)c[2];
                    stretch.RunUpdate();
                    Vector3 expected = (Vector3)c[3];
                    Vector3 got = stretch.transform.localScale;
                    string label = c[0] + " " + c[2];
                    Check.Near(expected.x, got.x, 1e-3, label);
                    Check.Near(expected.y, got.y, 1e-3, label);
                    Check.Same(7f, got.z, "z is never changed: " + label);
                }
            }
        }

        public static void TestClippedPanelsWidgetsAndNothing()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                panel.clipping = UIClipMode.Soft;
                panel.clipArea = new Vector4(5f, 5f, 300f, 100f);
                UIScreenStretch stretch = Make(scene, UIScreenStretch.Mode.Both);
                stretch.referencePanel = panel;
                stretch.RunUpdate();
                Check.Equal(new Rect(-145f, -45f, 300f, 100f), stretch.referenceRect);
                Check.Equal(new Vector3(300f, 100f, 7f), stretch.transform.localScale);

                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(40f, 20f, 1f));
                w.transform.localPosition = new Vector3(100f, 50f, 0f);
                stretch.referencePanel = null;
                stretch.referenceWidget = w;
                stretch.RunUpdate();
                Check.Equal(new Rect(80f, 40f, 40f, 20f), stretch.referenceRect, "a centred widget's rectangle");
                Check.Equal(new Vector3(40f, 20f, 7f), stretch.transform.localScale);

                // A reference of no height or content of no size keeps the aspect modes' scale.
                UIScreenStretch flat = Make(scene, UIScreenStretch.Mode.FitAspect);
                flat.referenceWidget = w;
                w.transform.localScale = new Vector3(40f, 0f, 1f);
                flat.RunUpdate();
                Check.Equal(new Vector3(1f, 1f, 7f), flat.transform.localScale, "no height: no aspect");
                w.transform.localScale = new Vector3(40f, 20f, 1f);
                flat.stretchMode = UIScreenStretch.Mode.FillAspect;
                flat.contentSize = new Vector2(0f, 3f);
                flat.RunUpdate();
                Check.Equal(new Vector3(1f, 1f, 7f), flat.transform.localScale, "content of no width");
                flat.contentSize = new Vector2(2f, 1f);
                flat.RunUpdate();
                Check.Equal(new Vector3(40f, 20f, 7f), flat.transform.localScale, "then it stretches again");

                UIScreenStretch lone = Make(scene, UIScreenStretch.Mode.Both);
                lone.gameObject.layer = 30;
                lone.SendMessage("Start");
                lone.RunUpdate();
                Check.Equal(new Vector3(1f, 1f, 7f), lone.transform.localScale, "nothing to follow");
            }
        }

        // A camera's rectangle is in real pixels: under a root that scales them, the root's
        // active height stands for the rectangle's height.
        public static void TestACameraUnderAScalingRoot()
        {
            using (var scene = new UIKitTestScene())
            {
                UIKitTime.SetScreenSize(768, 1024);
                GameObject top = scene.Make("Root");
                top.layer = 9;
                UIScreenRoot root = top.AddComponent<UIScreenRoot>();
                root.scalingStyle = UIScreenRoot.ScalingStyle.Fixed;
                root.fixedHeight = 768;
                Check.Same(0.75f, root.pixelScaleFactor);
                GameObject eye = scene.Make("Camera");
                Camera cam = eye.AddComponent<Camera>();
                cam.cullingMask = 1 << 9;
                UIScreenStretch stretch = Make(scene, UIScreenStretch.Mode.Both);
                stretch.gameObject.layer = 9;
                stretch.transform.parent = top.transform;
                stretch.SendMessage("Start");
                Check.True(stretch.referenceCamera == cam, "the camera of its layer");
                stretch.RunUpdate();
                Check.Near(576.0, stretch.transform.localScale.x, 1e-3, "768 wide at 0.75");
                Check.Near(768.0, stretch.transform.localScale.y, 1e-3, "the root's height");

                Animation clipPlayer = TestAnimations.PlayLongClip(stretch.gameObject);
                stretch.SendMessage("Awake");
                stretch.transform.localScale = Vector3.one;
                stretch.RunUpdate();
                Check.Equal(Vector3.one, stretch.transform.localScale, "left to the playing animation");
                clipPlayer.Stop();
            }
        }
    }
}
