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

// Stands for the engine's managed object wrapper in the binding tests: the instance id and the
// cached native pointer come first.
namespace KestoEngine
{
    public class Object
    {
        public int m_InstanceID;
        public IntPtr m_CachedPtr;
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
