using KestoEngine;

// Forwards the event camera's messages of its object to callbacks, so that code can subscribe
// without a script of its own on that object. The handlers take the sender's message names.
public class UIEventCallbacks : MonoBehaviour
{
    public delegate void ObjectHandler(GameObject go);
    public delegate void BoolHandler(GameObject go, bool state);
    public delegate void FloatHandler(GameObject go, float delta);
    public delegate void VectorHandler(GameObject go, Vector2 delta);
    public delegate void DropHandler(GameObject go, GameObject dropped);
    public delegate void StringHandler(GameObject go, string text);
    public delegate void KeyHandler(GameObject go, KeyCode key);

    // The subscriber's own slot; never read or written here.
    public object payload;

    public ObjectHandler onSubmitted;
    public ObjectHandler onClicked;
    public ObjectHandler onDoubleClicked;
    public BoolHandler onHoverChanged;
    public BoolHandler onPressChanged;
    public BoolHandler onSelectChanged;
    public FloatHandler onScrolled;
    public VectorHandler onDragged;
    public DropHandler onDropped;
    public StringHandler onTextInput;
    public KeyHandler onKeyEvent;

    void OnUiSubmit() { if (onSubmitted != null) onSubmitted(gameObject); }
    void OnUiClick() { if (onClicked != null) onClicked(gameObject); }
    void OnUiDoubleClick() { if (onDoubleClicked != null) onDoubleClicked(gameObject); }
    void OnUiHover(bool isOver) { if (onHoverChanged != null) onHoverChanged(gameObject, isOver); }
    void OnUiPress(bool isDown) { if (onPressChanged != null) onPressChanged(gameObject, isDown); }
    void OnUiSelect(bool selected) { if (onSelectChanged != null) onSelectChanged(gameObject, selected); }
    void OnUiScroll(float delta) { if (onScrolled != null) onScrolled(gameObject, delta); }
    void OnUiDrag(Vector2 delta) { if (onDragged != null) onDragged(gameObject, delta); }
    void OnUiDrop(GameObject dropped) { if (onDropped != null) onDropped(gameObject, dropped); }
    void OnUiText(string text) { if (onTextInput != null) onTextInput(gameObject, text); }
    void OnUiKey(KeyCode key) { if (onKeyEvent != null) onKeyEvent(gameObject, key); }

    // The component on the object, added when it has none.
    public static UIEventCallbacks For(GameObject go)
    {
        UIEventCallbacks callbacks = go.GetComponent<UIEventCallbacks>();
        if (callbacks == null)
            callbacks = go.AddComponent<UIEventCallbacks>();
        return callbacks;
    }
}
