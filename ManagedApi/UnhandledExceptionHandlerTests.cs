using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class UnhandledExceptionHandlerTests
    {
        static int HandlerCount()
        {
            FieldInfo field = typeof(AppDomain).GetField("UnhandledException", BindingFlags.Instance | BindingFlags.NonPublic);
            Check.True(field != null, "the domain's event field");
            Delegate handlers = (Delegate)field.GetValue(AppDomain.CurrentDomain);
            return handlers == null ? 0 : handlers.GetInvocationList().Length;
        }

        public static void TestAPlainClassWhoseRegistrationAddsOneHandlerEachCall()
        {
            Type type = typeof(UnhandledExceptionHandler);
            Check.False(type.IsAbstract || type.IsSealed, "not a static class");
            Check.True(type.GetConstructor(Type.EmptyTypes) != null, "an empty public constructor");
            Check.True(new UnhandledExceptionHandler() != null);

            MethodInfo register = type.GetMethod("RegisterUECatcher", BindingFlags.Static | BindingFlags.NonPublic);
            Check.True(register != null, "found by name");
            MethodInfo handle = type.GetMethod("HandleUnhandledException", BindingFlags.Static | BindingFlags.NonPublic);
            UnhandledExceptionEventHandler handler = (UnhandledExceptionEventHandler)Delegate.CreateDelegate(typeof(UnhandledExceptionEventHandler), handle);
            int before = HandlerCount();
            register.Invoke(null, null);
            register.Invoke(null, null);
            Check.Equal(before + 2, HandlerCount(), "a second call adds a second handler");
            AppDomain.CurrentDomain.UnhandledException -= handler;
            AppDomain.CurrentDomain.UnhandledException -= handler;
            Check.Equal(before, HandlerCount());
        }
    }
}
