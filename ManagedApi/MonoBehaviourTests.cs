using System;
using System.Collections;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Script components made natively for the behaviour tests.
    public static class BehaviourHost
    {
        // A new game object (active or not) with a script component of the named test class.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern MonoBehaviour Create(string className, bool active);

        // One frame of a quarter second: fixed steps, Update, the delayed calls after it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Frame();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(KestoEngine.Object target);

        public static BehaviourProbe Probe(bool active = true)
        {
            return (BehaviourProbe)Create("BehaviourProbe", active);
        }
    }

    // A script that records what the engine called on it.
    public class BehaviourProbe : MonoBehaviour
    {
        public string log = "";
        public int updates;

        public string Take()
        {
            string text = log;
            log = "";
            return text;
        }

        void OnEnable() { log += "enable;"; }
        void OnDisable() { log += "disable;"; }
        void Update() { updates++; }

        void Ping() { log += "ping;"; }
        void Pong() { log += "pong;"; }
        void Echo(int value) { log += "echo;"; }
        void CancelSelf()
        {
            log += "cancel;";
            CancelInvoke("CancelSelf");
        }
        void Plain() { log += "plain;"; }

        public IEnumerator Steps()
        {
            log += "s1;";
            yield return null;
            log += "s2;";
            yield return null;
            log += "s3;";
        }

        public IEnumerator Once()
        {
            log += "once;";
            yield break;
        }

        IEnumerator WithValue(string value)
        {
            log += "v=" + value + ";";
            yield return null;
            log += "v2;";
        }
    }

    // Its calls by name find the private methods of its base script class.
    public class DerivedProbe : BehaviourProbe
    {
    }

    public class MonoBehaviourTests
    {
        public static void TestInvokeCallsOnceAfterItsDelayInDueOrder()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            probe.Take();
            probe.Invoke("Pong", 0.1f);
            probe.Invoke("Ping", 0.0f);
            probe.Invoke("Plain", 0.3f);
            Check.True(probe.IsInvoking() && probe.IsInvoking("Ping") && probe.IsInvoking("Plain"));
            Check.False(probe.IsInvoking("ping"), "names compare exactly");
            BehaviourHost.Frame();
            Check.Equal("ping;pong;", probe.Take());
            Check.False(probe.IsInvoking("Ping"), "a single call is gone once it ran");
            Check.True(probe.IsInvoking("Plain"));
            BehaviourHost.Frame();
            Check.Equal("plain;", probe.Take());
            Check.False(probe.IsInvoking());
            BehaviourHost.Frame();
            Check.Equal("", probe.Take());
        }

        public static void TestCallsByNameFindMethodsOfBaseScriptClasses()
        {
            BehaviourProbe probe = (BehaviourProbe)BehaviourHost.Create("DerivedProbe", true);
            probe.Take();
            probe.Invoke("Ping", 0.0f);
            BehaviourHost.Frame();
            Check.Equal("ping;", probe.Take());
            Check.True(probe.StartCoroutine("WithValue", "d") != null);
            Check.Equal("v=d;", probe.Take());
            probe.StopCoroutine("WithValue");
            BehaviourHost.Frame();
            Check.Equal("", probe.Take());
        }

        public static void TestInvokeOfAMissingOrParameterMethodDoesNothing()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            probe.Take();
            LogProbe.Clear();
            probe.Invoke("Absent", 0.0f);
            probe.Invoke("Echo", 0.0f);
            probe.InvokeRepeating("Absent", 0.0f, 0.0f);
            BehaviourHost.Frame();
            Check.Equal("", probe.Take());
            Check.False(probe.IsInvoking());
            Check.Equal(0, LogProbe.Count(""), "nothing is logged");
        }

        public static void TestInvokeRepeatingRates()
        {
            string refused = "Invoke repeat rate has to be larger than 0.00001F)";
            foreach (float rate in new float[] { -1.0f, 0.00001f, 0.000001f, float.NaN })
            {
                BehaviourProbe probe = BehaviourHost.Probe();
                KestoException raised = Check.Throws<KestoException>(() => probe.InvokeRepeating("Ping", 0.0f, rate), "rate " + rate);
                Check.Equal(refused, raised.Message);
                Check.False(probe.IsInvoking(), "nothing is scheduled at rate " + rate);
            }

            // Rate 0 is a single call.
            BehaviourProbe once = BehaviourHost.Probe();
            once.Take();
            once.InvokeRepeating("Ping", 0.0f, 0.0f);
            BehaviourHost.Frame();
            BehaviourHost.Frame();
            Check.Equal("ping;", once.Take());
            Check.False(once.IsInvoking());

            BehaviourProbe repeated = BehaviourHost.Probe();
            repeated.InvokeRepeating("Ping", 0.0f, 0.00002f);
            Check.True(repeated.IsInvoking("Ping"));
            repeated.CancelInvoke("Ping");
            Check.False(repeated.IsInvoking());

            repeated.Take();
            repeated.InvokeRepeating("Pong", 0.1f, 0.25f);
            BehaviourHost.Frame();
            BehaviourHost.Frame();
            BehaviourHost.Frame();
            Check.Equal("pong;pong;pong;", repeated.Take());
            repeated.CancelInvoke();
            BehaviourHost.Frame();
            Check.Equal("", repeated.Take());

            // A repeating call is rescheduled before it runs, so it can cancel itself.
            repeated.InvokeRepeating("CancelSelf", 0.1f, 0.1f);
            BehaviourHost.Frame();
            BehaviourHost.Frame();
            Check.Equal("cancel;", repeated.Take());
            Check.False(repeated.IsInvoking());
        }

        public static void TestCancelInvokeByNameRemovesEveryCallOfThatName()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            probe.Take();
            probe.Invoke("Ping", 0.1f);
            probe.Invoke("Ping", 0.2f);
            probe.Invoke("Pong", 0.1f);
            probe.CancelInvoke("ping");
            probe.CancelInvoke(null);
            Check.True(probe.IsInvoking("Ping"), "other names are kept");
            probe.CancelInvoke("Ping");
            Check.False(probe.IsInvoking("Ping"), "both calls of the name are gone");
            Check.True(probe.IsInvoking("Pong") && probe.IsInvoking());
            BehaviourHost.Frame();
            Check.Equal("pong;", probe.Take());

            // Cancelling one behaviour's calls leaves another's.
            BehaviourProbe other = BehaviourHost.Probe();
            other.Invoke("Ping", 1.0f);
            probe.Invoke("Ping", 1.0f);
            probe.CancelInvoke();
            Check.False(probe.IsInvoking());
            Check.True(other.IsInvoking("Ping"));
            other.CancelInvoke();
        }

        public static void TestStartCoroutineForms()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            probe.Take();
            Check.True(probe.StartCoroutine(probe.Steps()) != null, "a running enumerator gives a handle");
            Check.Equal("s1;", probe.Take(), "the first step runs at once");
            BehaviourHost.Frame();
            Check.Equal("s2;", probe.Take());

            Check.True(probe.StartCoroutine(probe.Once()) == null, "a routine that ends in its first step gives null");
            Check.Equal("once;", probe.Take());

            Check.True(probe.StartCoroutine("WithValue", "x") != null);
            Check.Equal("v=x;", probe.Take());
            Check.True(probe.StartCoroutine("Steps") != null);
            Check.Equal("s1;", probe.Take());

            LogProbe.Clear();
            Check.True(probe.StartCoroutine("Absent") == null);
            Check.Equal(1, LogProbe.Count("Coroutine 'Absent' couldn't be started!"));

            Check.True(probe.StartCoroutine("Plain") == null, "a method that is no enumerator method runs once");
            Check.Equal("plain;", probe.Take());
            Check.True(probe.StartCoroutine_Auto(probe.Once()) == null);
            Check.Equal("once;", probe.Take());

            BehaviourHost.Frame();
            BehaviourHost.Frame();
            Check.Equal("s3;v2;s2;s3;", probe.Take(), "nothing runs again after it ended");
        }

        public static void TestStopCoroutineStopsOnlyCoroutinesStartedByThatName()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            probe.StartCoroutine(probe.Steps());
            probe.Take();
            probe.StopCoroutine("Steps");
            BehaviourHost.Frame();
            Check.Equal("s2;", probe.Take(), "an enumerator's coroutine can't be stopped by name");

            probe.StopAllCoroutines();
            probe.StartCoroutine("Steps");
            probe.StartCoroutine("WithValue", "y");
            probe.Take();
            probe.StopCoroutine("steps");
            probe.StopCoroutine(null);
            probe.StopCoroutine("Steps");
            BehaviourHost.Frame();
            Check.Equal("v2;", probe.Take());

            probe.StartCoroutine(probe.Steps());
            probe.StartCoroutine("Steps");
            probe.Take();
            probe.StopAllCoroutines();
            BehaviourHost.Frame();
            Check.Equal("", probe.Take());
        }

        public static void TestStartCoroutineRefusesNullsBeforeTheReceiver()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            BehaviourProbe destroyed = BehaviourHost.Probe();
            BehaviourHost.Destroy(destroyed);
            foreach (BehaviourProbe receiver in new BehaviourProbe[] { probe, destroyed })
            {
                Check.Equal("(null)", Check.Throws<NullReferenceException>(() => receiver.StartCoroutine((IEnumerator)null)).Message);
                Check.Equal("(null)", Check.Throws<NullReferenceException>(() => receiver.StartCoroutine_Auto(null)).Message);
                Check.Equal("(null)", Check.Throws<NullReferenceException>(() => receiver.StartCoroutine((string)null)).Message);
                Check.Equal("(null)", Check.Throws<NullReferenceException>(() => receiver.StartCoroutine(null, "v")).Message);
            }
        }

        public static void TestInactiveGameObjectsStartNoCoroutines()
        {
            BehaviourProbe probe = BehaviourHost.Probe(false);
            probe.Take();
            LogProbe.Clear();
            Check.True(probe.StartCoroutine("Steps") == null);
            Check.Equal(1, LogProbe.Count("Coroutine 'Steps' couldn't be started because the the game object 'Scripted' is inactive!"));
            Check.True(probe.StartCoroutine(probe.Steps()) == null);
            Check.Equal(1, LogProbe.Count("Coroutine couldn't be started because the the game object 'Scripted' is inactive!"));
            Check.Equal("", probe.Take(), "neither routine ran");
        }

        public static void TestUseGUILayoutIsKeptPerBehaviour()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            BehaviourProbe other = BehaviourHost.Probe();
            Check.True(probe.useGUILayout, "on by default");
            probe.useGUILayout = false;
            Check.False(probe.useGUILayout);
            Check.True(other.useGUILayout);
            probe.useGUILayout = true;
            Check.True(probe.useGUILayout);
        }

        public static void TestPrintLogsAsDebugLog()
        {
            LogProbe.Clear();
            MonoBehaviour.print("printed text");
            MonoBehaviour.print(12.5);
            MonoBehaviour.print(null);
            Check.Equal(1, LogProbe.Count("printed text"));
            Check.Equal(1, LogProbe.Count("12.5"));
            Check.Equal(1, LogProbe.Count("Null"));
        }

        // Pending calls and coroutines of a destroyed behaviour are dropped.
        public static void TestDestroyedBehaviourRunsNothingPending()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            probe.Invoke("Ping", 0.0f);
            probe.InvokeRepeating("Pong", 0.1f, 0.1f);
            probe.StartCoroutine(probe.Steps());
            probe.StartCoroutine("WithValue", "z");
            probe.Take();
            BehaviourHost.Destroy(probe);
            probe.Take();
            BehaviourHost.Frame();
            BehaviourHost.Frame();
            Check.Equal("", probe.Take());
        }

        // Every member on a destroyed behaviour raises a null reference without a message.
        public static void TestDestroyedBehaviourRaisesNullReference()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            IEnumerator steps = probe.Steps();
            BehaviourHost.Destroy(probe);
            Check.True(probe == null, "the destroyed behaviour equals null");
            Action[] members =
            {
                () => probe.Invoke("Ping", 0.0f),
                () => probe.InvokeRepeating("Ping", 0.0f, 1.0f),
                () => probe.InvokeRepeating("Ping", 0.0f, -1.0f),
                () => probe.CancelInvoke(),
                () => probe.CancelInvoke("Ping"),
                () => probe.IsInvoking(),
                () => probe.IsInvoking("Ping"),
                () => probe.StartCoroutine(steps),
                () => probe.StartCoroutine("Steps"),
                () => probe.StopCoroutine("Steps"),
                () => probe.StopAllCoroutines(),
                () => { bool value = probe.useGUILayout; },
                () => probe.useGUILayout = false,
                () => { bool value = probe.enabled; },
                () => probe.enabled = true,
            };
            string expected = new NullReferenceException("").Message;
            for (int i = 0; i < members.Length; i++)
                Check.Equal(expected, Check.Throws<NullReferenceException>(members[i], "member " + i).Message, "member " + i);
        }
    }
}
