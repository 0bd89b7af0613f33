using KestoEngine;

// On each of the UI sample's toggles: logs the state announcements the toggle sends to its own
// object, with the reporting switch and whether the toggled tile is shown.
public class SampleToggleLog : MonoBehaviour
{
    public GameObject toggledObject;

    void OnToggleChanged(bool isOn)
    {
        UIToggleSwitch current = UIToggleSwitch.current;
        Debug.Log("ui control toggle " + (current != null ? current.name : "none") + " " + isOn
            + " toggled=" + (toggledObject != null && toggledObject.activeSelf) + " frame=" + Time.frameCount);
    }
}
