using KestoEngine;

// Moves the kit's selection between UI objects with the arrow keys and Tab: each object names its
// neighbours, and the selected one answers the event camera's key message.
public class UIKeyNavigation : MonoBehaviour
{
    public Component clickTarget;
    public Component upNeighbour;
    public Component downNeighbour;
    public Component leftNeighbour;
    public Component rightNeighbour;
    public bool selectedAtStart;

    void Start()
    {
        if (selectedAtStart && !UITools.IsActive(UICamera.focusedObject))
            UICamera.focusedObject = gameObject;
    }

    static bool Select(Component target)
    {
        if (target == null)
            return false;
        UICamera.focusedObject = target.gameObject;
        return true;
    }

    void OnUiKey(KeyCode key)
    {
        if (!enabled || !UITools.IsActive(gameObject))
            return;
        switch (key)
        {
            case KeyCode.UpArrow:
                Select(upNeighbour);
                break;
            case KeyCode.DownArrow:
                Select(downNeighbour);
                break;
            case KeyCode.RightArrow:
                Select(rightNeighbour);
                break;
            case KeyCode.LeftArrow:
                Select(leftNeighbour);
                break;
            case KeyCode.Tab:
                if (Input.GetKey(KeyCode.LeftShift) || Input.GetKey(KeyCode.RightShift))
                {
                    if (!Select(leftNeighbour) && !Select(upNeighbour) && !Select(downNeighbour))
                        Select(rightNeighbour);
                }
                else if (!Select(rightNeighbour) && !Select(downNeighbour) && !Select(upNeighbour))
                    Select(leftNeighbour);
                break;
        }
    }

    void OnUiClick()
    {
        if (enabled && clickTarget != null)
            Select(clickTarget);
    }
}
