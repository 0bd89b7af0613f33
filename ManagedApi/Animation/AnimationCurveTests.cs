using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class AnimationCurveTests
    {
        public static void TestKeyframeRecords()
        {
            var two = new Keyframe(1.5f, 2.5f);
            Check.Equal(1.5f, two.time, "time");
            Check.Equal(2.5f, two.value, "value");
            Check.Equal(0.0f, two.inSlope, "in slope");
            Check.Equal(0.0f, two.outSlope, "out slope");
            two.slopeMode = 5;
            Check.Equal(0, two.slopeMode, "no slope mode storage");
            var four = new Keyframe(1, 2, 3, 4);
            Check.Equal(3.0f, four.inSlope, "in slope");
            Check.Equal(4.0f, four.outSlope, "out slope");
        }

        public static void TestKeysAreSortedAndCopied()
        {
            var curve = new AnimationCurve(new Keyframe(2, 20), new Keyframe(0, 0), new Keyframe(1, 10));
            Check.Equal(3, curve.length, "length");
            Keyframe[] keys = curve.keys;
            Check.Equal(0.0f, keys[0].time, "first");
            Check.Equal(2.0f, keys[2].time, "last");
            keys[0].value = 99;
            Check.Equal(0.0f, curve[0].value, "a copy");
            Check.Equal(0, new AnimationCurve().keys.Length, "empty, not null");
            curve.keys = null;
            Check.Equal(0, curve.length, "null clears");
            Check.Equal(0.0f, curve.Evaluate(1), "no keys");
        }

        public static void TestBuildersAndEvaluation()
        {
            AnimationCurve linear = AnimationCurve.CreateLinear(0, 0, 2, 1);
            Check.Equal(0.5f, linear[0].outSlope, "start slope");
            Check.Equal(0.0f, linear[0].inSlope, "start in");
            Check.Equal(0.5f, linear[1].inSlope, "end slope");
            Check.Near(0.25, linear.Evaluate(0.5f), 1e-5, "straight");

            AnimationCurve degenerate = AnimationCurve.CreateLinear(1, 0, 1, 1);
            Check.Equal(2, degenerate.length, "still made");

            AnimationCurve smooth = AnimationCurve.CreateSmoothStep(0, 0, 1, 1);
            Check.Near(0.15625, smooth.Evaluate(0.25f), 1e-5, "eases in");
            Check.Equal(1.0f, smooth.Evaluate(5), "holds the end");
        }

        public static void TestKeyEditing()
        {
            var curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(2, 2));
            Check.Equal(-1, curve.AddKey(2, 7), "taken time");
            Check.Equal(2, curve.length, "unchanged");
            Check.Equal(2.0f, curve[1].value, "unchanged value");
            Check.Equal(1, curve.AddKey(1, 3), "smoothed key");
            Check.Near(0.5 * 3 + 0.5 * -1, curve[1].outSlope, 1e-6, "smoothed slope");
            Check.Equal(3, curve.AddKey(new Keyframe(3, 1, 9, 9)), "key as given");
            Check.Equal(9.0f, curve[3].inSlope, "slopes kept");
            Check.Equal(0, curve.MoveKey(3, new Keyframe(-1, 4)), "moved first");
            curve.RemoveKey(0);
            Check.Equal(3, curve.length, "removed");
            curve.SmoothTangents(1, 0);

            Action[] bad = {
                () => curve.RemoveKey(3),
                () => curve.RemoveKey(-1),
                () => curve.MoveKey(5, new Keyframe()),
                () => curve.SmoothTangents(-1, 0),
                () => { var k = curve[3]; },
            };
            foreach (Action a in bad)
            {
                var e = Check.Throws<IndexOutOfRangeException>(a, "index");
                Check.Equal("", e.Message, "empty message");
            }
            Check.Equal(3, curve.length, "nothing changed");
        }

        public static void TestWrapModes()
        {
            var curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 1));
            Check.Equal(WrapMode.ClampForever, curve.preWrapMode, "pre default");
            Check.Equal(WrapMode.ClampForever, curve.postWrapMode, "post default");
            WrapMode[] set = { WrapMode.Loop, WrapMode.PingPong, WrapMode.Once, WrapMode.Default, WrapMode.ClampForever };
            WrapMode[] read = { WrapMode.Loop, WrapMode.PingPong, WrapMode.ClampForever, WrapMode.ClampForever, WrapMode.ClampForever };
            for (int i = 0; i < set.Length; i++)
            {
                curve.preWrapMode = set[i];
                curve.postWrapMode = set[i];
                Check.Equal(read[i], curve.preWrapMode, "pre " + set[i]);
                Check.Equal(read[i], curve.postWrapMode, "post " + set[i]);
            }
            curve.postWrapMode = WrapMode.Loop;
            Check.Near(curve.Evaluate(0.25f), curve.Evaluate(1.25f), 1e-5, "repeats");
            curve.postWrapMode = WrapMode.PingPong;
            Check.Near(curve.Evaluate(0.75f), curve.Evaluate(1.25f), 1e-5, "ping-pongs");
        }

        public static void TestACurveWithoutItsRecordRaises()
        {
            var curve = new AnimationCurve();
            var field = typeof(AnimationCurve).GetField("m_Ptr", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
            object record = field.GetValue(curve);
            field.SetValue(curve, IntPtr.Zero);
            var e = Check.Throws<NullReferenceException>(() => curve.Evaluate(0), "evaluate");
            Check.Equal("", e.Message, "empty message");
            Check.Throws<NullReferenceException>(() => { int n = curve.length; }, "length");
            Check.Throws<NullReferenceException>(() => curve.keys = new Keyframe[1], "set keys");
            field.SetValue(curve, record);
        }
    }
}
