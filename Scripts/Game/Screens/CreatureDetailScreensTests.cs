using System.Collections.Generic;
using KestoEngine;
using Object = KestoEngine.Object;

namespace KestoEngineTests
{
    // The party path's creature detail and the fusion list.
    public static class CreatureDetailScreensTests
    {
        sealed class DetailPage
        {
            public readonly CreatureDetailScreen screen;
            public readonly GameObject choose, fusions, back;

            public DetailPage(PartyWorld world)
            {
                GameObject page = world.Page(PartyScene.CreatureDetailPage);
                screen = page.AddComponent<CreatureDetailScreen>();
                screen.pictureHolder = world.Widget<UISpriteWidget>(page, "Picture");
                screen.flagMark = RoadWorld.Child(page, "Flag");
                screen.nameLabel = world.Widget<UILabelWidget>(page, "Name");
                screen.statLabel1 = world.Widget<UILabelWidget>(page, "Stat1");
                screen.statLabel2 = world.Widget<UILabelWidget>(page, "Stat2");
                screen.statLabel3 = world.Widget<UILabelWidget>(page, "Stat3");
                screen.partnerMark = RoadWorld.Child(page, "Partner");
                screen.kindIcon = world.Widget<UISpriteWidget>(page, "Kind");
                screen.kindIcon.GetComponent<UISpriteWidget>().spriteName = "kind_prefab";
                screen.countIcon = world.Widget<UISpriteWidget>(page, "Count");
                choose = world.road.Entry(page, PartyNames.ChooseEntry);
                fusions = world.road.Entry(page, PartyNames.FusionsEntry);
                world.road.Sprite(fusions, "btn");
                back = world.road.Entry(page, RoadNames.BackEntry);
                screen.confirmButton = world.road.Confirm;
            }
        }

        static PartyWorld World(string name, bool editing)
        {
            var world = new PartyWorld();
            world.Save("mk0001,mk0001,mk0001,mk0002,mk0031,mk0074,mk0075", "mk0001", "mk0001", "mk0001,,,mk0001", 2);
            world.Manager.selectedCreatureName = name;
            world.Manager.slotEditMode = editing;
            world.Manager.selectedSlot = 4;
            return world;
        }

        // Three copies, two in the party: the numeral 1; the marks and the kind sprite.
        public static void TestTheDetailShowsTheCreature()
        {
            using (var world = World("mk0001", true))
            {
                var page = new DetailPage(world);
                page.screen.Open();
                Check.Equal(CreatureDetailState.Ready, page.screen.state);
                Check.Equal("mk0001_pic", PartyWorld.Sprite(page.screen.pictureHolder));
                Check.Equal("A", page.screen.nameLabel.GetComponent<UILabelWidget>().text);
                Check.Equal("10 50 5", page.screen.statLabel1.GetComponent<UILabelWidget>().text + " " +
                    page.screen.statLabel2.GetComponent<UILabelWidget>().text + " " + page.screen.statLabel3.GetComponent<UILabelWidget>().text);
                Check.True(page.screen.partnerMark.activeSelf && page.screen.flagMark.activeSelf);
                Check.Equal("kind_0", PartyWorld.Sprite(page.screen.kindIcon));
                Check.Equal("num_1", PartyWorld.Sprite(page.screen.countIcon));
                Check.Equal("ChooseEntry FusionsEntry Back", world.Names(page.screen.entries));
                Check.True(page.screen.hasFusions);
            }
            using (var world = World("mk0074", false))
            {
                var page = new DetailPage(world);
                page.screen.Open();
                Check.Equal("H\nh", page.screen.nameLabel.GetComponent<UILabelWidget>().text, "the line marker");
                Check.False(page.screen.partnerMark.activeSelf || page.screen.flagMark.activeSelf);
                Check.Equal("kind_prefab", PartyWorld.Sprite(page.screen.kindIcon), "kind 3 keeps the sprite");
                Check.Equal("FusionsEntry Back", world.Names(page.screen.entries), "an obtain note keeps fusions");
                Check.True(page.screen.hasObtainNote && !page.screen.hasFusions);
                Check.Equal(Color.gray, page.choose.GetComponentInChildren<UISpriteWidget>().color);
                Check.False(page.choose.GetComponent<Collider>().enabled);
                RoadWorld.Click(page.choose);
                Check.Equal(0, world.road.EffectsPlaying(), "choose is out of use");
            }
        }

        // Neither fusions nor a note (mk0075 is in a fusion but excluded; mk0002 has no note
        // once excluded... so a creature of neither): grey, silent, outside the cursor list.
        public static void TestAnExcludedCreatureHasASilentFusionsEntry()
        {
            using (var world = World(PartyNames.DetailExcludedName, false))
            {
                Check.True(world.Manager.FindFusionsUsing(PartyNames.DetailExcludedName).Count > 0, "it takes part in a fusion");
                var page = new DetailPage(world);
                page.screen.Open();
                Check.False(page.screen.hasFusions || page.screen.hasObtainNote);
                Check.Equal("Back", world.Names(page.screen.entries));
                foreach (UISpriteWidget sprite in page.fusions.GetComponentsInChildren<UISpriteWidget>())
                    Check.Equal(Color.gray, sprite.color);
                Check.Equal("", page.fusions.GetComponent<UIMessageOnEvent>().messageName);
                RoadWorld.Click(page.fusions);
                Check.Equal(0, world.road.EffectsPlaying());
                RoadWorld.Click(page.back);
                RoadWorld.Wait(0.55);
                Check.Equal("Browse/OpenDefault/", world.road.Switched(), "outside slot editing back goes to the collection");
            }
        }

        public static void TestTheThreeSequences()
        {
            using (var world = World("mk0001", true))
            {
                world.Manager.pageHistory.AddRange(new[] { 4, 2 });
                var page = new DetailPage(world);
                page.screen.Open();
                RoadWorld.Click(page.choose);
                RoadWorld.Click(page.back);
                RoadWorld.Wait(0.55);
                Check.Equal("Party/AssignSelected/", world.road.Switched());
                Check.Equal("4", world.road.History(), "one index dropped");
                Check.True(world.Manager.isReturning);
            }
            using (var world = World("mk0001", true))
            {
                var page = new DetailPage(world);
                page.screen.Open();
                MenuDial.cursorIndex = 1;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnFusionsClicked", world.Confirm);
                RoadWorld.Click(world.road.Confirm);
                Check.Equal("1", world.road.History(), "pushed before the wait");
                RoadWorld.Wait(0.55);
                Check.Equal("Party/OpenFusionList/mk0001", world.road.Switched());
            }
            using (var world = World("mk0001", true))
            {
                var page = new DetailPage(world);
                page.screen.Open();
                RoadWorld.Click(page.back);
                RoadWorld.Wait(0.55);
                Check.Equal("Party/OpenList/4", world.road.Switched());
            }
        }

        sealed class FusionPage
        {
            public readonly FusionListScreen screen;

            public FusionPage(PartyWorld world)
            {
                GameObject page = world.Page(PartyScene.FusionListPage);
                screen = page.AddComponent<FusionListScreen>();
                screen.listPrefab = world.ListPrefab();
                screen.messageLabel = world.Widget<UILabelWidget>(page, "Message");
                GameObject row = world.road.Make("FusionRow");
                world.Widget<UILabelWidget>(row, "Result");
                world.Widget<UILabelWidget>(row, PartyNames.NumberLabelChild);
                RoadWorld.Child(row, PartyNames.IconLineChild);
                row.AddComponent<UIButtonControl>();
                screen.rowPrefab = row;
                GameObject icon = world.road.Make("Icon");
                world.OwnSprite(icon, "btn");
                icon.transform.localScale = new Vector3(40f, 40f, 1f);
                screen.iconPrefab = icon;
                screen.backEntry = world.road.Entry(page, RoadNames.BackEntry);
                screen.confirmButton = world.road.Confirm;
            }
        }

        // mk0002 is in three fusions: three rows and back; the first row (mk0005) needs mk0001
        // and mk0004, drawn one and two icon widths right of mk0002's own.
        public static void TestThreeFusionsGiveFourEntries()
        {
            using (var world = World("mk0002", true))
            {
                var page = new FusionPage(world);
                page.screen.Open("mk0002");
                Check.Equal("mk0005 mk0030 mk0031 Back", world.Names(page.screen.entries));
                GameObject first = page.screen.entries[0];
                Check.Equal("E", first.GetComponentInChildren<UILabelWidget>().text);
                Check.Equal("3", first.transform.Find(PartyNames.NumberLabelChild).GetComponent<UILabelWidget>().text);
                Transform line = first.transform.Find(PartyNames.IconLineChild);
                var icons = new List<string>();
                foreach (Transform icon in line)
                    icons.Add(icon.GetComponent<UISpriteWidget>().spriteName + "@" + icon.localPosition.x);
                Check.Equal("mk0002_sic@0 sframe_1@0 mk0001_sic@40 sframe_0@40 mk0004_sic@80 sframe_0@80", string.Join(" ", icons.ToArray()), "each icon with its kind frame");
                RoadWorld.Wait(RoadWorld.Frame);
                Check.True(first.GetComponent<UIButtonControl>() == null, "button control removed");
                Check.Equal("", world.Confirm, "a row does nothing on confirm");
                SpringPosition spring = page.screen.listObject.GetComponent<SpringPosition>();
                Check.True(spring.enabled, "the first report scrolls");
                float contentY = page.screen.contentRoot.transform.localPosition.y;
                Check.Equal(200f - first.transform.localPosition.y - contentY, spring.targetPosition.y);
                MenuDial.cursorIndex = 3;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", world.Confirm);
                Check.Equal(1f, first.transform.localScale.x, "rows never highlighted");
            }
        }

        public static void TestTheSoloRowAndBack()
        {
            using (var world = World("mk0031", true))
            {
                world.road.switcher.SwitchScene("Party", PartyNames.OpenDetail, "mk0031");
                world.road.switcher.SwitchScene("Party", PartyNames.OpenFusionList, "mk0031");
                var page = new FusionPage(world);
                page.screen.Open("mk0031");
                Check.False(page.screen.hasFusions);
                Check.Equal(PartyNames.NoFusionMessage, page.screen.messageLabel.GetComponent<UILabelWidget>().text);
                Check.Equal("mk0031 Back", world.Names(page.screen.entries));
                Check.Equal("Found in area 9", page.screen.entries[0].GetComponentInChildren<UILabelWidget>().text);
                Check.Equal("31", page.screen.entries[0].transform.Find(PartyNames.NumberLabelChild).GetComponent<UILabelWidget>().text);
                Check.False(page.screen.listObject.GetComponent<UIScrollArea>().enabled, "no scrolling");
                RoadWorld.Click(page.screen.backEntry);
                RoadWorld.Click(page.screen.backEntry);
                Check.Equal(1, world.road.EffectsPlaying());
                RoadWorld.Wait(0.55);
                Check.Equal("Party/OpenDetail/mk0031", world.road.Switched());
                Check.True(world.Manager.isReturning);
            }
        }
    }
}
