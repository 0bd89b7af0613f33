using KestoEngine;

// Passes the chosen UI events of its object on to another object, under the same names.
public class UIEventRelay : MonoBehaviour
{
    public GameObject relayTarget;
    public bool relayHover;
    public bool relayPress;
    public bool relayClick;
    public bool relayDoubleClick;
    public bool relaySelect;
    public bool relayDrag;
    public bool relayDrop;
    public bool relayInput;
    public bool relaySubmit;
    public bool relayScroll;

    void Relay(bool wanted, string message, object value)
    {
        if (wanted && relayTarget != null)
            relayTarget.SendMessage(message, value, SendMessageOptions.DontRequireReceiver);
    }

    void OnUiHover(bool isOver) { Relay(relayHover, UIEventNames.Hover, isOver); }
    void OnUiPress(bool isDown) { Relay(relayPress, UIEventNames.Press, isDown); }
    void OnUiClick() { Relay(relayClick, UIEventNames.Click, null); }
    void OnUiDoubleClick() { Relay(relayDoubleClick, UIEventNames.DoubleClick, null); }
    void OnUiSelect(bool selected) { Relay(relaySelect, UIEventNames.Select, selected); }
    void OnUiDrag(Vector2 delta) { Relay(relayDrag, UIEventNames.Drag, delta); }
    void OnUiDrop(GameObject dragged) { Relay(relayDrop, UIEventNames.Drop, dragged); }
    void OnUiText(string text) { Relay(relayInput, UIEventNames.Text, text); }
    void OnUiSubmit() { Relay(relaySubmit, UIEventNames.Submit, null); }
    void OnUiScroll(float delta) { Relay(relayScroll, UIEventNames.Scroll, delta); }
}
