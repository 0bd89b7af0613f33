using System.Globalization;
using KestoEngine;

// The debug read-out of heap, system memory and frame rate, drawn only in debug mode. Frames
// are counted in the update: the GUI message comes once per GUI event.
public class DebugHud : MonoBehaviour
{
    // Short enough for one line left of the debug build's jump button at 640 pixels wide:
    // "mem 12/2048 MB  30 fps".
    public const string HeapLabel = "mem ";
    public const string SystemLabel = "/";
    public const string RateLabel = " MB  ";
    public const string UnitText = "";
    public const string ClosingText = " fps";
    public const string MemoryFormat = "0";
    public const string RateFormat = "0";

    public static DebugHud instance;

    public float systemMemoryMB;
    // The engine's counts are 32-bit: above 4 GB they wrap.
    public float usedHeapMB;
    public int frameCount;
    public float elapsed;
    public float framesPerSecond;
    // Where the read-out's label printed in the last repaint, in screen pixels from the top left.
    public Rect printedRect;

    public static DebugHud GetInstance()
    {
        if (instance == null)
            instance = (DebugHud)Object.FindObjectOfType(typeof(DebugHud));
        return instance;
    }

    void Awake()
    {
        systemMemoryMB = SystemInfo.systemMemorySize;
        Object.DontDestroyOnLoad(this);
    }

    void Update()
    {
        CountFrame();
    }

    void OnGUI()
    {
        Draw();
    }

    public void CountFrame()
    {
        elapsed += Time.deltaTime;
        frameCount += 1;
        if (elapsed >= 1.0f)
        {
            framesPerSecond = frameCount;
            frameCount = 0;
            elapsed = 0f;
        }
    }

    // The memory in use: the profiler's heap where the build has one, else what the engine's
    // allocators hold and the scripts' heap.
    public static float UsedMemoryMB()
    {
        double bytes = Profiler.usedHeapSize;
        if (bytes == 0)
            bytes = (double)Profiler.GetTotalAllocatedMemory() + System.GC.GetTotalMemory(false);
        return (float)(bytes / 1024.0 / 1024.0);
    }

    public string ReadOut()
    {
        return HeapLabel + usedHeapMB.ToString(MemoryFormat, CultureInfo.InvariantCulture) + UnitText +
            SystemLabel + systemMemoryMB.ToString(MemoryFormat, CultureInfo.InvariantCulture) + UnitText +
            RateLabel + framesPerSecond.ToString(RateFormat, CultureInfo.InvariantCulture) + ClosingText;
    }

    public void Draw()
    {
        GameController manager = GameController.GetGameController();
        if (manager == null || !manager.debugMode)
            return;
        usedHeapMB = UsedMemoryMB();
        string text = ReadOut();
        Rect area = new Rect(15, Screen.height / 2 - 30, Screen.width, Screen.height);
        GUILayout.BeginArea(area);
        GUILayout.BeginVertical();
        GUILayout.FlexibleSpace();
        GUILayout.Label(text, GUILayout.Width(Screen.width));
        if (Event.current.type == EventType.Repaint)
        {
            Rect label = GUILayoutUtility.GetLastRect();
            printedRect = new Rect(area.x + label.x, area.y + label.y, label.width, label.height);
        }
        GUILayout.FlexibleSpace();
        GUILayout.EndVertical();
        GUILayout.EndArea();
    }
}
