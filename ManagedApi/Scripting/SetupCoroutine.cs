using System;
using System.Reflection;

namespace KestoEngine
{
    // Calls by name for the engine, when an argument can't be passed to a method directly.
    public class SetupCoroutine
    {
        const BindingFlags kInstanceFlags = BindingFlags.InvokeMethod | BindingFlags.NonPublic | BindingFlags.Public | BindingFlags.Instance;
        const BindingFlags kStaticFlags = BindingFlags.InvokeMethod | BindingFlags.NonPublic | BindingFlags.Public | BindingFlags.Static;

        public SetupCoroutine()
        {
        }

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] arguments = null;
            if (variable != null)
            {
                arguments = new object[1];
                arguments[0] = variable;
            }
            return behaviour.GetType().InvokeMember(name, kInstanceFlags, null, behaviour, arguments, null, null, null);
        }

        public static object InvokeStatic(Type type, string name, object variable)
        {
            object[] arguments = null;
            if (variable != null)
            {
                arguments = new object[1];
                arguments[0] = variable;
            }
            return type.InvokeMember(name, kStaticFlags, null, null, arguments, null, null, null);
        }
    }
}
