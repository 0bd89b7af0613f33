using KestoEngine;

namespace KestoEngineTests
{
    public class TestRealTimeStepper : RealTimeBehaviour
    {
        public float Step() { return AdvanceRealTime(); }
    }

    public class RealTimeBehaviourTests
    {
        static TestRealTimeStepper Make(UIKitTestScene scene)
        {
            return scene.Make("Clock").AddComponent<TestRealTimeStepper>();
        }

        public static void TestStepsRoundToMillisecondsAndCarryTheRest()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRealTimeStepper clock = Make(scene);
                float[] expected = { 0.010f, 0.011f, 0.010f };
                foreach (float step in expected)
                {
                    UIKitClock.Advance(0.0104);
                    Check.Near(step, clock.Step(), 1e-6, "0.0104 s apart");
                    Check.Near(step, clock.realDelta, 1e-6, "kept until the next step");
                }
                Check.Near(0.0, clock.Step(), 1e-6, "the same instant");
            }
        }

        public static void TestAStallGivesOneSecondOnce()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRealTimeStepper clock = Make(scene);
                UIKitClock.Advance(5.0);
                Check.Same(1f, clock.Step());
                UIKitClock.Advance(0.02);
                Check.Near(0.02, clock.Step(), 1e-6, "the other 4 s are dropped");
            }
        }

        public static void TestTimeScaleDoesNotSlowIt()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRealTimeStepper clock = Make(scene);
                float scale = Time.timeScale;
                Time.timeScale = 0f;
                UIKitClock.Advance(0.25);
                Check.Near(0.25, clock.Step(), 1e-6);
                Time.timeScale = scale;
            }
        }

        public static void TestEnablingRestartsTheMeasure()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRealTimeStepper clock = Make(scene);
                clock.enabled = false;
                UIKitClock.Advance(0.5);
                clock.enabled = true;
                UIKitClock.Advance(0.03);
                Check.Near(0.03, clock.Step(), 1e-6, "the disabled time never shows");
                Check.True(clock.currentRealTime > 0f);
            }
        }
    }
}
