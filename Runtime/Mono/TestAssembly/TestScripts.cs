using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

// Scripts the scripting bridge's tests call into. Methods whose frames the tests pin are kept
// out of line so that the JIT cannot fold them into their callers.
namespace KestoTests
{
    public class ScriptBase
    {
        public virtual int Kind() { return 1; }
        public void DeclaredInBase() {}
        public static int StaticInBase() { return 5; }
    }

    public class Scripted : ScriptBase
    {
        public int constructed;

        public Scripted() { constructed = 1; }

        public override int Kind() { return 2; }
        public int InstanceNoArgs() { return 42; }
        public bool ReturnsTrue() { return true; }
        public bool ReturnsFalse() { return false; }
        public int Add(int a, int b) { return a + b; }
        public float Half(float f) { return f * 0.5f; }
        public bool Not(bool b) { return !b; }
        public static string Echo(string s) { return s; }
        public static int Twice(int value) { return value * 2; }
        public static int TakesBase(ScriptBase value) { return value == null ? -1 : value.Kind(); }

        // The same name as a static and as an instance method.
        public static int Mixed(int value) { return value; }
        public int Mixed() { return 0; }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public void Throw()
        {
            Thrower.Fail("boom from script");
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public bool ThrowReturningBool()
        {
            Thrower.Fail("bool step failed");
            return true;
        }

        public static int Constructions;
    }

    public class ThrowingConstructor
    {
        public ThrowingConstructor() { throw new InvalidOperationException("constructor failed"); }
    }

    public class WithoutDefaultConstructor
    {
        public int value;
        public WithoutDefaultConstructor(int v) { value = v; }
    }

    public struct Pair
    {
        public int a;
        public int b;
    }

    public static class ValueCalls
    {
        public static int SumPair(Pair p) { return p.a + p.b; }
        public static List<int> MakeList() { return new List<int>(); }
    }

    static class Thrower
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        public static void Fail(string message)
        {
            throw new InvalidOperationException(message);
        }
    }

    public class Nested
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        public static void ThrowNested()
        {
            try
            {
                try
                {
                    Thrower.Fail("innermost");
                }
                catch (Exception e)
                {
                    throw new ArgumentException("middle", e);
                }
            }
            catch (Exception e)
            {
                throw new KestoException("outer", e);
            }
        }

        public static void ThrowWhiteSpaceMessage()
        {
            throw new InvalidOperationException("   ");
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public static string Extract(object exception)
        {
            string message;
            string trace;
            StackTraceUtility.ExtractStringFromExceptionInternal(exception, out message, out trace);
            return message + "|" + trace;
        }

        public static string ExtractNested()
        {
            try
            {
                ThrowNested();
            }
            catch (Exception e)
            {
                return Extract(e);
            }
            return "";
        }

        public static string ExtractWhiteSpace()
        {
            try
            {
                ThrowWhiteSpaceMessage();
            }
            catch (Exception e)
            {
                return Extract(e);
            }
            return "";
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public static string FormatHere()
        {
            return StackTraceUtility.ExtractStackTrace();
        }
    }

    // Calls native internal calls that raise managed exceptions, and reports what arrived.
    public static class RaiseProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int RaiseWhileLocked(int kind, string message);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int TakeLock();

        public static string Call(int kind, string message)
        {
            try
            {
                RaiseWhileLocked(kind, message);
                return "none";
            }
            catch (Exception e)
            {
                return e.GetType().FullName + "|" + e.HResult.ToString("X8") + "|" + e.Message;
            }
        }
    }

    // Starts a managed thread whose exception nobody catches.
    public static class ThreadProbe
    {
        public static void ThrowOnThread()
        {
            System.Threading.Thread thread = new System.Threading.Thread(Fail);
            thread.Start();
            thread.Join();
        }

        static void Fail()
        {
            throw new InvalidOperationException("unhandled on a worker thread");
        }
    }
}

namespace KestoTests
{
    public class Wrapped : KestoEngine.Object
    {
        public int extra;
    }
}

namespace KestoEditor
{
    public static class EditorOnly
    {
        public static int Ping() { return 7; }
    }
}

// Script components of the script-component tests. Each logs what the engine called.
namespace KestoScripts
{
    public static class ScriptLog
    {
        static string s_Text = "";

        public static void Add(string entry)
        {
            s_Text += entry + ";";
        }

        public static string Take()
        {
            string text = s_Text;
            s_Text = "";
            return text;
        }
    }

    public static class TestHooks
    {
        // Destroys the behaviour's engine object at once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyNow(MonoBehaviour behaviour);

        public static string InvokeRepeating(MonoBehaviour behaviour, string name, float delay, float rate)
        {
            try
            {
                behaviour.InvokeRepeating(name, delay, rate);
                return "none";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static bool SameAndEqual(MonoBehaviour a, MonoBehaviour b)
        {
            return a == b && a.Equals(b);
        }

        public static bool IsNull(MonoBehaviour a)
        {
            return a == null && !a;
        }

        // The component's transform, or the name of what it raised.
        public static object TransformOf(Component c)
        {
            try
            {
                return c.transform;
            }
            catch (Exception e)
            {
                return e.GetType().Name;
            }
        }

        // Bit 0: a == b, bit 1: a != b, bit 2: a == null, bit 3: (bool)a, bit 4: a.Equals(b).
        public static int Compared(KestoEngine.Object a, KestoEngine.Object b)
        {
            int bits = 0;
            if (a == b) bits |= 1;
            if (a != b) bits |= 2;
            if (a == null) bits |= 4;
            if (a) bits |= 8;
            if ((object)a != null && a.Equals(b)) bits |= 16;
            return bits;
        }
    }

    public class Lifecycle : MonoBehaviour
    {
        public Lifecycle() { ScriptLog.Add("ctor"); }
        void Awake() { ScriptLog.Add("Awake"); }
        void OnEnable() { ScriptLog.Add("OnEnable"); }
        void Main() { ScriptLog.Add("Main"); }
        void Start() { ScriptLog.Add("Start"); }
        void Update() { ScriptLog.Add("Update"); }
        void LateUpdate() { ScriptLog.Add("LateUpdate"); }
        void OnGUI() { ScriptLog.Add("OnGUI"); }
        void OnDisable() { ScriptLog.Add("OnDisable"); }
        void OnDestroy() { ScriptLog.Add("OnDestroy"); }
    }

    public class OnlyStart : MonoBehaviour
    {
        void Start() { ScriptLog.Add("Start"); }
    }

    // A stored reference to a script component without stored fields of its own.
    public class LifecycleHolder : MonoBehaviour
    {
        public Lifecycle other;
    }

    public class Coroutines : MonoBehaviour
    {
        IEnumerator Awake() { ScriptLog.Add("Awake"); yield return null; }
        IEnumerator Start() { ScriptLog.Add("Start"); yield return null; }
    }

    public class BadSignatures : MonoBehaviour
    {
        void Start(int value) {}
        IEnumerator Update() { yield return null; }
        void OnRenderImage(int value) {}
        void OnSerializeNetworkView(object a, object b, object c) {}
        void OnCollisionEnter(int value) {}
        void OnCollisionExit(Collision collision) {}
        void OnCollisionStay(object collision) {}
        void OnTriggerEnter(Component other) {}
        void OnTriggerExit(int a, int b) {}
        void OnApplicationQuit(int value) {}
        void OnApplicationPause(bool paused) {}
        void OnLevelWasLoaded(int level) {}
        void OnTriggerStay(Collision wrong) {}
    }

    public class BaseWithUpdate : MonoBehaviour
    {
        protected void Update() { ScriptLog.Add("BaseUpdate"); }
    }

    public class DerivedWithoutUpdate : BaseWithUpdate
    {
    }

    public abstract class AbstractScript : MonoBehaviour
    {
    }

    public class GenericScript<T> : MonoBehaviour
    {
    }

    public class NotAScript
    {
    }

    // Wrappers of native records with different first fields: only a native-sized first field
    // may receive the record's address.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public class PointerFirst
    {
        public IntPtr first;
        public object second;
    }

    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public class ReferenceFirst
    {
        public object first;
        public IntPtr second;
    }

    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public class IntFirst
    {
        public int first;
        public IntPtr second;
    }

    public class PointerBelowAReference : ReferenceFirst
    {
        public IntPtr third;
    }

    public class ThrowingAwake : MonoBehaviour
    {
        void Awake() { throw new InvalidOperationException("awake failed"); }
        void OnEnable() { ScriptLog.Add("OnEnable"); }
    }

    public class ThrowingConstructor : MonoBehaviour
    {
        public ThrowingConstructor() { throw new InvalidOperationException("constructor failed"); }
        void Awake() { ScriptLog.Add("Awake"); }
    }

    public class DestroyedInAwake : MonoBehaviour
    {
        void Awake() { ScriptLog.Add("Awake"); TestHooks.DestroyNow(this); ScriptLog.Add(this == null ? "dead" : "alive"); }
        void OnEnable() { ScriptLog.Add("OnEnable"); }
        void Start() { ScriptLog.Add("Start"); }
    }

    public class DestroyedInOnDestroy : MonoBehaviour
    {
        void OnDestroy() { ScriptLog.Add("OnDestroy"); TestHooks.DestroyNow(this); }
    }

    public class Receiver : MonoBehaviour
    {
        public void TakeFloat(float value) { ScriptLog.Add("float " + value.ToString(System.Globalization.CultureInfo.InvariantCulture)); }
        public void TakeInt(int value) { ScriptLog.Add("int " + value); }
        public void TakeDouble(double value) { ScriptLog.Add("double " + value.ToString(System.Globalization.CultureInfo.InvariantCulture)); }
        public void TakeString(string value) { ScriptLog.Add("string " + value); }
        public void TakeObject(object value) { ScriptLog.Add("object " + value); }
        public void TakeNothing() { ScriptLog.Add("nothing"); }
        public void TakeTwo(int a, int b) { ScriptLog.Add("two"); }
        public void TakeLong(long value) { ScriptLog.Add("long " + value); }
        void Ping() { ScriptLog.Add("ping"); }
        void PingWithArgument(int value) { ScriptLog.Add("never"); }
        void OnCollisionEnter(Collision collision) { ScriptLog.Add("OnCollisionEnter " + (collision == null ? "null" : "collision")); }
        void OnWillRenderObject() { ScriptLog.Add("OnWillRenderObject"); }
        void OnApplicationPause(bool paused) { ScriptLog.Add("OnApplicationPause " + paused); }
        void OnTriggerEnter(Component other) { ScriptLog.Add("OnTriggerEnter " + other.GetInstanceID()); }
        void OnLevelWasLoaded(int level) { ScriptLog.Add("OnLevelWasLoaded " + level); }
    }

    public class ScriptableThing : ScriptableObject
    {
        void Awake() { ScriptLog.Add("Awake"); }
        void OnEnable() { ScriptLog.Add("OnEnable"); }
        void OnDisable() { ScriptLog.Add("OnDisable"); }
        void OnDestroy() { ScriptLog.Add("OnDestroy"); }
    }

    [ComponentRequirement(typeof(Lifecycle))]
    public class NeedsLifecycle : MonoBehaviour
    {
    }

    // A thousand of these run in the dispatch benchmark.
    public class Counter : MonoBehaviour
    {
        public static int calls;
        void Update() { calls++; }

        public static void UpdateAll(Counter[] counters, int frames)
        {
            for (int frame = 0; frame < frames; frame++)
                for (int i = 0; i < counters.Length; i++)
                    counters[i].Update();
        }
    }
}

namespace KestoScripts
{
    public class ThrowingUpdate : MonoBehaviour
    {
        void Update() { throw new InvalidOperationException("update failed"); }
        void LateUpdate() { ScriptLog.Add("LateUpdate"); }
    }

    public class ThrowingGUI : MonoBehaviour
    {
        void OnGUI() { throw new InvalidOperationException("gui failed"); }
    }

    public class HitReceiver : MonoBehaviour
    {
        void OnControllerColliderHit(Collision hit) { ScriptLog.Add("hit " + (hit == null ? "null" : "collision")); }
    }
}

namespace KestoScripts
{
    public class RemoteCalls : MonoBehaviour
    {
        [RPC] void Fire(int power) {}
        [RPC] public void Heal() {}
        void NotRemote() {}
    }
}

namespace KestoScripts
{
    public static class ConsoleProbe
    {
        public static void WriteThroughTheConsole()
        {
            ConsoleLogSetup.RedirectConsoleToLog();
            Console.Write("console text ");
            Console.WriteLine("with \u00e9 and a line");
        }
    }
}

namespace KestoScripts
{
    // Coroutine scenarios; each Begin* starts one and logs what the start returned.
    public class CoroutineSteps : MonoBehaviour
    {
        Coroutine m_Kept;

        static void Log(string entry) { ScriptLog.Add(entry); }

        IEnumerator NeverYields() { Log("ran"); yield break; }
        IEnumerator YieldNull() { Log("null0"); yield return null; Log("null1"); }
        IEnumerator Seconds() { Log("sec0"); yield return new WaitForSeconds(1.0f); Log("sec1"); }
        IEnumerator Fixed() { Log("fix0"); yield return new WaitForFixedUpdate(); Log("fix1"); }
        IEnumerator EndOfFrame() { Log("eof0"); yield return new WaitForEndOfFrame(); Log("eof1"); }
        IEnumerator Number() { Log("num0"); yield return 5; Log("num1"); }
        IEnumerator Inner() { Log("inner0"); yield return null; Log("inner1"); }
        IEnumerator Outer() { Log("outer0"); yield return StartCoroutine(Inner()); Log("outer1"); }
        IEnumerator WaitKept(string name) { yield return m_Kept; Log(name); }
        IEnumerator Throws() { Log("throw0"); yield return null; throw new InvalidOperationException("step failed"); }
        IEnumerator WithArgument(int value) { Log("arg" + value); yield return null; Log("arg-end"); }
        IEnumerator YieldValue(object value) { Log("wait"); yield return value; Log("woke"); }
        int NotACoroutine(int value) { Log("plain" + value); return value; }

        static string Started(Coroutine c) { return c == null ? "null" : "handle"; }

        public void BeginNeverYields() { Log(Started(StartCoroutine(NeverYields()))); }
        public void BeginYieldNull() { Log(Started(StartCoroutine(YieldNull()))); }
        public void BeginSeconds() { Log(Started(StartCoroutine(Seconds()))); }
        public void BeginSecondsByName() { Log(Started(StartCoroutine("Seconds"))); }
        public void BeginFixed() { StartCoroutine(Fixed()); }
        public void BeginEndOfFrame() { StartCoroutine(EndOfFrame()); }
        public void BeginNumber() { StartCoroutine(Number()); }
        public void BeginOuter() { StartCoroutine(Outer()); }
        public void BeginThrows() { StartCoroutine(Throws()); }
        public void BeginKept() { m_Kept = StartCoroutine(Inner()); }
        public void BeginWaitKept(string name) { StartCoroutine(WaitKept(name)); }
        public void BeginWithArgument() { Log(Started(StartCoroutine("WithArgument", 7))); }
        public void BeginPlainByName() { Log(Started(StartCoroutine("NotACoroutine", 3))); }
        public void BeginMissingByName() { Log(Started(StartCoroutine("NoSuchMethod"))); }
        public void BeginYieldValue(object value) { StartCoroutine(YieldValue(value)); }
        public void StopByName(string name) { StopCoroutine(name); }
        public void StopAll() { StopAllCoroutines(); }
        public void DropKept() { m_Kept = null; }
        public void BeginNullRoutine()
        {
            try { StartCoroutine((IEnumerator)null); }
            catch (NullReferenceException) { Log("nre"); }
        }
        public void BeginStructEnumerator() { StartCoroutine(new TwoSteps()); }
        public void BeginThrowingCurrent() { StartCoroutine(new ThrowingCurrent()); }
    }

    // Hand-written enumerators: a boxed struct, and a class whose Current throws.
    public struct TwoSteps : IEnumerator
    {
        int m_Step;
        public bool MoveNext() { ScriptLog.Add("struct" + m_Step); return m_Step++ < 1; }
        public object Current { get { return null; } }
        public void Reset() { m_Step = 0; }
    }

    public class ThrowingCurrent : IEnumerator
    {
        public bool MoveNext() { ScriptLog.Add("moved"); return true; }
        public object Current { get { throw new InvalidOperationException("no current"); } }
        public void Reset() {}
    }
}

// Scripts of the script-field serialization and managed-heap walk tests.
namespace KestoScripts
{
    public enum SmallEnum : byte { A, B = 5 }
    public enum WideEnum { X, Y = 300 }
    public enum LongEnum : long { P = 1 }

    [Serializable]
    public class FieldPoint
    {
        public int a = 11;
        public string label = "p";
        public FieldPoint self;
    }

    public class FieldBase : MonoBehaviour
    {
        public int baseValue = 1;
    }

    public class FieldScript : FieldBase
    {
        public bool flag = true;
        public int number = -7;
        public byte small = 200;
        public float ratio = 0.5f;
        public double precise = 2.25;
        public string text = "hi";
        public string nothing;
        public SmallEnum smallEnum = SmallEnum.B;
        public WideEnum wideEnum = WideEnum.Y;
        public LongEnum longEnum = LongEnum.P;
        public Vector3 position = new Vector3(1, 2, 3);
        public Matrix4x4 matrix;
        public Color color = new Color(0.25f, 0.5f, 0.75f, 1f);
        public Color32 color32 = new Color32(1, 2, 3, 4);
        public Bounds bounds = new Bounds(new Vector3(1, 1, 1), new Vector3(4, 4, 4));
        public FieldPoint point;
        public int[] numbers = { 1, 2, 3 };
        public byte[] bytes = { 1, 2, 3, 4, 5 };
        public List<string> names = new List<string> { "a", "bc" };
        public List<double> doubles;
        public FieldPoint[] points;
        public MonoBehaviour other;
        public static int s_Static = 3;
        public readonly int constant = 4;
        [NonSerialized] public int notSerialized = 5;
        private int hidden = 6;
        [SerializeField] private int shown = 8;
        protected int guarded = 9;
        internal int inAssembly = 10;
        public Action callback;
        public uint unsigned = 12;
        public long wide = 13;

        public int Hidden() { return hidden + guarded + inAssembly; }

        public void FillMatrix()
        {
            matrix.m00 = 0; matrix.m10 = 1; matrix.m20 = 2; matrix.m30 = 3;
            matrix.m01 = 4; matrix.m11 = 5; matrix.m21 = 6; matrix.m31 = 7;
            matrix.m02 = 8; matrix.m12 = 9; matrix.m22 = 10; matrix.m32 = 11;
            matrix.m03 = 12; matrix.m13 = 13; matrix.m23 = 14; matrix.m33 = 15;
        }

        public string Describe()
        {
            string s = baseValue + "|" + flag + "|" + number + "|" + small + "|" + ratio + "|" + precise + "|" + text + "|" + (nothing == null ? "null" : "'" + nothing + "'")
                + "|" + smallEnum + "|" + wideEnum + "|" + position.x + "," + position.y + "," + position.z + "|" + matrix.m01 + "," + matrix.m33
                + "|" + color.g + "|" + color32.a + "|" + bounds.extents.x + "|" + (point == null ? "null" : point.a + point.label)
                + "|" + (numbers == null ? "null" : numbers.Length.ToString()) + "|" + bytes.Length + "|" + (names == null ? "null" : string.Join(",", names.ToArray()))
                + "|" + (doubles == null ? "null" : "list") + "|" + (points == null ? "null" : points.Length.ToString()) + "|" + shown;
            return s;
        }
    }

    [SerializePrivateVariables]
    public class PrivateFields : MonoBehaviour
    {
        private int first = 1;
        protected int second = 2;
        public int Sum() { return first + second; }
    }

    [Serializable]
    public class Ring
    {
        public int depthMark;
        public Ring2 inner;
    }

    [Serializable]
    public class Ring2
    {
        public Ring inner;
        public int after;
    }

    public class DeepScript : MonoBehaviour
    {
        public Ring ring;
    }

    public class ListScript : MonoBehaviour
    {
        public List<FieldPoint> points = new List<FieldPoint>();
        public List<MonoBehaviour> others = new List<MonoBehaviour>();
        public int Count() { return points.Count; }
    }

    // Graphs for the managed-heap walk: statics of script classes are roots.
    public class Holder
    {
        public object target;
        public HeldPair pair;
        public WideEnum kind;
        public string name = "holder";
    }

    public struct HeldPair
    {
        public object first;
        public int number;
    }

    public static class HeapRoots
    {
        public static object s_Root;
        public static object[] s_Array;

        public static void Clear() { s_Root = null; s_Array = null; }
        public static void SetRoot(object o) { s_Root = o; }
        public static void SetArray(object[] a) { s_Array = a; }
        public static object[] MakeArray(int count) { return new object[count]; }
        public static Holder MakeHolderWithPair(object first) { Holder h = new Holder(); h.pair.first = first; return h; }
        public static Holder MakeHolder(object target) { Holder h = new Holder(); h.target = target; return h; }
        // A chain of holders from the root, each holding the next.
        public static Holder MakeChain(int count) { Holder first = null; for (int i = 0; i < count; i++) first = MakeHolder(first); return first; }
    }

    // A managed thread that reads the types of this assembly until stopped, taking the
    // assembly's own runtime locks over and over.
    public static class TypeChurn
    {
        public static int s_Rounds;
        static volatile bool s_Stop;
        static System.Threading.Thread s_Thread;

        public static void Start()
        {
            s_Stop = false;
            s_Rounds = 0;
            s_Thread = new System.Threading.Thread(Run);
            s_Thread.Start();
        }
        public static void Stop() { s_Stop = true; s_Thread.Join(); s_Thread = null; }
        static void Run()
        {
            System.Reflection.Assembly assembly = typeof(TypeChurn).Assembly;
            while (!s_Stop)
            {
                assembly.GetTypes();
                System.Threading.Interlocked.Increment(ref s_Rounds);
            }
        }
    }

    // A managed thread that allocates and collects until stopped, counting its collections.
    public static class HeapChurn
    {
        public static int s_Collections;
        static volatile bool s_Stop;
        static System.Threading.Thread s_Thread;

        public static void Start()
        {
            s_Stop = false;
            s_Collections = 0;
            s_Thread = new System.Threading.Thread(Run);
            s_Thread.Start();
        }
        public static void Stop() { s_Stop = true; s_Thread.Join(); s_Thread = null; }
        static void Run()
        {
            while (!s_Stop)
            {
                object[] garbage = new object[64];
                for (int i = 0; i < garbage.Length; i++)
                    garbage[i] = new Holder();
                System.GC.Collect();
                System.Threading.Interlocked.Increment(ref s_Collections);
            }
        }
    }
}

namespace KestoScripts
{
    // Receivers of messages sent by name.
    public static class MessageHooks
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyGameObjectOf(object behaviour);

        public static string Describe(object value)
        {
            if (value == null)
                return "null";
            if (!(value is object[]))
                return value.GetType().Name + ":" + value;
            object current = value;
            int depth = 0;
            while (current is object[] && ((object[])current).Length > 0)
            {
                depth++;
                current = ((object[])current)[0];
            }
            return "Object[" + ((object[])value).Length + "] depth " + depth + " holds " + (current == null ? "null" : current.GetType().Name);
        }
    }

    // Handles the messages of the other supported-message bits than Receiver's.
    public class MaskReceiver : MonoBehaviour
    {
        void OnCollisionStay(Collision collision) { }
        void OnCollisionExit(Collision collision) { }
        void OnAnimatorMove() { }
    }

    public class ReceiverA : MonoBehaviour
    {
        void Ping() { ScriptLog.Add("A:Ping"); }
        void Take(object value) { ScriptLog.Add("A:" + MessageHooks.Describe(value)); }
        void Count() { ScriptLog.Add("A:Count"); }
        void Fail() { ScriptLog.Add("A:Fail"); throw new System.InvalidOperationException("the message failed"); }
    }

    public class ReceiverB : MonoBehaviour
    {
        void Ping() { ScriptLog.Add("B:Ping"); }
        void Take(object value) { ScriptLog.Add("B:" + MessageHooks.Describe(value)); }
        IEnumerator Later() { ScriptLog.Add("B:Later0"); yield return null; ScriptLog.Add("B:Later1"); }
        void Fail() { ScriptLog.Add("B:Fail"); }
    }

    public class DestroysOnPing : MonoBehaviour
    {
        void Ping() { ScriptLog.Add("D:Ping"); MessageHooks.DestroyGameObjectOf(this); }
    }
}

namespace KestoScripts
{
    public static class CrashProbe
    {
        // A managed null dereference stays an exception.
        public static int CatchNullReference()
        {
            try
            {
                object nothing = null;
                return nothing.GetHashCode();
            }
            catch (NullReferenceException)
            {
                return 7;
            }
        }
    }
}

namespace KestoScripts
{
    // Logs the mouse messages it gets, with the game object's tag word.
    public class MouseReceiver : MonoBehaviour
    {
        public string label = "?";
        void OnMouseDown() { ScriptLog.Add(label + ":Down"); }
        void OnMouseUp() { ScriptLog.Add(label + ":Up"); }
        void OnMouseUpAsButton() { ScriptLog.Add(label + ":UpAsButton"); }
        void OnMouseDrag() { ScriptLog.Add(label + ":Drag"); }
        void OnMouseOver() { ScriptLog.Add(label + ":Over"); }
        void OnMouseEnter() { ScriptLog.Add(label + ":Enter"); }
        void OnMouseExit() { ScriptLog.Add(label + ":Exit"); }
        public void SetLabel(string text) { label = text; }
    }
}

namespace KestoScripts
{
    public class SettingsAsset : ScriptableObject
    {
        void OnEnable() { ScriptLog.Add("SettingsAsset:OnEnable"); }
    }
}

namespace KestoScripts
{
    // Raisers called from internal calls that hold a lock.
    public static class RaisingCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int TagUnderLock(string tag);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern KestoEngine.Object ResourceUnderLock(string path);

        public static string Run(string tag)
        {
            try { return "tag " + TagUnderLock(tag); }
            catch (KestoException e) { return e.Message; }
        }

        public static string RunResource(string path)
        {
            try { ResourceUnderLock(path); return "none"; }
            catch (ArgumentException e) { return e.Message; }
        }
    }
}
