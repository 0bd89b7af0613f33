using KestoEngine;

namespace KestoEngineTests
{
    public static class LogoScreenTests
    {
        // The screen with two logo templates placed in the world; the first has a disabled
        // alpha tween, as in the sample. Its Start comes with the next frame.
        static LogoScreen MakeLogo(RoadWorld world, LogoState start)
        {
            var templates = new GameObject[2];
            for (int i = 0; i < 2; ++i)
            {
                templates[i] = world.Make("Logo" + i);
                templates[i].AddComponent<UISpriteWidget>().atlas = world.atlas;
                templates[i].transform.position = new Vector3(10f * (i + 1), 20f, 0f);
                templates[i].transform.localScale = new Vector3(200f, 100f, 1f);
            }
            templates[0].AddComponent<UIAlphaTween>().enabled = false;
            GameObject holder = world.Make("Logo");
            holder.transform.position = new Vector3(100f, 0f, 0f);
            LogoScreen screen = holder.AddComponent<LogoScreen>();
            screen.logoPrefabs = templates;
            screen.state = start;
            return screen;
        }

        static float Alpha(GameObject logo)
        {
            return logo.GetComponent<UISpriteWidget>().color.a;
        }

        public static void TestFadeInHoldThenHome()
        {
            using (var world = new RoadWorld())
            {
                // A saved game: the manager has started already.
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.isNewGame = false;
                LogoScreen screen = MakeLogo(world, LogoState.FadeInFirst);
                RoadWorld.Wait(RoadWorld.Frame);
                // Start and the first step in the same frame.
                Check.Equal(2, screen.logos.Length);
                Check.True(screen.logos[0].transform.parent == screen.transform);
                Check.Equal("Logo0", screen.logos[0].name);
                Check.Near(10.0, screen.logos[0].transform.localPosition.x, 1e-4, "world placement kept as local");
                Check.Near(200.0, screen.logos[0].transform.localScale.x, 1e-4);
                Check.Near(0.05, Alpha(screen.logos[0]), 1e-4);
                Check.Same(0f, Alpha(screen.logos[1]));
                UITweener tween = screen.logos[0].GetComponent<UITweener>();
                Check.True(tween.finishReceiver == screen.gameObject);
                Check.Equal("EndHold", tween.finishMessage);
                UIKitFrames.Steps(18, RoadWorld.Frame);
                Check.Equal(LogoState.FadeInFirst, screen.state);
                UIKitFrames.Step(RoadWorld.Frame);
                Check.Near(1.0, Alpha(screen.logos[0]), 1e-4, "20 frames");
                Check.Equal(LogoState.HoldFirst, screen.state);
                float held = Time.time;
                while (screen.state == LogoState.HoldFirst && Time.time - held < 6f)
                    UIKitFrames.Step(RoadWorld.Frame);
                Check.Near(4.0, Time.time - held, 0.07, "the full hold");
                Check.Equal(LogoState.Done, screen.state);
                Check.Equal("fade", string.Join(" ", world.overlay.heard.ToArray()));
                RoadWorld.Wait(1.4);
                Check.Equal("//", world.Switched());
                RoadWorld.Wait(0.15);
                Check.Equal("Home/OpenDefault/", world.Switched());
                Check.False(screen.gameObject.activeSelf, "the logo leaves with the switch");
                // Done runs no fade step: the first logo stays shown, its alpha within 0..1.
                Check.Same(1f, Alpha(screen.logos[0]));
                Check.Same(1f, screen.currentColor.a);
            }
        }

        // A skip message during the fade-in ends the hold on its first frame; a new game goes
        // on to first play.
        public static void TestASkipDuringTheFadeInAndANewGame()
        {
            using (var world = new RoadWorld())
            {
                LogoScreen screen = MakeLogo(world, LogoState.FadeInFirst);
                UIKitFrames.Steps(5, RoadWorld.Frame);
                screen.gameObject.SendMessage(LogoScreen.SkipMessage);
                UIKitFrames.Steps(15, RoadWorld.Frame);
                Check.Equal(LogoState.HoldFirst, screen.state);
                UIKitFrames.Step(RoadWorld.Frame);
                Check.Equal(LogoState.Done, screen.state);
                Check.True(world.manager.isNewGame);
                RoadWorld.Wait(1.55);
                Check.Equal("FirstPlay/OpenDefault/", world.Switched());
                Check.False(screen.gameObject.activeSelf, "the logo leaves with the switch");
            }
        }

        // The second sequence runs only from its own states: the second hold, then its fade-out.
        public static void TestTheSecondSequence()
        {
            using (var world = new RoadWorld())
            {
                GameObject cameraObject = world.Make("Main Camera");
                cameraObject.tag = "MainCamera";
                Camera camera = cameraObject.AddComponent<Camera>();
                camera.backgroundColor = Color.white;
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.isNewGame = false;
                LogoScreen screen = MakeLogo(world, LogoState.HoldSecond);
                RoadWorld.Wait(4.1);
                Check.Equal(LogoState.FadeOutSecond, screen.state);
                UIKitFrames.Steps(20, RoadWorld.Frame);
                Check.Equal(LogoState.Done, screen.state);
                Check.False(screen.logos[1].GetComponent<UISpriteWidget>().enabled);
                Check.Same(0f, camera.backgroundColor.r);
                Check.Same(0f, Alpha(screen.logos[1]));
                RoadWorld.Wait(1.55);
                Check.Equal("Home/OpenDefault/", world.Switched());
            }
        }
    }
}
