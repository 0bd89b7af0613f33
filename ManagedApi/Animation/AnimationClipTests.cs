using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // A script class that no loaded script stands for.
    public class AnimationClipTestsScript : MonoBehaviour
    {
        public float amount;
    }

    public class AnimationClipTests
    {
        const BindingFlags kFields = BindingFlags.NonPublic | BindingFlags.Instance;

        // The clip's range ends, internal to the engine assembly.
        static float Range(AnimationClip clip, string end)
        {
            return (float)typeof(AnimationClip).GetProperty(end, kFields).GetValue(clip, null);
        }

        static AnimationCurve Line(float t0, float v0, float t1, float v1)
        {
            return AnimationCurve.CreateLinear(t0, v0, t1, v1);
        }

        public static void TestAScriptEventHoldsItsFieldsAndDataIsTheStringParameter()
        {
            var evt = new AnimationEvent();
            Check.Equal(0.0f, evt.time, "time");
            Check.Equal("", evt.functionName, "no function");
            Check.Equal("", evt.data, "no data");
            Check.True(evt.objectReferenceParameter == null, "no object");
            Check.True(evt.animationState == null, "no state for a script's event");
            evt.data = "one";
            Check.Equal("one", evt.stringParameter, "data is the string parameter");
            evt.stringParameter = "two";
            Check.Equal("two", evt.data, "and back");
            evt.stringParameter = null;
            Check.Equal("", evt.data, "null gives empty");
            evt.functionName = "OnStep";
            evt.floatParameter = 2.5f;
            evt.intParameter = -7;
            evt.time = 1.25f;
            evt.messageOptions = SendMessageOptions.DontRequireReceiver;
            var clip = new AnimationClip();
            evt.objectReferenceParameter = clip;
            Check.Equal("OnStep", evt.functionName, "function");
            Check.Equal(2.5f, evt.floatParameter, "float");
            Check.Equal(-7, evt.intParameter, "int");
            Check.Equal(1.25f, evt.time, "time");
            Check.Equal(SendMessageOptions.DontRequireReceiver, evt.messageOptions, "options");
            Check.True(evt.objectReferenceParameter == clip, "object");
            KestoEngine.Object.DestroyImmediate(clip);
            Check.True(evt.objectReferenceParameter == null, "a destroyed object reads as null");
        }

        public static void TestAnEventWithoutItsRecordIsOutOfScopeAndTheEnginesEventsCannotChange()
        {
            var evt = new AnimationEvent();
            evt.functionName = "Kept";
            FieldInfo pointer = typeof(AnimationEvent).GetField("m_Ptr", kFields);
            FieldInfo source = typeof(AnimationEvent).GetField("m_Source", kFields);
            object record = pointer.GetValue(evt);

            pointer.SetValue(evt, IntPtr.Zero);
            Action[] reads = {
                () => { var s = evt.functionName; },
                () => { var f = evt.time; },
                () => { var o = evt.objectReferenceParameter; },
                () => { var a = evt.animationState; },
                () => { evt.intParameter = 1; },
            };
            foreach (Action read in reads)
                Check.Equal("Animation Event is out of scope", Check.Throws<NullReferenceException>(read, "no record").Message, "message");

            // An event the engine made (mark 0) refuses every setter, with or without a record.
            source.SetValue(evt, 0);
            Action[] writes = {
                () => evt.functionName = "Changed",
                () => evt.data = "x",
                () => evt.floatParameter = 1,
                () => evt.time = 3,
                () => evt.objectReferenceParameter = null,
            };
            foreach (Action write in writes)
                Check.Equal("AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data",
                    Check.Throws<KestoException>(write, "engine's event").Message, "message");
            pointer.SetValue(evt, record);
            foreach (Action write in writes)
                Check.Throws<KestoException>(write, "engine's event with its record");
            Check.Equal("Kept", evt.functionName, "getters still work and nothing changed");
            source.SetValue(evt, 1);
        }

        public static void TestTheLengthIsTheStopTimeOfTheCurvesAndEvents()
        {
            var clip = new AnimationClip();
            Check.Equal(0.0f, Range(clip, "startTime"), "empty start");
            Check.Equal(1.0f, clip.length, "an empty clip lasts 1");
            clip.SetCurve("", typeof(Transform), "localPosition.x", Line(0.5f, 0, 2, 1));
            Check.Equal(0.5f, Range(clip, "startTime"), "first key");
            Check.Equal(2.0f, Range(clip, "stopTime"), "last key");
            Check.Equal(2.0f, clip.length, "the stop time, not stop minus start");

            var evt = new AnimationEvent();
            evt.time = 3;
            evt.functionName = "Late";
            clip.AddEvent(evt);
            Check.Equal(3.0f, clip.length, "events count");
            evt.time = 9;
            Check.Equal(3.0f, clip.length, "the clip keeps a copy");

            clip.SetCurve("Arm", typeof(Transform), "localPosition", null);
            Check.Equal(3.0f, clip.length, "removing a curve of another path changes nothing");
            clip.ClearCurves();
            Check.Equal(3.0f, Range(clip, "stopTime"), "the event stays");
            Check.Equal(3.0f, Range(clip, "startTime"), "only the event left");
            clip.EnsureQuaternionContinuity();
        }

        public static void TestTheClipsOwnFields()
        {
            var clip = new AnimationClip();
            Check.True(clip.frameRate > 0, "a frame rate");
            Check.Equal(WrapMode.Default, clip.wrapMode, "default wrap");
            clip.wrapMode = WrapMode.PingPong;
            Check.Equal(WrapMode.PingPong, clip.wrapMode, "wrap stored");
            clip.wrapMode = (WrapMode)77;
            Check.Equal((WrapMode)77, clip.wrapMode, "stored unchanged");
            var bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 6, 8));
            clip.localBounds = bounds;
            Check.Equal(bounds.center, clip.localBounds.center, "centre");
            Check.Equal(bounds.extents, clip.localBounds.extents, "extents");
        }

        public static void TestBadArgumentsRaiseOrLog()
        {
            var clip = new AnimationClip();
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => clip.SetCurve("", null, "x", Line(0, 0, 1, 1)), "null type").Message, "message");
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => clip.AddEvent(null), "null event").Message, "message");
            var gone = new AnimationEvent();
            typeof(AnimationEvent).GetField("m_Ptr", kFields).SetValue(gone, IntPtr.Zero);
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => clip.AddEvent(gone), "event without record").Message, "message");

            LogProbe.Clear();
            clip.SetCurve("", typeof(AnimationClipTestsScript), "amount", Line(0, 0, 5, 1));
            Check.Equal(1, LogProbe.Count("The script class couldn't be found"), "logged");
            Check.Equal(1.0f, clip.length, "nothing added");

            KestoEngine.Object.DestroyImmediate(clip);
            Check.Equal("", Check.Throws<NullReferenceException>(() => { var l = clip.length; }, "destroyed clip").Message, "empty message");
        }
    }
}
