using KestoEngine;

// Sends a named message, with its own object as the argument, when a chosen UI event arrives.
public class UIMessageOnEvent : MonoBehaviour
{
    public enum UIMessageTrigger
    {
        Click = 0,
        HoverIn = 1,
        HoverOut = 2,
        PressDown = 3,
        PressUp = 4,
        DoubleClick = 5,
    }

    public GameObject messageTarget;
    public string messageName;
    public UIMessageTrigger trigger = UIMessageTrigger.Click;
    public bool withChildren;

    bool started;
    bool highlighted;

    void Start() { started = true; }

    void OnEnable()
    {
        if (started && highlighted)
            OnUiHover(UICamera.HasHighlight(gameObject));
    }

    void OnUiHover(bool isOver)
    {
        if (!enabled)
            return;
        if ((isOver && trigger == UIMessageTrigger.HoverIn) || (!isOver && trigger == UIMessageTrigger.HoverOut))
            Dispatch();
        highlighted = isOver;
    }

    void OnUiPress(bool isDown)
    {
        if (!enabled)
            return;
        if ((isDown && trigger == UIMessageTrigger.PressDown) || (!isDown && trigger == UIMessageTrigger.PressUp))
            Dispatch();
    }

    void OnUiClick()
    {
        if (enabled && trigger == UIMessageTrigger.Click)
            Dispatch();
    }

    void OnUiDoubleClick()
    {
        if (enabled && trigger == UIMessageTrigger.DoubleClick)
            Dispatch();
    }

    void Dispatch()
    {
        if (string.IsNullOrEmpty(messageName))
            return;
        if (messageTarget == null)
            messageTarget = gameObject;
        if (withChildren)
        {
            Transform[] all = messageTarget.GetComponentsInChildren<Transform>();
            for (int i = 0; i < all.Length; ++i)
                all[i].gameObject.SendMessage(messageName, gameObject, SendMessageOptions.DontRequireReceiver);
        }
        else
            messageTarget.SendMessage(messageName, gameObject, SendMessageOptions.DontRequireReceiver);
    }
}
