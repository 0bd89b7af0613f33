using KestoEngine;

// Logs the UI events its object receives, one line each with the frame.
public class SampleInputLog : MonoBehaviour
{
    void Write(string what)
    {
        Debug.Log("ui page input " + name + " " + what + " frame=" + Time.frameCount);
    }

    void OnUiHover(bool isOver) { Write("OnUiHover " + isOver); }
    void OnUiPress(bool isDown) { Write("OnUiPress " + isDown); }
    void OnUiClick() { Write("OnUiClick"); }
    void OnUiSelect(bool selected) { Write("OnUiSelect " + selected); }
    void OnUiKey(KeyCode key) { Write("OnUiKey " + key); }
    void OnUiDrag(Vector2 delta) { Write("OnUiDrag " + delta.x + "," + delta.y); }
    void OnUiInputChanged(UITextEntry entry) { Write("OnUiInputChanged " + entry.text); }
    // The tooltip waits for real time to pass: its frame is left out.
    void OnUiTooltip(bool show) { Debug.Log("ui page input " + name + " OnUiTooltip " + show); }
}
