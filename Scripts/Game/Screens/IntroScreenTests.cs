using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class IntroScreenTests
    {
        // The introduction's page as its prefab holds it; the two pictures darken to black with a
        // colour tween, the spinning picture starts with its rotation tween running.
        public sealed class IntroPage
        {
            public readonly GameObject page;
            public readonly IntroScreen screen;

            public IntroPage(RoadWorld world)
            {
                page = world.Make(FirstPlayScene.PageName);
                screen = page.AddComponent<IntroScreen>();
                screen.deviceSprite = Sprite(world, RoadWorld.Child(page, "Device"));
                screen.mainPicture = Darkening(world, RoadWorld.Child(RoadWorld.Child(page, "MainHolder"), "Main"));
                screen.firstHint = RoadWorld.Child(page, "FirstHint");
                screen.markerA = RoadWorld.Child(page, "MarkerA");
                screen.markerB = RoadWorld.Child(page, "MarkerB");
                screen.spinPicture = Sprite(world, RoadWorld.Child(RoadWorld.Child(page, "SpinHolder"), "Spin"));
                UIRotationTween spin = screen.spinPicture.AddComponent<UIRotationTween>();
                spin.durationSeconds = 0.3f;
                spin.endValue = new Vector3(0f, 0f, 30f);
                GameObject cycle = RoadWorld.Child(page, "Cycle");
                for (int i = 0; i < 3; ++i)
                    screen.cycleItems.Add(RoadWorld.Child(cycle, "Cycle" + i));
                screen.pageFourObject = RoadWorld.Child(page, "PageFour");
                screen.pageNineObject = RoadWorld.Child(page, "PageNine");
                screen.choiceGroup = RoadWorld.Child(page, "Choices");
                for (int i = 0; i < 3; ++i)
                    Sprite(world, RoadWorld.Child(screen.choiceGroup, "Choice" + i));
                screen.chosenChild = screen.choiceGroup.transform.Find("Choice1").gameObject;
                screen.revealCover = RoadWorld.Child(page, "RevealCover");
                screen.revealObject = RoadWorld.Child(page, "Reveal");
                screen.secondPicture = Darkening(world, RoadWorld.Child(RoadWorld.Child(page, "SecondHolder"), "Second"));
                screen.secondHint = RoadWorld.Child(page, "SecondHint");
                for (int i = 0; i < 4; ++i)
                {
                    screen.highlightsA.Add(RoadWorld.Child(page, "HighA" + i));
                    screen.highlightsB.Add(RoadWorld.Child(page, "HighB" + i));
                }
                screen.gauge = RoadWorld.Child(page, "Gauge");
                screen.gauge.transform.localScale = new Vector3(300f, 20f, 1f);
                screen.nextButton = world.Entry(page, "Next");
            }

            static GameObject Sprite(RoadWorld world, GameObject go)
            {
                UISpriteWidget sprite = go.AddComponent<UISpriteWidget>();
                sprite.atlas = world.atlas;
                sprite.spriteName = "btn";
                return go;
            }

            static GameObject Darkening(RoadWorld world, GameObject go)
            {
                Sprite(world, go);
                UIColorTween tween = go.AddComponent<UIColorTween>();
                tween.durationSeconds = 0.3f;
                tween.startValue = Color.white;
                tween.endValue = Color.black;
                tween.enabled = false;
                return go;
            }

            public string Shown(List<GameObject> items)
            {
                var parts = new List<string>();
                for (int i = 0; i < items.Count; ++i)
                    if (items[i].activeSelf)
                        parts.Add(i.ToString());
                return string.Join(",", parts.ToArray());
            }

            // A press as the event camera makes it, then enough frames for the page to finish.
            public void Next(double seconds)
            {
                RoadWorld.Click(screen.nextButton);
                RoadWorld.Wait(seconds);
            }
        }

        static Dictionary<string, object> SavedTree()
        {
            byte[] bytes = SaveFileStore.ReadFile(SaveData.SaveName, StorageFolder.Persistent);
            return (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(bytes)));
        }

        static string Names(object list)
        {
            var parts = new List<string>();
            foreach (object o in (List<object>)list)
                parts.Add((string)o);
            return string.Join(",", parts.ToArray());
        }

        public static void TestANewGameGetsItsStarterSavedBeforeThePagesAndEarlyPressesDoNothing()
        {
            using (var world = new RoadWorld())
            {
                world.manager.isNewGame = true;
                SaveFileStore.DeleteFile(GameSettings.saveName, StorageFolder.Persistent);
                var intro = new IntroPage(world);
                intro.screen.Open();
                Check.Equal(IntroScreen.StarterName, intro.screen.starterName);
                Check.Equal("mk0001", world.manager.party.GetMember(0) != null ? world.manager.party.GetMember(0).id : "", "the slot of its kind");
                Check.Equal(1, world.manager.ownedCreatures.Counts["mk0001"], "owned once");
                Check.Equal(1, world.manager.obtainedCreatures.Counts["mk0001"], "obtained once");
                Check.True(world.manager.partnerNames.Contains("mk0001"), "a partner");
                Dictionary<string, object> saved = SavedTree();
                Check.True(Names(saved[SaveData.PartnersKey]).Contains("mk0001"), "saved as a partner");
                Check.Equal("mk0001", Names(saved[SaveData.PartyKey]).Split(',')[0], "saved in the party");
                Check.Equal(0, intro.screen.step, "before any page");
                Check.False(intro.screen.nextButton.activeSelf, "the next button waits");
                Check.False(intro.screen.markerA.activeSelf || intro.screen.gauge.activeSelf || intro.screen.secondPicture.transform.parent.gameObject.activeSelf, "page parts hidden");
                Check.Equal("", intro.Shown(intro.screen.cycleItems) + intro.Shown(intro.screen.highlightsA));

                // Presses within 1.5 s of opening, and while a page animates, are ignored.
                int effects = world.EffectsPlaying();
                intro.screen.OnNext();
                Check.Equal(0, intro.screen.step, "an early press");
                Check.Equal(effects, world.EffectsPlaying(), "no sound");
                RoadWorld.Wait(1.6);
                Check.True(intro.screen.nextButton.activeSelf && !intro.screen.busy, "ready after 1.5 s");
                intro.screen.OnNext();
                Check.Equal(1, intro.screen.step);
                Check.True(world.EffectsPlaying() > effects, "the click sound");
                intro.screen.OnNext();
                Check.Equal(1, intro.screen.step, "a press while page 1 animates");
            }
        }

        public static void TestThePagesRunToTheViewerWithTheStarter()
        {
            using (var world = new RoadWorld())
            {
                world.manager.isNewGame = true;
                var intro = new IntroPage(world);
                IntroScreen screen = intro.screen;
                screen.Open();
                RoadWorld.Wait(1.6);
                intro.Next(1.5);
                Check.Equal(1, screen.step);
                Check.Equal(IntroScreen.PhonePictureSprite, screen.mainPicture.GetComponent<UISpriteWidget>().spriteName, "page 1 on a phone");
                Check.Equal(Color.white, screen.mainPicture.GetComponent<UISpriteWidget>().color);
                Check.True(screen.markerA.activeSelf && !screen.firstHint.activeSelf);
                intro.Next(2.0);
                Check.True(screen.markerB.activeSelf && screen.spinPicture.activeSelf, "page 2");
                Check.Equal(new Color(0.5f, 0.5f, 0.5f, 1f), screen.spinPicture.GetComponent<UISpriteWidget>().color);
                // Page 3 loops its items for a while; page 4 hides them whatever it showed.
                intro.Next(3.7);
                Check.Equal(3, screen.step);
                Check.Equal(1, intro.Shown(screen.cycleItems).Length, "one item at a time: " + intro.Shown(screen.cycleItems));
                Vector3 before = screen.spinPicture.transform.localPosition;
                intro.Next(1.8);
                Check.Equal(4, screen.step);
                Check.Equal("", intro.Shown(screen.cycleItems), "page 4 hides the loop's items");
                Check.True(screen.pageFourObject.activeSelf && !screen.spinPicture.activeSelf && !screen.markerA.activeSelf && !screen.markerB.activeSelf);
                Check.Equal(IntroScreen.PageFourSprite, screen.mainPicture.GetComponent<UISpriteWidget>().spriteName);
                Vector3 moved = screen.spinPicture.transform.localPosition - before;
                Check.True(moved.x > 0f && Mathf.Abs(moved.x + moved.y) < 1e-3f, "it spun away to the lower right: " + moved);
                RoadWorld.Wait(1.0);
                Check.Equal("", intro.Shown(screen.cycleItems), "the loop ended at its next check");
                intro.Next(1.5);
                Check.True(screen.secondPicture.transform.parent.gameObject.activeSelf && !screen.mainPicture.transform.parent.gameObject.activeSelf, "page 5");
                Check.Equal(IntroScreen.PageFiveSprite, screen.secondPicture.GetComponent<UISpriteWidget>().spriteName);
                intro.Next(1.5);
                Check.True(screen.gauge.activeSelf, "page 6");
                Check.Equal("0", intro.Shown(screen.highlightsA));
                for (int page = 7; page <= 9; ++page)
                {
                    intro.Next(1.5);
                    Check.Equal(page, screen.step);
                    Check.Equal(page == 9 ? "" : (page - 6).ToString(), intro.Shown(screen.highlightsA), "highlights A on page " + page);
                    Check.Equal("", intro.Shown(screen.highlightsB), "highlights B hidden again on page " + page);
                }
                Check.Same(150f, screen.gauge.transform.localScale.x, "150 narrower after page 9");
                Check.True(screen.pageNineObject.activeSelf);
                intro.Next(1.5);
                Check.False(screen.pageNineObject.activeSelf, "page 10");
                Check.Equal("3", intro.Shown(screen.highlightsA));
                intro.Next(3.5);
                Check.True(screen.choiceGroup.activeSelf, "page 11");
                Check.Equal("", intro.Shown(screen.highlightsA) + intro.Shown(screen.highlightsB));
                intro.Next(2.0);
                Check.Equal(12, screen.step);
                Check.Equal(Color.white, screen.chosenChild.GetComponent<UISpriteWidget>().color, "the chosen card in its colours");
                Check.False(screen.choiceGroup.transform.Find("Choice0").gameObject.activeSelf, "the others hidden");
                Check.True(screen.revealObject.activeSelf && !screen.revealCover.activeSelf && !screen.gauge.activeSelf);
                Check.Equal(IntroScreen.PageTwelveSprite, screen.secondPicture.GetComponent<UISpriteWidget>().spriteName);
                intro.Next(0.1);
                Check.Equal("Viewer/" + IntroScreen.ViewerMessage + "/mk0001", world.Switched(), "the viewer with the starter");
                intro.Next(0.1);
                Check.Equal(14, screen.step, "steps beyond 13 do nothing");
            }
        }

        // The page's words follow the page the screen has reached, and none show past the last.
        public static void TestThePageWordsFollowThePages()
        {
            using (var world = new RoadWorld())
            {
                world.manager.isNewGame = false;
                var intro = new IntroPage(world);
                GameObject words = RoadWorld.Child(intro.page, "PageText");
                UILabelWidget label = words.AddComponent<UILabelWidget>();
                IntroPageText text = words.AddComponent<IntroPageText>();
                text.screen = intro.screen;
                text.label = label;
                text.texts = new[] { "first", "second", "third" };
                intro.screen.Open();
                RoadWorld.Wait(0.1);
                Check.Equal("first", label.text, "before any press");
                RoadWorld.Wait(1.6);
                intro.Next(1.5);
                Check.Equal(1, intro.screen.step);
                Check.Equal("second", label.text, "page 1");
                intro.screen.step = 3;
                RoadWorld.Wait(0.1);
                Check.Equal("", label.text, "past the last text");
                intro.screen.step = 2;
                RoadWorld.Wait(0.1);
                Check.Equal("third", label.text, "a page with words again");
            }
        }

        public static void TestAReturningPlayerGoesBackToHelp()
        {
            using (var world = new RoadWorld())
            {
                world.manager.isNewGame = false;
                var intro = new IntroPage(world);
                intro.screen.Open();
                Check.Equal(null, intro.screen.starterName, "no starter");
                Check.Equal(0, world.manager.partnerNames.Count, "nothing given");
                intro.screen.step = 12;
                RoadWorld.Wait(1.6);
                intro.Next(0.1);
                Check.Equal(IntroScreen.HelpScene + "/" + RoadNames.OpenDefault + "/", world.Switched());
                Check.True(world.manager.isReturning, "returning");
            }
        }

        public static void TestTheFirstPlaySceneOpensTheIntroductionUnboundWithTheFrameHidden()
        {
            using (var world = new RoadWorld(1))
            {
                world.manager.isNewGame = false;
                var intro = new IntroPage(world);
                FirstPlayScene scene = GameObject.Find(RoadNames.FirstPlayScene + GameNames.SceneSuffix).GetComponent<FirstPlayScene>();
                scene.SetFrameVisible(true);
                world.switcher.SwitchScene(RoadNames.FirstPlayScene, RoadNames.OpenDefault, "");
                UIKitFrames.Steps(2, RoadWorld.Frame);
                Check.True(scene.page == intro.page, "the page found by name");
                Check.Equal("m0", world.MusicPlaying(), "music 0");
                Check.False(scene.framePanel.activeSelf, "frame hidden after the open call");
                Check.False(intro.screen.nextButton.activeSelf, "the screen was opened");
                Check.Equal(IntroScreen.NextMessage, intro.screen.nextButton.GetComponent<UIMessageOnEvent>().messageName);
            }
        }
    }
}
