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
            SendMessage("OnUiPress", true, SendMessageOptions.DontRequireReceiver);
        if (Input.GetKeyUp(hotkey))
        {
            SendMessage("OnUiPress", false, SendMessageOptions.DontRequireReceiver);
            SendMessage("OnUiClick", SendMessageOptions.DontRequireReceiver);
        }
    }
}
