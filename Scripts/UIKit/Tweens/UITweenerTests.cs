using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // The engine's scaled clock (one time-manager update, 1 / captureFramerate on) and the screen.
    public static class UIKitTime
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Step();

        // A screen of that size until the test ends.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenSize(int width, int height);
    }

    // A tween that records every factor it is handed.
    public class TestRecordingTween : UITweener
    {
        public List<float> values = new List<float>();
        public List<bool> ends = new List<bool>();
        public int heard;

        protected override void ApplyFactor(float value, bool finished)
        {
            values.Add(value);
            ends.Add(finished);
        }

        void OnTweenEnded(UITweener tween)
        {
            ++heard;
        }

        public float last { get { return values[values.Count - 1]; } }
    }

    public class UITweenerTests
    {
        static TestRecordingTween Make(UIKitTestScene scene)
        {
            TestRecordingTween tween = scene.Make("Tween").AddComponent<TestRecordingTween>();
            tween.shapeCurve = null;
            return tween;
        }

        // One real-time frame of the given length.
        static void Frame(TestRecordingTween tween, double seconds)
        {
            UIKitClock.Advance(seconds);
            tween.RunUpdate();
        }

        public static void TestAmountPerDeltaFollowsTheDuration()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRecordingTween tween = Make(scene);
                float[,] cases = { { 0.5f, 2f }, { 1f, 1f }, { 4f, 0.25f }, { 0f, 1000f }, { -2f, 1000f } };
                for (int i = 0; i < cases.GetLength(0); ++i)
                {
                    tween.Play(false);
                    tween.durationSeconds = cases[i, 0];
                    Check.Same(cases[i, 1], tween.amountPerDelta, "duration " + cases[i, 0]);
                    Check.Equal(PlayDirection.Forward, tween.playDirection, "a new duration loses the sign: " + cases[i, 0]);
                }
                tween.Play(false);
                Check.Equal(PlayDirection.Backward, tween.playDirection);
                Check.Same(-1000f, tween.amountPerDelta, "an unchanged duration keeps the sign");
            }
        }

        public static void TestShapesAndTheirSharperForms()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRecordingTween tween = Make(scene);
                // shape, sharper, factor, expected
                object[][] cases = {
                    new object[] { UITweener.TweenShape.Linear, false, 0.3f, 0.3f },
                    new object[] { UITweener.TweenShape.Linear, false, 1.5f, 1f },
                    new object[] { UITweener.TweenShape.Linear, false, -0.5f, 0f },
                    new object[] { UITweener.TweenShape.Accelerate, false, 0.5f, 1f - Mathf.Sin(1.5707964f * 0.5f) },
                    new object[] { UITweener.TweenShape.Accelerate, true, 0.5f, 0.25f },
                    new object[] { UITweener.TweenShape.Decelerate, false, 0.5f, Mathf.Sin(1.5707964f * 0.5f) },
                    new object[] { UITweener.TweenShape.Decelerate, true, 0.5f, 0.75f },
                    new object[] { UITweener.TweenShape.AccelerateDecelerate, false, 0.25f, 0.25f - Mathf.Sin(6.2831855f * 0.25f) / 6.2831855f },
                    new object[] { UITweener.TweenShape.AccelerateDecelerate, true, 0.25f, 0.125f },
                    new object[] { UITweener.TweenShape.AccelerateDecelerate, true, 0.75f, 0.875f },
                    new object[] { UITweener.TweenShape.AccelerateDecelerate, true, 0.5f, 0.5f },
                    new object[] { UITweener.TweenShape.BounceEnd, false, 0.2f, 7.5625f * 0.04f },
                    new object[] { UITweener.TweenShape.BounceEnd, false, 1f, 1f },
                    new object[] { UITweener.TweenShape.BounceStart, false, 0.8f, 1f - 7.5625f * 0.2f * 0.2f },
                    new object[] { (UITweener.TweenShape)9, false, 0.4f, 0.4f },
                };
                foreach (object[] c in cases)
                {
                    tween.shape = (UITweener.TweenShape)c[0];
                    tween.sharperShape = (bool)c[1];
                    tween.Sample((float)c[2], false);
                    Check.Near((float)c[3], tween.last, 1e-6, c[0] + " sharper=" + c[1] + " at " + c[2]);
                }
            }
        }

        public static void TestBounceTouchesOneAtEachOfItsJoins()
        {
            // Each arc ends on 1 where the next begins: no step anywhere along the curve.
            float[] joins = { 0.363636f, 0.727272f, 0.90909f };
            foreach (float j in joins)
            {
                Check.Near(1.0, UITweener.BounceShape(j - 1e-6f), 2e-4, "before the join at " + j);
                Check.Near(1.0, UITweener.BounceShape(j + 1e-6f), 2e-4, "after the join at " + j);
            }
            Check.Near(1.0, UITweener.BounceShape(1f), 1e-5, "the end");
            // Whole: no step between neighbouring samples, never above 1.
            for (int i = 0; i < 1000; ++i)
            {
                float a = UITweener.BounceShape(i / 1000f), b = UITweener.BounceShape((i + 1) / 1000f);
                Check.True(Mathf.Abs(b - a) < 0.01f, "a step at " + i / 1000f + ": " + a + " to " + b);
                Check.True(a <= 1f + 1e-4f, "above 1 at " + i / 1000f + ": " + a);
            }
            // The arcs' lowest points: 0.75, 0.9375 and 0.984375 at their middles.
            Check.Near(0.75, UITweener.BounceShape(0.545454f), 1e-5);
            Check.Near(0.9375, UITweener.BounceShape(0.818181f), 1e-5);
            Check.Near(0.984375, UITweener.BounceShape(0.9545454f), 1e-5);
        }

        public static void TestBounceIsContinuousAtItsFirstJoin()
        {
            float x = 0.363636f;
            float first = 7.5625f * x * x;
            float second = 7.5625f * (x - 0.545454f) * (x - 0.545454f) + 0.75f;
            Check.Near(1.0, first, 1e-5);
            Check.Near(1.0, second, 1e-5);
            Check.Near(first, UITweener.BounceShape(x), 1e-5);
            Check.Near(first, UITweener.BounceShape(0.3636359f), 1e-5, "just before the join");
        }

        public static void TestTheDefaultCurveIsStraightAndCanBeRemoved()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRecordingTween tween = scene.Make("Tween").AddComponent<TestRecordingTween>();
                Keyframe[] keys = tween.shapeCurve.keys;
                Check.Equal(2, keys.Length);
                Check.Same(0f, keys[0].time);
                Check.Same(1f, keys[0].outSlope);
                Check.Same(1f, keys[1].value);
                Check.Same(1f, keys[1].inSlope);
                foreach (float f in new[] { 0f, 0.25f, 0.5f, 0.9f, 1f })
                {
                    tween.Sample(f, false);
                    Check.Near(f, tween.last, 1e-5, "the default curve at " + f);
                }
                // A curve that overshoots is handed on as it is.
                tween.shapeCurve = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 2f));
                tween.Sample(1f, false);
                Check.Near(2.0, tween.last, 1e-5);
                tween.shapeCurve = null;
                tween.shape = UITweener.TweenShape.Decelerate;
                tween.Sample(0.5f, false);
                Check.Same(Mathf.Sin(1.5707964f * 0.5f), tween.last, "without a curve the shaped factor");
            }
        }

        public static void TestRepeatModesWrapAndTurnWithoutAnEnd()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRecordingTween tween = Make(scene);
                tween.repeat = UITweener.TweenRepeat.Restart;
                tween.RunUpdate();
                tween.SetProgress(0.75f);
                Frame(tween, 0.5);
                Check.Near(0.25, tween.progress, 1e-5, "1.25 continues at 0.25");
                Check.False(tween.ends[tween.ends.Count - 1]);
                Check.True(tween.enabled);

                tween.repeat = UITweener.TweenRepeat.BackAndForth;
                tween.durationSeconds = 1f / 0.3f;
                tween.SetProgress(0.9f);
                Frame(tween, 1.0);
                Check.Near(0.8, tween.progress, 1e-5, "0.9 + 0.3 turns at 1");
                Check.Equal(PlayDirection.Backward, tween.playDirection);
                tween.SetProgress(0.1f);
                Frame(tween, 1.0);
                Check.Near(0.2, tween.progress, 1e-5, "0.1 - 0.3 turns at 0");
                Check.Equal(PlayDirection.Forward, tween.playDirection);
                Check.True(tween.enabled);
                Check.False(tween.ends.Contains(true), "never an end");
            }
        }

        // A single run backward from 1: its end is reported once, with the callback before the
        // message, and it stops at the end it headed for; Reset then applies 1 again at once.
        public static void TestPlayBackwardRunsToItsStartAndStops()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRecordingTween tween = Make(scene);
                var order = new List<string>();
                tween.durationSeconds = 0.1f;
                tween.RunUpdate();
                tween.SetProgress(1f);
                tween.finishReceiver = tween.gameObject;
                tween.finishMessage = "OnTweenEnded";
                tween.finishedCallback = delegate(UITweener t) { order.Add("callback heard=" + ((TestRecordingTween)t).heard); };
                tween.Play(false);
                float[] expected = { 0.8f, 0.6f, 0.4f, 0.2f };
                foreach (float f in expected)
                {
                    Frame(tween, 0.02);
                    Check.Near(f, tween.last, 1e-4);
                    Check.True(tween.enabled);
                }
                Frame(tween, 0.03);
                Check.Same(0f, tween.progress, "clamped to its start");
                Check.Same(0f, tween.last);
                Check.True(tween.ends[tween.ends.Count - 1], "the last sample is the end");
                Check.Equal("callback heard=0", string.Join(";", order.ToArray()), "the callback before the message");
                Check.Equal(1, tween.heard);
                Check.False(tween.enabled, "stopped at the start it headed for");

                int count = tween.values.Count;
                tween.Reset();
                Check.Same(1f, tween.progress, "a backward tween resets to 1");
                Check.Equal(count + 1, tween.values.Count, "applied at once");
                Check.Same(1f, tween.last);
                Check.False(tween.ends[tween.ends.Count - 1]);
            }
        }

        public static void TestACallbackThatTurnsTheTweenKeepsItRunning()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRecordingTween tween = Make(scene);
                tween.durationSeconds = 0.1f;
                tween.RunUpdate();
                tween.finishedCallback = delegate(UITweener t) { t.Play(false); };
                Frame(tween, 0.2);
                Check.Same(1f, tween.progress);
                Check.True(tween.enabled, "turned around by its callback");
                Frame(tween, 0.05);
                Check.Near(0.5, tween.progress, 1e-4, "now heading back");
            }
        }

        public static void TestADurationChangedWhilePlayingBackwardTurnsItForward()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRecordingTween tween = Make(scene);
                tween.RunUpdate();
                tween.SetProgress(0.5f);
                tween.Play(false);
                Frame(tween, 0.1);
                Check.Near(0.4, tween.progress, 1e-4);
                tween.durationSeconds = 0.5f;
                Frame(tween, 0.1);
                Check.Near(0.6, tween.progress, 1e-4, "forward at the new speed");
                Check.Equal(PlayDirection.Forward, tween.playDirection);
            }
        }

        public static void TestFlipReversesTheCurrentDirection()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRecordingTween tween = Make(scene);
                tween.enabled = false;
                tween.Play(false);
                tween.enabled = false;
                tween.Flip();
                Check.Equal(PlayDirection.Forward, tween.playDirection, "at 0 a flip always heads forward");
                Check.True(tween.enabled);
                tween.SetProgress(0.5f);
                tween.Play(false);
                tween.Flip();
                Check.Equal(PlayDirection.Forward, tween.playDirection, "at 0.5 backward turns forward");
                tween.Flip();
                Check.Equal(PlayDirection.Backward, tween.playDirection, "and forward turns backward");
            }
        }

        public static void TestTheDelayCountsFromTheFirstUpdateAfterEachEnable()
        {
            using (var scene = new UIKitTestScene())
            {
                TestRecordingTween tween = Make(scene);
                tween.startDelay = 0.1f;
                tween.durationSeconds = 1f;
                tween.RunUpdate();
                Frame(tween, 0.05);
                Check.Same(0f, tween.progress, "still waiting");
                Frame(tween, 0.06);
                Check.Near(0.06, tween.progress, 1e-4, "moves once the delay passed");
                tween.enabled = false;
                Check.False(tween.hasStarted);
                tween.enabled = true;
                tween.RunUpdate();
                Frame(tween, 0.05);
                Check.Near(0.06, tween.progress, 1e-4, "the delay counts again");
            }
        }

        public static void TestScaledTimeFollowsTheEngineClock()
        {
            using (var scene = new UIKitTestScene())
            {
                Time.captureFramerate = 50;
                TestRecordingTween tween = Make(scene);
                tween.useRealTime = false;
                tween.durationSeconds = 0.1f;
                UIKitTime.Step();
                tween.RunUpdate();
                float before = tween.progress;
                UIKitClock.Advance(5.0);
                UIKitTime.Step();
                tween.RunUpdate();
                Check.Near(before + 0.2f, tween.progress, 1e-4, "one captured frame, whatever the real clock did");
                Time.captureFramerate = 0;
            }
        }

        // StartOn rewinds to a forward single run with the default curve and no listeners; shape,
        // sharper flag, timing base, delay and group stay.
        public static void TestStartOnRewindsButKeepsTheConfiguration()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Tween");
                TestRecordingTween tween = go.AddComponent<TestRecordingTween>();
                tween.shape = UITweener.TweenShape.BounceEnd;
                tween.sharperShape = true;
                tween.useRealTime = false;
                tween.startDelay = 0.5f;
                tween.groupId = 7;
                tween.repeat = UITweener.TweenRepeat.BackAndForth;
                tween.shapeCurve = null;
                tween.finishReceiver = go;
                tween.finishMessage = "OnTweenEnded";
                tween.finishedCallback = delegate {};
                tween.SetProgress(0.7f);
                tween.Play(false);
                tween.enabled = false;

                TestRecordingTween again = UITweener.StartOn<TestRecordingTween>(go, 2f);
                Check.True(again == tween, "the object's own tween");
                Check.True(again.enabled);
                Check.Same(0f, again.progress);
                Check.Same(2f, again.durationSeconds);
                Check.Equal(PlayDirection.Forward, again.playDirection);
                Check.Equal(UITweener.TweenRepeat.PlayOnce, again.repeat);
                Check.True(again.shapeCurve != null && again.shapeCurve.keys.Length == 2, "a new default curve");
                Check.True(again.finishReceiver == null && again.finishMessage == null && again.finishedCallback == null);
                Check.Equal(UITweener.TweenShape.BounceEnd, again.shape);
                Check.True(again.sharperShape && !again.useRealTime);
                Check.Same(0.5f, again.startDelay);
                Check.Equal(7, again.groupId);

                GameObject bare = scene.Make("Bare");
                TestRecordingTween added = UITweener.StartOn<TestRecordingTween>(bare, 1f);
                Check.True(added != null && added.gameObject == bare, "added when missing");
            }
        }
    }
}
