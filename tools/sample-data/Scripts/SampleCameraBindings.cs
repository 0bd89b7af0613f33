using System.Globalization;
using KestoEngine;

// Adds a third camera to the sample's two at start, drawing the scene into the lower left
// corner over a colour of its own, and logs what scripts see of the cameras: one "camera" line
// a check.
public class SampleCameraBindings : MonoBehaviour
{
    // The third camera's background; the picture's lower left corner shows it.
    public static readonly Color ScriptCameraColor = new Color(0.2f, 0.2f, 0.8f, 1.0f);

    static string F(float value)
    {
        return value.ToString("0.00", CultureInfo.InvariantCulture);
    }

    void Start()
    {
        Camera third = new GameObject("Script Camera", typeof(Camera)).camera;
        third.transform.position = new Vector3(0.0f, 0.0f, -10.0f);
        third.depth = 2.0f;
        third.rect = new Rect(0.0f, 0.0f, 0.25f, 0.25f);
        third.clearFlags = (CameraClearFlags)2;
        third.backgroundColor = ScriptCameraColor;
        third.gameObject.AddComponent<SampleCameraProbe>();

        Debug.Log("camera allCameras.Length: " + Camera.allCameras.Length);
        Camera main = Camera.main;
        Debug.Log("camera main: " + main.name);
        Rect pixels = main.pixelRect;
        Debug.Log("camera main pixelRect: " + F(pixels.x) + ", " + F(pixels.y) + ", " + F(pixels.width) + ", " + F(pixels.height));
        Vector3 screen = main.WorldToScreenPoint(new Vector3(1.0f, 2.0f, 0.0f));
        Debug.Log("camera main WorldToScreenPoint(1, 2, 0): " + F(screen.x) + ", " + F(screen.y) + ", " + F(screen.z));
    }
}

// On the script's camera: names the current camera once, after it rendered.
public class SampleCameraProbe : MonoBehaviour
{
    bool logged;

    void OnPostRender()
    {
        if (logged)
            return;
        logged = true;
        Debug.Log("camera current in OnPostRender: " + Camera.current.name);
    }
}
