using KestoEngine;

// Lets a keyboard key act as a press and click on its object; silent while a text entry types.
public class UIHotkey : MonoBehaviour
{
    public KeyCode hotkey = KeyCode.None;

    void Update()
    {
        if (UICamera.textInputFocused || hotkey == KeyCode.None)
            return;
        if (Input.GetKeyDown(hotkey))
            SendMessage(UIEventNames.Press, true, SendMessageOptions.DontRequireReceiver);
        if (Input.GetKeyUp(hotkey))
        {
            SendMessage(UIEventNames.Press, false, SendMessageOptions.DontRequireReceiver);
            SendMessage(UIEventNames.Click, SendMessageOptions.DontRequireReceiver);
        }
    }
}
