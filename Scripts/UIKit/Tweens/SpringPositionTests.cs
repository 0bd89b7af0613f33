using KestoEngine;

namespace KestoEngineTests
{
    public class SpringPositionTests
    {
        static SpringPosition Make(UIKitTestScene scene, Vector3 from, Vector3 to, float stiffness)
        {
            GameObject go = scene.Make("Spring");
            go.transform.localPosition = from;
            SpringPosition spring = SpringPosition.StartOn(go, to, stiffness);
            spring.useRealTime = true;
            spring.RunUpdate();
            return spring;
        }

        static void Frame(SpringPosition spring, double seconds)
        {
            UIKitClock.Advance(seconds);
            spring.RunUpdate();
        }

        public static void TestALongRunSnapsOnceWithinATenthOfAPercent()
        {
            using (var scene = new UIKitTestScene())
            {
                SpringPosition spring = Make(scene, Vector3.zero, new Vector3(1000f, 0f, 0f), 10f);
                Check.Near(1.0, spring.arriveDistance, 1e-4, "0.1 % of the first distance");
                int arrivals = 0;
                spring.finishedCallback = delegate { ++arrivals; };
                spring.finishReceiver = spring.gameObject;
                spring.finishMessage = "OnSpringArrived";
                int frames = 0;
                while (spring.enabled && frames < 1000)
                {
                    float before = spring.transform.localPosition.x;
                    Frame(spring, 0.05);
                    ++frames;
                    if (spring.enabled)
                        Check.True(1000f - spring.transform.localPosition.x > 1f && spring.transform.localPosition.x > before, "still on its way");
                }
                Check.False(spring.enabled, "switched itself off");
                Check.Equal(new Vector3(1000f, 0f, 0f), spring.transform.localPosition, "exactly on the target");
                Check.Equal(1, arrivals);
                Check.True(frames > 10, "a spring of 10 takes its time: " + frames);
            }
        }

        // Whole milliseconds, at most a second: a 2 s frame goes as far as a 1 s one.
        public static void TestMillisecondStepsCappedAtOneSecond()
        {
            float k = 0.005f;
            float f = 0f;
            for (int i = 0; i < 16; ++i)
                f = f + (1f - f) * k;
            Check.Near(f, UIMath.SpringStep(5f, 0.016f), 1e-6, "16 steps");
            Check.Same(UIMath.SpringStep(5f, 1f), UIMath.SpringStep(5f, 2f));
            Check.Same(0f, UIMath.SpringStep(5f, 0.0004f), "under half a millisecond: no step");
            using (var scene = new UIKitTestScene())
            {
                SpringPosition one = Make(scene, Vector3.zero, new Vector3(100f, 0f, 0f), 2f);
                SpringPosition two = Make(scene, Vector3.zero, new Vector3(100f, 0f, 0f), 2f);
                UIKitClock.Advance(1.0);
                one.RunUpdate();
                UIKitClock.Advance(1.0);
                two.RunUpdate();
                Check.Same(one.transform.localPosition.x, two.transform.localPosition.x, "2 s as far as 1 s");
            }
        }

        public static void TestAStiffSpringArrivesInItsFirstFrame()
        {
            using (var scene = new UIKitTestScene())
            {
                SpringPosition spring = Make(scene, Vector3.zero, new Vector3(50f, -20f, 0f), 1000f);
                Check.True(spring.enabled, "a step of no time moves nothing");
                Frame(spring, 0.016);
                Check.False(spring.enabled);
                Check.Equal(new Vector3(50f, -20f, 0f), spring.transform.localPosition);

                SpringPosition still = Make(scene, new Vector3(3f, 3f, 0f), new Vector3(3f, 3f, 0f), 10f);
                Check.False(still.enabled, "already there: done on the first update");
            }
        }

        public static void TestWorldSpaceAndScaledTime()
        {
            using (var scene = new UIKitTestScene())
            {
                Time.captureFramerate = 50;
                GameObject parent = scene.Make("Parent");
                parent.transform.position = new Vector3(100f, 0f, 0f);
                GameObject go = scene.Make("Spring");
                go.transform.parent = parent.transform;
                go.transform.localPosition = Vector3.zero;
                SpringPosition spring = SpringPosition.StartOn(go, new Vector3(0f, 0f, 0f), 1000f);
                spring.inWorldSpace = true;
                UIKitTime.Step();
                spring.RunUpdate();
                Check.Equal(Vector3.zero, go.transform.position, "the world origin, one captured frame");
                Check.Equal(new Vector3(-100f, 0f, 0f), go.transform.localPosition);
                Time.captureFramerate = 0;
            }
        }

        // StartOn on a running spring only retargets it; enabling it anew (as scripts do, or
        // StartOn on a stopped one) measures the next run's arrival distance afresh.
        public static void TestEveryRunMeasuresItsOwnArrival()
        {
            using (var scene = new UIKitTestScene())
            {
                SpringPosition spring = Make(scene, Vector3.zero, new Vector3(1000f, 0f, 0f), 10f);
                spring.finishReceiver = spring.gameObject;
                spring.finishMessage = "OnArrived";
                Frame(spring, 0.01);
                SpringPosition again = SpringPosition.StartOn(spring.gameObject, new Vector3(2000f, 0f, 0f), 20f);
                Check.True(again == spring);
                Check.Near(1.0, again.arriveDistance, 1e-4, "kept while running");
                Check.True(again.finishReceiver == spring.gameObject && again.finishMessage == "OnArrived", "its receiver kept");
                Check.Same(20f, again.stiffness);

                spring.enabled = false;
                spring.transform.localPosition = Vector3.zero;
                spring.targetPosition = new Vector3(10f, 0f, 0f);
                spring.enabled = true;
                Check.Same(0f, spring.arriveDistance, "enabling starts a new measure");
                spring.RunUpdate();
                Check.Near(0.01, spring.arriveDistance, 1e-6, "0.1 % of this run's distance");
                Frame(spring, 0.02);
                Check.True(spring.enabled, "a short move does not snap in its first frame");
            }
        }

        public static void TestThePanelPullsItsTargetIntoTheClip()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(0f, 0f, 100f, 100f);
                GameObject content = scene.Make("Content");
                content.transform.parent = panel.transform;
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(20f, 20f, 1f));
                w.transform.parent = content.transform;
                content.transform.localPosition = new Vector3(60f, 0f, 0f);
                SpringPosition old = content.AddComponent<SpringPosition>();

                Check.True(panel.PullTargetIntoClip(content.transform, true));
                Check.Equal(new Vector3(40f, 0f, 0f), content.transform.localPosition, "its right edge on the clip's");
                Check.False(old.enabled, "a running spring on it stops");
                Check.False(panel.PullTargetIntoClip(content.transform, true), "inside already");

                var bounds = new Bounds(new Vector3(0f, -60f, 0f), new Vector3(20f, 20f, 0f));
                content.transform.localPosition = Vector3.zero;
                Check.True(panel.PullTargetIntoClip(content.transform, ref bounds, true));
                Check.Equal(new Vector3(0f, -40f, 0f), bounds.center, "the bounds move with it");

                content.transform.localPosition = new Vector3(-60f, 0f, 0f);
                Check.True(panel.PullTargetIntoClip(content.transform, false));
                SpringPosition spring = content.GetComponent<SpringPosition>();
                Check.True(spring.enabled && spring.useRealTime && !spring.inWorldSpace);
                Check.Same(13f, spring.stiffness);
                Check.Equal(new Vector3(-40f, 0f, 0f), spring.targetPosition);
                Check.Equal(new Vector3(-60f, 0f, 0f), content.transform.localPosition, "not moved yet");
                Check.False(panel.PullTargetIntoClip(null, true), "no target");
            }
        }
    }
}
