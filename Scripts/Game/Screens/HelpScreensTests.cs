using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Objects registered as resources under a path, as the player's packaged ones load.
    public static class GameResources
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Add(string path, KestoEngine.Object target);
    }

    public static class HelpScreensTests
    {
        // Three topics; picture numbers 0..2 in row order, as the topic keys need.
        const string Topics = "picture,title,body\n0,Tips,a\\nb\n1,Rules,for [player]\n2,Fusion,c\n";

        static void HelpTable()
        {
            UIKitTextAssets.Make(GameNames.TableFolder + GameNames.HelpTable, Topics, true);
        }

        // A row template: a sprite face, a label, a collider and its click message.
        static GameObject RowPrefab(RoadWorld world)
        {
            GameObject row = world.Entry(null, "RowTemplate");
            GameObject caption = RoadWorld.Child(row, "Caption");
            caption.AddComponent<UILabelWidget>();
            return row;
        }

        static HelpMenuScreen MenuPage(RoadWorld world, GameObject rowPrefab)
        {
            GameObject page = world.Make(HelpScene.MenuPageName);
            HelpMenuScreen screen = page.AddComponent<HelpMenuScreen>();
            screen.rowPrefab = rowPrefab;
            screen.firstRowY = 200f;
            screen.rowSpacing = 60f;
            screen.confirmButton = world.Confirm;
            return screen;
        }

        static string ConfirmMessage(RoadWorld world)
        {
            return world.Confirm.GetComponent<UIMessageOnEvent>().messageName;
        }

        public static void TestRowsCaptionsAndTheConfirmMessage()
        {
            using (var world = new RoadWorld())
            {
                HelpTable();
                GameObject back = world.Entry(null, RoadNames.BackEntry);
                HelpMenuScreen screen = MenuPage(world, RowPrefab(world));
                world.Confirm.GetComponent<UIMessageOnEvent>().messageName = SceneScript.IdleConfirmMessage;
                screen.Open();
                screen.Open();
                List<GameObject> rows = screen.cursorEntries;
                Check.Equal(5, rows.Count, "three topics, first play, back; built once");
                Check.Equal(4, screen.transform.childCount, "the rows under the screen");
                float[] y = { 200f, 140f, 80f, 20f };
                string[] names = { "00Topic", "01Topic", "02Topic", PageNames.FirstPlayRow };
                for (int i = 0; i < 4; ++i)
                {
                    Check.Equal(names[i], rows[i].name);
                    Check.Equal(new Vector3(0f, y[i], -1f), rows[i].transform.localPosition, names[i]);
                    Check.Equal(Vector3.one, rows[i].transform.localScale);
                }
                Check.True(rows[4] == back, "the back entry last");
                Check.Equal("OnBackClicked", back.GetComponent<UIMessageOnEvent>().messageName);
                Check.Equal("OnTopicClicked", rows[0].GetComponent<UIMessageOnEvent>().messageName);
                Check.Equal("OnFirstPlayClicked", rows[3].GetComponent<UIMessageOnEvent>().messageName);
                var captions = new[] {
                    new { row = 0, text = "Tips", scale = Vector3.one },
                    new { row = 1, text = "Rules", scale = new Vector3(25f, 25f, 1f) },
                    new { row = 3, text = PageNames.FirstPlayCaption, scale = new Vector3(25f, 25f, 1f) },
                };
                foreach (var c in captions)
                {
                    UILabelWidget label = rows[c.row].GetComponentInChildren<UILabelWidget>();
                    Check.Equal(c.text, label.text);
                    Check.Equal(c.scale, label.transform.localScale, c.text);
                }
                Check.Equal(0, MenuDial.cursorIndex);
                Check.Equal(5, MenuDial.itemCount);
                Check.True(world.Confirm.GetComponent<UIMessageOnEvent>().messageTarget == screen.gameObject);
                Check.Equal(SceneScript.IdleConfirmMessage, ConfirmMessage(world), "kept until the first frame");
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnTopicClicked", ConfirmMessage(world), "the forced report");
                MenuDial.cursorIndex = 3;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnFirstPlayClicked", ConfirmMessage(world));
                MenuDial.cursorIndex = 4;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", ConfirmMessage(world));
            }
        }

        public static void TestTheThirdTopicHandsItsIndexAndComesBackToIt()
        {
            using (var world = new RoadWorld())
            {
                HelpTable();
                GameObject rowPrefab = RowPrefab(world);
                GameObject back = world.Entry(null, RoadNames.BackEntry);
                HelpMenuScreen screen = MenuPage(world, rowPrefab);
                screen.Open();
                RoadWorld.Click(screen.cursorEntries[2]);
                RoadWorld.Click(screen.cursorEntries[0]);
                Check.Equal(1, world.EffectsPlaying(), "busy after the first");
                RoadWorld.Wait(0.4);
                Check.Equal("//", world.Switched());
                RoadWorld.Wait(0.2);
                Check.Equal("Help/OpenDetail/2", world.Switched());
                Check.Equal("2", world.History());

                // Back from the page: a new menu object takes the cursor from the history.
                world.manager.isReturning = true;
                Object.DestroyImmediate(screen.gameObject);
                HelpMenuScreen again = MenuPage(world, rowPrefab);
                again.Open();
                Check.Equal(2, MenuDial.cursorIndex);
                Check.Equal("", world.History());
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnTopicClicked", ConfirmMessage(world));
                RoadWorld.Click(back);
                RoadWorld.Wait(0.6);
                Check.Equal("Home/OpenDefault/", world.Switched());
                Check.True(world.manager.isReturning);
            }
        }

        public static void TestTheFirstPlayRowClosesThenSwitches()
        {
            using (var world = new RoadWorld())
            {
                HelpTable();
                world.Entry(null, RoadNames.BackEntry);
                HelpMenuScreen screen = MenuPage(world, RowPrefab(world));
                screen.Open();
                world.overlay.heard.Clear();
                RoadWorld.Click(screen.cursorEntries[3]);
                RoadWorld.Wait(0.6);
                Check.Equal("close", string.Join(" ", world.overlay.heard.ToArray()));
                Check.Equal("//", world.Switched(), "a second wait");
                RoadWorld.Wait(0.5);
                Check.Equal("FirstPlay/OpenDefault/", world.Switched());
                Check.Equal("3", world.History());
            }
        }

        sealed class TopicPage
        {
            public readonly HelpPageScreen screen;
            public readonly GameObject panel;
            public readonly GameObject back;
            public readonly GameObject body;

            public TopicPage(RoadWorld world, float textHeight)
            {
                GameObject page = world.Make(HelpScene.TopicPageName);
                screen = page.AddComponent<HelpPageScreen>();
                panel = RoadWorld.Child(page, PageNames.ScrollPanel);
                panel.AddComponent<UIWidgetPanel>();
                panel.AddComponent<SpringPosition>().enabled = false;
                GameObject content = RoadWorld.Child(panel, "Content");
                body = RoadWorld.Child(content, "Body");
                body.AddComponent<UILabelWidget>();
                // Without a font a label measures one unit: its scale is its height.
                body.transform.localScale = new Vector3(1f, textHeight, 1f);
                screen.bodyLabel = body;
                GameObject title = RoadWorld.Child(page, "Title");
                title.AddComponent<UILabelWidget>();
                screen.titleLabel = title;
                back = world.Entry(null, RoadNames.BackEntry);
                screen.confirmButton = world.Confirm;
            }

            public SpringPosition Spring { get { return panel.GetComponent<SpringPosition>(); } }
        }

        static void Pictures(RoadWorld world)
        {
            for (int i = 0; i < 3; ++i)
            {
                GameObject picture = world.Make("Picture" + i);
                picture.SetActive(false);
                GameResources.Add(PageNames.PicturePrefix + i, picture);
            }
        }

        public static void TestScrollStopsFollowTheTextHeight()
        {
            var rows = new[] {
                new { height = 250f, stops = 2 }, new { height = 240f, stops = 2 },
                new { height = 239f, stops = 1 }, new { height = 100f, stops = 0 },
            };
            foreach (var row in rows)
            {
                using (var world = new RoadWorld())
                {
                    HelpTable();
                    Pictures(world);
                    var topic = new TopicPage(world, row.height);
                    topic.screen.Open("1");
                    Check.Equal(HelpPageState.Ready, topic.screen.state);
                    Check.Same(row.height, topic.screen.textHeight);
                    Check.Equal(row.stops + 1, MenuDial.itemCount, "" + row.height);
                    Check.True(topic.screen.cursorEntries[row.stops] == topic.back);
                    Check.Equal(0, MenuDial.cursorIndex);
                    Check.Equal("", ConfirmMessage(world), "silent on a stop");
                    RoadWorld.Wait(RoadWorld.Frame);
                    Check.Equal(row.stops == 0 ? "OnBackClicked" : "", ConfirmMessage(world), "after the first report");
                    Check.Equal(row.stops == 0 ? Vector3.zero : new Vector3(0f, -8f, 0f), topic.Spring.targetPosition);
                }
            }
        }

        public static void TestThePageFillsScrollsAndLeaves()
        {
            using (var world = new RoadWorld())
            {
                HelpTable();
                Pictures(world);
                var topic = new TopicPage(world, 250f);
                topic.screen.Open("1");
                Check.Equal("Rules", topic.screen.titleLabel.GetComponent<UILabelWidget>().text);
                Check.Equal("for " + PageNames.NameReplacement, topic.body.GetComponent<UILabelWidget>().text);
                Check.Equal("for " + PageNames.NameReplacement, topic.screen.page.body, "kept in the record");
                Transform content = topic.body.transform.parent;
                Check.Equal(2, content.childCount, "the picture beside the body");
                Check.True(content.GetChild(1).name.StartsWith("Picture1"), content.GetChild(1).name);

                RoadWorld.Wait(RoadWorld.Frame);
                Check.True(topic.Spring.enabled);
                Check.Equal(new Vector3(0f, -8f, 0f), topic.Spring.targetPosition, "stop 0");
                MenuDial.cursorIndex = 1;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal(new Vector3(0f, 112f, 0f), topic.Spring.targetPosition, "stop 1");
                Check.Equal(Vector3.one, topic.panel.transform.localScale, "no pulse on the panel");
                RoadWorld.Wait(0.3);
                Check.Equal(Vector3.one, topic.panel.transform.localScale, "still none");
                Check.Equal("", ConfirmMessage(world));
                MenuDial.cursorIndex = 2;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal(Vector3.zero, topic.Spring.targetPosition, "back at the origin");
                Check.Equal("OnBackClicked", ConfirmMessage(world));
                MenuDial.cursorIndex = 0;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal(new Vector3(0f, -8f, 0f), topic.Spring.targetPosition);

                RoadWorld.Click(topic.back);
                RoadWorld.Click(world.Confirm);
                Check.Equal(1, world.EffectsPlaying());
                Check.Equal(2, MenuDial.cursorIndex);
                RoadWorld.Wait(0.6);
                Check.Equal("Help/OpenDefault/", world.Switched());
                Check.True(world.manager.isReturning);
            }
        }

        public static void TestATopicWithoutItsPictureStaysOpening()
        {
            using (var world = new RoadWorld())
            {
                HelpTable();
                var topic = new TopicPage(world, 250f);
                topic.screen.Open("2");
                Check.Equal(HelpPageState.Opening, topic.screen.state);
                Check.Equal(0, topic.screen.cursorEntries.Count, "no stops");
                Check.Equal("Fusion", topic.screen.titleLabel.GetComponent<UILabelWidget>().text, "the steps before stay");
            }
        }
    }
}
