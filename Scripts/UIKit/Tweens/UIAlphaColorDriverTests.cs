using KestoEngine;

namespace KestoEngineTests
{
    public class UIAlphaColorDriverTests
    {
        public static void TestTheAlphaDriverSetsWidgetAndPanelAlike()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = panel.gameObject.AddComponent<TestQuadWidget>();
                w.color = new Color(1f, 0f, 0f, 1f);
                UIAlphaDriver driver = panel.gameObject.AddComponent<UIAlphaDriver>();
                Check.Same(1f, panel.alpha, "applied once on Awake");
                driver.alpha = 0.5f;
                driver.RunUpdate();
                Check.Equal(new Color(1f, 0f, 0f, 0.5f), w.color, "r, g and b kept");
                Check.Same(0.5f, panel.alpha);

                UIAlphaDriver bare = scene.Make("Bare").AddComponent<UIAlphaDriver>();
                bare.alpha = 0f;
                bare.RunUpdate();
            }
        }

        public static void TestTheColourDriverMarksOnlyAChange()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10f, 10f, 1f));
                UIColorDriver driver = w.gameObject.AddComponent<UIColorDriver>();
                driver.color = new Color(0f, 1f, 0f, 1f);
                driver.RunUpdate();
                Check.Equal(new Color(0f, 1f, 0f, 1f), w.color);
                panel.Refresh();
                Check.Equal(0, panel.changedMaterials.size);
                driver.RunUpdate();
                panel.Refresh();
                Check.Equal(0, panel.changedMaterials.size);
                Check.False(panel.TakeResortRequest());
                int changes = 0;
                panel.onChange = delegate { ++changes; };
                driver.RunUpdate();
                panel.Refresh();
                Check.Equal(0, changes, "an equal colour marks nothing");
                driver.color = new Color(0f, 0f, 1f, 1f);
                driver.RunUpdate();
                panel.Refresh();
                Check.Equal(1, changes, "a new one is drawn");

                scene.Make("Bare").AddComponent<UIColorDriver>().RunUpdate();
            }
        }
    }
}
