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

        static IntPtr Handle(Display display)
        {
            FieldInfo native = typeof(Display).GetField("nativeDisplay", BindingFlags.NonPublic | BindingFlags.Instance);
            return (IntPtr)native.GetValue(display);
        }

        public static void TestRecreateDisplaysRebuildsTheListInOrder()
        {
            Display before = Display.main;
            Check.True(before != null, "a main display exists before the engine reports any");
            if (Display.displays.Length == 1 && Handle(Display.displays[0]) == IntPtr.Zero && Handle(before) == IntPtr.Zero)
                Check.True(before != Display.displays[0], "the placeholders are separate");
            Recreate(new IntPtr[] { new IntPtr(8), new IntPtr(12) });
            Check.Equal(2, Display.displays.Length, "one display per screen");
            Check.True(Display.main == Display.displays[0], "the first screen is the main display");
            FieldInfo native = typeof(Display).GetField("nativeDisplay", BindingFlags.NonPublic | BindingFlags.Instance);
            Check.Equal(new IntPtr(12), (IntPtr)native.GetValue(Display.displays[1]), "in the engine's order");
            Recreate(new IntPtr[] { new IntPtr(8) });
            Check.Equal(1, Display.displays.Length, "a disconnected screen leaves the list");
            Display kept = Display.main;
            bool threw = false;
            try { Recreate(new IntPtr[0]); }
            catch (TargetInvocationException e) { threw = e.InnerException is IndexOutOfRangeException; }
            Check.True(threw, "an empty list throws");
            Check.Equal(0, Display.displays.Length, "and leaves no displays");
            Check.True(Display.main == kept, "main is left as it was");
            Recreate(new IntPtr[] { IntPtr.Zero });
        }
    }

    // Over the shell's display bindings: screens the display manager does not know report zeros.
    public class DisplayBindingTests
    {
        static object Field(RenderBuffer buffer, string name)
        {
            return typeof(RenderBuffer).GetField(name, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(buffer);
        }

        public static void TestUnknownScreensReportZeros()
        {
            Display display = Display.main;
            Check.Equal(0, display.renderingWidth, "rendering width");
            Check.Equal(0, display.systemHeight, "system height");
            Check.Equal(display.systemWidth, display.renderingWidth, "the same surface");
            RenderBuffer color = display.colorBuffer;
            Check.Equal(IntPtr.Zero, (IntPtr)Field(color, "m_BufferPtr"), "no buffer");
            Check.Equal(0, (int)Field(color, "m_RenderTextureInstanceID"), "the first field stays zero");
            Check.Equal(IntPtr.Zero, (IntPtr)Field(display.depthBuffer, "m_BufferPtr"), "no depth buffer");
            display.SetRenderingResolution(10, 10);
        }
    }
}
