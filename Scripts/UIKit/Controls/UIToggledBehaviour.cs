using KestoEngine;

// Enables or disables a behaviour with the toggle switch on its object. Hooked to the switch's
// delegate when it finds one at start, it then ignores the message so each change acts once.
public class UIToggledBehaviour : MonoBehaviour
{
    public Behaviour controlledBehaviour;
    public bool inverted;

    bool hooked;

    void Start()
    {
        UIToggleSwitch toggle = GetComponent<UIToggleSwitch>();
        if (toggle == null)
            return;
        hooked = true;
        toggle.stateChanged += OnToggleState;
    }

    void OnToggleState(bool isOn)
    {
        if (enabled && controlledBehaviour != null)
            controlledBehaviour.enabled = inverted ? !isOn : isOn;
    }

    void OnToggleChanged(bool isOn)
    {
        if (!hooked)
            OnToggleState(isOn);
    }
}
