using System.Collections.Generic;
using KestoEngine;
using Object = KestoEngine.Object;

namespace KestoEngineTests
{
    // The member list: the filter of member slots, the free copies, the sort cycles, the row
    // that opens the detail and the way back to it, the debug clear.
    public static class MemberSelectScreenTests
    {
        // Owned: mk0001 twice, partners mk0001, mk0002, mk0003, mk0005; mk0075 is kind 1 but
        // not a partner; mk0001 stands in slot 0 and mk0003 in slot 2.
        const string Owned = "mk0001,mk0001,mk0002,mk0003,mk0004,mk0005,mk0030,mk0075";

        sealed class MemberPage
        {
            public readonly MemberSelectScreen screen;

            public MemberPage(PartyWorld world)
            {
                GameObject page = world.Page(PartyScene.MemberSelectPage);
                screen = page.AddComponent<MemberSelectScreen>();
                screen.listPrefab = world.ListPrefab();
                GameObject row = world.road.Make("RowPrefab");
                world.OwnSprite(row, "btn");
                row.AddComponent<BoxCollider>();
                row.AddComponent<UIMessageOnEvent>();
                world.OwnSprite(RoadWorld.Child(row, PartyNames.CountChild), "num_0");
                screen.rowPrefab = row;
                screen.backEntry = world.road.Entry(page, RoadNames.BackEntry);
                screen.sortEntry = world.road.Entry(page, PartyNames.SortEntry);
                screen.clearEntry = world.road.Entry(page, PartyNames.ClearEntry);
                screen.sortIcon = world.Widget<UISpriteWidget>(page, "SortIcon");
                screen.confirmButton = world.road.Confirm;
                screen.emptyNote = world.Widget<UILabelWidget>(page, "EmptyNote");
            }

            public string Rows()
            {
                var names = new List<string>();
                foreach (GameObject e in screen.entries)
                    if (e.transform.Find(PartyNames.CountChild) != null)
                        names.Add(e.name + ":" + PartyWorld.Sprite(e.transform.Find(PartyNames.CountChild).gameObject));
                return string.Join(" ", names.ToArray());
            }
        }

        static PartyWorld World(int slot)
        {
            var world = new PartyWorld();
            world.Save(Owned, Owned, "mk0001,mk0002,mk0003,mk0005", "mk0001,,mk0003", 3);
            world.Manager.selectedSlot = slot;
            return world;
        }

        public static void TestAMemberSlotListsOnlyPartnersOfItsKind()
        {
            using (var world = World(1))
            {
                var page = new MemberPage(world);
                page.screen.Open();
                Check.Equal(MemberSelectState.Ready, page.screen.state);
                Check.Equal("000mk0002:num_1 001mk0005:num_1", page.Rows(), "kind 1 partners, highest fourth column first");
                Check.Equal("000mk0002 001mk0005 Back SortEntry", world.Names(page.screen.entries));
                Check.False(page.screen.clearEntry.activeSelf, "no clear entry outside debug mode");
                Check.Equal("order_0", PartyWorld.Sprite(page.screen.sortIcon));
                Check.Equal("mk0002_ico", PartyWorld.Sprite(page.screen.entries[0]));
                Check.Equal(4, MenuDial.itemCount);
            }
        }

        // A copy in the party lowers the count; a creature owned once and placed has no row.
        public static void TestAReserveSlotShowsFreeCopies()
        {
            using (var world = World(4))
            {
                var page = new MemberPage(world);
                page.screen.Open();
                // Fourth column: mk0002 30, mk0004 30, mk0003 20 (placed), mk0001 10, mk0005 5, mk0075 3, mk0030 1.
                Check.Equal("000mk0002:num_1 001mk0004:num_1 002mk0001:num_1 003mk0005:num_1 004mk0075:num_1 005mk0030:num_1", page.Rows());
            }
        }

        // The kind of a creature of the fixture's creature table, read from its row.
        static int KindInTable(string id)
        {
            foreach (string line in PartyWorld.Creatures.Split('\n'))
                if (line.StartsWith(id + ","))
                    return int.Parse(line.Split(',')[2]);
            return -1;
        }

        // Whether a row of the code table names a creature of the kind.
        static bool CodeRowOfKind(string codes, int kind)
        {
            string[] lines = codes.Split('\n');
            for (int i = 1; i < lines.Length; ++i)
                if (lines[i].Length > 0 && KindInTable(lines[i].Split(',')[0]) == kind)
                    return true;
            return false;
        }

        // An empty list says why, true for every slot: without a partner of its kind, the scan
        // when a code of the table makes one, else that no code does yet; every copy in the party
        // already (mk0003 placed in the slot itself); a list with rows says nothing. Two code
        // tables: kinds 0 and 1 (as the game's), kind 2 alone.
        public static void TestAnEmptyListSaysWhy()
        {
            const string kinds01 = "name,code\nmk0001,ABCD\nmk0002,BCDA\n", kind2 = "name,code\nmk0003,CDAB\n";
            var cases = new[] { new { codes = kinds01, slot = 0 }, new { codes = kinds01, slot = 1 }, new { codes = kinds01, slot = 2 },
                                new { codes = kind2, slot = 0 }, new { codes = kind2, slot = 2 } };
            foreach (var c in cases)
            {
                string note = string.Format(CodeRowOfKind(c.codes, c.slot) ? MemberSelectScreen.NoPartnerText : MemberSelectScreen.NoCodeText,
                    new[] { "red", "green", "yellow" }[c.slot]);
                using (var world = new PartyWorld())
                {
                    UIKitTextAssets.Make(GameNames.TableFolder + GameNames.CodeTable, c.codes, true);
                    // Owned creatures of every kind, no partner: every member slot's list is empty.
                    world.Save(Owned, Owned, "", "", 3);
                    world.Manager.selectedSlot = c.slot;
                    var page = new MemberPage(world);
                    page.screen.Open();
                    string what = "slot " + c.slot + " codes " + c.codes.Replace("\n", " ");
                    Check.True(page.screen.emptyNote.activeSelf, what);
                    Check.Equal("", page.Rows(), what + ": no row");
                    Check.Equal(note, page.screen.emptyNote.GetComponent<UILabelWidget>().text, what);
                }
            }
            Check.False(CodeRowOfKind(kinds01, 2), "the first table makes no creature of kind 2");
            Check.True(CodeRowOfKind(kind2, 2) && !CodeRowOfKind(kind2, 0), "the second one of kind 2 alone");
            var others = new[] {
                new { partners = "mk0001,mk0002,mk0003,mk0005", slot = 2, note = MemberSelectScreen.NoneFreeText },
                new { partners = "mk0001,mk0002,mk0003,mk0005", slot = 1, note = (string)null },
            };
            foreach (var c in others)
                using (var world = new PartyWorld())
                {
                    UIKitTextAssets.Make(GameNames.TableFolder + GameNames.CodeTable, kinds01, true);
                    world.Save(Owned, Owned, c.partners, "mk0001,,mk0003", 3);
                    world.Manager.selectedSlot = c.slot;
                    var page = new MemberPage(world);
                    page.screen.Open();
                    string what = "slot " + c.slot + " partners " + c.partners;
                    Check.Equal(c.note != null, page.screen.emptyNote.activeSelf, what);
                    if (c.note != null)
                        Check.Equal(c.note, page.screen.emptyNote.GetComponent<UILabelWidget>().text, what);
                }
        }

        public static void TestTheSortCyclesAndTheCursorRestsOnSort()
        {
            var cases = new[] { new { slot = 1, cycle = "1 2 0 1" }, new { slot = 4, cycle = "1 2 3 4 5 0 1" } };
            foreach (var c in cases)
            {
                using (var world = World(c.slot))
                {
                    var page = new MemberPage(world);
                    page.screen.Open();
                    var seen = new List<string>();
                    int steps = c.cycle.Split(' ').Length;
                    for (int i = 0; i < steps; ++i)
                    {
                        RoadWorld.Click(page.screen.sortEntry);
                        seen.Add(((int)page.screen.sortMode).ToString());
                        Check.Equal(page.screen.entries.IndexOf(page.screen.sortEntry), MenuDial.cursorIndex, "cursor on sort");
                        Check.False(page.screen.leaving, "a sort clears leaving");
                        RoadWorld.Wait(RoadWorld.Frame);
                    }
                    Check.Equal(c.cycle, string.Join(" ", seen.ToArray()), "slot " + c.slot);
                }
            }
            using (var world = World(4))
            {
                var page = new MemberPage(world);
                page.screen.Open();
                for (int i = 0; i < 4; ++i)
                    RoadWorld.Click(page.screen.sortEntry);
                Check.Equal(MemberSortMode.Kind1, page.screen.sortMode);
                Check.Equal("kind_1", PartyWorld.Sprite(page.screen.sortIcon));
                Check.Equal("000mk0002:num_1 001mk0005:num_1 002mk0075:num_1", page.Rows(), "kind 1 by name, partners or not");
            }
        }

        // The fifth row of the second order opens its detail; coming back the order and the
        // cursor are those of before.
        public static void TestBackToTheFifthRowInTheSavedOrder()
        {
            using (var world = World(4))
            {
                var page = new MemberPage(world);
                page.screen.Open();
                RoadWorld.Click(page.screen.sortEntry);
                RoadWorld.Wait(RoadWorld.Frame);
                string fifth = page.screen.entries[4].name;
                RoadWorld.Click(page.screen.entries[4]);
                RoadWorld.Wait(0.55);
                Check.Equal("Party/OpenDetail/" + fifth.Substring(3), world.road.Switched());
                Check.Equal("4", world.road.History());
                Check.Equal(1, world.Manager.savedScreenState);

                Object.DestroyImmediate(page.screen.gameObject);
                world.Manager.isReturning = true;
                var again = new MemberPage(world);
                again.screen.Open();
                Check.Equal(MemberSortMode.Column5, again.screen.sortMode);
                Check.Equal(4, MenuDial.cursorIndex);
                Check.Equal(fifth, again.screen.entries[4].name);
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnRowClicked", world.Confirm);
                SpringPosition spring = again.screen.listObject.GetComponent<SpringPosition>();
                Check.True(spring.enabled);
                Check.Equal(-again.screen.entries[4].transform.localPosition.y, spring.targetPosition.y);
            }
        }

        public static void TestTheDebugClearEmptiesTheSlot()
        {
            using (var world = World(2))
            {
                world.Manager.debugMode = true;
                var page = new MemberPage(world);
                page.screen.Open();
                Check.Equal("Back SortEntry ClearEntry", world.Names(page.screen.entries), "mk0003's only copy is placed");
                RoadWorld.Click(page.screen.clearEntry);
                Check.False(page.screen.leaving, "cleared at once");
                Check.Equal(null, world.Manager.party.GetMember(2));
                RoadWorld.Wait(0.55);
                Check.Equal("Party/OpenDefault/", world.road.Switched());
                Check.True(world.Manager.isReturning);
                SaveData.Load();
                Check.Equal("mk0001,,", string.Join(",", SaveData.partyNames.GetRange(0, 3).ToArray()));
            }
        }
    }
}
