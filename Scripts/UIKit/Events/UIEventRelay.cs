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

    void OnUiHover(bool isOver) { Relay(relayHover, "OnUiHover", isOver); }
    void OnUiPress(bool isDown) { Relay(relayPress, "OnUiPress", isDown); }
    void OnUiClick() { Relay(relayClick, "OnUiClick", null); }
    void OnUiDoubleClick() { Relay(relayDoubleClick, "OnUiDoubleClick", null); }
    void OnUiSelect(bool selected) { Relay(relaySelect, "OnUiSelect", selected); }
    void OnUiDrag(Vector2 delta) { Relay(relayDrag, "OnUiDrag", delta); }
    void OnUiDrop(GameObject dragged) { Relay(relayDrop, "OnUiDrop", dragged); }
    void OnUiText(string text) { Relay(relayInput, "OnUiText", text); }
    void OnUiSubmit() { Relay(relaySubmit, "OnUiSubmit", null); }
    void OnUiScroll(float delta) { Relay(relayScroll, "OnUiScroll", delta); }
}
