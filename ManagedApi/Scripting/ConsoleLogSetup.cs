namespace KestoEngine
{
    // Routes the class library's console output into the engine's log.
    public static class ConsoleLogSetup
    {
        public static void RedirectConsoleToLog()
        {
            KestoLogWriter.Init();
        }
    }
}
