using System.Globalization;
using System.Text;
using KestoEngine;

// Logs, once a frame, what a script sees of the screen, the displays, the touches, the emulated
// mouse, the accelerometer and the orientations, every GUI event it gets with the event's mouse
// position, and the quit. The sample data's one scene script.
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
    }

    void OnApplicationQuit()
    {
        Debug.Log("OnApplicationQuit frame=" + Time.frameCount);
    }

    void OnGUI()
    {
        Event current = Event.current;
        Vector2 mouse = current.mousePosition;
        Debug.Log("gui frame=" + Time.frameCount + " type=" + current.type + " mouse=" + F(mouse.x) + "," + F(mouse.y));
    }
}
