using KestoEngine;

// The game's debug-log switch: lines written here reach the engine log only while it is on,
// and nothing turns it on.
public static class ScriptLog
{
    public static bool enabled;

    public static void Log(object message)
    {
        if (enabled)
            Debug.Log(message);
    }

    public static void Log(string message)
    {
        if (enabled)
            Debug.Log(message);
    }

    public static void LogError(object message)
    {
        if (enabled)
            Debug.LogError(message);
    }

    public static void LogError(string message)
    {
        if (enabled)
            Debug.LogError(message);
    }
}
