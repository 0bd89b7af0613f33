using KestoEngine;

// On the UI sample's slider and language list: logs what they report, with the reporting control.
public class SampleChoiceLog : MonoBehaviour
{
    void OnSliderChanged(float value)
    {
        UISliderControl current = UISliderControl.current;
        Debug.Log("ui choice OnSliderChanged " + value + " from=" + (current != null ? current.name : "none") + " frame=" + Time.frameCount);
    }

    // After the picker (added first) has made the choice current.
    void OnLanguagePicked(string language)
    {
        UIDropDownList current = UIDropDownList.current;
        Debug.Log("ui choice OnLanguagePicked " + language + " from=" + (current != null ? current.name : "none")
            + " frame=" + Time.frameCount);
        Debug.Log("ui choice language=" + UITextCatalog.instance.activeLanguage);
    }
}
