using System.Globalization;
using System.Text;
using KestoEngine;

// Logs, once a frame, what a script sees of the screen, the displays, the touches, the emulated
// mouse, the accelerometer and the orientations, every GUI event it gets with the event's mouse
// position and its first control ID, and the quit; in its first GUI pass the GUI colour and the
// copy buffer after setting them. The sample data's one scene script.
public class SampleProbe : MonoBehaviour
{
    static string F(float value)
    {
        return value.ToString("0.00", CultureInfo.InvariantCulture);
    }

    // Every shader's variants are set up once before the first frame draws.
    void Start()
    {
        Shader.WarmupAllShaders();
    }

    void Update()
    {
        StringBuilder line = new StringBuilder("probe");
        line.Append(" frame=").Append(Time.frameCount);
        line.Append(" screen=").Append(Screen.width).Append('x').Append(Screen.height);
        Display main = Display.main;
        line.Append(" display=").Append(main.renderingWidth).Append('x').Append(main.renderingHeight);
        int touches = Input.touchCount;
        line.Append(" touches=").Append(touches);
        if (touches > 0)
        {
            Touch first = Input.GetTouch(0);
            line.Append(" touch0=").Append(first.fingerId).Append(':').Append(first.phase)
                .Append('@').Append(F(first.position.x)).Append(',').Append(F(first.position.y));
        }
        else
            line.Append(" touch0=none");
        Vector3 mouse = Input.mousePosition;
        line.Append(" mouse=").Append(F(mouse.x)).Append(',').Append(F(mouse.y));
        line.Append(" buttons=");
        for (int button = 0; button < 3; ++button)
            line.Append(Input.GetMouseButton(button) ? '1' : '0');
        Vector3 acceleration = Input.acceleration;
        line.Append(" accel=").Append(F(acceleration.x)).Append(',').Append(F(acceleration.y)).Append(',').Append(F(acceleration.z));
        line.Append(" device=").Append(Input.deviceOrientation);
        line.Append(" orientation=").Append((int)Screen.orientation);
        // The other fingers, when there are two or more.
        for (int i = 1; i < touches; ++i)
        {
            Touch touch = Input.GetTouch(i);
            line.Append(" touch").Append(i).Append('=').Append(touch.fingerId).Append(':').Append(touch.phase)
                .Append('@').Append(F(touch.position.x)).Append(',').Append(F(touch.position.y));
        }
        Debug.Log(line.ToString());
        // A collection started from script code, with the loading thread and the engine's other
        // threads about: it must come back.
        if (Time.frameCount == 3)
        {
            System.GC.Collect();
            byte[][] garbage = new byte[64][];
            for (int i = 0; i < 4096; ++i)
                garbage[i % garbage.Length] = new byte[4096];
            Debug.Log("script collection done frame=" + Time.frameCount + " generations=" + System.GC.MaxGeneration);
        }
    }

    bool m_CheckedGUIState;
    bool m_LoggedSkin;

    void OnApplicationQuit()
    {
        Debug.Log("OnApplicationQuit frame=" + Time.frameCount);
    }

    void OnGUI()
    {
        Event current = Event.current;
        Vector2 mouse = current.mousePosition;
        Debug.Log("gui frame=" + Time.frameCount + " type=" + current.type + " mouse=" + F(mouse.x) + "," + F(mouse.y));
        // The first control ID of the script: the same in both passes of a frame and in every frame.
        int id = GUIUtility.GetControlID(1234, FocusType.Passive);
        if (current.type == EventType.Layout || current.type == EventType.Repaint)
            Debug.Log("imgui frame=" + Time.frameCount + " type=" + current.type + " id=" + id);
        if (!m_CheckedGUIState)
        {
            m_CheckedGUIState = true;
            GUI.color = new Color(1.0f, 0.5f, 0.25f, 1.0f);
            Debug.Log("imgui color=" + GUI.color);
            GUIUtility.systemCopyBuffer = "abc";
            Debug.Log("imgui copy buffer=" + GUIUtility.systemCopyBuffer);
        }
        // The pass starts on the built-in game skin, read from the built-in resources.
        if (!m_LoggedSkin && current.type == EventType.Repaint)
        {
            m_LoggedSkin = true;
            GUISkin skin = GUI.skin;
            Texture2D background = skin.button.normal.background;
            Debug.Log("imgui skin=" + skin.name + " button=" + skin.FindStyle("Button").name + " background="
                + (background != null ? background.name + " " + background.width + "x" + background.height : "none")
                + " font=" + (skin.font != null ? skin.font.name : "none") + " flash=" + skin.settings.cursorFlashSpeed);
        }
    }
}
