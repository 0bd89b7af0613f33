using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // The area list and the stage list: reach, marks, reversed cursor order, scrolling, choices.
    public static class QuestListScreensTests
    {
        // What both list pages have: a scroll panel with its spring and a grid, a row prefab
        // with its own panel and click message, and the back entry.
        sealed class ListPage
        {
            public readonly GameObject page;
            public readonly GameObject scroll;
            public readonly GameObject rowPrefab;
            public readonly GameObject back;

            public ListPage(RoadWorld world, string name, bool stages)
            {
                page = world.Make(name);
                scroll = RoadWorld.Child(page, "Scroll");
                scroll.AddComponent<UIWidgetPanel>();
                scroll.AddComponent<SpringPosition>().enabled = false;
                UIGridLayout layout = RoadWorld.Child(scroll, "Grid").AddComponent<UIGridLayout>();
                layout.axis = UIGridLayout.GridAxis.Vertical;
                layout.rowHeight = 100f;
                layout.sortByName = true;
                rowPrefab = world.Make(name + "Row");
                rowPrefab.AddComponent<UIWidgetPanel>();
                rowPrefab.AddComponent<UIMessageOnEvent>();
                UITools.CreateWidget<UILabelWidget>(rowPrefab);
                GameObject holder = RoadWorld.Child(rowPrefab, stages ? RoadNames.MarkHolder : RoadNames.StarHolder);
                for (int i = 0; i < (stages ? 5 : 3); ++i)
                    world.Sprite(holder, stages ? "mark_empty" : "star_empty");
                RoadWorld.Child(rowPrefab, RoadNames.NewMark);
                if (stages)
                {
                    GameObject group = RoadWorld.Child(rowPrefab, RoadNames.MarksGroup);
                    foreach (string mark in RoadNames.ClearMarks)
                        RoadWorld.Child(group, mark);
                }
                back = world.Entry(page, RoadNames.BackEntry);
            }

            public GameObject Grid { get { return scroll.transform.GetChild(0).gameObject; } }
            public SpringPosition Spring { get { return scroll.GetComponent<SpringPosition>(); } }

            public static string Names(List<GameObject> entries)
            {
                var names = new List<string>();
                foreach (GameObject entry in entries)
                    names.Add(entry.name);
                return string.Join(" ", names.ToArray());
            }

            public static string Sprites(GameObject row, string holder)
            {
                var names = new List<string>();
                foreach (Transform child in row.transform.Find(holder))
                    names.Add(child.GetComponent<UISpriteWidget>().spriteName);
                return string.Join(" ", names.ToArray());
            }

            public static bool Shown(GameObject row, string path)
            {
                return row.transform.Find(path).gameObject.activeSelf;
            }
        }

        static AreaListScreen OpenAreas(RoadWorld world, out ListPage list)
        {
            list = new ListPage(world, QuestScene.AreaListPage, false);
            AreaListScreen screen = list.page.AddComponent<AreaListScreen>();
            screen.rowPrefab = list.rowPrefab;
            screen.scrollPanel = list.scroll;
            screen.backEntry = list.back;
            screen.confirmButton = world.Confirm;
            screen.Open();
            return screen;
        }

        static StageListScreen OpenStages(RoadWorld world, string area, out ListPage list)
        {
            list = new ListPage(world, QuestScene.StageListPage, true);
            StageListScreen screen = list.page.AddComponent<StageListScreen>();
            screen.rowPrefab = list.rowPrefab;
            screen.titleLabel = UITools.CreateWidget<UILabelWidget>(list.page).gameObject;
            screen.scrollPanel = list.scroll;
            screen.backEntry = list.back;
            screen.confirmButton = world.Confirm;
            screen.Open(area);
            return screen;
        }

        static void CheckVector(Vector3 expected, Vector3 actual, string what)
        {
            Check.Near(expected.x, actual.x, 1e-3, what + " x");
            Check.Near(expected.y, actual.y, 1e-3, what + " y");
            Check.Near(expected.z, actual.z, 1e-3, what + " z");
        }

        public static void TestTheProgressSetsTheAreasShown()
        {
            // progress, rows in cursor order, the area with the new mark (0: none)
            object[][] cases = {
                new object[] { 0, "00Area 1 Back", 1 },
                new object[] { 5, "02Area 3 01Area 2 00Area 1 Back", 3 },
                new object[] { 69, "11Area 12 10Area 11 09Area 10 08Area 9 07Area 8 06Area 7 05Area 6 04Area 5 03Area 4 02Area 3 01Area 2 00Area 1 Back", 0 },
            };
            foreach (object[] c in cases)
            {
                using (var world = new RoadWorld())
                {
                    RoadWorld.Wait(RoadWorld.Frame);
                    world.manager.stageProgress = (int)c[0];
                    ListPage list;
                    AreaListScreen screen = OpenAreas(world, out list);
                    string what = "progress " + c[0];
                    Check.Equal((string)c[1], ListPage.Names(screen.cursorEntries), what);
                    Check.Equal((int)c[0] == 69, screen.allCleared, what);
                    Check.Equal(screen.cursorEntries.Count, MenuDial.itemCount, what);
                    foreach (GameObject row in screen.builtRows)
                    {
                        Check.True(row.transform.parent == list.Grid.transform, what + " under the grid");
                        Check.Equal(row.name.EndsWith(" " + c[2]) && (int)c[2] != 0, ListPage.Shown(row, RoadNames.NewMark), what + " new mark " + row.name);
                    }
                    Check.Equal("Area 1", screen.builtRows[0].GetComponentInChildren<UILabelWidget>().text);
                    // Stars follow play: area 1's one once its two stages are cleared (none on a new
                    // game), area 2's more than its three, area 3's none.
                    Check.Equal((int)c[0] == 0 ? "star_empty star_empty star_empty" : "star_full star_empty star_empty",
                        ListPage.Sprites(screen.builtRows[0], RoadNames.StarHolder), what);
                    if (screen.builtRows.Count >= 3)
                    {
                        Check.Equal("star_full star_full star_full", ListPage.Sprites(screen.builtRows[1], RoadNames.StarHolder));
                        Check.Equal("star_empty star_empty star_empty", ListPage.Sprites(screen.builtRows[2], RoadNames.StarHolder));
                    }
                    RoadWorld.Wait(RoadWorld.Frame);
                    Check.True(screen.builtRows[0].GetComponent<UIWidgetPanel>() == null, what + " own panel removed");
                    Check.Equal("open", string.Join(" ", world.overlay.heard.ToArray()));
                }
            }
        }

        // An area's stars: its count's share for the share of its stages cleared, whole once all are.
        public static void TestAnAreasStarsFollowItsClearedStages()
        {
            // star count, stages cleared, stages, stars
            int[][] cases = {
                new[] { 3, 0, 2, 0 }, new[] { 3, 1, 2, 1 }, new[] { 3, 2, 2, 3 }, new[] { 3, 1, 1, 3 },
                new[] { 3, 2, 3, 2 }, new[] { 5, 2, 2, 5 }, new[] { 0, 1, 1, 0 }, new[] { 3, 0, 0, 0 },
            };
            foreach (int[] c in cases)
                Check.Equal(c[3], QuestRows.EarnedStars(c[0], c[1], c[2]), c[0] + " stars, " + c[1] + " of " + c[2] + " cleared");
        }

        // The first frame scrolls to the cursor row unasked; the back entry scrolls to the first
        // row and makes the confirm button leave.
        public static void TestScrollingAndLeavingHome()
        {
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 5;
                ListPage list;
                AreaListScreen screen = OpenAreas(world, out list);
                Check.Equal(-1, MenuDial.lastCursorIndex);
                RoadWorld.Wait(RoadWorld.Frame);
                float gy = list.Grid.transform.localPosition.y;
                Check.True(list.Spring.enabled);
                CheckVector(new Vector3(0f, 200f - screen.cursorEntries[0].transform.localPosition.y - gy, 0f), list.Spring.targetPosition, "first row");
                MenuDial.cursorIndex = 1;
                RoadWorld.Wait(RoadWorld.Frame);
                CheckVector(new Vector3(0f, 200f - screen.cursorEntries[1].transform.localPosition.y - gy, 0f), list.Spring.targetPosition, "second row");
                Check.True(screen.cursorEntries[0].transform.localPosition.y != screen.cursorEntries[1].transform.localPosition.y, "rows laid out");
                MenuDial.cursorIndex = 3;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", world.Confirm.GetComponent<UIMessageOnEvent>().messageName);
                CheckVector(new Vector3(0f, 200f - screen.cursorEntries[0].transform.localPosition.y - gy, 0f), list.Spring.targetPosition, "back");
                RoadWorld.Click(world.Confirm);
                Check.Equal(3, MenuDial.cursorIndex);
                RoadWorld.Wait(0.55);
                Check.Equal("Home/OpenDefault/", world.Switched());
                Check.True(world.manager.isReturning);
            }
        }

        // Cursor position 0 is the last area of the table; the cursor comes back on return, and a
        // remembered position beyond the list marks nothing.
        public static void TestChoosingAnAreaAndComingBack()
        {
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 5;
                ListPage list;
                AreaListScreen screen = OpenAreas(world, out list);
                MenuDial.cursorIndex = 2;
                Check.Equal(1, screen.GetSelectedArea().id);
                RoadWorld.Click(screen.cursorEntries[0]);
                RoadWorld.Click(screen.cursorEntries[2]);
                Check.Equal(1, world.EffectsPlaying());
                RoadWorld.Wait(0.55);
                Check.Equal("Quest/OpenList/3", world.Switched());
                Check.Equal("0", world.History());
            }
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 5;
                world.manager.PushPageIndex(1);
                world.manager.isReturning = true;
                ListPage list;
                AreaListScreen screen = OpenAreas(world, out list);
                Check.Equal(1, MenuDial.cursorIndex);
                Check.Equal("01Area 2", screen.cursorEntries[1].name);
            }
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 5;
                world.manager.PushPageIndex(7);
                world.manager.isReturning = true;
                ListPage list;
                AreaListScreen screen = OpenAreas(world, out list);
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal(7, MenuDial.cursorIndex);
                Check.Equal("btn", list.back.GetComponentInChildren<UISpriteWidget>().spriteName, "nothing highlighted");
                Check.False(list.Spring.enabled, "no scroll");
                MenuDial.cursorIndex = 3;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("btn_on", list.back.GetComponentInChildren<UISpriteWidget>().spriteName, "the dial moved");
                Check.True(screen.cursorEntries.Count == 4);
            }
        }

        public static void TestTheStagesUpToTheProgress()
        {
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 5;
                ListPage list;
                StageListScreen screen = OpenStages(world, "3", out list);
                Check.Equal("Area 3", screen.titleLabel.GetComponent<UILabelWidget>().text);
                // Stages 4 and 5 (row names "1", "2"); 6 to 8 are beyond the progress.
                Check.Equal("012 001 Back", ListPage.Names(screen.cursorEntries));
                Check.Equal(StageListState.Ready, screen.state);
                GameObject stage5 = screen.cursorEntries[0];
                GameObject stage4 = screen.cursorEntries[1];
                Check.Equal("mark_full mark_empty mark_empty mark_empty mark_empty", ListPage.Sprites(stage4, RoadNames.MarkHolder));
                Check.Equal("mark_full mark_full mark_empty mark_empty mark_empty", ListPage.Sprites(stage5, RoadNames.MarkHolder));
                string group = RoadNames.MarksGroup + "/";
                // Stage 5 is not played yet: none of its marks, whatever its flags.
                Check.True(!ListPage.Shown(stage5, group + RoadNames.ClearMarks[0]) && !ListPage.Shown(stage5, group + RoadNames.ClearMarks[1])
                    && !ListPage.Shown(stage5, group + RoadNames.ClearMarks[2]), "flags true, false, true, not played");
                Check.True(!ListPage.Shown(stage4, group + RoadNames.ClearMarks[0]) && ListPage.Shown(stage4, group + RoadNames.ClearMarks[1]));
                Check.True(ListPage.Shown(stage5, RoadNames.NewMark));
                Check.False(ListPage.Shown(stage4, RoadNames.NewMark));
                Check.Equal(0, MenuDial.cursorIndex);
                Check.Equal(5, screen.GetSelectedStage().number);
                RoadWorld.Click(stage5);
                RoadWorld.Wait(0.55);
                Check.Equal("Quest/OpenStageSelect/5", world.Switched());
                Check.Equal("0", world.History());
            }
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 69;
                ListPage list;
                StageListScreen screen = OpenStages(world, "3", out list);
                Check.Equal("045 034 023 012 001 Back", ListPage.Names(screen.cursorEntries));
                foreach (GameObject row in screen.builtRows)
                    Check.False(ListPage.Shown(row, RoadNames.NewMark), "all cleared: no new mark");
                Check.Equal("mark_full mark_full mark_full mark_full mark_full", ListPage.Sprites(screen.cursorEntries[0], RoadNames.MarkHolder));
            }
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 5;
                ListPage list;
                StageListScreen screen = OpenStages(world, "4", out list);
                Check.Equal("Back", ListPage.Names(screen.cursorEntries), "every stage beyond the progress");
            }
        }

        // Update waits for Ready; the back entry scrolls to (0, -90, 1) and leaves to the areas.
        public static void TestStageListScrollingAndBack()
        {
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 5;
                var idle = world.Make("Idle").AddComponent<StageListScreen>();
                MenuDial.cursorIndex = 4;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal(0, MenuDial.lastCursorIndex, "an idle list reads no move");
                Object.DestroyImmediate(idle.gameObject);

                MenuDial.cursorIndex = 0;
                ListPage list;
                StageListScreen screen = OpenStages(world, "3", out list);
                RoadWorld.Wait(RoadWorld.Frame);
                float gy = list.Grid.transform.localPosition.y;
                CheckVector(new Vector3(0f, 180f - screen.cursorEntries[0].transform.localPosition.y - gy, 1f), list.Spring.targetPosition, "first row");
                MenuDial.cursorIndex = 2;
                RoadWorld.Wait(RoadWorld.Frame);
                CheckVector(new Vector3(0f, -90f, 1f), list.Spring.targetPosition, "back");
                Check.Equal("OnBackClicked", world.Confirm.GetComponent<UIMessageOnEvent>().messageName);
                RoadWorld.Click(world.Confirm);
                RoadWorld.Wait(0.55);
                Check.Equal("Quest/OpenDefault/", world.Switched());
                Check.True(world.manager.isReturning);
            }
        }

        // The quest scene's list handlers, through the switcher: the area list sets the flag the
        // party screen returns by, both start music 0 first and hand over the confirm button.
        public static void TestTheQuestSceneOpensTheLists()
        {
            using (var world = new RoadWorld(1))
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 5;
                world.sound.PlayMusic(SoundIds.MusicId5);
                var areas = new ListPage(world, QuestScene.AreaListPage, false);
                AreaListScreen areaScreen = areas.page.AddComponent<AreaListScreen>();
                areaScreen.rowPrefab = areas.rowPrefab;
                areaScreen.scrollPanel = areas.scroll;
                areaScreen.backEntry = areas.back;
                world.switcher.SwitchScene(RoadNames.QuestScene, RoadNames.OpenDefault, "");
                RoadWorld.Wait(RoadWorld.Frame);
                Check.True(world.manager.returnWithArgument);
                Check.Equal("m0", world.MusicPlaying());
                Check.True(areaScreen.confirmButton == world.Confirm);
                Check.Equal(4, areaScreen.cursorEntries.Count);

                world.sound.PlayMusic(SoundIds.MusicId5);
                var stages = new ListPage(world, QuestScene.StageListPage, true);
                StageListScreen stageScreen = stages.page.AddComponent<StageListScreen>();
                stageScreen.rowPrefab = stages.rowPrefab;
                stageScreen.titleLabel = UITools.CreateWidget<UILabelWidget>(stages.page).gameObject;
                stageScreen.scrollPanel = stages.scroll;
                stageScreen.backEntry = stages.back;
                world.switcher.SwitchScene(RoadNames.QuestScene, RoadNames.OpenList, "3");
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("m0", world.MusicPlaying());
                Check.Equal(StageListState.Ready, stageScreen.state);
                Check.Equal("Area 3", stageScreen.titleLabel.GetComponent<UILabelWidget>().text);
                Check.True(stageScreen.confirmButton == world.Confirm);
            }
        }
    }
}
