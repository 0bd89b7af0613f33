using KestoEngine;

namespace KestoEngineTests
{
    public class UIKeyNavigationTests
    {
        // A navigable object with neighbours named by the letters of `set` (u, d, l, r).
        static UIKeyNavigation Make(UIControlScene scene, string set, out GameObject[] n)
        {
            UIKeyNavigation nav = scene.Make("Here").AddComponent<UIKeyNavigation>();
            n = new GameObject[4];
            string[] names = { "u", "d", "l", "r" };
            for (int i = 0; i < 4; ++i)
            {
                if (set.IndexOf(names[i]) < 0)
                    continue;
                n[i] = scene.Make(names[i]);
                Transform t = n[i].transform;
                if (i == 0) nav.upNeighbour = t;
                if (i == 1) nav.downNeighbour = t;
                if (i == 2) nav.leftNeighbour = t;
                if (i == 3) nav.rightNeighbour = t;
            }
            return nav;
        }

        static string Selected()
        {
            GameObject go = UICamera.focusedObject;
            return go != null ? go.name : "none";
        }

        public static void TestTabTakesTheFirstNeighbourInItsOrder()
        {
            // neighbours set, shift key (0 none), selection after Tab.
            object[][] cases = {
                new object[] { "u", 0, "u" },
                new object[] { "u", 304, "u" },
                new object[] { "u", 303, "u" },
                new object[] { "lr", 0, "r" },
                new object[] { "lr", 304, "l" },
                new object[] { "lr", 303, "l" },
                new object[] { "ud", 0, "d" },
                new object[] { "ud", 304, "u" },
                new object[] { "udlr", 0, "r" },
                new object[] { "udlr", 303, "l" },
                new object[] { "ul", 0, "u" },
                new object[] { "dr", 304, "d" },
                new object[] { "", 0, "Here" },
            };
            foreach (object[] c in cases)
            {
                using (var scene = new UIControlScene())
                {
                    GameObject[] n;
                    UIKeyNavigation nav = Make(scene, (string)c[0], out n);
                    UICamera.focusedObject = nav.gameObject;
                    int shift = (int)c[1];
                    if (shift != 0)
                        UIKitInput.SetKey(shift, true);
                    nav.gameObject.SendMessage("OnUiKey", KeyCode.Tab);
                    if (shift != 0)
                        UIKitInput.SetKey(shift, false);
                    UIKitInput.Frame();
                    Check.Equal((string)c[2], Selected(), "Tab with '" + c[0] + "', shift " + shift);
                }
            }
        }

        public static void TestArrowsSelectTheirNeighbourOrKeepTheSelection()
        {
            using (var scene = new UIControlScene())
            {
                GameObject[] n;
                UIKeyNavigation nav = Make(scene, "udr", out n);
                KeyCode[] keys = { KeyCode.UpArrow, KeyCode.DownArrow, KeyCode.RightArrow, KeyCode.LeftArrow, KeyCode.Space };
                string[] expected = { "u", "d", "r", "Here", "Here" };
                for (int i = 0; i < keys.Length; ++i)
                {
                    UICamera.focusedObject = nav.gameObject;
                    nav.gameObject.SendMessage("OnUiKey", keys[i]);
                    Check.Equal(expected[i], Selected(), keys[i].ToString());
                }
            }
        }

        public static void TestADisabledNavigationIgnoresKeysAndClicks()
        {
            using (var scene = new UIControlScene())
            {
                GameObject[] n;
                UIKeyNavigation nav = Make(scene, "u", out n);
                nav.clickTarget = n[0].transform;
                nav.enabled = false;
                nav.gameObject.SendMessage("OnUiKey", KeyCode.UpArrow);
                nav.gameObject.SendMessage("OnUiClick");
                Check.Equal("none", Selected(), "disabled");
                nav.enabled = true;
                nav.gameObject.SendMessage("OnUiClick");
                Check.Equal("u", Selected(), "a click selects the click target");
            }
        }

        public static void TestTheFirstToStartWinsUnlessItsObjectIsInactive()
        {
            using (var scene = new UIControlScene())
            {
                UIKeyNavigation a = scene.Make("A").AddComponent<UIKeyNavigation>();
                UIKeyNavigation b = scene.Make("B").AddComponent<UIKeyNavigation>();
                a.selectedAtStart = b.selectedAtStart = true;
                UIKitFrames.Step(0.02);
                string first = Selected();
                Check.True(first == "A" || first == "B", "the first to start keeps it: " + first);
                GameObject winner = UICamera.focusedObject;
                winner.SetActive(false);
                UIKeyNavigation c = scene.Make("C").AddComponent<UIKeyNavigation>();
                c.selectedAtStart = true;
                UIKitFrames.Step(0.02);
                Check.Equal("C", Selected(), "an inactive selection gives way");
            }
        }
    }
}
