using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class HomeMenuScreenTests
    {
        sealed class HomePage
        {
            public readonly GameObject page;
            public readonly HomeMenuScreen screen;
            public readonly GameObject[] entries = new GameObject[6];

            public HomePage(RoadWorld world)
            {
                // Outside the content panel, which the scene clears on entry.
                page = world.Make(HomeScene.PageName);
                screen = page.AddComponent<HomeMenuScreen>();
                screen.mainPanel = RoadWorld.Child(page, "Main");
                screen.mainPanel.AddComponent<UIWidgetPanel>();
                for (int i = 0; i < 6; ++i)
                    entries[i] = world.Entry(screen.mainPanel, "menuEntry" + (i + 1));
                screen.menuEntry1 = entries[0];
                screen.menuEntry2 = entries[1];
                screen.menuEntry3 = entries[2];
                screen.menuEntry4 = entries[3];
                screen.menuEntry5 = entries[4];
                screen.menuEntry6 = entries[5];
                screen.subMenuPanel = RoadWorld.Child(page, "SubMenu");
                screen.viewerOptionA = world.Entry(screen.subMenuPanel, "OptionA");
                screen.viewerOptionB = world.Entry(screen.subMenuPanel, "OptionB");
                screen.subMenuBack = world.Entry(page, "SubMenuBack");
                screen.confirmButton = world.Confirm;
            }

            public int EnabledColliders()
            {
                int n = 0;
                foreach (GameObject entry in entries)
                    if (entry.GetComponent<Collider>().enabled)
                        ++n;
                return n;
            }

            public string ConfirmMessage()
            {
                return screen.confirmButton.GetComponent<UIMessageOnEvent>().messageName;
            }
        }

        public static void TestTwoClicksInAFrameTheFirstWinsAndLeaves()
        {
            using (var world = new RoadWorld())
            {
                var home = new HomePage(world);
                home.screen.Open();
                Check.Equal(0, MenuDial.cursorIndex);
                Check.Equal(6, MenuDial.itemCount);
                Check.Equal("open", string.Join(" ", world.overlay.heard.ToArray()));
                Check.False(home.screen.subMenuPanel.activeSelf);
                Check.False(home.screen.subMenuBack.activeSelf);
                UIMessageOnEvent confirm = world.Confirm.GetComponent<UIMessageOnEvent>();
                Check.True(confirm.messageTarget == home.page);
                Check.Equal("OnConfirmClicked", confirm.messageName);

                RoadWorld.Click(home.entries[3]);
                RoadWorld.Click(home.entries[0]);
                Check.Equal(1, world.EffectsPlaying(), "one click sound");
                Check.Equal(3, MenuDial.cursorIndex, "the first click's entry");
                RoadWorld.Wait(0.4);
                Check.Equal("//", world.Switched(), "not before 0.5 s");
                RoadWorld.Wait(0.15);
                Check.Equal("Browse/OpenDefault/", world.Switched());
                Check.Equal("3", world.History());
                // Still busy after the switch: a later press does nothing.
                RoadWorld.Click(world.Confirm);
                RoadWorld.Wait(0.6);
                Check.Equal("3", world.History());
            }
        }

        public static void TestTheCursorIsRestoredOnReturn()
        {
            using (var world = new RoadWorld())
            {
                world.manager.PushPageIndex(3);
                world.manager.isReturning = true;
                var home = new HomePage(world);
                home.screen.Open();
                Check.Equal(3, MenuDial.cursorIndex);
                Check.Equal("", world.History());
                // The confirm button acts on the entry under the cursor.
                RoadWorld.Click(world.Confirm);
                RoadWorld.Wait(0.55);
                Check.Equal("Browse/OpenDefault/", world.Switched());
            }
        }

        // The viewer entry opens the sub-menu in place; back closes it onto the viewer entry; a
        // confirm press on an option leaves with its flag, the cursor -1 and page 1 pushed.
        public static void TestTheViewerSubMenu()
        {
            using (var world = new RoadWorld())
            {
                var home = new HomePage(world);
                home.screen.Open();
                RoadWorld.Click(home.entries[1]);
                RoadWorld.Wait(0.55);
                Check.Equal("//", world.Switched(), "no switch");
                Check.Equal("", world.History(), "no page pushed");
                Check.True(home.screen.subMenuOpen);
                Check.False(home.screen.busy);
                Check.Same(0.5f, home.screen.mainPanel.GetComponent<UIWidgetPanel>().alpha);
                Check.Equal(0, home.EnabledColliders());
                Check.True(home.screen.subMenuPanel.activeSelf && home.screen.subMenuBack.activeSelf);
                Check.Equal(0, MenuDial.cursorIndex);
                Check.Equal(3, MenuDial.itemCount);
                // The cursor moved from the viewer entry to 0: the next frame reports it.
                Check.Equal("OnViewerOptionAClicked", home.ConfirmMessage());

                // The dial onto the back entry: the confirm button closes the sub-menu.
                MenuDial.cursorIndex = 2;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", home.ConfirmMessage());
                RoadWorld.Click(world.Confirm);
                Check.Equal(2, MenuDial.cursorIndex, "a confirm press keeps the cursor");
                RoadWorld.Wait(0.55);
                Check.False(home.screen.subMenuOpen);
                Check.Equal(1, MenuDial.cursorIndex);
                Check.Equal(6, MenuDial.itemCount);
                Check.Equal(6, home.EnabledColliders());
                Check.Same(1f, home.screen.mainPanel.GetComponent<UIWidgetPanel>().alpha);
                Check.False(home.screen.subMenuPanel.activeSelf);
                Check.Equal("OnConfirmClicked", home.ConfirmMessage());
                Check.False(home.screen.busy);

                // Again, and the dial onto option A: the confirm press leaves to the viewer.
                RoadWorld.Click(world.Confirm);
                RoadWorld.Wait(0.55);
                Check.True(home.screen.subMenuOpen);
                MenuDial.cursorIndex = 1;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnViewerOptionBClicked", home.ConfirmMessage());
                MenuDial.cursorIndex = 0;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnViewerOptionAClicked", home.ConfirmMessage());
                RoadWorld.Click(world.Confirm);
                Check.Equal(-1, MenuDial.cursorIndex);
                RoadWorld.Wait(0.55);
                Check.Equal("Viewer/OpenDefault/true", world.Switched());
                Check.Equal("1", world.History());
            }
        }

        public static void TestOptionBLeavesWithTheOtherFlag()
        {
            using (var world = new RoadWorld())
            {
                var home = new HomePage(world);
                home.screen.Open();
                RoadWorld.Click(home.entries[1]);
                RoadWorld.Wait(0.55);
                RoadWorld.Click(home.screen.viewerOptionB);
                Check.Equal(1, MenuDial.cursorIndex);
                RoadWorld.Wait(0.55);
                Check.Equal("Viewer/OpenDefault/false", world.Switched());
                Check.Equal("1", world.History());
            }
        }

        // Through the scene switcher: the home scene clears the flags, starts music 0 and
        // shows the frame before opening the screen on its page.
        public static void TestTheHomeSceneOpensTheMenu()
        {
            using (var world = new RoadWorld(1))
            {
                var home = new HomePage(world);
                world.manager.returnWithArgument = true;
                world.manager.slotEditMode = true;
                world.manager.isNewGame = true;
                GameObject frame = world.roots[0].transform.Find("Frame").gameObject;
                frame.SetActive(false);
                world.switcher.SwitchScene(RoadNames.HomeScene, RoadNames.OpenDefault, "");
                RoadWorld.Wait(RoadWorld.Frame);
                Check.False(world.manager.returnWithArgument);
                Check.False(world.manager.slotEditMode);
                Check.False(world.manager.isNewGame);
                Check.Equal("m0", world.MusicPlaying());
                Check.True(frame.activeSelf);
                Check.True(home.screen.confirmButton == world.Confirm);
                Check.Equal(6, home.screen.mainEntries.Count);
                Check.True(world.Confirm.GetComponent<UIMessageOnEvent>().messageTarget == home.page);
            }
        }
    }
}
