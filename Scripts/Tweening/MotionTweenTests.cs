using System.Collections;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenLifecycleTests
    {
        // Launches a linear move of the cube along x to `end`, with a probe for its messages.
        static MotionTween LaunchMove(GameObject cube, float end, float duration, params object[] more)
        {
            var items = new List<object> { "place", new Vector3(end, 0f, 0f), "duration", duration, "easing", "linear",
                "beginmessage", "OnBegin", "donemessage", "OnDone" };
            items.AddRange(more);
            return TweenTestScene.Launch(cube, "travel", "toward", items.ToArray());
        }

        static float[] XAfterEachFrame(GameObject cube, int frames)
        {
            var xs = new float[frames];
            for (int i = 0; i < frames; ++i)
            {
                TweenFrames.Step(0.02);
                xs[i] = cube.transform.position.x;
            }
            return xs;
        }

        static void CheckSequence(float[] expected, float[] actual, string what)
        {
            Check.Equal(expected.Length, actual.Length, what);
            for (int i = 0; i < expected.Length; ++i)
                Check.Near(expected[i], actual[i], 1e-4, what + " after frame " + (i + 1));
        }

        public static void TestDurationZeroAppliesTheStartThenTheEnd()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenMessageProbe probe = cube.AddComponent<TweenMessageProbe>();
                MotionTween tween = LaunchMove(cube, 10f, 0f);
                TweenFrames.Step(0.02);
                Check.True(tween.running, "a delay of 0 begins in Start itself");
                Check.Same(0f, cube.transform.position.x, "the first frame applies the start");
                Check.True(float.IsPositiveInfinity(tween.progress), "0.02 s over 0 s");
                Check.Equal(0, probe.Count("done"));
                TweenFrames.Step(0.02);
                Check.Same(10f, cube.transform.position.x, "the next frame finishes on the end");
                Check.Equal(1, probe.Count("begin"));
                Check.Equal(1, probe.Count("done"));
                TweenFrames.Step(0.02);
                Check.Equal(0, TweenTestScene.LiveTweens(cube));
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }

        public static void TestALinearMoveStepsByTheFrameTime()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                LaunchMove(cube, 10f, 0.1f);
                float[] xs = XAfterEachFrame(cube, 8);
                CheckSequence(new float[] { 0f, 2f, 4f, 6f, 8f, 10f, 10f, 10f }, xs, "x");
                Check.Same(10f, xs[7], "exactly on the end");
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        public static void TestTheFirstUnscaledStepAfterADelayCountsTheDelay()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                float launchedAt = Time.realtimeSinceStartup;
                MotionTween tween = LaunchMove(cube, 10f, 10f, "startdelay", 0.1f, "unscaledtime", true);
                int frames = 0;
                while (tween.elapsed == 0f && frames < 20)
                {
                    TweenFrames.Step(0.02);
                    ++frames;
                    if (frames < 5)
                        Check.False(tween.running, "still waiting, frame " + frames);
                }
                Check.True(tween.elapsed >= 0.1f, "at least the delay: " + tween.elapsed);
                Check.Near(Time.realtimeSinceStartup - launchedAt, tween.elapsed, 1e-4, "all real time since Awake");
                Check.Same(0f, cube.transform.position.x, "the first step applied the start");
                float before = tween.elapsed;
                TweenFrames.Step(0.02);
                Check.Near(before + 0.02, tween.elapsed, 1e-5, "then one frame at a time");
            }
        }

        public static void TestRestartPassesBeginAgainAtTheStart()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenMessageProbe probe = cube.AddComponent<TweenMessageProbe>();
                LaunchMove(cube, 4f, 0.04f, "repeat", "restart");
                CheckSequence(new float[] { 0f, 2f, 0f, 0f, 2f, 0f }, XAfterEachFrame(cube, 6), "x");
                Check.Equal(3, probe.Count("begin"));
                Check.Equal(2, probe.Count("done"));
                Check.Equal("begin,begin,done,begin,done", string.Join(",", probe.received.ToArray()), "a pass ends, the next begins, then done");
                Check.Equal(1, TweenTestScene.LiveTweens(cube));
                Check.Equal(1, MotionTween.runningTweens.Count);
            }
        }

        public static void TestBackAndForthPassesAlternate()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenMessageProbe probe = cube.AddComponent<TweenMessageProbe>();
                LaunchMove(cube, 4f, 0.04f, "repeat", MotionTween.LoopType.BackAndForth);
                CheckSequence(new float[] { 0f, 2f, 4f, 4f, 2f, 0f, 0f, 2f }, XAfterEachFrame(cube, 8), "x");
                Check.Equal(3, probe.Count("begin"));
                Check.Equal(2, probe.Count("done"));
            }
        }

        public static void TestARestartWaitsTheDelayAfterApplyingTheStart()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                MotionTween tween = LaunchMove(cube, 4f, 0.04f, "repeat", "restart", "startdelay", 0.05f);
                TweenFrames.Run(12);
                Check.True(tween.isRepeat, "a second pass began");
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        // A tween frozen during its delay (as the pause operations do) and thawed later begins
        // once, after the rest of its delay.
        public static void TestAPauseInTheDelayBeginsTheTweenOnceAfterTheRest()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenMessageProbe probe = cube.AddComponent<TweenMessageProbe>();
                MotionTween tween = LaunchMove(cube, 1f, 0.04f, "startdelay", 0.1f);
                TweenFrames.Run(3);
                tween.startDelay -= Time.time - tween.delayBeganAt;
                tween.StopCoroutine("WaitDelay");
                tween.paused = true;
                tween.enabled = false;
                float rest = tween.startDelay;
                Check.True(rest > 0.03f && rest < 0.08f, "the rest of the delay: " + rest);
                TweenFrames.Run(10);
                Check.Equal(0, probe.Count("begin"), "frozen");
                tween.enabled = true;
                Check.False(tween.paused);
                Check.True(tween.pausedInDelay);
                TweenFrames.Run(10);
                Check.Equal(1, probe.Count("begin"), "begun once, by the new delay wait");
                Check.Equal(1, probe.Count("done"));
                Check.Same(1f, cube.transform.position.x);
            }
        }

        public static void TestAProgressThatIsNoNumberFinishesOnTheStart()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenMessageProbe probe = cube.AddComponent<TweenMessageProbe>();
                MotionTween tween = LaunchMove(cube, 10f, 1f);
                TweenFrames.Run(3);
                tween.progress = float.NaN;
                TweenFrames.Step(0.02);
                Check.Same(0f, tween.progress);
                Check.Same(0f, cube.transform.position.x, "finished on the start value");
                Check.Equal(1, probe.Count("done"));
            }
        }

        public static void TestAnIdenticalRelaunchLeavesTheRunningTweenAlone()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenMessageProbe probe = cube.AddComponent<TweenMessageProbe>();
                MotionTween first = LaunchMove(cube, 10f, 0.1f);
                TweenFrames.Run(2);
                MotionTween second = LaunchMove(cube, 10f, 0.1f);
                float[] xs = XAfterEachFrame(cube, 5);
                CheckSequence(new float[] { 4f, 6f, 8f, 10f, 10f }, xs, "the first one's path");
                Check.False(second.running, "withdrawn");
                Check.True(second.vector3Values == null, "never prepared");
                Check.Equal(1, probe.Count("done"), "only the first finished");
                Check.Equal(2, probe.Count("begin"), "each sent its begin message");
                Check.Same(10f, first.vector3Values[1].x);
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }

        public static void TestADifferingRelaunchReplacesTheRunningTween()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenMessageProbe probe = cube.AddComponent<TweenMessageProbe>();
                MotionTween first = LaunchMove(cube, 10f, 0.1f);
                TweenFrames.Run(3);
                Check.Near(4.0, cube.transform.position.x, 1e-4);
                LaunchMove(cube, -2f, 0.1f);
                float[] xs = XAfterEachFrame(cube, 7);
                CheckSequence(new float[] { 4f, 2.8f, 1.6f, 0.4f, -0.8f, -2f, -2f }, xs, "from where the first one was");
                Check.False(first.running);
                Check.Equal(1, probe.Count("done"));
                Check.Equal(0, TweenTestScene.LiveTweens(cube));
            }
        }

        public static void TestCallbacksGoToTheirHostsWithTheirArgumentsUnlessChildCopy()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                GameObject listener = scene.Make("Listener");
                TweenMessageProbe own = cube.AddComponent<TweenMessageProbe>();
                TweenMessageProbe other = listener.AddComponent<TweenMessageProbe>();
                LaunchMove(cube, 1f, 0.04f, "stepmessage", "OnStep", "donemessagehost", listener, "donemessagearg", "arrived");
                cube.GetComponents<MotionTween>()[0].arguments["donemessage"] = "OnDoneWith";
                GameObject child = scene.Make("Child");
                TweenMessageProbe silent = child.AddComponent<TweenMessageProbe>();
                LaunchMove(child, 1f, 0.04f, "stepmessage", "OnStep", "childcopy", true);
                TweenFrames.Run(4);
                Check.Equal("begin,step,step", string.Join(",", own.received.ToArray()));
                Check.Equal("done:arrived", string.Join(",", other.received.ToArray()));
                Check.Equal(0, silent.received.Count, "childcopy tweens send nothing");
                Check.Same(1f, child.transform.position.x, "but still run");
            }
        }

        public static void TestACallbackThatIsNoNameEndsTheTweenOnce()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenTestScene.Launch(cube, "travel", "toward", "place", Vector3.one, "stepmessage", 5f);
                TweenFrames.Run(5);
                Check.Equal(1, LogProbe.Count("the callback stepmessage needs a message name"));
                Check.Equal(0, TweenTestScene.LiveTweens(cube));
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }

        // Kinds and modes that select no tween are reported once and never run.
        public static void TestATweenThatSelectsNothingNeverRuns()
        {
            object[][] cases = {
                new object[] { "wobble", "toward" },
                new object[] { "Travel", "toward" },
                new object[] { "travel", "sideways" },
                new object[] { "travel", null },
                new object[] { null, "toward" },
                new object[] { "tint", "relative" },
                new object[] { "face", "relative" },
                new object[] { "Jitter", "place" },
                new object[] { "kick", "toward" },
                new object[] { "numeric", "Scalar" },
            };
            using (var scene = new TweenTestScene())
            {
                foreach (object[] c in cases)
                {
                    LogProbe.Clear();
                    GameObject cube = scene.Make("Cube");
                    TweenMessageProbe probe = cube.AddComponent<TweenMessageProbe>();
                    MotionTween tween = TweenTestScene.Launch(cube, (string)c[0], (string)c[1], "place", Vector3.one, "beginmessage", "OnBegin");
                    TweenFrames.Run(4);
                    string what = c[0] + " " + c[1];
                    Check.Equal(1, LogProbe.Count("names no tween"), what);
                    Check.Equal(1, probe.Count("begin"), "the begin message keeps its place: " + what);
                    Check.False(tween.running, what);
                    Check.Equal(0, TweenTestScene.LiveTweens(cube), what);
                    Check.Equal(0, MotionTween.runningTweens.Count, what);
                    Check.True(cube.transform.position == Vector3.zero, what);
                }
            }
        }

        public static void TestAWrongTypedKindArgumentIsReportedOnce()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenTestScene.Launch(cube, "travel", "relative", "extent", "far");
                TweenFrames.Run(4);
                Check.Equal(1, LogProbe.Count("travel relative arguments hold a value of the wrong type"));
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }

        // Values the steps read every frame: a wrong one ends the tween once.
        public static void TestAStepThatRaisesEndsTheTweenOnce()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                MotionTween tween = TweenTestScene.Launch(cube, "travel", "toward", "place", Vector3.one, "facealong", true,
                    "updirection", "up");
                TweenFrames.Run(5);
                Check.Equal(1, LogProbe.Count("its look step raised InvalidCastException"));
                Check.False(tween.running);
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }

        public static void TestAMissingCurveFallsBackToTheDefault()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                MotionTween tween = TweenTestScene.Launch(cube, "travel", "toward", "place", Vector3.one, "easing", MotionTween.EaseType.Punch,
                    "duration", 0.04f);
                Check.Equal(1, LogProbe.Count("'easing' names no ease curve"));
                Check.Equal(MotionTween.EaseType.ExponentialOut, tween.easing);
                TweenFrames.Run(4);
                Check.True(cube.transform.position == Vector3.one);
            }
        }

        // Relative moves apply only their change, so other motion during the tween stays.
        public static void TestARelativeMoveKeepsOtherMotion()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenTestScene.Launch(cube, "travel", "relative", "extent", new Vector3(0f, 5f, 0f), "coordframe", "world",
                    "duration", 0.08f, "easing", "linear");
                var ys = new float[6];
                for (int i = 0; i < 6; ++i)
                {
                    TweenFrames.Step(0.02);
                    ys[i] = cube.transform.position.y;
                    cube.transform.position += new Vector3(1f, 0f, 0f);
                }
                CheckSequence(new float[] { 0f, 1.25f, 2.5f, 3.75f, 5f, 5f }, ys, "y");
                Check.Near(6.0, cube.transform.position.x, 1e-5, "every other move kept");
            }
        }

        public static void TestARelativeMoveInItsOwnFrameFollowsItsRotation()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                cube.transform.eulerAngles = new Vector3(0f, 90f, 0f);
                TweenTestScene.Launch(cube, "travel", "plus", "zaxis", 2f, "duration", 0.04f, "easing", "linear");
                TweenFrames.Run(4);
                TweenCheck.Near(new Vector3(2f, 0f, 0f), cube.transform.position, 1e-5, "forward is +x");
            }
        }

        // With a rigidbody the tween steps in the fixed steps and hands each move to the body.
        public static void TestThePhysicsHandOver()
        {
            using (var scene = new TweenTestScene())
            {
                Time.fixedDeltaTime = 0.01f;
                GameObject box = scene.MakeBody("Box", Vector3.zero);
                TweenMessageProbe probe = box.AddComponent<TweenMessageProbe>();
                MotionTween tween = TweenTestScene.Launch(box, "travel", "toward", "place", new Vector3(4f, 0f, 0f),
                    "duration", 0.08f, "easing", "linear", "stepmessage", "OnStep");
                Check.True(tween.physicsDriven);
                probe.watched = tween;
                TweenFrames.Run(2);
                Check.Equal(4, probe.Count("step"), "two fixed steps a frame");
                Check.True(probe.movingSteps >= 3, "steps that move: " + probe.movingSteps);
                Check.Equal(probe.movingSteps, probe.stepsLeftInPlace, "each step puts the transform back; the body makes the move");
                TweenCheck.Near(new Vector3(0.5f, 0f, 0f), tween.afterStep - tween.beforeStep, 1e-5, "one step's move");
                Rigidbody body = box.rigidbody;
                TweenCheck.Near(tween.afterStep, body.position, 1e-5, "the body went where the step asked");
                TweenFrames.Run(4);
                TweenCheck.Near(new Vector3(4f, 0f, 0f), body.position, 1e-5, "the end");
                TweenCheck.Near(new Vector3(4f, 0f, 0f), box.transform.position, 1e-5, "the transform follows the body");

                MotionTween turn = TweenTestScene.Launch(box, "turn", "toward", "yaxis", 90f, "duration", 0.04f, "easing", "linear",
                    "stepmessage", "OnStep");
                probe.watched = turn;
                probe.watchRotation = true;
                probe.stepsLeftInPlace = 0;
                probe.movingSteps = 0;
                TweenFrames.Run(4);
                Check.True(probe.movingSteps >= 2, "turning steps: " + probe.movingSteps);
                Check.Equal(probe.movingSteps, probe.stepsLeftInPlace, "the turn's steps put the rotation back too");
                Check.False(turn.running);
                Check.Near(90.0, body.rotation.eulerAngles.y, 1e-3, "turned through MoveRotation");
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        public static void TestAMoveWithAFaceAlongTurnsTowardItsEnd()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                MotionTween tween = TweenTestScene.Launch(cube, "travel", "toward", "place", new Vector3(10f, 0f, 0f), "duration", 1f,
                    "facealong", true);
                TweenFrames.Run(3);
                Check.True(tween.arguments["facetarget"] is Vector3);
                float yaw = cube.transform.eulerAngles.y;
                Check.True(yaw > 1f && yaw <= 90.001f, "turning toward +x: " + yaw);
            }
        }
    }
}
