using KestoEngine;

// Points its click message at itself, so that a click destroys the object.
public class CloseOnClick : MonoBehaviour
{
    void Start()
    {
        UIMessageOnEvent message = GetComponent<UIMessageOnEvent>();
        message.messageTarget = gameObject;
        message.messageName = GameNames.CloseSelfMessage;
    }

    void CloseSelf()
    {
        Destroy(gameObject);
    }
}
