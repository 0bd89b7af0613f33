using KestoEngine;

// On the sample GUI texture and the sample box: logs each mouse message with the frame.
public class SampleMouse : MonoBehaviour
{
    void OnMouseEnter() { Log("enter"); }
    void OnMouseOver() { Log("over"); }
    void OnMouseExit() { Log("exit"); }
    void OnMouseDown() { Log("down"); }
    void OnMouseDrag() { Log("drag"); }
    void OnMouseUp() { Log("up"); }
    void OnMouseUpAsButton() { Log("upasbutton"); }

    void Log(string message)
    {
        Debug.Log("mouse " + message + " " + gameObject.name + " frame=" + Time.frameCount);
    }
}
