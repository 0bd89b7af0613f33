using System;
using System.Collections.Generic;
using KestoEngine;
using Object = KestoEngine.Object;

namespace KestoEngineTests
{
    // The party screen and the party scene's handlers.
    public static class PartyScreenTests
    {
        sealed class PartyPage
        {
            public readonly PartyScreen screen;
            public readonly GameObject[] slots = new GameObject[11];
            public readonly GameObject proceed, arrange, back, totals;

            public PartyPage(PartyWorld world)
            {
                GameObject page = world.Page(PartyScene.PartyPage);
                screen = page.AddComponent<PartyScreen>();
                screen.backgroundPrefab = world.road.Make("Background");
                screen.backgroundParent = RoadWorld.Child(page, "BackgroundHolder");
                GameObject panel = RoadWorld.Child(page, "Panel");
                for (int i = 0; i < 11; ++i)
                {
                    GameObject holder = world.road.Entry(panel, "Slot" + i);
                    string name = i < 3 ? PartyNames.MemberSlotPrefix + i : PartyNames.ReserveSlotPrefix + (i - 3);
                    slots[i] = world.Widget<UISpriteWidget>(holder, name);
                    slots[i].GetComponent<UISpriteWidget>().atlas = world.road.atlas;
                    slots[i].GetComponent<UISpriteWidget>().spriteName = "reserve_locked";
                }
                totals = RoadWorld.Child(page, "Totals");
                GameObject kinds = RoadWorld.Child(totals, "Kinds");
                screen.levelTextLabel = world.Widget<UILabelWidget>(totals, "Level");
                screen.totalLabel = world.Widget<UILabelWidget>(totals, "Total");
                screen.column5Label = world.Widget<UILabelWidget>(totals, "Column5");
                screen.column6Label = world.Widget<UILabelWidget>(totals, "Column6");
                screen.kind0Label = world.Widget<UILabelWidget>(kinds, "Kind0");
                screen.kind1Label = world.Widget<UILabelWidget>(kinds, "Kind1");
                screen.kind2Label = world.Widget<UILabelWidget>(kinds, "Kind2");
                proceed = world.road.Entry(panel, PartyNames.ProceedEntry);
                world.Widget<UILabelWidget>(proceed, "Caption");
                arrange = world.road.Entry(panel, PartyNames.ArrangeEntry);
                back = world.road.Entry(panel, RoadNames.BackEntry);
                screen.confirmButton = world.road.Confirm;
            }

            public string SlotNames()
            {
                var names = new List<string>();
                foreach (GameObject s in slots)
                    names.Add(s.name);
                return string.Join(" ", names.ToArray());
            }
        }

        static string Text(GameObject label) { return label.GetComponent<UILabelWidget>().text; }

        public static void TestLevelTwoFromHome()
        {
            using (var world = new PartyWorld())
            {
                world.Save("mk0001,mk0002,mk0003", "mk0001", "mk0001", "mk0001,,mk0003,mk0002", 2);
                var page = new PartyPage(world);
                page.screen.Open();
                Check.Equal(PartyScreenState.Ready, page.screen.state);
                Check.Equal(3, (int)page.screen.state);
                Check.Equal("000_open 001_open 002_open 003_open 004_open 005_locked 005_locked 005_locked 005_locked 005_locked 005_locked",
                    page.SlotNames(), "locked slots carry the entry count at that moment");
                Check.Equal("Slot0 Slot1 Slot2 Slot3 Slot4 ArrangeEntry Back", world.Names(page.screen.entries));
                Check.Equal("mk0001_ico", PartyWorld.Sprite(page.slots[0]));
                Check.Equal("slot_empty_1", PartyWorld.Sprite(page.slots[1]));
                Check.Equal("mk0002_ico", PartyWorld.Sprite(page.slots[3]));
                Check.Equal("reserve_empty", PartyWorld.Sprite(page.slots[4]));
                Check.Equal("reserve_locked", PartyWorld.Sprite(page.slots[5]));
                Check.Equal("Apprentice", Text(page.screen.levelTextLabel));
                // mk0001 (10, 50, 5, kind 0), mk0003 (20, 40, 7, kind 2), mk0002 (30, 40, 6, kind 1).
                Check.Equal("60", Text(page.screen.totalLabel));
                Check.Equal("130", Text(page.screen.column5Label));
                Check.Equal("18", Text(page.screen.column6Label));
                Check.Equal("50 40 40", Text(page.screen.kind0Label) + " " + Text(page.screen.kind1Label) + " " + Text(page.screen.kind2Label));
                Check.Equal(Color.gray, page.proceed.GetComponentInChildren<UISpriteWidget>().color);
                Check.Equal(Color.gray, page.proceed.GetComponentInChildren<UILabelWidget>().color);
                Check.False(page.proceed.GetComponent<Collider>().enabled, "proceed collider off");
                Check.Equal(7, MenuDial.itemCount);
                Check.Equal("OnSlotClicked", world.Confirm);
                MenuDial.cursorIndex = 6;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", world.Confirm);
                MenuDial.cursorIndex = 5;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnArrangeClicked", world.Confirm);
                RoadWorld.Click(page.back);
                RoadWorld.Click(page.arrange);
                Check.Equal(1, world.road.EffectsPlaying(), "one click handled");
                RoadWorld.Wait(0.55);
                Check.Equal("Home/OpenDefault/", world.road.Switched());
                Check.True(world.Manager.isReturning);
                Check.False(page.totals.activeSelf, "totals hidden");
            }
        }

        public static void TestFromABriefingProceedAndBack()
        {
            using (var world = new PartyWorld())
            {
                world.Save("mk0001", "mk0001", "mk0001", "mk0001", 1);
                world.Manager.returnWithArgument = true;
                world.Manager.sceneArgument = "3";
                var page = new PartyPage(world);
                page.screen.Open();
                Check.Equal("Slot0 Slot1 Slot2 Slot3 ProceedEntry ArrangeEntry Back", world.Names(page.screen.entries));
                MenuDial.cursorIndex = 4;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnProceedClicked", world.Confirm);
                RoadWorld.Click(world.road.Confirm);
                Check.Equal(4, MenuDial.cursorIndex, "a confirm press keeps the cursor");
                RoadWorld.Wait(0.55);
                Check.Equal("close", string.Join(" ", world.road.overlay.heard.ToArray()));
                Check.Equal("//", world.road.Switched());
                RoadWorld.Wait(0.5);
                Check.Equal("Battle/OpenDefault/3", world.road.Switched());
            }
            using (var world = new PartyWorld())
            {
                world.Save("mk0001", "mk0001", "mk0001", "mk0001", 1);
                world.Manager.returnWithArgument = true;
                world.Manager.sceneArgument = "3";
                var page = new PartyPage(world);
                page.screen.Open();
                RoadWorld.Click(page.back);
                RoadWorld.Wait(0.55);
                Check.Equal("Quest/OpenStageReturn/3", world.road.Switched());
                Check.False(world.Manager.isReturning);
            }
        }

        public static void TestASlotOpensItsMemberListAndArrangeAsksTheScene()
        {
            using (var world = new PartyWorld())
            {
                world.Save("mk0001", "mk0001", "mk0001", "mk0001", 2);
                var page = new PartyPage(world);
                page.screen.Open();
                RoadWorld.Click(page.slots[4].transform.parent.gameObject);
                Check.Equal(4, MenuDial.cursorIndex);
                RoadWorld.Wait(0.55);
                Check.Equal("Party/OpenList/4", world.road.Switched());
                Check.Equal("4", world.road.History());
            }
            using (var world = new PartyWorld())
            {
                world.Save("mk0001", "mk0001", "mk0001", "mk0001", 2);
                var page = new PartyPage(world);
                page.screen.Open();
                RoadWorld.Click(page.arrange);
                RoadWorld.Wait(0.55);
                Check.Equal("Party/AutoArrange/", world.road.Switched());
                Check.False(page.totals.activeSelf);
            }
        }

        // The scene's handlers: the slot number parsed before the page shows; arrange and
        // assign change the party, save and show the party page again.
        public static void TestThePartySceneHandlers()
        {
            using (var world = new PartyWorld())
            {
                world.Save("mk0001,mk0001,mk0002,mk0003,mk0004,mk0030", "mk0001", "mk0001,mk0002,mk0003", "mk0001", 2);
                PartyScene scene = world.road.Make("PartyScene").AddComponent<PartyScene>();
                RoadWorld.Wait(RoadWorld.Frame);
                scene.confirmButton = world.road.Confirm;
                GameObject members = world.Page(PartyScene.MemberSelectPage);
                MemberSelectScreen list = members.AddComponent<MemberSelectScreen>();
                world.Manager.selectedSlot = 7;
                Check.Throws<FormatException>(() => scene.OpenList("x"));
                Check.Equal(7, world.Manager.selectedSlot);
                Check.Equal(0, (int)list.state, "not opened");

                var page = new PartyPage(world);
                world.Manager.selectedSlot = 1;
                world.Manager.selectedCreatureName = "mk0002";
                scene.AssignSelected();
                Check.True(world.Manager.slotEditMode);
                Check.Equal("mk0001,mk0002,,,,,,,,,", string.Join(",", SavedParty()));
                Check.Equal(PartyScreenState.Ready, page.screen.state);

                Object.DestroyImmediate(page.screen.gameObject);
                page = new PartyPage(world);
                scene.AutoArrange();
                // Highest fifth column first: the partners by kind, then the rest as reserves.
                Check.Equal("mk0001,mk0002,mk0003,mk0001,mk0004,,,,,,", string.Join(",", SavedParty()));
                Check.Equal(PartyScreenState.Ready, page.screen.state);
            }
        }

        // Slot 4 in through the scene's open-list message and out again: the member list opens
        // for slot 4, its back entry returns to the party with the cursor on slot 4.
        public static void TestSlotFourInAndOut()
        {
            using (var world = new PartyWorld())
            {
                world.Save("mk0001,mk0002", "mk0001", "mk0001", "mk0001", 2);
                PartyScene scene = world.road.Make("PartyScene").AddComponent<PartyScene>();
                RoadWorld.Wait(RoadWorld.Frame);
                scene.confirmButton = world.road.Confirm;
                world.Manager.PushPageIndex(4);
                GameObject page = world.Page(PartyScene.MemberSelectPage);
                MemberSelectScreen list = page.AddComponent<MemberSelectScreen>();
                list.listPrefab = world.ListPrefab();
                GameObject row = world.road.Make("RowPrefab");
                world.OwnSprite(row, "btn");
                row.AddComponent<UIMessageOnEvent>();
                world.OwnSprite(RoadWorld.Child(row, PartyNames.CountChild), "num_0");
                list.rowPrefab = row;
                list.backEntry = world.road.Entry(page, RoadNames.BackEntry);
                list.sortEntry = world.road.Entry(page, PartyNames.SortEntry);
                list.clearEntry = world.road.Entry(page, PartyNames.ClearEntry);
                list.sortIcon = world.Widget<UISpriteWidget>(page, "SortIcon");
                scene.OpenList("4");
                Check.Equal(4, world.Manager.selectedSlot);
                Check.Equal(MemberSelectState.Ready, list.state);
                Check.Equal("000mk0002 Back SortEntry", world.Names(list.entries), "a reserve slot takes any free creature");
                RoadWorld.Click(list.backEntry);
                RoadWorld.Wait(0.55);
                Check.Equal("Party/OpenDefault/", world.road.Switched());
                Object.DestroyImmediate(page);
                var party = new PartyPage(world);
                scene.OpenDefault();
                Check.Equal(4, MenuDial.cursorIndex, "the cursor back on slot 4");
                Check.Equal("", world.road.History());
            }
        }

        static string[] SavedParty()
        {
            SaveData.Load();
            return SaveData.partyNames.ToArray();
        }
    }
}
