using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // The fixed steps due since the last frame's clock moved: fixed behaviours, then physics.
    public static class BehaviourFrames
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FixedSteps();
    }

    // An owner whose callbacks write its name (and the delta) to a shared log.
    public class UpdateProbe : MonoBehaviour
    {
        public static List<string> log = new List<string>();
        public static float lastDelta;

        public void Tick(float delta) { log.Add(name); lastDelta = delta; }
        public void Other(float delta) { log.Add(name + "'"); }
    }

    // Ends whatever update manager a test left behind.
    sealed class UpdateManagerScope : System.IDisposable
    {
        public readonly UIKitTestScene scene = new UIKitTestScene();

        // Start calls need the frame's delayed calls; the clock's first frame (which has a
        // default delta) passes without real time.
        public UpdateManagerScope()
        {
            UpdateProbe.log.Clear();
            Time.timeScale = 1f;
            UIKitFrame.KeepDelayedCalls();
            UIKitFrames.Step(0);
        }

        public UpdateProbe Probe(string name)
        {
            return scene.Make(name).AddComponent<UpdateProbe>();
        }

        public void Dispose()
        {
            Time.timeScale = 1f;
            foreach (UpdateManager m in Object.FindObjectsOfType(typeof(UpdateManager)))
                Object.DestroyImmediate(m.gameObject);
            UpdateManager.instance = null;
            scene.Dispose();
        }
    }

    public static class UpdateManagerTests
    {
        static string Log()
        {
            string text = string.Join(" ", UpdateProbe.log.ToArray());
            UpdateProbe.log.Clear();
            return text;
        }

        public static void TestOneEntryPerCallbackAndLowerOrdersFirst()
        {
            using (var s = new UpdateManagerScope())
            {
                UpdateProbe a = s.Probe("A"), b = s.Probe("B"), c = s.Probe("C"), d = s.Probe("D");
                UpdateManager.AddToUpdate(a, 0, a.Tick);
                UpdateManager.AddToUpdate(b, 0, b.Tick);
                // The same callback again: the first owner and order stay.
                UpdateManager.AddToUpdate(c, 9, a.Tick);
                UpdateManager m = UpdateManager.instance;
                Check.True(m != null, "made on first use");
                Check.Equal(UpdateManager.ObjectName, m.name);
                Check.True(UIKitFrame.IsKeptOnLoad(m.gameObject), "kept across scene loads");
                Check.Equal(2, m.updateList.Count);
                Check.True(m.updateList[0].owner == a && m.updateList[0].order == 0, "first owner kept");
                UIKitFrames.Step(0.02);
                Check.Equal("B A", Log(), "order 0: the backward walk runs the last appended first");

                UpdateManager.AddToUpdate(c, 5, c.Tick);
                UpdateManager.AddToUpdate(d, -3, d.Tick);
                UpdateManager.AddToLateUpdate(d, 0, d.Other);
                UpdateManager.AddToLateUpdate(null, 0, a.Other);
                UIKitFrames.Step(0.02);
                string log = Log();
                Check.True(log.StartsWith("D "), log + ": -3 runs first");
                Check.True(log.EndsWith("C A' D'"), log + ": 5 runs last, then the late pass");
                Check.Equal(4, m.updateList.Count);
                Check.Equal(2, m.lateUpdateList.Count, "one callback may stand in several lists");
            }
        }

        public static void TestSkippedAndDestroyedOwners()
        {
            using (var s = new UpdateManagerScope())
            {
                UpdateProbe off = s.Probe("Off"), hidden = s.Probe("Hidden"), gone = s.Probe("Gone"), on = s.Probe("On");
                GameObject parent = s.scene.Make("Parent");
                hidden.transform.parent = parent.transform;
                foreach (UpdateProbe p in new[] { off, hidden, gone, on })
                    UpdateManager.AddToLateUpdate(p, 0, p.Tick);
                UpdateManager.AddToLateUpdate(null, 0, delta => UpdateProbe.log.Add("free"));
                off.enabled = false;
                parent.SetActive(false);
                Object.DestroyImmediate(gone.gameObject);
                UIKitFrames.Step(0.02);
                Check.Equal("free On", Log());
                List<UpdateManager.UpdateEntry> list = UpdateManager.instance.lateUpdateList;
                Check.Equal(4, list.Count, "the destroyed owner's entry is gone, the skipped ones stay");
                off.enabled = true;
                parent.SetActive(true);
                UIKitFrames.Step(0.02);
                Check.Equal("free On Hidden Off", Log());
                // An entry without owner runs as long as the manager does.
                Object.DestroyImmediate(on.gameObject);
                UIKitFrames.Step(0.02);
                Check.Equal("free Hidden Off", Log());
            }
        }

        public static void TestRealTimePassesAccumulateBelowAMillisecond()
        {
            using (var s = new UpdateManagerScope())
            {
                UpdateProbe a = s.Probe("A");
                UpdateManager.AddToRealTime(a, 0, a.Tick);
                UIKitFrames.Step(0.1);
                UIKitFrames.Step(0.1);
                Log();
                Time.timeScale = 0f;
                UIKitFrames.Step(0.0005);
                Check.Equal("", Log(), "0.5 ms: nothing runs");
                UIKitFrames.Step(0.0003);
                Check.Equal("", Log(), "0.8 ms: nothing yet");
                UIKitFrames.Step(0.0012);
                Check.Equal("A", Log(), "at time scale 0");
                Check.Near(0.002, UpdateProbe.lastDelta, 2e-5, "the whole time since the last pass that ran");
                UIKitFrames.Step(0.25);
                Check.Near(0.25, UpdateProbe.lastDelta, 2e-5);
            }
        }

        public static void TestDestroyLaterAndTheManagerEndingItself()
        {
            using (var s = new UpdateManagerScope())
            {
                GameObject now = s.scene.Make("Now");
                UpdateManager.DestroyLater(now, 0f);
                Check.True(UpdateManager.instance == null, "a delay of 0 needs no manager");
                UIKitFrames.Step(0.02);
                Check.True(now == null, "destroyed at the end of the frame");
                UpdateManager.DestroyLater(null, 1f);
                Check.True(UpdateManager.instance == null, "nothing to destroy");

                GameObject later = s.scene.Make("Later");
                UpdateManager.DestroyLater(later, 2f);
                UpdateManager m = UpdateManager.instance;
                Check.True(m != null, "a positive delay makes the manager");
                Time.timeScale = 0f;
                for (int i = 0; i < 4; ++i)
                    UIKitFrames.Step(0.5);
                Check.True(later != null, "alive at 2 s");
                Check.Equal(1, m.pendingDestroys.Count);
                UIKitFrames.Step(0.1);
                Check.True(later == null, "destroyed at the first pass after 2 s of real time, at time scale 0");
                Check.True(m == null, "the pass that emptied the last list ended the manager");
                // The next registration makes a new one.
                UpdateProbe a = s.Probe("A");
                UpdateManager.AddToUpdate(a, 0, a.Tick);
                Check.True(UpdateManager.instance != null && UpdateManager.instance != m, "a new instance");
            }
        }

        public static void TestASecondManagerDestroysItsOwnObject()
        {
            using (var s = new UpdateManagerScope())
            {
                // One placed in a scene when nothing asked for one.
                GameObject placed = s.scene.Make("Placed");
                placed.AddComponent<UpdateManager>();
                UIKitFrames.Step(0.02);
                Check.True(placed == null, "not the instance: gone at its first update");

                UpdateProbe a = s.Probe("A");
                UpdateManager.AddToUpdate(a, 0, a.Tick);
                UpdateManager first = UpdateManager.instance;
                GameObject second = s.scene.Make("Second");
                second.AddComponent<UpdateManager>();
                UIKitFrames.Step(0.02);
                Check.True(second == null, "the second manager is gone");
                Check.True(first != null && UpdateManager.instance == first, "the first stays");
                Check.Equal("A", Log(), "and runs its list once");
            }
        }
    }
}
