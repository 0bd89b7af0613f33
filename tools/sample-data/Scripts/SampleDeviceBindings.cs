using KestoEngine;

// Checks the device calls through the player: the screens and device of the settings file the
// player was started with, an orientation request applied before the next frame, the on-screen
// keyboard, the cameras, a local notification delivered in a later frame and the gizmo colour.
// Logs one "device" line a check. It runs only on the two-screen device of SampleDevice.plist
// (the player's -devicesettings), so that the orientation change leaves other runs' frames alone.
public class SampleDeviceBindings : MonoBehaviour
{
    int frame;

    void Start()
    {
        if (Display.displays.Length < 2)
        {
            enabled = false;
            return;
        }
        Debug.Log("device displays: " + Display.displays.Length);
        for (int i = 0; i < Display.displays.Length; ++i)
        {
            Display d = Display.displays[i];
            Debug.Log("device display " + i + " rendering " + d.renderingWidth + "x" + d.renderingHeight + " system " + d.systemWidth + "x" + d.systemHeight);
        }
        Debug.Log("device main is the first display: " + (Display.main == Display.displays[0]));
        Debug.Log("device generation: " + (int)iPhone.generation);
        Debug.Log("device model: " + iPhoneSettings.model + " name: " + iPhoneSettings.name + " system version: " + iPhoneSettings.systemVersion);

        TouchScreenKeyboard keyboard = TouchScreenKeyboard.Open("abc");
        Debug.Log("device keyboard active: " + keyboard.active + " text: " + keyboard.text);
        keyboard.active = false;
        Debug.Log("device keyboard active after closing: " + keyboard.active);

        Debug.Log("device cameras: " + WebCamTexture.devices.Length + ", a new camera texture names: " + new WebCamTexture().deviceName);

        Gizmos.color = Color.red;
        Debug.Log("device gizmo colour after red: " + Gizmos.color);

        // A camera of its own draws into the second screen's buffers; it sees nothing but its
        // clear colour, which its probe reads back after the camera's first render.
        Display second = Display.displays[1];
        var holder = new GameObject("Sample Display Camera", typeof(Camera), typeof(SampleDisplayProbe));
        Camera camera = holder.GetComponent<Camera>();
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = SampleDisplayProbe.kClear;
        camera.cullingMask = 0;
        camera.SetTargetBuffers(second.colorBuffer, second.depthBuffer);
        Debug.Log("device display camera pixel size: " + camera.pixelWidth + "x" + camera.pixelHeight);
    }

    // The start-up runs its first frames back to back; from the third on, each frame follows a
    // tick of the shell, which applies orientation requests and delivers notifications.
    void Update()
    {
        ++frame;
        if (frame == 3)
        {
            NotificationServices.ClearLocalNotifications();
            LocalNotification notification = new LocalNotification();
            notification.alertBody = "Sample";
            NotificationServices.PresentLocalNotificationNow(notification);
            Debug.Log("device local notifications when presented: " + NotificationServices.localNotificationCount);
            iPhoneSettings.screenOrientation = iPhoneScreenOrientation.LandscapeLeft;
            Debug.Log("device orientation when requested: " + (int)iPhoneSettings.screenOrientation);
        }
        else if (frame == 4)
        {
            Debug.Log("device orientation in the next frame: " + (int)iPhoneSettings.screenOrientation);
            Debug.Log("device local notifications in a later frame: " + NotificationServices.localNotificationCount);
        }
    }
}

// On the camera that draws into the second screen: after its first render, selects that screen's
// buffers with Graphics.SetRenderTarget and reads its lower left pixel back.
public class SampleDisplayProbe : MonoBehaviour
{
    public static readonly Color kClear = new Color(0.8f, 0.6f, 0.2f, 1);
    bool read;

    void OnPostRender()
    {
        if (read)
            return;
        read = true;
        RenderBuffer color = Graphics.activeColorBuffer, depth = Graphics.activeDepthBuffer;
        Display second = Display.displays[1];
        Graphics.SetRenderTarget(second.colorBuffer, second.depthBuffer);
        var pixel = new Texture2D(1, 1, TextureFormat.ARGB32, false);
        pixel.ReadPixels(new Rect(0, 0, 1, 1), 0, 0);
        Graphics.SetRenderTarget(color, depth);
        Debug.Log("device second screen read back: " + pixel.GetPixel(0, 0));
    }
}
