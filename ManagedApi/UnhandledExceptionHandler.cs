using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Connects the application domain's unhandled-exception event to the engine.
    public class UnhandledExceptionHandler
    {
        public UnhandledExceptionHandler()
        {
        }

        // Called by the engine once the script assemblies are loaded; each call adds one subscription.
        static void RegisterUECatcher()
        {
            AppDomain.CurrentDomain.UnhandledException += new UnhandledExceptionEventHandler(HandleUnhandledException);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void HandleUnhandledException(object sender, object args);
    }
}
