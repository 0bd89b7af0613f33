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
