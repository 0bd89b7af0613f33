using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class DisplayTests
    {
        static void Recreate(IntPtr[] screens)
        {
            MethodInfo method = typeof(Display).GetMethod("RecreateDisplays", BindingFlags.NonPublic | BindingFlags.Static);
            Check.True(method != null, "RecreateDisplays exists for the engine to call");
            method.Invoke(null, new object[] { screens });
        }

        public static void TestRecreateDisplaysRebuildsTheListInOrder()
        {
            Display before = Display.main;
            Check.True(before != null, "a main display exists before the engine reports any");
            Recreate(new IntPtr[] { new IntPtr(8), new IntPtr(12) });
            Check.Equal(2, Display.displays.Length, "one display per screen");
            Check.True(Display.main == Display.displays[0], "the first screen is the main display");
            FieldInfo native = typeof(Display).GetField("nativeDisplay", BindingFlags.NonPublic | BindingFlags.Instance);
            Check.Equal(new IntPtr(12), (IntPtr)native.GetValue(Display.displays[1]), "in the engine's order");
            Recreate(new IntPtr[] { new IntPtr(8) });
            Check.Equal(1, Display.displays.Length, "a disconnected screen leaves the list");
            Recreate(new IntPtr[0]);
            Check.Equal(1, Display.displays.Length, "an empty list keeps a main display");
            Check.True(Display.main != null, "main is never null");
        }
    }
}
