using KestoEngine;

namespace KestoEngineTests
{
    public class UIWidgetsAtTests
    {
        const int Layer = 8;

        // An event camera over the probe's 128 x 128 screen: one unit a pixel, the centre at (64, 64).
        static UICamera MakeEventCamera(UIControlScene scene)
        {
            UIKitInput.Reset();
            GameObject go = scene.Make("Event Camera");
            go.transform.position = new Vector3(0f, 0f, -10f);
            Camera cam = go.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = Screen.height * 0.5f;
            cam.cullingMask = 1 << Layer;
            return go.AddComponent<UICamera>();
        }

        static TestQuadWidget Place(UIControlScene scene, UIWidgetPanel panel, string name, float x, float y, float size)
        {
            TestQuadWidget w = scene.scene.MakeWidget<TestQuadWidget>(panel, new Vector3(size, size, 1f));
            w.name = name;
            w.transform.localPosition = new Vector3(x, y, 0f);
            return w;
        }

        public static void TestTheWidgetsUnderThePointComeHighestDepthFirst()
        {
            using (var scene = new UIControlScene())
            {
                MakeEventCamera(scene);
                UIWidgetPanel panel = scene.scene.MakePanel("Root");
                panel.gameObject.layer = Layer;
                TestQuadWidget low = Place(scene, panel, "Low", 0f, 0f, 40f);
                TestQuadWidget high = Place(scene, panel, "High", 10f, 0f, 40f);
                Place(scene, panel, "Away", 50f, 50f, 10f);
                high.depth = 5;
                UIList<UIWidget> under = UIWidget.WidgetsAt(panel.gameObject, new Vector2(64f, 64f));
                Check.Equal(2, under.size, "two widgets under the centre");
                Check.True(under[0] == high && under[1] == low, "highest depth first: " + under[0].name);
                Check.Equal(0, UIWidget.WidgetsAt(panel.gameObject, new Vector2(2f, 2f)).size, "none in the corner");
                high.gameObject.SetActive(false);
                Check.Equal(1, UIWidget.WidgetsAt(panel.gameObject, new Vector2(64f, 64f)).size, "inactive widgets left out");

                panel.gameObject.layer = 3;
                Check.Equal(0, UIWidget.WidgetsAt(panel.gameObject, new Vector2(64f, 64f)).size, "no event camera for the layer");
                Check.Equal(0, UIWidget.WidgetsAt(null, new Vector2(64f, 64f)).size, "no root");
            }
        }

        public static void TestASpriteWidgetIsSlicedWhenItsSpriteHasBorders()
        {
            using (var scene = new UIControlScene())
            {
                UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
                atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 64, 64);
                var plain = new UISpriteAtlas.Sprite();
                plain.name = "Plain";
                plain.outerRect = plain.innerRect = new Rect(0f, 0f, 16f, 16f);
                var framed = new UISpriteAtlas.Sprite();
                framed.name = "Framed";
                framed.outerRect = new Rect(16f, 0f, 32f, 32f);
                framed.innerRect = new Rect(20f, 4f, 24f, 24f);
                atlas.spriteList.Add(plain);
                atlas.spriteList.Add(framed);
                UIWidgetPanel panel = scene.scene.MakePanel("Root");
                panel.gameObject.layer = Layer;
                // sprite name → kind
                object[][] cases = {
                    new object[] { "Framed", UISpriteWidget.SpriteType.Sliced },
                    new object[] { "Plain", UISpriteWidget.SpriteType.Simple },
                    new object[] { "Missing", UISpriteWidget.SpriteType.Simple },
                };
                int depth = 0;
                foreach (object[] c in cases)
                {
                    UISpriteWidget sprite = UITools.CreateSpriteWidget(panel.gameObject, atlas, (string)c[0]);
                    Check.Equal((UISpriteWidget.SpriteType)c[1], sprite.type, (string)c[0]);
                    Check.True(sprite.atlas == atlas && sprite.spriteName == (string)c[0], c[0] + ": atlas and name");
                    Check.Equal(depth++, sprite.depth, c[0] + ": the next free depth");
                    Check.Equal(Layer, sprite.gameObject.layer, c[0] + ": the parent's layer");
                }
                UISpriteWidget bare = UITools.CreateSpriteWidget(panel.gameObject, null, "Framed");
                Check.Equal(UISpriteWidget.SpriteType.Simple, bare.type, "no atlas: simple");
            }
        }
    }
}
