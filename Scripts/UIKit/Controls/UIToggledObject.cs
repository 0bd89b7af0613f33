using KestoEngine;

// Activates or deactivates an object with the toggle switch on its own object.
public class UIToggledObject : MonoBehaviour
{
    public GameObject controlledObject;
    public bool inverted;

    void Start()
    {
        UIToggleSwitch toggle = GetComponent<UIToggleSwitch>();
        if (toggle != null)
            OnToggleChanged(toggle.isOn);
    }

    void OnToggleChanged(bool isOn)
    {
        if (controlledObject == null)
            return;
        UITools.SetBranchActive(controlledObject, inverted ? !isOn : isOn);
        UIWidgetPanel panel = UITools.FindUpwards<UIWidgetPanel>(controlledObject);
        if (panel != null)
            panel.Refresh();
    }
}
