using KestoEngine;

namespace KestoEngineTests
{
    // Counted in OnGUI calls: each call is one step.
    public static class ScreenFaderTests
    {
        static ScreenFader Make(GameStateTests state)
        {
            return state.Make("Fader").AddComponent<ScreenFader>();
        }

        static void Calls(ScreenFader fader, int count)
        {
            for (int i = 0; i < count; i++)
                fader.SendMessage("OnGUI");
        }

        public static void TestANewFaderSnapsClearAtOnce()
        {
            using (var state = new GameStateTests())
            {
                ScreenFader fader = Make(state);
                Check.True(fader.texture != null && fader.style.normal.background == fader.texture);
                Check.Equal(-1000, fader.guiDepth);
                Calls(fader, 1);
                Check.True(fader.currentColor == new Color(0f, 0f, 0f, 0f));
                Check.False(fader.IsFading);
                Check.True(fader.texture.GetPixel(0, 0) == new Color(0f, 0f, 0f, 0f));
            }
        }

        public static void TestFadeFromWhiteSteps()
        {
            using (var state = new GameStateTests())
            {
                ScreenFader fader = Make(state);
                fader.FadeFromWhite();
                Check.True(fader.IsFading);
                Check.Near(1.0, fader.currentColor.a, 1e-6, "no step yet");
                Calls(fader, 1);
                Check.Near(0.995, fader.currentColor.a, 1e-5, "white plus one step");
                Check.Near(0.995, fader.currentColor.r, 1e-5, "the colour channels move with it");
                Calls(fader, 59);
                Check.Near(1.0 - 0.005 * 60, fader.currentColor.a, 1e-4);
                Check.Near(1.0 - 0.005 * 60, fader.texture.GetPixel(0, 0).a, 0.01, "the pixel follows");
                int calls = 60;
                while (fader.IsFading && calls < 400)
                {
                    Calls(fader, 1);
                    calls++;
                }
                Check.True(calls >= 188 && calls <= 192, "snaps below 0.06 after about 190 calls: " + calls);
                Check.True(fader.currentColor == new Color(0f, 0f, 0f, 0f));
            }
        }

        public static void TestPausesZeroStepsAndFinish()
        {
            using (var state = new GameStateTests())
            {
                ScreenFader fader = Make(state);
                fader.FadeToBlack();
                Calls(fader, 2);
                Check.Near(0.2, fader.currentColor.a, 1e-5);
                fader.IsPaused = true;
                Calls(fader, 5);
                Check.Near(0.2, fader.currentColor.a, 1e-5, "paused");
                fader.IsPaused = false;
                // No steps: the colour at once, the running fade's target kept.
                fader.StartFade(new Color(1f, 1f, 1f, 1f), new Color(0f, 0f, 1f, 0.5f), 0);
                Check.True(fader.currentColor == new Color(0f, 0f, 1f, 0.5f));
                Check.True(fader.targetColor == new Color(0f, 0f, 0f, 1f));
                Check.True(fader.IsFading);
                Calls(fader, 1);
                Check.Near(0.6, fader.currentColor.a, 1e-5, "goes on from the new colour");
                fader.FinishFade();
                Check.True(fader.currentColor == new Color(0f, 0f, 0f, 1f));
                Check.False(fader.IsFading);
                Check.True(fader.stepColor == new Color(0f, 0f, 0f, 0f));
                // 10 steps of 0.1: done on the tenth or eleventh call, by the step's size or the 0.06 rule.
                fader.FadeFromBlack();
                Calls(fader, 9);
                Check.True(fader.IsFading);
                Calls(fader, 2);
                Check.False(fader.IsFading);
            }
        }

        public static void TestFadeInOnStartFadesFromWhite()
        {
            using (var state = new GameStateTests())
            {
                GameObject go = state.Make("Fade");
                ScreenFader fader = go.AddComponent<ScreenFader>();
                FadeInOnStart start = go.AddComponent<FadeInOnStart>();
                start.SendMessage("Start");
                Check.True(start.fader == fader);
                Check.True(fader.IsFading);
                Check.True(fader.stepColor == new Color(-0.005f, -0.005f, -0.005f, -0.005f));
            }
        }
    }
}
