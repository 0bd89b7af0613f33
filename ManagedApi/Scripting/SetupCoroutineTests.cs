using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    class Callee
    {
        public string heard = "";

        void Hidden() { heard += "hidden;"; }
        public void Take(object value) { heard += "object " + value + ";"; }
        public void TakeFloat(float value) { heard += "float " + value + ";"; }
        public int Twice(int value) { return value * 2; }
        static int StaticTwice(int value) { return value * 2; }
        static string StaticNone() { return "none"; }
    }

    public class SetupCoroutineTests
    {
        public static void TestInstanceCallsByName()
        {
            Callee callee = new Callee();
            SetupCoroutine.InvokeMember(callee, "Hidden", null);
            SetupCoroutine.InvokeMember(callee, "Take", "x");
            // The default binder converts the argument.
            SetupCoroutine.InvokeMember(callee, "TakeFloat", 3);
            Check.Equal("hidden;object x;float 3;", callee.heard);
            Check.Equal(8, (int)SetupCoroutine.InvokeMember(callee, "Twice", 4));
            Check.Throws<MissingMethodException>(() => SetupCoroutine.InvokeMember(callee, "Absent", null));
            // A null argument means no argument list.
            Check.Throws<MissingMethodException>(() => SetupCoroutine.InvokeMember(callee, "Take", null));
        }

        public static void TestStaticCallsByName()
        {
            Check.Equal(10, (int)SetupCoroutine.InvokeStatic(typeof(Callee), "StaticTwice", 5));
            Check.Equal("none", (string)SetupCoroutine.InvokeStatic(typeof(Callee), "StaticNone", null));
        }
    }
}
