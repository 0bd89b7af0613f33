using KestoEngine;

// On the UI sample's button and drop target: logs each UI event with its argument, the pointer
// the event camera is processing and the frame.
public class SampleUIEvents : MonoBehaviour
{
    void OnUiHover(bool on) { Log(UIEventNames.Hover, on.ToString()); }
    void OnUiPress(bool on) { Log(UIEventNames.Press, on.ToString()); }
    void OnUiClick() { Log(UIEventNames.Click, "-"); }
    void OnUiDoubleClick() { Log(UIEventNames.DoubleClick, "-"); }
    void OnUiSelect(bool on) { Log(UIEventNames.Select, on.ToString()); }
    void OnUiDrag(Vector2 delta) { Log(UIEventNames.Drag, delta.x.ToString("F0") + "," + delta.y.ToString("F0")); }
    void OnUiDrop(GameObject dragged) { Log(UIEventNames.Drop, dragged != null ? dragged.name : "none"); }
    void OnUiText(string text) { Log(UIEventNames.Text, text); }
    void OnUiScroll(float delta) { Log(UIEventNames.Scroll, delta.ToString()); }
    void OnUiKey(KeyCode key) { Log(UIEventNames.Key, ((int)key).ToString()); }
    void OnUiTooltip(bool show) { Log(UIEventNames.Tooltip, show.ToString()); }

    void Log(string message, string argument)
    {
        Debug.Log("ui event " + name + " " + message + " " + argument + " pointer=" + UICamera.activePointerId + " frame=" + Time.frameCount);
    }
}
