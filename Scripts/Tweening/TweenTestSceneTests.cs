// What the tween tests share; named like a test file so that it joins the test assembly.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Frames of the player loop that the test program runs.
    public static class TweenFrames
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Step(double realSeconds);

        // Frames of 0.02 s of game time and of real time.
        public static void Run(int frames)
        {
            for (int i = 0; i < frames; ++i)
                Step(0.02);
        }
    }

    // Records the tween callbacks it receives, with their arguments.
    public class TweenMessageProbe : MonoBehaviour
    {
        public readonly List<string> received = new List<string>();

        public int Count(string message)
        {
            int n = 0;
            foreach (string entry in received)
                if (entry == message)
                    ++n;
            return n;
        }

        // Messages sent without an argument reach methods without parameters.
        void OnBegin() { received.Add("begin"); }
        // With a watched tween driven by physics: its steps that left the transform where the step
        // began (the body makes the move), for the position or for the rotation.
        public MotionTween watched;
        public bool watchRotation;
        public int stepsLeftInPlace;
        public int movingSteps;

        void OnStep()
        {
            received.Add("step");
            if (watched == null)
                return;
            if ((watched.afterStep - watched.beforeStep).sqrMagnitude <= 1e-8f)
                return;
            ++movingSteps;
            Vector3 now = watchRotation ? transform.eulerAngles : transform.position;
            if ((now - watched.beforeStep).sqrMagnitude < 1e-8f)
                ++stepsLeftInPlace;
        }
        void OnDone() { received.Add("done"); }
        void OnDoneWith(object arg) { received.Add("done:" + arg); }
    }

    // Objects a test makes, destroyed when it ends; the registry and the frame rate are reset
    // around it.
    public sealed class TweenTestScene : IDisposable
    {
        readonly List<GameObject> mMade = new List<GameObject>();
        readonly float mFixedStep;

        public TweenTestScene()
        {
            MotionTween.runningTweens.Clear();
            Time.captureFramerate = 50;
            mFixedStep = Time.fixedDeltaTime;
            // The frame's start-up pass first, so that frames counted by the tests are whole.
            TweenFrames.Step(0.02);
        }

        public GameObject Make(string name)
        {
            var go = new GameObject(name);
            mMade.Add(go);
            return go;
        }

        public GameObject Make(string name, Vector3 position)
        {
            GameObject go = Make(name);
            go.transform.position = position;
            return go;
        }

        // A kinematic body: the tweens on it hand their moves to the physics.
        public GameObject MakeBody(string name, Vector3 position)
        {
            GameObject go = Make(name, position);
            go.AddComponent<BoxCollider>();
            Rigidbody body = go.AddComponent<Rigidbody>();
            body.isKinematic = true;
            return go;
        }

        // Launches a tween of a kind and mode with the given further keys, normalised as the
        // launchers do, and returns its component.
        public static MotionTween Launch(GameObject target, string kind, string mode, params object[] items)
        {
            Hashtable args = MotionTween.CleanArgs(MotionTween.MakeArgs(items));
            args["kind"] = kind;
            if (mode != null)
                args["mode"] = mode;
            MotionTween.Launch(target, args);
            MotionTween[] tweens = target.GetComponents<MotionTween>();
            return tweens.Length > 0 ? tweens[tweens.Length - 1] : null;
        }

        public static int LiveTweens(GameObject target)
        {
            int n = 0;
            foreach (MotionTween tween in target.GetComponents<MotionTween>())
                if (tween != null)
                    ++n;
            return n;
        }

        public void Dispose()
        {
            for (int i = mMade.Count - 1; i >= 0; --i)
                if (mMade[i] != null)
                    KestoEngine.Object.DestroyImmediate(mMade[i]);
            MotionTween.runningTweens.Clear();
            Time.fixedDeltaTime = mFixedStep;
            Time.timeScale = 1f;
            Time.captureFramerate = 0;
        }
    }

    public static class TweenCheck
    {
        public static void Near(Vector3 expected, Vector3 actual, double epsilon, string message = "")
        {
            Check.Near(expected.x, actual.x, epsilon, "x " + message);
            Check.Near(expected.y, actual.y, epsilon, "y " + message);
            Check.Near(expected.z, actual.z, epsilon, "z " + message);
        }
    }
}
