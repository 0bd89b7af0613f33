using KestoEngine;

namespace KestoEngineTests
{
    public class UIScreenRootTestReceiver : MonoBehaviour
    {
        public static int calls;
        public static object last;
        void OnKitMessage(object argument) { ++calls; last = argument; }
    }

    public class UIScreenRootTests
    {
        public static void TestHeightsAndScaleFactorsOfTheStyles()
        {
            using (var scene = new UIKitTestScene())
            {
                UIScreenRoot root = scene.Make("Root").AddComponent<UIScreenRoot>();
                // style, screen height, effective height, pixel scale factor
                object[][] rows = {
                    new object[] { UIScreenRoot.ScalingStyle.Adaptive, 1024, 1024, 1f },
                    new object[] { UIScreenRoot.ScalingStyle.Adaptive, 2048, 1536, 0.75f },
                    new object[] { UIScreenRoot.ScalingStyle.Adaptive, 240, 320, 4f / 3f },
                    new object[] { UIScreenRoot.ScalingStyle.Adaptive, 0, 320, 160f },
                    new object[] { UIScreenRoot.ScalingStyle.Fixed, 1536, 720, 0.46875f },
                    new object[] { UIScreenRoot.ScalingStyle.FixedAlternate, 1536, 720, 0.46875f },
                };
                foreach (object[] row in rows)
                {
                    root.scalingStyle = (UIScreenRoot.ScalingStyle)row[0];
                    string what = row[0] + " on " + row[1];
                    Check.Equal((int)row[2], root.EffectiveHeightFor((int)row[1]), what);
                    Check.Near((float)row[3], root.PixelScaleFor((int)row[1]), 1e-6, what);
                }
                Check.Same(1f, UIScreenRoot.PixelScaleFor(scene.Make("Outside")), "outside any root");
                GameObject child = scene.Make("Child");
                child.transform.parent = root.transform;
                Check.Same(root.pixelScaleFactor, UIScreenRoot.PixelScaleFor(child));
            }
        }

        public static void TestUpdateScalesToTwoOverTheHeightAndLegacyAdaptiveConverts()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Root");
                UIScreenRoot root = go.AddComponent<UIScreenRoot>();
                Check.True(UIScreenRoot.roots.Contains(root), "registered on awake");
                root.scalingStyle = UIScreenRoot.ScalingStyle.Fixed;
                root.fixedHeight = 720;
                root.SendMessage("Update");
                Check.Equal(new Vector3(2f / 720f, 2f / 720f, 2f / 720f), go.transform.localScale);
                KestoEngine.Object.DestroyImmediate(root);
                Check.Equal(0, UIScreenRoot.roots.Count, "gone on destroy");

                // Stored before the style existed: the flag turns into the adaptive style.
                GameObject inactive = scene.Make("Legacy");
                inactive.SetActive(false);
                UIScreenRoot legacy = inactive.AddComponent<UIScreenRoot>();
                legacy.legacyAdaptive = true;
                inactive.SetActive(true);
                Check.Equal(UIScreenRoot.ScalingStyle.Adaptive, legacy.scalingStyle);
                Check.False(legacy.legacyAdaptive);
            }
        }

        public static void TestBroadcastReachesEveryRootAndRefusesANullArgument()
        {
            using (var scene = new UIKitTestScene())
            {
                UIScreenRoot a = scene.Make("A").AddComponent<UIScreenRoot>();
                UIScreenRoot b = scene.Make("B").AddComponent<UIScreenRoot>();
                a.gameObject.AddComponent<UIScreenRootTestReceiver>();
                GameObject below = scene.Make("Below");
                below.transform.parent = b.transform;
                below.AddComponent<UIScreenRootTestReceiver>();
                UIScreenRootTestReceiver.calls = 0;
                UIScreenRoot.Broadcast("OnKitMessage", "hello");
                Check.Equal(2, UIScreenRootTestReceiver.calls);
                Check.Equal("hello", (string)UIScreenRootTestReceiver.last);
                LogProbe.Clear();
                UIScreenRoot.Broadcast("OnKitMessage", null);
                Check.Equal(2, UIScreenRootTestReceiver.calls, "nothing sent");
                Check.Equal(1, LogProbe.Count(UIScreenRoot.BroadcastNullArgumentError));
                UIScreenRoot.Broadcast("NoSuchMessage");
                Check.Equal(0, LogProbe.Count("NoSuchMessage"), "no receiver is needed");
            }
        }

        public static void TestARootSwitchesOffAScreenHeightCameraBelowIt()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Root");
                UIScreenRoot root = go.AddComponent<UIScreenRoot>();
                GameObject below = scene.Make("Camera");
                below.transform.parent = go.transform;
                Camera cam = below.AddComponent<Camera>();
                cam.orthographicSize = 300f;
                UIScreenHeightCamera height = below.AddComponent<UIScreenHeightCamera>();
                LogProbe.Clear();
                root.SendMessage("Start");
                Check.Equal(1, LogProbe.Count(UIScreenRoot.OrthoCameraConflictWarning));
                Check.False(height.enabled);
                Check.Same(1f, cam.orthographicSize);
            }
        }

        public static void TestScreenHeightCameraSizesItsCamera()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Height Camera");
                Camera cam = go.AddComponent<Camera>();
                UIScreenHeightCamera height = go.AddComponent<UIScreenHeightCamera>();
                height.SendMessage("Start");
                Check.True(cam.orthographic);
                // viewport, y scale, expected size over the screen height
                object[][] rows = {
                    new object[] { new Rect(0, 0, 1, 1), 1f, 0.5f },
                    new object[] { new Rect(0, 0, 1, 0.5f), 1f, 0.25f },
                    new object[] { new Rect(0, 0, 1, 1), 2f, 1f },
                };
                foreach (object[] row in rows)
                {
                    cam.rect = (Rect)row[0];
                    go.transform.localScale = new Vector3(1f, (float)row[1], 1f);
                    height.SendMessage("Update");
                    Check.Near((float)row[2] * Screen.height, cam.orthographicSize, 1e-3, row[0] + " scale " + row[1]);
                }
            }
        }
    }
}
