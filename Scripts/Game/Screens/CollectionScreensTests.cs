using System.Collections.Generic;
using System.Text;
using KestoEngine;
using Object = KestoEngine.Object;

namespace KestoEngineTests
{
    // The collection list and its detail.
    public static class CollectionScreensTests
    {
        sealed class ListPage
        {
            public readonly CollectionListScreen screen;
            public readonly GameObject back;

            public ListPage(PartyWorld world)
            {
                GameObject page = world.Page(BrowseScene.CollectionListPage);
                screen = page.AddComponent<CollectionListScreen>();
                GameObject clip = RoadWorld.Child(page, "Clip");
                clip.AddComponent<UIWidgetPanel>();
                clip.AddComponent<SpringPosition>().enabled = false;
                screen.grid = RoadWorld.Child(clip, "Grid");
                GameObject row = world.road.Make("CollectionRow");
                world.OwnSprite(row, "btn");
                row.AddComponent<BoxCollider>();
                row.AddComponent<UIMessageOnEvent>();
                screen.rowPrefab = row;
                back = world.road.Entry(page, RoadNames.BackEntry);
                screen.confirmButton = world.road.Confirm;
            }
        }

        // The grid's rows without the icon frames beside them.
        static int Rows(ListPage page)
        {
            int n = 0;
            foreach (Transform child in page.screen.grid.transform)
                if (!child.name.EndsWith(ScreenHelper.FrameSuffix))
                    ++n;
            return n;
        }

        // 100 creatures in name order, 3 obtained (one of them in two copies).
        public static void TestAHundredRowsWithThreeObtained()
        {
            using (var world = new PartyWorld())
            {
                var table = new StringBuilder("id,name,kind,s1,s2,s3,badge\n");
                for (int i = 1; i <= 100; ++i)
                    table.Append("mk" + i.ToString("0000") + ",N" + i + "," + (i % 3) + ",1,1,1,false\n");
                PartyWorld.Tables(table.ToString());
                world.Save("mk0010", "mk0050,mk0010,mk0010,mk0099", "", "", 1);
                var page = new ListPage(world);
                page.screen.Open();
                Check.Equal(CollectionListState.Ready, page.screen.state);
                Check.Equal(100, Rows(page));
                Check.Equal("000_row 001_row 002_row Back", world.Names(page.screen.cursorEntries));
                Check.Equal("mk0010_ico", PartyWorld.Sprite(page.screen.cursorEntries[0]));
                Check.Equal("btn", PartyWorld.Sprite(page.screen.grid.transform.GetChild(0).gameObject), "a blank row");
                Check.Equal(4, MenuDial.itemCount);
                Check.Equal("OnRowClicked", world.Confirm);

                // The rows are made once per screen object.
                MenuDial.cursorIndex = 2;
                RoadWorld.Wait(RoadWorld.Frame);
                SpringPosition spring = page.screen.grid.transform.parent.GetComponent<SpringPosition>();
                Check.True(spring.enabled);
                Check.Equal(-page.screen.cursorEntries[2].transform.localPosition.y, spring.targetPosition.y);
                MenuDial.cursorIndex = 3;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", world.Confirm);
                Check.Equal(Vector3.zero, spring.targetPosition);
                page.screen.Open();
                Check.Equal(100, Rows(page));

                // A row opens its own creature (the table is in name order).
                RoadWorld.Click(page.screen.cursorEntries[1]);
                RoadWorld.Click(page.back);
                RoadWorld.Wait(0.55);
                Check.Equal("Browse/OpenDetail/mk0050", world.road.Switched());
                Check.Equal("1", world.road.History());

                Object.DestroyImmediate(page.screen.gameObject);
                world.Manager.isReturning = true;
                var again = new ListPage(world);
                again.screen.Open();
                Check.Equal(1, MenuDial.cursorIndex, "the opened row again");
            }
        }

        public static void TestBackGoesHome()
        {
            using (var world = new PartyWorld())
            {
                world.Save("mk0001", "mk0001", "", "", 1);
                var page = new ListPage(world);
                page.screen.Open();
                RoadWorld.Click(page.back);
                RoadWorld.Wait(0.55);
                Check.Equal("Home/OpenDefault/", world.road.Switched());
                Check.True(world.Manager.isReturning);
            }
        }

        // The browse scene: the list for the default message, the detail for the open-detail
        // message with the name stored before the page shows.
        public static void TestTheBrowseSceneHandlers()
        {
            using (var world = new PartyWorld())
            {
                world.Save("mk0001", "mk0001,mk0002", "", "", 1);
                BrowseScene scene = world.road.Make("BrowseScene").AddComponent<BrowseScene>();
                RoadWorld.Wait(RoadWorld.Frame);
                scene.confirmButton = world.road.Confirm;
                var list = new ListPage(world);
                scene.OpenDefault();
                Check.Equal(CollectionListState.Ready, list.screen.state);
                Check.Equal("000_row 001_row Back", world.Names(list.screen.cursorEntries));
                Object.DestroyImmediate(list.screen.gameObject);
                var detail = new DetailPage(world);
                scene.OpenDetail("mk0002");
                Check.Equal("mk0002", world.Manager.selectedCreatureName);
                Check.Equal(CollectionDetailState.Ready, detail.screen.state);
                Check.Equal("mk0002", detail.screen.record.id);
            }
        }

        sealed class DetailPage
        {
            public readonly CollectionDetailScreen screen;
            public readonly GameObject option, back;

            public DetailPage(PartyWorld world)
            {
                GameObject page = world.Page(BrowseScene.CollectionDetailPage);
                screen = page.AddComponent<CollectionDetailScreen>();
                screen.pictureHolder = world.Widget<UISpriteWidget>(page, "Picture");
                screen.flagMark = RoadWorld.Child(page, "Flag");
                screen.textLabel = world.Widget<UILabelWidget>(page, "Text");
                screen.statLabel1 = world.Widget<UILabelWidget>(page, "Stat1");
                screen.statLabel2 = world.Widget<UILabelWidget>(page, "Stat2");
                screen.statLabel3 = world.Widget<UILabelWidget>(page, "Stat3");
                screen.fusionNoteLabel = world.Widget<UILabelWidget>(page, "Note");
                screen.kindIcon = world.Widget<UISpriteWidget>(page, "Kind");
                screen.kindIcon.GetComponent<UISpriteWidget>().spriteName = "kind_prefab";
                option = world.road.Entry(page, PartyNames.OptionEntry);
                back = world.road.Entry(page, RoadNames.BackEntry);
                screen.confirmButton = world.road.Confirm;
            }
        }

        static string Text(GameObject label) { return label.GetComponent<UILabelWidget>().text; }

        public static void TestTheDetailNotes()
        {
            var cases = new[] {
                new { name = "mk0001", note = PartyNames.FusionNoteOn, kind = "kind_0", flag = true },
                new { name = "mk0031", note = PartyNames.FusionNoteOff, kind = "kind_0", flag = false },
                // The fixed creature takes part in no fusion but gets the second note.
                new { name = PartyNames.CollectionNoteName, note = PartyNames.FusionNoteOn, kind = "kind_prefab", flag = false },
            };
            foreach (var c in cases)
            {
                using (var world = new PartyWorld())
                {
                    world.Save("mk0001", "mk0001", "", "", 1);
                    world.Manager.selectedCreatureName = c.name;
                    var page = new DetailPage(world);
                    page.screen.Open();
                    Check.Equal(CollectionDetailState.Ready, page.screen.state);
                    Check.Equal(c.note, Text(page.screen.fusionNoteLabel), c.name);
                    Check.Equal(c.kind, PartyWorld.Sprite(page.screen.kindIcon), c.name);
                    Check.Equal(c.flag, page.screen.flagMark.activeSelf, c.name);
                    Check.Equal(c.name + "_pic", PartyWorld.Sprite(page.screen.pictureHolder));
                    Check.Equal("open", string.Join(" ", world.road.overlay.heard.ToArray()));
                }
            }
        }

        // Highlight and confirm follow the cursor every frame; the option views the creature
        // through the fade; back is routed by slot editing.
        public static void TestTheOptionAndBack()
        {
            using (var world = new PartyWorld())
            {
                world.Save("mk0001", "mk0001", "", "", 1);
                world.Manager.selectedCreatureName = "mk0002";
                var page = new DetailPage(world);
                page.screen.Open();
                Check.Equal(CollectionDetailScreen.MessageA, world.Confirm);
                Check.Equal("OnViewClicked", page.option.GetComponent<UIMessageOnEvent>().messageName);
                MenuDial.cursorIndex = 1;
                MenuDial.lastCursorIndex = 1;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", world.Confirm, "without a dial report");
                MenuDial.cursorIndex = 0;
                MenuDial.lastCursorIndex = 0;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnViewClicked", world.Confirm);
                RoadWorld.Click(world.road.Confirm);
                RoadWorld.Wait(0.55);
                Check.Equal("open fade", string.Join(" ", world.road.overlay.heard.ToArray()));
                Check.Equal("//", world.road.Switched());
                RoadWorld.Wait(0.5);
                Check.Equal("Viewer/OpenCreature/mk0002", world.road.Switched());
            }
            var routes = new[] { new { editing = true, to = "Party/OpenList/4" }, new { editing = false, to = "Browse/OpenDefault/" } };
            foreach (var r in routes)
            {
                using (var world = new PartyWorld())
                {
                    world.Save("mk0001", "mk0001", "", "", 1);
                    world.Manager.selectedCreatureName = "mk0002";
                    world.Manager.slotEditMode = r.editing;
                    world.Manager.selectedSlot = 4;
                    var page = new DetailPage(world);
                    page.screen.Open();
                    RoadWorld.Click(page.back);
                    RoadWorld.Click(page.option);
                    RoadWorld.Wait(0.55);
                    Check.Equal(r.to, world.road.Switched());
                    Check.True(world.Manager.isReturning);
                }
            }
            using (var world = new PartyWorld())
            {
                world.Save("mk0001", "mk0001", "", "", 1);
                world.Manager.selectedCreatureName = "mk0002";
                var page = new DetailPage(world);
                page.screen.Open();
                page.screen.OnChooseClicked(page.option);
                RoadWorld.Wait(0.55);
                Check.Equal("Party/AssignSelected/", world.road.Switched(), "choose stays reachable by name");
            }
            using (var world = new PartyWorld())
            {
                world.Save("mk0001", "mk0001", "", "", 1);
                world.Manager.selectedCreatureName = "mk9999";
                var page = new DetailPage(world);
                Check.Throws<System.NullReferenceException>(() => page.screen.Open(), "no record");
                Check.Equal(CollectionDetailState.Opening, page.screen.state);
            }
        }
    }
}
